#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneBuildContext.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// Only the declaration of nlohmann::json is needed here: most objects that declare their fields
// never touch a JSON value themselves, so the codecs reach the documents through the functions
// of detail below (FieldIO.cpp), and a codec that reads JSON itself includes the full header.

namespace engine {

template <class T, class Enable = void>
struct FieldCodec;

// Reads or writes the authored fields of one component (or nested record) against its JSON.
// A field of the wrong type logs an error naming the file and the place and keeps its default;
// an absent field keeps its default.
class FieldIO {
 public:
  enum class Mode { Read, Write };
  FieldIO(Mode mode, nlohmann::json& node, SceneBuildContext& context, std::string path)
      : mode_(mode), node_(node), context_(context), path_(std::move(path)) {}

  bool reading() const { return mode_ == Mode::Read; }
  bool writing() const { return mode_ == Mode::Write; }
  SceneBuildContext& context() const { return context_; }
  const std::string& path() const { return path_; }
  nlohmann::json& node() const { return node_; }

  template <class T>
  void Field(const char* name, T& value) {
    if (reading()) {
      if (const nlohmann::json* j = readField(name)) FieldCodec<T>::Read(*this, *j, value, path_ + "/" + name);
    } else {
      FieldCodec<T>::Write(*this, writeField(name), value);
    }
  }

  void Error(const std::string& where, const std::string& what) const { context_.Error(where, what); }
  // Reading: warns about keys no Field() asked for, other than the reserved ones.
  void WarnUnvisited(std::initializer_list<const char*> reserved) const;

 private:
  // Reading: marks the key visited; the value, or none when absent (or when the node is no object).
  const nlohmann::json* readField(const char* name);
  // Writing: the node's member of that key, made null when new.
  nlohmann::json& writeField(const char* name);

  Mode mode_;
  nlohmann::json& node_;
  SceneBuildContext& context_;
  std::string path_;
  std::vector<std::string> visited_;
};

namespace detail {
const char* JsonTypeName(const nlohmann::json& j);
bool ReadFloats(FieldIO& io, const nlohmann::json& j, float* out, int minCount, int maxCount, const char* const* names,
                const std::string& where, const char* what);
// The pieces of JSON that the templated codecs below need. Each Read* logs "expected <what>, found
// <type>" and answers false when the value is not of its kind.
bool ReadInteger(FieldIO& io, const nlohmann::json& j, std::int64_t& out, const std::string& where, const char* what);
bool ReadNumber(FieldIO& io, const nlohmann::json& j, double& out, const std::string& where);
void WriteInteger(nlohmann::json& j, std::int64_t v);
void WriteUnsigned(nlohmann::json& j, std::uint64_t v);
void WriteNumber(nlohmann::json& j, double v);
bool IsNull(const nlohmann::json& j);
// The length of a list; none (logged) when the value is not one.
std::optional<std::size_t> ListSize(FieldIO& io, const nlohmann::json& j, const std::string& where);
const nlohmann::json& ListElement(const nlohmann::json& j, std::size_t index);
// Makes the value an empty list; then each call appends a null element and answers it.
void MakeList(nlohmann::json& j);
nlohmann::json& AppendElement(nlohmann::json& j);
// Nested records: false (logged) when the value is not an object; MakeObject empties the value to {}.
bool ExpectObject(FieldIO& io, const nlohmann::json& j, const std::string& where);
void MakeObject(nlohmann::json& j);
// References: a fix-up by id or by external index, applied once the scene's objects exist.
void ReadReference(FieldIO& io, const nlohmann::json& j, const std::string& where, std::function<void(Object*)> apply);
void WriteReference(FieldIO& io, nlohmann::json& j, Object* target);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Read(FieldIO& io, const nlohmann::json& j, bool& v, const std::string& where);
  static void Write(FieldIO&, nlohmann::json& j, const bool& v);
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(FieldIO& io, const nlohmann::json& j, T& v, const std::string& where) {
    std::int64_t wide = 0;
    if (!detail::ReadInteger(io, j, wide, where, "an integer")) return;
    if (wide < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        (wide > 0 && static_cast<std::uint64_t>(wide) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
      io.Error(where, "integer out of range");
      return;
    }
    v = static_cast<T>(wide);
  }
  static void Write(FieldIO&, nlohmann::json& j, const T& v) {
    if constexpr (std::is_signed_v<T>) {
      detail::WriteInteger(j, static_cast<std::int64_t>(v));
    } else {
      detail::WriteUnsigned(j, static_cast<std::uint64_t>(v));
    }
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(FieldIO& io, const nlohmann::json& j, T& v, const std::string& where) {
    double number = 0.0;
    if (detail::ReadNumber(io, j, number, where)) v = static_cast<T>(number);
  }
  static void Write(FieldIO&, nlohmann::json& j, const T& v) { detail::WriteNumber(j, static_cast<double>(v)); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(FieldIO& io, const nlohmann::json& j, T& v, const std::string& where) {
    std::int64_t number = 0;
    if (detail::ReadInteger(io, j, number, where, "an enum number")) v = static_cast<T>(number);
  }
  static void Write(FieldIO&, nlohmann::json& j, const T& v) { detail::WriteInteger(j, static_cast<std::int64_t>(v)); }
};

template <>
struct FieldCodec<std::string> {
  static void Read(FieldIO& io, const nlohmann::json& j, std::string& v, const std::string& where);
  static void Write(FieldIO&, nlohmann::json& j, const std::string& v);
};

template <>
struct FieldCodec<Vector2> {
  static void Read(FieldIO& io, const nlohmann::json& j, Vector2& v, const std::string& where);
  static void Write(FieldIO&, nlohmann::json& j, const Vector2& v);
};

template <>
struct FieldCodec<Vector3> {
  static void Read(FieldIO& io, const nlohmann::json& j, Vector3& v, const std::string& where);
  static void Write(FieldIO&, nlohmann::json& j, const Vector3& v);
};

template <>
struct FieldCodec<Color> {
  static void Read(FieldIO& io, const nlohmann::json& j, Color& v, const std::string& where);
  static void Write(FieldIO&, nlohmann::json& j, const Color& v);
};

template <>
struct FieldCodec<Rect> {
  static void Read(FieldIO& io, const nlohmann::json& j, Rect& v, const std::string& where);
  static void Write(FieldIO&, nlohmann::json& j, const Rect& v);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(FieldIO& io, const nlohmann::json& j, std::vector<T>& v, const std::string& where) {
    if (detail::IsNull(j)) {
      v.clear();
      return;
    }
    const std::optional<std::size_t> size = detail::ListSize(io, j, where);
    if (!size) return;
    v.clear();
    // Sized first: references inside the elements are filled in later by address.
    v.resize(*size);
    for (std::size_t i = 0; i < *size; ++i)
      FieldCodec<T>::Read(io, detail::ListElement(j, i), v[i], where + "/" + std::to_string(i));
  }
  static void Write(FieldIO& io, nlohmann::json& j, const std::vector<T>& v) {
    detail::MakeList(j);
    for (const auto& item : v) FieldCodec<T>::Write(io, detail::AppendElement(j), item);
  }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
  static void Read(FieldIO& io, const nlohmann::json& j, std::array<T, N>& v, const std::string& where) {
    const std::optional<std::size_t> size = detail::ListSize(io, j, where);
    if (!size) return;
    if (*size > N) io.Error(where, "list longer than " + std::to_string(N) + "; the rest is ignored");
    for (std::size_t i = 0; i < *size && i < N; ++i)
      FieldCodec<T>::Read(io, detail::ListElement(j, i), v[i], where + "/" + std::to_string(i));
  }
  static void Write(FieldIO& io, nlohmann::json& j, const std::array<T, N>& v) {
    detail::MakeList(j);
    for (const auto& item : v) FieldCodec<T>::Write(io, detail::AppendElement(j), item);
  }
};

// Plain records with their own Fields(FieldIO&).
template <class T>
struct FieldCodec<T, std::enable_if_t<requires(T& t, FieldIO& io) { t.Fields(io); } && !std::is_base_of_v<Component, T>>> {
  static void Read(FieldIO& io, const nlohmann::json& j, T& v, const std::string& where) {
    if (!detail::ExpectObject(io, j, where)) return;
    FieldIO nested(FieldIO::Mode::Read, const_cast<nlohmann::json&>(j), io.context(), where);
    v.Fields(nested);
  }
  static void Write(FieldIO& io, nlohmann::json& j, const T& v) {
    detail::MakeObject(j);
    FieldIO nested(FieldIO::Mode::Write, j, io.context(), io.path());
    const_cast<T&>(v).Fields(nested);
  }
};

namespace detail {
// Resolves a reference target to what a Ref<T> points at: the object, a component on it, or
// an interface one of its components implements.
template <class T>
Ref<T> RefTo(Object* target) {
  if constexpr (std::is_same_v<T, GameObject>) {
    if (auto* g = dynamic_cast<GameObject*>(target)) return Ref<T>(g);
    if (auto* c = dynamic_cast<Component*>(target)) return Ref<T>(&c->gameObject());
    return {};
  } else {
    if (auto* direct = dynamic_cast<T*>(target)) return Ref<T>(target, direct);
    GameObject* g = dynamic_cast<GameObject*>(target);
    if (!g) {
      if (auto* c = dynamic_cast<Component*>(target)) g = &c->gameObject();
    }
    if (!g) return {};
    for (const auto& c : g->components()) {
      if (auto* typed = dynamic_cast<T*>(c.get())) return Ref<T>(c.get(), typed);
    }
    return {};
  }
}
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(FieldIO& io, const nlohmann::json& j, Ref<T>& v, const std::string& where) {
    v.reset();
    Ref<T>* field = &v;
    SceneBuildContext* context = &io.context();
    auto apply = [field, where, context](Object* target) {
      *field = detail::RefTo<T>(target);
      if (!*field) context->Error(where, "the referenced object has no component of the field's type");
    };
    detail::ReadReference(io, j, where, apply);
  }
  static void Write(FieldIO& io, nlohmann::json& j, const Ref<T>& v) {
    detail::WriteReference(io, j, v.get() ? v.token()->object : nullptr);
  }
};

}  // namespace engine
