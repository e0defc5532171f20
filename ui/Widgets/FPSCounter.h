#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

// Shows the mean frame rate of the last half second on real time, coloured red, yellow or green.
class FPSCounter : public engine::Component {
 public:
  engine::Ref<engine::Text> fpsText;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void Update() override;

 private:
  float updateInterval = 0.5f;
  float accum = 0.0f;
  int frames = 0;
  float timeleft = 0.0f;
};
