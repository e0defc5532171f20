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

// ffmpeg's libraries stay out of the process until a video is opened or probed; a decoder made
// and dropped unused does not bring them in.
TEST(VideoDecoderLoading, FfmpegsLibrariesAreLoadedByTheFirstVideoAndNotBefore) {
  if (FormatLibraryLoaded()) GTEST_SKIP() << "an earlier test in this process opened a video";
  { engine::VideoDecoder unused; }
  EXPECT_FALSE(FormatLibraryLoaded()) << "nothing was opened yet";
  engine::VideoDecoder decoder;
  ASSERT_TRUE(decoder.Open(k_Tiny)) << decoder.error();
  EXPECT_TRUE(FormatLibraryLoaded());
}

}  // namespace
