#include "engine/audio/OggVorbisFile.h"

#include <cstdint>

namespace engine {
namespace {

constexpr std::size_t k_PageHeader = 27;

std::uint64_t readLittle(std::string_view bytes, std::size_t at, int count) {
  std::uint64_t v = 0;
  for (int i = count - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool OggVorbisFile::LooksLikeOgg(std::string_view bytes) { return bytes.substr(0, 4) == "OggS"; }

std::optional<SoundData> OggVorbisFile::Parse(std::string_view bytes, std::string* error) {
  SoundData sound;
  std::uint64_t lastGranule = 0;
  std::size_t at = 0;
  int pages = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < k_PageHeader || bytes.substr(at, 4) != "OggS") {
      fail(error, "not an Ogg page at byte " + std::to_string(at));
      return std::nullopt;
    }
    const std::size_t segments = static_cast<unsigned char>(bytes[at + 26]);
    if (bytes.size() - at < k_PageHeader + segments) {
      fail(error, "the page at byte " + std::to_string(at) + " is cut short");
      return std::nullopt;
    }
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(bytes[at + k_PageHeader + i]);
    const std::size_t bodyAt = at + k_PageHeader + segments;
    if (bytes.size() - bodyAt < body) {
      fail(error, "the page at byte " + std::to_string(at) + " claims more than is there");
      return std::nullopt;
    }
    if (pages == 0) {
      // The identification header: type 1, "vorbis", version, channels, rate.
      const std::string_view id = bytes.substr(bodyAt, body);
      if (id.size() < 16 || id[0] != 1 || id.substr(1, 6) != "vorbis") {
        fail(error, "the stream is not Vorbis");
        return std::nullopt;
      }
      sound.channels = static_cast<unsigned char>(id[11]);
      sound.sampleRate = static_cast<int>(readLittle(id, 12, 4));
      if (sound.channels < 1 || sound.channels > 2 || sound.sampleRate < 8000 || sound.sampleRate > 192000) {
        fail(error, "unsupported Vorbis stream (" + std::to_string(sound.channels) + " channels at " +
                        std::to_string(sound.sampleRate) + " Hz)");
        return std::nullopt;
      }
    }
    // Pages that end no packet carry all ones; the last real position is the stream's length.
    const std::uint64_t granule = readLittle(bytes, at + 6, 8);
    if (granule != ~std::uint64_t{0}) lastGranule = granule;
    at = bodyAt + body;
    ++pages;
  }
  if (pages == 0 || lastGranule == 0) {
    fail(error, "the stream holds no sound");
    return std::nullopt;
  }
  sound.encodedFrames = static_cast<std::int64_t>(lastGranule);
  sound.encoded.assign(bytes.begin(), bytes.end());
  return sound;
}

}  // namespace engine
