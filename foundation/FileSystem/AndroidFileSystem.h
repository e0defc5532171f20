#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Task.h"
#include "engine/gameservices/SavedGameMetadata.h"
#include "engine/gameservices/SavedGameMetadataUpdate.h"
#include "engine/gameservices/SavedGames.h"
#include "foundation/FileSystem/DocumentQueue.h"
#include "foundation/FileSystem/IFileSystem.h"

namespace Velmora {

// The store the game runs on: each document is a cloud saved game while the player is signed
// in to the game services, and a local file otherwise; every operation asks anew. A local
// document's path is the persistent data directory path immediately followed by the document
// name. Operations on one document run in call order; local writes replace the file in one step.
class AndroidFileSystem final : public IFileSystem {
 public:
  // The run's checkpoint time in seconds, which every cloud commit reports as played time;
  // none while no run has checkpoint statistics (then 0 s is reported).
  using PlayedTimeSource = std::function<std::optional<float>()>;

  explicit AndroidFileSystem(PlayedTimeSource playedTime = {});

  std::string FileExtension() const override;
  std::string BaseDirectory() const override;
  std::string GetFullPath(const std::string& filePath, const std::string& fileName) const override;
  engine::Task<bool> FileExists(std::string filePath, std::string fileName) override;
  void DeleteFile(std::string filePath, std::string fileName) override;

  // The saved-game requests as awaitable results. A status other than Success fails the task
  // with "Failed: <status name>". Opening while signed out makes no request and fails at once.
  engine::Task<engine::SavedGameMetadata> OpenFileAsync(std::string fullPath);
  engine::Task<engine::SavedGames::Bytes> LoadGameDataAsync(engine::SavedGameMetadata game);
  engine::Task<engine::SavedGameMetadata> CommitDataAsync(engine::SavedGameMetadata game,
                                                          engine::SavedGameMetadataUpdate update,
                                                          engine::SavedGames::Bytes data);
  engine::Task<std::vector<engine::SavedGameMetadata>> GetAllSaveMetadata(engine::SavedGames::DataSource source);

 protected:
  engine::Task<void> ReadDocument(std::string filePath, std::string fileName, Parser parse) override;
  void WriteDocument(std::string filePath, std::string fileName, std::string json) override;

 private:
  static constexpr std::string_view k_Extension = ".json";
  static constexpr std::string_view k_AsideSuffix = ".corrupt";
  // A document the reader had to repair (a value dropped or replaced) is copied here as it
  // was, before the repaired save can be written over it.
  static constexpr std::string_view k_OriginalSuffix = ".original";

  static bool signedIn();
  engine::SavedGameMetadataUpdate metadataUpdate() const;

  engine::Task<void> existsInto(bool cloud, std::string path, std::shared_ptr<bool> answer);
  engine::Task<void> readLocal(std::string path, Parser parse);
  engine::Task<void> readCloud(std::string name, Parser parse);
  engine::Task<void> writeLocal(std::string directory, std::string path, std::string json);
  engine::Task<void> writeCloud(std::string name, std::string json);
  engine::Task<void> deleteLocal(std::string path);
  // Awaits the write; a failure is logged and handed to OnWriteFailed instead of failing a task
  // that nobody awaits.
  engine::Task<void> reportingFailure(std::string document, engine::Task<void> writing);
  engine::Task<void> deleteCloud(std::string name);
  // An unparsable document is copied to its name plus ".corrupt" before anything can replace
  // it; when that fails, so does the read, and the document stays as it is.
  engine::Task<void> keepAsideLocal(std::string path);
  // The same for a saved game, kept as another saved game named with the suffix.
  engine::Task<void> keepAsideCloud(std::string name, engine::SavedGames::Bytes data, std::string suffix);
  // A repaired document's text is copied to its name plus ".original"; when that fails, so
  // does the read, and nothing writes over the document.
  engine::Task<void> keepOriginalLocal(std::string path, std::string text);

  PlayedTimeSource playedTime;
  DocumentQueue queue;
  std::set<std::string> failingWrites;  // documents whose last write failed (already reported)
};

}  // namespace Velmora
