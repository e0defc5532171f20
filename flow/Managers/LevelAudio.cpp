/*
 * Start plays the level's music and ambience through the shared AudioManager, then subscribes to
 * deaths and pauses if restartMusicOnDeath is set. The game side is reached through one static
 * hook table, read once in Start, so a hook filled later has no effect on a level already started.
 * OnDestroy undoes the restart-on-death part only.
 */
#include "flow/Managers/LevelAudio.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "flow/Managers/AudioManager.h"

LevelAudio::Hooks& LevelAudio::Hooks::Installed() {
  static Hooks hooks;
  return hooks;
}

void LevelAudio::Fields(engine::FieldIO& io) {
  io.Field("music", music);
  io.Field("ambient", ambient);
  io.Field("restartMusicOnDeath", restartMusicOnDeath);
}

void LevelAudio::RegisterOperations(engine::OperationTable<LevelAudio>& ops) { ops.Add("PlayMusic", &LevelAudio::PlayMusic); }

void LevelAudio::Start() {
  const Hooks& hooks = Hooks::Installed();
  const int checkpoint = hooks.checkpointIndex ? hooks.checkpointIndex() : 0;
  // On a restart-on-death level a start at checkpoint 0 plays nothing here, while a start at
  // checkpoint 2 does; without the flag the checkpoint does not matter.
  if (!music.empty() && (!restartMusicOnDeath || checkpoint != 0)) PlayMusic();
  if (!ambient.empty()) {
    if (AudioManager::instance) {
      AudioManager::instance->PlayAmbient(ambient);
    } else {
      engine::Log::Warning("LevelAudio has no AudioManager to play its ambience " + ambient, this);
    }
  }
  if (restartMusicOnDeath) {
    if (hooks.subscribeHeroDeath) deathSubscription_ = hooks.subscribeHeroDeath([this] { onDeath(); });
    if (hooks.subscribeTogglePause) pauseSubscription_ = hooks.subscribeTogglePause([this](bool p) { onTogglePause(p); });
  }
}

void LevelAudio::OnDestroy() {
  if (!restartMusicOnDeath) return;
  deathSubscription_.Reset();
  pauseSubscription_.Reset();
  // Lifts a pause left by onTogglePause, so a scene that is left while paused does not keep the
  // music held.
  if (AudioManager::instance) AudioManager::instance->PauseMusic(false);
}

void LevelAudio::PlayMusic() {
  if (!AudioManager::instance) {
    engine::Log::Warning("LevelAudio has no AudioManager to play its music " + music, this);
    return;
  }
  AudioManager::instance->PlayMusic(music);
}

void LevelAudio::onDeath() {
  if (AudioManager::instance) AudioManager::instance->StopMusic(music, engine::StopMode::AllowFadeOut);
}

void LevelAudio::onTogglePause(bool isPaused) {
  if (AudioManager::instance) AudioManager::instance->PauseMusic(isPaused);
}

ENGINE_REGISTER_COMPONENT(LevelAudio);
