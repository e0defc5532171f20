/*
 * Works out world values by walking the parent pointers, and keeps parent links and child lists in
 * step when the tree changes. A point goes up the chain with scale, then rotation, then
 * translation at each level; the inverse starts at the root and undoes these in reverse. World
 * values are not cached, so a local change shows at the next query, and each query costs the depth
 * of the chain.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"

namespace engine {
namespace {

constexpr float k_DegToRad = std::numbers::pi_v<float> / 180.0f;

Vector2 rotate(Vector2 v, float degrees) {
  // Keeps unrotated values exact and saves the trigonometry. TransformChain makes the same test to
  // arrive at the same bits.
  if (degrees == 0.0f) return v;
  float c = std::cos(degrees * k_DegToRad);
  float s = std::sin(degrees * k_DegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A zero scale has no inverse, so that axis collapses to 0 instead of yielding infinity or NaN.
float safeInverse(float v) { return std::fabs(v) > 1e-12f ? 1.0f / v : 0.0f; }

}  // namespace

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = local;
  // For example, local (1, 0) under scale 2, rotation 90 and position (5, 0) becomes (2, 0), then
  // (0, 2), then (5, 2).
  for (const Transform* t = this; t; t = t->parent_) {
    Vector2 scaled{p.x * t->localScale_.x, p.y * t->localScale_.y};
    Vector2 r = rotate(scaled, t->localRotation_);
    p = Vector3{r.x + t->localPosition_.x, r.y + t->localPosition_.y, p.z * t->localScale_.z + t->localPosition_.z};
  }
  return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // The recursion handles the ancestors first, so p is in the parent's space before this level is
  // undone.
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector2 d = rotate(Vector2{p.x - localPosition_.x, p.y - localPosition_.y}, -localRotation_);
  return {d.x * safeInverse(localScale_.x), d.y * safeInverse(localScale_.y),
          (p.z - localPosition_.z) * safeInverse(localScale_.z)};
}

Vector2 Transform::TransformDirection(Vector2 local) const {
  Vector2 d = local;
  // Scale and position are left out, so the length is kept and a negative scale does not flip the
  // direction.
  for (const Transform* t = this; t; t = t->parent_) d = rotate(d, t->localRotation_);
  return d;
}

Vector2 Transform::InverseTransformDirection(Vector2 world) const { return rotate(world, -rotation()); }

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
  float r = 0.0f;
  for (const Transform* t = this; t; t = t->parent_) r += t->localRotation_;
  return r;
}

void Transform::SetRotation(float worldDegrees) {
  // Angles are not wrapped: world 10 under a parent at 350 stores -340.
  localRotation_ = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // Rotation is ignored, so under a rotated parent with uneven scale the result is only an
  // approximation.
  for (const Transform* t = parent_; t; t = t->parent_) {
    s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
  }
  return s;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  // Read before parent_ changes, because these values are derived through it.
  Vector3 worldPos = position();
  float worldRot = rotation();
  Vector3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // Divides out the new parent's scale: world 6 under a parent of 3 stores 2, and a zero parent
    // axis stores 0.
    localScale_ = {worldScale.x * safeInverse(ps.x), worldScale.y * safeInverse(ps.y), worldScale.z * safeInverse(ps.z)};
  }
  owner_.onParentChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // Clamped after the removal, so the limit counts the other siblings: among 3 children, index 9
  // becomes 2, the last place.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
  owner_.store_.onSiblingOrderChanged();
}

Transform* Transform::Find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->owner_.name == head) {
      if (slash == std::string_view::npos) return child;
      // When the rest of the path is not found under this child, the loop goes on, so a later
      // sibling of the same name can still match.
      if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

}  // namespace engine
