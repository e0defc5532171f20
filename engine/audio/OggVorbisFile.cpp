/*
 * Turns an Ogg Vorbis stream into a SoundData that keeps the bytes encoded or just names the file.
 * Parse walks the stream page by page, checking each length before it indexes, while ReadFile
 * decides by size and play time whether to hand the whole file to Parse or to read just its two
 * ends. Both take channels and rate from the first page through readIdentification, and the length
 * from the last usable granule position. Failures go through fail, which fills the optional error
 * text.
 */
#include "engine/audio/OggVorbisFile.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace engine {
namespace {

constexpr std::size_t k_PageHeader = 27;

// Builds the value from the highest byte down, so the bytes 44 AC 00 00 (hex) give 0xAC44, which
// is 44100. The caller must make sure that at + count lies within bytes, and count may be at most
// 8.
std::uint64_t readLittle(std::string_view bytes, std::size_t at, int count) {
  std::uint64_t v = 0;
  for (int i = count - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return v;
}

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// The largest Ogg page: its header, 255 lacing values and 255 segments of 255 bytes.
constexpr std::size_t k_MaxPage = k_PageHeader + 255 + 255 * 255;

// A short read gives a shorter string instead of an error, so callers compare sizes or check what
// they got.
std::string readRange(std::ifstream& in, std::uint64_t from, std::size_t count) {
  std::string bytes(count, '\0');
  in.seekg(static_cast<std::streamoff>(from));
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
  return bytes;
}

// The identification header: type 1, "vorbis", version, channels, rate; a stream this game
// cannot play is refused with its reason.
bool readIdentification(std::string_view id, SoundData& sound, std::string* error) {
  // The 16 bytes asked for cover the furthest field read below, the rate in bytes 12 to 15.
  if (id.size() < 16 || id[0] != 1 || id.substr(1, 6) != "vorbis") return fail(error, "the stream is not Vorbis");
  sound.channels = static_cast<unsigned char>(id[11]);
  // A rate too large for int turns negative here and is then refused by the lower limit.
  sound.sampleRate = static_cast<int>(readLittle(id, 12, 4));
  if (sound.channels < 1 || sound.channels > 2 || sound.sampleRate < 8000 || sound.sampleRate > 192000) {
    return fail(error, "unsupported Vorbis stream (" + std::to_string(sound.channels) + " channels at " +
                           std::to_string(sound.sampleRate) + " Hz)");
  }
  return true;
}

}  // namespace

// Input shorter than four bytes gives a shorter view, which simply compares unequal.
bool OggVorbisFile::LooksLikeOgg(std::string_view bytes) { return bytes.substr(0, 4) == "OggS"; }

bool OggVorbisFile::FileLooksLikeOgg(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in && LooksLikeOgg(readRange(in, 0, 4));
}

std::optional<SoundData> OggVorbisFile::ReadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    fail(error, "cannot read " + path);
    return std::nullopt;
  }
  // The file was opened at its end, so the read position is its size; a failed tellg gives -1,
  // which becomes 0.
  const auto size = static_cast<std::uint64_t>(std::max<std::streamoff>(0, in.tellg()));
  auto whole = [&]() -> std::optional<SoundData> {
    const std::string bytes = readRange(in, 0, static_cast<std::size_t>(size));
    if (bytes.size() != size) {
      fail(error, "cannot read " + path);
      return std::nullopt;
    }
    return Parse(bytes, error);
  };
  // Above two maximal pages (130614 bytes) the head and tail ranges read below cannot overlap, and
  // size - k_MaxPage cannot wrap.
  if (size <= 2 * k_MaxPage) return whole();
  // The first page carries the identification header; the last complete page the length.
  const std::string first = readRange(in, 0, k_MaxPage);
  SoundData sound;
  {
    // Byte 26 holds the number of lacing values, whose sum is the body length: one value of 30
    // makes a page of 27 + 1 + 30 = 58 bytes.
    const std::size_t segments = first.size() > 26 ? static_cast<unsigned char>(first[26]) : 0;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments && k_PageHeader + i < first.size(); ++i) {
      body += static_cast<unsigned char>(first[k_PageHeader + i]);
    }
    const std::string page = first.substr(0, std::min(first.size(), k_PageHeader + segments + body));
    // A page of its own parses only with a position; the header's fields are all that is taken.
    const std::string_view id = std::string_view(page).substr(std::min(page.size(), k_PageHeader + segments));
    if (!LooksLikeOgg(page)) {
      fail(error, "the stream is not Vorbis");
      return std::nullopt;
    }
    if (!readIdentification(id, sound, error)) return std::nullopt;
  }
  // No page is longer than k_MaxPage, so a final page that ends with the file has its start inside
  // this range.
  const std::string tail = readRange(in, size - k_MaxPage, k_MaxPage);
  std::uint64_t lastGranule = 0;
  // Searches backwards and stops at the first position that is neither zero nor all ones. The step
  // tests at == 0 first because at - 1 would wrap.
  for (std::size_t at = tail.rfind("OggS"); at != std::string::npos && lastGranule == 0;
       at = at == 0 ? std::string::npos : tail.rfind("OggS", at - 1)) {
    if (tail.size() - at < k_PageHeader) continue;
    const std::uint64_t granule = readLittle(tail, at + 6, 8);
    if (granule != ~std::uint64_t{0}) lastGranule = granule;
  }
  if (lastGranule == 0) {
    fail(error, "the stream holds no sound");
    return std::nullopt;
  }
  sound.encodedFrames = static_cast<std::int64_t>(lastGranule);
  // At 44100 Hz, 88200 frames are exactly 2 seconds and still read whole; one frame more leaves
  // the file on disk. The rate was checked above, so it cannot be zero.
  if (static_cast<double>(lastGranule) / sound.sampleRate <= SoundData::k_StreamedAboveSeconds) return whole();
  sound.file = path;
  return sound;
}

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
    // bodyAt is already known to be within bytes, so this subtraction cannot wrap.
    if (bytes.size() - bodyAt < body) {
      fail(error, "the page at byte " + std::to_string(at) + " claims more than is there");
      return std::nullopt;
    }
    // Just the first page is tested for being Vorbis; later pages are checked for framing alone.
    if (pages == 0 && !readIdentification(bytes.substr(bodyAt, body), sound, error)) return std::nullopt;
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
  // The bytes are copied, so the caller's buffer may go away after the call.
  sound.encoded.assign(bytes.begin(), bytes.end());
  return sound;
}

}  // namespace engine
