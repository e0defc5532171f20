// A full save of all 30 levels written and read back: through the game's document store (a
// local file replaced atomically, the engine loop pumped until the read is back), and as JSON
// text alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/files/Paths.h"
#include "foundation/FileSystem/AndroidFileSystem.h"
#include "foundation/Model/GameSaveData.h"

namespace {

// Fills the save with fixed values, so both benchmarks work on the same document and runs can be
// compared.
GameSaveData fullSave() {
  GameSaveData save;
  for (int world = 1; world <= 5; ++world) {
    for (int level = 1; level <= 6; ++level) {
      // Ids run without gaps from 6 (world 1 level 1) to 35 (world 5 level 6: 6 + 24 + 5). The
      // reference is used only until the next emplace_back, which may move the records.
      LevelSaveData& record = save.LEVEL_RECORDS.emplace_back(6 + (world - 1) * 6 + (level - 1));
      record.UNLOCKED = true;
      record.WORLD = world;
      record.LEVEL = level;
      record.TIME = 61.25f + static_cast<float>(world * 10 + level);
      record.DEATHS = level;
      record.GRAPPLES = 40 + world;
      record.ROBOT_IDS = {0, 1, 2, 3, 4, 5, 6, 7};
      record.COMPLETED_COUNT = 3;
    }
  }
  for (int id = 0; id < 44; ++id) save.UNLOCKED_ACHIEVEMENTS.Add(id);
  save.UNLOCKED_SKINS = OrderedIdSet{0, 1, 2, 3, 4, 5, 6, 7, 8};
  save.TOTAL_DEATHS = 1234;
  save.HUB_DATA.LAST_POS = Vector3Serializer(12.5f, 3.0f, 0.0f);
  save.GAME_COMPLETED = true;
  save.DEVICE_TIMESTAMP = "12/25/2024 19:57:00";
  save.VERSION = "1.0.0";
  return save;
}

using Clock = std::chrono::steady_clock;

// The average over the iterations of the microseconds summed up in `total`.
benchmark::Counter perDocument(Clock::duration total) {
  // kAvgIterations divides by the iteration count, so the sum is passed in undivided: 250000 us
  // over 1000 iterations shows as 250.
  return benchmark::Counter(std::chrono::duration<double, std::micro>(total).count(), benchmark::Counter::kAvgIterations);
}

void BM_SaveDocumentStore(benchmark::State& state) {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/velmora-bench-XXXXXX";
  if (!mkdtemp(pattern)) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::string root = pattern;
  {
    // The inner block ends the engine and the store before their directory is removed.
    engine::Engine engine;
    // Set before the store is made and used, so the benchmark's save stays inside the temporary
    // directory.
    engine::Paths::SetPersistentDataPath(root + "/files");
    Velmora::AndroidFileSystem store;
    const GameSaveData save = fullSave();
    Clock::duration total{};
    for (auto _ : state) {
      const auto start = Clock::now();
      store.WriteFile(store.BaseDirectory(), "savegamerelease0.json", save);
      // The read finishes only while the engine loop runs, so the wait must pump frames; their
      // cost is part of the measured time.
      engine::Task<std::optional<GameSaveData>> read =
          store.ReadFile<GameSaveData>(store.BaseDirectory(), "savegamerelease0.json");
      while (!read.IsDone()) engine.Frame(1.0 / 60.0);
      // 30 is 5 worlds of 6 levels. The empty result is tested first, and the break is needed
      // because a skipped benchmark must leave its loop.
      if (!read.Get() || read.Get()->LEVEL_RECORDS.size() != 30) {
        state.SkipWithError("the save did not read back");
        break;
      }
      total += Clock::now() - start;
    }
    state.counters["us_per_document"] = perDocument(total);
  }
  // Reached after a failed read as well, since that only breaks out of the loop.
  std::filesystem::remove_all(root);
}

// Needs no engine and no directory, so the difference from the store benchmark is the cost of
// files and frames.
void BM_SaveDocumentJson(benchmark::State& state) {
  const GameSaveData save = fullSave();
  Clock::duration total{};
  for (auto _ : state) {
    const auto start = Clock::now();
    const std::string text = save.ToJson();
    std::optional<GameSaveData> read = GameSaveData::FromJson(text);
    // Keeps the compiler from dropping the parse because its result is otherwise unused.
    benchmark::DoNotOptimize(read);
    total += Clock::now() - start;
  }
  state.counters["us_per_document"] = perDocument(total);
}

}  // namespace

BENCHMARK(BM_SaveDocumentStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveDocumentJson)->Unit(benchmark::kMicrosecond);
