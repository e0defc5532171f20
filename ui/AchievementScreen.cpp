#include "ui/AchievementScreen.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(AchievementScreen);
