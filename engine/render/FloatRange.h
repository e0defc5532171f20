#pragma once

#include <nlohmann/json_fwd.hpp>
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
  static void Read(FieldIO& io, const nlohmann::json& j, FloatRange& v, const std::string& where);
  static void Write(FieldIO&, nlohmann::json& j, const FloatRange& v);
};

}  // namespace engine
