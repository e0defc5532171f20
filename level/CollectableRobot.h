#pragma once

#include <deque>
#include <random>
#include <string>

#include "engine/audio/EventInstance.h"
#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "flow/DefinedSkins.h"
#include "hero/IHeroFollower.h"
#include "level/Props/Switches/SwitchEvent.h"

namespace engine {
class Collider2D;
class GameObject;
class ParticleSystem;
class Renderer;
class Rigidbody2D;
class SkeletonAnimation;
class SpriteRenderer;
}  // namespace engine

// One of a level's eight trapped bots: boxed and calling until the hook touches it, then it hops
// out, joins the hero's chain of followers and replays the path of whatever it follows, until a
// checkpoint tube banks it or the hero's death scatters it.
class CollectableRobot : public engine::Component, public IHeroFollower {
 public:
  SwitchEvent switchTriggered;
  float enqueuePathDistance = 0.25f;  // squared
  float minBotSpace = 1.0f;           // squared
  float maxRecordLength = 10.0f;
  engine::Ref<engine::SpriteRenderer> botBoxSprite;
  engine::Sprite openBoxSprite;
  engine::Ref<engine::GameObject> graphicsContainer;
  std::string pickUpSound;
  std::string proximitySound;

  // Run time.
  engine::Ref<engine::SkeletonAnimation> skeleton;
  // Draw order of the whole figure: the skeleton's renderer.
  engine::Ref<engine::Renderer> sortingGroup;
  int INDEX = -1;
  engine::Ref<engine::Rigidbody2D> rigid;
  engine::Ref<engine::ParticleSystem> pickupParticles;
  engine::Ref<engine::GameObject> followTransform;
  engine::EventInstance proximitySoundInstance;
  bool wasAlreadyCollected = false;
  bool wasUnpacked = false;
  bool wasGrappled = false;
  bool shouldMoveTowards = false;
  bool shouldFollow = false;
  std::deque<engine::Vector3> followPositionRecord;
  engine::Vector3 lastFollowPosition{};
  engine::Vector3 targetPosition{};
  float moveTimeStart = 0.0f;
  float floatPhase = 0.0f;

  static constexpr float moveSpeed = 8.0f;
  static constexpr float floatSpeed = 1.2f;
  static constexpr float floatAmplitude = 0.33f;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<CollectableRobot>& ops);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  // Frees the bot; also the debug menu's collect-all.
  void onBotCollected();
  void SetSkin(DefinedSkins::BatteryBotSkins skin);
  // Shows a bot rescued in an earlier run: open box, no figure.
  void SetAlreadyCollected();
  // Ends following (banked in a tube or beside the exit).
  void Rescue();
  // Drops a follower when the hero dies.
  void Scatter() override;
  engine::Component& FollowerComponent() override { return *this; }
  void SetUnpacked();
  void FaceRight(bool right);
  void ResetFollowRecord();

  // Skin names by bot skin value.
  static const char* SkinName(DefinedSkins::BatteryBotSkins skin);

 private:
  void disconnectFromScene();
  void stopProximityCall();
  void moveTowards();
  void follow();
  float random01();

  std::mt19937 random_{std::random_device{}()};
};
