#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/character/CharacterActor.h"
#include "engine/character/CharacterSimulation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "flow/DefinedAchievements.h"
#include "flow/DefinedSkins.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/BasicUtils.h"
#include "foundation/Util/Constants.h"
#include "hero/Attributes/AttackReciever.h"
#include "hero/Attributes/Health.h"
#include "hero/Attributes/IWhipHook.h"
#include "hero/GrappleHook.h"
#include "hero/Hero.h"
#include "hero/InputData.h"
#include "hero/States/Air/Falling.h"
#include "hero/States/Air/GrappleAttach.h"
#include "hero/States/Air/GrappleStart.h"
#include "hero/States/Air/Rising.h"
#include "hero/States/Ground/Dead.h"
#include "hero/States/Ground/Idling.h"
#include "hero/States/Ground/Interacting.h"
#include "hero/States/Ground/Running.h"
#include "hero/States/Ground/Slipping.h"
#include "hero/States/Ground/Stunned.h"
#include "hero/States/StateMachine.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/ScopedGlobals.h"

namespace hook_test {

constexpr float k_Dt = 0.02f;

// The hero whose player is the test: it reads what the test holds. A press lasts one step.
class TestHero : public Hero {
 public:
  engine::Vector2 move{};
  engine::Vector2 aim{};
  bool press = false;
  bool hold = false;
  void ReadInput() override {
    InputData held;
    held.moveAxis = move;
    held.aimAxis = aim;
    held.NormalAttack = press;
    held.HoldNormalAttack = hold;
    inputData.SetInputData(held);
    press = false;
  }
};

// A hookable object for the tests: a kinematic body with a trigger box, on the hookable layer
// unless told otherwise. It records the hook's calls and can drag or push the hero.
class TestAnchor : public engine::Component, public IWhipHook {
 public:
  WhipHookType type = WhipHookType::PullHero;
  bool attached = false;
  int attaches = 0;
  int updates = 0;
  int detaches = 0;
  engine::Vector2 heroVelocity{};  // given to the hero on every update
  engine::Vector2 driftPerStep{};  // the attach point moves by this on every update
  bool pullToAttach = false;       // drags the hero's grapple point onto the attach point, 30 u/s at most

  engine::GameObject& gameObject() const override { return Component::gameObject(); }
  engine::Transform& transform() const override { return Component::transform(); }
  bool whipAttached() const override { return attached; }
  void SetWhipAttached(bool value) override { attached = value; }
  WhipHookType GetWhipHookType() override { return type; }
  engine::Vector3 GetAttachPoint() override { return Component::transform().position(); }
  void AttachWhip(Hero&) override {
    ++attaches;
    attached = true;
  }
  void UpdateWhip(Hero& hero) override {
    ++updates;
    Component::transform().Translate({driftPerStep.x, driftPerStep.y, 0.0f});
    if (heroVelocity != engine::Vector2{}) hero.velocity = heroVelocity;
    if (pullToAttach) {
      const engine::Vector3 p = GetAttachPoint();
      const engine::Vector2 to = engine::Vector2{p.x, p.y} - hero.GetStaticGrapplePoint();
      const float dt = engine::Time::deltaTime();
      const engine::Vector2 v = to / dt;
      hero.velocity = v.magnitude() > 30.0f ? v.normalized() * 30.0f : v;
    }
  }
  void DetachWhip(Hero&) override {
    ++detaches;
    attached = false;
  }
};

// Records unlocks the way the real service ends: the save then holds the achievement.
class RecordingAchievements : public GameManager::AchievementSystem {
 public:
  std::vector<DefinedAchievements::ID> unlocked;
  void InitSystem() override {}
  void OnSaveFileLoaded() override {}
  void ShutdownSystem() override {}
  void EvaluateAllAchievements() override {}
  void EvaluateAchievements(DefinedAchievements::UnlockType) override {}
  void UnlockAchievement(DefinedAchievements::ID id) override {
    unlocked.push_back(id);
    if (GameManager* m = GameManager::instance.get(); m && m->GameData()) {
      m->GameData()->UNLOCKED_ACHIEVEMENTS.Add(static_cast<int>(id));
    }
  }
  void ResetAllAchievements() override {}
};

// The game manager (which steps the character simulation first in every physics step) and the
// hero as its template builds it, with the real skeleton and the real hook template under it.
// Each frame of the loop runs one physics step at the default 0.02 s frame.
struct HookScene {
  testsupport::ScopedGravity gravity;  // set below; the old one back once the scene has gone
  physics_test::PhysicsScene scene;
  // The game manager installs its own when there is none.
  testsupport::ScopedOverride<std::function<int()>> sceneIndexProvider{BasicUtils::activeSceneIndexProvider};
  GameManager* manager = nullptr;
  RecordingAchievements* achievements = nullptr;
  engine::GameObject* heroObject = nullptr;
  engine::CharacterActor* actor = nullptr;
  TestHero* hero = nullptr;
  StateMachine* machine = nullptr;
  Health* health = nullptr;
  GrappleStart* start = nullptr;
  GrappleAttach* attach = nullptr;
  engine::SkeletonAnimation* skeleton = nullptr;
  GrappleHook* hook = nullptr;

  explicit HookScene(engine::Vector2 at = {0.0f, 1.01f}) {
    engine::Physics2D::SetGravity({0.0f, -30.0f});
    engine::Time::SetFixedDeltaTime(k_Dt);
    engine::GameObject* gm = scene.Object("GameManager", {0, 0});
    engine::Engine::Current().objects().BeginBatch();
    gm->AddComponent<engine::CharacterSimulation>();
    gm->AddComponent<DefinedSkins>();
    manager = gm->AddComponent<GameManager>();
    engine::Engine::Current().objects().EndBatch();
    auto recording = std::make_unique<RecordingAchievements>();
    achievements = recording.get();
    manager->achievementSystem = std::move(recording);

    engine::Engine::Current().objects().BeginBatch();
    heroObject = scene.Object("hero", at);
    heroObject->SetLayer(Constants::CHARACTER_LAYER);
    auto* capsule = heroObject->AddComponent<engine::CapsuleCollider2D>();
    capsule->size = {1.0f, 2.0f};  // clear of the floor by more than the sweep's radius
    actor = heroObject->AddComponent<engine::CharacterActor>();
    health = heroObject->AddComponent<Health>();
    health->autoDespawn = false;
    heroObject->AddComponent<AttackReciever>();
    auto* idling = heroObject->AddComponent<Idling>();
    idling->idleAnim = "Idle";
    idling->longIdleAnimation = "Idle_Long";
    heroObject->AddComponent<Running>()->runAnim = "Run";
    heroObject->AddComponent<Rising>()->risingAnimation = "Rise";
    heroObject->AddComponent<Falling>()->fallAnimation = "Fall";
    heroObject->AddComponent<Slipping>()->slipAnim = "Slip";
    heroObject->AddComponent<Dead>()->deathAnim = "Death";
    auto* stunned = heroObject->AddComponent<Stunned>();
    stunned->electricuteAnim = "Electrocute";
    stunned->stunnedAnim = "Stunned";
    start = heroObject->AddComponent<GrappleStart>();
    start->grappleAnimation = "Grapple_Throw";
    attach = heroObject->AddComponent<GrappleAttach>();
    attach->pullHeroAnim = "Grapple_Pull";
    attach->pullAnchorAnim = "Grapple_Pull_Object";
    attach->grappleHangAnim = "Grapple_Hang";
    heroObject->AddComponent<Interacting>();
    machine = heroObject->AddComponent<StateMachine>();
    hero = heroObject->AddComponent<TestHero>();
    hero->landAnimation = "Land";
    hero->hurtLayerAnim = "Hurt";
    // The hook comes before the skeleton, as on the hero's template: it flies before the
    // skeleton poses, so each frame's drawing sees that frame's head.
    engine::GameObject* hookObject = engine::World::Instantiate(engine::Template::Load("templates/Hero/Hook.json"), heroObject);
    hook = hookObject ? hookObject->GetComponent<GrappleHook>() : nullptr;
    engine::GameObject* body = engine::World::CreateGameObject("skeleton");
    body->transform().SetParent(&heroObject->transform(), false);
    skeleton = body->AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonDataFile = "skeletons/hero.json";
    engine::Engine::Current().objects().EndBatch();
    capsule->Refresh();
    if (hook) {
      hero->grappleHook = hook;
      hook->hero = hero;
    }
    manager->hero = hero;
    scene.engine.Frame(k_Dt);  // the scene starts: states register, the hook hides
  }
  ~HookScene() {
  }

  void Frame(int frames = 1, float dt = k_Dt) {
    for (int i = 0; i < frames; ++i) scene.engine.Frame(dt);
  }
  // Frames until the test holds, at most the limit; false when it never did.
  bool FrameUntil(const std::function<bool()>& done, int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // A press in the next step.
  void Press(engine::Vector2 aim) {
    hero->aim = aim;
    hero->press = true;
  }
  std::string State() const {
    AState* s = machine->currentState.get();
    return s ? s->GetStateChangeType() : std::string("none");
  }
  std::string Track(int index) const {
    auto entry = skeleton->state()->GetCurrent(index);
    return entry && !entry->isEmptyAnimation() ? entry->animationName() : std::string();
  }
  void Floor(float width = 200.0f) { scene.Box("floor", {0.0f, -0.5f}, {width, 1.0f}); }
  engine::BoxCollider2D* Block(const std::string& name, engine::Vector2 at, engine::Vector2 size, int layer,
                               bool trigger = false) {
    engine::BoxCollider2D* box = scene.Box(name, at, size, trigger);
    box->gameObject().SetLayer(layer);
    box->Refresh();
    return box;
  }
  TestAnchor* Anchor(engine::Vector2 at, WhipHookType type = WhipHookType::PullHero,
                     int layer = Constants::WHIPPABLE_LAYER) {
    engine::GameObject* object = scene.Object("anchor", at);
    object->SetLayer(layer);
    engine::Engine::Current().objects().BeginBatch();
    object->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
    auto* box = object->AddComponent<engine::BoxCollider2D>();
    box->size = {0.6f, 0.6f};
    box->isTrigger = true;
    auto* anchor = object->AddComponent<TestAnchor>();
    anchor->type = type;
    engine::Engine::Current().objects().EndBatch();
    box->Refresh();
    return anchor;
  }
  // How far the hook's head is from where it leaves the hero.
  float Reach() const {
    const engine::Vector3 p = hook->transform().position();
    return (engine::Vector2{p.x, p.y} - hero->GetRotatedGrapplePoint()).magnitude();
  }
};

}  // namespace hook_test
