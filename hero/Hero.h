#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "flow/DefinedSkins.h"
#include "hero/Character.h"
#include "hero/HeroFollowerRef.h"

namespace engine {
class BoneFollower;
class Template;
class GameObject;
class InputPlayer;
class Material;
class SpriteRenderer;
class TrailRenderer;
class Transform;
}  // namespace engine

class GameManager;
class GrappleHook;
class IDetectGround;
class Skin;

// The single player character: reads the player's input, aims, owns the grappling hook, wears a
// skin, leads the freed bots, handles its own death, celebrates, tells what it stands on or hooks
// that it is touched, balances on edges, and offers a free-flight debug mode. It lives on across
// scene loads.
class Hero : public Character {
 public:
  // Skeleton tracks.
  static constexpr int BODY_TRACK = 0;
  static constexpr int THROW_TRACK = 1;
  static constexpr int EDGE_TRACK = 2;
  static constexpr int LAND_TRACK = 3;
  static constexpr int FACE_AIM_TRACK = 4;
  static constexpr int TURN_TRACK = 5;
  static constexpr int HURT_TRACK = 10;
  static constexpr int HOOK_AIM_TRACK = 11;
  static constexpr int CELEBRATE_TRACK = 100;

  engine::Ref<engine::GameObject> aimer;
  engine::Ref<engine::GameObject> launchArrow;  // its transform is posed by anchors
  engine::Ref<engine::BoneFollower> hipsFollower;
  std::string deathParticlesAsset;  // asset address
  std::string celebrateAnim;
  std::string atEdgeAnimation;
  engine::Ref<GrappleHook> grappleHook;
  int comboCount = 0;
  int unHookedGrapplesInARow = 0;
  engine::Ref<engine::SpriteRenderer> aimerSprite;
  engine::Ref<engine::GameObject> lastDetectGroundTransform;  // the object last touched
  engine::Ref<IDetectGround> lastIDetectGround;
  engine::InputPlayer* inputPlayer = nullptr;  // owned by the input system, which outlives the hero
  std::vector<HeroFollowerRef> followingRobots;  // the freed bots, first to last
  engine::Ref<engine::TrailRenderer> trail;
  std::vector<engine::Ref<engine::GameObject>> skinAttachments;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Initialize(engine::CharacterActor& actor) override;
  void UpdateBehaviour(float dt) override;
  void TeleportToPosition(engine::Vector3 position) override;
  void Reset() override;
  void ReadInput() override;

  bool NoClipMode() const { return noClipMode_; }
  const std::shared_ptr<Skin>& CurrentSkin() const { return currentSkin_; }

  // The actor's centre plus its up times 2: where anchors pull the hero to.
  engine::Vector2 GetStaticGrapplePoint() const;
  // The same along the skeleton's tilted up: where the hook leaves from.
  engine::Vector2 GetRotatedGrapplePoint() const;
  void SetAimerPosition(engine::Vector2 aim);
  void SetFaceAim(engine::Vector2 aim);
  // The aim arrow and the face turned toward the aim; only the arrow when faceToo is off.
  void ShowAim(engine::Vector2 aim, bool faceToo = true);
  void Celebrate(bool loop);
  // The object the bot must follow (the last follower, or the hero); the bot joins the list.
  engine::Ref<engine::GameObject> PickupRobot(IHeroFollower& bot);
  void SetSkin(const std::shared_ptr<Skin>& skin);
  // The skin table's entry for the id (its default for an unknown one).
  void SetSkin(DefinedSkins::ID skinId);
  void SetNoClipMode(bool on);
  // The handler of the health's death event.
  void OnDeath();

  // The time of the face-aim pose for an aim angle in degrees: one of 60 poses 6 degrees apart, 30 per
  // second.
  static float AimPoseTime(float degrees);

 private:
  void checkTouch();
  void checkEdge();
  void onSaveLoaded();
  void setLineShown(bool show);
  void stopHook();
  void startDeathRoutine();
  void clearSkinAttachments();
  engine::GameObject* attachSkinCopy(const engine::Template& source, engine::GameObject& parent);
  // The current save's skin, or the table's default without a save.
  void applySavedSkin();
  engine::Routine spawnDeathParticles(engine::Vector3 position);

  bool noClipMode_ = false;
  std::shared_ptr<Skin> currentSkin_;
  engine::Event<>::Id deathSubscription_ = 0;
  bool deathSubscribed_ = false;
  engine::Event<>::Id saveLoadedSubscription_ = 0;
  engine::Ref<GameManager> saveLoadedManager_;
};
