#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class Bone;
class BoneFollower;
class CapsuleCollider2D;
class Collider2D;
class LineRenderer;
class Material;
class Rigidbody2D;
class SkeletonAnimation;
class Slot;
}  // namespace engine

class GrappleHookEnd;
class Hero;
class InputData;

// The hero's grappling hook: thrown along the aim, its head flies out to full reach, waits there
// while the hook input is held and flies back. A hookable object it touches on the way takes hold
// of it when nothing blocks the line from the hero; other solid things make it bounce back with
// sparks. Flies every rendered frame; drawn (hook bones, arm aim, line) whenever the hero's
// skeleton computes its world pose.
class GrappleHook : public engine::Component {
 public:
  static constexpr float HOOK_LENGTH = 6.0f;            // reach; anchors scale their pull time by it
  static constexpr float EXTEND_TIME = 0.08f;           // flight out
  static constexpr float HOLD_AT_EXTEND_TIME = 0.4f;    // longest wait at full reach
  static constexpr float RECTRACT_TIME = 0.2f;          // flight back
  static constexpr float FIRE_COOLDOWN = 0.15f;         // re-throw lock started by the return
  static constexpr float WAVE_AMPLITUDE = 0.05f;        // wave of the line on the way out
  static constexpr float COLLIDER_WIDTH = 1.0f;         // sweep capsule height

  // Authored.
  int triggerMask = 0;  // layers whose colliders the sweep reacts to
  engine::Ref<engine::BoneFollower> headTopPointFollower;  // where the line starts on the hero
  engine::Ref<engine::ParticleSystem> collideFailParticles;
  std::string extendSound;
  std::string retractSound;
  std::string attachSound;
  std::string collideFailSound;

  engine::Ref<Hero> hero;  // set by the hero when created

  // Flight.
  float currentMoveTime = 0.0f;
  bool travelingOut = false;
  float holdTimer = 0.0f;
  float cooldownTimer = 0.0f;
  float lineSegmentLength = 1.0f;
  // The throw (aim direction times the reach); while holding, the attach point minus the hero's
  // static grapple point.
  engine::Vector2 targetVector{};
  // Set by whoever needs the hook gone (the pause screen's exit to the hub); served next frame.
  bool resetGrapple = false;

  // Found when created.
  engine::Ref<engine::LineRenderer> lineRender;
  engine::Ref<engine::Rigidbody2D> rigid;
  engine::Ref<engine::CapsuleCollider2D> capsuleCollider;
  engine::Ref<GrappleHookEnd> grappleHookEnd;
  engine::ParticleSystem::EmitParams emitParams;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  // Throws the hook along the hero's own aim; the argument is not read.
  void FireGrapple(const InputData& input);
  // Ends the hook: back at the hero, line collapsed, colliders off, the held object let go.
  void StopGrapple();
  bool onCooldown() const { return cooldownTimer > 0.0f; }
  // Out, at reach, back or holding.
  bool isActive() const { return isActiveAndEnabled(); }
  // The attach test; true when the contact was handled (held, or swallowed by a passable object).
  bool TryAttachToAnchor(engine::Collider2D& collider);
  // Starts the flight back from where the head is; once per throw.
  void ReverseGrapple();
  void ShowLineRenderer(bool show);
  // The skin's cord.
  void SetLineMaterial(const engine::Material& material);

  // The drawn hook head, by the names in the hero's skeleton; none when missing.
  engine::Bone* grappleBaseBone() const;
  engine::Bone* grappleOffsetBone() const;
  engine::Slot* grappleSlotBase() const;
  engine::Slot* grappleSlotArmL() const;
  engine::Slot* grappleSlotArmR() const;

  // Engine-internal: runs the drawing now (the skeleton's world-pose callback calls it).
  void DrawGrapple(engine::SkeletonAnimation& skeleton);

 private:
  static constexpr const char* k_BaseBoneName = "bn_HookBase";
  static constexpr const char* k_OffsetBoneName = "bn_HookOffset";
  static constexpr const char* k_SlotBaseName = "slot_hook_base";
  static constexpr const char* k_SlotArmLName = "slot_hookL";
  static constexpr const char* k_SlotArmRName = "slot_hookR";

  void resetColliders();
  void moveTo(float fraction);
  void followAnchor();
  bool passThroughOneWay(const engine::Collider2D& collider) const;
  void bounce(engine::Collider2D& collider);
  void subscribeToSkeleton();
  void unsubscribeFromSkeleton();
  engine::SkeletonAnimation* heroSkeleton() const;

  engine::Ref<engine::SkeletonAnimation> skeleton_;
  engine::Event<engine::SkeletonAnimation&>::Id drawSubscription_ = 0;
  int baseBone_ = -1;
  int offsetBone_ = -1;
  int slotBase_ = -1;
  int slotArmL_ = -1;
  int slotArmR_ = -1;
  bool thrown_ = false;  // thrown at least once
};
