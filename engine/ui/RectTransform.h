#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UIMatrix.h"

namespace engine {

// The rectangle of a UI object inside its parent's rectangle: anchors (fractions of the parent),
// a pivot (fraction of its own rectangle) and offsets from the anchors. Rotation and scale are the
// object's transform's. The UI system lays the tree out every frame, top-down; rect(),
// localToCanvas() and the corners read the last layout.
class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100.0f, 100.0f};

  void Fields(FieldIO& io) override;

  // The offsets of the lower-left and upper-right corners from their anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);
  // Keeps the anchors; changes sizeDelta so the rectangle has this size along the axis.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in its own space (origin at the pivot), as of the last layout.
  Rect rect() const { return rect_; }
  Vector2 size() const { return rect_.size(); }
  // From its own space to its root canvas's space (canvas units, origin bottom-left, y up).
  const UIMatrix& localToCanvas() const { return localToCanvas_; }
  Vector2 LocalToCanvas(Vector2 local) const { return localToCanvas_.MultiplyPoint(local); }
  Vector2 CanvasToLocal(Vector2 canvasPoint) const { return localToCanvas_.Inverse().MultiplyPoint(canvasPoint); }
  // A point in another rect's space (same canvas) seen from this one: a row's centre in a list's content.
  Vector2 InverseTransformPointFrom(const RectTransform& other, Vector2 otherLocal) const {
    return CanvasToLocal(other.LocalToCanvas(otherLocal));
  }
  // Bottom-left, top-left, top-right, bottom-right in canvas units.
  std::array<Vector2, 4> CanvasCorners() const;
  RectTransform* parentRect() const;

  // The pure rule: the size inside a parent of this size, and the pivot's place in the parent's
  // space (origin at the parent's pivot, the parent's rectangle starting at parentRectMin).
  Vector2 SizeIn(Vector2 parentSize) const;
  Vector2 PivotPositionIn(Vector2 parentRectMin, Vector2 parentSize) const;

  // Layout: recomputes this rectangle inside the parent's; the UI system calls it top-down.
  // A move of the transform's local position since the last layout (a tween on local y) is
  // taken into the anchored position first, so both views of the place agree.
  void Recalculate(Rect parentRectangle, const UIMatrix& parentToCanvas);
  // Layout of a canvas root: a rectangle of this size in canvas space.
  void RecalculateAsRoot(Vector2 canvasSize, const UIMatrix& rootToCanvas);

 private:
  Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
  UIMatrix localToCanvas_;
  Vector2 writtenPosition_;  // the transform's local position as the last layout left it
  bool written_ = false;
  // Everything the last layout read, as it left them: the same again gives the same rectangle,
  // so a steady tree is laid out without working anything out again.
  void recalculate(Rect parentRectangle, const UIMatrix& parentToCanvas);
  struct LayoutInputs {
    Rect parentRectangle;
    UIMatrix parentToCanvas;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector3 localPosition;
    float localRotation = 0.0f;
    Vector3 localScale;
  };
  LayoutInputs currentInputs(Rect parentRectangle, const UIMatrix& parentToCanvas) const;
  LayoutInputs lastInputs_;
  bool lastInputsValid_ = false;
};

}  // namespace engine
