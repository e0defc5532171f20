#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Task.h"
#include "foundation/FileSystem/StorableDocument.h"
#include "foundation/Model/SaveJson.h"

namespace Velmora {

// Keeps the game's named documents and hides where they live. Callers pass the store's own
// BaseDirectory with every document name. Reads and existence tests are awaited; writes and
// deletes return at once and report their failures only to the log.
class IFileSystem {
 public:
  // Fills the caller's value from a document's text; false, with the reason, when the text
  // cannot be parsed. `repaired` tells that the reader had to drop or replace a value, so the
  // text it read is no longer what would be written back; its warnings name `document`.
  using Parser = std::function<bool(std::string_view text, const std::string& document, std::string& error, bool& repaired)>;

  IFileSystem() = default;
  IFileSystem(const IFileSystem&) = delete;
  IFileSystem& operator=(const IFileSystem&) = delete;
  virtual ~IFileSystem() = default;

  virtual std::string FileExtension() const = 0;
  virtual std::string BaseDirectory() const = 0;
  virtual std::string GetFullPath(const std::string& filePath, const std::string& fileName) const = 0;
  virtual engine::Task<bool> FileExists(std::string filePath, std::string fileName) = 0;

  // None when the document is absent, empty, null or cannot be parsed; other failures (the
  // document exists but cannot be read) fail the task.
  template <StorableDocument T>
  engine::Task<std::optional<T>> ReadFile(std::string filePath, std::string fileName);

  // The document gets the value as it is now; the storing finishes later.
  template <StorableDocument T>
  void WriteFile(const std::string& filePath, const std::string& fileName, const T& dataToWrite) {
    WriteDocument(filePath, fileName, dataToWrite.ToJson());
  }

  virtual void DeleteFile(std::string filePath, std::string fileName) = 0;

  // Told, on the main thread, when a document could not be written, with the system's reason;
  // once, until a write of that document works again.
  std::function<void(const std::string& document, const std::string& reason)> OnWriteFailed;

 protected:
  // The halves of ReadFile and WriteFile that need no record type; stores override these.
  virtual engine::Task<void> ReadDocument(std::string filePath, std::string fileName, Parser parse) = 0;
  virtual void WriteDocument(std::string filePath, std::string fileName, std::string json) = 0;
};

template <StorableDocument T>
engine::Task<std::optional<T>> IFileSystem::ReadFile(std::string filePath, std::string fileName) {
  auto value = std::make_shared<std::optional<T>>();
  // Named before the await: GCC 12 can destroy the temporaries of an awaited expression twice.
  Parser parse = [value](std::string_view text, const std::string& document, std::string& error, bool& repaired) {
    SaveJson::ReadingScope reading(document);
    *value = T::FromJson(text, &error);
    repaired = reading.Repairs() > 0;
    return error.empty();
  };
  engine::Task<void> reading = ReadDocument(std::move(filePath), std::move(fileName), std::move(parse));
  co_await reading;
  co_return std::move(*value);
}

}  // namespace Velmora
