#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/SoundData.h"

namespace engine {

// Ogg Vorbis, the form the shipped music and effects take. Only the stream's framing and its
// identification header are read here (rate, channels, length); the bytes are kept encoded and
// the sound device decodes them when a sound first plays, so a bank of long music costs little
// memory and no decoding time where nothing is heard (headless runs, tests).
class OggVorbisFile {
 public:
  // A damaged or non-Vorbis stream gives nullopt and the reason in error.
  static std::optional<SoundData> Parse(std::string_view bytes, std::string* error = nullptr);
  static bool LooksLikeOgg(std::string_view bytes);
  static bool FileLooksLikeOgg(const std::string& path);
  // A file as the bank takes it: a short one read whole and checked page by page (as Parse); a
  // long one (over SoundData::k_StreamedAboveSeconds) only at its two ends, for the stream's rate,
  // channels and length, and left on disk (SoundData::file) until it is played.
  static std::optional<SoundData> ReadFile(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
