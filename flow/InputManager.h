#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The input-mapping library's manager object in the scene tree: one persistent instance,
// created first at start-up, standing for the input system that the engine runs every frame.
class InputManager : public engine::Component {
 public:
  static engine::Ref<InputManager> instance;

  void Awake() override;
  void OnDestroy() override;

 private:
  bool isInstance_ = false;
};
