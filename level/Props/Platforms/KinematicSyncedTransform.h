#pragma once

#include "engine/character/KinematicPlatform.h"
#include "engine/math/Vector2.h"

// A platform moved by something else (an animation, a tween, its parent): each simulation step
// its body takes the transform's pose, so what stands on it is carried.
class KinematicSyncedTransform : public engine::KinematicPlatform {
 public:
  void Start() override;
  void UpdateKinematicActor(float dt) override;

 private:
  // Where the last step left the body: the step's move runs from there to where the transform
  // has been put since, so the carry sees the whole of it.
  engine::Vector2 lastPosition_{};
  float lastRotation_ = 0.0f;
  bool hasLast_ = false;
};
