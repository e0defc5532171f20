/*
 * Measures and cuts sounds in whole frames, one sample per channel, so that stereo pairs stay
 * together.
 */
#include "engine/audio/SoundData.h"

#include <algorithm>
#include <cmath>

namespace engine {

double SoundData::Length() const {
  if (sampleRate <= 0 || channels <= 0) return 0.0;
  if (IsEncoded()) return static_cast<double>(encodedFrames) / sampleRate;
  return static_cast<double>(samples.size() / static_cast<std::size_t>(channels)) / sampleRate;
}

SoundData SoundData::Slice(double from, double to, const std::string& suffix) const {
  SoundData part;
  part.name = name + suffix;
  part.sampleRate = sampleRate;
  part.channels = channels;
  if (sampleRate <= 0 || channels <= 0 || IsEncoded()) return part;
  const auto frames = static_cast<std::int64_t>(samples.size() / static_cast<std::size_t>(channels));
  auto toFrame = [&](double t) {
    return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::llround(t * sampleRate)), 0, frames);
  };
  const std::int64_t a = toFrame(from);
  // An end before the start gives an empty part. For one second of mono at 22050 Hz, Slice(0.5,
  // 2.0) takes frames 11025 up to 22050, as the end is clamped.
  const std::int64_t b = std::max(a, toFrame(to));
  part.samples.assign(samples.begin() + a * channels, samples.begin() + b * channels);
  return part;
}

}  // namespace engine
