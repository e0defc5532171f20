#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/input/ActionReading.h"

namespace engine {

// Reads a record made by InputRecorder and hands out its steps in order. Steps are read from
// the file as the replay reaches them, so a long record is never held whole.
class InputReplayer {
 public:
  using Readings = std::vector<std::vector<ActionReading>>;  // [player][action]

  // False (logged) for a missing or damaged file, one made with other actions or players, or one
  // whose first step is already damaged or missing.
  bool Load(const std::string& path, const std::vector<int>& actionIds, const std::vector<int>& playerIds);

  // The readings of a step, or nullptr past the end. Steps are asked for in order: the last one
  // handed out again, or a later one.
  const Readings* Step(long long index);
  // True once the record has ended before this step: a damaged line ends it too (logged).
  bool EndsBefore(long long index) const { return ended_ && index >= read_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }

 private:
  // The next step into current_; false at the end of the file or at a damaged line.
  bool readNext();

  std::ifstream in_;
  std::string path_;
  std::size_t actionCount_ = 0;
  std::size_t playerCount_ = 0;
  long long lineNumber_ = 0;
  long long read_ = 0;  // steps read so far; current_ holds step read_ - 1
  bool ended_ = false;
  Readings current_;
  float fixedDeltaTime_ = 0.02f;
};

}  // namespace engine
