#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gameservices/GameServices.h"
#include "engine/gameservices/SavedGames.h"

namespace engine {

// In-memory game services for tests: saved games kept in a map, a switchable sign-in, a status
// that can be injected per kind of request, and a record of every commit. Like the real
// services it answers on a later pump of the main thread, and refuses everything with
// AuthenticationError while signed out.
class FakeGameServices final : public GameServices, public SavedGames {
 public:
  enum class Request { Open, Read, Commit, FetchAll, Delete };

  struct Commit {
    std::string fileName;
    SavedGameMetadataUpdate update;
    Bytes data;
  };

  bool IsSignedIn() const override { return signedIn_; }
  SavedGames& savedGames() override { return *this; }
  void SetSignedIn(bool signedIn) { signedIn_ = signedIn; }

  // Every later request of that kind answers this status (Success by default) and, unless it is
  // Success, changes nothing.
  void SetStatus(Request request, Status status);

  // The stored bytes as text; none when no saved game has that name.
  std::optional<std::string> Text(const std::string& fileName) const;
  // Creates or replaces a saved game without a commit record.
  void Put(const std::string& fileName, std::string_view text);
  const std::vector<Commit>& commits() const { return commits_; }
  int RequestCount(Request request) const;

  void OpenWithAutomaticConflictResolution(const std::string& fileName, DataSource source,
                                           ConflictResolution strategy, MetadataCallback callback) override;
  void ReadBinaryData(const SavedGameMetadata& game, DataCallback callback) override;
  void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, Bytes data,
                    MetadataCallback callback) override;
  void FetchAllSavedGames(DataSource source, ListCallback callback) override;
  void Delete(const SavedGameMetadata& game, StatusCallback callback) override;

 private:
  struct Stored {
    SavedGameMetadata metadata;
    Bytes data;
  };
  // The status this request answers, counted as made.
  Status answerFor(Request request);

  bool signedIn_ = false;
  std::map<Request, Status> statuses_;
  std::map<Request, int> requests_;
  std::map<std::string, Stored> games_;
  std::vector<Commit> commits_;
};

}  // namespace engine
