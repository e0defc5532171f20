/*
 * The return door of a warp: it borrows the entrance's sounds and its Warp, so the pair shares one
 * isWarping flag and one chain of steps.
 */
#include "level/Triggers/TriggerWarpExit.h"

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "level/Props/Switches/AnchorSwitch.h"
#include "level/Triggers/TriggerWarp.h"

ENGINE_REGISTER_COMPONENT_DERIVED(TriggerWarpExit, WarpDoor);

TriggerWarp* TriggerWarpExit::entrance() { return EntranceWarp.get(); }

// While the object is inactive, the entrance's calls to open or close this door do nothing.
bool TriggerWarpExit::doorMoves() const { return gameObject().activeInHierarchy(); }

void TriggerWarpExit::enteredDoor() {
  TriggerWarp* pair = EntranceWarp.get();
  if (!pair) return;
  // Its timed reset must not close the door while the hero goes through.
  if (AnchorSwitch* lever = doorSwitch.get()) lever->resetPending = false;
  // The entrance's trigger is not switched on by this, so the hero comes out there without being
  // sent back.
  pair->OpenDoor(false);
  if (!pair->enterDoorSound.empty()) engine::Audio::PlayOneShotAttached(pair->enterDoorSound, gameObject());
  pair->Warp(transform().position(), pair->transform().position());
}
