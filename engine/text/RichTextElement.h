#pragma once

#include <optional>
#include <string>

#include "engine/math/Color.h"

namespace engine {

struct SpriteGlyph;

// One character or inline sprite of a parsed text, with the markup in effect on it.
struct RichTextElement {
  // The innermost <size=...> in effect: pixels, a percentage or a difference from the text's size.
  struct Size {
    enum class Mode { Inherit, Pixels, Percent, Delta };
    Mode mode = Mode::Inherit;
    float value = 0.0f;
    float Resolve(float baseSize) const;
    bool operator==(const Size&) const = default;
  };

  char32_t codepoint = 0;
  const SpriteGlyph* sprite = nullptr;  // set for an inline sprite (codepoint is then 0)
  bool bold = false;
  bool noBreak = false;
  std::optional<Color> color;
  Size size;
  std::string style;  // the innermost <style=...> name, empty outside any
  int sourceIndex = 0;  // byte offset of the element in the text
};

}  // namespace engine
