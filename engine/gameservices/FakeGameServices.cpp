#include "engine/gameservices/FakeGameServices.h"

#include <utility>

#include "engine/core/TaskScheduler.h"

namespace engine {

void FakeGameServices::SetStatus(Request request, Status status) { statuses_[request] = status; }

std::optional<std::string> FakeGameServices::Text(const std::string& fileName) const {
  auto it = games_.find(fileName);
  if (it == games_.end()) return std::nullopt;
  return std::string(it->second.data.begin(), it->second.data.end());
}

void FakeGameServices::Put(const std::string& fileName, std::string_view text) {
  Stored& stored = games_[fileName];
  stored.metadata.fileName = fileName;
  stored.data.assign(text.begin(), text.end());
}

int FakeGameServices::RequestCount(Request request) const {
  auto it = requests_.find(request);
  return it == requests_.end() ? 0 : it->second;
}

SavedGames::Status FakeGameServices::answerFor(Request request) {
  ++requests_[request];
  if (!signedIn_) return Status::AuthenticationError;
  auto it = statuses_.find(request);
  return it == statuses_.end() ? Status::Success : it->second;
}

void FakeGameServices::OpenWithAutomaticConflictResolution(const std::string& fileName, DataSource /*source*/,
                                                           ConflictResolution /*strategy*/,
                                                           MetadataCallback callback) {
  const Status status = answerFor(Request::Open);
  SavedGameMetadata metadata;
  if (status == Status::Success) {
    Stored& stored = games_[fileName];
    stored.metadata.fileName = fileName;
    metadata = stored.metadata;
  }
  TaskScheduler::Get().Post([callback = std::move(callback), status, metadata] { callback(status, metadata); });
}

void FakeGameServices::ReadBinaryData(const SavedGameMetadata& game, DataCallback callback) {
  Status status = answerFor(Request::Read);
  Bytes data;
  if (status == Status::Success) {
    auto it = games_.find(game.fileName);
    if (it == games_.end()) {
      status = Status::BadInputError;
    } else {
      data = it->second.data;
    }
  }
  TaskScheduler::Get().Post([callback = std::move(callback), status, data = std::move(data)] { callback(status, data); });
}

void FakeGameServices::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, Bytes data,
                                    MetadataCallback callback) {
  const Status status = answerFor(Request::Commit);
  SavedGameMetadata metadata;
  if (status == Status::Success) {
    Stored& stored = games_[game.fileName];
    stored.metadata.fileName = game.fileName;
    stored.metadata.description = update.description;
    stored.metadata.totalTimePlayed = update.playedTime;
    stored.data = data;
    metadata = stored.metadata;
    commits_.push_back(Commit{game.fileName, update, std::move(data)});
  }
  TaskScheduler::Get().Post([callback = std::move(callback), status, metadata] { callback(status, metadata); });
}

void FakeGameServices::FetchAllSavedGames(DataSource /*source*/, ListCallback callback) {
  const Status status = answerFor(Request::FetchAll);
  std::vector<SavedGameMetadata> list;
  if (status == Status::Success) {
    for (const auto& [name, stored] : games_) list.push_back(stored.metadata);
  }
  TaskScheduler::Get().Post([callback = std::move(callback), status, list = std::move(list)] { callback(status, list); });
}

void FakeGameServices::Delete(const SavedGameMetadata& game, StatusCallback callback) {
  const Status status = answerFor(Request::Delete);
  if (status == Status::Success) games_.erase(game.fileName);
  TaskScheduler::Get().Post([callback = std::move(callback), status] { callback(status); });
}

}  // namespace engine
