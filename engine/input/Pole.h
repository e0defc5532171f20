#pragma once

namespace engine {

// The direction a binding pushes its action's value.
enum class Pole { Positive = 0, Negative = 1 };

}  // namespace engine
