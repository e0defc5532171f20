#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "ui/Widgets/HoverSelectButton.h"

namespace engine {
class Image;
}
class Skin;

// A card of the skins screen: the skin's icon, black while the skin is locked (or still waits
// for its reveal), white once it can be worn.
class ToggleSkinButton : public HoverSelectButton {
 public:
  void Fields(engine::FieldIO& io) override;
  void Awake() override;

  bool isLocked() const override { return locked; }
  void SetIsLocked(bool value) override;

  const std::shared_ptr<Skin>& GetSkin() const { return skin; }
  // Shows the skin's icon.
  void SetSkin(std::shared_ptr<Skin> value);

  engine::Image* skinGraphicImage() const { return skinGraphic.get(); }

 protected:
  std::shared_ptr<Skin> skin;
  engine::Ref<engine::Image> skinGraphic;  // the image of the second child
};
