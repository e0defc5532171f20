/*
 * Computes a bone's place in the skeleton's space as a 2 x 2 matrix and an offset, and converts
 * points either way. UpdateWorldTransform multiplies the parent's matrix by the local pose, so
 * parents go first; the queries read the stored result and are only as fresh as the last update.
 * The setters change the local pose alone.
 */
#include "engine/skeleton/Bone.h"

#include <bit>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

void Bone::SetToSetupPose() {
  x = data_->x;
  y = data_->y;
  rotation = data_->rotation;
  scaleX = data_->scaleX;
  scaleY = data_->scaleY;
}

void Bone::UpdateWorldTransform() {
  if (const auto bits = std::bit_cast<std::uint32_t>(rotation); bits != trigRotationBits_) {
    const float r = rotation * Mathf::Deg2Rad;
    cosine_ = Mathf::Cos(r);
    sine_ = Mathf::Sin(r);
    trigRotationBits_ = bits;
  }
  const float cosine = cosine_;
  const float sine = sine_;
  // The first column (a, c) is where the bone's x axis points, the second (b, d) its y axis. At 90
  // degrees with scaleX 2 and scaleY 1, (1, 0) goes to (0, 2).
  const float la = cosine * scaleX;
  const float lb = -sine * scaleY;
  const float lc = sine * scaleX;
  const float ld = cosine * scaleY;
  if (!parent_) {
    a_ = la;
    b_ = lb;
    c_ = lc;
    d_ = ld;
    worldX_ = x;
    worldY_ = y;
    return;
  }
  const Bone& p = *parent_;
  worldX_ = p.a_ * x + p.b_ * y + p.worldX_;
  worldY_ = p.c_ * x + p.d_ * y + p.worldY_;
  a_ = p.a_ * la + p.b_ * lc;
  b_ = p.a_ * lb + p.b_ * ld;
  c_ = p.c_ * la + p.d_ * lc;
  d_ = p.c_ * lb + p.d_ * ld;
}

float Bone::worldRotation() const { return Mathf::Atan2Deg(c_, a_); }
float Bone::worldScaleX() const { return Mathf::Sqrt(a_ * a_ + c_ * c_); }
float Bone::worldScaleY() const { return Mathf::Sqrt(b_ * b_ + d_ * d_); }

Vector2 Bone::LocalToWorld(Vector2 local) const {
  return {a_ * local.x + b_ * local.y + worldX_, c_ * local.x + d_ * local.y + worldY_};
}

float Bone::MaxStretch() const {
  // The Frobenius norm is never below the largest singular value.
  return std::sqrt(a_ * a_ + b_ * b_ + c_ * c_ + d_ * d_);
}

Vector2 Bone::WorldToLocal(Vector2 world) const {
  const float det = a_ * d_ - b_ * c_;
  // A bone scaled flat has no inverse; every point then maps to its origin.
  if (std::fabs(det) < 1e-12f) return {};
  const float dx = world.x - worldX_;
  const float dy = world.y - worldY_;
  return {(d_ * dx - b_ * dy) / det, (a_ * dy - c_ * dx) / det};
}

void Bone::SetWorldPosition(Vector2 world) {
  // The parent's world transform must be current here.
  const Vector2 local = parent_ ? parent_->WorldToLocal(world) : world;
  x = local.x;
  y = local.y;
}

void Bone::SetWorldRotation(float degrees) {
  if (!parent_) {
    rotation = degrees;
    return;
  }
  // Skeletons are flipped by their object's scale, so bones never mirror inside the skeleton.
  rotation = degrees - parent_->worldRotation();
}

}  // namespace engine
