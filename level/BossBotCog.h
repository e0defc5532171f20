#pragma once

#include "level/Props/Hooks/WhipHookEventHook.h"

// The boss's cog: hookable only while the boss's shield is down; a closed cog breaks the hook off.
class BossBotCog : public WhipHookEventHook {
 public:
  bool isVulnerable = false;  // set by the boss

  WhipHookType GetWhipHookType() override;
  void AttachWhip(Hero& hero) override;
};
