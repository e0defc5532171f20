/*
 * Builds small Ogg streams byte by byte and checks what is taken from them, first through
 * OggVorbisFile::Parse on bytes in memory, then through AudioBank::Parse on files in a scratch
 * directory. Page frames a packet and Identification makes the header packet, and the test streams
 * are put together from the two. The packets after the header are filler text, so the expectations
 * rest on framing, header fields and granule positions, not on decoded audio. A short file is
 * expected to be held whole in memory, a long one to stay on disk.
 */
#include "engine/audio/OggVorbisFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioBank.h"
#include "engine/core/LogCapture.h"

namespace {

// One Ogg page holding one packet (the reader checks framing and positions, not checksums).
std::string Page(const std::string& packet, std::uint64_t granule, std::uint8_t flags = 0) {
  // The fixed header comes to 27 bytes: 4 for the marker, 1 version, 1 flags, 8 granule, 12 zeros
  // and 1 lacing count. The lacing table and then the packet follow it.
  std::string page = "OggS";
  page += '\0';
  page += static_cast<char>(flags);
  // Least significant byte first: 44100 is 0xAC44, so it goes out as 44 AC and six zero bytes.
  for (int i = 0; i < 8; ++i) page += static_cast<char>((granule >> (8 * i)) & 0xFF);
  page += std::string(12, '\0');  // serial, sequence, checksum
  std::string lacing;
  std::size_t left = packet.size();
  // A packet ends at its first lacing value below 255, so 5 bytes give {5}, 255 bytes give {255,
  // 0} and an empty packet gives {0}. The count must fit one byte, which limits a packet here to
  // 65024 bytes.
  do {
    const std::size_t lace = std::min<std::size_t>(left, 255);
    lacing += static_cast<char>(lace);
    left -= lace;
    if (lace < 255) break;
  } while (true);
  page += static_cast<char>(lacing.size());
  return page + lacing + packet;
}

// Makes a 30-byte Vorbis header packet in which only the channel count and the little-endian rate
// vary; the other fields stay zero.
std::string Identification(int channels, std::uint32_t rate) {
  std::string id = "\x01vorbis";
  id += std::string(4, '\0');  // version
  id += static_cast<char>(channels);
  for (int i = 0; i < 4; ++i) id += static_cast<char>((rate >> (8 * i)) & 0xFF);
  id += std::string(14, '\0');  // bitrates, block sizes, framing
  return id;
}

TEST(OggVorbisFile, TakesRateChannelsAndLengthFromTheStreamAndKeepsItEncoded) {
  // Flag 2 marks the first page of a stream and 4 the last. The length comes from the last
  // granule: 88200 samples at 44100 a second is 2 seconds.
  const std::string stream = Page(Identification(2, 44100), 0, 2) + Page("comments", 0) +
                             Page("audio", 44100) + Page("more audio", 88200, 4);
  ASSERT_TRUE(engine::OggVorbisFile::LooksLikeOgg(stream));
  std::string error;
  const auto sound = engine::OggVorbisFile::Parse(stream, &error);
  ASSERT_TRUE(sound) << error;
  EXPECT_EQ(sound->channels, 2);
  EXPECT_EQ(sound->sampleRate, 44100);
  EXPECT_DOUBLE_EQ(sound->Length(), 2.0);
  EXPECT_EQ(sound->encoded, stream);
  EXPECT_TRUE(sound->samples.empty());
  EXPECT_TRUE(sound->Slice(0.5, 1.0, "#part").samples.empty()) << "an encoded sound is not cut";
}

// One refused stream: name becomes the test's suffix and reason is a fragment the error text must
// contain, so the rest of the message may change freely.
struct BadStream {
  const char* name;
  std::string bytes;
  const char* reason;
};

class OggVorbisFileRejects : public ::testing::TestWithParam<BadStream> {};

TEST_P(OggVorbisFileRejects, WhatItCannotPlayAndSaysWhy) {
  std::string error;
  EXPECT_FALSE(engine::OggVorbisFile::Parse(GetParam().bytes, &error));
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// A complete mono stream, used as the base for the cut and the garbage cases so that each differs
// from a valid one in a single way.
const std::string k_Good = Page(Identification(1, 44100), 0, 2) + Page("audio", 1000, 4);

// CutShort drops 3 bytes of "audio", so the lacing still promises 5 where 2 remain.
// GarbageAfterAPage leaves the pages whole and fails on what follows. The case names must be
// unique and made of letters, digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(
    Streams, OggVorbisFileRejects,
    ::testing::Values(BadStream{"CutShort", k_Good.substr(0, k_Good.size() - 3), "claims more"},
                      BadStream{"NotVorbis", Page("\x01opus and more bytes", 0, 2) + Page("a", 10, 4), "not Vorbis"},
                      BadStream{"SixChannels", Page(Identification(6, 44100), 0, 2) + Page("a", 10, 4), "unsupported"},
                      BadStream{"NoSound", Page(Identification(1, 44100), 0, 2), "no sound"},
                      BadStream{"GarbageAfterAPage", k_Good + "junk", "not an Ogg page"}),
    [](const ::testing::TestParamInfo<BadStream>& p) { return std::string(p.param.name); });

// A scratch directory for one test, removed with everything in it afterwards.
class ScratchDirectory {
 public:
  // The process id keeps test processes that run side by side apart. Two of these alive at once in
  // one process would share a path, and the first destroyed would empty it for the other.
  ScratchDirectory() : path_(std::filesystem::temp_directory_path() / ("velmora-ogg-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchDirectory() { std::filesystem::remove_all(path_); }
  // A copy would delete the directory while the other still uses it.
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

TEST(OggVorbisFile, TheBankLoadsOggFilesWholeAndRefusesALoopRegionOnThemByName) {
  ScratchDirectory dir;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the bank reads it.
  std::ofstream(dir.path() / "hum.ogg", std::ios::binary) << Page(Identification(1, 44100), 0, 2) + Page("audio", 88200, 4);
  engine::LogCapture log;
  const auto bank = engine::AudioBank::Parse(R"({
    "sounds": {"hum": {"file": "hum.ogg"}},
    "events": {"event:/Hum": {"sound": "hum", "loop": true},
               "event:/HumRegion": {"sound": "hum", "loop": {"start": 0.5}}}
  })", dir.path().string(), "ogg bank");
  const auto* hum = bank.FindEvent("event:/Hum");
  ASSERT_NE(hum, nullptr);
  ASSERT_EQ(hum->sections.size(), 1u);
  // loopSound is an index into bank.sounds, so a negative value has to be ruled out before the
  // cast below.
  ASSERT_GE(hum->sections[0].loopSound, 0);
  EXPECT_DOUBLE_EQ(bank.sounds[static_cast<std::size_t>(hum->sections[0].loopSound)].Length(), 2.0);
  // Only the event that asks for a region is dropped; the other event on the same sound still
  // loads.
  EXPECT_EQ(bank.FindEvent("event:/HumRegion"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "event:/HumRegion"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "needs a WAV"));
}

}  // namespace

namespace {

// Long enough (over the streaming limit, and larger than two Ogg pages) to stay on disk.
std::string LongStream(std::uint64_t lastGranule) {
  // The four filler pages carry 240000 bytes. Their granule, all bits set, is Ogg's mark for a
  // page on which no packet ends, so only the last page gives a length. Each 60000-byte packet
  // needs 236 lacing values, within the 255 a page can hold.
  std::string stream = Page(Identification(2, 44100), 0, 2);
  for (int i = 0; i < 4; ++i) stream += Page(std::string(60000, 'a'), ~std::uint64_t{0});
  return stream + Page("audio", lastGranule, 4);
}

TEST(OggVorbisFile, TheBankLeavesALongFileOnDiskAndTakesItsLengthFromItsLastPage) {
  ScratchDirectory dir;
  std::ofstream(dir.path() / "theme.ogg", std::ios::binary) << LongStream(44100 * 20);
  engine::LogCapture log;
  const auto bank = engine::AudioBank::Parse(R"({
    "sounds": {"theme": {"file": "theme.ogg"}},
    "events": {"event:/Theme": {"sound": "theme", "loop": true}}
  })", dir.path().string(), "long bank");
  const auto* theme = bank.FindEvent("event:/Theme");
  ASSERT_NE(theme, nullptr);
  const engine::SoundData& sound = bank.sounds[static_cast<std::size_t>(theme->sections[0].loopSound)];
  // The sound still counts as encoded with no bytes in memory, so empty bytes alone don't mean
  // there is nothing to play.
  EXPECT_TRUE(sound.encoded.empty()) << "its bytes are not held";
  EXPECT_EQ(sound.file, (dir.path() / "theme.ogg").string());
  EXPECT_TRUE(sound.IsEncoded());
  EXPECT_EQ(sound.channels, 2);
  EXPECT_EQ(sound.sampleRate, 44100);
  EXPECT_DOUBLE_EQ(sound.Length(), 20.0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST(OggVorbisFile, ALongFileWithoutAVorbisHeaderOrAPositionAtItsEndIsRefusedByName) {
  ScratchDirectory dir;
  std::string notVorbis = LongStream(44100 * 20);
  // The replacement is as long as the original, so framing and lacing stay valid and only the
  // codec name is wrong.
  notVorbis.replace(notVorbis.find("vorbis"), 6, "theora");
  std::ofstream(dir.path() / "video.ogg", std::ios::binary) << notVorbis;
  std::string endless = LongStream(44100 * 20);
  // Cuts the final page away and keeps the valid header, so the failure comes from the end of the
  // file. The 70000 bytes added are more than the largest possible Ogg page, 65307 bytes.
  endless.erase(endless.rfind("OggS"));
  endless += std::string(70000, 'z');  // no page at all near the end
  std::ofstream(dir.path() / "endless.ogg", std::ios::binary) << endless;
  engine::LogCapture log;
  const auto bank = engine::AudioBank::Parse(R"({
    "sounds": {"video": {"file": "video.ogg"}, "endless": {"file": "endless.ogg"}}
  })", dir.path().string(), "bad long bank");
  EXPECT_TRUE(bank.sounds.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "sounds/video"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not Vorbis"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "sounds/endless"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "holds no sound"));
}

}  // namespace
