#pragma once

namespace engine {

// What a read of one action gives: the value, the previous value, held, went down, went up.
struct ActionReading {
  float value = 0.0f;
  float previousValue = 0.0f;
  bool held = false;
  bool down = false;
  bool up = false;

  bool operator==(const ActionReading&) const = default;
};

}  // namespace engine
