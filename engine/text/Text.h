#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/text/CharacterInfo.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextSettings.h"

namespace engine {

class FontAsset;
class GlyphAtlas;
class SpriteSet;

// A text on a scene object: authored string and settings, laid out in a rectangle (set by the
// UI that owns the rectangle) when something changed, with its quads for the renderer. Bent
// text edits characters() after ForceMeshUpdate(); the edits last until the next layout.
class Text : public Component {
 public:
  void Fields(FieldIO& io) override;

  const std::string& text() const { return text_; }
  void SetText(std::string value);
  const TextSettings& settings() const { return settings_; }
  // Any change through this reference lays the text out again.
  TextSettings& EditSettings();
  Vector2 rectSize() const { return rectSize_; }
  void SetRectSize(Vector2 size);
  const SpriteSet* spriteSet() const { return spriteSet_.get(); }
  void SetSpriteSet(std::shared_ptr<const SpriteSet> sprites);

  // Lays out now if the text, its settings, its rectangle or its sprites changed.
  void ForceMeshUpdate();
  std::vector<CharacterInfo>& characters();
  int characterCount();
  const TextLayout& layout();
  // The atlas the glyph quads sample; null when no font could be opened.
  const GlyphAtlas* atlas();

 private:
  std::string text_;
  TextSettings settings_;
  Vector2 rectSize_{200.0f, 50.0f};
  std::shared_ptr<const SpriteSet> spriteSet_;
  std::shared_ptr<FontAsset> font_;
  std::string fontFamily_;
  TextLayout layout_;
  bool dirty_ = true;
};

}  // namespace engine
