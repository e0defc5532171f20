#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioCall.h"
#include "engine/audio/IAudioBackend.h"

namespace engine {

// The headless device: plays nothing and records every call.
class NullAudioBackend final : public IAudioBackend {
 public:
  void LoadSounds(const std::vector<SoundData>& sounds) override;
  VoiceId Play(int sound, bool loop, float volume, bool paused) override;
  VoiceId PlayFrom(int sound, bool loop, float volume, bool paused, double startAt, VoiceId alignWith) override;
  void Prepare(int sound) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Stop(VoiceId voice) override;

  const std::vector<AudioCall>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  int Count(AudioCall::Kind kind, std::string_view sound = {}) const;
  // Sounds asked for ahead of their first play, in the order first asked.
  const std::vector<std::string>& Prepared() const { return prepared_; }
  // Voices started and not yet stopped, by sound name.
  std::vector<std::string> PlayingSounds() const;
  // The last volume and pause flag a live voice of this sound was given; false if none plays.
  bool VoiceOf(std::string_view sound, AudioCall& out) const;

 private:
  void record(AudioCall::Kind kind, VoiceId voice, float volume = 0.0f, bool paused = false);
  std::vector<std::string> soundNames_;
  std::map<VoiceId, AudioCall> live_;
  std::vector<AudioCall> calls_;
  std::vector<std::string> prepared_;
  std::vector<bool> wasPrepared_;
  VoiceId next_ = 1;
};

}  // namespace engine
