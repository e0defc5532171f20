// One drawn frame of many shapes and emitters at 1280 x 720 with SDL's software renderer.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/ShapeRenderer.h"

namespace {

// The renderer draws straight into the surface's memory, so one failed creation of either is
// reported as a skip and no frame is timed.
void BM_RenderFrame(benchmark::State& state) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  {
    // The engine sits in an inner block so that it is destroyed before the surface its frames are
    // drawn into is freed below.
    engine::Engine engine;
    engine::RenderSystem::Install(engine, std::make_unique<engine::SdlRenderBackend>(renderer, true));
    engine::World::CreateGameObject("Camera")->AddComponent<engine::Camera>()->orthographicSize = 10.0f;
    for (int i = 0; i < 2000; ++i) {
      auto* g = engine::World::CreateGameObject("Box");
      // A grid of 40 columns and 50 rows: box 0 lies at (-20, -10) and box 1999 at column 39, row
      // 49, which is (19, 9.6).
      g->transform().SetPosition({static_cast<float>(i % 40) - 20.0f, static_cast<float>(i / 40) * 0.4f - 10.0f, 0.0f});
      auto* s = g->AddComponent<engine::ShapeRenderer>();
      s->size = {0.5f, 0.5f};
      // Neighbouring boxes get different orders from 0 to 6, so creation order alone does not give
      // the drawing order.
      s->SetSortingOrder(i % 7);
    }
    for (int i = 0; i < 20; ++i) {
      auto* g = engine::World::CreateGameObject("Emitter");
      g->transform().SetPosition({static_cast<float>(i) * 2.0f - 20.0f, 0.0f, 0.0f});
      g->AddComponent<engine::ParticleSystem>()->rateOverTime = 50.0f;
    }
    // One simulated second passes untimed, in which an emitter at 50 per second has released about
    // 50 particles.
    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60.0);
    // Reported as the time per frame, in milliseconds.
    for (auto _ : state) engine.Frame(1.0 / 60.0);
  }
  SDL_FreeSurface(surface);
}

}  // namespace

BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);
