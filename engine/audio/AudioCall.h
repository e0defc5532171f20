#pragma once

#include <string>

#include "engine/audio/IAudioBackend.h"

namespace engine {

// One call that reached the null backend, for tests to read.
struct AudioCall {
  enum class Kind { Load, Play, SetVolume, SetPaused, Stop };
  Kind kind = Kind::Play;
  IAudioBackend::VoiceId voice = 0;
  std::string sound;  // the bank sound's name (Load, Play, and the voice's sound after)
  bool loop = false;
  bool paused = false;
  float volume = 0.0f;
  double startAt = 0.0;                // Play: seconds into the sound it began
  IAudioBackend::VoiceId alignWith = 0;  // Play: the voice it was started in step with
};

}  // namespace engine
