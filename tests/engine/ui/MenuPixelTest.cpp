/*
 * Renders a small menu, authored as JSON, off screen and checks the resulting pixels, from
 * template through layout and text to the render backend. The test writes the template into a
 * temporary content directory, builds an engine that draws into an SDL surface in memory, runs two
 * frames and then samples that surface. Content path and screen size are global, so scoped objects
 * set them before the engine is built. Without the font the test is skipped.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/text/FontAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "tests/support/ScopedTestDirectory.h"
#include "tests/support/ScopedGlobals.h"

namespace {

// A panel holding two buttons with labels, as a screen is authored.
constexpr const char* k_Menu = R"({"root": {
  "name": "Menu",
  "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
  "children": [
    {"name": "Panel", "components": [
       {"type": "RectTransform", "sizeDelta": [600, 400]}, {"type": "Image", "color": [0.2, 0.3, 0.8, 1]}],
     "children": [
       {"name": "Play", "components": [
          {"type": "RectTransform", "sizeDelta": [400, 100], "anchoredPosition": [0, 80]},
          {"type": "Image", "color": [0.9, 0.5, 0.1, 1]}, {"type": "Button"}],
        "children": [{"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "Play", "fontSize": 60, "color": [1, 1, 1, 1],
           "horizontalAlignment": 1, "verticalAlignment": 1}]}]},
       {"name": "Quit", "components": [
          {"type": "RectTransform", "sizeDelta": [400, 100], "anchoredPosition": [0, -80]},
          {"type": "Image", "color": [0.9, 0.5, 0.1, 1]}, {"type": "Button"}],
        "children": [{"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "Quit", "fontSize": 60, "color": [1, 1, 1, 1],
           "horizontalAlignment": 1, "verticalAlignment": 1}]}]}
     ]}
  ]
}})";

struct Rgb {
  int r, g, b;
};

// At 480 x 270 the canvas is a quarter of its 1920 x 1080 reference: the panel spans
// x 165..315, y 85..185; Play spans x 190..290, y 102.5..127.5; Quit y 142.5..167.5.
TEST(MenuPixels, ATemplatedMenuDrawsItsPanelButtonsAndLabelsWithTheSoftwareRenderer) {
  if (!engine::FontAsset::Get("DejaVuSans")) GTEST_SKIP() << "the DejaVu fonts are not installed";
  const testsupport::ScopedTestDirectory testDir("velmora-menu-pixels");
  const std::filesystem::path& dir = testDir.path();
  // Read before the content path is switched below, because sorting-layers.json is copied from the
  // content directory in use until then.
  const std::string previousContent = engine::Paths::ContentPath();
  std::filesystem::create_directories(dir / "templates");
  std::filesystem::create_directories(dir / "render");
  ASSERT_TRUE(engine::Files::WriteAtomic((dir / "templates/Menu.json").string(), k_Menu));
  std::filesystem::copy_file(std::filesystem::path(previousContent) / "render/sorting-layers.json",
                             dir / "render/sorting-layers.json");
  const testsupport::ScopedContentDirectory content(dir.string());
  // Must match the surface size below: the layout scales to the screen, 480 / 1920 = 0.25, so the
  // 600 x 400 panel becomes 150 x 100 pixels.
  const testsupport::ScopedScreenSize screen(480, 270);

  // RGBA32 puts the bytes in memory as R, G, B, A whatever the byte order of the machine, and the
  // pixel reader below depends on that.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 480, 270, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  {
    // The engine lives in this inner block so that it is destroyed before the surface is freed.
    engine::Engine e;
    engine::RenderSystem::Install(e, std::make_unique<engine::SdlRenderBackend>(renderer, true));
    engine::UISystem::Install(e);
    engine::GameObject* menu = engine::World::Instantiate(engine::Template::Load("templates/Menu.json"));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->transform().Find("Panel/Play"), nullptr);
    e.Frame(1.0 / 60);
    e.Frame(1.0 / 60);

    auto pixel = [&](int x, int y) {
      // pitch is the length of a row in bytes and may exceed 480 * 4, so rows are stepped by it
      // and not by the width. Coordinates are not range-checked.
      const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
      return Rgb{row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
    };
    auto near = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; };
    // Template colours times 255: 0.2, 0.3, 0.8 gives 51, 76.5, 204. The tolerance of 2 in near()
    // absorbs the rounding.
    const Rgb panel{51, 77, 204}, button{230, 128, 26}, clear{18, 20, 28};
    EXPECT_TRUE(near(pixel(5, 5), clear));
    EXPECT_TRUE(near(pixel(170, 90), panel)) << "panel corner";
    EXPECT_TRUE(near(pixel(240, 135), panel)) << "between the buttons";
    EXPECT_TRUE(near(pixel(193, 105), button)) << "Play's corner, clear of its label";
    EXPECT_TRUE(near(pixel(287, 165), button)) << "Quit's corner";

    // The labels: white glyph pixels inside each button, none outside the panel.
    auto whiteIn = [&](int x0, int y0, int x1, int y1) {
      int count = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const Rgb p = pixel(x, y);
          // Both channels are needed: the panel's blue is 204 and would pass alone, but its green
          // is 77.
          if (p.b > 200 && p.g > 200) ++count;
        }
      }
      return count;
    };
    EXPECT_GT(whiteIn(191, 103, 290, 127), 20) << "Play's label is drawn";
    EXPECT_GT(whiteIn(191, 143, 290, 167), 20) << "Quit's label is drawn";
    // The last column read is x = 159, short of the panel's left edge at 165.
    EXPECT_EQ(whiteIn(0, 0, 160, 270), 0);
  }
  SDL_FreeSurface(surface);
}

}  // namespace
