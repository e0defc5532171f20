#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class Rigidbody2D;

// A kinematic platform of the character simulation. It joins the simulation when enabled and
// leaves when disabled; each step the simulation calls UpdateKinematicActor, then places the
// platform at its move target and carries the actors standing on it.
class KinematicPlatform : public Component {
 public:
  // Whether the platform's drawn pose is interpolated between steps; the simulated pose is exact either way.
  bool interpolate = true;

  void Fields(FieldIO& io) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The per-step update of a derived platform; call the base first.
  virtual void UpdateKinematicActor(float dt);

  // Reached by the end of this simulation step; standing actors are carried.
  void MovePosition(Vector2 target);
  void MoveRotation(float degrees);
  // Placed at once; nothing is carried (a teleport).
  void SetPoseDirect(Vector2 position, float degrees);

  Rigidbody2D* body() const;
  Vector2 position() const;
  float rotation() const;

 private:
  friend class CharacterSimulation;
  friend class CharacterPhysicsQuery;
  void applyMove();
  Vector2 target_{};
  float targetRotation_ = 0.0f;
  bool hasTarget_ = false;
  bool hasTargetRotation_ = false;
  // The pose change of the current step, for the carry.
  Vector2 fromPosition_{};
  float fromRotation_ = 0.0f;
  Vector2 toPosition_{};
  float toRotation_ = 0.0f;
  bool moved_ = false;
};

}  // namespace engine
