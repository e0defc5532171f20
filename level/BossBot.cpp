/*
 * Runs a boss that hovers, fires lasers from two depth planes, swoops at the hero and is hurt each
 * time its cog is grappled. Attacks are tween sequences built from marker objects; their callbacks
 * steer shared fields such as movementTarget, attackTarget and laserIsDeadly, which the frame and
 * physics updates then act on. A grapple kills the swoop and the foreground shot, locks the hero
 * and plays the pull, and the end of that cinematic either sends the boss back to the far plane or
 * reports its defeat. Callbacks capture Ref handles and do nothing once the boss is gone.
 */
#include "level/BossBot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/camera/CameraCinematics.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraShake.h"
#include "engine/character/CharacterActor.h"
#include "engine/core/ComponentRegistry.h"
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
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"
#include "engine/tween/Tweens.h"
#include "flow/ControllerRumbler.h"
#include "flow/Managers/CameraAutoScroll.h"
#include "flow/Managers/CameraManager.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelManager.h"
#include "foundation/Util/Constants.h"
#include "hero/Attributes/Health.h"
#include "hero/GrappleHook.h"
#include "hero/Hero.h"
#include "hero/InputData.h"
#include "hero/States/StateMachine.h"
#include "level/BossBotCog.h"
#include "level/BossBotShootMarkers.h"
#include "level/BossBotShootTarget.h"
#include "level/BossBotSwoopMarkers.h"
#include "level/Props/Hazards/KillOnEnterTrigger.h"

ENGINE_REGISTER_COMPONENT_DERIVED(BossBot, KinematicPlatform);

namespace {

constexpr float k_ShieldFadeSeconds = 0.5f;
constexpr float k_CinematicZoom = 1.5f;
constexpr float k_PullEaseIn = 0.75f;
constexpr float k_PullHold = 3.0f;
constexpr float k_DefeatEaseIn = 2.0f;
constexpr float k_DefeatHold = 5.0f;
constexpr float k_PullLead = 0.33f;
constexpr float k_PullSeconds = 2.0f;
constexpr float k_PullDrawRate = 10.0f;
constexpr float k_FlingSpeed = 20.0f;
constexpr int k_OverlayTrack = 100;
constexpr float k_SlowSpeed = 0.1f;
constexpr float k_SlowDownSeconds = 0.25f;
// Counted from the start of the slow-down, not from its end: speed falls until 0.25 s, stays low
// until 2.5 s and is back to normal at 3.5 s.
constexpr float k_SlowHoldSeconds = 2.5f;
constexpr float k_SpeedUpSeconds = 1.0f;
constexpr float k_SwoopApproachSeconds = 4.0f;
constexpr float k_SwoopDiveSeconds = 3.0f;
constexpr float k_SwoopPauseSeconds = 1.0f;
constexpr float k_CrashSettleSeconds = 2.0f;
constexpr float k_StunnedSeconds = 4.0f;
constexpr float k_RecoverRise = 8.0f;
constexpr float k_RecoverSeconds = 2.0f;
constexpr float k_CutOffSeconds = 1.0f;
constexpr int k_PathSamples = 10;

engine::Vector3 MoveTowards(engine::Vector3 from, engine::Vector3 to, float maxStep) {
  const engine::Vector3 delta = to - from;
  const float distance = delta.magnitude();
  // A step that reaches the goal returns the goal itself, so arrival is exact, and the zero test
  // keeps the line below from dividing by nothing. With 10 units to go and a step of 2.5, the
  // result lies a quarter of the way along.
  if (distance <= maxStep || distance <= 0.0f) return to;
  return from + delta * (maxStep / distance);
}

// Plane depths are exact: a point the boss flies to keeps the boss's own depth.
engine::Vector3 OnPlane(engine::Vector3 p, float depth) { return {p.x, p.y, depth}; }

// A missing marker counts as the world origin, so a swoop with an unset point flies to x 0, y 0
// rather than stopping.
engine::Vector3 PositionOf(const engine::Ref<engine::GameObject>& object) {
  const engine::GameObject* g = object.get();
  return g ? g->transform().position() : engine::Vector3{};
}

}  // namespace

BossBot::Hooks& BossBot::Hooks::Installed() {
  static Hooks hooks;
  return hooks;
}

void BossBot::Fields(engine::FieldIO& io) {
  KinematicPlatform::Fields(io);
  io.Field("cameraAutoScroll", cameraAutoScroll);
  io.Field("laserWarmupColor", laserWarmupColor);
  io.Field("laserFireColor", laserFireColor);
  io.Field("laserBackgroundColor", laserBackgroundColor);
  io.Field("laserCollideMask", laserCollideMask);
  io.Field("laserWarmupSound", laserWarmupSound);
  io.Field("laserImpactSound", laserImpactSound);
  io.Field("laserFireSound", laserFireSound);
  io.Field("shieldUpSound", shieldUpSound);
  io.Field("swoopAttackSound", swoopAttackSound);
  io.Field("hitWallSound", hitWallSound);
  io.Field("pullCogSound", pullCogSound);
  io.Field("defeatedSound", defeatedSound);
  io.Field("quakeSound", quakeSound);
  io.Field("idleAnimation", idleAnimation);
  io.Field("stunnedAnimation", stunnedAnimation);
  io.Field("hurtAnimation", hurtAnimation);
  io.Field("defeatedAnimation", defeatedAnimation);
  io.Field("shieldsUpAnimation", shieldsUpAnimation);
  io.Field("laserWarmupAnimation", laserWarmupAnimation);
  io.Field("laserFireAnimation", laserFireAnimation);
  io.Field("shieldSprite", shieldSprite);
  io.Field("shieldParticles", shieldParticles);
  io.Field("cogParticles", cogParticles);
  io.Field("laserEndPoint", laserEndPoint);
  io.Field("laserWarmUpParticles", laserWarmUpParticles);
  io.Field("eyeIK", eyeIK);
  io.Field("eyeBoneFollower", eyeBoneFollower);
  io.Field("bossCog", bossCog);
  io.Field("bodyText", bodyText);
  io.Field("veskPullPosition", veskPullPosition);
  io.Field("leftHandParticles", leftHandParticles);
  io.Field("rightHandParticles", rightHandParticles);
  io.Field("cogIdleParticles", cogIdleParticles);
  io.Field("leftHandGlow", leftHandGlow);
  io.Field("rightHandGlow", rightHandGlow);
  io.Field("graphicsContainer", graphicsContainer);
  io.Field("capsuleCollider", capsuleCollider);
  io.Field("onBossHurt", onBossHurt);
  io.Field("onBossHurtDone", onBossHurtDone);
  io.Field("onBossDefeated", onBossDefeated);
}

void BossBot::RegisterOperations(engine::OperationTable<BossBot>& ops) {
  ops.Add<engine::GameObject*>("SetMovementTarget", &BossBot::SetMovementTarget);
  ops.Add<float>("SetMoveSpeed", &BossBot::SetMoveSpeed);
  ops.Add<engine::GameObject*>("MoveToForeground", &BossBot::MoveToForeground);
  ops.Add<engine::GameObject*>("MoveToBackground", &BossBot::MoveToBackground);
  // The cast names the GameObject overload explicitly, since FireLaser also exists with a markers
  // reference. The object overloads look up the markers component and pass it on.
  ops.Add<engine::GameObject*>("FireLaser", static_cast<void (BossBot::*)(engine::GameObject*)>(&BossBot::FireLaser));
  ops.Add<engine::GameObject*>("ShootIntoForeground",
                               static_cast<void (BossBot::*)(engine::GameObject*)>(&BossBot::ShootIntoForeground));
  ops.Add<engine::GameObject*>("SwoopAttackSequence",
                               static_cast<void (BossBot::*)(engine::GameObject*)>(&BossBot::SwoopAttackSequence));
  ops.Add<bool>("OnGrappleAttach", &BossBot::OnGrappleAttach);
  ops.Add<bool>("ResetGrappleCount", &BossBot::ResetGrappleCount);
  ops.Add("ShieldUpAnimation", &BossBot::ShieldUpAnimation);
}

// ---- set-up and tear-down ----------------------------------------------------------------------

void BossBot::Awake() {
  KinematicPlatform::Awake();
  skeleton_ = GetComponentInChildren<engine::SkeletonAnimation>(true);
  laserLine_ = GetComponent<engine::LineRenderer>();
  // The body's capsule is the boss's own unless the scene names another.
  if (!capsuleCollider) capsuleCollider = GetComponent<engine::CapsuleCollider2D>();
  killOnEnterTrigger = GetComponentInChildren<KillOnEnterTrigger>(true);

  if (engine::GameObject* end = laserEndPoint.get()) {
    impactParticles_ = end->GetComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* p = impactParticles_.get()) p->Stop();
    if (!laserImpactSound.empty()) {
      impactSound_ = engine::Audio::CreateInstance(laserImpactSound);
      if (impactSound_.IsValid()) impactSound_.AttachTo(*end);
    }
  }
  if (engine::LineRenderer* line = laserLine_.get()) {
    // Points are given in the boss's own space, which is why aimLaserAtTarget converts world
    // positions before setting them.
    line->useWorldSpace = false;
    line->SetPositionCount(2);
    line->widthMultiplier = LASER_WARMUP_WIDTH;
    line->SetEnabled(false);
  }

  // Must be read before the alpha is zeroed further down; setVulnerable fades the shield back up
  // to this value.
  if (engine::ShapeRenderer* shield = shieldSprite.get()) startingShieldAlpha = shield->color.a;
  if (engine::ParticleSystem* particles = shieldParticles.get())
    shieldCollider = particles->gameObject().GetComponent<engine::Collider2D>();

  GameManager* manager = GameManager::instance.get();
  if (manager) {
    manager_ = manager;
    // Handlers hold a Ref rather than this, so a call that arrives after the boss is gone finds
    // null and does nothing.
    engine::Ref<BossBot> me(this);
    if (cameraAutoScroll) {
      checkpointSubscription_ = manager->OnCheckpointLoaded.Subscribe([me](int index) {
        if (BossBot* self = me.get()) self->OnCheckpointLoaded(index);
      });
    }
    pauseSubscription_ = manager->OnTogglePause.Subscribe([me](bool paused) {
      if (BossBot* self = me.get()) self->onTogglePause(paused);
    });
  }

  numGrapples = 0;
  if (BossBotCog* cog = bossCog.get()) cog->isVulnerable = false;
  if (KillOnEnterTrigger* shield = killOnEnterTrigger.get()) shield->SetEnabled(false);
  if (engine::ShapeRenderer* shield = shieldSprite.get()) shield->color.a = 0.0f;
  if (engine::ParticleSystem* particles = shieldParticles.get()) particles->Stop();

  std::random_device seed;
  std::minstd_rand random(seed());
  // Gives a phase between 0 and about 1.57, drawn anew on each Awake, so several bosses do not bob
  // in step.
  floatPhase = std::uniform_real_distribution<float>(0.0f, 1.0f)(random) * std::numbers::pi_v<float> / 2.0f;
  currentZDepth = transform().position().z;
}

void BossBot::Start() {
  if (GameManager* manager = manager_.get()) hero = manager->hero;
  if (engine::SkeletonAnimation* skeleton = skeleton_.get()) {
    engine::Ref<BossBot> me(this);
    skeleton->UpdateWorld.Subscribe([me](engine::SkeletonAnimation& s) {
      if (BossBot* self = me.get()) self->onBoneUpdate(s);
    });
  }
}

void BossBot::OnDestroy() {
  engine::Tweens::Kill(transform());
  if (engine::ShapeRenderer* shield = shieldSprite.get()) engine::Tweens::Kill(*shield);
  currentShootForegroundSequence.Kill();
  // The swoop's cut-off step must not run for a boss that is going.
  swoopKillQuiet_ = true;
  currentSwoopAttackSequence.Kill();
  laserSequence.Kill();
  for (engine::Sequence& v : volleys_) v.Kill();
  volleys_.clear();
  pullSequence_.Kill();
  planeTween_.Kill();
  slowDown_.Kill();
  speedUp_.Kill();
  if (impactSound_.IsValid()) {
    impactSound_.Stop(engine::StopMode::AllowFadeOut);
    impactSound_.Release();
  }
  if (GameManager* manager = manager_.get()) {
    manager->OnCheckpointLoaded.Unsubscribe(checkpointSubscription_);
    manager->OnTogglePause.Unsubscribe(pauseSubscription_);
  }
  if (engine::CameraCinematics* cine = subscribedCinematics_.get())
    cine->OnCinematicFinished.Unsubscribe(cinematicSubscription_);
  if (const auto& hide = Hooks::Installed().hideLetterBox) hide();
  // A pull may be under way, with the hero's input off, the state machine disabled and the health
  // invincible. All three are put back here because releaseHero and onPullCinematicDone will no
  // longer run. The Complete listener was added with this boss as its key and is removed by the
  // same key.
  if (Hero* h = hero.get()) {
    if (engine::AnimationState* state = h->animationState()) state->Complete.Remove(this);
    h->EnableInputFromTemp();
    if (StateMachine* machine = h->stateMachine.get()) machine->Reset();
    if (Health* health = h->health.get()) health->SetIsInvincible(false);
  }
}

// ---- body --------------------------------------------------------------------------------------

bool BossBot::isInForeground() const { return transform().position().z == FG_Z_POSITION; }

// True from warm-up on: the line is drawn before the beam can hurt, and laserIsDeadly follows at
// laserKill. While it holds, Update aims the beam and the movement step leaves the facing alone.
bool BossBot::laserIsActive() const {
  const engine::LineRenderer* line = laserLine_.get();
  return (line && line->enabled()) || laserIsDeadly;
}

engine::Vector3 BossBot::targetPosition(const engine::GameObject* target) const {
  return target ? target->transform().position() : engine::Vector3{};
}

void BossBot::UpdateKinematicActor(float dt) {
  KinematicPlatform::UpdateKinematicActor(dt);
  if (engine::GameObject* target = movementTarget.get()) {
    const engine::Vector3 here = transform().position();
    // x and y only: the plane is the boss's own depth, never the marker's.
    const engine::Vector3 goal = OnPlane(target->transform().position(), currentZDepth);
    const engine::Vector3 next = MoveTowards(OnPlane(here, currentZDepth), goal, moveSpeed * dt);
    MovePosition({next.x, next.y});
  }
  // aimLaserAtTarget turns the body during a laser, so facing is left to it. Otherwise the boss
  // faces right on the far plane and faces its movement target on the near one.
  if (laserIsActive()) return;
  if (!isInForeground()) {
    faceRight(true);
  } else if (engine::GameObject* target = movementTarget.get()) {
    turnToward(target->transform().position());
  }
}

// Mirrors by writing an x scale of exactly 1 or -1, so any other x size set on the skeleton or the
// text is replaced; y and z are kept.
void BossBot::faceRight(bool right) {
  if (engine::SkeletonAnimation* skeleton = skeleton_.get()) {
    engine::Transform& t = skeleton->transform();
    const engine::Vector3 s = t.localScale();
    t.SetLocalScale({right ? 1.0f : -1.0f, s.y, s.z});
  }
  if (engine::GameObject* text = bodyText.get()) {
    const engine::Vector3 s = text->transform().localScale();
    text->transform().SetLocalScale({right ? 1.0f : -1.0f, s.y, s.z});
  }
}

void BossBot::turnToward(engine::Vector3 point) {
  const float dx = point.x - transform().position().x;
  // Inside the dead zone the old facing stays, which stops the body flipping back and forth when
  // the point is almost straight above or below.
  if (std::fabs(dx) > k_TurnDeadZone) faceRight(dx > 0.0f);
}

void BossBot::Update() {
  const float dt = engine::Time::deltaTime();
  if (laserIsActive()) {
    if (engine::GameObject* target = attackTarget.get()) {
      // The aim point trails the target at a limited speed instead of sitting on it, so a hero
      // moving faster than LASER_TRACKING_SPEED can outrun the beam.
      laserAimTarget = MoveTowards(laserAimTarget, target->transform().position(), LASER_TRACKING_SPEED * dt);
      // Called during warm-up as well, since it also redraws the line; the collider it returns
      // matters only once the beam is deadly.
      engine::Collider2D* hit = aimLaserAtTarget();
      if (laserIsDeadly && hit) {
        if (Health* health = hit->gameObject().GetComponent<Health>())
          KillOnEnterTrigger::KillWithHazard(*health, std::string(Constants::HAZARD_MEKRA_LASER));
      }
    }
  }
  if (engine::GameObject* graphics = graphicsContainer.get()) {
    bool defeated = false;
    if (engine::SkeletonAnimation* skeleton = skeleton_.get(); skeleton && skeleton->state()) {
      const auto current = skeleton->state()->GetCurrent(0);
      defeated = current && !defeatedAnimation.empty() && current->animationName() == defeatedAnimation;
    }
    // The sine completes a cycle every 2 / floatSpeed seconds: at floatSpeed 0.5 the angle grows
    // by half of pi per second and reaches a full turn after 4 seconds. A defeated boss rests at
    // 0. The offset goes to the graphics container, so the bob does not touch the body's own
    // position.
    const float bob =
        defeated ? 0.0f
                 : floatAmplitude * std::sin((engine::Time::time() + floatPhase) * std::numbers::pi_v<float> * floatSpeed);
    graphics->transform().SetLocalPosition({0.0f, bob, 0.0f});
  }
}

// Redraws the beam from the eye towards laserAimTarget and returns the collider it stops at. Null
// means that nothing was hit or that the boss is on the far plane, so Update finds nothing to kill
// from there.
engine::Collider2D* BossBot::aimLaserAtTarget() {
  turnToward(laserAimTarget);
  engine::LineRenderer* line = laserLine_.get();
  engine::GameObject* eye = eyeBoneFollower.get();
  const engine::Vector3 eyeAt = eye ? eye->transform().position() : transform().position();
  if (line) line->SetPosition(0, transform().InverseTransformPoint(eyeAt));
  engine::Vector3 direction = laserAimTarget - eyeAt;
  direction.z = 0.0f;
  const float length = direction.magnitude();
  direction = length > engine::Mathf::NORMALIZE_EPSILON ? direction / length : engine::Vector3{};

  const engine::RaycastHit2D hit =
      engine::Physics2D::CircleCast({eyeAt.x, eyeAt.y}, k_LaserRadius, {direction.x, direction.y}, LASER_MAX_DISTANCE,
                                    static_cast<std::uint32_t>(laserCollideMask), false);
  engine::GameObject* end = laserEndPoint.get();
  if (!hit || !isInForeground()) {
    // Drawn full length in the boss's own frame; a far beam passes through everything.
    const engine::Vector3 local = direction * LASER_MAX_DISTANCE;
    if (end) end->transform().SetLocalPosition(local);
    if (line) line->SetPosition(1, local);
    return nullptr;
  }
  const engine::Vector3 at{hit.point.x, hit.point.y, 0.0f};
  if (end) end->transform().SetPosition(at);
  if (line) line->SetPosition(1, transform().InverseTransformPoint(at));
  return hit.collider;
}

// Overrides the animated eye and cannon while there is an attack target; with none, the
// animation's own pose stands.
void BossBot::onBoneUpdate(engine::SkeletonAnimation& skeleton) {
  engine::GameObject* target = attackTarget.get();
  if (!target || eyeIK.empty()) return;
  engine::Bone* eyeBone = skeleton.FindBone(eyeIK);
  if (!eyeBone) return;
  const engine::Vector2 local = skeleton.WorldToSkeleton(target->transform().position());
  eyeBone->SetWorldPosition(local);
  // The cannon looks at the eye bone: its tip points at what the boss tracks.
  if (engine::Bone* cannon = skeleton.FindBone("bn_Cannon")) {
    const engine::Vector2 from = cannon->worldPosition();
    // The angle runs from the cannon to the eye in skeleton space: an eye 3 units right of and 3
    // above the cannon gives 45 degrees.
    cannon->SetWorldRotation(engine::Mathf::Atan2Deg(local.y - from.y, local.x - from.x));
  }
  // Bones below the eye and cannon still hold the pose computed before these changes, so the world
  // transforms are computed again.
  if (engine::Skeleton* bones = skeleton.skeleton()) bones->UpdateWorldTransform();
}

// ---- planes ------------------------------------------------------------------------------------

void BossBot::SetMovementTarget(engine::GameObject* target) { movementTarget = target; }

void BossBot::MoveToForeground(engine::GameObject* point) { doMoveToForeground(point); }

void BossBot::MoveToBackground(engine::GameObject* point) { doMoveToBackground(point); }

engine::TweenHandle BossBot::doMoveToForeground(engine::GameObject* point) { return planeFlight(point, true); }

engine::TweenHandle BossBot::doMoveToBackground(engine::GameObject* point) { return planeFlight(point, false); }

engine::TweenHandle BossBot::planeFlight(engine::GameObject* point, bool front) {
  // Steering is switched off for the flight; UpdateKinematicActor would otherwise pull towards the
  // old marker while the tween moves y.
  movementTarget = nullptr;
  float cameraHeight = 0.0f;
  if (CameraManager* framing = cameraManager()) {
    cameraHeight = framing->transform().position().y;
  } else if (engine::CameraRig* cameraRig = rig()) {
    cameraHeight = cameraRig->transform().position().y;
  }
  engine::Ref<BossBot> me(this);
  engine::Ref<engine::GameObject> follow(point);
  // The height is taken from the camera once, when the flight is built, and does not follow the
  // camera afterwards. In a volley or swoop the flight is one step of a longer sequence;
  // planeTween_ keeps a handle so OnDestroy can stop it.
  planeTween_ = engine::Tweens::MoveY(transform(), cameraHeight + k_PlaneFlightHeight, k_PlaneFlightSeconds);
  planeTween_.SetEase(engine::Ease::InOutSine).OnComplete([me, follow, front] {
    BossBot* self = me.get();
    if (!self) return;
    // The plane switches only after the vertical move has ended, and before the new target is set,
    // so steering resumes with the new plane's depth and speed. A null target leaves the boss
    // hovering where it is.
    self->setInForeground(front);
    self->movementTarget = follow;
  });
  return planeTween_;
}

// Makes the whole plane change in one place: sorting layer, colliders, depth and speed must agree,
// since isInForeground looks at z alone. With its body and shield colliders off, the far boss
// cannot be touched through them.
void BossBot::setInForeground(bool front) {
  const std::string layer(front ? Constants::FOREGROUND_SORTING_LAYER : Constants::FAR_BACKGROUND_SORTING_LAYER);
  renderersScratch_.clear();
  gameObject().GetComponentsInChildren<engine::Renderer>(renderersScratch_, true);
  for (engine::Renderer* r : renderersScratch_) r->SetSortingLayerName(layer);
  renderersScratch_.clear();
  if (engine::Collider2D* body = capsuleCollider.get()) body->SetEnabled(front);
  if (engine::Collider2D* shield = shieldCollider.get()) shield->SetEnabled(front);
  currentZDepth = front ? FG_Z_POSITION : BG_Z_POSITION;
  const engine::Vector3 at = transform().position();
  transform().SetPosition({at.x, at.y, currentZDepth});
  moveSpeed = front ? k_NearSpeed : k_FarSpeed;
}

// ---- lasers ------------------------------------------------------------------------------------

void BossBot::laserWarmUp() {
  engine::LineRenderer* line = laserLine_.get();
  if (line) {
    line->SetColors(laserWarmupColor, laserWarmupColor);
    line->widthMultiplier = LASER_WARMUP_WIDTH;
    line->startWidth = 1.0f;
    // These widths are scaled by widthMultiplier, so the warm-up beam is a cone ten times as wide
    // at its far end as at the eye.
    line->endWidth = 10.0f;
  }
  if (engine::ParticleSystem* p = laserWarmUpParticles.get()) p->Play();
  laserAimTarget = targetPosition(attackTarget.get());
  if (!laserWarmupSound.empty()) engine::Audio::PlayOneShotAttached(laserWarmupSound, gameObject());
  playAnimation(laserWarmupAnimation, false);
  // Sets both points before the line is shown; otherwise it would appear for a moment where the
  // last shot left it.
  aimLaserAtTarget();
  if (line) line->SetEnabled(true);
}

void BossBot::laserKill() {
  if (engine::ParticleSystem* p = laserWarmUpParticles.get()) p->Stop();
  if (engine::ParticleSystem* p = impactParticles_.get()) p->Play();
  if (!laserFireSound.empty()) engine::Audio::PlayOneShotAttached(laserFireSound, gameObject());
  playAnimation(laserFireAnimation, false);
  queueAnimation(idleAnimation, true, 0.0f);
  if (impactSound_.IsValid()) {
    if (engine::GameObject* end = laserEndPoint.get()) impactSound_.AttachTo(*end);
    impactSound_.Start();
  }
  if (engine::LineRenderer* line = laserLine_.get()) {
    line->widthMultiplier = LASER_FIRE_WIDTH;
    line->startWidth = 1.0f;
    line->endWidth = 1.0f;
    if (isInForeground()) {
      line->SetColors(laserFireColor, laserFireColor);
    } else {
      line->colorGradient = laserBackgroundColor;
    }
  }
  // A shot from the far plane is drawn with the background gradient but never becomes deadly; what
  // it does to its targets comes from the ShootMe calls in the volley.
  laserIsDeadly = isInForeground();
}

void BossBot::laserStop() {
  laserIsDeadly = false;
  if (engine::ParticleSystem* p = laserWarmUpParticles.get()) p->Stop();
  if (engine::ParticleSystem* p = impactParticles_.get()) p->Stop();
  if (impactSound_.IsValid()) impactSound_.Stop(engine::StopMode::AllowFadeOut);
  if (engine::LineRenderer* line = laserLine_.get()) {
    line->SetEnabled(false);
    line->widthMultiplier = LASER_WARMUP_WIDTH;
  }
  laserSequence.Kill();
  laserSequence = {};
}

// Builds one shot: warm-up, a narrowing beam, the firing phase and the stop. With laserWarmupTime
// 1 and laserActiveTime 0.5, laserWarmUp runs at 0 s, laserKill at 1 s and laserStop at 1.5 s.
engine::Sequence BossBot::doLaserFire(const BossBotShootMarkers& markers) {
  engine::Ref<BossBot> me(this);
  engine::Sequence shot = engine::Tweens::NewSequence();
  // The shot in progress is the one laserSequence names: a volley builds all its shots at once.
  shot.AppendCallback([me, shot] {
    BossBot* self = me.get();
    if (!self) return;
    self->laserSequence = shot;
    self->laserWarmUp();
  });
  // Narrows the warning beam from its warm-up width to nothing, so its thinness shows how soon the
  // shot comes; laserKill then sets the firing width. The line is looked up at each step because
  // it may be gone.
  engine::TweenHandle narrow = engine::Tweens::To(
      [me]() -> float {
        BossBot* self = me.get();
        engine::LineRenderer* line = self ? self->laserLine_.get() : nullptr;
        return line ? line->widthMultiplier : 0.0f;
      },
      [me](float value) {
        BossBot* self = me.get();
        if (engine::LineRenderer* line = self ? self->laserLine_.get() : nullptr) line->widthMultiplier = value;
      },
      0.0f, markers.laserWarmupTime);
  shot.Append(narrow);
  shot.AppendCallback([me] {
    if (BossBot* self = me.get()) self->laserKill();
  });
  shot.AppendInterval(markers.laserActiveTime);
  shot.AppendCallback([me] {
    if (BossBot* self = me.get()) self->laserStop();
  });
  shot.SetOwner(*this);
  return shot;
}

void BossBot::FireLaser(engine::GameObject* markersObject) {
  BossBotShootMarkers* markers = markersObject ? markersObject->GetComponent<BossBotShootMarkers>() : nullptr;
  if (!markers) {
    engine::Log::Error("BossBot.FireLaser was given no BossBotShootMarkers", this);
    return;
  }
  FireLaser(*markers);
}

void BossBot::ShootIntoForeground(engine::GameObject* markersObject) {
  BossBotShootMarkers* markers = markersObject ? markersObject->GetComponent<BossBotShootMarkers>() : nullptr;
  if (!markers) {
    engine::Log::Error("BossBot.ShootIntoForeground was given no BossBotShootMarkers", this);
    return;
  }
  ShootIntoForeground(*markers);
}

// Builds the whole attack as one sequence: reach the right plane, then aim, fire and trigger for
// each target, then go to the follow-up marker. intoForeground names the direction of fire, so it
// requires the boss on the far plane; a near boss flies back first.
engine::Sequence BossBot::volley(BossBotShootMarkers& markers, bool intoForeground) {
  movementTarget = nullptr;
  attackTarget = nullptr;
  engine::Sequence sequence = engine::Tweens::NewSequence();
  engine::GameObject* follow = markers.followPositionTransfrom.get();
  const bool onShootingPlane = intoForeground ? !isInForeground() : isInForeground();
  if (onShootingPlane) {
    movementTarget = follow;
  } else {
    sequence.Append(intoForeground ? doMoveToBackground(follow) : doMoveToForeground(follow));
  }
  engine::Ref<BossBot> me(this);
  for (const engine::Ref<BossBotShootTarget>& entry : markers.targetsToShoot) {
    engine::Ref<BossBotShootTarget> target = entry;
    sequence.AppendCallback([me, target] {
      BossBot* self = me.get();
      if (!self) return;
      // The aim is chosen when the shot's turn comes, not when the volley is built. An entry that
      // is empty or gone by then means the hero, at the position held at that moment.
      engine::GameObject* aim = nullptr;
      if (BossBotShootTarget* t = target.get()) {
        aim = &t->gameObject();
      } else if (Hero* h = self->hero.get()) {
        aim = &h->gameObject();
      }
      self->laserAimTarget = self->targetPosition(aim);
      self->attackTarget = aim;
    });
    sequence.Append(doLaserFire(markers));
    sequence.AppendCallback([target] {
      if (BossBotShootTarget* t = target.get()) t->ShootMe();
    });
    // The gap follows the last target too. Two targets with warm-up 1, active time 0.5 and gap 0.5
    // take 2 s each, so the boss moves on after 4 s, plus any plane flight.
    sequence.AppendInterval(markers.timeBetweenTargets);
  }
  engine::Ref<engine::GameObject> after = markers.afterShootFollowTransform;
  sequence.AppendCallback([me, after] {
    BossBot* self = me.get();
    if (!self) return;
    self->movementTarget = after;
    self->attackTarget = nullptr;
  });
  sequence.SetOwner(*this);
  return sequence;
}

void BossBot::FireLaser(BossBotShootMarkers& markers) {
  // Volleys may overlap, so they are kept in a list that lets OnDestroy stop them; ended ones are
  // dropped here so the list does not grow with each call.
  std::erase_if(volleys_, [](const engine::Sequence& s) { return !s.IsActive(); });
  volleys_.push_back(volley(markers, false));
}

void BossBot::ShootIntoForeground(BossBotShootMarkers& markers) {
  if (currentShootForegroundSequence.IsActive() && !currentShootForegroundSequence.IsComplete()) return;
  currentShootForegroundSequence = volley(markers, true);
  engine::Ref<BossBot> me(this);
  currentShootForegroundSequence.OnComplete([me] {
    if (BossBot* self = me.get()) self->currentShootForegroundSequence = {};
  });
}

// ---- swoop -------------------------------------------------------------------------------------

void BossBot::SwoopAttackSequence(engine::GameObject* markersObject) {
  BossBotSwoopMarkers* markers = markersObject ? markersObject->GetComponent<BossBotSwoopMarkers>() : nullptr;
  if (!markers) {
    engine::Log::Error("BossBot.SwoopAttackSequence was given no BossBotSwoopMarkers", this);
    return;
  }
  SwoopAttackSequence(*markers);
}

void BossBot::SwoopAttackSequence(BossBotSwoopMarkers& markers) {
  // currentSwoopAttackSequence holds first the approach and then the endless loop, so this one
  // test turns down a new swoop during either.
  if (currentSwoopAttackSequence.IsActive() && !currentSwoopAttackSequence.IsComplete()) return;
  movementTarget = nullptr;
  swoopMarkers_ = &markers;
  const float near = FG_Z_POSITION;
  const engine::Vector3 middle = OnPlane(PositionOf(markers.swoopMiddle), near);
  const std::vector<engine::Vector3> there{middle, OnPlane(PositionOf(markers.swoopEnd), near)};
  const std::vector<engine::Vector3> back{middle, OnPlane(PositionOf(markers.swoopStart), near)};
  const std::vector<engine::Vector3> crash{middle, OnPlane(PositionOf(markers.bashWall), near)};
  const engine::Vector3 start = OnPlane(PositionOf(markers.swoopStart), near);

  engine::Ref<BossBot> me(this);
  engine::Ref<BossBotSwoopMarkers> marks(&markers);
  engine::Sequence approach = engine::Tweens::NewSequence();
  if (!isInForeground()) {
    approach.Append(doMoveToForeground(nullptr));
    approach.AppendCallback([me] {
      BossBot* self = me.get();
      if (!self) return;
      if (!self->quakeSound.empty()) engine::Audio::PlayOneShot(self->quakeSound, {});
      if (engine::CameraRig* cameraRig = self->rig())
        if (auto* shake = cameraRig->gameObject().GetComponent<engine::CameraShake>()) shake->Shake(Constants::SHAKE_QUAKE);
      ControllerRumbler::RumbleController(Constants::RUMBLE_EARTHQUAKE);
    });
  }
  engine::TweenHandle toStart = engine::Tweens::Move(transform(), start, k_SwoopApproachSeconds);
  toStart.SetEase(engine::Ease::OutSine);
  approach.Append(toStart);
  approach.SetOwner(*this);
  // The loop is a second sequence, started once the approach ends, so the approach is not repeated
  // with it. If the boss or the markers are lost in the meantime, the swoop ends here.
  approach.OnComplete([me, marks, there, back, crash] {
    BossBot* self = me.get();
    BossBotSwoopMarkers* swoop = marks.get();
    if (!self || !swoop) return;
    const float depth = FG_Z_POSITION;
    const engine::Vector3 knocked = OnPlane(PositionOf(swoop->knockedOut), depth);
    const engine::Vector3 startAt = OnPlane(PositionOf(swoop->swoopStart), depth);
    const engine::Ref<BossBot> boss(self);
    auto turnAndCall = [boss, marks](bool sound) {
      BossBot* b = boss.get();
      BossBotSwoopMarkers* m = marks.get();
      if (!b) return;
      if (m) b->turnToward(PositionOf(m->swoopMiddle));
      if (sound && !b->swoopAttackSound.empty()) engine::Audio::PlayOneShotAttached(b->swoopAttackSound, b->gameObject());
    };
    engine::Transform& t = self->transform();
    engine::Sequence loop = engine::Tweens::NewSequence();
    loop.AppendCallback([boss, turnAndCall] {
      BossBot* b = boss.get();
      if (!b) return;
      // Set again on each pass, because setVulnerable clears the attack target at every crash.
      if (Hero* h = b->hero.get()) b->attackTarget = &h->gameObject();
      turnAndCall(false);
    });
    loop.AppendCallback([turnAndCall] {
      // The dive's sound alone; the turn was made in the step before.
      turnAndCall(true);
    });
    loop.Append(engine::Tweens::Path(t, there, k_SwoopDiveSeconds, k_PathSamples).SetEase(engine::Ease::InOutQuad));
    loop.AppendInterval(k_SwoopPauseSeconds);
    loop.AppendCallback([turnAndCall] { turnAndCall(true); });
    loop.Append(engine::Tweens::Path(t, back, k_SwoopDiveSeconds, k_PathSamples).SetEase(engine::Ease::InOutQuad));
    loop.AppendInterval(k_SwoopPauseSeconds);
    loop.AppendCallback([turnAndCall] { turnAndCall(true); });
    // Eases in only, so the boss is fastest when it meets the wall; the earlier dives also slow
    // down at their ends.
    loop.Append(engine::Tweens::Path(t, crash, k_SwoopDiveSeconds, k_PathSamples).SetEase(engine::Ease::InQuad));
    loop.AppendCallback([boss, marks] {
      BossBot* b = boss.get();
      if (!b) return;
      // The cog is marked vulnerable from here until the shield closes: 2 s of settling, 4 s
      // stunned and 2 s of rising, 8 s in all.
      b->setVulnerable(true, true);
      if (!b->hitWallSound.empty()) engine::Audio::PlayOneShotAttached(b->hitWallSound, b->gameObject());
      if (engine::CameraRig* cameraRig = b->rig())
        if (auto* shake = cameraRig->gameObject().GetComponent<engine::CameraShake>()) shake->Shake(Constants::SHAKE_SMALL);
      if (BossBotSwoopMarkers* m = marks.get())
        if (engine::ParticleSystem* p = m->hitParticles.get()) p->Play();
    });
    // Shakes stay on the plane: they move x and y only.
    loop.Append(engine::Tweens::ShakePosition(t, 1.0f, {1.0f, 1.0f, 0.0f}, 10, 90.0f, true));
    loop.Join(engine::Tweens::ShakeScale(t, 1.0f, {0.1f, 0.1f, 0.0f}, 10, 90.0f, true));
    // Joined steps run side by side, so this block lasts as long as its longest part, the 2 s
    // move, not the sum of the three.
    loop.Join(engine::Tweens::Move(t, knocked, k_CrashSettleSeconds).SetEase(engine::Ease::OutSine));
    loop.AppendInterval(k_StunnedSeconds);
    loop.AppendCallback([boss] {
      if (BossBot* b = boss.get()) b->playAnimation(b->idleAnimation, true);
    });
    loop.Append(engine::Tweens::Move(t, knocked + engine::Vector3{0.0f, k_RecoverRise, 0.0f}, k_RecoverSeconds)
                    .SetEase(engine::Ease::InOutSine));
    loop.AppendCallback([boss] {
      BossBot* b = boss.get();
      if (!b) return;
      b->playAnimation(b->shieldsUpAnimation, false);
      b->queueAnimation(b->idleAnimation, true, 0.0f);
      b->setVulnerable(false, true);
    });
    loop.Append(engine::Tweens::Move(t, startAt, k_RecoverSeconds).SetEase(engine::Ease::InOutSine));
    // Repeats until killed; one pass takes 21 s: three 3 s dives, two 1 s pauses, then 2, 4, 2 and
    // 2 s for settling, stun, rise and return. The last move ends at the swoop start, where the
    // next pass begins.
    loop.SetLoops(-1, engine::LoopType::Restart);
    loop.SetOwner(*self);
    // The cut-off step for a loop ended by a grapple: the boss settles at the knocked-out point
    // within 1 s and the markers' onPullCog fires. Killing the approach does not get here, since
    // that sequence has no such step.
    loop.OnKill([boss, marks] {
      BossBot* b = boss.get();
      if (!b || b->swoopKillQuiet_) return;
      BossBotSwoopMarkers* m = marks.get();
      b->movementTarget = m ? m->afterSwoopFollowTransform : engine::Ref<engine::GameObject>();
      b->currentSwoopAttackSequence = {};
      if (m) {
        engine::TweenHandle settle = engine::Tweens::Move(b->transform(), OnPlane(PositionOf(m->knockedOut), b->currentZDepth),
                                                          k_CutOffSeconds);
        settle.SetEase(engine::Ease::OutSine);
        m->onPullCog.Invoke(true);
      }
    });
    self->currentSwoopAttackSequence = loop;
  });
  currentSwoopAttackSequence = approach;
}

// Switches cog and shield as opposites: an open boss has a vulnerable cog and no killing shield, a
// closed one the reverse. playSound matters only when closing.
void BossBot::setVulnerable(bool open, bool playSound) {
  if (BossBotCog* cog = bossCog.get()) cog->isVulnerable = open;
  if (KillOnEnterTrigger* shield = killOnEnterTrigger.get()) shield->SetEnabled(!open);
  engine::ShapeRenderer* shield = shieldSprite.get();
  // A fade still running would keep writing the same alpha against the new one.
  if (shield) engine::Tweens::Kill(*shield);
  if (open) {
    if (shield) engine::Tweens::Fade(*shield, 0.0f, k_ShieldFadeSeconds).SetOwner(*this);
    if (engine::ParticleSystem* p = shieldParticles.get()) p->Stop();
    playAnimation(stunnedAnimation, true);
    attackTarget = nullptr;
    return;
  }
  engine::Ref<engine::ParticleSystem> particles = shieldParticles;
  if (shield) {
    // The particles wait for the fade to finish, so they start on a fully shown shield; without a
    // shield sprite they start at once.
    engine::Tweens::Fade(*shield, startingShieldAlpha, k_ShieldFadeSeconds).SetOwner(*this).OnComplete([particles] {
      if (engine::ParticleSystem* p = particles.get()) p->Play();
    });
  } else if (engine::ParticleSystem* p = particles.get()) {
    p->Play();
  }
  if (playSound && !shieldUpSound.empty()) engine::Audio::PlayOneShotAttached(shieldUpSound, gameObject());
}

// ---- cog pulls ---------------------------------------------------------------------------------

void BossBot::OnGrappleAttach(bool attaching) {
  if (!attaching) return;
  // The kill step of a running loop writes movementTarget, so the targets are cleared after the
  // kill and not before.
  currentSwoopAttackSequence.Kill();
  currentShootForegroundSequence.Kill();
  currentShootForegroundSequence = {};
  attackTarget = nullptr;
  movementTarget = nullptr;
  // Counted before the cinematic starts, which reads the number to tell the final pull from the
  // others and to name the cog animation.
  numGrapples += 1;
  if (!pullCogSound.empty()) engine::Audio::PlayOneShotAttached(pullCogSound, gameObject());
  playHurtCinematic();
  onBossHurt.Invoke(true);
}

// Takes control from the hero, then runs two things side by side: the camera cinematic and
// pullSequence_. What is locked here is returned by onPullCinematicDone unless this pull is the
// last one.
void BossBot::playHurtCinematic() {
  if (CameraManager* framing = cameraManager()) framing->SetEnabled(false);
  if (const auto& show = Hooks::Installed().showLetterBox) show();
  Hero* h = hero.get();
  if (h) {
    h->DisableInputTemp(InputData::INPUT_TYPE_ALL);
    if (StateMachine* machine = h->stateMachine.get()) machine->SetEnabled(false);
    if (Health* health = h->health.get()) health->SetIsInvincible(true);
    h->ResetVelocity();
  }
  ControllerRumbler::RumbleController(Constants::RUMBLE_MEKRAPULL);

  // Fixed at the start and captured by the release step; it also chooses the longer camera ease
  // and hold for the last pull.
  const bool defeat = numGrapples >= MAX_GRAPPLES;
  engine::CameraCinematics* cine = cinematics();
  if (cine) {
    cine->cinematicTargets.clear();
    if (engine::GameObject* eye = eyeBoneFollower.get()) {
      cine->AddCinematicTarget(eye->transform(), defeat ? k_DefeatEaseIn : k_PullEaseIn, defeat ? k_DefeatHold : k_PullHold,
                               k_CinematicZoom, engine::Ease::InOutSine);
    }
  }

  engine::Ref<BossBot> me(this);
  pullSequence_.Kill();
  pullSequence_ = engine::Tweens::NewSequence();
  // The pull starts at 0.33 s and the release comes at 2.33 s; over that whole time OnUpdate draws
  // the hero towards the pull position.
  pullSequence_.AppendInterval(k_PullLead);
  pullSequence_.AppendCallback([me] {
    if (BossBot* self = me.get()) self->startPullingCog();
  });
  pullSequence_.AppendInterval(k_PullSeconds);
  pullSequence_.AppendCallback([me, defeat] {
    if (BossBot* self = me.get()) self->releaseHero(defeat);
  });
  pullSequence_.OnUpdate([me] {
    if (BossBot* self = me.get()) self->drawHeroToPullPosition();
  });
  pullSequence_.SetOwner(*this);

  if (cine) {
    // An earlier subscription is removed first, so one finished cinematic does not call
    // onPullCinematicDone twice.
    if (engine::CameraCinematics* before = subscribedCinematics_.get())
      before->OnCinematicFinished.Unsubscribe(cinematicSubscription_);
    cinematicSubscription_ = cine->OnCinematicFinished.Subscribe([me] {
      if (BossBot* self = me.get()) self->onPullCinematicDone();
    });
    subscribedCinematics_ = cine;
    cine->Play();
  } else {
    // Without a cinematic camera the pull ends when its own sequence has run.
    pullSequence_.OnComplete([me] {
      if (BossBot* self = me.get()) self->onPullCinematicDone();
    });
  }
}

void BossBot::drawHeroToPullPosition() {
  Hero* h = hero.get();
  engine::GameObject* pull = veskPullPosition.get();
  if (!h || !pull) return;
  const engine::Vector3 here = h->transform().position();
  // Covers a share of the remaining distance each frame: at 0.02 s the share is 0.2, so 5 units
  // shrink to 4, then 3.2. The clamp keeps a frame longer than 0.1 s from overshooting the goal.
  const float share = std::clamp(engine::Time::deltaTime() * k_PullDrawRate, 0.0f, 1.0f);
  const engine::Vector3 to = pull->transform().position();
  const engine::Vector3 next = here + (engine::Vector3{to.x, to.y, here.z} - here) * share;
  if (engine::CharacterActor* actor = h->controller()) {
    actor->Teleport({next.x, next.y});
  } else {
    h->transform().SetPosition(next);
  }
}

void BossBot::startPullingCog() {
  if (Hero* h = hero.get()) {
    h->FaceRight(false);
    h->ResetVelocity();
    if (engine::AnimationState* state = h->animationState()) state->SetAnimation(0, "Grapple_Cog_Pull", true);
  }
  playAnimation(cogPullAnimPrefix + std::to_string(numGrapples), false);
  if (engine::ParticleSystem* p = cogParticles.get()) p->Play();
}

void BossBot::releaseHero(bool defeat) {
  if (defeat) startSlowMotion();
  Hero* h = hero.get();
  if (h) {
    // The machine runs again for the flight through the air, but input stays disabled until
    // heroInputBack.
    if (StateMachine* machine = h->stateMachine.get()) machine->SetEnabled(true);
  }
  if (BossBotCog* cog = bossCog.get()) cog->SetWhipAttached(false);
  if (h) {
    if (GrappleHook* hook = h->grappleHook.get()) hook->StopGrapple();
    // Comes before the velocity, so that the actor does not treat the flung hero as still standing
    // on the ground.
    if (engine::CharacterActor* actor = h->controller()) actor->ForceNotGrounded();
    h->SetVelocity(k_FlingSpeed, k_FlingSpeed);
    if (engine::AnimationState* state = h->animationState()) {
      // Plays on a high track, which lies over the track 0 animations that the states set.
      state->SetAnimation(k_OverlayTrack, "Edge", true);
      if (defeat) {
        state->AddAnimation(k_OverlayTrack, "Ending", true, 1.0f);
        engine::Ref<Hero> heroRef(h);
        state->Complete.Add(this, [heroRef](engine::TrackEntry& entry) {
          Hero* flung = heroRef.get();
          // The listener also hears other animations complete, such as the looping Edge, so the
          // name test singles out the ending.
          if (!flung || entry.animationName() != "Ending") return;
          if (StateMachine* machine = flung->stateMachine.get()) {
            // Reset also enables the machine, so the disabling has to come after it.
            machine->Reset();
            machine->SetEnabled(false);
          }
          flung->ResetVelocity();
          if (engine::AnimationState* s = flung->animationState()) s->SetEmptyAnimation(0, 0.5f);
        });
      } else {
        state->AddEmptyAnimation(k_OverlayTrack, 1.0f, 1.0f);
      }
    }
  }
  if (defeat) {
    playAnimation(defeatedAnimation, false);
    for (engine::GameObject* part : {bodyText.get(), leftHandGlow.get(), rightHandGlow.get(), leftHandParticles.get(),
                                     rightHandParticles.get()}) {
      if (part) part->SetActive(false);
    }
    if (!defeatedSound.empty()) engine::Audio::PlayOneShotAttached(defeatedSound, gameObject());
    ControllerRumbler::RumbleController(Constants::RUMBLE_MEKRADEFEAT);
    // Returning here keeps idle from being queued behind the defeated animation. Update recognises
    // the defeat by that animation on track 0 and stops the bob.
    return;
  }
  playAnimation(hurtAnimation, false);
  queueAnimation(idleAnimation, true, 1.0f);
  ControllerRumbler::RumbleController(Constants::RUMBLE_MEKRADETACH);
}

// Ends a pull, on the cinematic's signal or, without a cinematic camera, when pullSequence_
// completes. A boss with pulls left hands control back and retreats; after the last one this
// method leaves the hero locked and the letterbox up.
void BossBot::onPullCinematicDone() {
  if (engine::CameraCinematics* cine = subscribedCinematics_.get()) {
    cine->OnCinematicFinished.Unsubscribe(cinematicSubscription_);
    subscribedCinematics_ = nullptr;
  }
  onBossHurtDone.Invoke(true);
  if (numGrapples != MAX_GRAPPLES) {
    if (const auto& hide = Hooks::Installed().hideLetterBox) hide();
    if (CameraManager* framing = cameraManager()) framing->SetEnabled(true);
    heroInputBack();
    playAnimation(idleAnimation, true);
    // A grapple cuts the swoop off before its closing step, so the shield is raised here.
    setVulnerable(false, true);
    // The argument is read before planeFlight clears movementTarget, so a target set during the
    // pull or by onBossHurtDone is followed after the flight.
    doMoveToBackground(movementTarget.get());
    return;
  }
  if (GameManager* manager = manager_.get()) {
    if (LevelManager* level = manager->LevelManager.get()) level->SetCheckpointData(7);
  }
  onBossDefeated.Invoke(true);
}

void BossBot::heroInputBack() {
  Hero* h = hero.get();
  if (!h) return;
  // Reset also enables the machine that the cinematic switched off, and leaves the hero in the
  // default state before input returns.
  if (StateMachine* machine = h->stateMachine.get()) machine->Reset();
  if (Health* health = h->health.get()) health->SetIsInvincible(false);
  h->EnableInputFromTemp();
}

void BossBot::ResetGrappleCount(bool resetting) {
  if (!resetting || numGrapples < 1) return;
  numGrapples = 0;
  onBossDefeated.Invoke(false);
}

// Restores the fight for a loaded checkpoint: 2 to 4 mean one pull done, 5 and 6 mean two.
// Checkpoint 1 keeps the count as it is but still places the boss; any other index changes
// nothing.
void BossBot::OnCheckpointLoaded(int checkpointIndex) {
  if (checkpointIndex >= 2 && checkpointIndex <= 4) {
    numGrapples = 1;
  } else if (checkpointIndex == 5 || checkpointIndex == 6) {
    numGrapples = 2;
  } else if (checkpointIndex != 1) {
    return;
  }
  engine::Vector3 at{};
  if (CameraAutoScroll* scroll = cameraAutoScroll.get()) at = scroll->GetWaypointPosition(checkpointIndex);
  transform().SetPosition(at);
  // The physics body is moved along with the transform, so it does not hold on to the position
  // from before the load.
  if (engine::Rigidbody2D* rb = body()) rb->SetPose({at.x, at.y}, transform().rotation());
  // Comes after the placement because it overwrites the waypoint's z with the far plane's depth.
  setInForeground(false);
  setVulnerable(false, false);
}

// ---- slow motion -------------------------------------------------------------------------------

void BossBot::setGameSpeed(float speed) {
  slowMotionSpeed_ = speed;
  GameManager* manager = manager_.get();
  // A paused game keeps its speed of 0; the resume puts the slow motion back.
  if (manager && !manager->GameIsPaused) manager->SetGameSpeed(speed);
}

void BossBot::startSlowMotion() {
  GameManager* manager = manager_.get();
  slowMotionSpeed_ = manager ? manager->GameSpeed() : 1.0f;
  slowMotionRunning_ = true;
  engine::Ref<BossBot> me(this);
  auto get = [me]() -> float {
    BossBot* self = me.get();
    return self ? self->slowMotionSpeed_ : 1.0f;
  };
  auto set = [me](float value) {
    if (BossBot* self = me.get()) self->setGameSpeed(value);
  };
  slowDown_.Kill();
  speedUp_.Kill();
  slowDown_ = engine::Tweens::To(get, set, k_SlowSpeed, k_SlowDownSeconds);
  // Unscaled, as these tweens change the very speed that scaled time follows: at speed 0.1 a 2.5 s
  // wait would otherwise last about 25 s.
  slowDown_.SetUpdate(engine::UpdateMode::Unscaled, true).SetOwner(*this);
  speedUp_ = engine::Tweens::To(get, set, 1.0f, k_SpeedUpSeconds);
  speedUp_.SetDelay(k_SlowHoldSeconds).SetUpdate(engine::UpdateMode::Unscaled, true).SetOwner(*this).OnComplete([me] {
    if (BossBot* self = me.get()) self->slowMotionRunning_ = false;
  });
}

// Unscaled tweens run on through a pause, so they are halted and resumed by hand. On resume the
// stored speed is set again, so a pause in mid slow motion comes back at, say, 0.1 and not at full
// speed.
void BossBot::onTogglePause(bool paused) {
  if (!slowMotionRunning_) return;
  if (paused) {
    slowDown_.Pause();
    speedUp_.Pause();
    return;
  }
  slowDown_.Play();
  speedUp_.Play();
  if (GameManager* manager = manager_.get()) manager->SetGameSpeed(slowMotionSpeed_);
}

// ---- helpers -----------------------------------------------------------------------------------

void BossBot::playAnimation(const std::string& name, bool loop) {
  // An unset name means no animation: whatever plays on track 0 goes on.
  if (name.empty()) return;
  engine::SkeletonAnimation* skeleton = skeleton_.get();
  if (skeleton && skeleton->state()) skeleton->state()->SetAnimation(0, name, loop);
}

void BossBot::queueAnimation(const std::string& name, bool loop, float delay) {
  if (name.empty()) return;
  engine::SkeletonAnimation* skeleton = skeleton_.get();
  if (skeleton && skeleton->state()) skeleton->state()->AddAnimation(0, name, loop, delay);
}

engine::CameraRig* BossBot::rig() const { return engine::CameraRig::Find(); }

engine::CameraCinematics* BossBot::cinematics() const {
  engine::CameraRig* cameraRig = rig();
  return cameraRig ? cameraRig->gameObject().GetComponent<engine::CameraCinematics>() : nullptr;
}

CameraManager* BossBot::cameraManager() const {
  engine::CameraRig* cameraRig = rig();
  return cameraRig ? cameraRig->gameObject().GetComponent<CameraManager>() : nullptr;
}
