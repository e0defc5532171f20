#pragma once

namespace engine {

// Modifier keys a keyboard binding needs held, as bits.
class ModifierKeyFlags {
 public:
  static constexpr int None = 0;
  static constexpr int Shift = 1;
  static constexpr int Control = 2;
  static constexpr int Alt = 4;
};

}  // namespace engine
