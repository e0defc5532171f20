#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/Bus.h"
#include "engine/audio/EventInstance.h"
#include "engine/audio/StopMode.h"
#include "engine/audio/VCA.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The one persistent owner of music, ambience, volumes and the pause sound: one music event
// and one ambience event at a time, and the global "MusicLoop" through which music events
// choose their section. One-shot effects go straight to the audio runtime instead.
class AudioManager : public engine::Component {
 public:
  static engine::Ref<AudioManager> instance;

  // nullopt until the first music; "" after a stop.
  std::optional<std::string> currentMusic;
  std::string currentAmbient;

  engine::Bus masterBus;
  engine::Bus sfxBus;
  engine::Bus ambientBus;
  engine::Bus musicBus;
  engine::VCA masterVCA;
  engine::VCA sfxVCA;
  engine::VCA musicVCA;
  engine::EventInstance musicInstance;
  engine::EventInstance ambientInstance;
  engine::EventInstance pausedSnapshot;

  void Awake() override;
  void OnDestroy() override;

  // Asking again for the music that plays leaves it playing on.
  engine::EventInstance PlayMusic(std::string_view path);
  // Only an empty path or the current music stops it.
  void StopMusic(std::string_view path, engine::StopMode mode);
  engine::EventInstance PlayAmbient(std::string_view path);
  void StopAmbient(std::string_view path);
  void PauseMusic(bool isPaused);
  void SetMusicLoop(int index);
  float GetMusicLoop() const;
  void PauseGameplaySounds(bool paused);
  void StopAllSounds();

  // Linear factors handed to the VCAs unchanged.
  float MasterVolume() const { return masterVCA.GetVolume(); }
  void SetMasterVolume(float value) { masterVCA.SetVolume(value); }
  float MusicVolume() const { return musicVCA.GetVolume(); }
  void SetMusicVolume(float value) { musicVCA.SetVolume(value); }
  float SFXVolume() const { return sfxVCA.GetVolume(); }
  void SetSFXVolume(float value) { sfxVCA.SetVolume(value); }

 private:
  void installSettingsHooks();
};
