#pragma once

#include <string>
#include <string_view>

#include "engine/math/Vector3.h"
#include "foundation/Model/SaveJson.h"

// A position as the save stores it: {"x":..,"y":..,"z":..}.
class Vector3Serializer {
 public:
  Vector3Serializer(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
  Vector3Serializer(const engine::Vector3& v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT: converts like the vector it stores
  operator engine::Vector3() const { return {x, y, z}; }                  // NOLINT

  float x;
  float y;
  float z;

  // "[x,y,z]", each number in its shortest form; for logs only.
  std::string ToString() const;

  void WriteJson(SaveJson& out) const;
  void ReadJson(const SaveJson::Value& object, std::string_view where);

  bool operator==(const Vector3Serializer&) const = default;
};
