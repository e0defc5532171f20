/*
 * A contact with the player's tag and the IncrementMusicLoop operation both end in setMusicIndex,
 * which decides whether the new section is taken. Without an AudioManager neither has an effect.
 */
#include "flow/MusicTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "flow/Managers/AudioManager.h"
#include "foundation/Util/Constants.h"

#if __has_include("engine/physics/Collider2D.h")
#include "engine/physics/Collider2D.h"
#define VELMORA_HAS_COLLIDER2D 1
#endif

void MusicTrigger::Fields(engine::FieldIO& io) {
  io.Field("loopIndex", loopIndex);
  io.Field("allowDecreasingIndex", allowDecreasingIndex);
}

void MusicTrigger::RegisterOperations(engine::OperationTable<MusicTrigger>& ops) {
  ops.Add("IncrementMusicLoop", &MusicTrigger::IncrementMusicLoop);
}

// Built without the physics layer nothing raises this; the handler below is the behaviour.
void MusicTrigger::OnTriggerEnter2D([[maybe_unused]] engine::Collider2D& other) {
#ifdef VELMORA_HAS_COLLIDER2D
  OnTriggerEnter(other.gameObject());
#endif
}

void MusicTrigger::OnTriggerEnter(engine::GameObject& other) {
  if (other.CompareTag(Constants::PLAYER_TAG)) setMusicIndex(loopIndex);
}

void MusicTrigger::setMusicIndex(int index) {
  if (!AudioManager::instance) return;
  AudioManager& audio = *AudioManager::instance;
  // Without allowDecreasingIndex an equal index is dropped too: at section 2, index 1 or 2 changes
  // nothing and 3 is set.
  if (allowDecreasingIndex || audio.GetMusicLoop() < static_cast<float>(index)) audio.SetMusicLoop(index);
}

void MusicTrigger::IncrementMusicLoop() {
  if (!AudioManager::instance) return;
  // The cast drops a fraction, so 2.0 and 2.6 both ask for section 3, which passes the
  // forward-only test in setMusicIndex.
  setMusicIndex(static_cast<int>(AudioManager::instance->GetMusicLoop()) + 1);
}

ENGINE_REGISTER_COMPONENT(MusicTrigger);
