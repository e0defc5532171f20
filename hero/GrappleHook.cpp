/*
 * Throws, reels in and draws a hero's hook. FireGrapple aims it, restarts its clock and enables
 * the component; Update then moves it outward, lets it wait at full reach while the attack input
 * is held, and runs the same path backwards once ReverseGrapple has flipped the direction. A
 * trigger contact may store an anchor on the hero, which the hook then follows, or bounce the hook
 * into its return. StopGrapple lets go of the anchor and disables the component. Drawing hangs on
 * the hero skeleton's UpdateWorld event instead, so DrawGrapple also runs between throws, reading
 * the vector and timers that movement leaves behind.
 */
#include "hero/GrappleHook.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DynamicCastCache.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/BasicUtils.h"
#include "foundation/Util/Constants.h"
#include "foundation/Util/LayerMaskExtensions.h"
#include "hero/Attributes/Health.h"
#include "hero/Attributes/IWhipHook.h"
#include "hero/GrappleHookEnd.h"
#include "hero/Hero.h"
#include "hero/States/Air/GrappleAttach.h"
#include "hero/States/Air/GrappleStart.h"
#include "hero/States/Ground/Slipping.h"
#include "hero/States/StateMachine.h"

ENGINE_REGISTER_COMPONENT(GrappleHook);

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr const char* k_AimAnimation = "Aim_Hook";
// Measured from the hero's centre. A surface farther away than this gives no sparks, but the hook
// still turns back.
constexpr float k_BounceRayLength = 10.0f;
constexpr int k_BounceSparks = 15;
constexpr float k_OneWayAbove = 0.01f;
// Compared with a squared length, so it stands for an aim of length 0.00001.
constexpr float k_AimEpsilonSqr = 1e-10f;
// Radians per second, since it multiplies the time inside a sine: 8 gives about 1.27 waves a
// second.
constexpr float k_WaveFrequency = 8.0f;
// The aim animation is used as a table of still poses, one for each 6 degrees, laid out at 30
// poses a second. DrawGrapple turns an angle into a time with these two numbers.
constexpr float k_AimPoseDegrees = 6.0f;
constexpr float k_AimPosesPerSecond = 30.0f;
// The line straightens over the flight out plus the longest wait at reach.
constexpr float k_LineStraightenTime = GrappleHook::EXTEND_TIME + GrappleHook::HOLD_AT_EXTEND_TIME;

Vector3 WithZ(Vector2 v, float z) { return {v.x, v.y, z}; }
Vector2 Flat(Vector3 v) { return {v.x, v.y}; }

// The hookable object on the collider's body, with the component that owns it.
IWhipHook* WhipHookOf(const engine::Collider2D& collider, engine::Component*& owner) {
  // The hook is looked up on the rigidbody's object, so a collider on a child still finds it. Both
  // the interface and its component are needed, because the hero's reference to the anchor is
  // built from the pair; a hook that is no component counts as none.
  owner = nullptr;
  engine::Rigidbody2D* body = collider.attachedRigidbody();
  if (!body) return nullptr;
  IWhipHook* hook = body->gameObject().GetComponent<IWhipHook>();
  owner = dynamic_cast<engine::Component*>(hook);
  return owner ? hook : nullptr;
}

// The anchor still held, or none; a destroyed anchor reads as none and is never called.
IWhipHook* HeldAnchor(const Hero* hero) { return hero ? hero->currentAnchor.get() : nullptr; }

// A held anchor whose object has been destroyed since.
bool AnchorGone(const Hero* hero) { return hero && hero->currentAnchor.rawTarget() && !hero->currentAnchor; }

}  // namespace

void GrappleHook::Fields(engine::FieldIO& io) {
  io.Field("triggerMask", triggerMask);
  io.Field("headTopPointFollower", headTopPointFollower);
  io.Field("collideFailParticles", collideFailParticles);
  io.Field("extendSound", extendSound);
  io.Field("retractSound", retractSound);
  io.Field("attachSound", attachSound);
  io.Field("collideFailSound", collideFailSound);
}

void GrappleHook::Awake() {
  lineRender = GetComponent<engine::LineRenderer>();
  rigid = GetComponent<engine::Rigidbody2D>();
  capsuleCollider = GetComponentInChildren<engine::CapsuleCollider2D>(true);
  grappleHookEnd = GetComponentInChildren<GrappleHookEnd>(true);
  // The step along the cord from one point to the next, as a fraction of its length: 5 points make
  // 4 segments of 0.25 each.
  const int points = lineRender ? lineRender->positionCount() : 0;
  // A line of fewer than two points has no segments to divide.
  lineSegmentLength = points > 1 ? 1.0f / static_cast<float>(points - 1) : 1.0f;
  emitParams = engine::ParticleSystem::EmitParams{};
  emitParams.applyShapeToPosition = true;
  resetGrapple = false;
}

void GrappleHook::Start() {
  if (!hero) hero = GetComponentInParent<Hero>();
  if (!hero) engine::Log::Error("GrappleHook '" + gameObject().name + "' has no hero to belong to", this);
  // The cord starts on the hero's own skeleton unless the template says otherwise.
  engine::BoneFollower* follower = headTopPointFollower.get();
  // This has to come after the hero lookup above, as heroSkeleton() gives null without a hero.
  if (follower && !follower->skeletonAnimation) follower->skeletonAnimation = heroSkeleton();
  subscribeToSkeleton();
  resetGrapple = false;
  // A throw made before the first frame (the component was switched on for it) is left flying.
  if (thrown_) return;
  SetEnabled(false);
  resetColliders();
}

// The subscription is held by the hero's skeleton, which can outlive the hook.
void GrappleHook::OnDestroy() { unsubscribeFromSkeleton(); }

engine::SkeletonAnimation* GrappleHook::heroSkeleton() const {
  const Hero* h = hero.get();
  return h ? h->skeleton.get() : nullptr;
}

// Drops an earlier subscription first, so calling this again does not draw the hook twice a frame.
// Bones and slots are looked up by name once and kept as indices, with -1 for a missing one; a
// missing part is logged and later skipped, not treated as fatal.
void GrappleHook::subscribeToSkeleton() {
  unsubscribeFromSkeleton();
  engine::SkeletonAnimation* skeleton = heroSkeleton();
  if (!skeleton) {
    engine::Log::Warning("GrappleHook '" + gameObject().name + "' finds no hero skeleton to draw the hook on", this);
    return;
  }
  auto indexOfBone = [&](const char* name) {
    engine::Bone* bone = skeleton->FindBone(name);
    if (!bone) engine::Log::Warning(std::string("GrappleHook: the hero's skeleton has no bone \"") + name + "\"", this);
    return bone ? bone->index() : -1;
  };
  auto indexOfSlot = [&](const char* name) {
    engine::Slot* slot = skeleton->FindSlot(name);
    if (!slot) engine::Log::Warning(std::string("GrappleHook: the hero's skeleton has no slot \"") + name + "\"", this);
    return slot ? slot->index() : -1;
  };
  baseBone_ = indexOfBone(k_BaseBoneName);
  offsetBone_ = indexOfBone(k_OffsetBoneName);
  slotBase_ = indexOfSlot(k_SlotBaseName);
  slotArmL_ = indexOfSlot(k_SlotArmLName);
  slotArmR_ = indexOfSlot(k_SlotArmRName);
  // Remembered so that unsubscribing reaches this same skeleton even if the hero has been given
  // another one since.
  skeleton_ = skeleton;
  // The callback holds a reference it checks on each call, not a bare this, so a destroyed hook is
  // not drawn.
  engine::Ref<GrappleHook> self(this);
  drawSubscription_ = skeleton->UpdateWorld.Subscribe([self](engine::SkeletonAnimation& s) {
    if (GrappleHook* hook = self.get()) hook->DrawGrapple(s);
  });
}

void GrappleHook::unsubscribeFromSkeleton() {
  if (engine::SkeletonAnimation* skeleton = skeleton_.get()) {
    if (drawSubscription_ != 0) skeleton->UpdateWorld.Unsubscribe(drawSubscription_);
  }
  drawSubscription_ = 0;
  skeleton_.reset();
}

namespace {

// Gives null for -1 and for an index past the end. The pointer leads into the vector, so it is
// fetched anew for each use and not stored.
template <class T>
T* ByIndex(std::vector<T>& items, int index) {
  return index >= 0 && index < static_cast<int>(items.size()) ? &items[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

engine::Bone* GrappleHook::grappleBaseBone() const {
  engine::SkeletonAnimation* s = skeleton_.get();
  return s && s->skeleton() ? ByIndex(s->skeleton()->bones(), baseBone_) : nullptr;
}
engine::Bone* GrappleHook::grappleOffsetBone() const {
  engine::SkeletonAnimation* s = skeleton_.get();
  return s && s->skeleton() ? ByIndex(s->skeleton()->bones(), offsetBone_) : nullptr;
}
engine::Slot* GrappleHook::grappleSlotBase() const {
  engine::SkeletonAnimation* s = skeleton_.get();
  return s && s->skeleton() ? ByIndex(s->skeleton()->slots(), slotBase_) : nullptr;
}
engine::Slot* GrappleHook::grappleSlotArmL() const {
  engine::SkeletonAnimation* s = skeleton_.get();
  return s && s->skeleton() ? ByIndex(s->skeleton()->slots(), slotArmL_) : nullptr;
}
engine::Slot* GrappleHook::grappleSlotArmR() const {
  engine::SkeletonAnimation* s = skeleton_.get();
  return s && s->skeleton() ? ByIndex(s->skeleton()->slots(), slotArmR_) : nullptr;
}

// Undoes the stretch moveTo gives the sweep and switches both colliders off. It runs before a
// throw, on attaching and on stopping, so an idle or attached hook sets off no contacts through
// them.
void GrappleHook::resetColliders() {
  if (engine::CapsuleCollider2D* sweep = capsuleCollider.get()) {
    sweep->size = {1.0f, COLLIDER_WIDTH};
    sweep->offset = {};
    sweep->SetEnabled(false);
  }
  if (GrappleHookEnd* end = grappleHookEnd.get()) {
    if (engine::Collider2D* tip = end->collide.get()) tip->SetEnabled(false);
  }
}

void GrappleHook::FireGrapple(const InputData& /*input*/) {
  Hero* h = hero.get();
  if (!h) {
    engine::Log::Error("GrappleHook '" + gameObject().name + "' was thrown without a hero", this);
    return;
  }
  thrown_ = true;
  resetColliders();
  Vector2 d = BasicUtils::GetInputWithDefaultDirection(h->isFacingRight, h->inputData.aimAxis);
  const float length = d.magnitude();
  // Normalised, so a half-tilted stick throws as far as a full one: an aim of (0.3, 0.4) has
  // length 0.5 and becomes (0.6, 0.8). An aim too short to normalise leaves a zero vector instead
  // of dividing by zero.
  d = length > engine::Mathf::NORMALIZE_EPSILON ? d / length : Vector2{};
  targetVector = d * HOOK_LENGTH;
  currentMoveTime = 0.0f;
  holdTimer = 0.0f;
  travelingOut = true;
  // A reset asked for while the hook was idle has nothing left to end.
  resetGrapple = false;

  const Vector3 heroPosition = h->transform().position();
  // The hook and sweep are moved before their colliders are switched on, so that no contact is
  // reported from where the last throw ended.
  transform().SetPosition(WithZ(h->GetRotatedGrapplePoint(), heroPosition.z));
  transform().SetRotation(BasicUtils::GetVectorAngle(targetVector, true));
  if (engine::CapsuleCollider2D* sweep = capsuleCollider.get()) {
    sweep->transform().SetPosition(WithZ(h->GetCenter(), heroPosition.z));
    sweep->SetEnabled(true);
  }
  if (GrappleHookEnd* end = grappleHookEnd.get()) {
    if (engine::Collider2D* tip = end->collide.get()) tip->SetEnabled(true);
  }
  SetEnabled(true);

  if (!extendSound.empty()) engine::Audio::PlayOneShotAttached(extendSound, gameObject());
  if (GameManager* manager = GameManager::instance.get()) manager->GrappleCount += 1;
}

void GrappleHook::StopGrapple() {
  Hero* h = hero.get();
  if (h) {
    transform().SetPosition(WithZ(h->GetStaticGrapplePoint(), h->transform().position().z));
  }
  if (engine::LineRenderer* line = lineRender.get()) {
    // The points are local to the hook, so zeros fold the whole cord into one spot.
    for (int i = 0; i < line->positionCount(); ++i) line->SetPosition(i, {});
  }
  resetColliders();
  if (h) {
    // Cleared before the call, so an anchor that stops the hook again from inside hears it once.
    engine::Ref<IWhipHook> anchor = h->currentAnchor;
    // DetachWhip is called on the local copy, which still refers to the anchor after the hero's
    // field has been cleared.
    h->currentAnchor = nullptr;
    if (IWhipHook* held = anchor.get()) held->DetachWhip(*h);
  }
  SetEnabled(false);
}

void GrappleHook::Update() {
  Hero* h = hero.get();
  const Health* health = h ? h->health.get() : nullptr;
  // A hero without a health component counts as alive.
  if (!h || (health && health->currentHealth() <= 0)) {
    StopGrapple();
    return;
  }
  const float dt = engine::Time::deltaTime();
  const float phase = travelingOut ? EXTEND_TIME : RECTRACT_TIME;
  if (cooldownTimer > 0.0f) cooldownTimer -= dt;
  // The clamp lets the clock land exactly on the phase length, so p reaches 1 and the tests for
  // the end of a phase can succeed whatever the frame time.
  currentMoveTime = engine::Mathf::Clamp(currentMoveTime + dt, 0.0f, phase);
  if (resetGrapple) {
    resetGrapple = false;
    StopGrapple();
    return;
  }
  const float p = engine::Mathf::Clamp01(currentMoveTime / phase);
  if (travelingOut) {
    moveTo(p);
    if (p < 1.0f) return;
    // The clock stays at its end here while holdTimer grows. Letting go of the input turns the
    // hook at once; holding it delays the turn until HOLD_AT_EXTEND_TIME has passed.
    if (h->inputData.HoldNormalAttack) {
      holdTimer += dt;
      if (holdTimer >= HOLD_AT_EXTEND_TIME) ReverseGrapple();
    } else {
      ReverseGrapple();
    }
    return;
  }
  // This must come before the HeldAnchor test, which reads a destroyed anchor as none and would
  // let the hook reel in with the dead reference still on the hero.
  if (AnchorGone(h)) {
    // The held object was destroyed: nothing is left to follow or to let go of.
    StopGrapple();
    return;
  }
  if (HeldAnchor(h)) {
    followAnchor();
  } else if (currentMoveTime < RECTRACT_TIME) {
    // The way back is the way out with the fraction reversed: 30% into the return, the hook stands
    // at 70% of its reach.
    moveTo(1.0f - p);
  } else {
    StopGrapple();
  }
}

// Places the hook at a fraction of its reach, measured from the hero's present position, so a
// throw moves along with a moving hero.
void GrappleHook::moveTo(float fraction) {
  Hero* h = hero.get();
  if (!h) return;
  const float f = engine::Mathf::Clamp01(fraction);
  const Vector2 g = h->GetRotatedGrapplePoint();
  const Vector2 c = h->GetCenter();
  const float z = h->transform().position().z;
  const Vector2 out = targetVector * f;
  transform().SetPosition(WithZ(g + out, z));
  transform().SetRotation(BasicUtils::GetVectorAngle(out, true));
  engine::CapsuleCollider2D* sweep = capsuleCollider.get();
  if (!sweep) return;
  // The sweep starts at the hero's centre while the hook starts at the grapple point, so this end
  // is blended between the two: it is the centre at 0 and meets the hook at 1.
  const Vector2 e = c + (g + targetVector - c) * f;
  const Vector2 back = c - e;
  sweep->transform().SetPosition(WithZ(c, z));
  sweep->transform().SetRotation(BasicUtils::GetVectorAngle(back, true));
  sweep->size = {back.magnitude(), COLLIDER_WIDTH};
  // The sweep's local x axis points from its far end back to the hero, so a negative offset pushes
  // it outward. With a length of 4 the offset is -2 and the box covers -4 to 0, from the far end
  // to the hero.
  sweep->offset = {-sweep->size.x / 2.0f, 0.0f};
}

void GrappleHook::followAnchor() {
  Hero* h = hero.get();
  IWhipHook* anchor = HeldAnchor(h);
  if (!anchor) return;
  const float z = h->transform().position().z;
  if (auto* held = dynamic_cast<Character*>(anchor); held && held != h) {
    transform().SetPosition(WithZ(held->GetCenter(), z));
    // Written again each frame the character is held. The value falls as the clock runs and levels
    // off once the clock is clamped at RECTRACT_TIME.
    held->stunTime = EXTEND_TIME - currentMoveTime + 0.25f;
  } else {
    transform().SetPosition(anchor->GetAttachPoint());
    transform().SetRotation(0.0f);
  }
  // From here on the vector is the real span from hero to anchor, no longer the aim scaled to
  // HOOK_LENGTH.
  targetVector = Flat(anchor->GetAttachPoint()) - h->GetStaticGrapplePoint();
}

// Does nothing if the hook is already returning, so a second contact cannot restart the return or
// its cooldown.
void GrappleHook::ReverseGrapple() {
  if (!travelingOut) return;
  travelingOut = false;
  cooldownTimer = FIRE_COOLDOWN;
  const float reached = engine::Mathf::Clamp01(currentMoveTime / EXTEND_TIME);
  // Starts the return clock where the hook already is. Turned at 25% of its reach, the clock
  // begins at 75% of RECTRACT_TIME, and moveTo(1 - 0.75) keeps it at 25% without a jump.
  currentMoveTime = RECTRACT_TIME - reached * RECTRACT_TIME;
  if (!retractSound.empty()) engine::Audio::PlayOneShotAttached(retractSound, gameObject());
}

bool GrappleHook::passThroughOneWay(const engine::Collider2D& collider) const {
  const Hero* h = hero.get();
  if (!h || collider.layer() != Constants::ONE_WAY_PLATFORMS_LAYER) return false;
  const Vector2 toPlatform = Flat(collider.transform().position()) - Flat(h->transform().position());
  // Measures how far the platform lies from the hero along the platform's own up direction. For a
  // level platform 2 units above, the dot product is 2 and the hook passes; 2 units below, it is
  // -2 and the platform stops the hook.
  return Vector2::Dot(toPlatform, collider.transform().up()) > k_OneWayAbove;
}

// The order matters: attaching is tried first, so a hookable object is not taken for a wall. An
// anchor that is blocked from the hero gives false and goes on through the remaining tests, where
// it may bounce the hook.
void GrappleHook::OnTriggerEnter2D(engine::Collider2D& other) {
  Hero* h = hero.get();
  if (!h || HeldAnchor(h) || !isActiveAndEnabled()) return;
  if (!LayerMaskExtensions::IncludesLayer(triggerMask, other.layer())) return;
  if (TryAttachToAnchor(other)) return;
  if (other.gameObject().CompareTag(Constants::RESPAWN_TAG)) return;
  if (passThroughOneWay(other)) return;
  bounce(other);
}

void GrappleHook::bounce(engine::Collider2D& collider) {
  Hero* h = hero.get();
  if (!h) return;
  if (!collideFailSound.empty()) engine::Audio::PlayOneShotAttached(collideFailSound, gameObject());
  const Vector2 c = h->GetCenter();
  // Aims from the hero at the part of the collider nearest the hook, so the ray finds the surface
  // on the hero's side for the sparks. If the two points coincide there is no direction and the
  // sparks are skipped.
  const Vector2 toward = collider.ClosestPoint(Flat(transform().position())) - c;
  const Vector2 direction = toward.normalized();
  if (direction != Vector2{}) {
    // The mask holds just the struck collider's layer, so things on other layers do not catch the
    // ray; layer 8, for example, gives 256.
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast(c, direction, k_BounceRayLength, 1u << static_cast<unsigned>(collider.layer()));
    engine::ParticleSystem* sparks = collideFailParticles.get();
    if (hit && sparks) {
      // A copy, so this contact's position does not stay in the shared parameters.
      engine::ParticleSystem::EmitParams params = emitParams;
      const Vector3 at{hit.point.x, hit.point.y, sparks->transform().position().z};
      params.position = sparks->simulationSpace == engine::ParticleSystem::SimulationSpace::World
                            ? at
                            : sparks->transform().InverseTransformPoint(at);
      sparks->Emit(params, k_BounceSparks);
    }
  }
  ReverseGrapple();
}

// True means the contact is dealt with, not that an anchor is now held.
bool GrappleHook::TryAttachToAnchor(engine::Collider2D& collider) {
  Hero* h = hero.get();
  if (!h || HeldAnchor(h)) return false;
  engine::Component* owner = nullptr;
  IWhipHook* whip = WhipHookOf(collider, owner);
  if (!whip) return false;
  // A hook of this type is not held, yet the contact counts as handled, so the hook flies on
  // without bouncing.
  if (whip->GetWhipHookType() == WhipHookType::Break) return true;

  const Vector2 c = h->GetCenter();
  const Vector2 toward = collider.ClosestPoint(c) - c;
  const float distance = toward.magnitude();
  // With the hero's centre in or on the collider there is nothing between them to test, and the
  // division below would have no usable length.
  if (distance > engine::Mathf::NORMALIZE_EPSILON) {
    const engine::RaycastHit2D block = engine::Physics2D::Raycast(
        c, toward / distance, distance, static_cast<std::uint32_t>(Constants::MASK_GRAPPLE_BLOCKS));
    // An obstacle ends the attempt unless it is on the whippable layer, as the target itself may
    // be, or is a one-way platform the hook may pass.
    if (block && block.collider->gameObject().layer() != Constants::WHIPPABLE_LAYER &&
        !passThroughOneWay(*block.collider)) {
      return false;
    }
  }

  // Set before the turn, so that the next Update finds an anchor and follows it instead of reeling
  // the hook in.
  h->currentAnchor = engine::Ref<IWhipHook>(owner, whip);
  transform().SetPosition(whip->GetAttachPoint());
  resetColliders();
  ReverseGrapple();
  if (!attachSound.empty()) engine::Audio::PlayOneShotAttached(attachSound, gameObject());
  return true;
}

// Affects visibility alone; DrawGrapple goes on placing the points of a hidden line.
void GrappleHook::ShowLineRenderer(bool show) {
  if (engine::LineRenderer* line = lineRender.get()) line->SetEnabled(show);
}

void GrappleHook::SetLineMaterial(const engine::Material& material) {
  if (engine::LineRenderer* line = lineRender.get()) line->material() = material;
}

void GrappleHook::DrawGrapple(engine::SkeletonAnimation& skeleton) {
  // While time stands still the last pose and cord are left as they are.
  if (engine::Time::timeScale() == 0.0f) return;
  Hero* h = hero.get();
  engine::Skeleton* bones = skeleton.skeleton();
  if (!h || !bones) return;
  const StateMachine* machine = h->stateMachine.get();
  AState* state = machine ? machine->currentState.get() : nullptr;
  const bool throwing = engine::DynamicCastCache::Cast<GrappleStart>(state) != nullptr;
  const bool holding = engine::DynamicCastCache::Cast<GrappleAttach>(state) != nullptr;
  IWhipHook* anchor = HeldAnchor(h);

  // The arm's aim pose.
  if (engine::AnimationState* animation = skeleton.state()) {
    // Emptying a track at rest would only make a new entry each frame to the same pose.
    if (!animation->IsTrackAtRest(Hero::HOOK_AIM_TRACK)) animation->SetEmptyAnimation(Hero::HOOK_AIM_TRACK, 0.0f);
    const Vector2 aim = h->inputData.aimAxis;
    if (aim.sqrMagnitude() >= k_AimEpsilonSqr) {
      if (throwing) {
        // During the throw these slots go back to their setup pose, so they do not keep what an
        // earlier aim pose put there.
        for (int slot : {slotBase_, slotArmL_, slotArmR_}) {
          if (slot >= 0 && slot < static_cast<int>(bones->slots().size())) bones->SetSlotToSetupPose(slot);
        }
      } else if (!anchor && engine::DynamicCastCache::Cast<Slipping>(state) == nullptr) {
        const float r = BasicUtils::NormalizeRotation(BasicUtils::GetVectorAngle(aim, h->isFacingRight));
        if (auto entry = animation->SetAnimation(Hero::HOOK_AIM_TRACK, k_AimAnimation, false)) {
          entry->timeScale = 0.0f;
          // Picks a still pose, with the time scale at 0 to keep it from playing on. An angle of
          // 45 degrees gives floor(7.5) = 7, so the track stands at 7/30, about 0.233 seconds.
          entry->trackTime = std::floor(r / k_AimPoseDegrees) / k_AimPosesPerSecond;
        }
      }
    }
  }

  // The drawn hook head follows the hook while it is thrown or holds.
  engine::Bone* base = grappleBaseBone();
  engine::Bone* offset = grappleOffsetBone();
  if (throwing || holding) {
    if (offset) offset->SetToSetupPose();
    if (base) {
      base->SetWorldPosition(skeleton.WorldToSkeleton(transform().position()));
      const Vector2 v = anchor ? Flat(anchor->GetAttachPoint()) - h->GetCenter() : targetVector;
      const float tilt = skeleton.transform().rotation();
      // The skeleton's own tilt is taken out of the angle, with its sign flipped when the hero
      // faces left. For an angle of 30 and a tilt of 10, that gives 20 facing right and 40 facing
      // left.
      base->SetWorldRotation(BasicUtils::GetVectorAngle(v, h->isFacingRight) - (h->isFacingRight ? tilt : -tilt));
    }
  } else if (base) {
    // Without this the head would stay where the last throw had put it.
    base->SetToSetupPose();
  }
  // Needed before the cord is laid, since its ends are read from bones that were just moved.
  bones->UpdateWorldTransform();

  // The cord from the head to the hook, waving while it flies out.
  engine::LineRenderer* line = lineRender.get();
  if (!line) return;
  engine::BoneFollower* follower = headTopPointFollower.get();
  if (follower) follower->Follow();
  const Vector3 from = follower ? follower->transform().position() : WithZ(h->GetStaticGrapplePoint(), 0.0f);
  const Vector3 to = offset ? skeleton.BoneWorldPosition(*offset) : transform().position();
  // Counts flight and wait as one stretch, so the waves shrink steadily and are gone when the
  // longest wait ends.
  const float q = engine::Mathf::Clamp01((currentMoveTime + holdTimer) / k_LineStraightenTime);
  const bool waving = travelingOut && !anchor;
  // At right angles to the throw and as long as targetVector, not unit length, so a longer
  // HOOK_LENGTH also makes the waves wider.
  const Vector2 wave = transform().InverseTransformDirection({targetVector.y, -targetVector.x});
  const float t = engine::Time::time();
  const int count = line->positionCount();
  for (int i = 0; i < count; ++i) {
    const float along = engine::Mathf::Clamp01(static_cast<float>(i) * lineSegmentLength);
    Vector3 local = transform().InverseTransformPoint(from + (to - from) * along);
    local.z = 0.0f;
    // The two end points stay still, so the cord keeps touching the head and the hook. Each point
    // in between runs one radian ahead of the one before, which makes the wave travel along the
    // cord.
    if (waving && i > 0 && i < count - 1) {
      const float amount = (1.0f - q) * WAVE_AMPLITUDE * engine::Mathf::Sin(k_WaveFrequency * t + static_cast<float>(i));
      local.x += wave.x * amount;
      local.y += wave.y * amount;
    }
    line->SetPosition(i, local);
  }
}
