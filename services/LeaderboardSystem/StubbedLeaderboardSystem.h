/*
 * Lets a game run without a leaderboard service: lookups return real but inert boards, and scores
 * are dropped.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "services/LeaderboardSystem/ILeaderboardSystem.h"
#include "services/LeaderboardSystem/StubbedLeaderboard.h"

namespace Velmora {

// The do-nothing service: 30 empty boards under numbers 101..506 (world, then two-digit level).
class StubbedLeaderboardSystem final : public ILeaderboardSystem {
 public:
  // Must run before GetLeaderboard can find a board; running it again replaces them all.
  void InitSystem() override;
  void ShutdownSystem() override {}
  void SetLeaderboardScore(std::string_view, std::string_view, std::uint32_t) override {}
  ILeaderboard* GetLeaderboard(std::string_view world, std::string_view level) override;
  bool IsAccountConnected() const override { return true; }

  // Owns the boards that GetLeaderboard hands out as plain pointers.
  std::map<std::uint32_t, std::unique_ptr<ILeaderboard>> leaderboardMap;
};

}  // namespace Velmora
