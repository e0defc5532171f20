// One drawn frame of a few terrain paths, ground and hazards, at 1280 x 720 offscreen: their fill
// and edge strips, as a level shows them, through our software rasterizer and through SDL's
// software renderer.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "engine/terrain/TerrainPath2D.h"

namespace {

// Needs a running engine, since the object goes into the world. Points and flags are set before
// GenerateCollider, which takes no arguments and can only work from what the component already
// holds. The object is named after its material.
engine::TerrainPath2D* terrain(const char* material, std::vector<engine::Vector2> points, bool closed, bool smooth) {
  auto* t = engine::World::CreateGameObject(material)->AddComponent<engine::TerrainPath2D>();
  t->points = std::move(points);
  t->closed = closed;
  t->smoothCorners = smooth;
  t->material = material;
  t->GenerateCollider();
  return t;
}

// Takes over the backend and keeps the engine local, so both are gone on return and the caller may
// then free the surface the backend drew into.
void runTerrainFrames(benchmark::State& state, std::unique_ptr<engine::RenderBackend> backend) {
  engine::Engine engine;
  engine::RenderSystem::Install(engine, std::move(backend));
  // The level's view: 64 x 36 units.
  engine::World::CreateGameObject("Camera")->AddComponent<engine::Camera>()->orthographicSize = 18.0f;
  // The ground starts at x = -34, two units beyond the view's left edge at -32, so its outer side
  // is off screen.
  terrain("terrain/FactoryFloor", {{-34, -18}, {-4, -18}, {-4, -6}, {-14, -6}, {-20, -10}, {-34, -10}}, true, true);
  terrain("terrain/FactoryFloor", {{6, -18}, {34, -18}, {34, -4}, {20, -4}, {20, -8}, {6, -8}}, true, false);
  terrain("terrain/Crate", {{-10, 0}, {-4, 0}, {-4, 4}, {-10, 4}}, true, false);
  terrain("terrain/Crate", {{10, 2}, {16, 2}, {16, 6}, {10, 6}}, true, false);
  terrain("terrain/SpikesFerr", {{-4, -18}, {6, -18}, {6, -14}, {-4, -14}}, true, false);
  // Two points and not closed: a strip 8 units long on top of the ledge at y = -4, with no area to
  // fill.
  terrain("terrain/RebarFerr", {{22, -4}, {30, -4}}, false, false);
  terrain("terrain/FactoryFloor", {{-30, 8}, {-22, 9}, {-14, 8}}, false, true);
  // Half a simulated second runs untimed, which keeps the work of the first frames out of the
  // result.
  for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60.0);
  // Reported as the time per frame, in microseconds.
  for (auto _ : state) engine.Frame(1.0 / 60.0);
}

// Draws the same scene as the SDL case below, so the two times compare the backends alone.
void BM_TerrainFrameSoftwareDraw(benchmark::State& state) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    state.SkipWithError("no picture to draw into");
    return;
  }
  runTerrainFrames(state, std::make_unique<engine::SoftwareRenderBackend>(surface));
  // Must follow runTerrainFrames, because the backend uses the surface until that call returns.
  SDL_FreeSurface(surface);
}

void BM_TerrainFrameSdlSoftwareDraw(benchmark::State& state) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError("no software renderer");
    // A null renderer can mean that either creation failed; only in the second case is there a
    // surface to free.
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  runTerrainFrames(state, std::make_unique<engine::SdlRenderBackend>(renderer, true));
  SDL_FreeSurface(surface);
}

}  // namespace

// At least two seconds of measuring for both cases steadies the averages being compared.
BENCHMARK(BM_TerrainFrameSoftwareDraw)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_TerrainFrameSdlSoftwareDraw)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
