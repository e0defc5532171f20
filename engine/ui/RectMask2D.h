#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips what its descendants draw, and where they can be hit, to its own rectangle.
class RectMask2D : public Component {};

}  // namespace engine
