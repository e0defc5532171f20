#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A bank sound: decoded 16-bit PCM, interleaved, or a file kept encoded (Ogg Vorbis) that the
// sound device decodes itself; then samples is empty and encodedFrames gives the length. A long
// Ogg file (music, ambience) is not even read until it is played: file names it, encoded is empty.
struct SoundData {
  // Longer than this, an Ogg file is left on disk until played, and the device streams it: music,
  // ambience and the stings, so that only short effects are kept decoded.
  static constexpr double k_StreamedAboveSeconds = 2.0;

  std::string name;
  int sampleRate = 22050;
  int channels = 1;
  std::vector<std::int16_t> samples;
  std::string encoded;
  std::string file;
  std::int64_t encodedFrames = 0;

  bool IsEncoded() const { return !encoded.empty() || !file.empty(); }
  double Length() const;
  // The part between two times in seconds, clamped to the sound; named name + suffix. Empty for
  // an encoded sound, which cannot be cut without decoding it.
  SoundData Slice(double from, double to, const std::string& suffix) const;
};

}  // namespace engine
