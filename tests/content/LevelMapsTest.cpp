// The level maps under content/levels: each one's scene is committed exactly as the map converts
// today (a map edited without running the converter fails here), is in the build list, and is
// named as the level's display name reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ScopedGlobals.h"
#include "tools/levels/LevelConverter.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Taken from the source tree given by the build, so the tests read the committed files and not a
// copy of them.
const fs::path k_Content = fs::path(VELMORA_SOURCE_DIR) / "content";

// Reads in binary so line endings survive and the scene comparison is byte for byte. A file that
// cannot be opened gives an empty string, which is why the scene's existence is asserted before
// its text is compared.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Looks only at the folder's top level. The order is whatever the file system gives, so no check
// may depend on it.
std::vector<fs::path> LevelMaps() {
  std::vector<fs::path> maps;
  for (const auto& entry : fs::directory_iterator(k_Content / "levels")) {
    if (entry.path().extension() == ".tmj") maps.push_back(entry.path());
  }
  return maps;
}

TEST(LevelMaps, EveryMapConvertsToExactlyItsCommittedScene) {
  testsupport::ScopedContentDirectory content(k_Content.string());
  const std::vector<fs::path> maps = LevelMaps();
  // Without this an empty folder would pass, as the loop below would check nothing.
  ASSERT_FALSE(maps.empty());
  for (const auto& map : maps) {
    SCOPED_TRACE(map.filename().string());
    LevelConverter::Result result = LevelConverter::ConvertFile(map.string());
    // The scene is dereferenced further down, so a failed conversion must end the test here,
    // showing the converter's first error if it gave one.
    ASSERT_TRUE(result.scene) << (result.errors.empty() ? "" : result.errors.front());
    const fs::path scene = k_Content / LevelConverter::ScenePathFor(map.string());
    ASSERT_TRUE(fs::exists(scene)) << scene;
    EXPECT_EQ(ReadText(scene), LevelConverter::SceneText(*result.scene))
        << "convert the maps again: build/debug/tools/levels/velmora_levels";
  }
}

TEST(LevelMaps, EveryMapsSceneIsBuiltAndNamedAsItsLevelsDisplayName) {
  const json build = json::parse(ReadText(k_Content / "scenes/build.json"));
  const json names = json::parse(ReadText(k_Content / "locales/en/Level-Strings.json"));
  for (const auto& map : LevelMaps()) {
    const std::string stem = map.stem().string();  // "01.01 Assembly Line"
    SCOPED_TRACE(stem);
    const std::string scene = LevelConverter::ScenePathFor(map.string());
    EXPECT_NE(std::find(build["scenes"].begin(), build["scenes"].end(), scene), build["scenes"].end())
        << scene << " is not in the build list";
    // The key and title are cut at fixed positions: "01.01 Assembly Line" gives "01-01" from
    // characters 0-1 and 3-4, and "Assembly Line" from character 6 on. More than six characters
    // keeps those cuts in range and the title non-empty.
    ASSERT_GT(stem.size(), 6u);
    const std::string key = stem.substr(0, 2) + "-" + stem.substr(3, 2);
    ASSERT_TRUE(names.contains(key)) << "no Level-Strings entry " << key;
    EXPECT_EQ(names[key].get<std::string>(), stem.substr(6));
  }
}

}  // namespace
