/*
 * Serialises input readings as JSON text. Open starts the file with a header, and WriteStep then
 * appends to it until Close or a write error shuts the stream. WriteStep does nothing while the
 * stream is shut, so callers may keep calling it after a failure.
 */
#include "engine/input/InputRecorder.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

bool InputRecorder::Open(const std::string& path, const std::vector<int>& actionIds, const std::vector<int>& playerIds,
                         float fixedDeltaTime) {
  // An earlier recording is finished first, because opening a stream that is already open fails.
  Close();
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_) {
    Log::Error("Input record: cannot write " + path);
    return false;
  }
  path_ = path;
  nlohmann::json header{{"format", k_Format}, {"version", k_Version}, {"actions", actionIds}, {"players", playerIds},
                        {"fixedDeltaTime", fixedDeltaTime}};
  out_ << header.dump() << '\n';
  return static_cast<bool>(out_);
}

void InputRecorder::WriteStep(long long step, const std::vector<std::vector<ActionReading>>& readings) {
  if (!out_.is_open()) return;
  nlohmann::json players = nlohmann::json::array();
  for (const auto& player : readings) {
    nlohmann::json actions = nlohmann::json::array();
    for (const auto& r : player) {
      // One bit per state: a button pressed in this step is held and down, 1 | 2 = 3; one just
      // released gives 4.
      const int flags = (r.held ? 1 : 0) | (r.down ? 2 : 0) | (r.up ? 4 : 0);
      actions.push_back(nlohmann::json::array({r.value, r.previousValue, flags}));
    }
    players.push_back(std::move(actions));
  }
  out_ << nlohmann::json{{"step", step}, {"players", players}}.dump() << '\n';
  if (!out_) {
    Log::Error("Input record: writing " + path_ + " failed; recording stopped");
    out_.close();
  }
}

void InputRecorder::Close() {
  if (out_.is_open()) {
    out_.flush();
    out_.close();
  }
}

}  // namespace engine
