#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"

namespace engine {

class FieldIO;
class RenderContext;
class Transform;

// Base of everything drawn: sorting layer and order, the material's properties, the sprite-mask
// setting and visibility to the camera. "Became invisible" fires only after "became visible".
class Renderer : public Component {
 public:
  enum class MaskInteraction { None, VisibleInsideMask };
  MaskInteraction maskInteraction = MaskInteraction::None;

  void Fields(FieldIO& io) override;

  const std::string& sortingLayerName() const { return sortingLayer_; }
  // An unknown name logs a warning when drawn and sorts as "Default".
  void SetSortingLayerName(std::string name) { sortingLayer_ = std::move(name); }
  int sortingLayerIndex() const;
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  Material& material() { return material_; }
  const Material& material() const { return material_; }

  // Whether the camera saw it in the last frame drawn. A frame that draws nothing (headless)
  // works this out only for renderers something watches: one with a listener on the events
  // below, or one read here, from its first read on (that read works it out for the last view).
  bool isVisible() const;
  Event<>& becameVisible() { return becameVisible_; }
  Event<>& becameInvisible() { return becameInvisible_; }

  // World axis-aligned bounds of what is drawn; an empty rectangle when nothing is.
  virtual Rect worldBounds() const = 0;
  // Whether what is drawn meets the view (world units): non-empty bounds that overlap it. A
  // renderer whose bounds cost much may first rule itself out by a cheaper, larger box.
  virtual bool VisibleIn(const Rect& view) const;
  // Once per drawn frame, before submitting: particles and trails move here.
  virtual void Simulate(float /*dt*/, float /*unscaledDt*/) {}
  virtual void Submit(RenderContext& context) = 0;

  // Engine-internal: the render system reports what the camera saw this frame.
  void reportVisible(bool visible);
  // Engine-internal, for frames that draw nothing: whether anything watches what the camera
  // sees of it; one nothing watches is passed over and marked as not known.
  bool visibilityWatched() const { return visibilityRead_ || !becameVisible_.empty() || !becameInvisible_.empty(); }
  void passOverVisibility() { visibilityUnknown_ = true; }
  bool visibilityUnknown() const { return visibilityUnknown_; }
  // Takes what the camera sees now as known, with no events: nothing was watching when it changed.
  void settleVisibility(bool visible) {
    visible_ = visible;
    visibilityUnknown_ = false;
  }
  bool visibleAsReported() const { return visible_; }

 protected:
  static Rect boundsOf(const Transform& transform, Vector2 localMin, Vector2 localMax);
  // Edges touching count as overlapping.
  static bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
  }

 private:
  std::string sortingLayer_ = "Default";
  int sortingOrder_ = 0;
  Material material_;
  mutable bool visible_ = false;
  mutable bool visibilityRead_ = false;
  mutable bool visibilityUnknown_ = false;
  Event<> becameVisible_;
  Event<> becameInvisible_;
};

}  // namespace engine
