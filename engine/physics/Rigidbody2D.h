#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

class b2Body;

namespace engine {

class PhysicsWorld;

// A 2D body: static, kinematic or dynamic. Dynamic bodies are simulated by Box2D; kinematic ones
// move by velocity or reach a MovePosition/MoveRotation target by the end of the next step.
class Rigidbody2D : public Component {
 public:
  enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };
  enum class ForceMode { Force = 0, Impulse = 1 };

  ~Rigidbody2D() override;

  void Fields(FieldIO& io) override;
  void OnEnable() override;
  void OnDisable() override;

  BodyType bodyType() const { return bodyType_; }
  void SetBodyType(BodyType value);
  bool isKinematic() const { return bodyType_ == BodyType::Kinematic; }
  // A body that is not simulated takes no part in contacts, queries or the simulation.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool value);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float value);
  float mass() const;
  void SetMass(float value);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool value);

  Vector2 velocity() const;
  void SetVelocity(Vector2 value);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode mode = ForceMode::Force);
  void AddTorque(float torque, ForceMode mode = ForceMode::Force);

  Vector2 position() const;
  float rotation() const;  // degrees
  // The target is reached by the end of the next physics step; kinematic bodies push dynamic ones on the way.
  void MovePosition(Vector2 target);
  void MoveRotation(float degrees);
  // Places the body and its object at once (a teleport).
  void SetPose(Vector2 position, float degrees);

  // Engine-internal.
  b2Body* box2dBody() const { return body_; }
  bool hasMoveTarget() const { return hasMovePosition_ || hasMoveRotation_; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  BodyType bodyType_ = BodyType::Dynamic;
  bool simulated_ = true;
  float gravityScale_ = 1.0f;
  float mass_ = 1.0f;
  float linearDrag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  Vector2 pendingVelocity_{};
  float pendingAngularVelocity_ = 0.0f;
  Vector2 movePosition_{};
  float moveRotation_ = 0.0f;
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector2 syncedPosition_{};
  float syncedRotation_ = 0.0f;
};

}  // namespace engine
