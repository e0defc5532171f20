#pragma once

#include "engine/core/Component.h"

namespace Velmora {

// Holds the debug overlay's place in debug builds: it sits with the UI and does nothing yet.
class DebugMenuController : public engine::Component {};

}  // namespace Velmora
