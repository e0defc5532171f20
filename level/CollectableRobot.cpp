/*
 * Takes a bot through states held in a few flags: boxed, hopping out, closing on its leader,
 * following, then rescued or scattered. The hook's touch leads to onBotCollected, which gets
 * followTransform from the hero and starts the hop. The end of the hop sets shouldMoveTowards, and
 * moveTowards hands over to follow by setting shouldFollow. Update picks the step from those
 * flags, so a bot without followTransform only bobs. Rescue clears the following state, while
 * wasUnpacked stops Update altogether. INDEX has to be set before the bot is freed.
 */
#include "level/CollectableRobot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/Audio.h"
#include "engine/audio/StopMode.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/tween/Tweens.h"
#include "flow/ControllerRumbler.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/Constants.h"
#include "hero/Hero.h"

namespace {
// Leaves out the square root, so results must be compared with squared limits such as minBotSpace
// and enqueuePathDistance.
float sqrDistance(engine::Vector3 a, engine::Vector3 b) {
  const engine::Vector3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

float dot(engine::Vector3 a, engine::Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Spherical interpolation of two points about the origin: the direction turns, the length
// blends linearly; t is clamped to 0..1.
engine::Vector3 slerp(engine::Vector3 a, engine::Vector3 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float lengthA = a.magnitude();
  const float lengthB = b.magnitude();
  // A point at the origin has no direction, and dividing by its length would give useless values,
  // so a straight blend stands in.
  if (lengthA < 1e-6f || lengthB < 1e-6f) return engine::Vector3::Lerp(a, b, t);
  const engine::Vector3 dirA = a / lengthA;
  const engine::Vector3 dirB = b / lengthB;
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
  const float cosine = std::clamp(dot(dirA, dirB), -1.0f, 1.0f);
  const float length = lengthA + (lengthB - lengthA) * t;
  // For almost equal directions the perpendicular below would be mostly rounding error, and a
  // straight blend is practically the same.
  if (cosine > 0.9999f) return engine::Vector3::Lerp(a, b, t);
  // Taking away the part of dirB that lies along dirA leaves the perpendicular to turn towards.
  // From (1,0,0) to (0,3,0) at t 0.5, the cosine is 0, the angle 45 degrees and the length 2,
  // giving about (1.41, 1.41, 0).
  engine::Vector3 ortho = dirB - dirA * cosine;
  float orthoLength = ortho.magnitude();
  if (orthoLength < 1e-6f) {
    // Opposite directions: turn through any perpendicular.
    ortho = std::abs(dirA.x) < 0.9f ? engine::Vector3{0.0f, -dirA.z, dirA.y}
                                    : engine::Vector3{-dirA.y, dirA.x, 0.0f};
    // Neither choice can have zero length: below 0.9 in x, a unit vector still has a good part in
    // y or z, and otherwise x itself is at least 0.9.
    orthoLength = ortho.magnitude();
  }
  ortho = ortho / orthoLength;
  const float angle = std::acos(cosine) * t;
  return (dirA * std::cos(angle) + ortho * std::sin(angle)) * length;
}

// Hides the box: its own object when it has one, else just its renderer.
void hideBox(engine::SpriteRenderer& box, const engine::GameObject& bot) {
  // When the box sprite sits on the bot's own object, deactivating that object would switch off
  // the whole bot.
  if (&box.gameObject() == &bot) {
    box.SetEnabled(false);
  } else {
    box.gameObject().SetActive(false);
  }
}
}  // namespace

void CollectableRobot::Fields(engine::FieldIO& io) {
  io.Field("switchTriggered", switchTriggered);
  io.Field("enqueuePathDistance", enqueuePathDistance);
  io.Field("minBotSpace", minBotSpace);
  io.Field("maxRecordLength", maxRecordLength);
  io.Field("botBoxSprite", botBoxSprite);
  io.Field("openBoxSprite", openBoxSprite);
  io.Field("graphicsContainer", graphicsContainer);
  io.Field("pickUpSound", pickUpSound);
  io.Field("proximitySound", proximitySound);
}

void CollectableRobot::RegisterOperations(engine::OperationTable<CollectableRobot>& ops) {
  ops.Add("onBotCollected", &CollectableRobot::onBotCollected);
  ops.Add("SetAlreadyCollected", &CollectableRobot::SetAlreadyCollected);
  ops.Add("Rescue", &CollectableRobot::Rescue);
  ops.Add("Scatter", &CollectableRobot::Scatter);
  ops.Add("SetUnpacked", &CollectableRobot::SetUnpacked);
  ops.Add("FaceRight", &CollectableRobot::FaceRight);
  ops.Add("ResetFollowRecord", &CollectableRobot::ResetFollowRecord);
}

const char* CollectableRobot::SkinName(DefinedSkins::BatteryBotSkins skin) {
  return skin == DefinedSkins::BatteryBotSkins::Pizza ? "Pizza" : "Normal";
}

float CollectableRobot::random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_); }

void CollectableRobot::Awake() {
  skeleton = GetComponentInChildren<engine::SkeletonAnimation>(true);
  if (skeleton) {
    sortingGroup = skeleton->GetComponent<engine::SkeletonRenderer>();
    skeleton->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  }
  pickupParticles = GetComponent<engine::ParticleSystem>();
  if (!pickupParticles) pickupParticles = GetComponentInChildren<engine::ParticleSystem>(true);
  rigid = GetComponent<engine::Rigidbody2D>();
  // With the phase up to 1.57 seconds and a rate of 1.2 times pi, bots differ by up to about 5.9
  // radians, nearly a full turn, so they don't bob in unison.
  floatPhase = random01() * std::numbers::pi_v<float> / 2.0f;
  if (!proximitySound.empty()) {
    proximitySoundInstance = engine::Audio::CreateInstance(proximitySound);
    proximitySoundInstance.AttachTo(gameObject());
  }
}

void CollectableRobot::Start() {
  // Bots marked as collected or unpacked between Awake and Start stay silent. Marking them later
  // works too, since the setters stop the call themselves.
  if (!wasGrappled && !wasUnpacked && !wasAlreadyCollected && proximitySoundInstance.IsValid()) {
    proximitySoundInstance.Start();
  }
}

void CollectableRobot::OnDestroy() {
  engine::Tweens::Kill(transform());
  if (proximitySoundInstance.IsValid()) {
    proximitySoundInstance.Stop(engine::StopMode::AllowFadeOut);
    proximitySoundInstance.Release();
  }
}

void CollectableRobot::stopProximityCall() {
  if (proximitySoundInstance.IsValid()) proximitySoundInstance.Stop(engine::StopMode::AllowFadeOut);
}

void CollectableRobot::OnTriggerEnter2D(engine::Collider2D& other) {
  // Only the hook frees a bot: not the hero's body, not a projectile.
  if (other.layer() != Constants::GRAPPLEHOOK_LAYER || wasGrappled) return;
  onBotCollected();
}

// Frees the bot from whatever was moving it. The movers are switched off and the tweens killed so
// that nothing else writes the position once the hop, the following or the physics takes over.
void CollectableRobot::disconnectFromScene() {
  for (const char* mover : {"MovingObject", "MovingObjectCircle"}) {
    if (engine::Component* component = gameObject().GetComponent(mover)) component->SetEnabled(false);
  }
  engine::Tweens::Kill(transform());
  transform().SetParent(nullptr, true);
  transform().SetRotation(0.0f);
}

// Works in two parts. Hiding the box, the particles, the rumble, recording INDEX and firing the
// switch happen for each bot with an index; joining the hero, the sound and the hop are skipped
// when wasAlreadyCollected is set.
void CollectableRobot::onBotCollected() {
  if (INDEX == -1) {
    engine::Log::Error(
        "This little <b>baby bot doesn't have an index</b>, you need to add him to the [Level Manager]",
        this);
    // Returns before wasGrappled is set, so a bot without an index stays boxed and a further touch
    // logs the error again.
    return;
  }
  wasGrappled = true;
  disconnectFromScene();
  if (botBoxSprite) hideBox(*botBoxSprite, gameObject());
  if (pickupParticles) pickupParticles->Play();
  ControllerRumbler::RumbleController(Constants::RUMBLE_COLLECTABLE);

  GameManager* game = GameManager::instance.get();
  if (!wasAlreadyCollected) {
    Hero* hero = game ? game->hero.get() : nullptr;
    if (hero) {
      followTransform = hero->PickupRobot(*this);
      if (sortingGroup) {
        sortingGroup->SetSortingLayerName(std::string(Constants::DEFAULT_SORTING_LAYER));
        // The order is the negated length of the hero's list after PickupRobot returns: a length
        // of 3 gives -3, so a longer chain puts the newcomer further back.
        sortingGroup->SetSortingOrder(-static_cast<int>(hero->followingRobots.size()));
      }
    } else {
      engine::Log::Warning("Bot freed with no hero to follow", this);
    }
    if (!pickUpSound.empty()) engine::Audio::PlayOneShot(pickUpSound, transform().position());
    if (skeleton && skeleton->state()) {
      skeleton->state()->SetAnimation(0, "Celebrate", false);
      skeleton->state()->AddAnimation(0, "Following", true, 0.0f);
    }
    // Off its old layer, the freed bot no longer counts for checks that look for that layer.
    gameObject().SetLayer(Constants::IGNORE_RAYCAST_LAYER);
    stopProximityCall();
    engine::Ref<CollectableRobot> self(this);
    // Both movement flags are still false during this one-second rise, so Update leaves the
    // position to the tween. The callback holds a Ref and does nothing if the bot has gone by
    // then.
    engine::Tweens::MoveY(transform(), transform().position().y + 1.0f, 1.0f)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([self] {
          if (!self) return;
          self->moveTimeStart = engine::Time::time();
          self->shouldMoveTowards = true;
        });
  }

  // RobotIDs stays sorted and free of duplicates, so freeing a bot that is already listed changes
  // nothing.
  if (game && std::find(game->RobotIDs.begin(), game->RobotIDs.end(), INDEX) == game->RobotIDs.end()) {
    game->RobotIDs.push_back(INDEX);
    std::sort(game->RobotIDs.begin(), game->RobotIDs.end());
  }
  switchTriggered.Invoke(true);
}

void CollectableRobot::SetSkin(DefinedSkins::BatteryBotSkins skin) {
  if (skeleton) skeleton->SetSkin(SkinName(skin));
}

void CollectableRobot::SetAlreadyCollected() {
  if (botBoxSprite) botBoxSprite->sprite = openBoxSprite;
  // The figure is hidden only when it has its own object; otherwise this would deactivate the bot
  // and its box as well. wasGrappled is left alone, so the hook can still open this box.
  if (skeleton && &skeleton->gameObject() != &gameObject()) skeleton->gameObject().SetActive(false);
  wasAlreadyCollected = true;
  stopProximityCall();
}

void CollectableRobot::Rescue() {
  // The hop has to be killed too, or its completion could set shouldMoveTowards again after the
  // flags are cleared.
  engine::Tweens::Kill(transform());
  followTransform.reset();
  shouldFollow = false;
  shouldMoveTowards = false;
  followPositionRecord.clear();
  targetPosition = transform().position();
}

void CollectableRobot::SetUnpacked() {
  if (botBoxSprite) hideBox(*botBoxSprite, gameObject());
  wasAlreadyCollected = true;
  wasUnpacked = true;
  wasGrappled = true;
  if (sortingGroup) sortingGroup->SetSortingLayerName(std::string(Constants::DEFAULT_SORTING_LAYER));
  stopProximityCall();
}

// SetUnpacked comes first and stops Update from steering the bot, Rescue then drops the leader and
// its path, and the body is made dynamic last so that physics alone moves it. Without a rigid body
// the bot just plays its fall in place.
void CollectableRobot::Scatter() {
  SetUnpacked();
  Rescue();
  disconnectFromScene();
  if (skeleton && skeleton->state()) skeleton->state()->SetAnimation(0, "Fall", true);
  if (!rigid) return;
  rigid->SetBodyType(engine::Rigidbody2D::BodyType::Dynamic);
  rigid->SetGravityScale(1.0f);
  rigid->SetVelocity({0.0f, 0.0f});
  rigid->SetFreezeRotation(false);
  const float up = std::uniform_real_distribution<float>(25.0f, 35.0f)(random_);
  // Both ends are included, so the sideways push is a whole number from -10 to 9, against an
  // upward push of 25 to 35.
  const int right = std::uniform_int_distribution<int>(-10, 9)(random_);
  const int torque = std::uniform_int_distribution<int>(-360, 359)(random_);
  rigid->AddForce(engine::Vector2{static_cast<float>(right), up}, engine::Rigidbody2D::ForceMode::Impulse);
  rigid->AddTorque(static_cast<float>(torque));
}

void CollectableRobot::FaceRight(bool right) {
  if (!skeleton) return;
  engine::Transform& figure = skeleton->transform();
  engine::Vector3 scale = figure.localScale();
  scale.x = right ? 1.0f : -1.0f;
  figure.SetLocalScale(scale);
}

// Drops the recorded path and makes the present spot the target, so the bot doesn't run back along
// old points, for instance after being moved elsewhere.
void CollectableRobot::ResetFollowRecord() {
  followPositionRecord.clear();
  targetPosition = transform().position();
}

void CollectableRobot::Update() {
  if (wasUnpacked || engine::Time::timeScale() == 0.0f) return;
  if (followTransform) {
    if (shouldFollow) {
      follow();
    } else if (shouldMoveTowards) {
      moveTowards();
    }
  }
  if (graphicsContainer) {
    const float bob = std::sin((engine::Time::time() + floatPhase) * std::numbers::pi_v<float> * floatSpeed) *
                      floatAmplitude;
    graphicsContainer->transform().SetLocalPosition({0.0f, bob, 0.0f});
  }
  // Keeps a kinematic bot upright. A scattered one is dynamic and may tumble.
  if (rigid && rigid->isKinematic()) transform().SetRotation(0.0f);
}

void CollectableRobot::moveTowards() {
  const engine::Vector3 target = followTransform->transform().position();
  // Here moveSpeed divides the elapsed seconds, so t reaches 1 after 8 seconds. Each step starts
  // from the current position rather than the starting one, so the gap closes well before that.
  const float t = (engine::Time::time() - moveTimeStart) / moveSpeed;
  transform().SetPosition(slerp(transform().position(), target, t));
  if (sqrDistance(transform().position(), target) <= minBotSpace) {
    shouldMoveTowards = false;
    shouldFollow = true;
    // Seeds the path with the leader's position, so follow starts with a valid target and measures
    // the leader's next move from here.
    followPositionRecord.push_back(target);
    targetPosition = target;
    lastFollowPosition = target;
  }
}

void CollectableRobot::follow() {
  const engine::Vector3 target = followTransform->transform().position();
  // The limit is squared: 0.25 means a new point for each half unit the leader moves.
  if (sqrDistance(target, lastFollowPosition) > enqueuePathDistance) {
    followPositionRecord.push_back(target);
    lastFollowPosition = target;
  }
  const engine::Vector3 position = transform().position();
  const auto recorded = static_cast<float>(followPositionRecord.size());
  // At most one point is taken per update, when the record is full or the leader is over
  // minBotSpace away. The last point is normally held back, which lets the bot rest behind a
  // leader that stands still.
  if (!followPositionRecord.empty() &&
      (recorded >= maxRecordLength ||
       (followPositionRecord.size() > 1 && sqrDistance(position, target) > minBotSpace))) {
    targetPosition = followPositionRecord.front();
    followPositionRecord.pop_front();
    FaceRight(targetPosition.x > position.x);
  }
  // Covers a share of the remaining way: at 60 updates a second, 8/60 or about 13 percent. The
  // clamp stops a frame longer than 0.125 seconds from overshooting.
  const float fraction = std::clamp(engine::Time::deltaTime() * moveSpeed, 0.0f, 1.0f);
  transform().SetPosition(position + (targetPosition - position) * fraction);
}

ENGINE_REGISTER_COMPONENT(CollectableRobot);
