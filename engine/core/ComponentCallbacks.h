#pragma once

#include <cstdint>

namespace engine {

// Which per-frame callbacks a component type overrides, so the loop only visits those.
enum ComponentCallbacks : std::uint32_t {
  k_CallbackNone = 0,
  k_CallbackUpdate = 1u << 0,
  k_CallbackLateUpdate = 1u << 1,
  k_CallbackFixedUpdate = 1u << 2,
};

}  // namespace engine
