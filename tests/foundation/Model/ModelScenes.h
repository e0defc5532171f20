#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "tests/support/ScopedGlobals.h"

// A build scene list shaped like the game's: six scenes without a level number, then the 30
// levels world-major, so world w level l sits at build index 6 + (w - 1) * 6 + (l - 1).
class ModelScenes : public ::testing::Test {
 protected:
  static int IndexOf(int world, int level) { return 6 + (world - 1) * 6 + (level - 1); }

  void SetUp() override {
    std::vector<std::string> paths = {"scenes/Start.json",  "scenes/00.01 Intro Cinematic.json", "scenes/Title.json",
                                      "scenes/Hub.json",    "scenes/Level Complete.json",        "scenes/Credits.json"};
    for (int world = 1; world <= 5; ++world) {
      for (int level = 1; level <= 6; ++level) {
        paths.push_back("scenes/0" + std::to_string(world) + ".0" + std::to_string(level) + " Level.json");
      }
    }
    engine::BuildSettings::SetScenes(std::move(paths));
  }

 private:
  testsupport::ScopedBuildList buildList_;
};
