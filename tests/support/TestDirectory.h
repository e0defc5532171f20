#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A new empty directory of this process's own: ctest runs tests in parallel processes (and CI may
// run two checkouts at once), so fixed names under /tmp would collide.
inline std::filesystem::path MakeTestDirectory(std::string_view prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace testsupport
