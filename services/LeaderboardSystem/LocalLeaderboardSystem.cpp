/*
 * Keeps one board per level in memory and mirrors them all to a single stored document. InitSystem
 * starts a read that fills the map when it completes; until then lookups fail and scores are not
 * taken. Each accepted score updates its board and then writes the whole document again. Work that
 * resumes after a wait first checks a shared flag, since the service may have been destroyed
 * meanwhile.
 */
#include "services/LeaderboardSystem/LocalLeaderboardSystem.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/FileSystem/IFileSystem.h"
#include "foundation/Util/Constants.h"
#include "services/LeaderboardSystem/LeaderboardsDocument.h"

namespace {

// Pads to the width used in board keys: 3 gives "03" and 12 stays "12".
std::string twoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

// The texts are joined as given, so callers must pass them padded: "1" and "2" give "1-2", which
// does not match the board "01-02".
std::string boardKey(std::string_view world, std::string_view level) {
  return std::string(world) + "-" + std::string(level);
}

}  // namespace

LocalLeaderboardSystem::LocalLeaderboardSystem(StoreSource store) : store_(std::move(store)) {}

// Coroutines still waiting hold their own reference to the flag, so they can read it after this
// object is gone.
LocalLeaderboardSystem::~LocalLeaderboardSystem() { *alive_ = false; }

void LocalLeaderboardSystem::InitSystem() { initialization_ = initSystem(); }

engine::Task<void> LocalLeaderboardSystem::initSystem() {
  Velmora::IFileSystem* files = store_ ? store_() : nullptr;
  if (!files) {
    engine::Log::Error("LocalLeaderboardSystem has no document store; the leaderboards are not read");
    co_return;
  }
  // Saving and resetting use these two members without setting them, so InitSystem has to run
  // before either.
  filePath = files->BaseDirectory();
  fileName = std::string(k_LeaderboardFilename) + files->FileExtension();
  // Copied into the coroutine before the wait, because alive_ itself goes away with the service.
  std::shared_ptr<bool> alive = alive_;
  std::optional<Velmora::LeaderboardsDocument> stored;
  try {
    // A document that cannot be parsed reads as none (the store keeps it aside and logs it).
    engine::Task<std::optional<Velmora::LeaderboardsDocument>> reading =
        files->ReadFile<Velmora::LeaderboardsDocument>(filePath, fileName);
    stored = co_await reading;
  } catch (const std::exception& e) {
    // The flag is tested before fileName is used, as that is a member too. A failed read builds no
    // boards, so on a first start later scores find none and nothing is written over the stored
    // document.
    if (*alive) engine::Log::Error("LocalLeaderboardSystem could not read " + fileName + ": " + e.what());
    co_return;
  }
  if (!*alive) co_return;
  for (int world = 1; world <= Constants::TOTAL_WORLDS; ++world) {
    for (int level = 1; level <= Constants::LEVELS_PER_WORLD; ++level) {
      const std::string key = twoDigits(world) + "-" + twoDigits(level);
      // Only keys within the world and level ranges are picked up; stored boards under other keys
      // are left out of the map and so out of the next save.
      const std::vector<Velmora::LeaderboardEntryData>* rows = stored ? stored->Find(key) : nullptr;
      auto board = std::make_unique<Velmora::LocalLeaderboard>();
      board->Initialize(key, rows ? *rows : std::vector<Velmora::LeaderboardEntryData>());
      // Replaces any board already under the key, which ends pointers that GetLeaderboard handed
      // out for it.
      leaderboardMap[key] = std::move(board);
    }
  }
}

// Returns null and logs the failure text followed by the key when there is no such board, which is
// also the case before the first read completes.
Velmora::LocalLeaderboard* LocalLeaderboardSystem::find(std::string_view world, std::string_view level,
                                                        const char* failure) {
  const std::string key = boardKey(world, level);
  auto it = leaderboardMap.find(key);
  if (it == leaderboardMap.end()) {
    engine::Log::Error(failure + key);
    return nullptr;
  }
  return it->second.get();
}

// An unknown level returns before saving, so it causes no write.
void LocalLeaderboardSystem::SetLeaderboardScore(std::string_view world, std::string_view level,
                                                 std::uint32_t milliseconds) {
  Velmora::LocalLeaderboard* board = find(world, level, "Attempted to update leaderboard for unknown level ");
  if (!board) return;
  board->UpdateScore(milliseconds);
  saveLeaderboards();
}

void LocalLeaderboardSystem::SetLeaderboardScore(std::string_view world, std::string_view level,
                                                 std::uint32_t milliseconds, const std::string& userName) {
  Velmora::LocalLeaderboard* board = find(world, level, "Attempted to update leaderboard for unknown level ");
  if (!board) return;
  board->UpdateScore(milliseconds, userName);
  saveLeaderboards();
}

// The board stays owned by the map; the pointer lasts only until the boards are rebuilt or reset.
Velmora::ILeaderboard* LocalLeaderboardSystem::GetLeaderboard(std::string_view world, std::string_view level) {
  return find(world, level, "Attempted to retrieve leaderboard for unknown level ");
}

void LocalLeaderboardSystem::saveLeaderboards() {
  Velmora::IFileSystem* files = store_ ? store_() : nullptr;
  if (!files) return;
  Velmora::LeaderboardsDocument document;
  // Every board is written, empty ones included, in key order.
  for (const auto& [key, board] : leaderboardMap) document.boards.emplace_back(board->id, board->topScores());
  files->WriteFile(filePath, fileName, document);
}

// Without a store or a stored document it returns early and leaves the boards as they are.
engine::Task<void> LocalLeaderboardSystem::ResetLeaderboards() {
  Velmora::IFileSystem* files = store_ ? store_() : nullptr;
  if (!files) co_return;
  std::shared_ptr<bool> alive = alive_;
  engine::Task<bool> checking = files->FileExists(filePath, fileName);
  const bool exists = co_await checking;
  if (!exists || !*alive) co_return;
  // The store runs the operations on one document in call order, so the read that rebuilds
  // the boards comes after the deletion and finds no document.
  files->DeleteFile(filePath, fileName);
  // Destroys the boards at once, so lookups fail until the new read has rebuilt them.
  leaderboardMap.clear();
  InitSystem();
}
