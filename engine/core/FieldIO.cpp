/*
 * Moves authored fields between C++ values and JSON. FieldIO finds or creates the member for a
 * field name and hands it to the FieldCodec of the value's type, which relies on the detail
 * helpers for type checks and error logging. Bad input is logged through the build context and
 * leaves plain values as they were, so defaults must be set before reading. References are not
 * resolved here while reading: they are queued as fix-ups. WarnUnvisited belongs after all Field
 * calls, because it compares the keys with those asked for.
 */
#include "engine/core/FieldIO.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace engine {

const nlohmann::json* FieldIO::readField(const char* name) {
  // Recorded even when the key is absent or the node is no object; only WarnUnvisited uses the
  // list.
  visited_.emplace_back(name);
  if (!node_.is_object()) return nullptr;
  auto it = node_.find(name);
  if (it == node_.end()) return nullptr;
  return &*it;
}

// The JSON library turns a null node into an object here, but throws if the node is some other
// non-object type. The reference stays good only while the node keeps that member.
nlohmann::json& FieldIO::writeField(const char* name) { return node_[name]; }

void FieldIO::WarnUnvisited(std::initializer_list<const char*> reserved) const {
  if (!reading() || !node_.is_object()) return;
  for (auto it = node_.begin(); it != node_.end(); ++it) {
    const std::string& key = it.key();
    if (std::find(visited_.begin(), visited_.end(), key) != visited_.end()) continue;
    // Reserved keys are those the caller handles itself, outside Field.
    if (std::any_of(reserved.begin(), reserved.end(), [&](const char* r) { return key == r; })) continue;
    context_.Warning(path_, "unknown field '" + key + "' ignored");
  }
}

namespace detail {

const char* JsonTypeName(const nlohmann::json& j) { return j.type_name(); }

bool ReadInteger(FieldIO& io, const nlohmann::json& j, std::int64_t& out, const std::string& where, const char* what) {
  // The test is on the JSON type, not the value: 3 passes, 3.0 does not. On failure the output is
  // untouched.
  if (!j.is_number_integer()) {
    io.Error(where, std::string("expected ") + what + ", found " + j.type_name());
    return false;
  }
  out = j.get<std::int64_t>();
  return true;
}

bool ReadNumber(FieldIO& io, const nlohmann::json& j, double& out, const std::string& where) {
  // Integers count as numbers too, so a float field may be written as 3.
  if (!j.is_number()) {
    io.Error(where, std::string("expected a number, found ") + j.type_name());
    return false;
  }
  out = j.get<double>();
  return true;
}

void WriteInteger(nlohmann::json& j, std::int64_t v) { j = v; }
void WriteUnsigned(nlohmann::json& j, std::uint64_t v) { j = v; }
void WriteNumber(nlohmann::json& j, double v) { j = v; }
bool IsNull(const nlohmann::json& j) { return j.is_null(); }

std::optional<std::size_t> ListSize(FieldIO& io, const nlohmann::json& j, const std::string& where) {
  if (!j.is_array()) {
    io.Error(where, std::string("expected a list, found ") + j.type_name());
    return std::nullopt;
  }
  return j.size();
}

// Unchecked: the index must be below what ListSize answered for the same value.
const nlohmann::json& ListElement(const nlohmann::json& j, std::size_t index) { return j[index]; }
void MakeList(nlohmann::json& j) { j = nlohmann::json::array(); }

nlohmann::json& AppendElement(nlohmann::json& j) {
  // The returned reference lasts only until the next append, which may move the elements, so fill
  // each element before adding another.
  j.push_back(nlohmann::json());
  return j.back();
}

bool ExpectObject(FieldIO& io, const nlohmann::json& j, const std::string& where) {
  if (!j.is_object()) {
    io.Error(where, std::string("expected an object, found ") + j.type_name());
    return false;
  }
  return true;
}

void MakeObject(nlohmann::json& j) { j = nlohmann::json::object(); }

// A null queues nothing, leaving the target as the caller set it; the Ref codec resets it first. A
// string is an object id, and an object with an integer "ext" is an external index. The callback
// runs later and writes through a pointer to the field, so the field must not move before then.
void ReadReference(FieldIO& io, const nlohmann::json& j, const std::string& where, std::function<void(Object*)> apply) {
  if (j.is_null()) return;
  if (j.is_string()) {
    io.context().AddFixup(j.get<std::string>(), where, std::move(apply));
  } else if (j.is_object() && j.contains("ext") && j["ext"].is_number_integer()) {
    io.context().AddExternalFixup(j["ext"].get<int>(), where, std::move(apply));
  } else {
    io.Error(where, std::string("expected an object id, found ") + j.type_name());
  }
}

void WriteReference(FieldIO& io, nlohmann::json& j, Object* target) {
  if (!target) {
    j = nullptr;
    return;
  }
  // A component is written as its game object's id. Reading it back searches that object for a
  // component of the field's type, so which of several matching components was meant is not kept.
  const GameObject* owner = dynamic_cast<GameObject*>(target);
  if (!owner) {
    if (auto* c = dynamic_cast<Component*>(target)) owner = &c->gameObject();
  }
  std::string id = owner ? io.context().IdFor(*owner) : std::string();
  // An empty id means the target is no scene object the context can name, so it is stored by
  // external index instead.
  if (!id.empty()) {
    j = id;
  } else {
    j = nlohmann::json{{"ext", io.context().ExternalIndex(target)}};
  }
}

// Accepts a list or an object with named members. The output must hold maxCount floats, at most 4,
// already set to the values to keep; it is changed only on success. The minimum count applies to
// lists alone, as an object may leave out any key.
bool ReadFloats(FieldIO& io, const nlohmann::json& j, float* out, int minCount, int maxCount, const char* const* names,
                const std::string& where, const char* what) {
  if (j.is_array()) {
    int n = static_cast<int>(j.size());
    if (n < minCount || n > maxCount) {
      io.Error(where, std::string("expected ") + what + " of " + std::to_string(minCount) +
                          (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers");
      return false;
    }
    // All elements are checked before any is stored, so a bad one late in the list cannot leave a
    // half-read value.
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
      // An unknown key is logged but does not fail the read; the known keys still apply.
      if (std::none_of(names, names + maxCount, [&](const char* name) { return it.key() == name; })) {
        io.Error(where, std::string("expected ") + what + ": unknown key '" + it.key() + "' ignored");
      }
    }
    // Works on a copy so that a bad member changes nothing. The maxCount tests avoid reading past
    // the end of a shorter output array.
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

void FieldCodec<bool>::Read(FieldIO& io, const nlohmann::json& j, bool& v, const std::string& where) {
  // No conversion from numbers: 0 and 1 are refused.
  if (j.is_boolean()) {
    v = j.get<bool>();
  } else {
    io.Error(where, std::string("expected a boolean, found ") + j.type_name());
  }
}

void FieldCodec<bool>::Write(FieldIO&, nlohmann::json& j, const bool& v) { j = v; }

void FieldCodec<std::string>::Read(FieldIO& io, const nlohmann::json& j, std::string& v, const std::string& where) {
  if (j.is_string()) {
    v = j.get<std::string>();
  } else {
    io.Error(where, std::string("expected a string, found ") + j.type_name());
  }
}

void FieldCodec<std::string>::Write(FieldIO&, nlohmann::json& j, const std::string& v) { j = v; }

void FieldCodec<Vector2>::Read(FieldIO& io, const nlohmann::json& j, Vector2& v, const std::string& where) {
  static const char* const names[] = {"x", "y"};
  // Starting from the current value lets an object give just one coordinate and keep the other.
  float f[2] = {v.x, v.y};
  if (detail::ReadFloats(io, j, f, 2, 2, names, where, "a 2D vector")) v = {f[0], f[1]};
}

void FieldCodec<Vector2>::Write(FieldIO&, nlohmann::json& j, const Vector2& v) { j = nlohmann::json::array({v.x, v.y}); }

void FieldCodec<Vector3>::Read(FieldIO& io, const nlohmann::json& j, Vector3& v, const std::string& where) {
  static const char* const names[] = {"x", "y", "z"};
  // z starts at 0 rather than its current value, so a 2D list clears it. Over (1, 2, 3), the list
  // [5, 6] gives (5, 6, 0) and {"x": 5} gives (5, 2, 0).
  float f[3] = {v.x, v.y, 0.0f};
  if (detail::ReadFloats(io, j, f, 2, 3, names, where, "a vector")) v = {f[0], f[1], f[2]};
}

void FieldCodec<Vector3>::Write(FieldIO&, nlohmann::json& j, const Vector3& v) {
  j = nlohmann::json::array({v.x, v.y, v.z});
}

void FieldCodec<Rect>::Read(FieldIO& io, const nlohmann::json& j, Rect& v, const std::string& where) {
  static const char* const names[] = {"x", "y", "width", "height"};
  float f[4] = {v.x, v.y, v.width, v.height};
  // A list must give all four numbers; an object may give some and keep the rest.
  if (detail::ReadFloats(io, j, f, 4, 4, names, where, "a rectangle")) v = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Rect>::Write(FieldIO&, nlohmann::json& j, const Rect& v) {
  j = nlohmann::json::array({v.x, v.y, v.width, v.height});
}

// The form written is a list of four floats, even for a colour that was read from a hex string.
void FieldCodec<Color>::Write(FieldIO&, nlohmann::json& j, const Color& v) {
  j = nlohmann::json::array({v.r, v.g, v.b, v.a});
}

void FieldCodec<Color>::Read(FieldIO& io, const nlohmann::json& j, Color& v, const std::string& where) {
  if (j.is_string()) {
    // "#RRGGBB" or "#RRGGBBAA"
    std::string s = j.get<std::string>();
    // Length 7 is the # with six digits, length 9 adds two for alpha. Checking every digit here
    // matters because strtol would stop quietly at a bad one.
    bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
               std::all_of(s.begin() + 1, s.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; });
    if (!hex) {
      io.Error(where, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      return;
    }
    // Reads two hex digits as 0 to 1. "#FF8000" gives 255/255 = 1, 128/255, about 0.502, and 0,
    // with alpha 1 because the string has no alpha digits.
    auto byte = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
    v = Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    return;
  }
  static const char* const names[] = {"r", "g", "b", "a"};
  float f[4] = {v.r, v.g, v.b, v.a};
  // A list of three means opaque, whatever the current alpha; an object without "a" keeps the
  // current alpha.
  if (j.is_array() && j.size() == 3) f[3] = 1.0f;
  if (detail::ReadFloats(io, j, f, 3, 4, names, where, "a colour")) v = Color{f[0], f[1], f[2], f[3]};
}

}  // namespace engine
