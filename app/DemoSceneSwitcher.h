#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Stand-in start-up content until the real boot lands: waits on scaled time, then loads the
// next scene, so the loop, routines and scene loads can be watched end to end.
class DemoSceneSwitcher final : public engine::Component {
 public:
  void Fields(engine::FieldIO& io) override;
  void Start() override;

  std::string nextScene;
  float waitSeconds = 2.0f;

 private:
  engine::Routine waitThenLoad();
};
