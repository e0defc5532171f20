/*
 * Draws terrain paths through the engine's frame loop and checks what reaches the render backend.
 * One test renders offscreen into an SDL surface and compares pixels with the fill texture, while
 * the others read the commands recorded for the last frame or count allocations. The tests share
 * one pattern: create an engine, install a render system, add a camera and terrain, generate the
 * terrain's geometry, then run a frame. Objects are created through static World calls, so an
 * engine has to exist first.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <limits>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/files/Paths.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/terrain/TerrainMaterial.h"
#include "engine/terrain/TerrainPath2D.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/ScopedGlobals.h"

namespace {

// Plain ints, so subtracting two channels can go below zero without wrapping.
struct Rgb {
  int r, g, b;
};

// Expects four bytes a pixel with red first in memory, which is why both surfaces are made as
// RGBA32. The pitch is in bytes and may exceed the width times four. Coordinates are not checked.
Rgb at(const SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
}

// Every channel must be within the tolerance, limits included; a tolerance of 0 asks for an exact
// match.
bool near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The outline runs anticlockwise, centred on the object, with sides of twice half. Points and
// material are set before GenerateCollider so that it sees the finished path.
engine::TerrainPath2D* square(float half) {
  auto* t = engine::World::CreateGameObject("floor")->AddComponent<engine::TerrainPath2D>();
  t->points = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
  t->material = "terrain/FactoryFloor";
  t->GenerateCollider();
  return t;
}

}  // namespace

// The software renderer offscreen, at 16 pixels a unit: one repeat of the 64-pixel fill covers
// 4 units, so each screen pixel shows the texel at its own coordinates modulo 64.
TEST(TerrainDrawing, TheFillRepeatsInWorldSpaceAndTheTopEdgeLiesOnTheOutline) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  const testsupport::ScopedScreenSize screen;
  {
    // The inner scope ends the engine and its backend before the surface is freed, since the
    // renderer draws into that surface's pixels.
    engine::Engine e;
    engine::RenderSystem::Install(e, std::make_unique<engine::SdlRenderBackend>(renderer, true));
    auto* cam = engine::World::CreateGameObject("camera")->AddComponent<engine::Camera>();
    // Half the visible height: 8 units over 128 pixels makes 16 pixels a unit, with world 0 at
    // pixel 64.
    cam->orthographicSize = 4.0f;
    cam->backgroundColor = engine::Color(1, 0, 1, 1);
    engine::TerrainPath2D* t = square(3.0f);
    e.Frame(1.0 / 60);

    const engine::TerrainMaterial* m = t->GetMaterial();
    ASSERT_NE(m, nullptr);
    // The fill image is read separately from the same content path, so the drawn pixels are
    // compared with the file itself. The width check matters because the modulo below relies on
    // 64.
    SDL_Surface* loaded = IMG_Load(engine::Paths::ContentFile(engine::TerrainMaterial::TexturePath(m->fillTexture)).c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* fill = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(fill->w, 64);
    // Inside the edges, across the cell boundary at world 0 (screen 64).
    int matching = 0, sampled = 0;
    // The square covers pixels 16 to 112, so samples from 28 to 97 keep clear of the edge strips.
    // There are 24 * 24 = 576 of them, and at least 519 must match; the rest allows for small
    // differences in sampling.
    for (int y = 28; y < 100; y += 3) {
      for (int x = 28; x < 100; x += 3) {
        ++sampled;
        if (near(at(surface, x, y), at(fill, x % 64, y % 64), 12)) ++matching;
      }
    }
    EXPECT_GT(matching, sampled * 9 / 10) << matching << " of " << sampled;
    SDL_FreeSurface(fill);
    // Outside the path: the background. Over the top of the outline (world y 3, screen 16): the
    // top strip.
    EXPECT_TRUE(near(at(surface, 4, 64), {255, 0, 255}, 0));
    EXPECT_TRUE(near(at(surface, 64, 4), {255, 0, 255}, 0));
    // One matching row among the twelve around the outline is enough, so the stripe's exact row
    // within the strip does not matter.
    bool stripe = false;
    for (int y = 10; y < 22; ++y) stripe = stripe || near(at(surface, 64, y), {0xF2, 0xC2, 0x30}, 24);
    EXPECT_TRUE(stripe) << "the factory floor's safety stripe along its top";
  }
  SDL_FreeSurface(surface);
}

TEST(TerrainDrawing, IsSubmittedFromItsBuiltGeometryWhileSeenAndMovesWithItsObject) {
  engine::Engine e;
  auto backend = std::make_unique<engine::NullRenderBackend>();
  engine::RenderSystem& render = engine::RenderSystem::Install(e, std::move(backend));
  auto* cam = engine::World::CreateGameObject("camera")->AddComponent<engine::Camera>();
  cam->orthographicSize = 4.0f;
  engine::TerrainPath2D* t = square(3.0f);
  e.Frame(1.0 / 60);
  int commands = 0;
  for (const auto& c : render.lastFrame()) {
    // Commands carry a pointer to the component they came from, which is how the terrain's own are
    // picked out.
    if (c.renderer != t) continue;
    ++commands;
    EXPECT_EQ(c.spriteName, "FactoryFloor");
    EXPECT_FALSE(c.texture.empty());
    EXPECT_EQ(c.vertices.size() % 3, 0u);
  }
  EXPECT_GE(commands, 4);  // the fill, the top, the sides, the bottom and the caps
  EXPECT_TRUE(t->isVisible());
  // Carried one unit right (a moving platform, say): the same picture, shifted.
  auto firstVertex = [&] {
    for (const auto& c : render.lastFrame()) {
      if (c.renderer == t && !c.vertices.empty()) return c.vertices.front();
    }
    return engine::RenderVertex{};
  };
  const engine::RenderVertex before = firstVertex();
  const engine::Rect boundsBefore = t->worldBounds();
  t->transform().SetPosition({1.0f, 0.0f, 0.0f});
  e.Frame(1.0 / 60);
  const engine::RenderVertex after = firstVertex();
  // The camera shows 2 * 4 = 8 units of height, whatever the screen size is.
  const float pixelsPerUnit = static_cast<float>(engine::Screen::height()) / 8.0f;
  EXPECT_NEAR(after.position.x - before.position.x, pixelsPerUnit, 1e-2f);
  EXPECT_NEAR(after.position.y, before.position.y, 1e-3f);
  // The texture coordinates stay the same, so the pattern travels with the object instead of
  // sliding across it.
  EXPECT_EQ(after.uv, before.uv);
  EXPECT_NEAR(t->worldBounds().x, boundsBefore.x + 1.0f, 1e-4f);
  // The view now lies far from the terrain, so it must submit nothing and report itself as not
  // visible.
  cam->transform().SetPosition({100.0f, 0.0f, 0.0f});
  e.Frame(1.0 / 60);
  for (const auto& c : render.lastFrame()) EXPECT_NE(c.renderer, t);
  EXPECT_FALSE(t->isVisible());
}

TEST(TerrainDrawing, ADamagedPathIsLoggedAndDrawsWhatIsLeftWithoutCrashing) {
  engine::Engine e;
  engine::RenderSystem& render = engine::RenderSystem::Install(e, std::make_unique<engine::NullRenderBackend>());
  engine::World::CreateGameObject("camera")->AddComponent<engine::Camera>()->orthographicSize = 4.0f;
  engine::LogCapture log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  auto* broken = engine::World::CreateGameObject("broken")->AddComponent<engine::TerrainPath2D>();
  // Without the two points that are not finite, what is left is the same point twice, which
  // encloses nothing.
  broken->points = {{0, 0}, {nan, 1}, {2, inf}, {0, 0}};
  broken->material = "terrain/FactoryFloor";
  broken->GenerateCollider();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken"));
  // Finite but far beyond any level: still drawn, in one piece.
  auto* huge = engine::World::CreateGameObject("huge")->AddComponent<engine::TerrainPath2D>();
  // A side is 2e7 units. Cut into the fill's 4-unit repeats this would make about 2.5e13 cells, so
  // the limit on vertices below shows that such a path is not split that way.
  huge->points = {{-1e7f, -1e7f}, {1e7f, -1e7f}, {1e7f, 1e7f}, {-1e7f, 1e7f}};
  huge->material = "terrain/FactoryFloor";
  huge->GenerateCollider();
  e.Frame(1.0 / 60);
  std::size_t vertices = 0;
  for (const auto& c : render.lastFrame()) {
    if (c.renderer == huge) vertices += c.vertices.size();
  }
  EXPECT_GT(vertices, 0u);
  EXPECT_LT(vertices, 200000u);
}

TEST(TerrainDrawing, AHeadlessFrameWithTerrainInViewAllocatesNothing) {
  if (!testsupport::AllocationCount::available()) GTEST_SKIP() << "allocations are not counted under the sanitizer";
  engine::Engine e;
  engine::PhysicsSystem::Install(e, false);
  engine::RenderSystem& render = engine::RenderSystem::Install(e, nullptr);
  // Drawing is skipped and there is no backend, so the count covers the engine's own work in a
  // frame.
  render.SetSkipDrawing(true);
  engine::World::CreateGameObject("camera")->AddComponent<engine::Camera>()->orthographicSize = 4.0f;
  square(3.0f);
  auto* ledge = engine::World::CreateGameObject("ledge")->AddComponent<engine::TerrainPath2D>();
  // An open, smoothed path with another material runs beside the closed square. Its heights of 3.5
  // to 3.8 are inside the camera's range of 4.
  ledge->points = {{-3, 3.5f}, {0, 3.8f}, {3, 3.5f}};
  ledge->closed = false;
  ledge->smoothCorners = true;
  ledge->material = "terrain/Crate";
  ledge->GenerateCollider();
  // The first frames may allocate while buffers grow to their working size, so they run before the
  // counter is created.
  for (int i = 0; i < 5; ++i) e.Frame(1.0 / 60);
  testsupport::AllocationCount allocations;
  for (int i = 0; i < 20; ++i) e.Frame(1.0 / 60);
  EXPECT_EQ(allocations.count(), 0u);
}
