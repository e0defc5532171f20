#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/SoundData.h"

namespace engine {

// What the event runtime asks of a sound device: voices that play a bank sound once or looped.
// The runtime keeps all timing, fades and routing itself, so every backend behaves alike.
class IAudioBackend {
 public:
  using VoiceId = std::uint32_t;  // 0 is never a voice
  virtual ~IAudioBackend() = default;

  virtual void LoadSounds(const std::vector<SoundData>& sounds) = 0;
  virtual VoiceId Play(int sound, bool loop, float volume, bool paused) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void Stop(VoiceId voice) = 0;
};

}  // namespace engine
