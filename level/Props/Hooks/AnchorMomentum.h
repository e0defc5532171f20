#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "level/Props/Hooks/Anchor.h"

namespace engine {
class LineRenderer;
class ParticleSystem;
class Renderer;
}  // namespace engine

// An anchor on a straight track: hooked, it races to the track's end carrying the hero, lets go
// there and slides back. A release in the fast part of the ride flings the hero along the track
// at a boosted speed.
class AnchorMomentum : public Anchor {
 public:
  static constexpr float boostedExitSpeed = 32.0f;
  static constexpr float waitAtEndpoint = 0.75f;
  static constexpr float launchTime = 0.75f;
  static constexpr float retractTime = 1.5f;
  static constexpr float boostForgivenessTime = 0.1f;
  static constexpr float airFrictionOffTime = 0.5f;

  engine::Vector2 endPoint{};  // the track's end, from its start
  std::string activateSound;
  engine::Template trackTemplate;  // optional: the drawn track
  engine::Ref<engine::ParticleSystem> moveParticles;
  bool isActivated = false;
  engine::Ref<engine::LineRenderer> line;
  engine::Ref<engine::GameObject> track;  // the drawn track it made, which goes with it
  engine::Ref<engine::Renderer> sprite;
  engine::Vector2 startPosition{};
  engine::Vector2 endPosition{};
  float currentTime = 0.0f;
  bool playedOnce = false;
  bool detachedOnce = false;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Update() override;
  engine::Vector2 GetExitVector(Hero& hero) override;
  void OnDisable() override;
  void OnDestroy() override;

  // The track's direction in world space, normalized (zero for a track of no length).
  engine::Vector2 TrackDirection() const;

 private:
  void setLocal(engine::Vector2 position);
  void endRide();
};
