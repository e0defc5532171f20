#pragma once

namespace engine {

// A facility that takes part in the frame (input, physics, tweens, camera, drawing).
// Systems run in ascending order() within each phase.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int order() const { return 0; }
  virtual void PollInput() {}
  // After the physics-step callbacks of one step, with the step's length.
  virtual void PhysicsStep(float /*dt*/) {}
  virtual void UpdateTweens() {}
  virtual void UpdateCamera() {}
  virtual void Draw() {}
  // After a scene's objects are created, before the scene-loaded notification.
  virtual void OnSceneLoaded() {}
};

}  // namespace engine
