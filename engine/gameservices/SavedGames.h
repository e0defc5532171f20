#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gameservices/SavedGameMetadata.h"
#include "engine/gameservices/SavedGameMetadataUpdate.h"

namespace engine {

// The cloud saved games of the platform's game services. Every request answers exactly once
// through its callback, on the main thread and never inside the call itself.
class SavedGames {
 public:
  enum class Status { Success, TimeoutError, InternalError, AuthenticationError, BadInputError };
  enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
  enum class ConflictResolution { UseMostRecentlySaved };

  using Bytes = std::vector<std::uint8_t>;
  using MetadataCallback = std::function<void(Status, SavedGameMetadata)>;
  using DataCallback = std::function<void(Status, Bytes)>;
  using ListCallback = std::function<void(Status, std::vector<SavedGameMetadata>)>;
  using StatusCallback = std::function<void(Status)>;

  virtual ~SavedGames() = default;

  // Opens the saved game of that name, creating it when it does not exist yet; conflicting
  // versions are settled by the strategy before the answer.
  virtual void OpenWithAutomaticConflictResolution(const std::string& fileName, DataSource source,
                                                   ConflictResolution strategy, MetadataCallback callback) = 0;
  // The saved game's bytes; empty for one never committed.
  virtual void ReadBinaryData(const SavedGameMetadata& game, DataCallback callback) = 0;
  // Replaces the saved game's bytes and applies the update; answers the new metadata.
  virtual void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, Bytes data,
                            MetadataCallback callback) = 0;
  virtual void FetchAllSavedGames(DataSource source, ListCallback callback) = 0;
  virtual void Delete(const SavedGameMetadata& game, StatusCallback callback) = 0;

  // The status's name as it appears in logs and errors ("TimeoutError").
  static std::string_view StatusName(Status status);
};

}  // namespace engine
