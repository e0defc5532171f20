/*
 * Tests which contact callbacks colliders receive, and when, as objects move, are disabled,
 * destroyed, deactivated or filtered out. The fixture pairs a static trigger with a kinematic box
 * that starts clear of it, and a log on each side records callbacks as strings. Tests change the
 * scene, run a physics step and compare the logs, because contact changes are reported by the step
 * and not at the moment of the change. Further tests cover dynamic bodies, kinematic moves, layer
 * settings, late installation of the physics system and conveyor-like surfaces.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/LogCapture.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SurfaceEffector2D.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/ScopedGlobals.h"

using engine::Rigidbody2D;
using engine::Vector2;
using physics_test::ContactLog;

namespace {

struct ContactPassTest : ::testing::Test {
  physics_test::PhysicsScene scene;
  engine::BoxCollider2D* zone = nullptr;
  engine::BoxCollider2D* mover = nullptr;
  Rigidbody2D* body = nullptr;
  ContactLog* zoneLog = nullptr;
  ContactLog* moverLog = nullptr;

  void SetUp() override {
    // The zone spans -1 to 1 on both axes and the mover starts at x 4.5 to 5.5, so a test begins
    // without contact. Moving the mover to x 0.5 puts it at 0 to 1, wholly inside the zone.
    zone = scene.Box("zone", {0.0f, 0.0f}, {2.0f, 2.0f}, true);
    zoneLog = zone->gameObject().AddComponent<ContactLog>();
    mover = scene.Box("mover", {5.0f, 0.0f}, {1.0f, 1.0f});
    body = mover->gameObject().AddComponent<Rigidbody2D>();
    body->SetBodyType(Rigidbody2D::BodyType::Kinematic);
    moverLog = mover->gameObject().AddComponent<ContactLog>();
  }
  // Sets the transform directly, so the body jumps there without travelling. The contact logs
  // change only once a step has run.
  void MoveTo(Vector2 p) { mover->gameObject().transform().SetPosition({p.x, p.y, 0.0f}); }
};

TEST_F(ContactPassTest, KinematicBodyInAStaticTriggerGetsEnterStayExit) {
  scene.Step();
  EXPECT_TRUE(zoneLog->lines.empty());
  MoveTo({0.5f, 0.0f});
  scene.Step();
  EXPECT_EQ(zoneLog->lines, std::vector<std::string>{"TriggerEnter:mover"});
  EXPECT_EQ(moverLog->lines, std::vector<std::string>{"TriggerEnter:zone"});
  scene.Step();
  EXPECT_EQ(zoneLog->last(), "TriggerStay:mover");
  MoveTo({5.0f, 0.0f});
  scene.Step();
  EXPECT_EQ(zoneLog->last(), "TriggerExit:mover");
  EXPECT_EQ(moverLog->last(), "TriggerExit:zone");
  scene.Step();
  // The three lines are Enter, Stay and Exit. A step after the parting adds nothing.
  EXPECT_EQ(zoneLog->lines.size(), 3u);
}

TEST_F(ContactPassTest, DisablingAColliderSendsExitToBothSidesAfterTheNextStep) {
  MoveTo({0.5f, 0.0f});
  scene.Step();
  zone->SetEnabled(false);
  EXPECT_EQ(zoneLog->last(), "TriggerEnter:mover") << "buffered until the step";
  scene.Step();
  EXPECT_EQ(zoneLog->last(), "TriggerExit:mover") << "the disabled collider's object hears it too";
  EXPECT_EQ(moverLog->last(), "TriggerExit:zone");
  // Enabling the collider again counts as a new contact, so Enter is sent although the mover has
  // not moved in between.
  zone->SetEnabled(true);
  scene.Step();
  EXPECT_EQ(zoneLog->last(), "TriggerEnter:mover");
}

TEST_F(ContactPassTest, DestroyingAnObjectSendsExitToTheSurvivorOnly) {
  MoveTo({0.5f, 0.0f});
  scene.Step();
  engine::World::Destroy(&zone->gameObject());
  scene.engine.Frame(0.0);  // the destroy happens at the end of a frame
  // Exit has arrived without a call to Step. Only the mover's log is read from here on, because
  // zoneLog pointed to a component of the destroyed object.
  EXPECT_EQ(moverLog->last(), "TriggerExit:zone");
  scene.Step();
  // Enter and Exit make two lines, so the following step does not report the same parting again.
  EXPECT_EQ(moverLog->lines.size(), 2u);
}

TEST_F(ContactPassTest, DeactivatingTheObjectSendsExitToDisabledComponents) {
  MoveTo({0.5f, 0.0f});
  scene.Step();
  zoneLog->SetEnabled(false);
  scene.Step();
  EXPECT_EQ(zoneLog->last(), "TriggerStay:mover") << "contact callbacks reach disabled components";
  // Both receivers are switched off in different ways at this point: zoneLog is a disabled
  // component, and moverLog sits on the inactive object. Each must still hear the exit.
  mover->gameObject().SetActive(false);
  scene.Step();
  EXPECT_EQ(zoneLog->last(), "TriggerExit:mover");
  EXPECT_EQ(moverLog->last(), "TriggerExit:zone");
}

TEST_F(ContactPassTest, IgnoredPairsAndTheLayerMatrixSuppressContacts) {
  engine::Physics2D::IgnoreCollision(*zone, *mover);
  MoveTo({0.5f, 0.0f});
  scene.Step();
  EXPECT_TRUE(zoneLog->lines.empty());
  // The pair is allowed again before the layers are set, so the next empty log can be due only to
  // the layer matrix.
  engine::Physics2D::IgnoreCollision(*zone, *mover, false);
  mover->gameObject().SetLayer(21);
  zone->gameObject().SetLayer(22);
  engine::PhysicsLayers::IgnoreLayerCollision(21, 22);
  scene.Step();
  EXPECT_TRUE(zoneLog->lines.empty());
  // Nothing moves here. Lifting the rule is enough for the boxes, which have overlapped all along,
  // to report Enter in the next step.
  engine::PhysicsLayers::IgnoreLayerCollision(21, 22, false);
  scene.Step();
  EXPECT_EQ(zoneLog->last(), "TriggerEnter:mover");
}

TEST_F(ContactPassTest, KinematicBodyTouchingAStaticWallGetsCollisionCallbacksOnTheBodyObject) {
  // The wall's left face is at 6 - 0.5 = 5.5, exactly where the mover's right face is, so the two
  // touch without overlapping.
  scene.Box("wall", {6.0f, 0.0f}, {1.0f, 4.0f});
  // A body-less child collider reports to its own object and to the body's.
  engine::GameObject* child = engine::World::CreateGameObject("child", &mover->gameObject());
  // With the mover at (5, 0) the child sits at (5, 3), above the wall, whose top is at y 2. That
  // is why the child's log stays empty in the first step.
  child->transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
  auto* childBox = child->AddComponent<engine::BoxCollider2D>();
  auto* childLog = child->AddComponent<ContactLog>();
  (void)childBox;
  MoveTo({5.0f, 0.0f});
  scene.Step();
  ASSERT_FALSE(moverLog->lines.empty());
  EXPECT_EQ(moverLog->lines.front(), "CollisionEnter:wall");
  EXPECT_TRUE(childLog->lines.empty());
  // The roof's lower face is at y 3.5, well above the mover's own top at 0.5. A roof contact in
  // the mover's log can therefore have come only through the child.
  scene.Box("roof", {5.0f, 4.0f}, {1.0f, 1.0f});
  scene.Step();
  EXPECT_EQ(childLog->last(), "CollisionEnter:roof");
  // Searches the whole log, because the same step also reports the continuing wall contact and the
  // order of the two lines is not fixed here.
  EXPECT_NE(std::find(moverLog->lines.begin(), moverLog->lines.end(), "CollisionEnter:roof"), moverLog->lines.end());
}

TEST_F(ContactPassTest, SolidShapesTouchWithinTheContactOffsetAndPartBeyondIt) {
  // The mover's right face is at 5.5; the wall's left face a hair closer than the offset.
  scene.Box("wall", {6.0f + engine::PhysicsWorld::CONTACT_OFFSET * 0.75f, 0.0f}, {1.0f, 1.0f});
  scene.Step();
  EXPECT_EQ(moverLog->lines, std::vector<std::string>{"CollisionEnter:wall"});
  MoveTo({5.0f - engine::PhysicsWorld::CONTACT_OFFSET * 0.5f, 0.0f});
  scene.Step();
  EXPECT_EQ(moverLog->last(), "CollisionExit:wall") << "a gap of 1.25 offsets is no touch";
}

TEST_F(ContactPassTest, DynamicBodyFallsOntoTheFloorAndReportsTheCollision) {
  testsupport::ScopedGravity gravity({0.0f, -10.0f});
  // The floor's top is at -4.5, so a crate of height 1 comes to rest with its centre at -4. It
  // falls 2 units, which takes about 0.63 s at gravity 10. The 100 steps of 0.02 s cover 2 s and
  // leave time to settle.
  scene.Box("floor", {0.0f, -5.0f}, {20.0f, 1.0f});
  auto* crate = scene.Box("crate", {3.0f, -2.0f}, {1.0f, 1.0f});
  auto* crateBody = crate->gameObject().AddComponent<Rigidbody2D>();
  auto* crateLog = crate->gameObject().AddComponent<ContactLog>();
  for (int i = 0; i < 100; ++i) scene.Step();
  EXPECT_NEAR(crate->gameObject().transform().position().y, -4.0f, 0.05f);
  EXPECT_NEAR(crateBody->velocity().y, 0.0f, 0.05f);
  ASSERT_FALSE(crateLog->lines.empty());
  EXPECT_EQ(crateLog->lines.front(), "CollisionEnter:floor");
  EXPECT_EQ(crateLog->last(), "CollisionStay:floor");
}

TEST_F(ContactPassTest, KinematicMovePositionArrivesByTheEndOfTheStep) {
  // Both targets are requested before one single step, which must carry out the move and the turn
  // together and write them back to the transform.
  body->MovePosition({2.0f, 1.0f});
  body->MoveRotation(30.0f);
  scene.Step();
  EXPECT_NEAR(mover->gameObject().transform().position().x, 2.0f, 1e-5f);
  EXPECT_NEAR(mover->gameObject().transform().position().y, 1.0f, 1e-5f);
  EXPECT_NEAR(mover->gameObject().transform().rotation(), 30.0f, 1e-3f);
}

TEST(PhysicsLayersTest, LoadsNamesAndMatrixAndLogsBadEntries) {
  engine::LogCapture log;
  // Three parts are bad: the index 40, the entry with no index, and the pair that names an unknown
  // layer. They account for the minimum of three errors, while the load as a whole still returns
  // true.
  nlohmann::json doc = nlohmann::json::parse(R"({
    "layers": [{"index": 0, "name": "Default"}, {"index": 9, "name": "Character"},
               {"index": 14, "name": "IgnoreCharacters"}, {"index": 40, "name": "Bad"}, {"name": 3}],
    "ignore": [["Character", "IgnoreCharacters"], ["Character", "Nowhere"]]})");
  EXPECT_TRUE(engine::PhysicsLayers::LoadFromJson(doc, "test"));
  EXPECT_EQ(engine::PhysicsLayers::NameToLayer("Character"), 9);
  EXPECT_EQ(engine::PhysicsLayers::LayerToName(14), "IgnoreCharacters");
  // The file names the pair as 9 and 14 and the query asks for 14 and 9, so the matrix must be
  // symmetric.
  EXPECT_TRUE(engine::PhysicsLayers::GetIgnoreLayerCollision(14, 9));
  EXPECT_FALSE(engine::PhysicsLayers::GetIgnoreLayerCollision(0, 9));
  EXPECT_EQ(engine::PhysicsLayers::GetLayerCollisionMask(9) & (1u << 14), 0u);
  EXPECT_GE(log.Count(engine::LogLevel::Error), 3);
  EXPECT_FALSE(engine::PhysicsLayers::LoadFromJson(nlohmann::json::array(), "broken"));
  EXPECT_EQ(engine::PhysicsLayers::NameToLayer("Character"), 9) << "an unusable document changes nothing";
  // The layer tables are static and no PhysicsScene is here to restore them, so the test resets
  // them itself.
  engine::PhysicsLayers::Reset();
}

TEST(PhysicsLayersTest, TheShippedLayerFileLoads) {
  EXPECT_TRUE(engine::PhysicsLayers::LoadDefault());
  EXPECT_EQ(engine::PhysicsLayers::NameToLayer("OneWayPlatforms"), 15);
  EXPECT_EQ(engine::PhysicsLayers::NameToLayer("Props"), 13);
  engine::PhysicsLayers::Reset();
}

}  // namespace

namespace {

TEST(PhysicsSystemTest, CollidersEnabledBeforeTheInstallJoinTheWorld) {
  // Builds its own engine, since PhysicsScene installs physics in its constructor and would leave
  // no moment for a collider to exist beforehand.
  engine::Engine engine;
  engine::PhysicsLayers::Reset();
  engine::GameObject* g = engine::World::CreateGameObject("early");
  auto* box = g->AddComponent<engine::BoxCollider2D>();
  EXPECT_FALSE(box->inWorld());
  engine::PhysicsSystem::Install(engine, false);
  EXPECT_TRUE(box->inWorld());
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0.0f, 0.0f}), box);
}

}  // namespace

namespace {

TEST(SurfaceEffectorTest, ABeltCarriesADynamicBodyAtItsSpeed) {
  testsupport::ScopedGravity gravity({0.0f, -10.0f});
  physics_test::PhysicsScene scene;
  // The belt's top is at y 0 and the crate's bottom starts there too, so the crate rests on it
  // from the start. At speed 2 it travels at most about 4 units in the 2 s simulated, far from the
  // belt's end at x 20.
  auto* belt = scene.Box("belt", {0.0f, -0.5f}, {40.0f, 1.0f});
  belt->usedByEffector = true;
  belt->gameObject().AddComponent<engine::SurfaceEffector2D>()->speed = 2.0f;
  auto* crate = scene.Box("crate", {0.0f, 0.5f}, {1.0f, 1.0f});
  auto* body = crate->gameObject().AddComponent<Rigidbody2D>();
  for (int i = 0; i < 100; ++i) scene.Step();
  EXPECT_NEAR(body->velocity().x, 2.0f, 0.05f);
}

}  // namespace
