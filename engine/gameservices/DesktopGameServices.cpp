#include "engine/gameservices/DesktopGameServices.h"

#include <utility>

#include "engine/core/TaskScheduler.h"

namespace engine {
namespace {
constexpr SavedGames::Status k_Refused = SavedGames::Status::AuthenticationError;
}  // namespace

void DesktopGameServices::OpenWithAutomaticConflictResolution(const std::string& /*fileName*/, DataSource /*source*/,
                                                              ConflictResolution /*strategy*/,
                                                              MetadataCallback callback) {
  TaskScheduler::Get().Post([callback = std::move(callback)] { callback(k_Refused, SavedGameMetadata{}); });
}

void DesktopGameServices::ReadBinaryData(const SavedGameMetadata& /*game*/, DataCallback callback) {
  TaskScheduler::Get().Post([callback = std::move(callback)] { callback(k_Refused, Bytes{}); });
}

void DesktopGameServices::CommitUpdate(const SavedGameMetadata& /*game*/, const SavedGameMetadataUpdate& /*update*/,
                                       Bytes /*data*/, MetadataCallback callback) {
  TaskScheduler::Get().Post([callback = std::move(callback)] { callback(k_Refused, SavedGameMetadata{}); });
}

void DesktopGameServices::FetchAllSavedGames(DataSource /*source*/, ListCallback callback) {
  TaskScheduler::Get().Post([callback = std::move(callback)] { callback(k_Refused, {}); });
}

void DesktopGameServices::Delete(const SavedGameMetadata& /*game*/, StatusCallback callback) {
  TaskScheduler::Get().Post([callback = std::move(callback)] { callback(k_Refused); });
}

}  // namespace engine
