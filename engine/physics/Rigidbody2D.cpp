/*
 * Keeps a body's settings in the component and passes changes on to a Box2D body while one exists.
 * Enabling hands the component to the current world, and disabling or destroying it takes it back
 * out. Setters store the value first, so they also work without a body, whereas forces are dropped
 * then. Angles are degrees here and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody2D);

namespace {
constexpr float k_DegToRad = 0.017453292519943295f;
b2BodyType ToBox2d(Rigidbody2D::BodyType type) {
  switch (type) {
    case Rigidbody2D::BodyType::Kinematic: return b2_kinematicBody;
    case Rigidbody2D::BodyType::Static: return b2_staticBody;
    case Rigidbody2D::BodyType::Dynamic: break;
  }
  // Dynamic leaves the switch by its break, so a value outside the enum also ends up dynamic.
  return b2_dynamicBody;
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::Fields(FieldIO& io) {
  io.Field("bodyType", bodyType_);
  io.Field("simulated", simulated_);
  io.Field("gravityScale", gravityScale_);
  io.Field("mass", mass_);
  io.Field("linearDrag", linearDrag_);
  io.Field("angularDrag", angularDrag_);
  io.Field("freezeRotation", freezeRotation_);
}

void Rigidbody2D::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(BodyType value) {
  bodyType_ = value;
  if (body_) {
    body_->SetType(ToBox2d(value));
    // Box2D's SetType recomputes mass from the fixtures, so the configured mass has to be applied
    // again afterwards.
    if (value == BodyType::Dynamic) SetMass(mass_);
  }
}

void Rigidbody2D::SetSimulated(bool value) {
  simulated_ = value;
  if (body_) body_->SetEnabled(value);
}

void Rigidbody2D::SetGravityScale(float value) {
  gravityScale_ = value;
  if (body_) body_->SetGravityScale(value);
}

float Rigidbody2D::mass() const { return mass_; }

void Rigidbody2D::SetMass(float value) {
  // Zero, negative and NaN values all become 0.0001, which keeps the mass positive.
  mass_ = value > 0.0f ? value : 0.0001f;
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  body_->ResetMassData();
  b2MassData data;
  body_->GetMassData(&data);
  // Inertia grows linearly with mass for a fixed shape, so it is scaled by the same ratio. If the
  // fixtures give mass 4 and inertia 2, a configured mass of 1 yields inertia 0.5. The test avoids
  // dividing by zero when the fixtures add no mass.
  if (data.mass > 0.0f) data.I *= mass_ / data.mass;
  data.mass = mass_;
  body_->SetMassData(&data);
}

void Rigidbody2D::SetFreezeRotation(bool value) {
  freezeRotation_ = value;
  if (body_) body_->SetFixedRotation(value);
}

Vector2 Rigidbody2D::velocity() const {
  if (!body_) return pendingVelocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 value) {
  pendingVelocity_ = value;
  if (body_) body_->SetLinearVelocity(b2Vec2(value.x, value.y));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() / k_DegToRad : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  pendingAngularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * k_DegToRad);
}

// Non-dynamic bodies ignore the call. The final true wakes a sleeping body, which would otherwise
// not respond.
void Rigidbody2D::AddForce(Vector2 force, ForceMode mode) {
  if (!body_ || bodyType_ != BodyType::Dynamic) return;
  if (mode == ForceMode::Force) {
    body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
  } else {
    body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
  }
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position, ForceMode mode) {
  if (!body_ || bodyType_ != BodyType::Dynamic) return;
  if (mode == ForceMode::Force) {
    body_->ApplyForce(b2Vec2(force.x, force.y), b2Vec2(position.x, position.y), true);
  } else {
    body_->ApplyLinearImpulse(b2Vec2(force.x, force.y), b2Vec2(position.x, position.y), true);
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
  if (!body_ || bodyType_ != BodyType::Dynamic) return;
  if (mode == ForceMode::Force) {
    body_->ApplyTorque(torque, true);
  } else {
    body_->ApplyAngularImpulse(torque, true);
  }
}

Vector2 Rigidbody2D::position() const {
  if (body_) {
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
  }
  Vector3 p = transform().position();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() / k_DegToRad : transform().rotation(); }

// Only records the target, so a second call before it is consumed replaces the first. The separate
// flag lets (0, 0) be a real target.
void Rigidbody2D::MovePosition(Vector2 target) {
  movePosition_ = target;
  hasMovePosition_ = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
  moveRotation_ = degrees;
  hasMoveRotation_ = true;
}

void Rigidbody2D::SetPose(Vector2 position, float degrees) {
  Transform& t = transform();
  t.SetPosition({position.x, position.y, t.position().z});
  t.SetRotation(degrees);
  // A target left over from before the teleport would otherwise still count as a pending move.
  hasMovePosition_ = false;
  hasMoveRotation_ = false;
  // Comes last because the sync takes the pose from the object, which must already hold the new
  // one.
  if (world_) world_->SyncPose(*this);
}

}  // namespace engine
