#include "flow/DebugMenuController.h"

#include "engine/core/ComponentRegistry.h"

using Velmora::DebugMenuController;
ENGINE_REGISTER_COMPONENT(DebugMenuController);
