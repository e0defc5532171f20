#pragma once

#include <string>

#include "engine/audio/SoundData.h"

namespace engine {

// Simple tones made when the bank loads, so small effects need no file.
class ToneSynth {
 public:
  enum class Wave { Sine, Square, Triangle, Noise };

  struct Tone {
    Wave wave = Wave::Sine;
    float fromFrequency = 440.0f;  // Hz at the start, sliding to toFrequency
    float toFrequency = 440.0f;
    float duration = 0.1f;         // seconds
    float volume = 0.5f;           // 0..1 peak
  };

  static constexpr int k_SampleRate = 22050;

  // Unknown names give false.
  static bool ParseWave(const std::string& text, Wave& out);
  // A short attack and release keep the edges free of clicks.
  static SoundData Render(const Tone& tone, const std::string& name);
};

}  // namespace engine
