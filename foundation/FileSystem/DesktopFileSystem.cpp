/*
 * Stores each document as a local file whose JSON is wrapped in a small container: a marker, the
 * length and then the text. Writing wraps the JSON and replaces the file, while reading checks the
 * container before the parser sees anything. All of it runs on the calling thread, so the returned
 * tasks are already complete.
 */
#include "foundation/FileSystem/DesktopFileSystem.h"

#include <charconv>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"

namespace Velmora {

std::string DesktopFileSystem::FileExtension() const { return std::string(k_Extension); }

std::string DesktopFileSystem::BaseDirectory() const { return engine::Paths::PersistentDataPath(); }

std::string DesktopFileSystem::GetFullPath(const std::string& filePath, const std::string& fileName) const {
  // Joined as a path: the data directory already ends in its separator.
  if (filePath.empty() || filePath.back() == '/') return filePath + fileName;
  // Both "/data" and "/data/" with "a" give "/data/a".
  return filePath + "/" + fileName;
}

engine::Task<bool> DesktopFileSystem::FileExists(std::string filePath, std::string fileName) {
  return engine::Task<bool>::FromResult(engine::Files::Exists(GetFullPath(filePath, fileName)));
}

void DesktopFileSystem::DeleteFile(std::string filePath, std::string fileName) {
  const std::string path = GetFullPath(filePath, fileName);
  // Deleting a document that does not exist does nothing.
  if (engine::Files::Exists(path)) engine::Files::Delete(path);
}

// The length counts bytes, not characters: {"a":1} is stored as the marker, "7", a line break and
// those 7 bytes.
std::string DesktopFileSystem::Wrap(std::string_view json) {
  return std::string(k_Magic) + std::to_string(json.size()) + "\n" + std::string(json);
}

// Reverses Wrap. The json output is assigned only on success and the error only on failure.
bool DesktopFileSystem::Unwrap(std::string_view content, std::string& json, std::string& error) {
  if (content.substr(0, k_Magic.size()) != k_Magic) {
    error = "not a document container";
    return false;
  }
  content.remove_prefix(k_Magic.size());
  const std::size_t lineEnd = content.find('\n');
  std::size_t length = 0;
  // Without a line break the range is empty and no number is found. The end pointer must reach the
  // line break, so "7x" is refused although it starts with a number.
  const auto parsed = std::from_chars(content.data(), content.data() + (lineEnd == std::string_view::npos ? 0 : lineEnd), length);
  if (lineEnd == std::string_view::npos || parsed.ec != std::errc() || parsed.ptr != content.data() + lineEnd) {
    error = "the document container's header is damaged";
    return false;
  }
  content.remove_prefix(lineEnd + 1);
  // Catches both a cut-off file and extra bytes at the end: a header of 7 followed by 5 bytes is
  // refused.
  if (content.size() != length) {
    error = "the document container holds " + std::to_string(content.size()) + " bytes, expected " + std::to_string(length);
    return false;
  }
  json.assign(content);
  return true;
}

engine::Task<void> DesktopFileSystem::ReadDocument(std::string filePath, std::string fileName, Parser parse) {
  const std::string path = GetFullPath(filePath, fileName);
  engine::Files::ReadResult read = engine::Files::Read(path);
  if (read.status == engine::Files::ReadResult::Status::Missing) return engine::Task<void>::Completed();
  if (read.status == engine::Files::ReadResult::Status::Error) {
    return engine::Task<void>::FromError(std::make_exception_ptr(std::runtime_error("Could not read " + path + ": " + read.error)));
  }
  std::string json;
  std::string error;
  bool repaired = false;
  // The parser runs only if unwrapping worked, and whichever step fails supplies the error text.
  // The failure is logged and the task still succeeds.
  if (!Unwrap(read.text, json, error) || !parse(json, path, error, repaired)) {
    engine::Log::Error("Failed to load file at: " + path + " Exception:" + error);
  }
  return engine::Task<void>::Completed();
}

void DesktopFileSystem::WriteDocument(std::string filePath, std::string fileName, std::string json) {
  const std::string path = GetFullPath(filePath, fileName);
  // The directory must exist before the file can be written, so a failure there skips the write;
  // both cases share one message.
  if (!engine::Files::CreateDirectories(filePath) || !engine::Files::WriteAtomic(path, Wrap(json))) {
    engine::Log::Error("Failed to write binary data: could not write " + path);
  }
}

}  // namespace Velmora
