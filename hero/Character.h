#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "hero/Attributes/IHitable.h"
#include "hero/InputData.h"
#include "hero/PhysicsObject.h"

namespace engine {
class AnimationState;
class ParticleSystem;
class SkeletonAnimation;
class SkeletonRenderer;
}  // namespace engine

class AttackData;
class AttackReciever;
class Health;
class Hero;
class IWhipHook;
class StateMachine;

// The playable-character layer over the motion body: input snapshot and state machine, health
// and hits, facing, ground and air movement, knock-back, the skeleton's tilt, landing feedback,
// teleport and reset, temporary input disables, and the anchor the hook holds.
class Character : public PhysicsObject, public IHitable {
 public:
  float maxRunSpeed = 6.0f;
  float maxAirbornSpeed = 6.0f;
  float knockbackMultiplier = 1.0f;
  std::string hurtLayerAnim;
  std::shared_ptr<AttackData> electricAttack;
  std::string landAnimation;
  std::string landingSound;
  engine::Ref<engine::ParticleSystem> landParticles;  // optional
  engine::Ref<engine::ParticleSystem> footParticles;
  std::shared_ptr<AttackData> lastHurt;
  engine::Vector2 lastHurtVector{};
  float stunTime = 0.0f;
  engine::Ref<Health> health;
  engine::Ref<StateMachine> stateMachine;
  engine::Ref<AttackReciever> attackReciever;
  engine::Ref<engine::SkeletonAnimation> skeleton;
  engine::Ref<engine::SkeletonRenderer> meshRenderer;
  InputData inputData;
  engine::Ref<IWhipHook> currentAnchor;
  bool isFacingRight = true;
  InputData::InputTypes tempDisabledInputs = InputData::INPUT_TYPE_NONE;
  float groundAccelDuration = 0.1f;
  float groundDecelDuration = 0.1f;
  float airAccelSpeed = 80.0f;
  float airFriction = 18.0f;
  float horizontalSmoothDamp = 0.0f;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void UpdateBehaviour(float dt) override;

  void TeleportToPosition(engine::Vector3 position) override;
  void PhysicsUpdate() override;
  void Reset() override;

  void Hit(Character* striking, const std::shared_ptr<AttackData>& attack, engine::Vector2 hitVector) override;
  virtual void ReadInput() {}
  virtual void FaceRight(bool right);
  void FaceRight(const InputData& input);

  void electrocute();
  void KnockBack();
  void ApplyXAcceleration(float moveX);
  void ApplyXAcceleration(const InputData& input) { ApplyXAcceleration(input.moveAxis.x); }
  void RotateToNormal(std::optional<engine::Vector3> targetNormal = std::nullopt);
  // The skeleton's animation state, or none when the character has no skeleton.
  engine::AnimationState* animationState() const;
  // Steering in the air: accelerate and face by the move input, tilt back upright, show the aim.
  void AirControl(const InputData& input, Hero* hero);
  engine::Vector2 GetCenter() const;
  void OnLandedOnGround();
  void ToggleFootParticles(bool on);

  void SetInputEnabled(InputData::InputTypes types, bool enabled);
  void DisableInputTemp(InputData::InputTypes types);
  void EnableInputFromTemp();
  void DisableInputForDuration(float seconds, InputData::InputTypes types);
  bool tempDisableActive() const { return tempDisableActive_; }

 private:
  bool canBeHit() const;
  void hurt();
  void stopInputTimer();
  engine::Routine inputTimer(float seconds);

  engine::RoutineHandle inputTimerRoutine_;
  float stepDeltaTime_ = 0.0f;  // the current simulation step's length
  // Set while a temporary disable waits to be undone: only then is the saved mask restored.
  bool tempDisableActive_ = false;
};
