/*
 * Steps a PhysicsObject together with a real CharacterActor and CharacterSimulation and checks the
 * velocity and contact flags it is left with. BodyScene builds the body and advances the
 * simulation, then the physics scene. Most tests steer through ProbeBody's callback, which sets a
 * velocity in the middle of a step; the body then applies its landing, wall and speed-limit rules
 * to that value. The first step also binds the body to its actor and resets it, so tests step once
 * before they change settings such as gravity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/character/CharacterActor.h"
#include "engine/character/CharacterSimulation.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "hero/Attributes/IWeightless.h"
#include "hero/PhysicsObject.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ScopedGlobals.h"

using engine::Vector2;

namespace {

// With gravity at -30 one step changes the fall speed by 30 * 0.02 = 0.6, the unit behind the
// expected speeds below.
constexpr float k_Dt = 0.02f;

// A body whose PhysicsUpdate runs a test's hook, as a character's state machine would.
class ProbeBody : public PhysicsObject {
 public:
  // Runs after the actor's ground state for the step is known and before the body corrects its
  // velocity, so what it writes can still be zeroed, halved or limited in the same step.
  std::function<void(ProbeBody&)> onPhysicsUpdate;
  void PhysicsUpdate() override {
    if (onPhysicsUpdate) onPhysicsUpdate(*this);
  }
};

// Deriving from IWeightless is all it takes to be without gravity; nothing is overridden or
// switched off by hand.
class WeightlessBody : public PhysicsObject, public IWeightless {};

template <class Body = ProbeBody>
struct BodyScene {
  testsupport::ScopedGravity gravity;  // set below; the old one back once the scene has gone
  physics_test::PhysicsScene scene;
  engine::CharacterSimulation* sim = nullptr;
  engine::CharacterActor* actor = nullptr;
  Body* body = nullptr;

  // The capsule is 1 high, so the default height of 0.51 leaves its lower end 0.01 above a floor
  // whose top is at 0.
  explicit BodyScene(Vector2 at = {0.0f, 0.51f}) {
    engine::Physics2D::SetGravity({0.0f, -30.0f});
    sim = scene.Object("GameManager", {0, 0})->AddComponent<engine::CharacterSimulation>();
    engine::GameObject* hero = scene.Object("hero", at);
    auto* capsule = hero->AddComponent<engine::CapsuleCollider2D>();
    capsule->size = {0.5f, 1.0f};
    capsule->Refresh();
    actor = hero->AddComponent<engine::CharacterActor>();
    body = hero->AddComponent<Body>();
  }
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      // The simulation goes first, the same order the game manager keeps in every physics step.
      sim->Step(k_Dt);
      scene.Step();
    }
  }
};

TEST(PhysicsObjectTest, BindingInitializesAndResets) {
  BodyScene<> s;
  s.body->velocity = {3.0f, 3.0f};
  s.Step();
  EXPECT_EQ(s.body->controller(), s.actor);
  EXPECT_EQ(s.body->whipHookType, WhipHookType::PullObject);
  EXPECT_EQ(s.body->GetWhipHookType(), WhipHookType::PullObject);
}

TEST(PhysicsObjectTest, FallingFromRestAddsGravityUntilPastTheMaximumFallSpeed) {
  BodyScene<> s({0.0f, 100.0f});
  std::vector<float> speeds;
  for (int i = 0; i < 40; ++i) {
    s.Step();
    speeds.push_back(s.body->velocity.y);
  }
  EXPECT_NEAR(speeds[0], -0.6f, 1e-5f);
  EXPECT_NEAR(speeds[1], -1.2f, 1e-5f);
  // The limit is checked before gravity is added, not after. After 33 steps the speed is -19.8,
  // still short of -20, so step 34 adds another 0.6 and reaches -20.4; from then on nothing is
  // added.
  EXPECT_NEAR(speeds[33], -20.4f, 1e-3f) << "the last addition passes -20";
  EXPECT_EQ(speeds[39], speeds[33]);
  EXPECT_NEAR(s.actor->velocity().y, speeds[39], 1e-6f) << "the actor moves by the body's velocity";
}

TEST(PhysicsObjectTest, NoGravityWhenSwitchedOffOrWeightless) {
  BodyScene<> off({0.0f, 100.0f});
  off.Step();  // binding resets gravity on
  off.body->SetGravityEnabled(false);
  const float speed = off.body->velocity.y;
  off.Step(10);
  // Switching gravity off keeps the speed already gained, here from the binding step, rather than
  // stopping the body.
  EXPECT_EQ(off.body->velocity.y, speed);
  BodyScene<WeightlessBody> weightless({0.0f, 100.0f});
  weightless.Step(10);
  EXPECT_FALSE(weightless.body->gravityEnabled());
  EXPECT_EQ(weightless.body->velocity.y, 0.0f);
}

struct FlagCase {
  const char* name;
  // Places the boxes and also runs the steps, because the flags describe the contacts of the last
  // move made.
  std::function<void(BodyScene<>&)> build;
  bool head, left, right, crushed;
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class PhysicsObjectFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(PhysicsObjectFlags, ContactsOfTheLastMoveSetTheFlags) {
  BodyScene<> s({0.0f, 5.0f});
  GetParam().build(s);
  EXPECT_EQ(s.body->IsHead, GetParam().head) << GetParam().name << "\n" << s.actor->ContactsText();
  EXPECT_EQ(s.body->IsAgainstLeftWall, GetParam().left) << GetParam().name;
  EXPECT_EQ(s.body->IsAgainstRightWall, GetParam().right) << GetParam().name;
  EXPECT_EQ(s.body->IsCrushed, GetParam().crushed) << GetParam().name;
}

// Rises into a ceiling on the given layer, with gravity off so the press lasts.
void Ceiling(BodyScene<>& s, int layer, bool floor) {
  // Binding has to come before gravity is switched off, as it would turn gravity on again.
  s.Step();
  s.body->SetGravityEnabled(false);
  // The underside is at 5.51 and the capsule's top at 5.5, so the first upward move of 5 * 0.02 =
  // 0.1 already reaches it.
  auto* roof = s.scene.Box("roof", {0.0f, 6.01f}, {4.0f, 1.0f});
  roof->gameObject().SetLayer(layer);
  if (floor) {
    // The binding step may have dropped the body by up to 0.6 * 0.02 = 0.012, enough to put its
    // lower end below the floor top at 4.49. Moving it back restores the 0.01 gap.
    s.actor->Teleport({0.0f, 5.0f});
    s.scene.Box("floor", {0.0f, 3.99f}, {4.0f, 1.0f});
  }
  s.body->onPhysicsUpdate = [](ProbeBody& b) { b.velocity.y = 5.0f; };
  s.Step(6);
}

// Crushed needs contacts from opposite sides: two walls, or head and ground. A head contact in the
// air is not enough, and the roof on layer 15 does not even count as a head contact.
INSTANTIATE_TEST_SUITE_P(
    Flags, PhysicsObjectFlags,
    ::testing::Values(
        FlagCase{"walls on both sides in the air",
                 [](BodyScene<>& s) {
                   // The inner faces lie at -0.22 and 0.22 while the capsule reaches 0.25 to each
                   // side, so both walls overlap it by 0.03.
                   s.scene.Box("left", {-0.72f, 5.0f}, {1.0f, 4.0f});
                   s.scene.Box("right", {0.72f, 5.0f}, {1.0f, 4.0f});
                   s.Step(2);
                 },
                 false, true, true, true},
        FlagCase{"head contact in the air", [](BodyScene<>& s) { Ceiling(s, 0, false); }, true, false, false, false},
        FlagCase{"head contact while grounded", [](BodyScene<>& s) { Ceiling(s, 0, true); }, true, false, false, true},
        FlagCase{"one-way layer pressing on the top", [](BodyScene<>& s) { Ceiling(s, 15, false); }, false, false, false,
                 false}),
    testsupport::NameOfCase{});

TEST(PhysicsObjectTest, LandingOnStableGroundZeroesTheVerticalSpeedInThatStepOnly) {
  BodyScene<> s({0.0f, 0.7f});
  s.scene.Box("floor", {0.0f, -0.5f}, {10.0f, 1.0f});
  bool landingSeen = false;
  s.body->onPhysicsUpdate = [&](ProbeBody& b) {
    // True in one step only, the one that goes from air to ground. The loop below stops right
    // there, so the 0 checked is that step's result and shows that landing overrides the jump
    // speed set here.
    if (s.actor->isGrounded() && !s.actor->wasGrounded()) {
      landingSeen = true;
      b.velocity.y = 5.0f;  // a jump set in the landing step itself
    }
  };
  for (int i = 0; i < 30 && !landingSeen; ++i) s.Step();
  ASSERT_TRUE(landingSeen);
  EXPECT_EQ(s.body->velocity.y, 0.0f);
  s.body->onPhysicsUpdate = [](ProbeBody& b) { b.velocity.y = 5.0f; };
  s.Step();
  EXPECT_EQ(s.body->velocity.y, 5.0f) << "not a landing any more";
}

TEST(PhysicsObjectTest, LandingOnASteepSlopeTurnsTheFallSpeedDownhill) {
  BodyScene<> s({-1.0f, 0.5f});
  const float rad = 70.0f * 0.017453292519943295f;
  // Rising to the right: downhill is to the left.
  auto* ramp = s.scene.Object("ramp", {0, 0})->AddComponent<engine::PolygonCollider2D>();
  // The slope runs through the origin at 70 degrees, and the body starts above it at x = -1, where
  // the surface is at about -2.7.
  ramp->points = {{-3.0f, -3.0f * std::tan(rad)}, {1.0f, -3.0f * std::tan(rad)}, {1.0f, std::tan(rad)}};
  ramp->Refresh();
  s.Step();
  s.body->SetGravityEnabled(false);
  Vector2 before{};
  Vector2 g{};
  float slopeDir = 0.0f;
  bool stable = true;
  bool landed = false;
  s.body->onPhysicsUpdate = [&](ProbeBody& b) {
    if (!landed && s.actor->isGrounded()) {
      // The velocity is only read in this step, not written, so the landing rule works on the 15
      // of fall speed set in the step before.
      landed = true;
      before = b.velocity;
      g = s.actor->groundNormal();
      slopeDir = b.GetSlopeDir();
      stable = s.actor->isStableGround();
    } else if (!landed) {
      b.velocity = {0.0f, -15.0f};
    }
  };
  for (int i = 0; i < 40 && !landed; ++i) s.Step();
  ASSERT_TRUE(landed);
  ASSERT_FALSE(stable);
  EXPECT_EQ(slopeDir, -1.0f);
  Vector2 d = Vector2{0.0f, -1.0f} - g * Vector2::Dot(Vector2{0.0f, -1.0f}, g);
  d = d.normalized();
  // The fall speed of 15 turns into horizontal speed in the slope's direction, 15 * -1 = -15. One
  // step of gravity along the slope, about 0.2 here, is applied on top even though gravity is
  // switched off for the body.
  EXPECT_NEAR(s.body->velocity.x, -15.0f - d.x * s.body->gravity() * k_Dt, 1e-3f);
  EXPECT_NEAR(before.y, -15.0f, 1e-5f);
}

TEST(PhysicsObjectTest, SpeedsAreLimitedPerAxisKeepingTheSign) {
  BodyScene<> s({0.0f, 100.0f});
  s.Step();
  s.body->SetGravityEnabled(false);
  // Each axis is cut on its own, to -100 and 100. Shortening the vector as a whole would have
  // changed the ratio of the two.
  s.body->onPhysicsUpdate = [](ProbeBody& b) { b.velocity = {-125.0f, 130.0f}; };
  s.Step();
  EXPECT_EQ(s.body->velocity.x, -100.0f);
  EXPECT_EQ(s.body->velocity.y, 100.0f);
}

TEST(PhysicsObjectTest, PushingIntoAWallHalvesTheHorizontalSpeed) {
  BodyScene<> s({0.0f, 0.51f});
  s.scene.Box("floor", {0.0f, -0.5f}, {10.0f, 1.0f});
  s.scene.Box("wall", {0.76f, 2.0f}, {1.0f, 4.0f});
  s.Step(2);
  // The speed is set to 8 anew in every step, so the halving does not build up: 8 becomes 4 each
  // time, never 2.
  s.body->onPhysicsUpdate = [](ProbeBody& b) { b.velocity.x = 8.0f; };
  s.Step(2);
  EXPECT_TRUE(s.body->IsAgainstRightWall);
  EXPECT_EQ(s.body->velocity.x, 4.0f);
}

// The timer runs on engine frames, not on simulation steps. The second request at 0.3 s moves the
// end from 0.5 s to 0.8 s, so friction is still off at 0.6 s and back on at 0.9 s.
TEST(PhysicsObjectTest, AirFrictionTimerRestartsAndResetRestoresIt) {
  BodyScene<> s;
  s.Step();
  s.body->DisableAirFrictionForDuration(0.5f);
  for (int i = 0; i < 18; ++i) s.scene.engine.Frame(1.0 / 60.0);  // 0.3 s
  s.body->DisableAirFrictionForDuration(0.5f);
  for (int i = 0; i < 18; ++i) s.scene.engine.Frame(1.0 / 60.0);  // 0.6 s: the first would have ended
  EXPECT_FALSE(s.body->airFrictionEnabled);
  for (int i = 0; i < 18; ++i) s.scene.engine.Frame(1.0 / 60.0);
  EXPECT_TRUE(s.body->airFrictionEnabled);
  s.body->DisableAirFrictionForDuration(5.0f);
  s.body->Reset();
  EXPECT_TRUE(s.body->airFrictionEnabled);
  // 400 frames are about 6.7 s, well past the end of the 5 s asked for before the reset.
  for (int i = 0; i < 400; ++i) s.scene.engine.Frame(1.0 / 60.0);
  EXPECT_TRUE(s.body->airFrictionEnabled);
}

TEST(PhysicsObjectTest, APendingLayerRestoreHappensAfterTheTimeout) {
  BodyScene<> s({0.0f, 100.0f});
  s.Step();
  s.body->SetGravityEnabled(false);
  const int original = s.body->whippedObjOriginalLayer;
  s.body->gameObject().SetLayer(8);
  // What DetachWhip leaves behind (the hero it takes does not exist in these tests).
  s.body->detach = true;
  s.body->detachTimer = s.body->detachTimeout;
  // 24 steps are 0.48 s and the next three make 0.54 s, so the timeout has to run out between the
  // two checks.
  s.Step(24);
  EXPECT_EQ(s.body->gameObject().layer(), 8);
  s.Step(3);
  EXPECT_EQ(s.body->gameObject().layer(), original);
  EXPECT_FALSE(s.body->detach);
}

TEST(PhysicsObjectTest, ResetClearsTouchedTriggersSoTheyEnterAgain) {
  BodyScene<> s;
  auto* zone = s.scene.Box("zone", {0.0f, 0.5f}, {2.0f, 2.0f}, true);
  auto* log = zone->gameObject().AddComponent<physics_test::ContactLog>();
  s.Step(2);
  ASSERT_EQ(s.actor->touchedTriggers().size(), 1u);
  // The body stays inside the zone throughout. Forgetting the trigger makes the next step treat
  // the same overlap as new, so the zone is told of an entry without the body ever leaving.
  s.body->Reset();
  EXPECT_TRUE(s.actor->touchedTriggers().empty());
  s.Step();
  EXPECT_EQ(log->last(), "TriggerEnter:hero");
}

}  // namespace
