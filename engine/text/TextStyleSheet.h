#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// The named styles of <style=NAME> that change how their characters are drawn, read from the
// content's text/styles.json. A style may put a picture behind each run of its characters (a
// key cap behind a key's name), drawn sliced so that one picture fits any width, and give its
// characters their own colour.
class TextStyleSheet {
 public:
  struct Style {
    std::string name;
    std::string background;      // a picture's path in content; empty: none
    float borderUv = 0.25f;      // the slice border, as a fraction of the picture
    float borderEms = 0.3f;      // the slice border drawn, in ems of the text's size
    float paddingEms = 0.2f;     // how far the picture reaches past the run's first and last character
    std::optional<Color> color;  // the characters' colour inside the style
  };

  // The style of that name, or null. The sheet is read once per content directory; a damaged
  // sheet is logged and gives no styles.
  static const Style* Find(std::string_view name);
};

}  // namespace engine
