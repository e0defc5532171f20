/*
 * Runs a VideoPlayer inside a real engine and checks the order of its notifications, its clock and
 * the pixels it draws. PlayerUnderTest creates the player and logs started, end and error; the
 * tests call Play, step frames of chosen lengths and compare the log. Without a renderer the clock
 * runs by frame time alone. With one it waits for the first decoded picture, so that test also has
 * to give real time to the decoding thread.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/ScopedGlobals.h"

namespace {

const std::string k_Tiny = std::string(VELMORA_FIXTURES_DIR) + "/video/webm/Tiny.webm";

// A player on an object of its own, with every notification it raises written down in order.
struct PlayerUnderTest {
  engine::VideoPlayer* player = nullptr;
  std::vector<std::string> heard;

  // The handlers keep this, so the object must stay at its address, neither copied nor moved,
  // while the player can still raise something.
  explicit PlayerUnderTest(const std::string& url) {
    player = engine::World::CreateGameObject("Video")->AddComponent<engine::VideoPlayer>();
    player->url = url;
    player->started.Subscribe([this] { heard.push_back("started"); });
    player->loopPointReached.Subscribe([this] { heard.push_back("end"); });
    player->errorReceived.Subscribe([this](const std::string& message) { heard.push_back("error: " + message); });
  }
};

TEST(VideoPlayerTest, HeadlessTheClipsRealLengthRunsOnTheFrameClockFromTheFirstUpdate) {
  engine::Engine e;
  // The cast picks the overload: a bare nullptr would also convert to the smart pointer to a
  // backend that the renderer test passes.
  engine::RenderSystem::Install(e, static_cast<SDL_Window*>(nullptr));
  PlayerUnderTest video(k_Tiny);
  video.player->Play();
  EXPECT_FALSE(video.player->decodesPictures()) << "nothing to show them on";
  EXPECT_TRUE(video.heard.empty()) << "nothing is raised inside Play";
  EXPECT_NEAR(video.player->length(), 1.0, 1e-3);

  // The first frame raises started and leaves the clock at 0, so the end takes ten more: nine
  // reach 0.9 and the tenth 1.0.
  e.Frame(0.1);
  EXPECT_EQ(video.heard, std::vector<std::string>{"started"});
  EXPECT_DOUBLE_EQ(video.player->time(), 0.0);
  for (int i = 0; i < 9; ++i) e.Frame(0.1);
  EXPECT_EQ(video.heard, std::vector<std::string>{"started"}) << "0.9 s in";
  EXPECT_NEAR(video.player->time(), 0.9, 1e-5);
  e.Frame(0.1);
  EXPECT_EQ(video.heard, (std::vector<std::string>{"started", "end"}));
  EXPECT_FALSE(video.player->isPlaying());
  e.Frame(0.1);
  EXPECT_EQ(video.heard.size(), 2u) << "the end is raised once";
  EXPECT_NEAR(video.player->time(), 1.0, 1e-5) << "the clock stays at the end";
}

TEST(VideoPlayerTest, AFileThatIsNotThereIsReportedOnTheFirstUpdateAndNothingElseFollows) {
  engine::Engine e;
  engine::RenderSystem::Install(e, static_cast<SDL_Window*>(nullptr));
  const std::string missing = std::string(VELMORA_FIXTURES_DIR) + "/video/webm/None.webm";
  PlayerUnderTest video(missing);
  video.player->Play();
  EXPECT_TRUE(video.heard.empty());
  for (int i = 0; i < 5; ++i) e.Frame(0.5);
  ASSERT_EQ(video.heard.size(), 1u);
  // rfind with start 0 matches at the beginning only, so more text may follow the reason.
  EXPECT_EQ(video.heard[0].rfind("error: " + missing + " could not be opened", 0), 0u) << video.heard[0];
}

struct Rgb {
  int r, g, b;
};

// A 200 x 90 picture holds the 16:9 clip as 160 x 90 between two bars of 20 pixels.
TEST(VideoPlayerTest, WithARendererTheDecodedPicturesAreDrawnFittedInsideTheScreenAndPlayToTheEnd) {
  const testsupport::ScopedScreenSize screen(200, 90);
  // RGBA32 fixes the byte order in memory as red, green, blue, alpha, which the pixel reader below
  // depends on.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 90, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  {
    engine::Engine e;
    engine::RenderSystem::Install(e, std::make_unique<engine::SdlRenderBackend>(renderer, true));
    PlayerUnderTest video(k_Tiny);
    video.player->Play();
    ASSERT_TRUE(video.player->decodesPictures());
    // The clock waits for the first picture, which the decoding thread brings.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (video.heard.empty() && std::chrono::steady_clock::now() < deadline) {
      // The sleep hands real time to the decoding thread; the deadline ends the loop if no picture
      // ever comes.
      e.Frame(0.05);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(video.heard, std::vector<std::string>{"started"});
    EXPECT_EQ(video.player->framesShown(), 1);
    e.Frame(0.0);  // draws the picture now up

    auto pixel = [&](int x, int y) {
      const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
      return Rgb{row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    };
    // The first frame is blue (0, 80, 255); the bars keep the clear colour.
    const Rgb inside = pixel(175, 85), bar = pixel(5, 45);
    // The clip is scaled by 90 / 36 = 2.5, so screen pixel (175, 85) shows clip pixel ((175 - 20)
    // / 2.5, 85 / 2.5) = (62, 34), near the corner and away from the white block.
    EXPECT_LT(inside.r, 30);
    EXPECT_GT(inside.b, 220);
    EXPECT_NEAR(inside.g, 80, 15);
    EXPECT_LT(bar.b, 60) << "left of the picture";
    EXPECT_LT(pixel(195, 45).b, 60) << "right of the picture";
    EXPECT_GT(pixel(25, 45).b, 150) << "just inside its left edge";

    // Slow frames: each one is due a picture and a half on, so some are skipped.
    while (video.heard.size() < 2 && std::chrono::steady_clock::now() < deadline) {
      // Seven steps cover the clip, 7 * 0.15 = 1.05 s, so with one new picture at most per step
      // fewer than ten are shown.
      e.Frame(0.15);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(video.heard, (std::vector<std::string>{"started", "end"}));
    EXPECT_LT(video.player->framesShown(), 10) << "late pictures are skipped";
    EXPECT_GE(video.player->time(), 1.0);
    e.Frame(0.0);
    const Rgb last = pixel(175, 85);
    EXPECT_GT(last.r, 180) << "the last picture (red 225) stays up";
  }
  // The block has ended the engine and the backend it owned by now; the software renderer drew
  // into this surface, so it is freed last.
  SDL_FreeSurface(surface);
}

}  // namespace
