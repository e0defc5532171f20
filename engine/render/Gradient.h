#pragma once

#include <vector>

#include "engine/math/Color.h"

namespace engine {

class FieldIO;

// Colour (alpha included) along 0..1, linear between keys, held flat past the first and last.
class Gradient {
 public:
  struct Key {
    float time = 0.0f;
    Color color;
    void Fields(FieldIO& io);
  };

  Gradient() = default;
  explicit Gradient(std::vector<Key> keys) : keys_(std::move(keys)) { sortKeys(); }
  static Gradient TwoColors(Color start, Color end) { return Gradient({{0.0f, start}, {1.0f, end}}); }

  Color Evaluate(float t) const;
  const std::vector<Key>& keys() const { return keys_; }
  void SetKeys(std::vector<Key> keys) { keys_ = std::move(keys); sortKeys(); }
  void Fields(FieldIO& io);

 private:
  void sortKeys();
  std::vector<Key> keys_;  // none: white
};

}  // namespace engine
