#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "level/Props/Hooks/Anchor.h"
#include "level/Props/Switches/SwitchEvent.h"

namespace engine {
class CircleCollider2D;
class GameObject;
class ParticleSystem;
class Renderer;
class Rigidbody2D;
}  // namespace engine

// An anchor on a plate that gives way: hooked, it shakes and then drops as a falling body, which
// the level hears once through OnCollapsed. It explodes when it hits what it is told to, when it
// is let go of, or when the hero hanging from it stands on ground; later it is back on its plate.
class AnchorSwitchCollapsing : public Anchor {
 public:
  static constexpr float gravityScale = 0.25f;
  static constexpr int fallingLayer = 1;

  SwitchEvent OnCollapsed;
  float timeToBreak = 1.0f;
  float regenerateTime = 3.0f;  // -1: never
  int destroyOnCollideWith = 0;
  engine::Ref<engine::Renderer> bgSprite;  // the backing plate, which stays where it is
  engine::Ref<engine::ParticleSystem> collapseParticles;
  engine::Ref<engine::ParticleSystem> destroyParticles;
  std::string attachSound;
  std::string fallSound;
  std::string destroySound;
  bool isDestroyed = false;
  float collapseTimer = 0.0f;
  bool eventFired = false;
  engine::Ref<engine::Rigidbody2D> rigid;
  engine::Ref<engine::CircleCollider2D> col;
  engine::Vector2 startingPos{};
  engine::Ref<engine::GameObject> startingParent;
  engine::Ref<engine::Renderer> anchorSprite;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  WhipHookType GetWhipHookType() override;
  void AttachWhip(Hero& hero) override;
  void UpdateWhip(Hero& hero) override;
  void DetachWhip(Hero& hero) override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnDestroy() override;

 private:
  void fall();
  void explode();
  void regenerate();
  void sendCollapsed();
};
