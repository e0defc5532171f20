/*
 * Keeps one music event and one ambience event going, each on its own bus, and remembers the path
 * of each so that a repeated request does not restart it. Starting or stopping works on the whole
 * bus first, then releases the stored instance and updates the path. Awake fetches the buses, VCAs
 * and pause snapshot that the other methods rely on, so it must run before them.
 */
#include "flow/Managers/AudioManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "foundation/Model/SettingsAppHooks.h"
#include "foundation/Util/Constants.h"

engine::Ref<AudioManager> AudioManager::instance;

namespace {
constexpr std::string_view k_PausedSnapshot = "snapshot:/GamePaused";
}  // namespace

void AudioManager::Awake() {
  // Remembered before the handle is set, because a duplicate also runs the rest of Awake and must
  // not install the hooks.
  const bool first = !instance;
  if (first) {
    instance = this;
  } else {
    engine::World::Destroy(&gameObject());
  }
  engine::World::DontDestroyOnLoad(&gameObject());
  masterBus = engine::Audio::GetBus("bus:/");
  musicBus = engine::Audio::GetBus("bus:/Music");
  sfxBus = engine::Audio::GetBus("bus:/SFX");
  ambientBus = engine::Audio::GetBus("bus:/Ambient");
  masterVCA = engine::Audio::GetVCA("vca:/Master");
  sfxVCA = engine::Audio::GetVCA("vca:/SFX");
  musicVCA = engine::Audio::GetVCA("vca:/Music");
  pausedSnapshot = engine::Audio::CreateInstance(k_PausedSnapshot);
  if (first) installSettingsHooks();
}

// The hooks go through the instance handle, so they fall silent once it is gone.
void AudioManager::installSettingsHooks() {
  SettingsAppHooks& hooks = SettingsAppHooks::Installed();
  hooks.setMasterVolume = [](float v) {
    if (instance) instance->SetMasterVolume(v);
  };
  hooks.setMusicVolume = [](float v) {
    if (instance) instance->SetMusicVolume(v);
  };
  hooks.setSFXVolume = [](float v) {
    if (instance) instance->SetSFXVolume(v);
  };
}

void AudioManager::OnDestroy() { pausedSnapshot.Release(); }

engine::EventInstance AudioManager::PlayMusic(std::string_view path) {
  // An unset path differs from any request, so the first call starts an event. Starting new music
  // leaves the music loop parameter as it was.
  if (!currentMusic || *currentMusic != path) {
    musicBus.StopAllEvents(engine::StopMode::AllowFadeOut);
    musicInstance.Release();
    musicInstance = engine::Audio::CreateInstance(path);
    musicInstance.Start();
    currentMusic = std::string(path);
  }
  return musicInstance;
}

void AudioManager::StopMusic(std::string_view path, engine::StopMode mode) {
  // A caller that names its music cannot stop a different piece that has since replaced it.
  if (!path.empty() && (!currentMusic || *currentMusic != path)) return;
  musicBus.StopAllEvents(mode);
  musicInstance.Release();
  currentMusic = std::string();
  // The loop parameter is global and outlives the event, so it is reset here for whatever plays
  // next.
  SetMusicLoop(0);
}

engine::EventInstance AudioManager::PlayAmbient(std::string_view path) {
  if (currentAmbient != path) {
    ambientBus.StopAllEvents(engine::StopMode::AllowFadeOut);
    ambientInstance.Release();
    ambientInstance = engine::Audio::CreateInstance(path);
    ambientInstance.Start();
    currentAmbient = std::string(path);
  }
  return ambientInstance;
}

void AudioManager::StopAmbient(std::string_view path) {
  if (!path.empty() && currentAmbient != path) return;
  ambientBus.StopAllEvents(engine::StopMode::AllowFadeOut);
  ambientInstance.Release();
  currentAmbient.clear();
}

void AudioManager::PauseMusic(bool isPaused) { musicBus.SetPaused(isPaused); }

void AudioManager::SetMusicLoop(int index) {
  engine::Audio::SetParameterByName(Constants::AUDIO_MUSIC_LOOP, static_cast<float>(index));
}

float AudioManager::GetMusicLoop() const { return engine::Audio::GetParameterByName(Constants::AUDIO_MUSIC_LOOP); }

void AudioManager::PauseGameplaySounds(bool paused) {
  // Only the effects bus is paused; music and ambience are left to the snapshot.
  sfxBus.SetPaused(paused);
  if (paused) {
    pausedSnapshot.Start();
  } else {
    pausedSnapshot.Stop(engine::StopMode::AllowFadeOut);
  }
}

void AudioManager::StopAllSounds() {
  // Paused music is cut at once instead of being left to the fade-out that the master bus requests
  // next.
  if (musicBus.GetPaused()) musicInstance.Stop(engine::StopMode::Immediate);
  masterBus.StopAllEvents(engine::StopMode::AllowFadeOut);
  musicInstance.Release();
  ambientInstance.Release();
  SetMusicLoop(0);
  currentAmbient.clear();
  currentMusic = std::string();
}

ENGINE_REGISTER_COMPONENT(AudioManager);
