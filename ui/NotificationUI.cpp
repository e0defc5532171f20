/*
 * Runs one notification slot through its cycle from hidden to shown and back. Awake keeps the rest
 * scale and hides the object, SetMessages fills the widgets, and Animate marks the slot as taken
 * and builds a sequence whose last callback, Finish, frees it. The caller has to place the rect
 * off screen before Animate, because the slide in starts from wherever the rect stands and ends at
 * x 0.
 */
#include "ui/NotificationUI.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/text/RichText.h"
#include "engine/text/Text.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr engine::Vector3 k_Punch{0.1f, 0.1f, 0.1f};
constexpr int k_PunchVibrato = 1;
constexpr float k_PunchElasticity = 1.0f;

// Both lambdas test a Ref, so if the rect is destroyed during the tween they read 0 and write
// nothing.
engine::TweenHandle anchoredXTo(engine::RectTransform& rect, float to, float duration) {
  engine::Ref<engine::RectTransform> ref(&rect);
  engine::TweenHandle tween = engine::Tweens::To([ref] { return ref ? ref->anchoredPosition.x : 0.0f; },
                                                 [ref](float value) {
                                                   if (ref) ref->anchoredPosition.x = value;
                                                 },
                                                 to, duration);
  tween.SetOwner(rect);
  return tween;
}

// Names from the string tables and from the services are text, never markup: a text that reads
// rich text gets them escaped.
std::string asWritten(const engine::Text& text, const std::string& message) {
  return text.settings().richText ? engine::RichText::Escape(message) : message;
}

float widthOf(const engine::RectTransform& rect) {
  const engine::RectTransform* parent = rect.parentRect();
  return rect.SizeIn(parent ? parent->size() : engine::Vector2{0.0f, 0.0f}).x;
}
}  // namespace

void NotificationUI::Fields(engine::FieldIO& io) {
  io.Field("primaryText", primaryText);
  io.Field("secondaryText", secondaryText);
  io.Field("icon", icon);
}

void NotificationUI::Awake() {
  rect = GetComponent<engine::RectTransform>();
  if (!rect) engine::Log::Error("NotificationUI has no RectTransform; it cannot slide", this);
  if (engine::Image* picture = icon.get()) picture->preserveAspect = true;
  // Taken before a punch has changed the scale, so Animate has a true value to go back to.
  restScale_ = transform().localScale();
  inUse_ = false;
  gameObject().SetActive(false);
}

void NotificationUI::OnDestroy() { animSeq.Kill(); }

void NotificationUI::SetMessages(const engine::Sprite& iconSprite, const std::string& primaryMessage,
                                 const std::string& secondaryMessage) {
  if (engine::Text* text = primaryText.get()) text->SetText(asWritten(*text, primaryMessage));
  if (engine::Text* text = secondaryText.get()) {
    // An empty second line is switched off, and a later message that has one switches it on again
    // in the same slot.
    text->gameObject().SetActive(!secondaryMessage.empty());
    text->SetText(asWritten(*text, secondaryMessage));
  }
  if (engine::Image* picture = icon.get()) picture->sprite = iconSprite;
}

engine::Sequence NotificationUI::Animate(float delay) {
  gameObject().SetActive(true);
  // Set at once and not when the delay ends, so a slot still waiting for its turn is not handed
  // out a second time.
  inUse_ = true;
  // A slot is only animated when free, but a sequence left behind must not fight the new one.
  // One that has just completed (its end is what refills this slot) is left to finish.
  if (animSeq.IsActive() && !animSeq.IsComplete()) {
    animSeq.Kill();
    // A punch killed midway leaves the scale off its rest value, and the next punch would start
    // from there.
    transform().SetLocalScale(restScale_);
  }
  engine::Sequence sequence = engine::Tweens::NewSequence();
  engine::RectTransform* own = rect.get();
  sequence.AppendCallback([] { engine::Audio::PlayOneShot(k_ShowSound); });
  if (own) sequence.Append(anchoredXTo(*own, 0.0f, k_SlideSeconds).SetEase(engine::Ease::OutBack));
  sequence.AppendInterval(k_HoldSeconds);
  sequence.Join(engine::Tweens::PunchScale(transform(), k_Punch, k_PunchSeconds, k_PunchVibrato, k_PunchElasticity));
  if (own) {
    // The way out is measured from the slot's own width: a slot 400 wide leaves for x 500.
    sequence.Append(anchoredXTo(*own, widthOf(*own) + k_OffscreenMargin, k_SlideSeconds).SetEase(engine::Ease::InSine));
  }
  engine::Ref<NotificationUI> self(this);
  // As the last step this frees the slot before the completion handler that a caller adds to the
  // returned sequence, which may want to use the slot again.
  sequence.AppendCallback([self] {
    if (self) self->Finish();
  });
  sequence.SetDelay(delay);
  sequence.SetUpdate(engine::UpdateMode::Unscaled);
  sequence.SetOwner(gameObject());
  animSeq = sequence;
  return sequence;
}

void NotificationUI::Finish() {
  inUse_ = false;
  gameObject().SetActive(false);
}

ENGINE_REGISTER_COMPONENT(NotificationUI);
