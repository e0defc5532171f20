/*
 * Parses a recorded input file line by line and serves its steps by index. Load checks the header
 * against the caller's actions and players and already reads the first step; Step then pulls
 * further lines through readNext as higher indexes are asked for. Only one step is kept, in
 * current_, and read_ counts the steps taken so far. The end of the file and a damaged line both
 * set ended_, after which no more is read.
 */
#include "engine/input/InputReplayer.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/InputRecorder.h"

namespace engine {
namespace {

// An integer that fits an int.
bool isInt(const nlohmann::json& value) {
  // Unsigned values are tested apart: 18446744073709551615 read as a long long would become -1 and
  // pass the range test below.
  if (value.is_number_unsigned()) return value.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
  if (!value.is_number_integer()) return false;
  const long long v = value.get<long long>();
  return v >= INT_MIN && v <= INT_MAX;
}

// A number a float holds (converting a larger one is undefined).
bool isFloat(const nlohmann::json& value) {
  if (!value.is_number()) return false;
  const double v = value.get<double>();
  return std::isfinite(v) && std::fabs(v) <= static_cast<double>(FLT_MAX);
}

// Appends to out and may leave it partly filled on failure, so callers pass an empty vector and
// ignore it when the result is false.
bool readIntList(const nlohmann::json& header, const char* key, std::vector<int>& out) {
  if (!header.contains(key) || !header[key].is_array()) return false;
  for (const auto& v : header[key]) {
    if (!isInt(v)) return false;
    out.push_back(static_cast<int>(v.get<long long>()));
  }
  return true;
}

}  // namespace

bool InputReplayer::Load(const std::string& path, const std::vector<int>& actionIds, const std::vector<int>& playerIds) {
  // A new stream also drops the end-of-file and error flags of an earlier load.
  in_ = std::ifstream(path);
  path_ = path;
  actionCount_ = actionIds.size();
  playerCount_ = playerIds.size();
  lineNumber_ = 0;
  read_ = 0;
  ended_ = false;
  current_.clear();
  if (!in_) {
    Log::Error("Input replay: cannot read " + path);
    return false;
  }
  std::string line;
  if (!std::getline(in_, line)) {
    Log::Error("Input replay: " + path + " is empty");
    return false;
  }
  lineNumber_ = 1;
  // With false as the last argument, bad JSON gives a discarded value instead of an exception.
  auto header = nlohmann::json::parse(line, nullptr, false);
  if (header.is_discarded() || !header.is_object() || !header.contains("format") ||
      header["format"] != InputRecorder::k_Format) {
    Log::Error("Input replay: " + path + " is not an input record");
    return false;
  }
  // Every number is checked before it is converted: a damaged record may hold any value.
  const auto* version = header.contains("version") ? &header["version"] : nullptr;
  std::vector<int> actions;
  std::vector<int> players;
  // The lists must match in order too, since the steps hold readings by position, without ids: a
  // record made with actions 1, 2 is refused for 2, 1.
  if (!version || !isInt(*version) || version->get<long long>() != InputRecorder::k_Version ||
      !readIntList(header, "actions", actions) || !readIntList(header, "players", players) || actions != actionIds ||
      players != playerIds) {
    Log::Error("Input replay: " + path + " was recorded with another version, action table or player list");
    return false;
  }
  // Used when the header names no step length.
  fixedDeltaTime_ = 0.02f;
  if (header.contains("fixedDeltaTime")) {
    const auto& step = header["fixedDeltaTime"];
    // A physics step outside (0, 1] s would stall or skip the whole game.
    if (!step.is_number() || !(step.get<double>() > 0.0) || step.get<double>() > 1.0) {
      Log::Error("Input replay: the header of " + path + " is damaged: its fixedDeltaTime is not a step of up to 1 s");
      return false;
    }
    fixedDeltaTime_ = static_cast<float>(step.get<double>());
  }
  // Nothing to replay: the record would end before anyone could listen for its end.
  if (!readNext()) {
    Log::Error("Input replay: " + path + " holds no usable step; nothing to replay");
    return false;
  }
  // Here read_ is 1 and current_ holds step 0, so Step(0) answers without touching the file.
  return true;
}

bool InputReplayer::readNext() {
  if (ended_) return false;
  std::string line;
  while (std::getline(in_, line)) {
    ++lineNumber_;
    // Blank lines count for the line number in the log but not as steps; a step's index is its
    // place among the other lines after the header.
    if (line.empty()) continue;
    auto j = nlohmann::json::parse(line, nullptr, false);
    Readings step;
    bool ok = !j.is_discarded() && j.is_object() && j.contains("players") && j["players"].is_array() &&
              j["players"].size() == playerCount_;
    if (ok) {
      for (const auto& p : j["players"]) {
        if (!p.is_array() || p.size() != actionCount_) {
          ok = false;
          break;
        }
        std::vector<ActionReading> readings;
        for (const auto& a : p) {
          if (!a.is_array() || a.size() != 3 || !isFloat(a[0]) || !isFloat(a[1]) || !isInt(a[2])) {
            ok = false;
            break;
          }
          // Undoes the packing in WriteStep: 5 is 4 + 1, so held and up are set and down is not.
          const int flags = static_cast<int>(a[2].get<long long>());
          readings.push_back({static_cast<float>(a[0].get<double>()), static_cast<float>(a[1].get<double>()), (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0});
        }
        if (!ok) break;
        step.push_back(std::move(readings));
      }
    }
    if (!ok) {
      // Steps after a damaged line would replay out of order: stop at the last good one.
      Log::Error("Input replay: line " + std::to_string(lineNumber_) + " of " + path_ + " is damaged; the replay ends before it");
      break;
    }
    // The step is built apart and moved in only when whole, so a damaged line leaves the last good
    // step in current_.
    current_ = std::move(step);
    ++read_;
    return true;
  }
  ended_ = true;
  in_.close();
  return false;
}

// Reads forward until the step is reached. After Load, Step(3) reads steps 1 to 3 and leaves read_
// at 4; Step(3) again returns the same data, while Step(1) gives nullptr because that step is
// gone. The pointer is to current_, so its contents change when a later step is read.
const InputReplayer::Readings* InputReplayer::Step(long long index) {
  while (index >= read_ && readNext()) {
  }
  if (index == read_ - 1 && index >= 0) return &current_;
  return nullptr;
}

}  // namespace engine
