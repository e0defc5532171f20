/*
 * Plays the scripted run on plain data, without a scene. The obstacle calls add pieces to the fake
 * world, and each Step moves those pieces and then advances one CharacterState through
 * CharacterMotor. The readers copy fields out of that state, so they show what the last step or
 * forced change left there. Lift has to run before SetLiftVelocity and LiftPosition, which find
 * the lift by the id it stores.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/character/CharacterMotor.h"
#include "engine/character/CharacterSettings.h"
#include "engine/character/CharacterState.h"
#include "tests/engine/character/CharacterScript.h"
#include "tests/engine/character/FakeCharacterWorld.h"

namespace character_test {

// RunScript's driver over the bare step: a CharacterState, the fake world, no scene. The capsule,
// frame and limits are those of SceneScriptDriver's actor.
class FakeScriptDriver {
 public:
  using Vector2 = engine::Vector2;
  FakeCharacterWorld world;

  FakeScriptDriver() {
    // The segment's half length and the radius add up to 0.5, so the capsule is 1 high and 0.5
    // wide. Started at y = 0.51 over tiles whose tops are at 0, it hangs 0.01 above them.
    settings_.segmentA = {0.0f, -0.25f};
    settings_.segmentB = {0.0f, 0.25f};
    settings_.radius = 0.25f;
  }

  void Box(Vector2 center, Vector2 size) { world.Box(center, size); }
  void Polygon(const std::vector<Vector2>& points) { world.Polygon(points); }
  void Lift(Vector2 center, Vector2 size) { lift_ = world.Platform(center, size, {}, 0.0f, true); }
  void Start(Vector2 at) { state_.position = at; }

  void SetLiftVelocity(Vector2 v) { world.SetPlatformVelocity(lift_, v); }
  void Step(Vector2 velocity) {
    // The platforms go first, so that GroundMove already reports this step's move when the motor
    // advances the state. With the collider off the motor gets a null world and so has no
    // obstacles to ask for.
    world.MovePlatforms(k_ScriptDt);
    engine::CharacterMotor::Advance(state_, settings_, colliderOn_ ? &world : nullptr, velocity, k_ScriptDt);
  }
  void Teleport(Vector2 p) { engine::CharacterMotor::Teleport(state_, p); }
  void ForceGrounded() { engine::CharacterMotor::ForceGrounded(state_); }
  void ForceNotGrounded() { engine::CharacterMotor::ForceNotGrounded(state_); }
  void SetColliderEnabled(bool on) { colliderOn_ = on; }

  Vector2 Position() const { return state_.position; }
  Vector2 LiftPosition() const { return world.PositionOf(lift_); }
  bool Grounded() const { return state_.grounded; }
  bool WasGrounded() const { return state_.wasGrounded; }
  bool Stable() const { return state_.stable; }
  bool WasStable() const { return state_.wasStable; }
  Vector2 GroundNormal() const { return state_.groundNormal; }
  float SlopeAngle() const { return state_.slopeAngle; }
  bool OnEdge() const { return state_.onEdge; }
  float EdgeAngle() const { return state_.edgeAngle; }
  bool HitWall() const { return state_.hitWall; }
  std::uint32_t Ground() const { return state_.ground; }
  std::vector<ScriptContact> Contacts() const {
    std::vector<ScriptContact> out;
    for (const auto& c : state_.contacts) out.push_back({c.normal, c.point, c.obstacle, c.fromPlatform});
    return out;
  }

 private:
  engine::CharacterSettings settings_;
  engine::CharacterState state_;
  // 0 stands for no lift yet. Ids start at 1, and the world's lookup by id - 1 throws for 0.
  std::uint32_t lift_ = 0;
  bool colliderOn_ = true;
};

}  // namespace character_test
