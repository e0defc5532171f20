/*
 * Opens font families from disk and shares them by name for the life of the process. Get looks in
 * a static map first, opens the files on a miss and falls back to the default family, whose own
 * failure ends the recursion. Both faces of a family draw into the atlas made in Open, so it must
 * exist before either face is opened.
 */
#include "engine/text/FontAsset.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/files/Files.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<FontAsset>, std::less<>>& families() {
  static std::map<std::string, std::shared_ptr<FontAsset>, std::less<>> f;
  return f;
}
}  // namespace

std::shared_ptr<FontAsset> FontAsset::Open(const std::string& regularPath, const std::string& boldPath) {
  auto font = std::make_shared<FontAsset>();
  font->atlas_ = std::make_unique<GlyphAtlas>();
  font->regular_ = FontFace::Open(regularPath, *font->atlas_);
  // A family cannot do without its regular face; a missing bold file only warns.
  if (!font->regular_) return nullptr;
  if (!boldPath.empty()) {
    if (Files::Exists(boldPath)) {
      font->bold_ = FontFace::Open(boldPath, *font->atlas_);
    } else {
      Log::Warning("Font " + regularPath + " has no bold face at " + boldPath + "; bold text uses the regular face");
    }
  }
  return font;
}

std::shared_ptr<FontAsset> FontAsset::Get(std::string_view family) {
  auto& known = families();
  std::string name = family.empty() ? std::string(k_DefaultFamily) : std::string(family);
  if (auto it = known.find(name); it != known.end()) return it->second;
  const std::string base = std::string(k_FontDirectory) + "/" + name;
  std::shared_ptr<FontAsset> font;
  if (Files::Exists(base + ".ttf")) font = Open(base + ".ttf", base + "-Bold.ttf");
  if (!font) {
    if (name == k_DefaultFamily) {
      Log::Error(std::string("The default font ") + k_DefaultFamily + " is missing from " + k_FontDirectory +
                 " (package fonts-dejavu-core); text is not drawn");
      return nullptr;
    }
    Log::Error("Font family '" + name + "' not found in " + k_FontDirectory + "; " + k_DefaultFamily + " is used");
    font = Get(k_DefaultFamily);
    // Storing the default under the unknown name makes later requests hit the map, so the error is
    // logged once per name.
    if (font) known[name] = font;
    return font;
  }
  font->family_ = name;
  known[name] = font;
  return font;
}

}  // namespace engine
