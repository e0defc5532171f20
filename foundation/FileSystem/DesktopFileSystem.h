#pragma once

#include <string>
#include <string_view>

#include "foundation/FileSystem/IFileSystem.h"

namespace Velmora {

// A store of local files joined to the data directory with a path separator, each holding the
// document's JSON text in a small container. Nothing in the game constructs it. Its operations
// run at once and hand back finished tasks.
class DesktopFileSystem : public IFileSystem {
 public:
  std::string FileExtension() const override;
  std::string BaseDirectory() const override;
  std::string GetFullPath(const std::string& filePath, const std::string& fileName) const override;
  engine::Task<bool> FileExists(std::string filePath, std::string fileName) override;
  void DeleteFile(std::string filePath, std::string fileName) override;

  // The container: a header line naming the format and the text's length, then the text.
  static std::string Wrap(std::string_view json);
  // The text inside a container; false, with the reason, when it is not one or is cut short.
  static bool Unwrap(std::string_view content, std::string& json, std::string& error);

 protected:
  engine::Task<void> ReadDocument(std::string filePath, std::string fileName, Parser parse) override;
  void WriteDocument(std::string filePath, std::string fileName, std::string json) override;

 private:
  static constexpr std::string_view k_Extension = ".sav";
  static constexpr std::string_view k_Magic = "VELMORA-DOCUMENT 1 ";
};

}  // namespace Velmora
