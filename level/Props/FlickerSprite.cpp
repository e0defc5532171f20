/*
 * Varies the alpha of one sprite or shape at irregular intervals. Awake picks the renderer and
 * remembers its starting alpha; Update waits out a random delay, draws the next delay, then writes
 * a new alpha.
 */
#include "level/Props/FlickerSprite.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"

ENGINE_REGISTER_COMPONENT(FlickerSprite);

void FlickerSprite::Fields(engine::FieldIO& io) {
  io.Field("minIntensity", minIntensity);
  io.Field("maxIntensity", maxIntensity);
  io.Field("frequency", frequency);
}

void FlickerSprite::Awake() {
  engine::Renderer* found = GetComponent<engine::SpriteRenderer>();
  if (!found) found = GetComponent<engine::ShapeRenderer>();
  sprite = engine::Ref<engine::Renderer>(found);
  // Kept as the fixed base for later changes. Scaling the current alpha instead would compound the
  // factors and drift away from the authored look.
  if (const engine::ColorTarget* target = colorTarget()) startAlpha = target->GetTweenColor().a;
}

engine::ColorTarget* FlickerSprite::colorTarget() const { return dynamic_cast<engine::ColorTarget*>(sprite.get()); }

float FlickerSprite::randomBetween(float a, float b) {
  // The distribution needs its lower bound first, so limits authored the wrong way round are
  // swapped.
  const auto [low, high] = std::minmax(a, b);
  return std::uniform_real_distribution<float>(low, high)(random_);
}

void FlickerSprite::Update() {
  const float now = engine::Time::time();
  if (now < lastUpdate + currentFrequency) return;
  lastUpdate = now;
  currentFrequency = randomBetween(0.0f, frequency);
  engine::ColorTarget* target = colorTarget();
  if (!target) return;
  engine::Color color = target->GetTweenColor();
  // With a starting alpha of 0.8 and intensities 0.25 and 1, the result lies between 0.2 and 0.8.
  // Red, green and blue keep their current values.
  color.a = randomBetween(startAlpha * minIntensity, startAlpha * maxIntensity);
  target->SetTweenColor(color);
}
