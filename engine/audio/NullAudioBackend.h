#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioCall.h"
#include "engine/audio/IAudioBackend.h"

namespace engine {

// The headless device: plays nothing and records the calls that reach it, for tests to read.
// A headless run can go on for hours (replays, soaks), so only the latest calls are kept: at
// least k_KeptCalls of them, never more than twice as many.
class NullAudioBackend final : public IAudioBackend {
 public:
  static constexpr std::size_t k_KeptCalls = 4096;

  // The record's storage is taken once, so a long run neither grows nor reallocates it.
  NullAudioBackend() { calls_.reserve(2 * k_KeptCalls); }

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
  void keep(const AudioCall& call);
  void record(AudioCall::Kind kind, VoiceId voice, float volume = 0.0f, bool paused = false);
  std::vector<std::string> soundNames_;
  std::map<VoiceId, AudioCall> live_;
  std::vector<AudioCall> calls_;
  std::vector<std::string> prepared_;
  std::vector<bool> wasPrepared_;
  VoiceId next_ = 1;
};

}  // namespace engine
