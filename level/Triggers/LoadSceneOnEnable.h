#pragma once

#include "engine/core/Component.h"
#include "foundation/Util/SceneReference.h"

// Loads a scene every time it is enabled; scene events switch it on.
class LoadSceneOnEnable : public engine::Component {
 public:
  SceneReference sceneToLoad;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnEnable() override;

  bool armed() const { return armed_; }

 private:
  bool armed_ = false;
};
