#pragma once

namespace engine {

// How a binding reads its element: not as an axis (a button), as a whole axis, or as one half.
enum class AxisType { None = 0, Normal = 1, Split = 2 };

}  // namespace engine
