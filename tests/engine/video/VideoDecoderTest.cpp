/*
 * Decodes a small fixture clip and compares the result with what is known of its content, first
 * through VideoDecoder directly and then through VideoDecodeWorker, which decodes on a thread of
 * its own and hands frames over in a bounded queue. The direct tests open the clip, pull frames
 * until End and compare size, time and colour; the refusal cases expect a reason. The worker tests
 * start it, take frames from the front or leave them there, and read its status after Stop.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/video/VideoDecodeWorker.h"
#include "engine/video/VideoDecoder.h"
#include "tests/support/CaseNames.h"

namespace {

// Ten 64 x 36 VP8 frames at 10 a second; frame i is a flat colour with red i * 25 and a white
// block at x = 6 i.
const std::string k_Tiny = std::string(VELMORA_FIXTURES_DIR) + "/video/webm/Tiny.webm";

TEST(VideoDecoderTest, TheFixtureDecodesToTenRgbaFramesOfItsSizeOverOneSecond) {
  engine::VideoDecoder decoder;
  ASSERT_TRUE(decoder.Open(k_Tiny)) << decoder.error();
  EXPECT_EQ(decoder.info().width, 64);
  EXPECT_EQ(decoder.info().height, 36);
  EXPECT_NEAR(decoder.info().duration, 1.0, 1e-3);
  EXPECT_NEAR(decoder.info().frameRate, 10.0, 1e-3);
  EXPECT_EQ(decoder.info().codec, "vp8");

  std::vector<engine::VideoFrame> frames;
  // One frame object is filled again and again; push_back stores a copy, so the kept frames do not
  // change with later calls.
  engine::VideoFrame frame;
  engine::VideoDecoder::Result result;
  while ((result = decoder.DecodeNext(frame)) == engine::VideoDecoder::Result::Frame) frames.push_back(frame);
  EXPECT_EQ(result, engine::VideoDecoder::Result::End);
  ASSERT_EQ(frames.size(), 10u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const engine::VideoFrame& f = frames[i];
    SCOPED_TRACE("frame " + std::to_string(i));
    ASSERT_EQ(f.width, 64);
    ASSERT_EQ(f.height, 36);
    // Tightly packed RGBA: 64 * 36 * 4 = 9216 bytes with no padding after a row, which the index
    // below relies on.
    ASSERT_EQ(f.pixels.size(), 64u * 36u * 4u);
    EXPECT_NEAR(f.time, 0.1 * static_cast<double>(i), 1e-3);
    // A corner pixel away from the white block: the frame's own colour, opaque.
    const std::uint8_t* corner = &f.pixels[(35u * 64u + 63u) * 4u];
    // Red climbs by 25 a frame while blue falls: frame 3 is near red 75 and blue 180. VP8 is
    // lossy, hence the margin of 12.
    EXPECT_NEAR(corner[0], static_cast<int>(i) * 25, 12);
    EXPECT_NEAR(corner[2], 255 - static_cast<int>(i) * 25, 12);
    EXPECT_EQ(corner[3], 255);
  }
  EXPECT_EQ(decoder.DecodeNext(frame), engine::VideoDecoder::Result::End) << "stays at its end";
}

TEST(VideoDecoderTest, ProbingReadsTheLengthAndSizeFromTheContainer) {
  std::string error;
  const std::optional<engine::VideoInfo> info = engine::VideoDecoder::Probe(k_Tiny, error);
  ASSERT_TRUE(info) << error;
  EXPECT_NEAR(info->duration, 1.0, 1e-3);
  EXPECT_EQ(info->width, 64);
  EXPECT_EQ(info->height, 36);
}

struct UnplayableFile {
  const char* description;
  std::string path;
  const char* reason;  // a part of the error text
};

class VideoDecoderRefusal : public testing::TestWithParam<UnplayableFile> {};

TEST_P(VideoDecoderRefusal, IsRefusedByBothTheProbeAndTheDecoderWithItsReason) {
  std::string error;
  EXPECT_FALSE(engine::VideoDecoder::Probe(GetParam().path, error));
  // The reason must appear in the probe's text and the path in the decoder's. A decoder whose Open
  // failed then answers Error, not End.
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
  engine::VideoDecoder decoder;
  EXPECT_FALSE(decoder.Open(GetParam().path));
  EXPECT_NE(decoder.error().find(GetParam().path), std::string::npos) << decoder.error();
  engine::VideoFrame frame;
  EXPECT_EQ(decoder.DecodeNext(frame), engine::VideoDecoder::Result::Error);
}

INSTANTIATE_TEST_SUITE_P(
    Files, VideoDecoderRefusal,
    testing::Values(UnplayableFile{"a missing file", std::string(VELMORA_FIXTURES_DIR) + "/video/webm/None.webm",
                                   "could not be opened"},
                    UnplayableFile{"a text file", std::string(VELMORA_SOURCE_DIR) + "/content/scenes/build.json",
                                   "could not be opened"}),
    [](const testing::TestParamInfo<UnplayableFile>& c) { return testsupport::CaseName(c.param.description); });

TEST(VideoDecodeWorkerTest, DeliversEveryFrameInOrderThroughItsSmallQueueAndThenEnds) {
  engine::VideoDecodeWorker worker;
  worker.Start(k_Tiny);
  std::vector<double> times;
  // The pass limit turns a stalled worker into a failed count below instead of a test that hangs.
  for (int spins = 0; spins < 200000 && times.size() < 10; ++spins) {
    if (const engine::VideoFrame* frame = worker.frames().Front()) {
      EXPECT_LE(worker.frames().size(), engine::VideoDecodeWorker::k_QueuedFrames);
      // Front gives null while the queue is empty. The time is read before Pop takes the entry
      // away.
      times.push_back(frame->time);
      worker.frames().Pop();
    } else {
      std::this_thread::yield();
    }
  }
  ASSERT_EQ(times.size(), 10u);
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GT(times[i], times[i - 1]);
  worker.Stop();
  EXPECT_EQ(worker.status(), engine::VideoDecodeWorker::Status::Ended);
  ASSERT_TRUE(worker.info());
  EXPECT_NEAR(worker.info()->duration, 1.0, 1e-3);
}

TEST(VideoDecodeWorkerTest, StoppingAWorkerThatWaitsOnAFullQueueJoinsIt) {
  engine::VideoDecodeWorker worker;
  worker.Start(k_Tiny);
  // Nothing is popped here, so the queue fills up and stays full while the worker still has frames
  // to deliver.
  for (int spins = 0; spins < 200000 && worker.frames().size() < engine::VideoDecodeWorker::k_QueuedFrames; ++spins) {
    std::this_thread::yield();
  }
  EXPECT_EQ(worker.frames().size(), engine::VideoDecodeWorker::k_QueuedFrames) << "the queue holds no more";
  worker.Stop();  // returns: the waiting thread was woken
  // Still Decoding and not Ended: it was stopped before it got to the end of the clip.
  EXPECT_EQ(worker.status(), engine::VideoDecodeWorker::Status::Decoding);
}

TEST(VideoDecodeWorkerTest, AFileThatCannotBeOpenedFailsWithTheDecodersReason) {
  engine::VideoDecodeWorker worker;
  worker.Start(std::string(VELMORA_FIXTURES_DIR) + "/video/webm/None.webm");
  worker.Stop();
  EXPECT_EQ(worker.status(), engine::VideoDecodeWorker::Status::Failed);
  EXPECT_NE(worker.error().find("could not be opened"), std::string::npos) << worker.error();
}

}  // namespace
