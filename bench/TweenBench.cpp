// Advancing many running tweens for one frame: reported per tween.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace {

void BM_RunningTweens(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::Engine engine;
  for (int i = 0; i < count; ++i) {
    auto* g = engine::World::CreateGameObject("Mover");
    // A single 2 second move would end after 120 frames; looping keeps all the tweens running
    // however many iterations are timed.
    engine::Tweens::LocalMove(g->transform(), {10.0f, 5.0f, 0.0f}, 2.0f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  engine.Frame(1.0 / 60.0);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  // The inverted rate is elapsed time divided by tweens advanced: 100 frames of 10000 tweens in
  // 0.05 s give 50 ns.
  state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_RunningTweens)->Arg(10000);
