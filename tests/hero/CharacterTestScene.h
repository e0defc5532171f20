/*
 * Builds a complete character without a game around it, for tests that step it by hand.
 * CharacterScene sets gravity, creates the simulation and the character's object with its
 * components, and runs one frame so that the state machine is ready. TestCharacter takes its input
 * from two fields the test writes, so what a test puts in move or aim reaches the character when
 * it next reads input. Step advances the simulation and then the physics scene, while State and
 * Track give the results as plain strings. Floor and Ramp add ground when a test needs it.
 */
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/character/CharacterActor.h"
#include "engine/character/CharacterSimulation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "hero/Attributes/AttackReciever.h"
#include "hero/Attributes/Health.h"
#include "hero/Character.h"
#include "hero/InputData.h"
#include "hero/States/Air/Falling.h"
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

namespace character_test {

// The step length in seconds shared by the scene and its tests; 50 steps make one second.
constexpr float k_Dt = 0.02f;

// A character whose "player" is the test: it reads the move and aim the test holds.
class TestCharacter : public Character {
 public:
  // Held until the test changes it, like a stick kept in place; zero means no input.
  engine::Vector2 move{};
  engine::Vector2 aim{};
  // Starts from a fresh InputData on each read, so apart from the two axes the inputs have their
  // default values.
  void ReadInput() override {
    InputData held;
    held.moveAxis = move;
    held.aimAxis = aim;
    inputData.SetInputData(held);
  }
};


// The animations the states and the character name, each a second long.
inline std::shared_ptr<const engine::SkeletonData> Figure() {
  // Parsed on the first call and shared from then on, so scenes in the same program use the same
  // read-only data. The names must match those the scene's constructor gives to the states and the
  // character.
  static auto data = engine::SkeletonData::FromJson(nlohmann::json::parse(R"({
    "name": "character-test",
    "bones": [{"name": "root"}],
    "slots": [],
    "skins": {"default": {}},
    "animations": {"Idle": {"duration": 1}, "LongIdle": {"duration": 1}, "Run": {"duration": 1},
                   "Rise": {"duration": 1}, "Fall": {"duration": 1}, "Slip": {"duration": 1},
                   "Death": {"duration": 0.8}, "Land": {"duration": 1}, "Hurt": {"duration": 1},
                   "Turn_Idle": {"duration": 1}, "Zap": {"duration": 1}, "Dizzy": {"duration": 1}}
  })"), "character test");
  return data;
}

// The hero's object as its template builds it: capsule, actor, health, hit receiver, the
// movement states, the machine and the character, with the skeleton on a child.
struct CharacterScene {
  // Declared first, so it is constructed before the other members and destroyed after them: the
  // old gravity is saved before the constructor body sets a new one, and returns once the scene is
  // gone.
  testsupport::ScopedGravity gravity;  // set below; the old one back once the scene has gone
  physics_test::PhysicsScene scene;
  engine::CharacterSimulation* sim = nullptr;
  engine::GameObject* object = nullptr;
  engine::CharacterActor* actor = nullptr;
  TestCharacter* character = nullptr;
  StateMachine* machine = nullptr;
  Health* health = nullptr;
  AttackReciever* receiver = nullptr;
  engine::SkeletonAnimation* skeleton = nullptr;
  Idling* idling = nullptr;
  Running* running = nullptr;
  Rising* rising = nullptr;
  Falling* falling = nullptr;
  Slipping* slipping = nullptr;
  Dead* dead = nullptr;
  Stunned* stunned = nullptr;

  // The capsule is one unit tall, so the default height of 0.51 leaves its lower end 0.01 above
  // the top of Floor, which lies at 0.
  explicit CharacterScene(engine::Vector2 at = {0.0f, 0.51f}) {
    engine::Physics2D::SetGravity({0.0f, -30.0f});
    sim = scene.Object("GameManager", {0, 0})->AddComponent<engine::CharacterSimulation>();
    // The batch stays open until the components have their fields set and the skeleton child is
    // attached, so the object is put together as one unit although its parts are added one after
    // another.
    engine::Engine::Current().objects().BeginBatch();
    object = scene.Object("hero", at);
    auto* capsule = object->AddComponent<engine::CapsuleCollider2D>();
    capsule->size = {0.5f, 1.0f};
    actor = object->AddComponent<engine::CharacterActor>();
    health = object->AddComponent<Health>();
    health->autoDespawn = false;
    receiver = object->AddComponent<AttackReciever>();
    idling = object->AddComponent<Idling>();
    idling->idleAnim = "Idle";
    idling->longIdleAnimation = "LongIdle";
    running = object->AddComponent<Running>();
    running->runAnim = "Run";
    rising = object->AddComponent<Rising>();
    rising->risingAnimation = "Rise";
    falling = object->AddComponent<Falling>();
    falling->fallAnimation = "Fall";
    slipping = object->AddComponent<Slipping>();
    slipping->slipAnim = "Slip";
    dead = object->AddComponent<Dead>();
    dead->deathAnim = "Death";
    stunned = object->AddComponent<Stunned>();
    stunned->electricuteAnim = "Zap";
    stunned->stunnedAnim = "Dizzy";
    object->AddComponent<Interacting>();
    machine = object->AddComponent<StateMachine>();
    character = object->AddComponent<TestCharacter>();
    character->hurtLayerAnim = "Hurt";
    character->landAnimation = "Land";
    engine::GameObject* body = engine::World::CreateGameObject("skeleton");
    // False keeps the local transform, so the skeleton sits at the object's origin with no offset
    // wherever the object was placed.
    body->transform().SetParent(&object->transform(), false);
    skeleton = body->AddComponent<engine::SkeletonAnimation>();
    skeleton->Initialize(Figure());
    engine::Engine::Current().objects().EndBatch();
    // The size was assigned to a plain field after the collider was added, so the collider is
    // refreshed before the first frame.
    capsule->Refresh();
    scene.engine.Frame(k_Dt);  // the scene starts: the machine registers its states
  }

  // The character moves first and the physics scene follows, in the same order on each step. This
  // does not run an engine frame, so tests that need one call Frame themselves.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      sim->Step(k_Dt);
      scene.Step();
    }
  }
  // Steps until the test holds, at most the given number of steps; false when it never did.
  bool StepUntil(const std::function<bool()>& done, int limit = 200) {
    // The condition is tested before a step is taken, so one that already holds costs no step. The
    // test after the loop covers the last step.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  std::string State() const {
    // A machine without a current state gives "none", so a comparison fails with a readable name
    // instead of a null access.
    AState* s = machine->currentState.get();
    return s ? s->GetStateChangeType() : std::string("none");
  }
  std::string Track(int index) const {
    // A track with no entry and a track playing the empty animation both give an empty string, so
    // tests can treat them alike as nothing playing.
    auto entry = skeleton->state()->GetCurrent(index);
    return entry && !entry->isEmptyAnimation() ? entry->animationName() : std::string();
  }
  // Centred at -0.5 and one unit thick, which puts its top at height 0.
  void Floor(float width = 200.0f) { scene.Box("floor", {0.0f, -0.5f}, {width, 1.0f}); }
  // Ground rising to the right at the given angle, through the origin.
  void Ramp(float degrees) {
    // The tangent is the rise per unit of width. At 30 degrees it is 0.577, so the top edge runs
    // from (-20, -11.55) to (20, 11.55) and crosses the origin. The flat underside lies one unit
    // below the left end, at -12.55, which keeps the shape solid there too.
    const float t = std::tan(degrees * 0.017453292519943295f);
    auto* ramp = scene.Object("ramp", {0, 0})->AddComponent<engine::PolygonCollider2D>();
    ramp->points = {{-20.0f, -20.0f * t - 1.0f}, {20.0f, -20.0f * t - 1.0f}, {20.0f, 20.0f * t}, {-20.0f, -20.0f * t}};
    ramp->Refresh();
  }
};

}  // namespace character_test
