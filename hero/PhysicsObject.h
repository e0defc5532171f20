#pragma once

#include "engine/character/CharacterBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "hero/Attributes/IWhipHook.h"

namespace engine {
class CharacterActor;
}

// The kinematic motion body under the hero: its own velocity, gravity, the contact flags of the
// last move, sliding on steep ground and the speed limits, handed to the character controller
// once per simulation step. It is also a hook target that the hook could pull.
class PhysicsObject : public engine::CharacterBehaviour, public IWhipHook {
 public:
  float maxFallSpeed = 20.0f;
  float slideSpeed = 20.0f;
  WhipHookType whipHookType = WhipHookType::PullObject;
  bool IsAgainstLeftWall = false;
  bool IsAgainstRightWall = false;
  bool IsCrushed = false;
  bool IsHead = false;
  engine::Vector2 velocity{};
  engine::Vector2 terminalVelocity{100.0f, 100.0f};
  int whippedObjOriginalLayer = 0;
  bool airFrictionEnabled = true;
  bool detach = false;
  float detachTimeout = 0.5f;
  float detachTimer = 0.0f;

  void Fields(engine::FieldIO& io) override;

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float value) { gravityScale_ = value; }
  // On only while the flag is set and this body's type is not weightless.
  bool gravityEnabled() const;
  void SetGravityEnabled(bool value) { gravityEnabled_ = value; }
  engine::CharacterActor* controller() const { return controller_.get(); }
  // World gravity's y times the scale: negative under normal gravity.
  float gravity() const;
  bool IsGrounded() const;

  void Initialize(engine::CharacterActor& actor) override;
  void UpdateBehaviour(float dt) override;

  engine::GameObject& gameObject() const override { return Component::gameObject(); }
  engine::Transform& transform() const override { return Component::transform(); }
  bool whipAttached() const override { return whipAttached_; }
  void SetWhipAttached(bool value) override { whipAttached_ = value; }
  WhipHookType GetWhipHookType() override { return whipHookType; }
  engine::Vector3 GetAttachPoint() override;
  void AttachWhip(Hero& hero) override;
  void UpdateWhip(Hero& hero) override;
  void DetachWhip(Hero& hero) override;

  void Awake() override;
  virtual void TeleportToPosition(engine::Vector3 position);
  // The slot in which a character reads input and runs its state machine.
  virtual void PhysicsUpdate();
  virtual void Reset();

  void ResetVelocity() { velocity = {}; }
  void SetVelocity(float x, float y) { velocity = {x, y}; }
  void SetXVelocity(float x) { velocity.x = x; }
  void SetYVelocity(float y) { velocity.y = y; }
  void AddVelocityX(float dx) { velocity.x += dx; }
  void AddVelocityY(float dy) { velocity.y += dy; }
  // +1 when the ground normal's x is 0 or more, else -1: the downhill direction.
  float GetSlopeDir() const;
  void DisableAirFrictionForDuration(float seconds);

 private:
  void CheckCollisions(engine::CharacterActor& actor);
  void ApplyGravity(engine::CharacterActor& actor, float dt);
  void ApplySlide(engine::CharacterActor& actor, float dt);
  void ApplyVelocityConstraints(engine::CharacterActor& actor);
  engine::Routine airFrictionTimer(float seconds);

  float gravityScale_ = 1.0f;
  bool gravityEnabled_ = true;
  bool whipAttached_ = false;
  engine::RoutineHandle airFrictionRoutine_;
  engine::Ref<engine::CharacterActor> controller_;
};
