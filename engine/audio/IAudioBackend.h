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
  // A looped voice that begins startAt seconds into its sound (wrapped to its length), or, when
  // alignWith is a live looped voice, at the very sample that voice plays next: two layers of one
  // piece then stay in step. A device that cannot seek starts it at the beginning.
  virtual VoiceId PlayFrom(int sound, bool loop, float volume, bool paused, double startAt, VoiceId alignWith) {
    (void)startAt;
    (void)alignWith;
    return Play(sound, loop, volume, paused);
  }
  // Seconds into its sound that a looped voice plays now; negative when the device cannot tell.
  virtual double Position(VoiceId voice) const {
    (void)voice;
    return -1.0;
  }
  // Asks for a sound to be made ready ahead of its first play (decoded off the frame).
  virtual void Prepare(int sound) { (void)sound; }
  // Once per frame: the device starts what became ready since.
  virtual void Update() {}
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void Stop(VoiceId voice) = 0;
};

}  // namespace engine
