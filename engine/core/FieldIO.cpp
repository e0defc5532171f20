#include "engine/core/FieldIO.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

void FieldIO::WarnUnvisited(std::initializer_list<const char*> reserved) const {
  if (!reading() || !node_.is_object()) return;
  for (auto it = node_.begin(); it != node_.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(visited_.begin(), visited_.end(), key) != visited_.end()) continue;
    if (std::any_of(reserved.begin(), reserved.end(), [&](const char* r) { return key == r; })) continue;
    context_.Warning(path_, "unknown field '" + key + "' ignored");
  }
}

namespace detail {

bool ReadFloats(FieldIO& io, const nlohmann::json& j, float* out, int minCount, int maxCount, const char* const* names,
                const std::string& where, const char* what) {
  if (j.is_array()) {
    int n = static_cast<int>(j.size());
    if (n < minCount || n > maxCount) {
      io.Error(where, std::string("expected ") + what + " of " + std::to_string(minCount) +
                          (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
      return false;
    }
    for (int i = 0; i < n; ++i) {
      if (!j[static_cast<size_t>(i)].is_number()) {
        io.Error(where, std::string("expected ") + what + " of numbers");
        return false;
      }
    }
    for (int i = 0; i < n; ++i) out[i] = j[static_cast<size_t>(i)].get<float>();
    return true;
  }
  if (j.is_object()) {
    // A misspelt key would otherwise leave the value at its default without a word.
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (std::none_of(names, names + maxCount, [&](const char* name) { return it.key() == name; })) {
        io.Error(where, std::string("expected ") + what + ": unknown key '" + it.key() + "' ignored");
      }
    }
    float values[4] = {out[0], out[1], maxCount > 2 ? out[2] : 0.0f, maxCount > 3 ? out[3] : 0.0f};
    for (int i = 0; i < maxCount; ++i) {
      auto it = j.find(names[i]);
      if (it == j.end()) continue;
      if (!it->is_number()) {
        io.Error(where, std::string("expected ") + what + ": '" + names[i] + "' is not a number");
        return false;
      }
      values[i] = it->get<float>();
    }
    for (int i = 0; i < maxCount; ++i) out[i] = values[i];
    return true;
  }
  io.Error(where, std::string("expected ") + what + ", found " + j.type_name());
  return false;
}

}  // namespace detail

void FieldCodec<Color>::Read(FieldIO& io, const nlohmann::json& j, Color& v, const std::string& where) {
  if (j.is_string()) {
    // "#RRGGBB" or "#RRGGBBAA"
    std::string s = j.get<std::string>();
    bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
               std::all_of(s.begin() + 1, s.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; });
    if (!hex) {
      io.Error(where, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      return;
    }
    auto byte = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
    v = Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    return;
  }
  static const char* const names[] = {"r", "g", "b", "a"};
  float f[4] = {v.r, v.g, v.b, v.a};
  if (j.is_array() && j.size() == 3) f[3] = 1.0f;
  if (detail::ReadFloats(io, j, f, 3, 4, names, where, "a colour")) v = Color{f[0], f[1], f[2], f[3]};
}

}  // namespace engine
