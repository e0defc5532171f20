/*
 * Adds a one-time callback to the music trigger; the flag is set before the call, so a contact
 * raised during it cannot repeat it.
 */
#include "flow/MusicSyncedTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "foundation/Util/Constants.h"

void MusicSyncedTrigger::OnTriggerEnter(engine::GameObject& other) {
  MusicTrigger::OnTriggerEnter(other);
  if (!wasTriggeredOnce && other.CompareTag(Constants::PLAYER_TAG)) {
    wasTriggeredOnce = true;
    if (onSyncedTrigger) onSyncedTrigger();
  }
}

ENGINE_REGISTER_COMPONENT_DERIVED(MusicSyncedTrigger, MusicTrigger);
