#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundData.h"

namespace engine {

// RIFF WAVE with 16-bit PCM: the only file form the bank takes, and the form the mixer is fed.
class WavFile {
 public:
  // A damaged or unsupported file gives nullopt and the reason in error.
  static std::optional<SoundData> Parse(std::string_view bytes, std::string* error = nullptr);
  static std::string Encode(const SoundData& sound);
};

}  // namespace engine
