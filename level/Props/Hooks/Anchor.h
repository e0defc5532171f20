#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "hero/Attributes/IWhipHook.h"

namespace engine {
class Collider2D;
class FieldIO;
class ParticleSystem;
}  // namespace engine

class Hero;

// A fixed grapple point: the hook takes hold, the hero is pulled onto it, may hang there with the
// hook button held while it aims, and is launched on release. After every detach it is locked
// for a moment, so the hook passes through it instead of taking it again at once.
class Anchor : public engine::Component, public IWhipHook {
 public:
  static constexpr engine::Vector2 UPWARDS_BOOST{0.0f, 0.5f};
  static constexpr float exitSpeed = 25.0f;
  static constexpr float detachDeactiveTime = 0.15f;
  static constexpr std::string_view detachSound = "event:/Character/Grapple/Detach";
  static constexpr float STUCK_TIME_LIMIT = 0.2f;
  static constexpr float MOVE_TOWARDS_TIME_MAX = 0.35f;

  engine::Ref<engine::ParticleSystem> attachParticles;  // optional: plays when the hook takes hold
  // Raised after a successful attach and on every detach, for code listeners. The hero of a
  // detach is the game manager's and may be none.
  engine::Event<Anchor&, Hero*> OnAttach;
  engine::Event<Anchor&, Hero*> OnDetach;
  engine::Vector2 moveVectorAtStart{};  // attach point minus the hero's grapple point at attach time
  bool heldAtAnchor = false;            // the hero hangs here with the hook button held
  engine::Ref<engine::Collider2D> collide;
  float dirForgivenessSqr = 8.0f;  // a pull shorter than this (squared) launches along the input
  float attachTimer = 0.0f;
  float moveTowardsTime = 0.0f;
  float percentTraveled = 0.0f;
  engine::Vector2 positionAtStart{};
  float detachLastTime = 0.0f;
  engine::Vector3 lastPosition{};
  float stuckThresh = 0.0001f;
  float timeAtSameSpot = 0.0f;

  void Fields(engine::FieldIO& io) override;

  engine::GameObject& gameObject() const override { return Component::gameObject(); }
  engine::Transform& transform() const override { return Component::transform(); }
  bool whipAttached() const override { return whipAttached_; }
  void SetWhipAttached(bool value) override { whipAttached_ = value; }

  void Awake() override;
  WhipHookType GetWhipHookType() override;
  engine::Vector3 GetAttachPoint() override;
  void AttachWhip(Hero& hero) override;
  void UpdateWhip(Hero& hero) override;
  void DetachWhip(Hero& hero) override;
  // Ends a hold without launching the hero (also used by things that knock the hero off).
  virtual void ForceDetach();
  // The launch velocity a normal release gives the hero.
  virtual engine::Vector2 GetExitVector(Hero& hero);
  void OnDisable() override;

  // Active and enabled, its collider on, and the reuse lock over.
  bool canBeUsed() const;

 protected:
  // The direction after the upward boost, normalized, with y forced to 1 for upward launches.
  static engine::Vector2 applyBoosts(engine::Vector2 direction);
  // The angle rounded to a whole degree (halves to even) lies within width/2 of the target.
  static bool withinDegrees(float width, float angle, float target);
  // Normalized, or zero for a length of 1e-5 or less.
  static engine::Vector2 normalizedOrZero(engine::Vector2 v);
  void reset();

 private:
  void waitAtAnchor(Hero& hero);
  bool isHeroStuck(engine::Vector3 heroPosition, float dt);

  bool whipAttached_ = false;
};
