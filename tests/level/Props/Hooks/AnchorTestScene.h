#pragma once

#include <string>

#include "engine/character/CharacterActor.h"
#include "engine/character/CharacterSimulation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "flow/Managers/GameManager.h"
#include "hero/Attributes/IWhipHook.h"
#include "hero/Hero.h"
#include "hero/InputData.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/ScopedGlobals.h"

namespace anchor_test {

constexpr float k_Dt = 0.02f;

// The hero with the test as its player. While the test has put a hook target into
// currentAnchor it runs the hold as the grapple state does: attach once, then every step the
// release check, the target's step, and the release check again; a release stops the hook,
// which lets go of the target.
class TestHero : public Hero {
 public:
  engine::Vector2 move{};
  engine::Vector2 aim{};
  bool hold = false;
  bool attached = false;
  int releases = 0;

  void ReadInput() override {
    InputData held;
    held.moveAxis = move;
    held.aimAxis = aim;
    held.HoldNormalAttack = hold;
    inputData.SetInputData(held);
    runHold();
  }

  // Where the hook would take hold of the target.
  void Hook(IWhipHook& target, engine::Object& owner) {
    currentAnchor = engine::Ref<IWhipHook>(&owner, &target);
  }
  // The hook stops: the target is let go of at once.
  void LetGo() {
    if (IWhipHook* target = currentAnchor.get()) target->DetachWhip(*this);
    currentAnchor = nullptr;
    attached = false;
    SetGravityEnabled(true);
    ++releases;
  }

 private:
  bool holding() const {
    const IWhipHook* target = currentAnchor.get();
    return target && target->whipAttached();
  }
  void runHold() {
    IWhipHook* target = currentAnchor.get();
    if (!attached) {
      if (!target) return;
      attached = true;
      if (target->GetWhipHookType() == WhipHookType::PullHero) SetGravityEnabled(false);
      target->AttachWhip(*this);
    }
    if (!holding()) {
      LetGo();
      return;
    }
    currentAnchor.get()->UpdateWhip(*this);
    if (!holding()) LetGo();
  }
};

// A headless level: the game manager stepping the character simulation in its physics step,
// the hero in the air with its launch arrow, and templates placed as a scene would.
struct AnchorScene {
  testsupport::ScopedGravity gravity;  // set below; the old one back once the scene has gone
  physics_test::PhysicsScene scene;
  engine::CharacterSimulation* sim = nullptr;
  GameManager* manager = nullptr;
  engine::GameObject* heroObject = nullptr;
  TestHero* hero = nullptr;
  engine::GameObject* arrow = nullptr;

  explicit AnchorScene(engine::Vector2 heroAt = {0.0f, 0.0f}) {
    engine::Physics2D::SetGravity({0.0f, -30.0f});
    engine::GameObject* managerObject = scene.Object("GameManager", {0, 0});
    sim = managerObject->AddComponent<engine::CharacterSimulation>();
    manager = managerObject->AddComponent<GameManager>();
    engine::Engine::Current().objects().BeginBatch();
    heroObject = scene.Object("Hero", heroAt);
    auto* capsule = heroObject->AddComponent<engine::CapsuleCollider2D>();
    capsule->size = {0.5f, 1.0f};
    heroObject->AddComponent<engine::CharacterActor>();
    arrow = engine::World::CreateGameObject("LaunchArrow");
    arrow->transform().SetParent(&heroObject->transform(), false);
    arrow->SetActive(false);
    hero = heroObject->AddComponent<TestHero>();
    hero->launchArrow = arrow;
    engine::Engine::Current().objects().EndBatch();
    capsule->Refresh();
    manager->hero = hero;
    Frames(1);
  }

  // Frames of one physics step each: the manager steps the hero, then the frame updates run.
  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) scene.engine.Frame(k_Dt);
  }
  engine::GameObject* Place(const std::string& templatePath, engine::Vector2 at) {
    engine::Template source = engine::Template::Load(templatePath);
    return engine::SceneLoader::Instantiate(engine::Engine::Current().objects(), source, nullptr,
                                            engine::Vector3{at.x, at.y, 0.0f});
  }
  engine::Vector2 GrapplePoint() const { return hero->GetStaticGrapplePoint(); }
};

}  // namespace anchor_test
