#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Task.h"
#include "services/LeaderboardSystem/ILeaderboardSystem.h"
#include "services/LeaderboardSystem/LocalLeaderboard.h"

namespace Velmora {
class IFileSystem;
}

// The leaderboards of a build without game services: the player's own times per level, kept on
// the device in the "leaderboards" document of the save manager's store. Boards are keyed
// "WW-LL" (two-digit world and level); they exist once InitSystem has read the document.
class LocalLeaderboardSystem final : public Velmora::ILeaderboardSystem {
 public:
  static constexpr std::string_view k_LeaderboardFilename = "leaderboards";

  // The store is asked for at every use: none (no save manager yet) reads and writes nothing.
  using StoreSource = std::function<Velmora::IFileSystem*()>;

  explicit LocalLeaderboardSystem(StoreSource store);
  ~LocalLeaderboardSystem() override;

  // Reads the document in the background; the boards are built when the read completes.
  void InitSystem() override;
  void ShutdownSystem() override {}
  void SetLeaderboardScore(std::string_view world, std::string_view level, std::uint32_t milliseconds) override;
  void SetLeaderboardScore(std::string_view world, std::string_view level, std::uint32_t milliseconds,
                           const std::string& userName);
  Velmora::ILeaderboard* GetLeaderboard(std::string_view world, std::string_view level) override;
  bool IsAccountConnected() const override { return true; }
  // Deletes the document, when there is one, and builds empty boards from scratch.
  engine::Task<void> ResetLeaderboards();

  // The latest read of the document (none before InitSystem); tests await it.
  const engine::Task<void>& initialization() const { return initialization_; }

  std::map<std::string, std::unique_ptr<Velmora::LocalLeaderboard>> leaderboardMap;  // key order is board order
  std::string filePath;
  std::string fileName;

 private:
  engine::Task<void> initSystem();
  Velmora::LocalLeaderboard* find(std::string_view world, std::string_view level, const char* failure);
  void saveLeaderboards();

  StoreSource store_;
  engine::Task<void> initialization_;
  // Lets a read that completes after this service has gone leave it alone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
