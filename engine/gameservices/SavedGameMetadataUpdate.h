#pragma once

#include <chrono>
#include <string>

namespace engine {

// What a commit changes in a saved game's metadata besides its data.
struct SavedGameMetadataUpdate {
  std::chrono::seconds playedTime{0};
  std::string description;
};

}  // namespace engine
