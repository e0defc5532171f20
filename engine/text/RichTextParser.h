#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/text/RichTextElement.h"

namespace engine {

class SpriteSet;

// Turns text with the markup the screens use into elements:
//   <b>...</b>, <color=#RRGGBB[AA]|name>...</color>, <size=N|N%|+N|-N>...</size>,
//   <style=NAME>...</style>, <nobr>...</nobr>, <sprite name="NAME">, <noparse>...</noparse>.
// Tag names are case-insensitive and tags nest. A tag this parser does not know, a malformed
// one, a closing tag that closes nothing, and a sprite the set has not got, stay as text.
class RichTextParser {
 public:
  // With richText false every character is taken as written. Invalid UTF-8 gives U+FFFD.
  static std::vector<RichTextElement> Parse(std::string_view text, bool richText, const SpriteSet* sprites);
  static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
