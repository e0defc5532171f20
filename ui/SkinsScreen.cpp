#include "ui/SkinsScreen.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(SkinsScreen);
