/*
 * Compares what the mixer backend sends to the device, sample by sample, with the same files
 * decoded whole. A post-mix hook collects the output while PlayUntil keeps calling Update, then a
 * test finds the first audible frame, lines it up with the matching frame of the reference and
 * walks both together. That alignment is what makes exact checks of looping and of layers in step
 * possible whatever silence comes first. A separate test feeds the backend a long file that cannot
 * be decoded.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioBank.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/LogCapture.h"
#include "tests/support/SilentAudioDriver.h"

namespace {

using testsupport::SilentAudioDriver;

// What the device is given after the mix, frame by frame (stereo 16-bit), while installed.
class MixCapture {
 public:
  // SDL_mixer keeps this raw pointer and hands it to take, so the object must stay at one address;
  // that is why copying is deleted and the destructor clears the hook.
  MixCapture() { Mix_SetPostMix(&MixCapture::take, this); }
  ~MixCapture() { Mix_SetPostMix(nullptr, nullptr); }
  MixCapture(const MixCapture&) = delete;
  MixCapture& operator=(const MixCapture&) = delete;

  std::size_t Frames() const {
    std::lock_guard lock(mutex_);
    // Two samples, left and right, make one frame.
    return samples_.size() / 2;
  }
  std::vector<std::int16_t> Samples() const {
    std::lock_guard lock(mutex_);
    return samples_;
  }

 private:
  static void take(void* self, Uint8* stream, int length) {
    auto& capture = *static_cast<MixCapture*>(self);
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    std::lock_guard lock(capture.mutex_);
    // length counts bytes, so half of it is the number of 16-bit samples: 4096 bytes are 2048
    // samples or 1024 frames. This runs on the audio thread while the test reads, hence the lock.
    capture.samples_.insert(capture.samples_.end(), samples, samples + length / 2);
  }

  mutable std::mutex mutex_;
  std::vector<std::int16_t> samples_;
};

// A chunk is allocated by SDL_mixer and must go back through Mix_FreeChunk, not delete.
struct ChunkDeleter {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};

// The whole file decoded at once, as the device takes it: the reference a stream must match.
std::vector<std::int16_t> DecodeWhole(const std::string& file) {
  // Mix_LoadWAV converts to the format of the opened device, so a mixer must be open before this
  // is called. A file that cannot be loaded gives an empty vector.
  std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(Mix_LoadWAV(file.c_str()));
  if (!chunk) return {};
  const auto* data = reinterpret_cast<const std::int16_t*>(chunk->abuf);
  return {data, data + chunk->alen / sizeof(std::int16_t)};
}

// The device's first sample that is not silence, from a frame on; -1 when there is none.
std::int64_t FirstSound(const std::vector<std::int16_t>& samples, std::size_t fromFrame = 0) {
  // The bound asks for both samples of a frame, so an incomplete last frame is not read.
  for (std::size_t f = fromFrame; f * 2 + 1 < samples.size(); ++f) {
    if (samples[f * 2] != 0 || samples[f * 2 + 1] != 0) return static_cast<std::int64_t>(f);
  }
  return -1;
}

// What SDL's mixer makes of a sample at half volume.
std::int16_t Half(std::int16_t sample) { return static_cast<std::int16_t>(sample * 64 / MIX_MAX_VOLUME); }

// World 1's music, two of its sections: long enough to be streamed, and of one length.
class MixerAudioBackendStream : public ::testing::Test {
 protected:
  // A skip or a failed ASSERT in here returns from SetUp, and googletest then leaves out the test
  // body, so the tests can count on two loaded sounds with references.
  void SetUp() override {
    mixer_ = engine::MixerAudioBackend::Open();
    if (!mixer_) GTEST_SKIP() << "SDL has no dummy audio driver here";
    const auto bank = engine::AudioBank::LoadFromContent();
    for (const char* name : {"music_level_0", "music_level_1"}) {
      const auto found = std::find_if(bank.sounds.begin(), bank.sounds.end(), [&](const auto& s) { return s.name == name; });
      ASSERT_NE(found, bank.sounds.end()) << name;
      ASSERT_GT(found->Length(), engine::MixerAudioBackend::k_EagerSeconds) << name << " is long enough to stream";
      ASSERT_FALSE(found->file.empty()) << name << " stays on disk until played";
      ASSERT_TRUE(found->encoded.empty()) << name << " is not held in memory by the bank";
      // One index serves three places: sounds_, references_ and the mixer, which gets sounds_ in
      // this order.
      sounds_.push_back(*found);
      references_.push_back(DecodeWhole(found->file));
      ASSERT_FALSE(references_.back().empty()) << found->file;
    }
    mixer_->LoadSounds(sounds_);
  }

  // Runs the device until the capture holds this many frames (updating the voices meanwhile).
  void PlayUntil(const MixCapture& capture, std::size_t frames) {
    // The device mixes in real time on its own thread, so the wait is bounded by the clock; after
    // 20 s the assertion fails rather than the test hanging.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (capture.Frames() < frames && std::chrono::steady_clock::now() < giveUp) {
      mixer_->Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(capture.Frames(), frames) << "the silent device kept mixing";
  }

  std::int64_t FramesOf(std::size_t sound) const { return static_cast<std::int64_t>(references_[sound].size() / 2); }

  // Declared first so that it is destroyed last, after the mixer that runs on it.
  SilentAudioDriver silent_;
  std::unique_ptr<engine::MixerAudioBackend> mixer_;
  std::vector<engine::SoundData> sounds_;
  std::vector<std::vector<std::int16_t>> references_;
};

TEST_F(MixerAudioBackendStream, ALoopedVoicePlaysTheFileSampleForSampleAndWrapsOntoItsFirstSample) {
  engine::LogCapture log;
  // A quarter second before the end, so the wrap comes soon and most of the capture lies after it.
  const double startAt = sounds_[0].Length() - 0.25;
  // Installed before the voice starts, or its first samples could be missed and the alignment
  // lost.
  MixCapture capture;
  const auto voice = mixer_->PlayFrom(0, true, 1.0f, false, startAt, 0);
  ASSERT_NE(voice, 0u);
  PlayUntil(capture, 44100 * 2);
  const auto heard = capture.Samples();
  // The capture opens with however much silence was mixed before the stream began; comparison
  // starts at the first audible frame, and from below is moved past the file's own silence to
  // match it.
  const std::int64_t began = FirstSound(heard);
  ASSERT_GE(began, 0) << "the stream was heard";
  const std::vector<std::int16_t>& file = references_[0];
  const std::int64_t frames = FramesOf(0);
  // Where the file's sound begins after the start (the start itself may fall on silence).
  std::int64_t from = static_cast<std::int64_t>(startAt * 44100) % frames;
  while (file[static_cast<std::size_t>(from) * 2] == 0 && file[static_cast<std::size_t>(from) * 2 + 1] == 0) ++from;
  const auto heardFrames = static_cast<std::int64_t>(heard.size() / 2);
  std::int64_t mismatches = 0;
  std::int64_t checked = 0;
  for (std::int64_t k = 0; began + k < heardFrames; ++k, ++checked) {
    // The modulo is the loop itself: in a file of 1000 frames with from at 990, k = 15 must sound
    // like frame 5.
    const auto at = static_cast<std::size_t>((from + k) % frames) * 2;
    const auto got = static_cast<std::size_t>(began + k) * 2;
    if (heard[got] != file[at] || heard[got + 1] != file[at + 1]) ++mismatches;
  }
  EXPECT_GT(checked, (frames - from) + 44100) << "the capture runs past the loop's end by a second";
  EXPECT_EQ(mismatches, 0) << "every sample, across the wrap, is the file's";
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  mixer_->Stop(voice);
}

TEST_F(MixerAudioBackendStream, ASectionStartedInStepWithAStreamingOneMixesAtTheSameSampleOfItsOwnFile) {
  ASSERT_EQ(FramesOf(0), FramesOf(1)) << "the sections are of one length";
  MixCapture capture;
  // Half volume leaves room for two voices: two halved 16-bit samples add up within the 16-bit
  // range, so the sum can be compared exactly without clipping.
  const auto leader = mixer_->PlayFrom(0, true, 0.5f, false, 5.0, 0);
  ASSERT_NE(leader, 0u);
  PlayUntil(capture, 44100 / 2);
  // Noted so that PlayUntil can run for a full second more, counted from the request for the
  // layer.
  const std::size_t layerAsked = capture.Frames();
  const auto layer = mixer_->PlayFrom(1, true, 0.5f, false, 0.0, leader);
  ASSERT_NE(layer, 0u);
  PlayUntil(capture, layerAsked + 44100);
  mixer_->Stop(leader);
  mixer_->Stop(layer);

  const auto heard = capture.Samples();
  const std::vector<std::int16_t>& a = references_[0];
  const std::vector<std::int16_t>& b = references_[1];
  const std::int64_t frames = FramesOf(0);
  // The leader alone first: it fixes which sample of the piece each captured frame is.
  const std::int64_t began = FirstSound(heard);
  ASSERT_GE(began, 0);
  // Frame 220500 of the leader's file, moved on below to the first frame still audible after
  // halving.
  std::int64_t from = static_cast<std::int64_t>(5.0 * 44100);
  while (Half(a[static_cast<std::size_t>(from) * 2]) == 0 && Half(a[static_cast<std::size_t>(from) * 2 + 1]) == 0) ++from;
  const auto heardFrames = static_cast<std::int64_t>(heard.size() / 2);
  std::int64_t alone = 0;
  std::int64_t together = 0;
  std::int64_t neither = 0;
  std::int64_t firstTogether = -1;
  for (std::int64_t k = 0; began + k < heardFrames; ++k) {
    const auto at = static_cast<std::size_t>((from + k) % frames) * 2;
    const auto got = static_cast<std::size_t>(began + k) * 2;
    // Half cuts towards zero as the mixer does, so each voice is halved before adding; halving the
    // sum could be off by one.
    const bool leaderOnly = heard[got] == Half(a[at]) && heard[got + 1] == Half(a[at + 1]);
    const bool both = heard[got] == Half(a[at]) + Half(b[at]) && heard[got + 1] == Half(a[at + 1]) + Half(b[at + 1]);
    // Where the second file is silent both tests hold, and the frame proves nothing about the
    // layer. It counts as together only if the leader alone cannot explain it.
    if (both && !leaderOnly) {
      ++together;
      if (firstTogether < 0) firstTogether = k;
    } else if (leaderOnly) {
      // Once the layer has been heard, such frames no longer count towards the time the leader
      // played alone.
      if (firstTogether < 0) ++alone;
    } else {
      ++neither;
    }
  }
  EXPECT_GT(alone, 44100 / 4) << "the leader played on its own first";
  EXPECT_GT(together, 44100 / 2) << "then both, each at the same sample of its own file";
  EXPECT_EQ(neither, 0) << "never a frame out of step";
}

// A long file that turns out damaged only when decoded: its voice stays silent, the sound is
// reported once, and later plays of it are refused.
TEST(MixerAudioBackendStreamDamaged, AStreamThatCannotBeDecodedIsReportedOnceAndNotPlayedAgain) {
  SilentAudioDriver silent;
  auto mixer = engine::MixerAudioBackend::Open();
  if (!mixer) GTEST_SKIP() << "SDL has no dummy audio driver here";
  // The process id keeps test runs going on at the same time from writing to one another's file.
  const auto path = std::filesystem::temp_directory_path() / ("velmora-damaged-" + std::to_string(::getpid()) + ".ogg");
  // The temporary stream is closed at the end of this statement, so the file is complete on disk
  // before the mixer opens it. It starts like an Ogg file, but what follows is filler.
  std::ofstream(path, std::ios::binary) << "OggS" + std::string(200000, 'x');
  engine::SoundData damaged;
  damaged.name = "damaged_theme";
  damaged.sampleRate = 44100;
  damaged.channels = 2;
  damaged.file = path.string();
  // Claims a minute of sound at 44100 frames a second, which makes it a long sound whatever the
  // file holds.
  damaged.encodedFrames = 44100 * 60;
  engine::LogCapture log;
  mixer->LoadSounds({damaged});
  const auto voice = mixer->Play(0, true, 1.0f, false);
  EXPECT_NE(voice, 0u) << "the file could be read";
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The damage shows up some time after Play has returned, so Update is called until the error
  // appears or 10 s are over.
  while (log.Count(engine::LogLevel::Error, "damaged_theme") == 0 && std::chrono::steady_clock::now() < giveUp) {
    mixer->Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  mixer->Stop(voice);
  // The failure is remembered for the sound, so this play returns 0, and neither it nor the Update
  // after it logs the error again.
  EXPECT_EQ(mixer->Play(0, true, 1.0f, false), 0u);
  mixer->Update();
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "damaged_theme"), 1);
  std::filesystem::remove(path);
}

}  // namespace
