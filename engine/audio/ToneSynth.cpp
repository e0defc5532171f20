/*
 * Renders a described tone into mono 16-bit samples, one at a time: a running phase picks the
 * point on the waveform, and an envelope and the volume scale it. Nothing is kept between calls,
 * so equal tones give equal samples.
 */
#include "engine/audio/ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

bool ToneSynth::ParseWave(const std::string& text, Wave& out) {
  if (text == "sine") out = Wave::Sine;
  else if (text == "square") out = Wave::Square;
  else if (text == "triangle") out = Wave::Triangle;
  else if (text == "noise") out = Wave::Noise;
  else return false;
  return true;
}

SoundData ToneSynth::Render(const Tone& tone, const std::string& name) {
  SoundData sound;
  sound.name = name;
  sound.sampleRate = k_SampleRate;
  sound.channels = 1;
  const float duration = std::clamp(tone.duration, 0.0f, 30.0f);
  const auto frames = static_cast<std::size_t>(duration * k_SampleRate);
  sound.samples.resize(frames);
  const float volume = std::clamp(tone.volume, 0.0f, 1.0f);
  // The fade lasts 5 ms, about 110 samples, but at most half the tone, so that attack and release
  // do not overlap: 100 frames give an edge of 50.
  const float edge = std::min(0.005f * k_SampleRate, static_cast<float>(frames) / 2.0f);
  double phase = 0.0;
  std::uint32_t noise = 0x12345678u;  // fixed seed: the same bank always sounds the same
  for (std::size_t i = 0; i < frames; ++i) {
    const float t = frames > 1 ? static_cast<float>(i) / static_cast<float>(frames - 1) : 0.0f;
    const float frequency = tone.fromFrequency + (tone.toFrequency - tone.fromFrequency) * t;
    // Adding up the phase keeps the wave continuous while the frequency slides. Dropping the whole
    // part leaves it in 0 to 1, which the square and triangle formulas rely on.
    phase += static_cast<double>(frequency) / k_SampleRate;
    phase -= std::floor(phase);
    float value = 0.0f;
    switch (tone.wave) {
      case Wave::Sine: value = static_cast<float>(std::sin(2.0 * std::numbers::pi * phase)); break;
      case Wave::Square: value = phase < 0.5 ? 1.0f : -1.0f; break;
      // Phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1, then it climbs back.
      case Wave::Triangle: value = static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0); break;
      case Wave::Noise:
        noise = noise * 1664525u + 1013904223u;
        value = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
        break;
    }
    float envelope = 1.0f;
    const auto fi = static_cast<float>(i);
    const auto fromEnd = static_cast<float>(frames - 1 - i);
    // The first and last samples get a factor of 0, so the tone starts and ends in silence.
    if (edge > 0.0f) envelope = std::min({1.0f, fi / edge, fromEnd / edge});
    sound.samples[i] = static_cast<std::int16_t>(std::lround(value * envelope * volume * 32767.0f));
  }
  return sound;
}

}  // namespace engine
