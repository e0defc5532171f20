/*
 * Tells axes from buttons, with the numeric values fixed explicitly.
 */
#pragma once

namespace engine {

enum class ControllerElementType { Axis = 0, Button = 1 };

}  // namespace engine
