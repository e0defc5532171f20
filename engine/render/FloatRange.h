#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/FieldIO.h"

namespace engine {

// A value picked between two bounds (equal bounds: a constant). Authored as a number or [min, max].
struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;

  constexpr FloatRange() = default;
  constexpr FloatRange(float value) : min(value), max(value) {}  // NOLINT: a constant reads as a number
  constexpr FloatRange(float low, float high) : min(low), max(high) {}
  float Lerp(float t) const { return min + (max - min) * t; }
};

template <>
struct FieldCodec<FloatRange> {
  static void Read(FieldIO& io, const nlohmann::json& j, FloatRange& v, const std::string& where) {
    if (j.is_number()) {
      v = FloatRange(j.get<float>());
    } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
      v = FloatRange(j[0].get<float>(), j[1].get<float>());
    } else {
      io.Error(where, std::string("expected a number or [min, max], found ") + j.type_name());
    }
  }
  static void Write(FieldIO&, nlohmann::json& j, const FloatRange& v) {
    if (v.min == v.max) j = v.min; else j = nlohmann::json::array({v.min, v.max});
  }
};

}  // namespace engine
