// velmora_levels: converts the level maps under content/levels/ into their scenes.
//
//   velmora_levels [--content-dir DIR] [--check] [MAP.tmj ...]
//
// With no map given it converts every content/levels/*.tmj. Each map becomes
// content/scenes/<map name>.json. Errors name the map and the object; when any map has one,
// nothing is written and the status is 1. --check writes nothing and fails when a scene is not
// what its map converts to.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/Paths.h"
#include "tools/levels/LevelConverter.h"

namespace fs = std::filesystem;

namespace {

int usage() {
  std::fprintf(stderr, "usage: velmora_levels [--content-dir DIR] [--check] [MAP.tmj ...]\n");
  return 2;
}

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::string contentDir = std::string(VELMORA_SOURCE_DIR) + "/content";
  bool check = false;
  std::vector<std::string> maps;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      check = true;
    } else if (arg == "--content-dir") {
      if (++i >= argc) return usage();
      contentDir = argv[i];
    } else if (arg.starts_with("--")) {
      return usage();
    } else {
      maps.push_back(arg);
    }
  }
  engine::Paths::SetContentPath(contentDir);
  if (maps.empty()) {
    const fs::path levels = fs::path(contentDir) / "levels";
    if (fs::is_directory(levels)) {
      for (const auto& entry : fs::directory_iterator(levels)) {
        if (entry.path().extension() == ".tmj") maps.push_back(entry.path().string());
      }
    }
    std::sort(maps.begin(), maps.end());
  }

  std::vector<std::pair<fs::path, std::string>> scenes;
  bool failed = false;
  for (const auto& map : maps) {
    LevelConverter::Result result = LevelConverter::ConvertFile(map);
    for (const auto& error : result.errors) std::fprintf(stderr, "error: %s\n", error.c_str());
    if (!result.scene) {
      failed = true;
      continue;
    }
    scenes.emplace_back(fs::path(contentDir) / LevelConverter::ScenePathFor(map), LevelConverter::SceneText(*result.scene));
  }
  if (failed) {
    std::fprintf(stderr, "nothing written\n");
    return 1;
  }
  int stale = 0;
  for (const auto& [file, text] : scenes) {
    if (check) {
      const bool same = fs::exists(file) && readText(file) == text;
      std::printf("%s: %s\n", file.string().c_str(), same ? "up to date" : "stale");
      stale += same ? 0 : 1;
      continue;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      std::fprintf(stderr, "error: %s: cannot be written\n", file.string().c_str());
      return 1;
    }
    std::printf("wrote %s\n", file.string().c_str());
  }
  return stale > 0 ? 1 : 0;
}
