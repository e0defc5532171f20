#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// What a slot shows: a sprite by address, a vector shape, or a bounding box (a polygon that is
// never drawn, for hit tests). Placed in its bone's space by x, y and rotation; vertices are in
// the attachment's own space.
struct SkeletonAttachment {
  enum class Type { Sprite, Rectangle, RoundedRectangle, Circle, Polygon, BoundingBox };

  std::string name;
  Type type = Type::Rectangle;
  std::string sprite;  // address of the sprite (Sprite only)
  float x = 0.0f;
  float y = 0.0f;
  float rotation = 0.0f;
  float width = 1.0f;
  float height = 1.0f;
  float radius = 0.5f;  // circle radius, or corner radius of a rounded rectangle
  Color color{};
  std::vector<Vector2> vertices;  // polygon and bounding box
};

}  // namespace engine
