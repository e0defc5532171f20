/*
 * Drives the attack state and its hit box and counts what they do to a target. AttackScene builds
 * the floor, a trigger target that records its hits, and an attacker whose input comes from fields
 * the test sets. The tests of a whole attack set press, advance frames and read the state and the
 * recorded hits. The Hitbox tests call the trigger callbacks directly, so physics timing plays no
 * part in their counts. The hit vector is checked apart, from a table and without a scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/character/CharacterActor.h"
#include "engine/character/CharacterSimulation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/skeleton/BoundingBoxFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hero/Attacks/AttackData.h"
#include "hero/Attacks/Hitbox.h"
#include "hero/Attacks/SpecialAttack.h"
#include "hero/Attributes/AttackReciever.h"
#include "hero/Attributes/Health.h"
#include "hero/Attributes/IHitable.h"
#include "hero/Character.h"
#include "hero/States/Air/Falling.h"
#include "hero/States/Air/Rising.h"
#include "hero/States/Ground/Idling.h"
#include "hero/States/Ground/InputAttacking.h"
#include "hero/States/Ground/Running.h"
#include "hero/States/StateMachine.h"
#include "tests/support/ScopedGlobals.h"

using engine::Vector2;

namespace {

constexpr float k_Dt = 0.02f;
constexpr int k_TargetLayer = 13;

// The character's player is the test: a press lasts one step.
class PressingCharacter : public Character {
 public:
  bool press = false;
  Vector2 move{};
  // Starts from a fresh InputData, so nothing of an earlier read is carried over. Clearing press
  // after it is copied makes one assignment in a test count for one read; move stays until the
  // test changes it.
  void ReadInput() override {
    InputData held;
    held.NormalAttack = press;
    held.moveAxis = move;
    inputData.SetInputData(held);
    press = false;
  }
};

class Stepper : public engine::Component {
 public:
  static constexpr int ExecutionOrder = -100000;
  engine::Ref<engine::CharacterSimulation> simulation;
  void FixedUpdate() override {
    if (auto* s = simulation.get()) s->Step(engine::Time::fixedDeltaTime());
  }
};

class HitTaker : public engine::Component, public IHitable {
 public:
  // Parallel lists: index i of both belongs to the same hit, so the size of either is the number
  // of hits taken.
  std::vector<Vector2> vectors;
  std::vector<std::shared_ptr<AttackData>> attacks;
  void Hit(Character* /*striking*/, const std::shared_ptr<AttackData>& attack, Vector2 hitVector) override {
    attacks.push_back(attack);
    vectors.push_back(hitVector);
  }
};

// An attacker built as a template would build it: the states, the machine and the character,
// the hero's skeleton (its "Attack" animation shows the "hitbox" bounding box from 0.15 s to
// 0.35 s), and the hit box on a child; a target with a hit receiver stands in front of it.
struct AttackScene {
  // Members are destroyed in reverse order, so standing above the engine is what makes the old
  // gravity return last.
  testsupport::ScopedGravity gravity;  // set below; the old one back once the engine has gone
  engine::Engine engine;
  engine::GameObject* attacker = nullptr;
  PressingCharacter* character = nullptr;
  InputAttacking* attacking = nullptr;
  StateMachine* machine = nullptr;
  Hitbox* hitbox = nullptr;
  HitTaker* target = nullptr;
  engine::BoxCollider2D* targetBox = nullptr;
  std::shared_ptr<AttackData> attack = std::make_shared<SpecialAttack>();

  AttackScene() {
    engine::PhysicsSystem::Install(engine, true);
    engine::Physics2D::SetGravity({0.0f, -30.0f});
    engine::GameObject* manager = engine::World::CreateGameObject("GameManager");
    manager->AddComponent<Stepper>()->simulation = manager->AddComponent<engine::CharacterSimulation>();
    Box("floor", {0.0f, -0.5f}, {40.0f, 1.0f}, 0);
    // An enemy: a kinematic body, so the contact pass looks at it.
    targetBox = Box("target", {1.0f, 1.5f}, {3.0f, 4.0f}, k_TargetLayer);
    targetBox->gameObject().AddComponent<engine::Rigidbody2D>()->SetBodyType(
        engine::Rigidbody2D::BodyType::Kinematic);
    // The box spans x -0.5 to 2.5 and the attacker's capsule -0.4 to 0.4, so they overlap from the
    // start; as a trigger it reports contact without being an obstacle.
    targetBox->isTrigger = true;
    targetBox->Refresh();
    // The receiver collects the hit takers there are when it is created.
    target = targetBox->gameObject().AddComponent<HitTaker>();
    targetBox->gameObject().AddComponent<AttackReciever>();

    attack->animationName = "Attack";
    attack->damage = 2;
    // Everything up to EndBatch belongs to one batch, so the states have their names, attacks and
    // mask, and the hit box has its parent, before the batch closes.
    engine::Engine::Current().objects().BeginBatch();
    attacker = engine::World::CreateGameObject("attacker");
    attacker->SetLayer(9);
    attacker->transform().SetPosition({0.0f, 0.05f, 0.0f});
    auto* capsule = attacker->AddComponent<engine::CapsuleCollider2D>();
    capsule->size = {0.8f, 1.8f};
    // The floor's surface is at y 0. With the object at 0.05, the offset 0.9 and half the height
    // 0.9, the capsule's lower end starts 0.05 above it.
    capsule->offset = {0.0f, 0.9f};
    attacker->AddComponent<engine::CharacterActor>();
    attacker->AddComponent<Health>()->autoDespawn = false;
    attacker->AddComponent<AttackReciever>();
    attacker->AddComponent<Idling>()->idleAnim = "Idle";
    attacker->AddComponent<Running>()->runAnim = "Run";
    attacker->AddComponent<Rising>()->risingAnimation = "Rise";
    attacker->AddComponent<Falling>()->fallAnimation = "Fall";
    attacking = attacker->AddComponent<InputAttacking>();
    attacking->attacks = {attack};
    attacking->attackMask = 1 << k_TargetLayer;
    machine = attacker->AddComponent<StateMachine>();
    character = attacker->AddComponent<PressingCharacter>();
    engine::GameObject* body = engine::World::CreateGameObject("skeleton", attacker);
    auto* skeleton = body->AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonDataFile = "skeletons/hero.json";
    skeleton->initialSkinName = "Normal";
    // Has to be a child of the attacker: the hit box looks to its parent for the attack state.
    engine::GameObject* boxObject = engine::World::CreateGameObject("hitbox", attacker);
    auto* follower = boxObject->AddComponent<engine::BoundingBoxFollower>();
    follower->skeletonAnimation = skeleton;
    follower->slotName = "hitbox";
    hitbox = boxObject->AddComponent<Hitbox>();
    engine::Engine::Current().objects().EndBatch();
    capsule->Refresh();
    // Five frames are 0.1 s, enough for the scene to start; the tests rely on finding the attacker
    // in Idling afterwards.
    Frames(5);
  }
  ~AttackScene() {
    engine::PhysicsLayers::Reset();
  }
  engine::BoxCollider2D* Box(const std::string& name, Vector2 at, Vector2 size, int layer) {
    engine::GameObject* g = engine::World::CreateGameObject(name);
    g->SetLayer(layer);
    g->transform().SetPosition({at.x, at.y, 0.0f});
    auto* box = g->AddComponent<engine::BoxCollider2D>();
    box->size = size;
    box->Refresh();
    return box;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(k_Dt);
  }
  // Asks before each frame and once more after the last, so a condition that already holds costs
  // no frame and one that comes true in the final frame still counts.
  bool FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  std::string State() const {
    const AState* s = machine->currentState.get();
    return s ? s->GetStateChangeType() : "none";
  }
};

}  // namespace

// Only x may change: y must come back as it went in, 0.2 in the third case. With width 1 an offset
// of -0.3 is turned to the facing side, while -0.8 lies far enough behind to be kept.
TEST(Attacking, HitVectorPushesAnOverlappingTargetTheWayTheAttackerFaces) {
  struct Case {
    Vector2 offset;
    bool facingRight;
    float width;
    float x;
  };
  const Case cases[] = {
      {{-0.3f, 0.0f}, true, 1.0f, 0.3f},   // overlapping behind: flipped forward
      {{-0.8f, 0.0f}, true, 1.0f, -0.8f},  // clear behind: kept
      {{0.3f, 0.2f}, false, 1.0f, -0.3f},  // facing left, overlapping on the right
      {{0.0f, 0.0f}, false, 1.0f, -0.0f},  // zero counts as the right side
      {{0.4f, 0.0f}, true, 1.0f, 0.4f},    // in front: kept
  };
  for (const Case& c : cases) {
    const Vector2 v = Attacking::HitVector(c.offset, c.facingRight, c.width);
    EXPECT_FLOAT_EQ(v.x, c.x) << c.offset.x << " facing right " << c.facingRight;
    EXPECT_FLOAT_EQ(v.y, c.offset.y);
  }
}

TEST(Attacking, APressPlaysTheAttackWhoseHitBoxHitsTheTargetOnce) {
  AttackScene s;
  ASSERT_EQ(s.State(), "Idling");
  s.character->press = true;
  s.Frames(1);
  EXPECT_EQ(s.State(), "Attacking");
  EXPECT_EQ(s.attacking->currentAnimation, "Attack");
  EXPECT_EQ(s.attacking->subState, Attacking::SubState::WarmingUp);
  // The bounding box shows from 0.15 s: the strike, and one hit however long the contact lasts.
  s.Frames(12);
  // 13 frames of 0.02 s since the press make 0.26 s, inside the time the bounding box shows.
  EXPECT_NE(s.attacking->subState, Attacking::SubState::WarmingUp);
  ASSERT_EQ(s.target->attacks.size(), 1u);
  EXPECT_EQ(s.target->attacks[0], s.attack);
  EXPECT_GT(s.target->vectors[0].x, 0.0f);
  // "recovery" cools down; the end of the animation leaves the state.
  s.Frames(20);
  EXPECT_EQ(s.target->attacks.size(), 1u);
  EXPECT_EQ(s.State(), "Idling");
  EXPECT_FALSE(s.attacking->currentAttack);
}

TEST(Attacking, APressDuringTheAttackQueuesACombo) {
  AttackScene s;
  s.character->press = true;
  s.Frames(10);  // striking
  // Ten frames are 0.2 s, between 0.15 and 0.35, so the second press falls in the strike.
  ASSERT_EQ(s.attacking->subState, Attacking::SubState::Striking);
  s.character->press = true;
  s.Frames(1);
  EXPECT_EQ(s.attacking->nextAttack, s.attack);
  // On "recovery" the queued attack starts over and its hit box hits again.
  ASSERT_TRUE(s.FramesUntil([&] { return s.target->attacks.size() >= 2; }, 40));
  // Both hits carry the same AttackData object, so a repeat of the attack must count as a new one
  // even though the pointer is unchanged.
  EXPECT_EQ(s.State(), "Attacking");
}

TEST(Hitbox, ALastingContactHitsOncePerAttack) {
  AttackScene s;
  auto second = std::make_shared<AttackData>();
  s.attacking->currentAttack = s.attack;
  s.hitbox->OnTriggerEnter2D(*s.targetBox);
  s.hitbox->OnTriggerStay2D(*s.targetBox);
  s.hitbox->OnTriggerStay2D(*s.targetBox);
  EXPECT_EQ(s.target->attacks.size(), 1u);
  // The contact never ended; another attack object is enough for the next stay callback to hit
  // again.
  s.attacking->currentAttack = second;
  s.hitbox->OnTriggerStay2D(*s.targetBox);
  ASSERT_EQ(s.target->attacks.size(), 2u);
  EXPECT_EQ(s.target->attacks[1], second);
}

TEST(Hitbox, HitsOnlyWhatTheMaskAllowsAndNeverAnotherHitBox) {
  AttackScene s;
  s.attacking->currentAttack = s.attack;
  // Mask 1 lets layer 0 through and leaves out the target's layer 13. Each part of this test
  // breaks a single condition and puts the former one right first, so a missing hit has one cause.
  s.attacking->attackMask = 1 << 0;
  s.hitbox->OnTriggerEnter2D(*s.targetBox);
  EXPECT_TRUE(s.target->attacks.empty());
  s.attacking->attackMask = 1 << k_TargetLayer;
  s.targetBox->gameObject().tag = Hitbox::k_Tag;
  s.hitbox->OnTriggerEnter2D(*s.targetBox);
  EXPECT_TRUE(s.target->attacks.empty());
  // No attack running: nothing to hit with.
  s.targetBox->gameObject().tag = "Untagged";
  s.attacking->currentAttack.reset();
  s.hitbox->OnTriggerEnter2D(*s.targetBox);
  EXPECT_TRUE(s.target->attacks.empty());
}

TEST(Hitbox, WithoutAnAttackStateOnItsParentItSaysSoAndNeverHits) {
  AttackScene s;
  // Has to exist before the component is added, as the error is looked for straight after
  // AddComponent with no frame between.
  engine::LogCapture log;
  engine::GameObject* orphan = engine::World::CreateGameObject("lonely hitbox");
  auto* box = orphan->AddComponent<Hitbox>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Hitbox's parent object must have an attacking state"));
  box->OnTriggerEnter2D(*s.targetBox);
  box->OnTriggerStay2D(*s.targetBox);
  EXPECT_TRUE(s.target->attacks.empty());
  EXPECT_FALSE(box->hasCurrentCollider());
}
