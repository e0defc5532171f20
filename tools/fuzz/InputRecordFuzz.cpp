// Feeds arbitrary bytes to the input-record reader as a replay file and plays every step it
// hands out. It must refuse or end cleanly: no crash, no hang, no unbounded memory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogLevel.h"
#include "engine/input/InputReplayer.h"

namespace {

std::string g_path;

// The game's action table and players, as its records are made.
const std::vector<int> k_Actions = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const std::vector<int> k_Players = {0, 9999999};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  g_path = (std::filesystem::temp_directory_path() / ("velmora-record-fuzz-" + std::to_string(::getpid()))).string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::InputReplayer replayer;
  if (!replayer.Load(g_path, k_Actions, k_Players)) return 0;
  // A record can hold no more steps than lines; the bound only guards against a reader that
  // stops advancing.
  const long long bound = static_cast<long long>(size) + 2;
  for (long long step = 0; step < bound; ++step) {
    if (replayer.Step(step) == nullptr) break;
  }
  return 0;
}
