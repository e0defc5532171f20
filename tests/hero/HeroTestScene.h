/*
 * Runs the hero template in a small physics world, so that a test can move time on by frames and
 * look at the result. Building the scene sets up physics, the character simulation with its
 * stepper, and the hero, then runs one frame. A test then adds boxes, advances by a count or until
 * a condition holds, and reads the state and animation names back as strings.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/character/CharacterActor.h"
#include "engine/character/CharacterSimulation.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hero/Hero.h"
#include "hero/IDetectGround.h"
#include "hero/States/AState.h"
#include "hero/States/StateMachine.h"
#include "tests/support/ScopedGlobals.h"

namespace hero_test {

// In seconds. A frame holds one physics step only while the engine's fixed step is also 0.02 s, so
// the two must change together.
constexpr float k_Dt = 0.02f;

// Steps the character simulation first in every physics step, as the game manager does.
class SimulationStepper : public engine::Component {
 public:
  static constexpr int ExecutionOrder = -100000;
  engine::Ref<engine::CharacterSimulation> simulation;
  void FixedUpdate() override {
    // With no simulation referenced, the step is skipped.
    if (engine::CharacterSimulation* s = simulation.get()) s->Step(engine::Time::fixedDeltaTime());
  }
};

// Counts the touches the hero reports.
class TouchCounter : public engine::Component, public IDetectGround {
 public:
  int starts = 0;
  int ends = 0;
  void OnTouchStart() override { ++starts; }
  void OnTouchEnd() override { ++ends; }
};

// The real hero template in a headless engine with the project's layers and a fixed frame of
// one physics step.
struct HeroScene {
  // Members are destroyed in reverse order of declaration, so this has to stay above the engine.
  testsupport::ScopedGravity gravity;  // set below; the old one back once the engine has gone
  engine::Engine engine;
  engine::CharacterSimulation* sim = nullptr;
  engine::GameObject* object = nullptr;
  Hero* hero = nullptr;
  engine::CharacterActor* actor = nullptr;

  explicit HeroScene(engine::Vector2 at = {0.0f, 0.0f}) {
    engine::PhysicsSystem::Install(engine, true);
    engine::Physics2D::SetGravity({0.0f, -30.0f});
    engine::GameObject* manager = engine::World::CreateGameObject("GameManager");
    sim = manager->AddComponent<engine::CharacterSimulation>();
    manager->AddComponent<SimulationStepper>()->simulation = sim;
    object = engine::World::Instantiate(engine::Template::Load("templates/Hero/Hero.json"),
                                        {at.x, at.y, 0.0f}, 0.0f);
    // Stays null when the template yields no object; State() and Track() allow for that, but a
    // test using the pointer directly must check it.
    hero = object ? object->GetComponent<Hero>() : nullptr;
    actor = object ? object->GetComponent<engine::CharacterActor>() : nullptr;
    Frames(1);
  }
  ~HeroScene() {
    // Runs before the members are destroyed, so the engine still exists here.
    engine::PhysicsLayers::Reset();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(k_Dt);
  }
  // Checks before each frame, so a condition that already holds costs no frame. The default limit
  // of 300 frames is 6 s.
  bool FramesUntil(const std::function<bool()>& done, int limit = 300) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    // Covers the last frame, whose result the loop has not checked.
    return done();
  }
  engine::BoxCollider2D* Box(const std::string& name, engine::Vector2 at, engine::Vector2 size,
                             int layer = 0) {
    engine::GameObject* g = engine::World::CreateGameObject(name);
    g->SetLayer(layer);
    g->transform().SetPosition({at.x, at.y, 0.0f});
    auto* box = g->AddComponent<engine::BoxCollider2D>();
    box->size = size;
    box->Refresh();
    return box;
  }
  // A floor whose top is at y = 0.
  engine::BoxCollider2D* Floor(float x = 0.0f, float width = 40.0f) {
    // Centred at y = -0.5 and 1 high, it spans y from -1 to 0; by default x runs from -20 to 20.
    return Box("floor", {x, -0.5f}, {width, 1.0f});
  }
  std::string State() const {
    const StateMachine* machine = hero ? hero->stateMachine.get() : nullptr;
    const AState* s = machine ? machine->currentState.get() : nullptr;
    return s ? s->GetStateChangeType() : std::string("none");
  }
  // A missing hero, skeleton or entry and an empty animation all give the same empty string.
  std::string Track(int index) const {
    const engine::SkeletonAnimation* s = hero ? hero->skeleton.get() : nullptr;
    auto entry = s && s->state() ? s->state()->GetCurrent(index) : nullptr;
    return entry && !entry->isEmptyAnimation() ? entry->animationName() : std::string();
  }
};

}  // namespace hero_test
