#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/input/ActionReading.h"

namespace engine {

// Writes what every player read in each physics step, one line per step (JSON lines, after a
// header that names the actions and players), so a run can be replayed headless.
class InputRecorder {
 public:
  static constexpr const char* k_Format = "velmora-input-record";
  static constexpr int k_Version = 1;

  // False (logged) when the file cannot be written.
  bool Open(const std::string& path, const std::vector<int>& actionIds, const std::vector<int>& playerIds, float fixedDeltaTime);
  // readings[player][action], in the header's orders.
  void WriteStep(long long step, const std::vector<std::vector<ActionReading>>& readings);
  void Close();
  bool isOpen() const { return out_.is_open(); }

 private:
  std::ofstream out_;
  std::string path_;
};

}  // namespace engine
