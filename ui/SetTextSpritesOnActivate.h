#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/locale/LocalizedString.h"

namespace engine {
class Routine;
class SpriteSet;
class Text;
}  // namespace engine

// Keeps a text showing a localized message with its {Action} tokens drawn as glyphs: redrawn
// when enabled, when the language changes and when the player picks up another controller.
class SetTextSpritesOnActivate : public engine::Component {
 public:
  std::string spriteAsset;  // address of the inline-sprite set with the glyph pictures
  engine::LocalizedString messageString;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  engine::Text* textElement() const { return textElement_.get(); }

 private:
  void updateText();
  engine::Routine redraw(unsigned long long request);
  engine::Routine loadSprites();

  engine::Ref<engine::Text> textElement_;
  engine::Subscription messageChanged_;
  engine::Subscription controllerChanged_;
  unsigned long long request_ = 0;  // only the newest lookup writes the text
};
