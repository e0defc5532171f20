// One frame of a scene of many objects, each with an updating component and a running routine.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace {

class Spinner final : public engine::Component {
 public:
  void Start() override { StartCoroutine(tick()); }
  void Update() override { transform().SetLocalRotation(transform().localRotation() + 1.0f); }
  int ticks = 0;

 private:
  engine::Routine tick() {
    for (;;) {
      ++ticks;
      co_await engine::NextFrame{};
    }
  }
};

void BM_CoreFrame(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  engine::Engine engine;
  for (int i = 0; i < count; ++i) engine::World::CreateGameObject("Spinner")->AddComponent<Spinner>();
  engine.Frame(1.0 / 60.0);
  for (auto _ : state) engine.Frame(1.0 / 60.0);
  // Reported as time per object per frame.
  state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_CoreFrame)->Arg(1000);
BENCHMARK_MAIN();
