/*
 * Checks electric conductors that light up, pass charge to neighbours and hurt what they touch,
 * and a switch that reports its power to listeners. Charge comes from alwaysOn, from a direct
 * Electrify call or from a lit neighbour, and it runs out unless renewed. The tests place
 * conductors 3.5 units apart where they should reach each other, then step time and read
 * isEnabled, electricSource and the bolt's points.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "hero/Attacks/AttackData.h"
#include "level/Props/Hazards/Conductor.h"
#include "level/Props/Hazards/ConductorSwitch.h"
#include "tests/level/LevelTestScene.h"

using level_test::LevelScene;

namespace {

constexpr const char* k_Conductor = "templates/Level/HazardConductor.json";

Conductor* PlaceConductor(LevelScene& level, engine::Vector2 at) {
  return level.Place(k_Conductor, at)->GetComponent<Conductor>();
}

// Only the type decides whether this attack charges a conductor; the stun time is filled in to
// make a usable attack.
std::shared_ptr<AttackData> Attack(AttackData::AttackType type) {
  auto attack = std::make_shared<AttackData>();
  attack->attackType = type;
  attack->stunTime = 0.5f;
  return attack;
}

Health* PlaceCrate(LevelScene& level, engine::Vector2 at) {
  engine::BoxCollider2D* box = level.scene.Box("crate", at, {0.5f, 0.5f});
  box->gameObject().SetLayer(Constants::DYNAMIC_OBSTACLE_LAYER);
  box->gameObject().AddComponent<engine::Rigidbody2D>()->SetBodyType(
      engine::Rigidbody2D::BodyType::Kinematic);
  auto* health = box->gameObject().AddComponent<Health>();
  // Keeps a killed crate in the world, so the returned pointer can still be asked whether it is
  // alive.
  health->autoDespawn = false;
  box->Refresh();
  return health;
}

TEST(ConductorTest, TheTemplateSetsUpItsBoltAndCadenceAndAnUnpoweredBoltGoesDark) {
  LevelScene level({-30.0f, 0.0f});
  Conductor* conductor = PlaceConductor(level, {0.0f, 0.0f});
  std::vector<bool> changes;
  // Subscribed before the first frame, otherwise the change to dark would already have been
  // reported and missed.
  conductor->OnConductorEnabled.Subscribe([&](bool on) { changes.push_back(on); });
  level.Frames(2);
  ASSERT_TRUE(conductor->lineRenderer);
  ASSERT_TRUE(conductor->sparksParticles);
  EXPECT_FLOAT_EQ(conductor->hurtSleep, 0.75f) << "the attack's stun time plus 0.25 s";
  EXPECT_FALSE(conductor->isEnabled) << "neither always on nor charged: dark in its first frame";
  // Exactly one report over two frames: staying dark is not reported again.
  EXPECT_EQ(changes, std::vector<bool>{false});
  EXPECT_FALSE(conductor->lineRenderer->enabled());
}

TEST(ConductorTest, ChargePassesDownAChainButNeverBackToItsSource) {
  LevelScene level({-30.0f, 0.0f});
  Conductor* a = PlaceConductor(level, {0.0f, 0.0f});
  Conductor* b = PlaceConductor(level, {3.5f, 0.0f});
  Conductor* c = PlaceConductor(level, {7.0f, 0.0f});
  // Only the head has power of its own, so B and C can be lit only by charge handed along from A.
  a->alwaysOn = true;
  level.Seconds(3.0f);

  EXPECT_TRUE(a->isEnabled);
  EXPECT_TRUE(b->isEnabled);
  EXPECT_TRUE(c->isEnabled);
  EXPECT_EQ(b->electricSource.get(), a);
  EXPECT_EQ(c->electricSource.get(), b);
  // If B charged A in return, the two could keep each other lit after the head is cut off.
  EXPECT_EQ(a->electricSource.get(), nullptr) << "B must not charge its own source";

  // The head is cut off: the chain goes dark once the last charge has run out.
  a->StopElectrifying();
  EXPECT_FALSE(a->isEnabled) << "StopElectrifying darkens at once";
  level.Seconds(3.0f);
  EXPECT_FALSE(b->isEnabled);
  EXPECT_FALSE(c->isEnabled);
}

TEST(ConductorTest, TwoDarkConductorsNeverLightEachOtherNorHurt) {
  LevelScene level({-30.0f, 0.0f});
  Conductor* a = PlaceConductor(level, {0.0f, 0.0f});
  Conductor* b = PlaceConductor(level, {3.5f, 0.0f});
  // The crate sits on the first conductor, so its health shows whether that conductor hurts.
  Health* crate = PlaceCrate(level, {0.0f, 0.0f});
  level.Seconds(3.0f);
  EXPECT_FALSE(a->isEnabled);
  EXPECT_FALSE(b->isEnabled);
  EXPECT_TRUE(crate->isAlive()) << "a dark conductor does not hurt";

  // The same crate and neighbour are now hit and lit, which proves that both were within reach
  // during the dark part.
  a->SetAlwaysOn(true);
  level.Seconds(1.0f);
  EXPECT_FALSE(crate->isAlive());
  EXPECT_TRUE(b->isEnabled);
}

TEST(ConductorTest, SwitchingAlwaysOnOffLetsTheRemainingChargeRunOut) {
  LevelScene level({-30.0f, 0.0f});
  Conductor* conductor = PlaceConductor(level, {0.0f, 0.0f});
  conductor->SetAlwaysOn(true);
  level.Frames(2);
  // Gives the conductor a charge of its own, so turning alwaysOn off leaves something that still
  // has to run out.
  conductor->Electrify(Attack(AttackData::AttackType::ELECTRIC), nullptr);
  conductor->SetAlwaysOn(false);
  level.Seconds(0.5f);
  // Still lit after 0.5 s and dark after 1.1 s, so the charge must last somewhere between the two.
  EXPECT_TRUE(conductor->isEnabled);
  level.Seconds(0.6f);
  EXPECT_FALSE(conductor->isEnabled);

  conductor->ToggleAlwaysOn();
  level.Frames(1);
  EXPECT_TRUE(conductor->isEnabled);
}

TEST(ConductorTest, OnlyElectricAttacksCharge) {
  LevelScene level({-30.0f, 0.0f});
  Conductor* conductor = PlaceConductor(level, {0.0f, 0.0f});
  level.Frames(2);
  conductor->Electrify(Attack(AttackData::AttackType::NORMAL), nullptr);
  // No frame runs between the call and the check: Electrify either takes effect at once or not at
  // all.
  EXPECT_FALSE(conductor->isEnabled);
  conductor->Electrify(Attack(AttackData::AttackType::ELECTRIC), nullptr);
  EXPECT_TRUE(conductor->isEnabled);
  // A fresh charge starts with the timer at the full cooldown.
  EXPECT_FLOAT_EQ(conductor->electrifyTimer, conductor->electrifyCooldown);
}

struct BoltCase {
  int generations;
  engine::Vector2 size;
};

// The bolt is drawn directly for colliders of several shapes. It must run along the longer side,
// end to end, and double its pieces with each generation.
TEST(ConductorTest, TheBoltSpansTheColliderInTwoToTheGenerationsPlusOnePieces) {
  const BoltCase cases[] = {{2, {4.0f, 0.6f}}, {3, {4.0f, 0.6f}}, {1, {0.6f, 4.0f}}};
  for (const BoltCase& c : cases) {
    LevelScene level({-30.0f, 0.0f});
    Conductor* conductor = PlaceConductor(level, {0.0f, 0.0f});
    auto* box = conductor->GetComponent<engine::BoxCollider2D>();
    box->size = c.size;
    box->Refresh();
    // Set before the first frame, so the conductor starts with the case's own number.
    conductor->numGenerations = c.generations;
    level.Frames(1);
    conductor->DrawBolt();
    const std::vector<engine::Vector3>& points = conductor->lineRenderer->positions();
    // Two shifted left by the generations, plus one end point: 1 gives 5 points, 2 gives 9 and 3
    // gives 17.
    ASSERT_EQ(points.size(), (std::size_t{2} << c.generations) + 1) << c.generations;
    // The segments are working data for one drawing; any left over would be carried into the next
    // bolt.
    EXPECT_TRUE(conductor->segments.empty());
    // The conductor sits at the origin, so a collider 4 wide must have its bolt run from -2 to 2.
    const engine::Vector2 half{c.size.x / 2.0f, c.size.y / 2.0f};
    if (c.size.x > c.size.y) {
      EXPECT_NEAR(points.front().x, -half.x, 1e-4f);
      EXPECT_NEAR(points.back().x, half.x, 1e-4f);
    } else {
      EXPECT_NEAR(points.front().y, -half.y, 1e-4f);
      EXPECT_NEAR(points.back().y, half.y, 1e-4f);
    }
  }
}

TEST(ConductorSwitchTest, ReportsPowerAndLatchesWhenPermanent) {
  for (bool permanent : {false, true}) {
    LevelScene level({-30.0f, 0.0f});
    engine::Engine::Current().objects().BeginBatch();
    engine::BoxCollider2D* box = level.scene.Box("switch", {0.0f, 0.0f}, {2.0f, 0.6f}, true);
    auto* sw = box->gameObject().AddComponent<ConductorSwitch>();
    sw->electricFX = engine::Template::Load("templates/Level/HazardElectricBolt.json");
    sw->isPermanent = permanent;
    engine::Engine::Current().objects().EndBatch();
    std::vector<bool> sent;
    // The warning below is expected even with this listener added from code.
    sw->switchTriggered.AddListener([&](bool value) { sent.push_back(value); });
    engine::LogCapture log;
    level.Frames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Switch has no event listeners"));
    EXPECT_TRUE(sent.empty());

    sw->Electrify(Attack(AttackData::AttackType::ELECTRIC), nullptr);
    level.Frames(1);
    // Sent once on lighting up, not again for every lit frame.
    EXPECT_EQ(sent, std::vector<bool>{true});
    // Longer than a charge lasts, so only a permanent switch is still lit; the other has reported
    // false by now.
    level.Seconds(1.5f);
    if (permanent) {
      EXPECT_EQ(sent, std::vector<bool>{true});
      EXPECT_TRUE(sw->isEnabled) << "a permanent switch stays lit";
    } else {
      EXPECT_EQ(sent, (std::vector<bool>{true, false}));
    }
  }
}

}  // namespace
