#include "engine/input/InputReplayer.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/InputRecorder.h"

namespace engine {

bool InputReplayer::Load(const std::string& path, const std::vector<int>& actionIds, const std::vector<int>& playerIds) {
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
  auto header = nlohmann::json::parse(line, nullptr, false);
  if (header.is_discarded() || !header.is_object() || header.value("format", std::string()) != InputRecorder::k_Format) {
    Log::Error("Input replay: " + path + " is not an input record");
    return false;
  }
  try {
    if (header.value("version", 0) != InputRecorder::k_Version || header.at("actions").get<std::vector<int>>() != actionIds ||
        header.at("players").get<std::vector<int>>() != playerIds) {
      Log::Error("Input replay: " + path + " was recorded with another version, action table or player list");
      return false;
    }
    fixedDeltaTime_ = header.value("fixedDeltaTime", 0.02f);
  } catch (const nlohmann::json::exception& ex) {
    Log::Error("Input replay: the header of " + path + " is damaged: " + ex.what());
    return false;
  }
  // Nothing to replay: the record would end before anyone could listen for its end.
  if (!readNext()) {
    Log::Error("Input replay: " + path + " holds no usable step; nothing to replay");
    return false;
  }
  return true;
}

bool InputReplayer::readNext() {
  if (ended_) return false;
  std::string line;
  while (std::getline(in_, line)) {
    ++lineNumber_;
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
          if (!a.is_array() || a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number_integer()) {
            ok = false;
            break;
          }
          const int flags = a[2].get<int>();
          readings.push_back({a[0].get<float>(), a[1].get<float>(), (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0});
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
    current_ = std::move(step);
    ++read_;
    return true;
  }
  ended_ = true;
  in_.close();
  return false;
}

const InputReplayer::Readings* InputReplayer::Step(long long index) {
  while (index >= read_ && readNext()) {
  }
  if (index == read_ - 1 && index >= 0) return &current_;
  return nullptr;
}

}  // namespace engine
