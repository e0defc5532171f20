// World 1 level 1 as the game plays it: the whole game booted headless, a new game, the level
// entered and settled, the hero standing at the start. Reports the time of a frame, the heap
// allocations it makes, how many times faster than real time a headless run goes, the same
// frame drawn at 1280 x 720 through SDL's software renderer offscreen, and the start-up to the
// first frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/core/LogLevel.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SoftwareRenderBackend.h"
#include "flow/Managers/GameManager.h"
#include "tests/support/GameHarness.h"

namespace {

constexpr const char* k_Level = "scenes/01.01 Assembly Line.json";
constexpr double k_FrameSeconds = 1.0 / 60.0;

// The level entered as a hub door enters it, then two seconds for its start to settle (fades,
// first contacts, one-off loads), so that what follows is the steady state.
bool EnterLevel(testsupport::GameHarness& game) {
  if (!game.RunUntil([&] { return game.game() && game.game()->hero; }, 1200)) return false;
  int index = engine::BuildSettings::BuildIndexByPath(k_Level);
  if (index < 0) return false;
  game.game()->SaveManager.NewGame(1);
  game.game()->ClearCheckpointData(index);
  if (!game.LoadAndSettle(k_Level)) return false;
  game.Frames(120);
  return true;
}

void ReportFrames(benchmark::State& state, AllocationCounter before, AllocationCounter after) {
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(after.count - before.count) / frames;
  state.counters["bytes_per_frame"] = static_cast<double>(after.bytes - before.bytes) / frames;
  // Seconds of game time per second of CPU time.
  state.counters["x_real_time"] = benchmark::Counter(frames * k_FrameSeconds, benchmark::Counter::kIsRate);
}

class QuietLog {
 public:
  QuietLog() : level_(engine::Log::Level()) { engine::Log::SetLevel(engine::LogLevel::Error); }
  ~QuietLog() { engine::Log::SetLevel(level_); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  engine::LogLevel level_;
};

// World 1 level 1's frames, headless: with the drawing skipped, as the program runs a replay, or
// built and kept by the recording backend, as the tests run it.
void runHeadlessFrames(benchmark::State& state, bool skipDrawing) {
  QuietLog quiet;
  testsupport::GameHarness game;
  if (skipDrawing) engine::RenderSystem::Current()->SetSkipDrawing(true);
  if (!EnterLevel(game)) {
    state.SkipWithError("the level did not load");
    return;
  }
  const AllocationCounter before = AllocationCounter::Now();
  for (auto _ : state) game.Frame();
  ReportFrames(state, before, AllocationCounter::Now());
}

void BM_LevelFrameHeadless(benchmark::State& state) { runHeadlessFrames(state, true); }
void BM_LevelFrameRecorded(benchmark::State& state) { runHeadlessFrames(state, false); }

// The same frame drawn into a 1280 x 720 picture by the backend made for it, with the median and
// the 99th percentile of the frame times (kept in room made before the loop).
template <class MakeBackend>
void runDrawnFrames(benchmark::State& state, Uint32 format, MakeBackend make) {
  QuietLog quiet;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, format);
  std::unique_ptr<engine::RenderBackend> backend = surface ? make(surface) : nullptr;
  if (!backend) {
    state.SkipWithError("no backend to draw with");
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  {
    engine::Screen::SetSize(1280, 720);
    testsupport::GameHarness game;
    engine::RenderSystem::Current()->SetBackend(std::move(backend));
    if (!EnterLevel(game)) {
      state.SkipWithError("the level did not load");
    } else {
      std::vector<double> times;
      times.reserve(1 << 16);
      const AllocationCounter before = AllocationCounter::Now();
      for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.Frame();
        if (times.size() < times.capacity()) {
          times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
      }
      ReportFrames(state, before, AllocationCounter::Now());
      std::sort(times.begin(), times.end());
      if (!times.empty()) {
        state.counters["median_ms"] = times[times.size() / 2];
        state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
      }
    }
  }
  SDL_FreeSurface(surface);
}

// Through our own rasterizer, in bands on its worker threads.
void BM_LevelFrameSoftwareDraw(benchmark::State& state) {
  runDrawnFrames(state, SDL_PIXELFORMAT_ARGB8888, [](SDL_Surface* surface) -> std::unique_ptr<engine::RenderBackend> {
    return std::make_unique<engine::SoftwareRenderBackend>(surface);
  });
}

// Through SDL's software renderer, for comparison.
void BM_LevelFrameSdlSoftwareDraw(benchmark::State& state) {
  runDrawnFrames(state, SDL_PIXELFORMAT_RGBA32, [](SDL_Surface* surface) -> std::unique_ptr<engine::RenderBackend> {
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) return nullptr;
    return std::make_unique<engine::SdlRenderBackend>(renderer, true);
  });
}

// From nothing to the first frame of the splash screen, headless: the facilities installed, the
// string tables, the scene list and the first scene loaded, one frame run.
void BM_StartupToFirstFrame(benchmark::State& state) {
  QuietLog quiet;
  for (auto _ : state) {
    auto game = std::make_unique<testsupport::GameHarness>();
    game->Frame();
    // Tearing the run down is not part of the start-up.
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_LevelFrameHeadless)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_LevelFrameRecorded)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_LevelFrameSoftwareDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LevelFrameSdlSoftwareDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);
