#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "hero/InputData.h"
#include "hero/States/AState.h"

namespace engine {
class Collider2D;
struct SkeletonEvent;
struct TrackEntry;
}  // namespace engine

class AttackData;
class Hitbox;

// Base of the attack states: plays an attack, turns its hit box's contacts into hits, moves the
// attacker by the attack's movements and fires its projectile on the animation's events.
class Attacking : public AState {
 public:
  enum class SubState : int {
    WarmingUp = 0,
    Striking = 1,
    CoolingDown = 2,
  };

  SubState subState = SubState::WarmingUp;
  int attackMask = 0;
  std::string landAnimation;
  bool attackOnceFlag = false;
  std::optional<InputData> inputOnEnterAttack;
  engine::Ref<Hitbox> hitbox;
  std::string currentAnimation;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnDestroy() override;
  const std::vector<std::string>& stateChangePriority() const override;
  void EnterState(const InputData& input) override;
  void PerformState(const InputData& input) override;
  void ExitState(const InputData& input) override;

  virtual void StartAttack(const InputData& input);
  virtual std::shared_ptr<AttackData> getCurrentAttack() = 0;
  virtual void Reset();
  virtual void OnAnimationComplete(engine::TrackEntry& entry);
  void OnAnimationEvent(engine::TrackEntry& entry, const engine::SkeletonEvent& event);

  bool isAttacking() { return getCurrentAttack() != nullptr; }
  // Delivers a hit box's contact to the receiver of what it touched.
  void SendHit(engine::Collider2D& collider, Hitbox& box);
  // The hit vector for a target at the given offset from the attacker: a target overlapping the
  // attacker (within half its width) is pushed the way the attacker faces.
  static engine::Vector2 HitVector(engine::Vector2 offset, bool facingRight, float targetWidth);

 protected:
  void subscribeAnimation();
  void unsubscribeAnimation();

 private:
  void applyMovement(engine::Vector2 movement, bool overrideVelocity);
  void strike(AttackData& attack, const InputData& input);
  void fireProjectile(AttackData& attack);
};
