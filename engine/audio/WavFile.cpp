/*
 * Converts between RIFF WAVE bytes and 16-bit PCM SoundData. Parse walks the chunks, takes the
 * format from "fmt ", skips chunks it does not know and returns at the first "data" chunk, so the
 * format must come first. Encode writes the plain 44-byte header followed by the samples.
 */
#include "engine/audio/WavFile.h"

#include <cstring>

namespace engine {
namespace {

// The caller must have checked that four bytes exist at this offset. The casts through unsigned
// char keep bytes above 127 from being sign-extended into the higher ones.
std::uint32_t readU32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t readU16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
void putU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}
void putU16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFFu));
  out.push_back(static_cast<char>((v >> 8) & 0xFFu));
}
bool fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

std::optional<SoundData> WavFile::Parse(std::string_view b, std::string* error) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
    fail(error, "not a RIFF WAVE file");
    return std::nullopt;
  }
  SoundData sound;
  bool haveFormat = false;
  std::size_t at = 12;
  // Fewer than 8 bytes left cannot hold a chunk header, so such a tail is ignored.
  while (at + 8 <= b.size()) {
    const std::string_view id = b.substr(at, 4);
    const std::uint32_t size = readU32(b, at + 4);
    const std::size_t body = at + 8;
    // Comparing with the bytes that remain avoids adding an untested size to an offset; body is at
    // most b.size() here, so the subtraction cannot wrap.
    if (size > b.size() - body) {
      fail(error, "a chunk runs past the end of the file");
      return std::nullopt;
    }
    if (id == "fmt ") {
      // The bit depth read below ends at byte 16 of the chunk.
      if (size < 16) {
        fail(error, "the format chunk is too short");
        return std::nullopt;
      }
      const std::uint16_t format = readU16(b, body);
      const std::uint16_t channels = readU16(b, body + 2);
      const std::uint32_t rate = readU32(b, body + 4);
      const std::uint16_t bits = readU16(b, body + 14);
      if (format != 1 || bits != 16) {
        fail(error, "only 16-bit PCM is supported");
        return std::nullopt;
      }
      if (channels < 1 || channels > 2 || rate < 8000 || rate > 96000) {
        fail(error, "unsupported channel count or sample rate");
        return std::nullopt;
      }
      sound.channels = channels;
      sound.sampleRate = static_cast<int>(rate);
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) {
        fail(error, "the data chunk comes before the format chunk");
        return std::nullopt;
      }
      // Rounds down to whole frames: 10 bytes of stereo are 5 samples, of which 4 are kept.
      const std::size_t count = size / 2 / static_cast<std::size_t>(sound.channels) * static_cast<std::size_t>(sound.channels);
      sound.samples.resize(count);
      if (count > 0) std::memcpy(sound.samples.data(), b.data() + body, count * 2);  // little-endian hosts only
      return sound;
    }
    // Chunks are padded to an even length that their size field leaves out, so a chunk of 5 bytes
    // moves on by 6.
    at = body + size + (size & 1u);
  }
  fail(error, haveFormat ? "no data chunk" : "no format chunk");
  return std::nullopt;
}

std::string WavFile::Encode(const SoundData& sound) {
  const auto dataBytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  const auto channels = static_cast<std::uint16_t>(sound.channels);
  const auto rate = static_cast<std::uint32_t>(sound.sampleRate);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
  // data header make 36.
  putU32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  putU32(out, 16);
  putU16(out, 1);
  putU16(out, channels);
  putU32(out, rate);
  putU32(out, rate * channels * 2u);
  putU16(out, static_cast<std::uint16_t>(channels * 2u));
  putU16(out, 16);
  out += "data";
  putU32(out, dataBytes);
  // The samples are copied as they lie in memory, so, as in Parse, this needs a little-endian
  // host.
  const auto* raw = reinterpret_cast<const char*>(sound.samples.data());
  out.append(raw, dataBytes);
  return out;
}

}  // namespace engine
