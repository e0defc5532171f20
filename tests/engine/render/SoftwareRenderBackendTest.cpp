#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/files/Paths.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/ParallaxLayer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "flow/Managers/GameManager.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScopedGlobals.h"
#include "tests/support/TestDirectory.h"

namespace {

constexpr const char* k_Level = "scenes/01.01 Assembly Line.json";

// An SDL surface freed at the end of the scope.
class Picture {
 public:
  Picture(int w, int h, Uint32 format) : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
  ~Picture() { SDL_FreeSurface(surface_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  SDL_Surface* get() const { return surface_; }
  // Red, green and blue of a pixel, whatever the surface's format.
  std::array<int, 3> At(int x, int y) const {
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    Uint32 p = 0;
    std::memcpy(&p, row + x * 4, 4);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(p, surface_->format, &r, &g, &b);
    return {r, g, b};
  }

 private:
  SDL_Surface* surface_;
};

// The output's width and height in whole pixels; 0 x 0 when there is none.
std::array<int, 2> sizeOf(const engine::RenderBackend& backend) {
  const auto size = backend.OutputSize();
  return size ? std::array<int, 2>{static_cast<int>(size->x), static_cast<int>(size->y)} : std::array<int, 2>{0, 0};
}

// World 1 level 1 entered as a hub door enters it, settled, with the hero at its start; drawn at
// 1280 x 720.
class LevelDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.RunUntil([&] { return game.game() && game.game()->hero; }, 1200));
    const int index = engine::BuildSettings::BuildIndexByPath(k_Level);
    ASSERT_GE(index, 0);
    game.game()->SaveManager.NewGame(1);
    game.game()->ClearCheckpointData(index);
    ASSERT_TRUE(game.LoadAndSettle(k_Level));
    game.Frames(120);
  }

  testsupport::ScopedScreenSize screen{1280, 720};
  testsupport::GameHarness game;
};

// The reference picture of a frame through SDL's software renderer. SDL hands a large upright
// quad to its triangle path, which shears the picture along the diagonal (the backdrops show a
// plain tear there), so the backdrop layers' quads are given to SDL as the rectangle copies they
// are; everything else goes through SDL's backend as the game would draw it.
void DrawReference(SDL_Surface* into, const std::vector<engine::DrawCommand>& commands, engine::Color clear) {
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(into);
  ASSERT_NE(renderer, nullptr);
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  SDL_SetRenderDrawColor(renderer, byte(clear.r), byte(clear.g), byte(clear.b), 255);
  SDL_RenderClear(renderer);
  std::vector<engine::DrawCommand> rest;
  for (const engine::DrawCommand& c : commands) {
    if (!dynamic_cast<const engine::ParallaxLayer*>(c.renderer)) {
      rest.push_back(c);
      continue;
    }
    SDL_Texture* tex = IMG_LoadTexture(renderer, engine::Paths::ContentFile(c.texture).c_str());
    ASSERT_NE(tex, nullptr) << c.texture;
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, byte(c.color.r), byte(c.color.g), byte(c.color.b));
    SDL_SetTextureAlphaMod(tex, byte(c.color.a));
    for (std::size_t i = 0; i + 6 <= c.vertices.size(); i += 6) {
      float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f, u0 = 1, v0 = 1, u1 = 0, v1 = 0;
      for (std::size_t k = i; k < i + 6; ++k) {
        const engine::RenderVertex& v = c.vertices[k];
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
        u0 = std::min(u0, v.uv.x), u1 = std::max(u1, v.uv.x);
        v0 = std::min(v0, v.uv.y), v1 = std::max(v1, v.uv.y);
      }
      const int sx = static_cast<int>(u0 * w), sy = static_cast<int>(v0 * h);
      // A stretched edge row is one texel high.
      const SDL_Rect src{sx, sy, std::max(1, static_cast<int>(u1 * w) - sx), std::max(1, static_cast<int>(v1 * h) - sy)};
      const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
      SDL_RenderCopyF(renderer, tex, &src, &dst);
    }
    SDL_DestroyTexture(tex);
  }
  {
    engine::SdlRenderBackend sdl(renderer, false);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    sdl.Submit(rest);
  }
  SDL_DestroyRenderer(renderer);
}

// The same frame's commands drawn by SDL's software renderer and by ours: a player sees the same
// picture (a texel or an edge pixel apart here and there).
TEST_F(LevelDrawing, OurRasterizerDrawsTheLevelAsSdlsSoftwareRendererDoes) {
  engine::RenderSystem& render = *engine::RenderSystem::Current();
  game.Frame();
  const std::vector<engine::DrawCommand>& commands = render.lastFrame();
  ASSERT_GT(commands.size(), 20u);
  const engine::Color clear = dynamic_cast<engine::NullRenderBackend&>(render.backend()).lastClearColor();

  Picture theirs(1280, 720, SDL_PIXELFORMAT_RGBA32), ours(1280, 720, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(theirs.get(), nullptr);
  ASSERT_NE(ours.get(), nullptr);
  DrawReference(theirs.get(), commands, clear);
  {
    engine::SoftwareRenderBackend soft(ours.get(), 3);
    soft.BeginFrame(clear);
    soft.Submit(commands);
  }
  // SDL's triangle path places a texture up to two pixels off (it truncates the corners to whole
  // pixels and maps the texels over one texel less), so each pixel of ours is compared with the
  // closest of SDL's within two pixels: a wrong colour, blend or place still shows.
  std::vector<std::array<int, 3>> reference(1280 * 720);
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 1280; ++x) reference[static_cast<std::size_t>(y * 1280 + x)] = theirs.At(x, y);
  }
  double difference = 0.0;
  long long differentPixels = 0;
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 1280; ++x) {
      const auto b = ours.At(x, y);
      int best = 3 * 255;
      for (int dy = std::max(0, y - 2); dy <= std::min(719, y + 2); ++dy) {
        for (int dx = std::max(0, x - 2); dx <= std::min(1279, x + 2); ++dx) {
          const auto& a = reference[static_cast<std::size_t>(dy * 1280 + dx)];
          best = std::min(best, std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]));
        }
      }
      difference += best;
      differentPixels += best > 48;
    }
  }
  const double perChannel = difference / (1280.0 * 720.0 * 3.0);
  EXPECT_LT(perChannel, 2.0);
  EXPECT_LT(differentPixels, 1280 * 720 / 50) << "pixels that differ plainly";
  if (::testing::Test::HasFailure()) {
    const auto shots = testsupport::MakeTestDirectory("velmora-raster-compare");
    IMG_SavePNG(theirs.get(), (shots / "sdl.png").string().c_str());
    IMG_SavePNG(ours.get(), (shots / "ours.png").string().c_str());
    ADD_FAILURE() << "the two pictures are in " << shots;
  }
}

TEST_F(LevelDrawing, AFrameDrawnByOurRasterizerPastItsStartAllocatesNothing) {
  if (!testsupport::AllocationCount::available()) GTEST_SKIP() << "the sanitizer's allocator is in place";
  Picture picture(1280, 720, SDL_PIXELFORMAT_ARGB8888);
  engine::RenderSystem& render = *engine::RenderSystem::Current();
  render.SetBackend(std::make_unique<engine::SoftwareRenderBackend>(picture.get()));
  game.Frames(30);
  std::uint64_t allocations = 0;
  {
    const testsupport::AllocationCount counting;
    game.Frames(60);
    allocations = counting.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_GT(render.lastFrame().size(), 20u);
  // The backend goes before the picture it draws into.
  render.SetBackend(std::make_unique<engine::NullRenderBackend>());
}

// A screenshot is the picture drawn, read back from the PNG.
TEST(SoftwareRenderBackend, ScreenshotHoldsThePictureDrawn) {
  Picture picture(32, 24, SDL_PIXELFORMAT_ARGB8888);
  engine::SoftwareRenderBackend backend(picture.get(), 2);
  ASSERT_EQ(sizeOf(backend), (std::array<int, 2>{32, 24}));
  std::vector<engine::DrawCommand> commands(1);
  const engine::Color green(0, 1, 0, 1);
  commands[0].vertices = {{{4, 4}, green, {}}, {{20, 4}, green, {}}, {{20, 20}, green, {}},
                          {{4, 4}, green, {}}, {{20, 20}, green, {}}, {{4, 20}, green, {}}};
  backend.BeginFrame(engine::Color(0, 0, 1, 1));
  backend.Submit(commands);
  const auto dir = testsupport::MakeTestDirectory("velmora-raster-shot");
  const std::string shot = (dir / "shot.png").string();
  ASSERT_TRUE(backend.SaveScreenshot(shot));
  backend.EndFrame();
  SDL_Surface* read = IMG_Load(shot.c_str());
  ASSERT_NE(read, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
  auto at = [&](int x, int y) {
    return static_cast<const std::uint32_t*>(rgba->pixels)[y * rgba->pitch / 4 + x];
  };
  EXPECT_EQ(at(10, 10), 0xFF00FF00u) << "inside the square";
  EXPECT_EQ(at(2, 2), 0xFF0000FFu) << "the clear colour, opaque";
  EXPECT_EQ(picture.At(10, 10), (std::array<int, 3>{0, 255, 0}));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(read);
  std::filesystem::remove_all(dir);
}

// A glyph atlas in memory is converted when first drawn and again only when its version (or its
// surface) changes, as SDL's backend uploads it; a missing content texture has no size.
TEST(SoftwareRenderBackend, InMemoryPictureIsConvertedAgainOnlyWhenItsVersionChanges) {
  Picture target(8, 8, SDL_PIXELFORMAT_ARGB8888);
  Picture atlas(2, 2, SDL_PIXELFORMAT_RGBA32);
  engine::SoftwareRenderBackend backend(target.get(), 1);
  const int key = 0;
  std::vector<engine::DrawCommand> commands(1);
  engine::DrawCommand& text = commands[0];
  text.kind = engine::DrawCommand::Kind::Text;
  const engine::Color white = engine::Color::white();
  text.vertices = {{{0, 0}, white, {0, 0}}, {{8, 0}, white, {1, 0}}, {{8, 8}, white, {1, 1}},
                   {{0, 0}, white, {0, 0}}, {{8, 8}, white, {1, 1}}, {{0, 8}, white, {0, 1}}};
  text.textureSource = {&key, atlas.get(), 1};
  auto paint = [&](Uint8 r, Uint8 g, Uint8 b) {
    SDL_FillRect(atlas.get(), nullptr, SDL_MapRGBA(atlas.get()->format, r, g, b, 255));
  };
  auto frame = [&] {
    backend.BeginFrame(engine::Color::black());
    backend.Submit(commands);
    backend.EndFrame();
    return target.At(4, 4);
  };
  paint(255, 0, 0);
  EXPECT_EQ(frame(), (std::array<int, 3>{255, 0, 0}));
  paint(0, 255, 0);
  EXPECT_EQ(frame(), (std::array<int, 3>{255, 0, 0})) << "the same version: the converted copy is drawn";
  text.textureSource.version = 2;
  EXPECT_EQ(frame(), (std::array<int, 3>{0, 255, 0}));

  EXPECT_FALSE(backend.TextureSize("sprites/no-such-picture.png").has_value());
  // Text whose picture cannot be had is not drawn as a block.
  text.textureSource = {};
  text.texture = "sprites/no-such-picture.png";
  EXPECT_EQ(frame(), (std::array<int, 3>{0, 0, 0}));
}

// SDL's video started on its dummy driver, which gives a window a surface without a display,
// and stopped again; the driver's variable is as it was.
class ScopedDummyVideo {
 public:
  ScopedDummyVideo() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = driver ? driver : "";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (driver) {
      ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    } else {
      ::unsetenv("SDL_VIDEODRIVER");
    }
  }
  ~ScopedDummyVideo() {
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  ScopedDummyVideo(const ScopedDummyVideo&) = delete;
  ScopedDummyVideo& operator=(const ScopedDummyVideo&) = delete;
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

// On the desktop a window draws through our rasterizer unless SDL's hint names one of SDL's.
// The dummy video driver has a window surface, so this runs without a display.
TEST(SoftwareRenderBackend, WindowDrawsIntoItsSurfaceAndFollowsAResize) {
  const ScopedDummyVideo video;
  if (!video.started()) GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_RESIZABLE);
  ASSERT_NE(window, nullptr);
  {
    auto backend = engine::SoftwareRenderBackend::ForWindow(window);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(sizeOf(*backend), (std::array<int, 2>{64, 48}));
    std::vector<engine::DrawCommand> none;
    backend->BeginFrame(engine::Color(1, 0, 0, 1));
    backend->Submit(none);
    backend->EndFrame();
    SDL_SetWindowSize(window, 80, 40);
    EXPECT_EQ(sizeOf(*backend), (std::array<int, 2>{80, 40}));
    backend->BeginFrame(engine::Color(0, 1, 0, 1));
    backend->Submit(none);
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(static_cast<const Uint32*>(surface->pixels)[surface->pitch / 4 * 39 + 79], surface->format, &r, &g, &b);
    EXPECT_EQ(g, 255) << "the last pixel of the resized window is drawn";
    backend->EndFrame();
  }
  SDL_DestroyWindow(window);
}

}  // namespace
