#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "hero/Attributes/IHitable.h"
#include "hero/Attributes/IWhipHook.h"

namespace engine {
class Rigidbody2D;
struct Collision2D;
}  // namespace engine
class Health;

// A loose object that breaks from hard knocks and hits: every impact fast enough costs it health
// by its speed, attacks push and hurt it, and it goes at once when its health runs out. The hook
// can take and pull it; while hooked, knocks do not hurt it.
class DestroyOnCollide : public engine::Component, public IWhipHook, public IHitable {
 public:
  static constexpr float collisionDamageMultiplier = 0.08f;
  static constexpr float detachTimeout = 0.5f;

  engine::Template collisionParticles;  // may be empty
  float takeDamageVelocity = 12.0f;
  bool canBreak = true;
  engine::Ref<Health> health;
  int whippedObjOriginalLayer = 0;
  float detachTimer = 0.0f;
  bool detach = false;
  engine::Ref<engine::Rigidbody2D> rigid;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  engine::GameObject& gameObject() const override { return Component::gameObject(); }
  engine::Transform& transform() const override { return Component::transform(); }
  bool whipAttached() const override { return whipAttached_; }
  void SetWhipAttached(bool value) override { whipAttached_ = value; }
  WhipHookType GetWhipHookType() override { return WhipHookType::PullObject; }
  engine::Vector3 GetAttachPoint() override;
  void AttachWhip(Hero& hero) override;
  void UpdateWhip(Hero& hero) override;
  void DetachWhip(Hero& hero) override;

  void Hit(Character* striking, const std::shared_ptr<AttackData>& attack, engine::Vector2 hitVector) override;

  // The health an impact at this relative speed costs (0 below the threshold or while hooked).
  int ImpactDamage(float relativeSpeed) const;
  // The speed of an impact as it was before the physics resolved it: the bodies' contact
  // report comes after the step, when a hard landing has already stopped the object.
  float ImpactSpeed(const engine::Collision2D& collision) const;

 private:
  // The hook is a rope: the object never gets farther from the hero than when it was taken.
  void holdOnRope();

  bool whipAttached_ = false;
  engine::Vector2 velocityBeforeStep_{};
  engine::Ref<Hero> holder_;
  float ropeLength_ = 0.0f;
};
