// Feeds arbitrary bytes to the scene reader and builds whatever it accepts, template instances
// and overrides included, then unloads it again. Nothing may crash, hang or leak.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogLevel.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/SceneLoader.h"
#include "engine/files/Paths.h"

namespace {

namespace fs = std::filesystem;

// A content folder of our own whose scenes/ holds the input, beside links to the real templates,
// sprites and data, so an input can instance every template the game has.
fs::path makeContent() {
  const fs::path real = VELMORA_FUZZ_CONTENT_DIR;
  const fs::path root = fs::temp_directory_path() / ("velmora-scene-fuzz-" + std::to_string(::getpid()));
  fs::create_directories(root / "scenes");
  for (const auto& entry : fs::directory_iterator(real)) {
    if (entry.path().filename() == "scenes") continue;
    std::error_code ignored;
    fs::create_symlink(entry.path(), root / entry.path().filename(), ignored);
  }
  return root;
}

std::unique_ptr<engine::Engine> g_engine;
fs::path g_input;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  // The reader logs every fault it skips; only crashes matter here.
  engine::Log::SetLevel(engine::LogLevel::Error);
  const fs::path content = makeContent();
  engine::Paths::SetContentPath(content.string());
  g_input = content / "scenes" / "fuzz.json";
  g_engine = std::make_unique<engine::Engine>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(g_input, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::ObjectStore& store = g_engine->objects();
  engine::SceneLoader::LoadSceneFile(store, "scenes/fuzz.json");
  store.DestroySceneObjects();
  store.FlushDestroys();
  return 0;
}
