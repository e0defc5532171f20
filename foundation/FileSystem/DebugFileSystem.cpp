/*
 * Keeps documents as bare JSON text, without the container that the desktop store puts around
 * them. Paths, existence checks and deletion come from the base class. Reading and writing finish
 * before the call returns, so the tasks handed back are already complete.
 */
#include "foundation/FileSystem/DebugFileSystem.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/files/Files.h"

namespace Velmora {

std::string DebugFileSystem::FileExtension() const { return std::string(k_Extension); }

engine::Task<void> DebugFileSystem::ReadDocument(std::string filePath, std::string fileName, Parser parse) {
  const std::string path = GetFullPath(filePath, fileName);
  engine::Files::ReadResult read = engine::Files::Read(path);
  if (read.status == engine::Files::ReadResult::Status::Missing) return engine::Task<void>::Completed();
  if (read.status == engine::Files::ReadResult::Status::Error) {
    return engine::Task<void>::FromError(std::make_exception_ptr(std::runtime_error("Could not read " + path + ": " + read.error)));
  }
  std::string error;
  bool repaired = false;
  // Rejected text is logged, yet the task still succeeds and the file stays as it is.
  if (!parse(read.text, path, error, repaired)) engine::Log::Error("Failed to load file at: " + path + " Exception: " + error);
  return engine::Task<void>::Completed();
}

void DebugFileSystem::WriteDocument(std::string filePath, std::string fileName, std::string json) {
  const std::string path = GetFullPath(filePath, fileName);
  // Our own compact text always parses; should it not, it is stored as it is.
  std::string indented = json;
  try {
    // Parsing and dumping again puts each member on its own line, indented by two spaces, and
    // sorts object keys by name.
    indented = nlohmann::json::parse(json).dump(2);
  } catch (const nlohmann::json::exception&) {
  }
  if (engine::Files::CreateDirectories(filePath)) engine::Files::WriteAtomic(path, indented);
}

}  // namespace Velmora
