/*
 * Turns an atlas document into a list of complete sprites and finds them by name. Load reads the
 * text and leaves the rest to Parse, which gives up only when the document is not a JSON object or
 * names no texture. Smaller faults cost one sprite or fall back to a default value, so one bad
 * entry does not take the others with it. Parse asks RenderSystem for the texture's size to check
 * the rectangles.
 */
#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/SceneBuildContext.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/render/RenderSystem.h"

namespace engine {

std::optional<SpriteAtlas> SpriteAtlas::Parse(std::string_view json, const std::string& source) {
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("Sprite atlas " + source + " is not a valid JSON object");
    return std::nullopt;
  }
  auto texture = doc.find("texture");
  if (texture == doc.end() || !texture->is_string() || texture->get<std::string>().empty()) {
    Log::Error("Sprite atlas " + source + " has no \"texture\" path");
    return std::nullopt;
  }
  SpriteAtlas atlas;
  atlas.texture_ = texture->get<std::string>();
  float pixelsPerUnit = 100.0f;
  if (auto ppu = doc.find("pixelsPerUnit"); ppu != doc.end()) {
    if (ppu->is_number() && ppu->get<float>() > 0.0f) {
      pixelsPerUnit = ppu->get<float>();
    } else {
      Log::Error("Sprite atlas " + source + ": pixelsPerUnit must be a number above 0; 100 is used");
    }
  }
  auto sprites = doc.find("sprites");
  // An atlas without sprites still counts as loaded; it is the later Find that comes back with
  // null.
  if (sprites == doc.end() || !sprites->is_object()) {
    Log::Error("Sprite atlas " + source + " has no \"sprites\" object; it holds no sprites");
    return atlas;
  }
  // The picture's size, when it can be read, bounds the rectangles.
  const std::optional<Vector2> size = RenderSystem::TextureSize(atlas.texture_);
  // Parsing goes on without the size: the rectangles are then checked for a positive size and a
  // non-negative corner, but not against the right and bottom edges.
  if (!size) Log::Warning("Sprite atlas " + source + ": its texture " + atlas.texture_ + " cannot be read");
  SceneBuildContext context(source);
  // The JSON library keeps object keys sorted and unique, so the sprites end up in name order, not
  // file order, and no two share a name.
  for (auto it = sprites->begin(); it != sprites->end(); ++it) {
    const std::string name = it.key();
    nlohmann::json& entry = it.value();
    const std::string where = "sprites/" + name;
    if (!entry.is_object()) {
      Log::Error("Sprite atlas " + source + ": " + where + " is not an object; it is left out");
      continue;
    }
    if (!entry.contains("rect")) {
      Log::Error("Sprite atlas " + source + ": " + where + " has no rect; it is left out");
      continue;
    }
    Sprite sprite;
    // Set before the fields are read, so an entry without its own value keeps the document's.
    sprite.pixelsPerUnit = pixelsPerUnit;
    FieldIO io(FieldIO::Mode::Read, entry, context, where);
    sprite.Fields(io);
    // Comes after Fields, so that the fields it asked for count as visited.
    io.WarnUnvisited({});
    // Path and name are set after reading, so a "path" or "name" written in the entry cannot
    // override the atlas's texture or the entry's key.
    sprite.path = atlas.texture_;
    sprite.name = name;
    const Rect& r = sprite.rect;
    // The negated size test turns NaN away as well. A rectangle may touch the edge: in a picture
    // 128 wide, x 64 with width 64 ends at 128 and is kept, while x 65 ends at 129 and is left
    // out.
    if (!(r.width > 0.0f && r.height > 0.0f) || r.x < 0.0f || r.y < 0.0f ||
        (size && (r.x + r.width > size->x || r.y + r.height > size->y))) {
      Log::Error("Sprite atlas " + source + ": " + where + " has a rect outside its texture or of no size; it is left out");
      continue;
    }
    if (!(sprite.pixelsPerUnit > 0.0f)) {
      Log::Error("Sprite atlas " + source + ": " + where + ": pixelsPerUnit must be above 0; the atlas's is used");
      sprite.pixelsPerUnit = pixelsPerUnit;
    }
    atlas.sprites_.push_back(std::move(sprite));
  }
  return atlas;
}

std::optional<SpriteAtlas> SpriteAtlas::Load(const std::string& contentPath) {
  auto text = Files::ReadText(Paths::ContentFile(contentPath));
  if (!text) {
    Log::Error("Sprite atlas not found: " + contentPath);
    return std::nullopt;
  }
  return Parse(*text, contentPath);
}

// The pointer leads into this atlas's own list, so it is good only as long as the atlas lives;
// null means no such name.
const Sprite* SpriteAtlas::Find(std::string_view name) const {
  auto it = std::find_if(sprites_.begin(), sprites_.end(), [&](const Sprite& s) { return s.name == name; });
  return it == sprites_.end() ? nullptr : &*it;
}

}  // namespace engine
