#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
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
    const std::string where = path_ + "/" + name;
    if (reading()) {
      visited_.emplace_back(name);
      if (!node_.is_object()) return;
      auto it = node_.find(name);
      if (it == node_.end()) return;
      FieldCodec<T>::Read(*this, *it, value, where);
    } else {
      FieldCodec<T>::Write(*this, node_[name], value);
    }
  }

  void Error(const std::string& where, const std::string& what) const { context_.Error(where, what); }
  // Reading: warns about keys no Field() asked for, other than the reserved ones.
  void WarnUnvisited(std::initializer_list<const char*> reserved) const;

 private:
  Mode mode_;
  nlohmann::json& node_;
  SceneBuildContext& context_;
  std::string path_;
  std::vector<std::string> visited_;
};

namespace detail {
inline const char* JsonTypeName(const nlohmann::json& j) { return j.type_name(); }
bool ReadFloats(FieldIO& io, const nlohmann::json& j, float* out, int minCount, int maxCount, const char* const* names,
                const std::string& where, const char* what);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Read(FieldIO& io, const nlohmann::json& j, bool& v, const std::string& where) {
    if (j.is_boolean()) {
      v = j.get<bool>();
    } else {
      io.Error(where, std::string("expected a boolean, found ") + j.type_name());
    }
  }
  static void Write(FieldIO&, nlohmann::json& j, const bool& v) { j = v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(FieldIO& io, const nlohmann::json& j, T& v, const std::string& where) {
    if (j.is_number_integer()) {
      auto wide = j.get<std::int64_t>();
      if (wide < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          (wide > 0 && static_cast<std::uint64_t>(wide) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
        io.Error(where, "integer out of range");
        return;
      }
      v = static_cast<T>(wide);
    } else {
      io.Error(where, std::string("expected an integer, found ") + j.type_name());
    }
  }
  static void Write(FieldIO&, nlohmann::json& j, const T& v) { j = v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(FieldIO& io, const nlohmann::json& j, T& v, const std::string& where) {
    if (j.is_number()) {
      v = static_cast<T>(j.get<double>());
    } else {
      io.Error(where, std::string("expected a number, found ") + j.type_name());
    }
  }
  static void Write(FieldIO&, nlohmann::json& j, const T& v) { j = v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(FieldIO& io, const nlohmann::json& j, T& v, const std::string& where) {
    if (j.is_number_integer()) {
      v = static_cast<T>(j.get<std::int64_t>());
    } else {
      io.Error(where, std::string("expected an enum number, found ") + j.type_name());
    }
  }
  static void Write(FieldIO&, nlohmann::json& j, const T& v) { j = static_cast<std::int64_t>(v); }
};

template <>
struct FieldCodec<std::string> {
  static void Read(FieldIO& io, const nlohmann::json& j, std::string& v, const std::string& where) {
    if (j.is_string()) {
      v = j.get<std::string>();
    } else {
      io.Error(where, std::string("expected a string, found ") + j.type_name());
    }
  }
  static void Write(FieldIO&, nlohmann::json& j, const std::string& v) { j = v; }
};

template <>
struct FieldCodec<Vector2> {
  static void Read(FieldIO& io, const nlohmann::json& j, Vector2& v, const std::string& where) {
    static const char* const names[] = {"x", "y"};
    float f[2] = {v.x, v.y};
    if (detail::ReadFloats(io, j, f, 2, 2, names, where, "a 2D vector")) v = {f[0], f[1]};
  }
  static void Write(FieldIO&, nlohmann::json& j, const Vector2& v) { j = nlohmann::json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> {
  static void Read(FieldIO& io, const nlohmann::json& j, Vector3& v, const std::string& where) {
    static const char* const names[] = {"x", "y", "z"};
    float f[3] = {v.x, v.y, 0.0f};
    if (detail::ReadFloats(io, j, f, 2, 3, names, where, "a vector")) v = {f[0], f[1], f[2]};
  }
  static void Write(FieldIO&, nlohmann::json& j, const Vector3& v) { j = nlohmann::json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Color> {
  static void Read(FieldIO& io, const nlohmann::json& j, Color& v, const std::string& where);
  static void Write(FieldIO&, nlohmann::json& j, const Color& v) { j = nlohmann::json::array({v.r, v.g, v.b, v.a}); }
};

template <>
struct FieldCodec<Rect> {
  static void Read(FieldIO& io, const nlohmann::json& j, Rect& v, const std::string& where) {
    static const char* const names[] = {"x", "y", "width", "height"};
    float f[4] = {v.x, v.y, v.width, v.height};
    if (detail::ReadFloats(io, j, f, 4, 4, names, where, "a rectangle")) v = {f[0], f[1], f[2], f[3]};
  }
  static void Write(FieldIO&, nlohmann::json& j, const Rect& v) { j = nlohmann::json::array({v.x, v.y, v.width, v.height}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(FieldIO& io, const nlohmann::json& j, std::vector<T>& v, const std::string& where) {
    if (j.is_null()) {
      v.clear();
      return;
    }
    if (!j.is_array()) {
      io.Error(where, std::string("expected a list, found ") + j.type_name());
      return;
    }
    v.clear();
    // Sized first: references inside the elements are filled in later by address.
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(io, j[i], v[i], where + "/" + std::to_string(i));
  }
  static void Write(FieldIO& io, nlohmann::json& j, const std::vector<T>& v) {
    j = nlohmann::json::array();
    for (const auto& item : v) {
      nlohmann::json element;
      FieldCodec<T>::Write(io, element, item);
      j.push_back(std::move(element));
    }
  }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
  static void Read(FieldIO& io, const nlohmann::json& j, std::array<T, N>& v, const std::string& where) {
    if (!j.is_array()) {
      io.Error(where, std::string("expected a list, found ") + j.type_name());
      return;
    }
    if (j.size() > N) io.Error(where, "list longer than " + std::to_string(N) + "; the rest is ignored");
    for (std::size_t i = 0; i < j.size() && i < N; ++i) FieldCodec<T>::Read(io, j[i], v[i], where + "/" + std::to_string(i));
  }
  static void Write(FieldIO& io, nlohmann::json& j, const std::array<T, N>& v) {
    j = nlohmann::json::array();
    for (const auto& item : v) {
      nlohmann::json element;
      FieldCodec<T>::Write(io, element, item);
      j.push_back(std::move(element));
    }
  }
};

// Plain records with their own Fields(FieldIO&).
template <class T>
struct FieldCodec<T, std::enable_if_t<requires(T& t, FieldIO& io) { t.Fields(io); } && !std::is_base_of_v<Component, T>>> {
  static void Read(FieldIO& io, const nlohmann::json& j, T& v, const std::string& where) {
    if (!j.is_object()) {
      io.Error(where, std::string("expected an object, found ") + j.type_name());
      return;
    }
    FieldIO nested(FieldIO::Mode::Read, const_cast<nlohmann::json&>(j), io.context(), where);
    v.Fields(nested);
  }
  static void Write(FieldIO& io, nlohmann::json& j, const T& v) {
    j = nlohmann::json::object();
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
    if (j.is_null()) return;
    if (j.is_string()) {
      io.context().AddFixup(j.get<std::string>(), where, apply);
    } else if (j.is_object() && j.contains("ext") && j["ext"].is_number_integer()) {
      io.context().AddExternalFixup(j["ext"].get<int>(), where, apply);
    } else {
      io.Error(where, std::string("expected an object id, found ") + j.type_name());
    }
  }
  static void Write(FieldIO& io, nlohmann::json& j, const Ref<T>& v) {
    Object* target = v.get() ? v.token()->object : nullptr;
    if (!target) {
      j = nullptr;
      return;
    }
    const GameObject* owner = dynamic_cast<GameObject*>(target);
    if (!owner) {
      if (auto* c = dynamic_cast<Component*>(target)) owner = &c->gameObject();
    }
    std::string id = owner ? io.context().IdFor(*owner) : std::string();
    if (!id.empty()) {
      j = id;
    } else {
      j = nlohmann::json{{"ext", io.context().ExternalIndex(target)}};
    }
  }
};

}  // namespace engine
