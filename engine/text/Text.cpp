/*
 * Keeps a text's layout up to date on demand. Setters only store the new value and mark the text
 * dirty; ForceMeshUpdate rebuilds when the mark is set, and the accessors for characters, layout
 * and atlas call it first, so several changes in a row cost one layout.
 */
#include "engine/text/Text.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/text/FontAsset.h"
#include "engine/text/SpriteSet.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Text);

void Text::Fields(FieldIO& io) {
  io.Field("text", text_);
  settings_.Fields(io);
  if (io.reading()) dirty_ = true;
}

void Text::SetText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  dirty_ = true;
}

TextSettings& Text::EditSettings() {
  // The mark is set when the reference is taken, not when it is written to.
  dirty_ = true;
  return settings_;
}

void Text::SetRectSize(Vector2 size) {
  if (size.x == rectSize_.x && size.y == rectSize_.y) return;
  rectSize_ = size;
  dirty_ = true;
}

void Text::SetSpriteSet(std::shared_ptr<const SpriteSet> sprites) {
  spriteSet_ = std::move(sprites);
  dirty_ = true;
}

void Text::ForceMeshUpdate() {
  if (!dirty_) return;
  dirty_ = false;
  // The requested name is compared, not the font's own, because an unknown family yields the
  // default one.
  if (!font_ || fontFamily_ != settings_.font) {
    fontFamily_ = settings_.font;
    font_ = FontAsset::Get(settings_.font);
  }
  if (!font_) {
    layout_ = TextLayout();
    return;
  }
  layout_ = TextLayout::Build(text_, settings_, *font_, spriteSet_.get(), rectSize_);
}

std::vector<CharacterInfo>& Text::characters() {
  ForceMeshUpdate();
  return layout_.characters;
}

int Text::characterCount() { return static_cast<int>(characters().size()); }

const TextLayout& Text::layout() {
  ForceMeshUpdate();
  return layout_;
}

const GlyphAtlas* Text::atlas() {
  ForceMeshUpdate();
  return font_ ? &font_->atlas() : nullptr;
}

}  // namespace engine
