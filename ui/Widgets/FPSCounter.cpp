/*
 * Adds the momentary rate 1/dt of each frame to a sum and, when the countdown runs out, writes the
 * floored mean to the text and opens a new window. Start has to fill the countdown before the
 * first Update, or the first window would close after a single frame.
 */
#include "ui/Widgets/FPSCounter.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/text/Text.h"

void FPSCounter::Fields(engine::FieldIO& io) { io.Field("fpsText", fpsText); }

void FPSCounter::Start() { timeleft = updateInterval; }

void FPSCounter::Update() {
  const float dt = engine::Time::unscaledDeltaTime();
  timeleft -= dt;
  accum += 1.0f / dt;
  ++frames;
  if (timeleft > 0.0f) return;

  // The mean is taken over per-frame rates: two frames of 0.01 s and 0.02 s add 100 and 50 and
  // show 75.
  const float value = std::floor(accum / static_cast<float>(frames));
  // A frame of zero length gives an infinite rate; neither it nor a NaN is shown.
  if (std::isfinite(value)) {
    if (engine::Text* text = fpsText.get()) {
      text->SetText(std::to_string(static_cast<long long>(value)));
      engine::Color color{0.0f, 1.0f, 0.0f, 1.0f};
      // The value is already floored here, so a mean of 29.9 is tested as 29 and shows yellow.
      if (value < 10.0f) {
        color = {1.0f, 0.0f, 0.0f, 1.0f};
      } else if (value < 30.0f) {
        color = {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
      }
      text->EditSettings().color = color;
    }
  }
  timeleft = updateInterval;
  accum = 0.0f;
  frames = 0;
}

ENGINE_REGISTER_COMPONENT(FPSCounter);
