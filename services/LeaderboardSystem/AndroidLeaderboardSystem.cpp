/*
 * Builds a board for each level that has a registered id and gives access to them by world and
 * level. InitSystem leads to OnAuthenticated, directly or after a silent sign-in, and that fills
 * the map. Until a sign-in has succeeded, scores are dropped and lookups give nullptr. Both public
 * calls go through find, which turns the level into a key, the key into a board id and the id into
 * a board.
 */
#include "services/LeaderboardSystem/AndroidLeaderboardSystem.h"

#include "engine/core/Log.h"
#include "foundation/Util/Constants.h"
#include "services/LeaderboardSystem/AndroidLeaderboard.h"

namespace Velmora {
namespace {

// Pads to two places: 3 gives "03" and 12 stays "12".
std::string twoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

// Joins the parts as they come, without padding. Callers must pass "01" and "02" to form the key
// "01_02" that OnAuthenticated uses for world 1, level 2.
std::string levelKey(std::string_view world, std::string_view level) {
  return std::string(world) + "_" + std::string(level);
}

}  // namespace

// A linear search by level key; a level without a registered board gives no value.
std::optional<std::string> AndroidLeaderboardSystem::BoardId(std::string_view key) {
  for (const auto& [level, id] : k_AndroidLeaderboardMap) {
    if (level == key) return std::string(id);
  }
  return std::nullopt;
}

AndroidLeaderboardSystem::AndroidLeaderboardSystem() : self_(std::make_shared<AndroidLeaderboardSystem*>(this)) {}

// A pending sign-in callback shares this cell and may run after the object is gone; the null tells
// it to do nothing.
AndroidLeaderboardSystem::~AndroidLeaderboardSystem() { *self_ = nullptr; }

void AndroidLeaderboardSystem::InitSystem() {
  engine::GameServices& services = engine::GameServices::Current();
  if (services.IsSignedIn()) {
    // An existing sign-in is handled on the spot, so the boards are ready when InitSystem returns.
    OnAuthenticated(engine::GameServices::SignInStatus::Success);
    return;
  }
  std::shared_ptr<AndroidLeaderboardSystem*> self = self_;
  services.AuthenticateSilent([self](engine::GameServices::SignInStatus status) {
    if (*self) (*self)->OnAuthenticated(status);
  });
}

void AndroidLeaderboardSystem::OnAuthenticated(engine::GameServices::SignInStatus status) {
  for (int world = 1; world <= Constants::TOTAL_WORLDS; ++world) {
    for (int level = 1; level <= Constants::LEVELS_PER_WORLD; ++level) {
      const std::optional<std::string> id = BoardId(twoDigits(world) + "_" + twoDigits(level));
      // A level without an id gets no board, and the remaining levels are still built.
      if (!id) continue;
      auto board = std::make_shared<AndroidLeaderboard>();
      board->Initialize(*id);
      // Running this again replaces the board under the same id, so a pointer obtained from
      // GetLeaderboard should not be kept across a new sign-in.
      leaderboardMap[*id] = std::move(board);
    }
  }
  // The boards are made whatever the status, but only a success opens them to callers; a failure
  // does not clear the flag once it is set.
  if (status == engine::GameServices::SignInStatus::Success) isInitialized = true;
}

// Logs the failure text with the level key when no id is registered, or with the board id when no
// board was built for it. The returned pointer is still owned by the map.
AndroidLeaderboard* AndroidLeaderboardSystem::find(std::string_view world, std::string_view level,
                                                   const char* failure) const {
  const std::string key = levelKey(world, level);
  const std::optional<std::string> id = BoardId(key);
  if (!id) {
    engine::Log::Error(failure + key);
    return nullptr;
  }
  auto board = leaderboardMap.find(*id);
  if (board == leaderboardMap.end()) {
    engine::Log::Error(failure + *id);
    return nullptr;
  }
  return board->second.get();
}

void AndroidLeaderboardSystem::SetLeaderboardScore(std::string_view world, std::string_view level,
                                                   std::uint32_t milliseconds) {
  if (!isInitialized) return;
  // Reachability is the services' matter here: an offline report is theirs to keep or drop.
  if (AndroidLeaderboard* board = find(world, level, "Attempted to update leaderboard for unknown level ")) {
    board->UpdateScore(milliseconds);
  }
}

ILeaderboard* AndroidLeaderboardSystem::GetLeaderboard(std::string_view world, std::string_view level) {
  if (!isInitialized) return nullptr;
  // Without a connection the caller gets nullptr, even for a board whose rows were already
  // fetched.
  if (engine::GameServices::Current().InternetReachability() == engine::GameServices::Reachability::NotReachable) {
    return nullptr;
  }
  return find(world, level, "Attempted to retrieve leaderboard for unknown level ");
}

bool AndroidLeaderboardSystem::IsAccountConnected() const { return engine::GameServices::Current().IsSignedIn(); }

}  // namespace Velmora
