#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIDrawItem.h"
#include "engine/ui/UIMatrix.h"

namespace engine {

class ContentSizeFitter;
class LayoutGroup;

class Canvas;
class CanvasGroup;
class GameObject;
class RectMask2D;
class Selectable;
class Engine;
class RectTransform;
class UIRenderAdapter;

// The UI as a part of the frame. After input is polled it lays every canvas out and runs the
// event system; before drawing it lays out again (the frame's updates may have moved things) and
// collects the draw items, canvas by canvas in sort order, each tree in sibling order.
class UISystem : public EngineSystem {
 public:
  static constexpr int k_Order = -900;  // after the input system, before the renderer

  // Once per engine; later calls return the first. Hands the draw items to the renderer when
  // one is installed (now or later).
  static UISystem& Install(Engine& engine);
  static UISystem* Get();

  UISystem();
  ~UISystem() override;

  int order() const override { return k_Order; }
  void PollInput() override;
  void Draw() override;

  EventSystem& eventSystem() { return events_; }
  // Lays out every active canvas now.
  void Layout();
  // The items of the last drawn frame, in drawing order.
  const std::vector<UIDrawItem>& drawItems() const { return items_; }
  void CollectDrawItems(std::vector<UIDrawItem>& out);

  // Every raycast target under a screen point (pixels, y down), topmost first: overlays above
  // world-space canvases. Objects under a canvas group that does not block the pointer, or
  // clipped away by a mask, are not hit.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
  GameObject* Raycast(Vector2 screenPoint) const;

  // Between a rect's space and the screen (pixels, y down); world-space canvases go through the
  // main camera and have no screen place without one.
  static Canvas* RootCanvasOf(const GameObject& object);
  static Vector2 LocalToScreen(const RectTransform& rect, Vector2 local);
  // The screen's box around two points of a rect's space (its corners, say), its canvas found once.
  static Rect LocalToScreenBounds(const RectTransform& rect, Vector2 localA, Vector2 localB);
  static bool ScreenToLocal(const RectTransform& rect, Vector2 screenPoint, Vector2& local);
  static bool ContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);

 private:
  void rootCanvases(std::vector<Canvas*>& out) const;
  // Every hit under the point, unsorted.
  void raycastInto(Vector2 screenPoint, std::vector<Canvas*>& roots, std::vector<RaycastResult>& hits) const;
  void layoutCanvas(Canvas& canvas);

  // A canvas's tree of rectangles flattened in layout order (parents first, children in sibling
  // order) with each one's layout group and size fitter found once, so a frame's layout walks a
  // list and casts nothing. Built again whenever the hierarchy changes.
  struct LayoutStep {
    RectTransform* rect = nullptr;
    GameObject* object = nullptr;  // the rectangle's, for the check of whether it is shown
    LayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
    std::size_t parent = 0;  // index of the parent's step (the root's is its own)
    std::size_t end = 0;     // one past the last step of this one's subtree
  };
  struct LayoutPlan {
    const Canvas* canvas = nullptr;
    std::vector<LayoutStep> steps;
    // Hidden rectangles are laid out with the rest when the plan is new and whenever the
    // canvas's own rectangle changes (a resize), so that a screen about to be shown, or read
    // while hidden, has the rectangle its anchors give; between those, a frame lays out only
    // what is active.
    bool hiddenLaidOut = false;
    Rect rootRect;
    UIMatrix rootToCanvas;
  };
  LayoutPlan& layoutPlanFor(const Canvas& canvas, RectTransform& root);
  std::vector<LayoutPlan> layoutPlans_;
  std::uint64_t layoutPlansVersion_ = 0;

  // A canvas's tree flattened in the pointer's walk order (parents first), with the components
  // the hit test reads found once: the walk then casts nothing. Built again whenever the
  // hierarchy or a component list changes; a component going away this frame is looked up again.
  struct RaycastStep {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    RectMask2D* mask = nullptr;
    std::uint32_t groupsBegin = 0;  // this one's canvas groups in the plan's list, in component order
    std::uint32_t groupsEnd = 0;
    std::uint32_t level = 0;  // depth below the canvas
    std::size_t end = 0;      // one past the last step of this one's subtree
  };
  struct RaycastPlan {
    const Canvas* canvas = nullptr;
    std::vector<RaycastStep> steps;
    std::vector<CanvasGroup*> groups;
  };
  const RaycastPlan& raycastPlanFor(const Canvas& canvas) const;
  mutable std::vector<RaycastPlan> raycastPlans_;
  mutable std::uint64_t raycastPlansVersion_ = 0;

  EventSystem events_;
  std::vector<UIDrawItem> items_;
  std::vector<UIDrawItem> spareItems_;  // the last frame's items, handed back for their room
  std::vector<Graphic::MeshVertex> meshScratch_;
  std::unique_ptr<UIRenderAdapter> adapter_;
  // Reused by the per-frame passes.
  std::vector<Canvas*> layoutRoots_;
  std::vector<Canvas*> drawRoots_;
  std::vector<Selectable*> selectables_;
  mutable std::vector<Canvas*> raycastRoots_;
  mutable std::vector<RaycastResult> raycastHits_;
  mutable bool raycasting_ = false;
};

}  // namespace engine
