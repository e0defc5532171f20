/*
 * Converts points one by one between the two vector types; the list versions go through the
 * single-point ones, so the rule for z lives in one place.
 */
#include "foundation/Util/Vector3Extension.h"

using engine::Vector2;
using engine::Vector3;

std::vector<Vector2> Vector3Extension::toVector2(std::span<const Vector3> points) {
  std::vector<Vector2> converted;
  converted.reserve(points.size());
  for (const Vector3& point : points) converted.push_back(getV2fromV3(point));
  return converted;
}

std::vector<Vector3> Vector3Extension::toVector3(std::span<const Vector2> points) {
  std::vector<Vector3> converted;
  converted.reserve(points.size());
  for (const Vector2& point : points) converted.push_back(getV3fromV2(point));
  return converted;
}

Vector2 Vector3Extension::getV2fromV3(Vector3 point) { return {point.x, point.y}; }

// A round trip loses depth: (1, 2, 5) becomes (1, 2) and returns as (1, 2, 0).
Vector3 Vector3Extension::getV3fromV2(Vector2 point) { return {point.x, point.y, 0.0f}; }
