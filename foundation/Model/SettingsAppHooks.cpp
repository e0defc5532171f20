#include "foundation/Model/SettingsAppHooks.h"

SettingsAppHooks& SettingsAppHooks::Installed() {
  static SettingsAppHooks hooks;
  return hooks;
}
