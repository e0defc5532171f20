#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "level/Props/Hooks/Anchor.h"

namespace engine {
class ParticleSystem;
class Renderer;
}  // namespace engine

// An anchor that crumbles: hooked, it shakes for a moment and breaks (dropping a hero still on
// it); released early, it launches the hero and breaks at once. It grows back after a while,
// or never with a regrow time of -1.
class AnchorCollapsing : public Anchor {
 public:
  static constexpr float regrowFadeTime = 0.3f;
  static constexpr float regrowScaleTime = 0.4f;
  static constexpr float shakeStrength = 0.3f;
  static constexpr int shakeVibrato = 12;
  static constexpr float shakeRandomness = 90.0f;

  float timeToBreak = 1.0f;
  float regenerateTime = 3.0f;  // -1: never
  engine::Ref<engine::ParticleSystem> collapseParticles;
  engine::Ref<engine::ParticleSystem> destroyParticles;
  std::string collapseSound;
  std::string destroySound;
  bool isDestroyed = false;
  float collapseTimer = 0.0f;
  engine::Ref<engine::Renderer> anchorSprite;  // its own look

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  WhipHookType GetWhipHookType() override;
  void AttachWhip(Hero& hero) override;
  void DetachWhip(Hero& hero) override;
  void Update() override;
  void OnDestroy() override;

  // The regrowth both breaking anchors play: the look fades in as the anchor scales up from
  // nothing; and what stops it when the anchor goes.
  static void PlayRegrow(engine::Renderer* look, engine::GameObject& anchor);
  static void StopRegrow(engine::Renderer* look, engine::GameObject& anchor);

 private:
  void explode();
  void regenerate();
};
