#pragma once

namespace engine {

// Which part of an axis a binding uses or an action is asked for.
enum class AxisRange { Full = 0, Positive = 1, Negative = 2 };

}  // namespace engine
