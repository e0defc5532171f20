/*
 * Puts a skin's icon and lock state on the card's image: the skin picks the sprite and the lock
 * only tints it.
 */
#include "ui/ToggleSkinButton.h"

#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "flow/Skin.h"

void ToggleSkinButton::Fields(engine::FieldIO& io) {
  HoverSelectButton::Fields(io);
  io.Field("skin", skin);
}

void ToggleSkinButton::Awake() {
  HoverSelectButton::Awake();
  const auto& children = transform().children();
  // Index 1 is the second child. It has to be found before SetSkin runs below, or the skin read
  // from the fields would be stored without its icon being drawn.
  if (children.size() > 1) skinGraphic = children[1]->gameObject().GetComponent<engine::Image>();
  if (!skinGraphic) engine::Log::Error("ToggleSkinButton has no image on its second child to show the skin", this);
  if (skin) SetSkin(skin);
}

void ToggleSkinButton::SetIsLocked(bool value) {
  locked = value;
  if (engine::Image* image = skinGraphic.get()) {
    image->color = value ? engine::Color{0.0f, 0.0f, 0.0f, 1.0f} : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
  }
}

void ToggleSkinButton::SetSkin(std::shared_ptr<Skin> value) {
  skin = std::move(value);
  // A null skin leaves the previous sprite in place.
  if (engine::Image* image = skinGraphic.get(); image && skin) image->sprite = skin->ButtonIcon;
}

ENGINE_REGISTER_COMPONENT_DERIVED(ToggleSkinButton, HoverSelectButton);
