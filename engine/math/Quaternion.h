#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// Unit quaternion (x, y, z vector part, w scalar part) in float32.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float xValue, float yValue, float zValue, float wValue)
      : x(xValue), y(yValue), z(zValue), w(wValue) {}

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  // Rotation by the angle (degrees, counter-clockwise seen from the axis' tip) about the axis.
  // The axis is normalised first; an axis too short to have a direction gives the identity.
  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 unit = Mathf::Normalize(axis);
    if (unit == Vector3{}) return Identity();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = Mathf::Sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, Mathf::Cos(half)};
  }

  // The angle of this rotation about z in degrees, -180..180; exact for rotations about z,
  // which are the only ones a 2D transform keeps.
  float AngleZ() const { return Mathf::Atan2Deg(2.0f * (w * z + x * y), 1.0f - 2.0f * (y * y + z * z)); }

  constexpr bool operator==(const Quaternion&) const = default;
};

// Rotates the vector by the quaternion.
inline Vector3 operator*(Quaternion q, Vector3 v) {
  Vector3 axis{q.x, q.y, q.z};
  Vector3 t = Mathf::Cross(axis, v) * 2.0f;
  return v + t * q.w + Mathf::Cross(axis, t);
}

}  // namespace engine
