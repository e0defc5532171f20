/*
 * Loads named text styles from a JSON file in the content directory and looks them up by name.
 * Find keeps one parsed sheet in static storage behind a mutex and reads again only when the
 * content path changes. Bad entries are skipped or given defaults one by one, so a mistake in one
 * style leaves the others usable.
 */
#include "engine/text/TextStyleSheet.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/text/RichTextParser.h"

namespace engine {
namespace {

struct Sheet {
  std::string path;
  std::vector<TextStyleSheet::Style> styles;
};

float number(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

Sheet read(const std::string& path) {
  Sheet sheet;
  sheet.path = path;
  const std::optional<std::string> text = Files::ReadText(path);
  if (!text) return sheet;  // no sheet: no styles that draw
  // With exceptions turned off, broken JSON gives a discarded value, which fails the is_object
  // test below.
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object() || !doc.contains("styles") || !doc["styles"].is_array()) {
    Log::Error("Text styles: " + path + " is not a style sheet ({\"styles\": [...]}); no style draws");
    return sheet;
  }
  for (const nlohmann::json& s : doc["styles"]) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
      Log::Error("Text styles: " + path + " has a style without a name; it is skipped");
      continue;
    }
    TextStyleSheet::Style style;
    style.name = s["name"].get<std::string>();
    if (auto it = s.find("background"); it != s.end() && it->is_string()) style.background = it->get<std::string>();
    // A missing key or a value that is not a number keeps the default declared in Style.
    style.borderUv = number(s, "borderUv", style.borderUv);
    style.borderEms = number(s, "borderEms", style.borderEms);
    style.paddingEms = number(s, "paddingEms", style.paddingEms);
    if (auto it = s.find("color"); it != s.end() && it->is_string()) {
      // An unreadable colour leaves the field empty but keeps the style.
      style.color = RichTextParser::ParseColor(it->get<std::string>());
      if (!style.color) Log::Error("Text styles: the style '" + style.name + "' in " + path + " has no colour we can read");
    }
    sheet.styles.push_back(std::move(style));
  }
  return sheet;
}

}  // namespace

const TextStyleSheet::Style* TextStyleSheet::Find(std::string_view name) {
  static std::mutex lock;
  static Sheet sheet;
  static bool loaded = false;
  const std::lock_guard<std::mutex> guard(lock);
  const std::string path = Paths::ContentFile("text/styles.json");
  // A failed read is cached too, so it is not retried while the path stays the same. Pointers
  // returned below lead into this cache and last until another path replaces it.
  if (!loaded || sheet.path != path) {
    sheet = read(path);
    loaded = true;
  }
  // Of styles with the same name, the first in the file wins.
  for (const Style& s : sheet.styles) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

}  // namespace engine
