#pragma once

#include "engine/gameservices/GameServices.h"
#include "engine/gameservices/SavedGames.h"

namespace engine {

// The desktop has no game services: the player is never signed in, and every saved-game
// request is refused with AuthenticationError on a later pump of the main thread.
class DesktopGameServices final : public GameServices, public SavedGames {
 public:
  bool IsSignedIn() const override { return false; }
  SavedGames& savedGames() override { return *this; }

  void OpenWithAutomaticConflictResolution(const std::string& fileName, DataSource source,
                                           ConflictResolution strategy, MetadataCallback callback) override;
  void ReadBinaryData(const SavedGameMetadata& game, DataCallback callback) override;
  void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, Bytes data,
                    MetadataCallback callback) override;
  void FetchAllSavedGames(DataSource source, ListCallback callback) override;
  void Delete(const SavedGameMetadata& game, StatusCallback callback) override;
};

}  // namespace engine
