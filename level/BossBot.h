#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/EventInstance.h"
#include "engine/character/KinematicPlatform.h"
#include "engine/core/Event.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Gradient.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "level/Props/Switches/SwitchEvent.h"

namespace engine {
class Bone;
class CameraCinematics;
class CameraRig;
class CapsuleCollider2D;
class Collider2D;
class GameObject;
class LineRenderer;
class ParticleSystem;
class Renderer;
class SkeletonAnimation;
class ShapeRenderer;
}  // namespace engine
class BossBotCog;
class BossBotShootMarkers;
class BossBotSwoopMarkers;
class CameraAutoScroll;
class CameraManager;
class GameManager;
class Hero;
class KillOnEnterTrigger;

// The robot boss of a world's last level. It hovers and bobs, flies between the near plane (in the
// play area: solid, its beam kills) and the far plane (drawn behind the level: no colliders, a
// harmless beam), follows points the level gives it, fires laser volleys, swoops and crashes
// into a wall, and is beaten by three pulls on its cog while its shield is down. The level's
// scene events choreograph the fight; the boss's own events drive the level in return.
class BossBot : public engine::KinematicPlatform {
 public:
  // What the boss needs of the presentation, installed by the layer that owns it.
  struct Hooks {
    std::function<void()> showLetterBox;
    std::function<void()> hideLetterBox;
    static Hooks& Installed();
  };

  static constexpr int MAX_GRAPPLES = 3;
  static constexpr float LASER_WARMUP_WIDTH = 1.5f;
  static constexpr float LASER_FIRE_WIDTH = 1.0f;
  static constexpr float LASER_MAX_DISTANCE = 100.0f;
  static constexpr float LASER_TRACKING_SPEED = 5.0f;
  static constexpr float FG_Z_POSITION = 0.0f;
  static constexpr float BG_Z_POSITION = 30.0f;
  static constexpr float k_NearSpeed = 40.0f;
  static constexpr float k_FarSpeed = 50.0f;
  static constexpr float k_PlaneFlightHeight = 50.0f;
  static constexpr float k_PlaneFlightSeconds = 2.0f;
  static constexpr float k_TurnDeadZone = 1.0f;
  static constexpr float k_LaserRadius = 0.5f;
  static constexpr float floatSpeed = 1.2f;
  static constexpr float floatAmplitude = 1.0f;
  static constexpr const char* cogPullAnimPrefix = "Cog Pull ";

  engine::Ref<CameraAutoScroll> cameraAutoScroll;
  engine::Color laserWarmupColor{1.0f, 0.6f, 0.6f, 0.6f};
  engine::Color laserFireColor{1.0f, 0.2f, 0.2f, 1.0f};
  engine::Gradient laserBackgroundColor;
  int laserCollideMask = -1;
  std::string laserWarmupSound, laserImpactSound, laserFireSound, shieldUpSound, swoopAttackSound, hitWallSound,
      pullCogSound, defeatedSound, quakeSound;
  std::string idleAnimation, stunnedAnimation, hurtAnimation, defeatedAnimation, shieldsUpAnimation,
      laserWarmupAnimation, laserFireAnimation;
  engine::Ref<engine::ShapeRenderer> shieldSprite;  // the bubble, drawn as a vector shape
  engine::Ref<engine::ParticleSystem> shieldParticles;
  engine::Ref<engine::ParticleSystem> cogParticles;
  engine::Ref<engine::GameObject> laserEndPoint;
  engine::Ref<engine::ParticleSystem> laserWarmUpParticles;
  std::string eyeIK;
  engine::Ref<engine::GameObject> eyeBoneFollower;
  engine::Ref<BossBotCog> bossCog;
  engine::Ref<engine::GameObject> bodyText;
  engine::Ref<engine::GameObject> veskPullPosition;
  engine::Ref<engine::GameObject> leftHandParticles, rightHandParticles, cogIdleParticles;
  engine::Ref<engine::GameObject> leftHandGlow, rightHandGlow;
  engine::Ref<engine::GameObject> graphicsContainer;
  engine::Ref<engine::Collider2D> capsuleCollider;
  SwitchEvent onBossHurt;
  SwitchEvent onBossHurtDone;
  SwitchEvent onBossDefeated;

  // Run-time state.
  float floatPhase = 0.0f;
  float moveSpeed = 14.0f;
  bool laserIsDeadly = false;
  int numGrapples = 0;
  float currentZDepth = 0.0f;
  float startingShieldAlpha = 1.0f;
  engine::Vector3 laserAimTarget{};
  engine::Ref<engine::GameObject> movementTarget;
  engine::Ref<engine::GameObject> attackTarget;
  engine::Ref<Hero> hero;
  engine::Ref<engine::Collider2D> shieldCollider;
  engine::Ref<KillOnEnterTrigger> killOnEnterTrigger;
  engine::Sequence laserSequence;
  engine::Sequence currentSwoopAttackSequence;
  engine::Sequence currentShootForegroundSequence;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<BossBot>& ops);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void UpdateKinematicActor(float dt) override;

  // Exactly at depth 0: a boss a hair behind the play area counts as far.
  bool isInForeground() const;
  bool laserIsActive() const;

  // Level operations.
  void SetMovementTarget(engine::GameObject* target);
  void SetMoveSpeed(float speed) { moveSpeed = speed; }
  void MoveToForeground(engine::GameObject* point);
  void MoveToBackground(engine::GameObject* point);
  void FireLaser(engine::GameObject* markersObject);
  void ShootIntoForeground(engine::GameObject* markersObject);
  void FireLaser(BossBotShootMarkers& markers);
  void ShootIntoForeground(BossBotShootMarkers& markers);
  void SwoopAttackSequence(engine::GameObject* markersObject);
  void SwoopAttackSequence(BossBotSwoopMarkers& markers);
  void OnGrappleAttach(bool attaching);
  void ResetGrappleCount(bool resetting);
  void ShieldUpAnimation() { setVulnerable(false, true); }
  void OnCheckpointLoaded(int checkpointIndex);

  // The beam's cast from the eye toward the aim point; the collider it stopped at, or none.
  engine::Collider2D* aimLaserAtTarget();
  void setInForeground(bool front);

 private:
  engine::TweenHandle doMoveToForeground(engine::GameObject* point);
  engine::TweenHandle doMoveToBackground(engine::GameObject* point);
  engine::TweenHandle planeFlight(engine::GameObject* point, bool front);
  engine::Sequence doLaserFire(const BossBotShootMarkers& markers);
  engine::Sequence volley(BossBotShootMarkers& markers, bool intoForeground);
  void laserWarmUp();
  void laserKill();
  void laserStop();
  void faceRight(bool right);
  void turnToward(engine::Vector3 point);
  void setVulnerable(bool open, bool playSound);
  void playHurtCinematic();
  void startPullingCog();
  void releaseHero(bool defeat);
  void onPullCinematicDone();
  void startSlowMotion();
  void onTogglePause(bool paused);
  void setGameSpeed(float speed);
  void drawHeroToPullPosition();
  void playAnimation(const std::string& name, bool loop);
  void queueAnimation(const std::string& name, bool loop, float delay);
  void onBoneUpdate(engine::SkeletonAnimation& skeleton);
  engine::Vector3 targetPosition(const engine::GameObject* target) const;
  engine::CameraRig* rig() const;
  engine::CameraCinematics* cinematics() const;
  CameraManager* cameraManager() const;
  void heroInputBack();

  engine::Ref<engine::SkeletonAnimation> skeleton_;
  std::vector<engine::Renderer*> renderersScratch_;
  engine::Ref<engine::LineRenderer> laserLine_;
  engine::Ref<engine::ParticleSystem> impactParticles_;
  engine::EventInstance impactSound_;
  engine::Ref<GameManager> manager_;
  engine::Event<int>::Id checkpointSubscription_ = 0;
  engine::Event<bool>::Id pauseSubscription_ = 0;
  engine::Event<>::Id cinematicSubscription_ = 0;
  engine::Ref<engine::CameraCinematics> subscribedCinematics_;
  std::vector<engine::Sequence> volleys_;
  engine::TweenHandle planeTween_;
  engine::TweenHandle slowDown_;
  engine::TweenHandle speedUp_;
  float slowMotionSpeed_ = 1.0f;
  bool slowMotionRunning_ = false;
  engine::Sequence pullSequence_;
  engine::Ref<BossBotSwoopMarkers> swoopMarkers_;
  bool swoopKillQuiet_ = false;
};
