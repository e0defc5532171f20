/*
 * Lets the whip hold the cog only while isVulnerable is set; otherwise the hook type is Break and
 * attaching leaves it unattached.
 */
#include "level/BossBotCog.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT_DERIVED(BossBotCog, WhipHookEventHook);

WhipHookType BossBotCog::GetWhipHookType() { return isVulnerable ? WhipHookType::EventHook : WhipHookType::Break; }

void BossBotCog::AttachWhip(Hero& /*hero*/) {
  if (isVulnerable) {
    eventHookTriggered.Invoke(true);
    SetWhipAttached(true);
  } else {
    SetWhipAttached(false);
  }
}
