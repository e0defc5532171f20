#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

#include "tests/support/TestDirectory.h"

namespace testsupport {

// A test directory removed when this goes. Declared before a fixture's engine, it is removed
// after the engine has stopped, so a save still being written at the end cannot bring it back.
class ScopedTestDirectory {
 public:
  explicit ScopedTestDirectory(std::string_view prefix) : path_(MakeTestDirectory(prefix)) {}
  ~ScopedTestDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScopedTestDirectory(const ScopedTestDirectory&) = delete;
  ScopedTestDirectory& operator=(const ScopedTestDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
