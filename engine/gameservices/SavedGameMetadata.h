#pragma once

#include <chrono>
#include <string>

namespace engine {

// One cloud saved game as the game services describe it.
struct SavedGameMetadata {
  std::string fileName;
  std::string description;
  std::chrono::seconds totalTimePlayed{0};
};

}  // namespace engine
