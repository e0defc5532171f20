#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Bounds.h"

class b2Fixture;
class b2Body;

namespace engine {

class Rigidbody2D;
class PhysicsWorld;
class ShapeBuilder;

// Base of the 2D colliders: an offset, a trigger flag and the enabled flag, on the object's layer.
// Shape fields may be changed at run time; the shapes are rebuilt before the next physics step
// (call Refresh() to have queries see the change at once).
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger = false;
  Vector2 offset{};
  // Marks a collider whose behaviour an effector on the object decides (a one-way platform).
  bool usedByEffector = false;

  void Fields(FieldIO& io) override;
  void OnEnable() override;
  void OnDisable() override;

  // The enabled body on this object or a parent that carries this collider, if any.
  Rigidbody2D* attachedRigidbody() const;
  // The object whose components hear this collider's contacts besides its own: the body's.
  GameObject& bodyObject() const;
  Bounds bounds() const;
  // The point of the collider nearest to point; point itself when inside. Needs the collider in a world.
  Vector2 ClosestPoint(Vector2 point) const;
  bool OverlapPoint(Vector2 point) const;
  int layer() const;
  // True while the collider takes part in a physics world.
  bool inWorld() const { return world_ != nullptr; }
  // Rebuilds the shapes from the current fields and pose now.
  void Refresh();
  std::uint32_t id() const { return id_; }

  // Engine-internal.
  virtual void BuildShapes(ShapeBuilder& builder) const = 0;
  // A digest of every field the shapes depend on, to notice changes.
  virtual std::uint64_t ShapeHash() const = 0;
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  // The character controller marks its actor's collider: it is moved by the controller and its
  // contacts come from our own pass.
  bool isCharacter() const { return character_; }
  void SetCharacter(bool value);

 protected:
  static std::uint64_t HashFloats(std::uint64_t seed, const float* values, std::size_t count);
  std::uint64_t BaseHash() const;
  // For the point-list shapes: the points moved by the offset, and the hash of a point list.
  std::vector<Vector2> OffsetPoints(const std::vector<Vector2>& points) const;
  std::uint64_t PointsHash(const std::vector<Vector2>& points) const;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  Rigidbody2D* body_ = nullptr;  // the body carrying the fixtures, or none (own static body)
  b2Body* ownBody_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  std::uint64_t builtHash_ = 0;
  int builtLayer_ = -1;
  // The own body's pose, or for a collider on a child object its offset from the body's object.
  Vector2 syncedPosition_{};
  float syncedRotation_ = 0.0f;
  std::uint32_t id_ = allocateId();
  bool character_ = false;
  static std::uint32_t allocateId();
};

}  // namespace engine
