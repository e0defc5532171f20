#pragma once

namespace engine {

// A parameter as the bank declares it: its range, its starting value and, for global
// parameters, how fast the mix follows a new value (units per second; 0 follows at once).
struct ParameterDescription {
  float minimum = 0.0f;
  float maximum = 1.0f;
  float defaultValue = 0.0f;
  float seekSpeed = 0.0f;
};

}  // namespace engine
