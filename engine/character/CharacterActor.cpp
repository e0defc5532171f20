/*
 * Connects a component's transform and capsule to the motor's step. Each simulate call reads the
 * position from the transform, builds the settings in world units, lets CharacterMotor advance the
 * state, writes the position back and publishes the contacts and ground as references. The
 * velocity is only read here, so it stays as set until SetVelocity changes it. Without a world or
 * an active capsule the same path runs with a null query.
 */
#include "engine/character/CharacterActor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/character/CharacterBehaviour.h"
#include "engine/character/CharacterMotor.h"
#include "engine/character/CharacterPhysicsQuery.h"
#include "engine/character/CharacterSimulation.h"
#include "engine/character/KinematicPlatform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CharacterActor);

namespace {

constexpr float k_DegToRad = 0.017453292519943295f;

}  // namespace

CharacterActor::CharacterActor() = default;
CharacterActor::~CharacterActor() = default;

void CharacterActor::Fields(FieldIO& io) {
  io.Field("maxStableSlopeAngle", maxStableSlopeAngle);
  io.Field("maxGroundAngle", maxGroundAngle);
  io.Field("groundSnapDistance", groundSnapDistance);
  io.Field("skinWidth", skinWidth);
}

void CharacterActor::OnEnable() {
  CharacterSimulation::Register(*this);
  if (CapsuleCollider2D* c = capsule()) c->SetCharacter(true);
}

void CharacterActor::OnDisable() { CharacterSimulation::Unregister(*this); }

CapsuleCollider2D* CharacterActor::capsule() const { return GetComponent<CapsuleCollider2D>(); }

Vector2 CharacterActor::up() const { return transform().up(); }
Vector2 CharacterActor::right() const { return transform().right(); }

Vector2 CharacterActor::position() const {
  Vector3 p = transform().position();
  return {p.x, p.y};
}

// The capsule's offset goes through the whole transform, so rotation and scale shift the centre as
// well.
Vector2 CharacterActor::center() const {
  CapsuleCollider2D* c = capsule();
  if (!c) return position();
  Vector3 p = transform().TransformPoint({c->offset.x, c->offset.y, 0.0f});
  return {p.x, p.y};
}

// Keeps z, since the move is planar. The transform is written before the capsule is synced, so a
// sync that reads it finds the new pose.
void CharacterActor::writePosition(Vector2 pos) {
  Transform& t = transform();
  t.SetPosition({pos.x, pos.y, t.position().z});
  if (CapsuleCollider2D* c = capsule()) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SyncPose(*c);
  }
}

// Both copies of the position change together. Velocity and the grounding flags keep their values.
void CharacterActor::Teleport(Vector2 pos) {
  writePosition(pos);
  CharacterMotor::Teleport(state_, pos);
}

void CharacterActor::ForceGrounded() { CharacterMotor::ForceGrounded(state_); }

void CharacterActor::ForceNotGrounded() { CharacterMotor::ForceNotGrounded(state_); }

void CharacterActor::SetColliderEnabled(bool value) {
  // The flag is kept besides the capsule's own setting because simulate reads it to choose the
  // free move.
  colliderEnabled_ = value;
  if (CapsuleCollider2D* c = capsule()) c->SetEnabled(value);
}

std::vector<Collider2D*> CharacterActor::touchedTriggers() const {
  CapsuleCollider2D* c = capsule();
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!c || !world) return {};
  return world->TouchingTriggers(*c);
}

void CharacterActor::ClearTouchedTriggers() {
  CapsuleCollider2D* c = capsule();
  PhysicsWorld* world = PhysicsWorld::Current();
  if (c && world) world->ForgetTriggerContacts(*c);
}

std::string CharacterActor::ContactsText() const {
  if (contacts_.empty()) return "none";
  std::string text;
  for (const CharacterContact& c : contacts_) {
    char line[160];
    GameObject* g = c.gameObject.get();
    // The text is cut at 159 characters, so a long name loses the end of its line and cannot
    // overrun the buffer. An object may have gone since the step that recorded the contact, hence
    // the null check.
    std::snprintf(line, sizeof line, "%s (layer %d) normal (%.2f, %.2f)%s", g ? g->name.c_str() : "(gone)", c.layer,
                  static_cast<double>(c.normal.x), static_cast<double>(c.normal.y), c.fromPlatform ? " push" : "");
    if (!text.empty()) text += "\n";
    text += line;
  }
  return text;
}

// Initialize runs once for a found behaviour. If none exists, or the reference has become empty,
// the next call searches again. The reference is stored before Initialize, so behaviour() already
// answers inside it.
void CharacterActor::bindBehaviour() {
  if (bound_ && behaviour_) return;
  CharacterBehaviour* found = GetComponent<CharacterBehaviour>();
  if (!found) return;
  behaviour_ = Ref<CharacterBehaviour>(found);
  bound_ = true;
  found->Initialize(*this);
}

// Rebuilds the lists from the motor's state. Contacts whose id no longer leads to a collider are
// dropped, so this list can be shorter than the state's.
void CharacterActor::publish() {
  contacts_.clear();
  for (const CharacterMoveContact& c : state_.contacts) {
    Collider2D* collider = query_ ? query_->ColliderOf(c.obstacle) : nullptr;
    if (!collider) continue;
    CharacterContact contact;
    contact.normal = c.normal;
    contact.point = c.point;
    contact.collider = Ref<Collider2D>(collider);
    contact.gameObject = Ref<GameObject>(&collider->bodyObject());
    contact.layer = collider->layer();
    contact.fromPlatform = c.fromPlatform;
    contacts_.push_back(contact);
  }
  // Ground id 0 means no ground, and then both references are cleared.
  Collider2D* ground = state_.ground != 0 && query_ ? query_->ColliderOf(state_.ground) : nullptr;
  if (ground) {
    groundCollider_ = Ref<Collider2D>(ground);
    groundObject_ = Ref<GameObject>(&ground->bodyObject());
  } else {
    groundCollider_.reset();
    groundObject_.reset();
  }
}

void CharacterActor::simulate(float dt, const std::vector<KinematicPlatform*>& moved) {
  // Read afresh each step, so moves that other code made to the transform since the last step
  // count.
  state_.position = position();
  const Vector2 velocity{velocity_.x, velocity_.y};
  CapsuleCollider2D* cap = capsule();
  PhysicsWorld* world = PhysicsWorld::Current();
  // Default settings are enough here, because the motor returns before reading them when the world
  // is null. It also leaves no contacts and ground 0, so publish clears the old results.
  if (!world || !cap || !colliderEnabled_ || !cap->inWorld()) {
    CharacterMotor::Advance(state_, CharacterSettings{}, nullptr, velocity, dt);
    writePosition(state_.position);
    publish();
    return;
  }
  CharacterSettings settings;
  settings.maxStableSlopeAngle = maxStableSlopeAngle;
  settings.maxGroundAngle = maxGroundAngle;
  settings.groundSnapDistance = groundSnapDistance;
  settings.skinWidth = skinWidth;
  settings.up = up();
  settings.right = right();
  // The capsule's core in world units, relative to the actor's position.
  Vector2 a;
  Vector2 b;
  float radius = 0.0f;
  cap->Segment(a, b, radius);
  const Vector3 scale = transform().lossyScale();
  const float angle = transform().rotation() * k_DegToRad;
  const float cs = std::cos(angle);
  const float sn = std::sin(angle);
  // Scales first, then rotates: with scale (2, 1) and a turn of 90 degrees, (1, 0) becomes (2, 0)
  // and then (0, 2). No position is added, as the motor places the segment itself.
  auto place = [&](Vector2 v) {
    Vector2 s{v.x * scale.x, v.y * scale.y};
    return Vector2{s.x * cs - s.y * sn, s.x * sn + s.y * cs};
  };
  settings.segmentA = place(a);
  settings.segmentB = place(b);
  // The ends stay round under uneven scale, so the larger factor wins: radius 0.5 with scale (2,
  // -3) gives 1.5. The absolute values keep a mirrored capsule's radius positive.
  settings.radius = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));

  if (!query_) query_ = std::make_unique<CharacterPhysicsQuery>();
  // The ground references still hold the previous step's result here; publish replaces them only
  // after the move.
  query_->Begin(*world, *cap, moved, groundCollider_.get(), groundObject_.get());
  CharacterMotor::Advance(state_, settings, query_.get(), velocity, dt);
  writePosition(state_.position);
  // Looks up colliders through the query, so it comes before End.
  publish();
  query_->End();
}

}  // namespace engine
