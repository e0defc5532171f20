#pragma once

#include <string>
#include <string_view>

namespace engine {

// Helpers for putting text that comes from outside (player names, service answers) into rich text.
class RichText {
 public:
  // The text shown exactly as written, whatever markup it holds.
  static std::string Escape(std::string_view outside);
};

}  // namespace engine
