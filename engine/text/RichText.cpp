#include "engine/text/RichText.h"

namespace engine {

std::string RichText::Escape(std::string_view outside) {
  // Only '<' can start a tag; each one goes in its own <noparse>, so no sequence of the outside
  // text (not even "</noparse>") can close the protection early.
  std::string escaped;
  escaped.reserve(outside.size());
  for (char c : outside) {
    if (c == '<') {
      escaped += "<noparse><</noparse>";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace engine
