#include "ui/OptionsScreen.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(OptionsScreen);
