/*
 * Lets a loose physics object take damage from impacts and attacks, and be held by the hero's
 * whip. Each fixed step enforces the rope limit and then records the velocity, which collision
 * handling later uses to judge how hard a knock was. Attaching suspends impact damage and fixes
 * the rope length; detaching restores damage at once and starts a timer after which Update puts
 * back the layer recorded in Start.
 */
#include "level/Props/Hazards/DestroyOnCollide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "hero/Attacks/AttackData.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"

ENGINE_REGISTER_COMPONENT(DestroyOnCollide);

void DestroyOnCollide::Fields(engine::FieldIO& io) {
  io.Field("collisionParticles", collisionParticles);
  io.Field("takeDamageVelocity", takeDamageVelocity);
}

void DestroyOnCollide::Start() {
  whippedObjOriginalLayer = Component::gameObject().layer();
  health = GetComponent<Health>();
  rigid = GetComponent<engine::Rigidbody2D>();
  if (Health* h = health.get()) {
    // No delay between running out of health and being removed.
    h->timeUntilDespawn = 0.0f;
    h->autoDespawn = true;
  }
}

void DestroyOnCollide::Update() {
  if (!detach) return;
  detachTimer -= engine::Time::deltaTime();
  if (detachTimer <= 0.0f) {
    Component::gameObject().SetLayer(whippedObjOriginalLayer);
    detach = false;
  }
}

void DestroyOnCollide::FixedUpdate() {
  if (whipAttached_) holdOnRope();
  // Recorded after the rope correction, so an impact is measured from the motion the object really
  // carries into the physics step.
  if (engine::Rigidbody2D* body = rigid.get()) velocityBeforeStep_ = body->velocity();
}

void DestroyOnCollide::holdOnRope() {
  Hero* hero = holder_.get();
  engine::Rigidbody2D* body = rigid.get();
  if (!hero || !body) return;
  const engine::Vector2 anchor = hero->GetStaticGrapplePoint();
  const engine::Vector2 offset = body->position() - anchor;
  const float length = offset.magnitude();
  // A slack rope does nothing. The zero test also protects the division below when the object sits
  // exactly on the grapple point.
  if (length <= ropeLength_ || length <= 0.0f) return;
  const engine::Vector2 along = offset / length;
  // Pulled back onto the circle around the grapple point: with a rope of 5 and a distance of 6, it
  // moves 1 unit inwards.
  body->SetPose(anchor + along * ropeLength_, body->rotation());
  // Only the outward part of the motion is taken away; the object still swings and falls.
  const engine::Vector2 velocity = body->velocity();
  // The dot product is the speed away from the hero. With velocity (3, 4) and direction (1, 0) it
  // is 3, leaving (0, 4); a negative value means moving closer and is kept.
  const float outward = engine::Vector2::Dot(velocity, along);
  if (outward > 0.0f) body->SetVelocity(velocity - along * outward);
}

int DestroyOnCollide::ImpactDamage(float relativeSpeed) const {
  if (relativeSpeed < takeDamageVelocity || !canBreak) return 0;
  // Rounded up, so an impact that passes the threshold costs at least 1 at the default settings:
  // speed 12 gives 0.96 and costs 1, speed 30 gives 2.4 and costs 3.
  return static_cast<int>(std::ceil(collisionDamageMultiplier * relativeSpeed));
}

float DestroyOnCollide::ImpactSpeed(const engine::Collision2D& collision) const {
  const engine::Vector2 other = collision.rigidbody ? collision.rigidbody->velocity() : engine::Vector2{};
  const float before = (other - velocityBeforeStep_).magnitude();
  // The larger reading wins. An object landing at 20 on still ground may report almost no relative
  // velocity, yet the recorded motion still gives 20. A partner without a body counts as standing
  // still.
  return std::max(before, collision.relativeVelocity.magnitude());
}

void DestroyOnCollide::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // The effect appears on gentle contacts too, as it does not depend on damage; it needs a contact
  // point to be placed at.
  if (collisionParticles.valid() && !collision.contacts.empty()) {
    const engine::Vector2 at = collision.contacts.front().point;
    engine::World::Instantiate(collisionParticles, {at.x, at.y, 0.0f}, 0.0f);
  }
  const int damage = ImpactDamage(ImpactSpeed(collision));
  if (damage <= 0) return;
  if (Health* h = health.get()) h->Hurt(damage, false);
}

void DestroyOnCollide::Hit(Character* /*striking*/, const std::shared_ptr<AttackData>& attack,
                           engine::Vector2 hitVector) {
  if (!attack || attack->attackType == AttackData::AttackType::INERT) return;
  if (engine::Rigidbody2D* body = rigid.get()) {
    // Only the sign of the horizontal hit direction matters, and zero pushes right. The knockback
    // is added to the current motion, not substituted for it.
    const float side = hitVector.x >= 0.0f ? 1.0f : -1.0f;
    body->SetVelocity(body->velocity() + engine::Vector2{attack->knockback.x * side, attack->knockback.y});
  }
  // Attacks bypass canBreak, so they still hurt the object while it is hooked.
  if (Health* h = health.get()) h->Hurt(attack->damage, false);
}

engine::Vector3 DestroyOnCollide::GetAttachPoint() { return Component::transform().position(); }

void DestroyOnCollide::AttachWhip(Hero& hero) {
  whipAttached_ = true;
  canBreak = false;
  holder_ = engine::Ref<Hero>(&hero);
  const engine::Vector3 at = GetAttachPoint();
  // Measured once, at the moment of attaching; holdOnRope uses it as the greatest allowed distance
  // until release.
  ropeLength_ = (engine::Vector2{at.x, at.y} - hero.GetStaticGrapplePoint()).magnitude();
}

// Nothing to do per call: the rope is enforced in FixedUpdate, in step with the physics.
void DestroyOnCollide::UpdateWhip(Hero& /*hero*/) {}

void DestroyOnCollide::DetachWhip(Hero& /*hero*/) {
  whipAttached_ = false;
  canBreak = true;
  holder_.reset();
  detach = true;
  detachTimer = detachTimeout;
}
