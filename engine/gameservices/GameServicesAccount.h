#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/gameservices/SavedGameMetadata.h"
#include "engine/gameservices/ServiceAchievement.h"

namespace engine {

// What the game services keep of one player's account: whether it remembers the player (so
// the silent sign-in succeeds), the cloud saved games, the achievements, the leaderboard rows
// and the players' public names.
struct GameServicesAccount {
  struct SavedGame {
    SavedGameMetadata metadata;
    std::vector<std::uint8_t> data;
  };
  struct BoardRow {
    std::string userId;
    std::int64_t value = 0;
  };

  bool remembersSignIn = false;
  std::map<std::string, SavedGame> savedGames;
  std::vector<ServiceAchievement> achievements;
  // Rows best (lowest) first; one per user.
  std::map<std::string, std::vector<BoardRow>> boards;
  // User id to user name.
  std::map<std::string, std::string> profiles;
};

}  // namespace engine
