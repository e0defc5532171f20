#include "ui/SkinReminderUI.h"

#include "engine/core/ComponentRegistry.h"

void SkinReminderUI::Toggle(bool toggleOn) { shown_ = toggleOn; }

ENGINE_REGISTER_COMPONENT(SkinReminderUI);
