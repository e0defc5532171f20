#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whole-file access for the game's documents. Safe to call from worker threads.
class Files {
 public:
  struct ReadResult {
    enum class Status { Ok, Missing, Error };
    Status status = Status::Error;
    std::string text;   // the file's bytes when Ok
    std::string error;  // the system's reason when Error
  };

  // Never logs: the caller knows whether a missing file is news.
  static ReadResult Read(const std::string& path);
  // nullopt when missing (silently) or unreadable (logged).
  static std::optional<std::string> ReadText(const std::string& path);

  // Replaces the file in one step: a reader sees the old content or the new, never a part.
  // On failure the target is untouched, no temporary file is left and the reason is logged, or
  // given to *error instead when it is asked for (the caller then says it, once).
  static bool WriteAtomic(const std::string& path, std::string_view content, std::string* error = nullptr);

  // True when anything (file or directory) is at the path.
  static bool Exists(const std::string& path);
  // Deletes a file. True when no file is there afterwards, so deleting a missing file succeeds.
  static bool Delete(const std::string& path);
  // True when the directory exists afterwards. The reason for a failure is logged, or given to
  // *error instead.
  static bool CreateDirectories(const std::string& path, std::string* error = nullptr);
  // Replaces the destination if it exists.
  static bool Rename(const std::string& from, const std::string& to);

  // Deletes the temporary files that interrupted WriteAtomic calls left in the directory:
  // "<document>.tmp.<pid>.<n>" for a document name the predicate accepts, written by a process
  // that is no longer running. Nothing else is touched. Gives how many were deleted.
  static int RemoveStaleTemporaries(const std::string& directory, const std::function<bool(std::string_view document)>& isOurs);

  // Makes WriteAtomic stop once the temporary file is written and flushed, as if the process
  // died there: it returns false and leaves the temporary file behind.
  static void SetFailBeforeRenameForTests(bool fail);
};

}  // namespace engine
