#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

// Position, rotation about z (degrees) and scale of an object, relative to its parent.
// World values are derived on demand through the parent chain.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 value) { localPosition_ = value; }
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 value) { localScale_ = value; }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  float rotation() const;
  void SetRotation(float worldDegrees);
  // The product of the scales up the chain.
  Vector3 lossyScale() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector2 TransformDirection(Vector2 local) const;
  Vector2 InverseTransformDirection(Vector2 world) const;
  Vector2 right() const { return TransformDirection(Vector2::right()).normalized(); }
  Vector2 up() const { return TransformDirection(Vector2::up()).normalized(); }
  void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }

  Transform* parent() const { return parent_; }
  // Keeps the world position, rotation and scale when worldPositionStays is true.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // A child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  Transform& root();
  bool IsChildOf(const Transform& other) const;

 private:
  friend class GameObject;
  friend class ObjectStore;
  GameObject& owner_;
  Vector3 localPosition_{};
  float localRotation_ = 0.0f;
  Vector3 localScale_{1.0f, 1.0f, 1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
