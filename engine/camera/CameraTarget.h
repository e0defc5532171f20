#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// One object the rig frames, with how strongly it pulls the camera on each axis. The rig hands
// these out as shared records, so a holder never points into a removed target.
struct CameraTarget {
  Ref<GameObject> targetTransform;
  float targetInfluenceH = 1.0f;
  float targetInfluenceV = 1.0f;
  Vector2 targetOffset{};

  void SetTargetInfluence(float influence) {
    targetInfluenceH = influence;
    targetInfluenceV = influence;
  }
  bool alive() const { return static_cast<bool>(targetTransform); }
  Vector2 TargetPosition() const {
    GameObject* g = targetTransform.get();
    return g ? g->transform().position().xy() + targetOffset : targetOffset;
  }

  // An influence change in progress (linear over its duration); the rig advances it.
  float fromH = 0.0f;
  float fromV = 0.0f;
  float toH = 0.0f;
  float toV = 0.0f;
  float elapsed = 0.0f;
  float duration = 0.0f;
  bool changing = false;
  bool removing = false;  // dropped when the change ends
};

}  // namespace engine
