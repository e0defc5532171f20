#pragma once

#include <string>
#include <string_view>

namespace engine {

// Where the game keeps its stored data and finds its content. Safe to call from any thread.
class Paths {
 public:
  // The persistent data directory, always with one trailing separator, so that a document's
  // name appended to it lands inside the directory. By default SDL's preference path for the
  // game (which SDL gives with its separator); created when missing.
  static std::string PersistentDataPath();
  // The --data-dir override; it gets its trailing separator; the directory is created.
  static void SetPersistentDataPath(std::string path);

  // The override if set, else "content" beside the running binary, else the source tree's.
  static std::string ContentPath();
  static void SetContentPath(std::string path);
  static std::string ContentFile(std::string_view relative);
  static std::string StreamingAssetsPath();
};

}  // namespace engine
