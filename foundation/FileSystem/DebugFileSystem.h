#pragma once

#include <string>
#include <string_view>

#include "foundation/FileSystem/DesktopFileSystem.h"

namespace Velmora {

// The desktop store with plain, indented JSON files, for reading documents by eye. Nothing in
// the game constructs it.
class DebugFileSystem final : public DesktopFileSystem {
 public:
  std::string FileExtension() const override;

 protected:
  engine::Task<void> ReadDocument(std::string filePath, std::string fileName, Parser parse) override;
  void WriteDocument(std::string filePath, std::string fileName, std::string json) override;

 private:
  static constexpr std::string_view k_Extension = ".json";
};

}  // namespace Velmora
