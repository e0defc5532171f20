#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

// One notification slot: an icon, a headline and an optional second line. Its sequence slides it
// in from the right, holds it 5 s and slides it out, on real time so it moves while paused.
class NotificationUI : public engine::Component {
 public:
  static constexpr const char* k_ShowSound = "event:/Level Select/Level onUnlock";
  static constexpr float k_SlideSeconds = 0.5f;
  static constexpr float k_HoldSeconds = 5.0f;
  static constexpr float k_PunchSeconds = 1.0f;
  static constexpr float k_OffscreenMargin = 100.0f;

  engine::Ref<engine::Text> primaryText;
  engine::Ref<engine::Text> secondaryText;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::RectTransform> rect;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnDestroy() override;

  bool inUse() const { return inUse_; }
  // The messages are shown as written: markup in them is not read.
  void SetMessages(const engine::Sprite& iconSprite, const std::string& primaryMessage,
                   const std::string& secondaryMessage);
  // Shows the slot and plays its sequence after delay seconds; the sequence ends by freeing it.
  engine::Sequence Animate(float delay);
  void Finish();

 private:
  engine::Sequence animSeq;
  engine::Vector3 restScale_{1.0f, 1.0f, 1.0f};
  bool inUse_ = false;
};
