#pragma once

#include <cmath>

#include "engine/math/Vector2.h"

namespace engine {

// A 2D affine map (rotation, scale, translation) from a rect's local space to its canvas.
struct UIMatrix {
  float a = 1.0f, b = 0.0f;  // first column
  float c = 0.0f, d = 1.0f;  // second column
  float tx = 0.0f, ty = 0.0f;

  static UIMatrix Translation(Vector2 t) { return {1.0f, 0.0f, 0.0f, 1.0f, t.x, t.y}; }
  static UIMatrix Scale(Vector2 s) { return {s.x, 0.0f, 0.0f, s.y, 0.0f, 0.0f}; }
  static UIMatrix Rotation(float degrees) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(r);
    const float sn = std::sin(r);
    return {cs, sn, -sn, cs, 0.0f, 0.0f};
  }
  // Position, then rotation, then scale, as a transform applies them.
  static UIMatrix TRS(Vector2 t, float degrees, Vector2 s) {
    return Translation(t) * Rotation(degrees) * Scale(s);
  }

  bool operator==(const UIMatrix&) const = default;

  UIMatrix operator*(const UIMatrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vector2 MultiplyPoint(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 MultiplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float determinant() const { return a * d - b * c; }
  // A collapsed map (scale 0) has no inverse; it gives a map that sends every point far away.
  UIMatrix Inverse() const {
    const float det = determinant();
    if (std::fabs(det) < 1e-12f) return {0.0f, 0.0f, 0.0f, 0.0f, 1e30f, 1e30f};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

}  // namespace engine
