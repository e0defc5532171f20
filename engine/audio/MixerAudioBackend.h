#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/IAudioBackend.h"

struct Mix_Chunk;

namespace engine {

// The sound device of the window runner, over SDL2_mixer's chunk channels (two music voices
// can then cross-fade, which its single music stream could not).
class MixerAudioBackend final : public IAudioBackend {
 public:
  static constexpr int k_Channels = 32;

  // Opens the device; none (logged) when there is no audio device.
  static std::unique_ptr<MixerAudioBackend> Open();
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  void LoadSounds(const std::vector<SoundData>& sounds) override;
  VoiceId Play(int sound, bool loop, float volume, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Stop(VoiceId voice) override;

 private:
  MixerAudioBackend() = default;
  // The channel still playing this voice, or -1 once the channel went to another voice.
  int channelOf(VoiceId voice) const;
  void freeChunks();
  static Mix_Chunk* decode(const std::string& bytes, const std::string& name);

  std::vector<Mix_Chunk*> chunks_;
  std::vector<std::string> encoded_;  // encoded sounds not yet decoded, by sound
  std::vector<std::string> names_;
  std::vector<VoiceId> channelVoice_ = std::vector<VoiceId>(k_Channels, 0);
  std::unordered_map<VoiceId, int> voiceChannel_;
  VoiceId next_ = 1;
};

}  // namespace engine
