/*
 * Stores each document as a cloud saved game or as a local file, choosing by the sign-in state at
 * the moment of the call. The calls of the file-system interface build the full path and hand the
 * work to a queue under a key naming the store and the document, so the work may run later than
 * the call. Local work goes to background tasks, while cloud work turns the service's callbacks
 * into tasks and chains open with load, commit or delete. Reads pass the text to the caller's
 * parser and preserve the original when it was rejected or repaired.
 */
#include "foundation/FileSystem/AndroidFileSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TaskScheduler.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/gameservices/GameServices.h"
#include "foundation/FileSystem/DeviceTime.h"

namespace Velmora {
namespace {

using engine::SavedGameMetadata;
using engine::SavedGames;
using Status = SavedGames::Status;

// Packs the status as an exception pointer instead of throwing it, because the service's callbacks
// must pass the failure into a task that somebody else awaits.
std::exception_ptr failed(Status status) {
  return std::make_exception_ptr(std::runtime_error("Failed: " + std::string(SavedGames::StatusName(status))));
}

// Queue keys: a local file and a saved game of the same text are different documents.
std::string localKey(const std::string& path) { return "file:" + path; }
std::string cloudKey(const std::string& name) { return "saved-game:" + name; }

// An exception pointer can only be read by throwing and catching what it holds. The pointer must
// not be null, and both callers check that first.
std::string errorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

// The coroutines below name every task before awaiting it: GCC 12 can destroy the temporaries
// of an awaited expression (a lambda, a by-value argument) twice.

AndroidFileSystem::AndroidFileSystem(PlayedTimeSource playedTimeSource) : playedTime(std::move(playedTimeSource)) {}

std::string AndroidFileSystem::FileExtension() const { return std::string(k_Extension); }

// A saved game has no directory, so the base is empty while signed in and the document's name
// alone identifies it.
std::string AndroidFileSystem::BaseDirectory() const {
  return signedIn() ? std::string() : engine::Paths::PersistentDataPath();
}

// Deliberately no separator: a local document lies beside the data directory, its name
// beginning with the directory's own, which is where the game has always kept them.
std::string AndroidFileSystem::GetFullPath(const std::string& filePath, const std::string& fileName) const {
  // For example, "/data/files" and "save.json" give "/data/filessave.json", while the empty base
  // of a signed-in player gives just "save.json".
  return filePath + fileName;
}

bool AndroidFileSystem::signedIn() { return engine::GameServices::Current().IsSignedIn(); }

// The sign-in state is read once, so the queue key and the lookup agree on the store even if the
// player signs in or out while the check waits. Queued operations return no value, so the result
// travels through a shared bool that both the operation and this coroutine keep alive.
engine::Task<bool> AndroidFileSystem::FileExists(std::string filePath, std::string fileName) {
  const std::string fullPath = GetFullPath(filePath, fileName);
  const bool cloud = signedIn();
  auto answer = std::make_shared<bool>(false);
  std::string key = cloud ? cloudKey(fullPath) : localKey(fullPath);
  DocumentQueue::Operation check = [this, cloud, fullPath, answer] { return existsInto(cloud, fullPath, answer); };
  engine::Task<void> queued = queue.Run(std::move(key), std::move(check));
  co_await queued;
  co_return *answer;
}

// Picks the store now and returns the queue's task. A read called after a write of the same
// document in the same store therefore waits for that write.
engine::Task<void> AndroidFileSystem::ReadDocument(std::string filePath, std::string fileName, Parser parse) {
  const std::string fullPath = GetFullPath(filePath, fileName);
  if (signedIn()) {
    // The parser and the path are captured by copy because the operation can run after this call
    // has returned.
    return queue.Run(cloudKey(fullPath), [this, fullPath, parse] { return readCloud(fullPath, parse); });
  }
  return queue.Run(localKey(fullPath), [this, fullPath, parse] { return readLocal(fullPath, parse); });
}

void AndroidFileSystem::WriteDocument(std::string filePath, std::string fileName, std::string json) {
  const std::string fullPath = GetFullPath(filePath, fileName);
  // Nobody awaits a write: its failure is reported here, to the log and to the game.
  if (signedIn()) {
    // The write task is created inside the operation, not before it, so that writing cannot begin
    // ahead of the document's turn in the queue.
    queue.Run(cloudKey(fullPath), [this, fullPath, json = std::move(json)] {
      return reportingFailure(fullPath, writeCloud(fullPath, json));
    });
  } else {
    queue.Run(localKey(fullPath), [this, filePath, fullPath, json = std::move(json)] {
      return reportingFailure(fullPath, writeLocal(filePath, fullPath, json));
    });
  }
}

// Awaits the write and turns its exception into a report, so that a failed write does not fail the
// queued operation.
engine::Task<void> AndroidFileSystem::reportingFailure(std::string document, engine::Task<void> writing) {
  std::exception_ptr error;
  try {
    co_await writing;
  } catch (...) {
    error = std::current_exception();
  }
  if (!error) {
    // A success makes the document reportable again: failure, failure, success, failure gives two
    // reports, for the first and the last failure.
    failingWrites.erase(document);
    co_return;
  }
  // Said once per document until a write of it works again: every later save would repeat it.
  if (!failingWrites.insert(document).second) co_return;
  const std::string reason = errorText(error);
  engine::Log::Error("Android FileSystem - Could not save " + document + ": " + reason + "; play goes on, unsaved");
  if (OnWriteFailed) OnWriteFailed(document, reason);
}

// Queued under the same keys as reads and writes, so a delete called after a write removes what
// that write stored. The call does not wait for the deletion.
void AndroidFileSystem::DeleteFile(std::string filePath, std::string fileName) {
  const std::string fullPath = GetFullPath(filePath, fileName);
  if (signedIn()) {
    queue.Run(cloudKey(fullPath), [this, fullPath] { return deleteCloud(fullPath); });
  } else {
    queue.Run(localKey(fullPath), [this, fullPath] { return deleteLocal(fullPath); });
  }
}

// The answer starts as false and is only ever raised to true. In the cloud case the names of all
// saved games are compared with the path; if the list cannot be fetched, the task fails, which
// keeps "unknown" apart from "does not exist".
engine::Task<void> AndroidFileSystem::existsInto(bool cloud, std::string path, std::shared_ptr<bool> answer) {
  if (!cloud) {
    engine::Task<bool> checking = engine::TaskScheduler::Get().RunInBackground([path] { return engine::Files::Exists(path); });
    *answer = co_await checking;
    co_return;
  }
  engine::Task<std::vector<SavedGameMetadata>> listing = GetAllSaveMetadata(SavedGames::DataSource::ReadCacheOrNetwork);
  std::vector<SavedGameMetadata> games = co_await listing;
  for (const SavedGameMetadata& game : games) {
    if (game.fileName == path) *answer = true;
  }
}

// --- local files ---

engine::Task<void> AndroidFileSystem::readLocal(std::string path, Parser parse) {
  engine::Task<engine::Files::ReadResult> reading =
      engine::TaskScheduler::Get().RunInBackground([path] { return engine::Files::Read(path); });
  engine::Files::ReadResult read = co_await reading;
  // A missing file is not an error: the task completes without calling the parser, so the caller
  // keeps whatever it had before the read.
  if (read.status == engine::Files::ReadResult::Status::Missing) co_return;
  if (read.status == engine::Files::ReadResult::Status::Error) {
    throw std::runtime_error("Android FileSystem - Could not read " + path + ": " + read.error);
  }
  std::string error;
  bool repaired = false;
  // There are three outcomes: text accepted as it stands leaves the file alone, text accepted
  // after repairs gets a copy of the original, and rejected text has its file moved aside. The
  // last two are awaited within this queued read, so a later write of the document cannot replace
  // the original before it is preserved.
  if (parse(read.text, path, error, repaired)) {
    if (!repaired) co_return;
    engine::Task<void> copying = keepOriginalLocal(path, std::move(read.text));
    co_await copying;
    co_return;
  }
  engine::Log::Error("Failed to load file at: " + path + " Exception:" + error);
  engine::Task<void> keeping = keepAsideLocal(path);
  co_await keeping;
}

// The background work hands back its error as a string, with empty meaning success, and the
// exception is raised only after the await.
engine::Task<void> AndroidFileSystem::writeLocal(std::string directory, std::string path, std::string json) {
  engine::Task<std::string> writing = engine::TaskScheduler::Get().RunInBackground([directory, path, json] {
    std::string error;
    if (!directory.empty() && !engine::Files::Exists(directory) && !engine::Files::CreateDirectories(directory, &error)) {
      return error;
    }
    // A failed write that brings no message needs a text here, since an empty string would be
    // taken for success below.
    if (!engine::Files::WriteAtomic(path, json, &error)) return error.empty() ? std::string("the write failed") : error;
    return std::string();
  });
  const std::string error = co_await writing;
  if (!error.empty()) throw std::runtime_error(error);
}

// A file that is already gone counts as deleted, so a repeated delete does not fail.
engine::Task<void> AndroidFileSystem::deleteLocal(std::string path) {
  engine::Task<bool> deleting = engine::TaskScheduler::Get().RunInBackground(
      [path] { return !engine::Files::Exists(path) || engine::Files::Delete(path); });
  const bool deleted = co_await deleting;
  if (!deleted) throw std::runtime_error("Android FileSystem - Failed to delete file at: " + path);
}

// Renames the file instead of copying it, so "save.json" becomes "save.json.corrupt" and the next
// read finds the document missing rather than unreadable.
engine::Task<void> AndroidFileSystem::keepAsideLocal(std::string path) {
  const std::string aside = path + std::string(k_AsideSuffix);
  engine::Task<bool> renaming =
      engine::TaskScheduler::Get().RunInBackground([path, aside] { return engine::Files::Rename(path, aside); });
  const bool kept = co_await renaming;
  if (!kept) throw std::runtime_error("Android FileSystem - The unreadable document " + path + " could not be kept aside");
  engine::Log::Error("Android FileSystem - Kept the unreadable document aside as " + aside);
}

// Writes a copy instead of renaming, because the document itself remains in use. The text is the
// one already read, so the file is not read a second time.
engine::Task<void> AndroidFileSystem::keepOriginalLocal(std::string path, std::string text) {
  const std::string copy = path + std::string(k_OriginalSuffix);
  engine::Task<bool> copying = engine::TaskScheduler::Get().RunInBackground(
      [copy, text = std::move(text)] { return engine::Files::WriteAtomic(copy, text); });
  const bool kept = co_await copying;
  if (!kept) throw std::runtime_error("Android FileSystem - The repaired document " + path + " could not be copied aside");
  engine::Log::Warning("Android FileSystem - " + path + " was repaired while reading; its original text is kept as " + copy);
}

// --- cloud saved games ---

engine::SavedGameMetadataUpdate AndroidFileSystem::metadataUpdate() const {
  // Whole seconds, cut toward zero; nothing sensible to report for a time that is not a
  // non-negative number, or before any run has checkpoint statistics.
  std::optional<float> seconds = playedTime ? playedTime() : std::nullopt;
  long long whole = 0;
  if (seconds && std::isfinite(*seconds) && *seconds > 0.0f) {
    // Converting a floating-point value too large for the integer type is undefined, hence the
    // cap, which lies below the long long limit of about 9.2e18. A time of 12.9 gives 12, and 1e20
    // gives 9000000000000000.
    whole = static_cast<long long>(std::min(static_cast<double>(*seconds), 9.0e15));
  }
  return engine::SavedGameMetadataUpdate{std::chrono::seconds(whole), "Saved at " + DeviceTime::Now()};
}

// Follows the same three outcomes as readLocal, but has no branch for a missing document: a failed
// open or load fails the read before the parser is called.
engine::Task<void> AndroidFileSystem::readCloud(std::string name, Parser parse) {
  engine::Task<SavedGameMetadata> opening = OpenFileAsync(name);
  SavedGameMetadata game = co_await opening;
  engine::Task<SavedGames::Bytes> loading = LoadGameDataAsync(game);
  SavedGames::Bytes data = co_await loading;
  // The text is a copy, which leaves the bytes whole so that they can be moved into the preserved
  // saved game below.
  const std::string text(data.begin(), data.end());
  std::string error;
  bool repaired = false;
  if (parse(text, name, error, repaired)) {
    if (!repaired) co_return;
    engine::Task<void> copying = keepAsideCloud(name, std::move(data), std::string(k_OriginalSuffix));
    co_await copying;
    co_return;
  }
  engine::Log::Error("Android FileSystem - Failed to load file at: " + name + " Exception: " + error);
  // Unlike the local case, the rejected saved game also stays under its own name, because only a
  // copy is made.
  engine::Task<void> keeping = keepAsideCloud(name, std::move(data), std::string(k_AsideSuffix));
  co_await keeping;
}

// Opening comes first because the commit takes the metadata that it returns. An exception from
// either step ends up in reportingFailure.
engine::Task<void> AndroidFileSystem::writeCloud(std::string name, std::string json) {
  engine::Task<SavedGameMetadata> opening = OpenFileAsync(name);
  SavedGameMetadata game = co_await opening;
  // The played time is the one at the moment the open answered.
  engine::Task<SavedGameMetadata> committing =
      CommitDataAsync(std::move(game), metadataUpdate(), SavedGames::Bytes(json.begin(), json.end()));
  co_await committing;
}

// Deletion also works on opened metadata, so a failed open ends the task before any delete request
// is made.
engine::Task<void> AndroidFileSystem::deleteCloud(std::string name) {
  engine::Task<SavedGameMetadata> opening = OpenFileAsync(name);
  SavedGameMetadata game = co_await opening;
  engine::TaskCompletionSource<void> source;
  engine::GameServices::Current().savedGames().Delete(game, [source](Status status) mutable {
    if (status == Status::Success) {
      source.SetResult();
    } else {
      source.SetException(failed(status));
    }
  });
  engine::Task<void> deleting = source.GetTask();
  co_await deleting;
}

// Serves both suffixes, for rejected and for repaired documents. It calls the service directly and
// not through the queue, because the read awaiting it still holds the document's turn; queueing
// under the same key would make the read wait for itself.
engine::Task<void> AndroidFileSystem::keepAsideCloud(std::string name, SavedGames::Bytes data, std::string suffix) {
  const std::string aside = name + suffix;
  std::exception_ptr error;
  try {
    engine::Task<SavedGameMetadata> opening = OpenFileAsync(aside);
    SavedGameMetadata game = co_await opening;
    engine::Task<SavedGameMetadata> committing = CommitDataAsync(std::move(game), metadataUpdate(), std::move(data));
    co_await committing;
  } catch (...) {
    // The error is held until after the handler, then thrown again with the document's name in
    // front, since the service's status alone does not say which document was concerned.
    error = std::current_exception();
  }
  if (error) {
    throw std::runtime_error("Android FileSystem - The document " + name + " could not be kept aside: " +
                             errorText(error));
  }
  // The suffix tells the cases apart: rejected content is logged as an error, a repaired document
  // only as a warning.
  if (suffix == k_AsideSuffix) {
    engine::Log::Error("Android FileSystem - Kept the unreadable document aside as " + aside);
  } else {
    engine::Log::Warning("Android FileSystem - " + name + " was repaired while reading; its original text is kept as " + aside);
  }
}

engine::Task<SavedGameMetadata> AndroidFileSystem::OpenFileAsync(std::string fullPath) {
  // Asked again here because the store was chosen when the operation was queued, and the player
  // may have signed out before its turn came.
  if (!signedIn()) return engine::Task<SavedGameMetadata>::FromError(failed(Status::AuthenticationError));
  // The callback can answer after this function has returned, so it holds its own copy of the
  // source. This relies on copies sharing one result, which the returned task then delivers.
  engine::TaskCompletionSource<SavedGameMetadata> source;
  engine::GameServices::Current().savedGames().OpenWithAutomaticConflictResolution(
      fullPath, SavedGames::DataSource::ReadCacheOrNetwork, SavedGames::ConflictResolution::UseMostRecentlySaved,
      [source](Status status, SavedGameMetadata game) mutable {
        if (status == Status::Success) {
          source.SetResult(std::move(game));
        } else {
          source.SetException(failed(status));
        }
      });
  return source.GetTask();
}

// Expects metadata from OpenFileAsync, which is what readCloud passes.
engine::Task<SavedGames::Bytes> AndroidFileSystem::LoadGameDataAsync(SavedGameMetadata game) {
  engine::TaskCompletionSource<SavedGames::Bytes> source;
  engine::GameServices::Current().savedGames().ReadBinaryData(game, [source](Status status, SavedGames::Bytes data) mutable {
    if (status == Status::Success) {
      source.SetResult(std::move(data));
    } else {
      source.SetException(failed(status));
    }
  });
  return source.GetTask();
}

// The callers here open the saved game anew for every commit and use the result only to learn
// whether it succeeded, not for the metadata it carries.
engine::Task<SavedGameMetadata> AndroidFileSystem::CommitDataAsync(SavedGameMetadata game,
                                                                   engine::SavedGameMetadataUpdate update,
                                                                   SavedGames::Bytes data) {
  engine::TaskCompletionSource<SavedGameMetadata> source;
  engine::GameServices::Current().savedGames().CommitUpdate(
      game, update, std::move(data), [source](Status status, SavedGameMetadata committed) mutable {
        if (status == Status::Success) {
          source.SetResult(std::move(committed));
        } else {
          source.SetException(failed(status));
        }
      });
  return source.GetTask();
}

// An empty list is a success and means that there are no saved games; a failed fetch fails the
// task instead. Unlike OpenFileAsync, this makes no sign-in check of its own.
engine::Task<std::vector<SavedGameMetadata>> AndroidFileSystem::GetAllSaveMetadata(SavedGames::DataSource source) {
  engine::TaskCompletionSource<std::vector<SavedGameMetadata>> answer;
  engine::GameServices::Current().savedGames().FetchAllSavedGames(
      source, [answer](Status status, std::vector<SavedGameMetadata> games) mutable {
        if (status == Status::Success) {
          answer.SetResult(std::move(games));
        } else {
          answer.SetException(failed(status));
        }
      });
  return answer.GetTask();
}

}  // namespace Velmora
