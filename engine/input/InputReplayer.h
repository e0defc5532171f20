#pragma once

#include <string>
#include <vector>

#include "engine/input/ActionReading.h"

namespace engine {

// Reads a record made by InputRecorder and hands out its steps in order.
class InputReplayer {
 public:
  // False (logged) for a missing or damaged file, or one made with other actions or players.
  bool Load(const std::string& path, const std::vector<int>& actionIds, const std::vector<int>& playerIds);

  // readings[player][action] of a step, or nullptr past the end.
  const std::vector<std::vector<ActionReading>>* Step(long long index) const;
  long long stepCount() const { return static_cast<long long>(steps_.size()); }
  float fixedDeltaTime() const { return fixedDeltaTime_; }

 private:
  std::vector<std::vector<std::vector<ActionReading>>> steps_;
  float fixedDeltaTime_ = 0.02f;
};

}  // namespace engine
