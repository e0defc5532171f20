#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavformat/version_major.h>
}

namespace {

const std::string k_Tiny = std::string(VELMORA_FIXTURES_DIR) + "/video/webm/Tiny.webm";
const std::string k_Format = "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR);

bool FormatLibraryLoaded() {
  void* library = dlopen(k_Format.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (library) dlclose(library);
  return library != nullptr;
}

// ffmpeg's libraries stay out of the process until a video is opened or probed (a decoder made
// and dropped unused does not bring them in), and leave it with the last decoder.
TEST(VideoDecoderLoading, FfmpegsLibrariesAreLoadedWhileAVideoIsOpenAndNotBeforeOrAfter) {
  if (FormatLibraryLoaded()) GTEST_SKIP() << "something else in this process holds ffmpeg's libraries";
  { engine::VideoDecoder unused; }
  EXPECT_FALSE(FormatLibraryLoaded()) << "nothing was opened yet";
  {
    engine::VideoDecoder first;
    ASSERT_TRUE(first.Open(k_Tiny)) << first.error();
    EXPECT_TRUE(FormatLibraryLoaded());
    {
      engine::VideoDecoder second;
      ASSERT_TRUE(second.Open(k_Tiny)) << second.error();
    }
    EXPECT_TRUE(FormatLibraryLoaded()) << "the first decoder still uses them";
    engine::VideoFrame frame;
    EXPECT_EQ(first.DecodeNext(frame), engine::VideoDecoder::Result::Frame);
  }
  EXPECT_FALSE(FormatLibraryLoaded()) << "the last decoder is gone";
  std::string error;
  EXPECT_TRUE(engine::VideoDecoder::Probe(k_Tiny, error).has_value()) << error;
  EXPECT_FALSE(FormatLibraryLoaded()) << "a probe lets them go when it is done";
}

}  // namespace
