#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/tween/ColorTarget.h"

namespace engine {

// A flat vector shape authored in content, centred on its object. Polygons are filled as a fan
// about their centre, so they must be convex or star-shaped around it.
class ShapeRenderer : public Renderer, public ColorTarget {
 public:
  enum class Shape { Rectangle, RoundedRectangle, Circle, Polygon };

  Shape shape = Shape::Rectangle;
  Vector2 size{1.0f, 1.0f};  // rectangles
  float cornerRadius = 0.1f;  // rounded rectangles
  float radius = 0.5f;        // circles
  std::vector<Vector2> points;  // polygons, local units
  int segments = 32;            // a circle's sides; a quarter of them per rounded corner
  Color color = Color::white();

  void Fields(FieldIO& io) override;
  // The outline in local units.
  std::vector<Vector2> Outline() const;

  Color GetTweenColor() const override { return color; }
  void SetTweenColor(Color value) override { color = value; }
  Rect worldBounds() const override;
  void Submit(RenderContext& context) override;

 private:
  template <class Visit>
  void forEachOutlinePoint(Visit&& visit) const;

  bool warnedOutline_ = false;
  std::vector<Vector2> outline_;  // reused by each drawn frame
  // The outline's local box and what it was made from.
  struct LocalBox {
    bool valid = false;
    Shape shape = Shape::Rectangle;
    Vector2 size{};
    float cornerRadius = 0.0f;
    float radius = 0.0f;
    int segments = 0;
    std::vector<Vector2> points;
    int count = 0;
    Vector2 lo{};
    Vector2 hi{};
  };
  mutable LocalBox localBox_;
};

}  // namespace engine
