#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// A renderer's own material: a name and the colour, float and vector properties the game sets by
// name. The drawing honours a few of them as colour effects (see RenderContext::FinalColor).
class Material {
 public:
  std::string name;

  void SetColor(std::string_view property, Color value) { colors_[std::string(property)] = value; }
  Color GetColor(std::string_view property, Color fallback = Color::clear()) const;
  void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
  float GetFloat(std::string_view property, float fallback = 0.0f) const;
  void SetVector(std::string_view property, Vector2 value) { vectors_[std::string(property)] = value; }
  Vector2 GetVector(std::string_view property, Vector2 fallback = {}) const;
  bool HasProperty(std::string_view property) const;

 private:
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Vector2, std::less<>> vectors_;
};

}  // namespace engine
