#pragma once

#include <cstdint>

// When a mover runs.
enum class ActivationType : std::int32_t {
  OnStart = 0,          // from creation; started again when the scene starts
  OnContact = 1,        // from the hero's first touch, for good
  OnEvent = 2,          // only when a scene event activates it
  ConstantContact = 3,  // only while the hero touches it
};
