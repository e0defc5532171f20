#include "ui/ControlMapper.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/UIManager.h"

void ControlMapper::Close() {
  if (!UIManager::instance) return;
  UIManager::instance->ToggleControllerMenu(false);
  UIManager::instance->ToggleOptionsMenu(true, false);
}

ENGINE_REGISTER_COMPONENT(ControlMapper);
