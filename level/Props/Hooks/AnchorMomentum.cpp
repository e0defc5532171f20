/*
 * Carries the hooked hero along a track and launches them faster if they let go near its end.
 * Awake hangs the anchor under a spawned track and fixes both ends in local space. Once hooked,
 * Update runs the ride by a single clock: out, wait, back, then reset. GetExitVector reads the
 * same clock to choose between the boosted and the plain launch.
 */
#include "level/Props/Hooks/AnchorMomentum.h"

#include <algorithm>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/Util/EasingFunction.h"
#include "hero/Hero.h"

ENGINE_REGISTER_COMPONENT_DERIVED(AnchorMomentum, Anchor);

void AnchorMomentum::Fields(engine::FieldIO& io) {
  Anchor::Fields(io);
  io.Field("endPoint", endPoint);
  io.Field("activateSound", activateSound);
  io.Field("trackTemplate", trackTemplate);
  io.Field("moveParticles", moveParticles);
}

void AnchorMomentum::Awake() {
  Anchor::Awake();
  engine::Transform& self = transform();
  if (trackTemplate.valid()) {
    engine::Transform* parent = self.parent();
    engine::GameObject* made = engine::World::Instantiate(trackTemplate, self.position(), self.rotation(),
                                                          parent ? &parent->gameObject() : nullptr);
    if (made) {
      track = made;
      self.SetParent(&made->transform(), true);
      line = made->GetComponentInChildren<engine::LineRenderer>();
    }
  }
  // Taken after the reparenting, because setLocal later writes positions in the track's space.
  // endPoint is an offset from here, not a position.
  startPosition = self.localPosition().xy();
  endPosition = startPosition + endPoint;
  // The look points along the track.
  std::vector<engine::Renderer*> looks;
  gameObject().GetComponentsInChildren<engine::Renderer>(looks, true);
  for (engine::Renderer* look : looks) {
    if (dynamic_cast<engine::ParticleSystem*>(look)) continue;
    sprite = look;
    break;
  }
  if (engine::Renderer* look = sprite.get()) {
    // The look is taken to point up when unrotated: an endPoint of (0, 4) gives 90 - 90 = 0
    // degrees, and (4, 0) gives -90.
    look->transform().SetLocalRotation(engine::Mathf::Atan2Deg(endPoint.y, endPoint.x) - 90.0f);
  }
  if (engine::LineRenderer* drawn = line.get()) {
    drawn->SetPositionCount(2);
    drawn->SetPosition(0, {startPosition.x, startPosition.y, 0.0f});
    drawn->SetPosition(1, {endPosition.x, endPosition.y, 0.0f});
  }
}

void AnchorMomentum::setLocal(engine::Vector2 position) {
  const float z = transform().localPosition().z;
  transform().SetLocalPosition({position.x, position.y, z});
}

void AnchorMomentum::Update() {
  // isActivated keeps the ride going after the hook lets go, so the anchor still finishes its trip
  // and returns.
  if (!whipAttached() && !isActivated) return;
  isActivated = true;
  currentTime += engine::Time::deltaTime();
  if (!playedOnce) {
    playedOnce = true;
    if (!activateSound.empty()) engine::Audio::PlayOneShotAttached(activateSound, gameObject());
    if (engine::ParticleSystem* particles = moveParticles.get()) particles->Play();
  }
  const float t = currentTime;
  if (t <= launchTime) {
    // The start is slow and the end fast: at half of launchTime the anchor has covered 0.5^4,
    // about 6% of the track.
    const float eased = std::clamp(EasingFunction::EaseInQuart(0.0f, 1.0f, t / launchTime), 0.0f, 1.0f);
    setLocal(engine::Vector2::Lerp(startPosition, endPosition, eased));
  } else if (t <= launchTime + waitAtEndpoint) {
    if (!detachedOnce) {
      detachedOnce = true;
      // The grapple state sees the hook let go and launches the hero by GetExitVector.
      SetWhipAttached(false);
      if (engine::ParticleSystem* particles = moveParticles.get()) particles->Stop();
    }
    setLocal(endPosition);
  } else if (t <= launchTime + waitAtEndpoint + retractTime) {
    const float back = std::clamp((t - launchTime - waitAtEndpoint) / retractTime, 0.0f, 1.0f);
    setLocal(engine::Vector2::Lerp(endPosition, startPosition, back));
  } else {
    endRide();
  }
}

// Also run on disable, so an anchor switched off in mid-ride is back at its start when enabled
// again.
void AnchorMomentum::endRide() {
  isActivated = false;
  currentTime = 0.0f;
  playedOnce = false;
  detachedOnce = false;
  setLocal(startPosition);
}

engine::Vector2 AnchorMomentum::TrackDirection() const {
  const engine::Vector2 local = endPosition - startPosition;
  const engine::Transform* parent = transform().parent();
  // The ends are local, so the parent turns their difference into a world direction; a track
  // without length gives zero.
  return normalizedOrZero(parent ? parent->TransformDirection(local) : local);
}

engine::Vector2 AnchorMomentum::GetExitVector(Hero& hero) {
  // The boost needs a release after half of launchTime and before boostForgivenessTime has passed
  // beyond it. At rest the clock is 0, which gives the plain launch.
  if (currentTime <= launchTime / 2.0f || currentTime >= launchTime + boostForgivenessTime) {
    return Anchor::GetExitVector(hero);
  }
  engine::Vector2 direction = TrackDirection();
  // A level track also lifts the hero a little, as the plain launch does.
  if (direction.y > -0.1f && direction.y < 0.01f) direction += UPWARDS_BOOST;
  // This changes the hero, so call the method for a real launch and not just to preview the
  // velocity.
  hero.DisableAirFrictionForDuration(airFrictionOffTime);
  return direction * boostedExitSpeed;
}

void AnchorMomentum::OnDestroy() {
  engine::GameObject* made = track.get();
  // The track was spawned by this anchor and is destroyed with it, unless its own destruction is
  // already under way.
  if (made && !made->destroyRequested()) engine::World::Destroy(made);
}

void AnchorMomentum::OnDisable() {
  Anchor::OnDisable();
  endRide();
}
