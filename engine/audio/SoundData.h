#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decoded 16-bit PCM, interleaved, as the bank holds it in memory.
struct SoundData {
  std::string name;
  int sampleRate = 22050;
  int channels = 1;
  std::vector<std::int16_t> samples;

  double Length() const;
  // The part between two times in seconds, clamped to the sound; named name + suffix.
  SoundData Slice(double from, double to, const std::string& suffix) const;
};

}  // namespace engine
