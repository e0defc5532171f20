/*
 * Drives a CharacterActor through a physics scene and checks the state it reports afterwards. The
 * fixture builds one simulation and one capsule hero; a test adds floors, walls, ramps or
 * platforms, then feeds velocities through Step, which sets the velocity, runs the simulation and
 * then steps the scene. The tests read back position, ground, contacts and the wall and edge flags
 * to see what the surroundings made of that velocity. Expected positions follow from velocity
 * times the 0.02 step, the capsule's half sizes and the skin width. The last test replays a shared
 * script and compares its hash.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>

#include "engine/character/CharacterActor.h"
#include "engine/character/CharacterSimulation.h"
#include "engine/character/KinematicPlatform.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PlatformEffector2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/character/CharacterScript.h"
#include "tests/engine/character/SceneScriptDriver.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/CaseNames.h"

using engine::CharacterActor;
using engine::KinematicPlatform;
using engine::Vector2;

namespace {

// Seconds per step. Distances in the tests derive from it: a velocity of 3 over 10 steps is 3 *
// 0.02 * 10 = 0.6 units.
constexpr float k_Dt = 0.02f;

// A platform that moves by a fixed velocity and turn rate each step.
class DriftPlatform : public KinematicPlatform {
 public:
  Vector2 velocity{};
  float turnRate = 0.0f;
  // Another platform that this one switches off in the middle of a simulation step; null leaves
  // the others alone.
  KinematicPlatform* disableOnStep = nullptr;
  // The other platform is disabled before this one moves, so the change falls inside the
  // simulation's pass over its platforms. Targets are computed from the current pose, so the drift
  // adds up from step to step.
  void UpdateKinematicActor(float dt) override {
    KinematicPlatform::UpdateKinematicActor(dt);
    if (disableOnStep) disableOnStep->SetEnabled(false);
    MovePosition(position() + velocity * dt);
    if (turnRate != 0.0f) MoveRotation(rotation() + turnRate * dt);
  }
};

struct Controller : ::testing::Test {
  physics_test::PhysicsScene scene;
  engine::CharacterSimulation* sim = nullptr;
  CharacterActor* actor = nullptr;
  engine::CapsuleCollider2D* capsule = nullptr;

  // The start height of 0.51 is half the capsule's height plus a 0.01 gap, which puts the hero
  // just above a floor whose top is y = 0. The capsule gets its size before the actor is added to
  // the same object.
  void SetUp() override {
    sim = scene.Object("GameManager", {0, 0})->AddComponent<engine::CharacterSimulation>();
    engine::GameObject* hero = scene.Object("hero", {0.0f, 0.5f + 0.01f});
    capsule = hero->AddComponent<engine::CapsuleCollider2D>();
    capsule->size = {0.5f, 1.0f};
    capsule->Refresh();
    actor = hero->AddComponent<CharacterActor>();
  }
  // The actor's feet are at its position minus half the capsule height.
  void PlaceFeet(Vector2 feet) { actor->Teleport({feet.x, feet.y + 0.5f + actor->skinWidth}); }
  // Only the half height is taken off, so an actor standing on a surface at y reads y + skinWidth
  // here, not y.
  Vector2 Feet() const { return actor->position() - Vector2{0.0f, 0.5f}; }
  // The velocity is set again before every step, so a run of steps keeps the same request whatever
  // the previous step hit. The simulation goes first and the scene second.
  void Step(Vector2 velocity, int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      actor->SetVelocity({velocity.x, velocity.y, 0.0f});
      sim->Step(k_Dt);
      scene.Step();
    }
  }
  // The defaults put the top face at y = 0: centre -0.5 plus half of the height 1.
  engine::BoxCollider2D* Floor(Vector2 center = {0.0f, -0.5f}, Vector2 size = {40.0f, 1.0f}) {
    return scene.Box("floor", center, size);
  }
  // The object sits at the origin, so the points are world coordinates.
  engine::PolygonCollider2D* Polygon(const std::string& name, std::vector<Vector2> points) {
    auto* p = scene.Object(name, {0, 0})->AddComponent<engine::PolygonCollider2D>();
    p->points = std::move(points);
    p->Refresh();
    return p;
  }
  // The effector and the layer are set before Refresh and before the platform component is added.
  // The platform stands still until the test gives it a velocity or a turn rate.
  DriftPlatform* Platform(const std::string& name, Vector2 at, Vector2 size, bool oneWay = false) {
    engine::GameObject* g = scene.Object(name, at);
    auto* box = g->AddComponent<engine::BoxCollider2D>();
    box->size = size;
    if (oneWay) {
      box->usedByEffector = true;
      g->AddComponent<engine::PlatformEffector2D>();
      g->SetLayer(15);
    }
    box->Refresh();
    return g->AddComponent<DriftPlatform>();
  }
  // A null object gives an empty name, so a missing ground shows up as a failed name comparison
  // and not as a null access.
  static std::string NameOf(const engine::GameObject* g) { return g ? g->name : std::string(); }
  std::string GroundName() const { return NameOf(actor->groundObject()); }
  // For unit normals a distance below 0.05 means within about 3 degrees, and one matching contact
  // among several is enough.
  bool HasContact(float nx, float ny) const {
    for (const auto& c : actor->contacts()) {
      if (Vector2::Distance(c.normal, {nx, ny}) < 0.05f) return true;
    }
    return false;
  }
};

TEST_F(Controller, FlatGroundLandsThenMovesExactlyByItsVelocity) {
  Floor();
  actor->Teleport({0.0f, 2.0f});
  // Each step asks for a fall of 0.1. About 15 steps reach the floor, and the rest let wasGrounded
  // become true as well.
  Step({0.0f, -5.0f}, 40);
  EXPECT_TRUE(actor->isGrounded());
  EXPECT_TRUE(actor->wasGrounded());
  EXPECT_TRUE(actor->isStableGround());
  EXPECT_NEAR(Feet().y, actor->skinWidth, 2e-3f);
  EXPECT_NEAR(actor->groundSlopeAngle(), 0.0f, 0.1f);
  EXPECT_NEAR(actor->groundNormal().y, 1.0f, 1e-3f);
  EXPECT_EQ(GroundName(), "floor");
  const float x0 = actor->position().x;
  Step({3.0f, 0.0f}, 10);
  EXPECT_NEAR(actor->position().x - x0, 0.6f, 1e-4f);
  EXPECT_FALSE(actor->hitWall());
}

struct SlopeCase {
  const char* name;
  float degrees;
  bool stable;
};
void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }

class ControllerSlope : public Controller, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(ControllerSlope, GroundedOnTheSlopeAndStableOnlyBelowTheLimit) {
  const float rad = GetParam().degrees * 0.017453292519943295f;
  // A ramp rising to the right through the origin.
  Polygon("ramp", {{-6.0f, -6.0f * std::tan(rad)}, {3.0f, -6.0f * std::tan(rad)}, {3.0f, 3.0f * std::tan(rad)}});
  actor->Teleport({0.0f, 1.5f});
  // The checks below read the state left by the last of these steps, since nothing steps the
  // simulation after it.
  Step({0.0f, -5.0f}, 60);
  actor->SetVelocity({});
  EXPECT_TRUE(actor->isGrounded()) << GetParam().degrees;
  EXPECT_EQ(actor->isStableGround(), GetParam().stable) << GetParam().degrees;
  EXPECT_NEAR(actor->groundSlopeAngle(), GetParam().degrees, 0.5f);
  // A ramp at angle a has the normal (-sin a, cos a), so at 20 degrees x is about -0.34.
  EXPECT_LT(actor->groundNormal().x, 0.0f) << "the ramp rises to the right, so its normal leans left";
}

// The 45 and 70 degree cases lie on either side of the stability limit; the steep one must still
// count as ground.
INSTANTIATE_TEST_SUITE_P(Slopes, ControllerSlope,
                         ::testing::Values(SlopeCase{"gentle 20 degrees", 20.0f, true}, SlopeCase{"steep 45 degrees", 45.0f, true},
                                           SlopeCase{"too steep at 70 degrees", 70.0f, false}),
                         testsupport::NameOfCase{});

struct EdgeCase {
  const char* name;
  float sideX;  // where the side face meets the bottom, the top corner being at the origin
  float angle;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class ControllerEdge : public Controller, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ControllerEdge, StandingAtALedgeReportsTheEdgeAndItsAngle) {
  Polygon("ledge", {{-4.0f, -2.0f}, {GetParam().sideX, -2.0f}, {0.0f, 0.0f}, {-4.0f, 0.0f}});
  // The centre is 0.02 inside the corner, well within the capsule's 0.25 half width, so the actor
  // stands on the flat top while the probe can still see the side face.
  actor->Teleport({-0.02f, 0.6f});
  Step({0.0f, -5.0f}, 20);
  EXPECT_TRUE(actor->isGrounded());
  EXPECT_TRUE(actor->isOnEdge()) << GetParam().name;
  EXPECT_NEAR(actor->edgeAngle(), GetParam().angle, 1.0f) << GetParam().name;
  EXPECT_TRUE(actor->isStableGround()) << "the standing face is flat";
  // Two units from the corner is far beyond the capsule's half width.
  actor->Teleport({-2.0f, 0.6f});
  Step({0.0f, -5.0f}, 5);
  EXPECT_FALSE(actor->isOnEdge()) << "away from the corner";
}

// The 80 degree side leans 10 degrees from the vertical: over a drop of 2 it runs out by 2 *
// tan(10 degrees), about 0.35.
INSTANTIATE_TEST_SUITE_P(Edges, ControllerEdge,
                         ::testing::Values(EdgeCase{"box ledge", 0.0f, 90.0f},
                                           EdgeCase{"80 degree edge", 2.0f * std::tan(10.0f * 0.017453292519943295f), 80.0f}),
                         testsupport::NameOfCase{});

TEST_F(Controller, AWallBlocksTheMoveAndIsReported) {
  Floor();
  scene.Box("wall", {3.0f, 2.0f}, {1.0f, 4.0f});
  Step({0.0f, -1.0f});
  // The request is 0.2 per step, 6 units in all, while the wall's face at 2.5 leaves room for
  // about 2.24. The later steps therefore keep pressing against the wall, and hitWall is still set
  // at the end.
  Step({10.0f, 0.0f}, 30);
  EXPECT_TRUE(actor->hitWall());
  EXPECT_TRUE(HasContact(-1.0f, 0.0f)) << actor->ContactsText();
  EXPECT_NEAR(actor->position().x, 2.5f - 0.25f - actor->skinWidth, 2e-3f);
  EXPECT_TRUE(actor->isGrounded());
}

TEST_F(Controller, ACeilingStopsARiseWithADownwardContact) {
  Floor();
  scene.Box("ceiling", {0.0f, 3.5f}, {4.0f, 1.0f});
  // The head starts near 1.01 and rises 0.4 per step, so it meets the underside at y = 3 on the
  // fifth step, and the remaining steps push against it.
  Step({0.0f, 20.0f}, 10);
  EXPECT_FALSE(actor->isGrounded());
  EXPECT_NEAR(actor->position().y + 0.5f, 3.0f - actor->skinWidth, 2e-3f);
  Step({0.0f, 20.0f});
  EXPECT_TRUE(HasContact(0.0f, -1.0f)) << actor->ContactsText();
  EXPECT_FALSE(actor->hitWall());
}

TEST_F(Controller, TileSeamsDoNotSnag) {
  // Tiles of width 1 at whole x positions touch edge to edge from -2.5 to 29.5, which covers the
  // 24 unit walk with room to spare.
  for (int i = -2; i < 30; ++i) scene.Box("tile", {static_cast<float>(i), -0.5f}, {1.0f, 1.0f});
  Step({0.0f, -1.0f});
  const Vector2 start = actor->position();
  for (int i = 0; i < 200; ++i) {
    Step({6.0f, 0.0f});
    // Asserted on every step, because a snag at a seam could last a single step and be gone by the
    // end of the walk.
    ASSERT_TRUE(actor->isGrounded()) << "step " << i;
    ASSERT_FALSE(actor->hitWall()) << "step " << i << " " << actor->ContactsText();
  }
  EXPECT_NEAR(actor->position().x - start.x, 6.0f * 200 * k_Dt, 1e-3f);
  EXPECT_NEAR(actor->position().y, start.y, 1e-4f);
}

TEST_F(Controller, OneWayPlatformIsPassedFromBelowAndSolidFromAbove) {
  Floor();
  Platform("oneway", {0.0f, 2.0f}, {4.0f, 0.2f}, true);
  Step({0.0f, -1.0f});
  Step({0.0f, 8.0f}, 20);  // up through the platform
  EXPECT_GT(Feet().y, 2.1f);
  EXPECT_FALSE(HasContact(0.0f, -1.0f));
  // From the top of the rise, 40 steps of 0.1 are enough to reach the floor, so the ground's name
  // shows whether the platform held.
  Step({0.0f, -5.0f}, 40);
  EXPECT_TRUE(actor->isGrounded());
  EXPECT_EQ(GroundName(), "oneway");
  EXPECT_NEAR(Feet().y, 2.1f + actor->skinWidth, 2e-3f);
  Step({4.0f, 0.0f}, 5);
  EXPECT_FALSE(actor->hitWall()) << "walking along the top";
}

TEST_F(Controller, ARisingOneWayPlatformCatchesAndCarriesAFallingActor) {
  auto* lift = Platform("lift", {0.0f, -1.0f}, {4.0f, 0.2f}, true);
  lift->velocity = {0.0f, 2.0f};
  actor->Teleport({0.0f, 1.5f});
  // The gap closes by 0.06 per step, 0.04 from the lift and 0.02 from the fall, so the 1.9 between
  // feet and lift is gone after about 32 steps. There is no floor, so the lift alone can hold the
  // actor.
  Step({0.0f, -1.0f}, 60);
  ASSERT_TRUE(actor->isGrounded());
  EXPECT_EQ(GroundName(), "lift");
  const float top = lift->position().y + 0.1f;
  EXPECT_NEAR(Feet().y, top + actor->skinWidth, 5e-3f);
  Step({0.0f, 0.0f}, 25);
  EXPECT_TRUE(actor->isGrounded());
  EXPECT_NEAR(Feet().y, lift->position().y + 0.1f + actor->skinWidth, 5e-3f) << "carried up";
}

TEST_F(Controller, ForcedNotGroundedWhileRisingNeitherCarriesNorSnaps) {
  auto* lift = Platform("lift", {0.0f, -0.1f}, {4.0f, 0.2f});
  lift->velocity = {0.0f, 1.0f};
  Step({0.0f, -1.0f}, 3);
  ASSERT_TRUE(actor->isGrounded());
  const float y0 = actor->position().y;
  for (int i = 0; i < 10; ++i) {
    // Repeated before every step, because the effect is needed for each of the ten moves and not
    // just the first.
    actor->ForceNotGrounded();
    Step({0.0f, 5.0f});
    EXPECT_FALSE(actor->isGrounded()) << i;
  }
  // Its own velocity, plus at most the lift's first push out of the skin.
  EXPECT_GE(actor->position().y - y0, 10 * 5.0f * k_Dt - 1e-4f);
  EXPECT_LE(actor->position().y - y0, 10 * 5.0f * k_Dt + 1.0f * k_Dt + 1e-4f);
  // Over the ten steps the actor rises 1.0 and the lift 0.2, so the gap ends near 0.8.
  EXPECT_GT(Feet().y, lift->position().y + 0.1f + 0.5f) << "left the lift behind";
}

TEST_F(Controller, MovingAndRotatingPlatformsCarryTheActor) {
  auto* belt = Platform("mover", {0.0f, -0.5f}, {4.0f, 1.0f});
  belt->velocity = {2.0f, 0.0f};
  Step({0.0f, -1.0f}, 2);
  ASSERT_TRUE(actor->isGrounded());
  // Taken after the actor has landed, because it is not carried before it is grounded.
  const Vector2 offset = actor->position() - belt->position();
  Step({0.0f, 0.0f}, 50);
  EXPECT_NEAR((actor->position() - belt->position()).x, offset.x, 1e-3f);
  EXPECT_NEAR((actor->position() - belt->position()).y, offset.y, 1e-3f);

  belt->velocity = {};
  belt->turnRate = 30.0f;  // degrees per second about its centre
  actor->Teleport(belt->position() + Vector2{1.0f, 1.0f});
  Step({0.0f, -1.0f}, 2);
  ASSERT_TRUE(actor->isGrounded());
  const float r0 = (actor->position() - belt->position()).magnitude();
  Step({0.0f, 0.0f}, 25);  // 15 degrees
  const Vector2 rel = actor->position() - belt->position();
  EXPECT_NEAR(rel.magnitude(), r0, 0.02f);
  // The actor was placed at 45 degrees from the centre; 0.15 radians is about 8.6 degrees, well
  // under the 15 turned.
  EXPECT_GT(std::atan2(rel.y, rel.x), std::atan2(1.0f, 1.0f) + 0.15f) << "turned with the platform";
}

TEST_F(Controller, ACrusherPushIsReportedAsContactsOnBothSides) {
  Floor();
  scene.Box("wall", {1.0f, 2.0f}, {1.0f, 4.0f});
  auto* crusher = Platform("crusher", {-2.0f, 1.0f}, {1.0f, 2.0f});
  crusher->velocity = {3.0f, 0.0f};
  Step({0.0f, -1.0f}, 2);
  bool pushed = false;
  bool both = false;
  // The crusher's face closes 0.06 per step on a 2.0 gap to the wall. After about 25 steps the 0.5
  // wide capsule fills what is left. A push seen in any step is remembered, while both sides must
  // be touched in the same step.
  for (int i = 0; i < 40 && !both; ++i) {
    Step({0.0f, 0.0f});
    for (const auto& c : actor->contacts()) pushed |= c.fromPlatform && NameOf(c.gameObject.get()) == "crusher";
    both = HasContact(1.0f, 0.0f) && HasContact(-1.0f, 0.0f);
  }
  EXPECT_TRUE(pushed);
  EXPECT_TRUE(both) << actor->ContactsText();
}

TEST_F(Controller, TeleportDoesNotSweepAndColliderOffMovesFreely) {
  Floor();
  scene.Box("wall", {3.0f, 2.0f}, {1.0f, 4.0f});
  actor->Teleport({6.0f, 0.51f});
  // Compared exactly: a teleport stores the given place without adjusting it for the wall it
  // jumped over.
  EXPECT_EQ(actor->position(), (Vector2{6.0f, 0.51f}));
  actor->ForceGrounded();
  Step({0.0f, 0.0f});
  EXPECT_TRUE(actor->isGrounded());
  actor->SetColliderEnabled(false);
  Step({-100.0f, 0.0f});
  EXPECT_NEAR(actor->position().x, 4.0f, 1e-4f) << "through the wall";
  EXPECT_FALSE(actor->isGrounded());
  actor->SetColliderEnabled(true);
  Step({0.0f, -1.0f});
  EXPECT_TRUE(actor->isGrounded());
}

TEST_F(Controller, TouchedTriggersAreReportedAndClearingReportsEnterAgain) {
  Floor();
  auto* zone = scene.Box("zone", {0.0f, 1.0f}, {2.0f, 2.0f}, true);
  auto* log = zone->gameObject().AddComponent<physics_test::ContactLog>();
  Step({0.0f, 0.0f});
  ASSERT_EQ(actor->touchedTriggers().size(), 1u);
  EXPECT_EQ(log->lines.front(), "TriggerEnter:hero");
  // Clearing forgets the zone although the actor is still inside, so the next step reports an
  // enter and the one after it a stay.
  actor->ClearTouchedTriggers();
  EXPECT_TRUE(actor->touchedTriggers().empty());
  Step({0.0f, 0.0f});
  EXPECT_EQ(log->last(), "TriggerEnter:hero");
  Step({0.0f, 0.0f});
  EXPECT_EQ(log->last(), "TriggerStay:hero");
}

TEST_F(Controller, APlatformDisabledDuringTheStepLeavesSafely) {
  Floor();
  auto* a = Platform("a", {5.0f, 0.0f}, {1.0f, 1.0f});
  auto* b = Platform("b", {8.0f, 0.0f}, {1.0f, 1.0f});
  b->velocity = {1.0f, 0.0f};
  // Platform a switches b off in the first step before b has moved, so b must still be at 8 and a
  // must be the one platform left.
  a->disableOnStep = b;
  Step({0.0f, 0.0f}, 3);
  EXPECT_EQ(engine::CharacterSimulation::Platforms().size(), 1u);
  EXPECT_NEAR(b->position().x, 8.0f, 1e-6f) << "a platform that left is not moved";
  b->SetEnabled(true);
  // Cleared before the next step, or a would switch b off again.
  a->disableOnStep = nullptr;
  Step({0.0f, 0.0f});
  EXPECT_NEAR(b->position().x, 8.0f + k_Dt, 1e-5f);
}

// The scripted run (CharacterScript.h) through the scene gives the stored hash, in every build.
TEST(ControllerDeterminism, AScriptedRunMatchesTheStoredHash) {
  character_test::SceneScriptDriver driver;
  const std::uint64_t h = character_test::RunScript(driver).hash;
  // Printed in hexadecimal on a mismatch, so the new value can be compared with the stored
  // constant.
  EXPECT_EQ(h, character_test::k_ScriptHash) << std::hex << "0x" << h;
}

}  // namespace
