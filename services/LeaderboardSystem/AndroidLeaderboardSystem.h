#pragma once

#include <cstdint>
#include <array>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/gameservices/GameServices.h"
#include "services/LeaderboardSystem/ILeaderboardSystem.h"

namespace Velmora {

class AndroidLeaderboard;

// The per-level time boards on the game services, one per level under the service's board id.
// The boards are built when the sign-in answers; they are handed out and take scores only once
// a sign-in has succeeded.
class AndroidLeaderboardSystem final : public ILeaderboardSystem {
 public:
  AndroidLeaderboardSystem();
  ~AndroidLeaderboardSystem() override;
  AndroidLeaderboardSystem(const AndroidLeaderboardSystem&) = delete;
  AndroidLeaderboardSystem& operator=(const AndroidLeaderboardSystem&) = delete;

  // Level key to the service's board id, as the game is registered on the services.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 30> k_AndroidLeaderboardMap{{
      {"01_01", "velmora_time_01_01"},
      {"01_02", "velmora_time_01_02"},
      {"01_03", "velmora_time_01_03"},
      {"01_04", "velmora_time_01_04"},
      {"01_05", "velmora_time_01_05"},
      {"01_06", "velmora_time_01_06"},
      {"02_01", "velmora_time_02_01"},
      {"02_02", "velmora_time_02_02"},
      {"02_03", "velmora_time_02_03"},
      {"02_04", "velmora_time_02_04"},
      {"02_05", "velmora_time_02_05"},
      {"02_06", "velmora_time_02_06"},
      {"03_01", "velmora_time_03_01"},
      {"03_02", "velmora_time_03_02"},
      {"03_03", "velmora_time_03_03"},
      {"03_04", "velmora_time_03_04"},
      {"03_05", "velmora_time_03_05"},
      {"03_06", "velmora_time_03_06"},
      {"04_01", "velmora_time_04_01"},
      {"04_02", "velmora_time_04_02"},
      {"04_03", "velmora_time_04_03"},
      {"04_04", "velmora_time_04_04"},
      {"04_05", "velmora_time_04_05"},
      {"04_06", "velmora_time_04_06"},
      {"05_01", "velmora_time_05_01"},
      {"05_02", "velmora_time_05_02"},
      {"05_03", "velmora_time_05_03"},
      {"05_04", "velmora_time_05_04"},
      {"05_05", "velmora_time_05_05"},
      {"05_06", "velmora_time_05_06"},
  }};
  // The board id of a level key; none when the table has no such key.
  static std::optional<std::string> BoardId(std::string_view key);

  // Signed in: the boards at once; otherwise after the silent sign-in answers.
  void InitSystem() override;
  void ShutdownSystem() override {}
  void SetLeaderboardScore(std::string_view world, std::string_view level, std::uint32_t milliseconds) override;
  // None unless initialised and the internet is within reach.
  ILeaderboard* GetLeaderboard(std::string_view world, std::string_view level) override;
  bool IsAccountConnected() const override;

  // Builds the 30 boards (replacing those there), whatever the status; success initialises.
  void OnAuthenticated(engine::GameServices::SignInStatus status);

  std::map<std::string, std::shared_ptr<AndroidLeaderboard>> leaderboardMap;  // by board id
  bool isInitialized = false;

 private:
  AndroidLeaderboard* find(std::string_view world, std::string_view level, const char* failure) const;

  // Lets a sign-in that answers after this service has gone leave it alone.
  std::shared_ptr<AndroidLeaderboardSystem*> self_;
};

}  // namespace Velmora
