/*
 * Checks circle movers, the repeater that spreads objects round one circle, and the component that
 * lets a tweened object carry a rider. Movers are built from JSON inside a live level, then driven
 * by stepped time and by direct calls to their touch, room and activation handlers. The angle in
 * currentRadians is the main measure of turning, with positions compared against cosine and sine
 * of the expected angle. Steps within a test build on each other, so each check depends on the
 * time already run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "level/Props/Platforms/KinematicSyncedTransform.h"
#include "level/Props/Platforms/MovingObjectCircle.h"
#include "level/Props/Platforms/MovingObjectCircleRepeater.h"
#include "tests/level/Props/Platforms/MoverTestScene.h"

using engine::Vector2;

namespace {

constexpr float k_Pi = 3.14159265f;

// A level with circle movers built as a scene builds them: a box on a kinematic body, the
// mover and its room activator.
struct CircleScene {
  // Has to exist before Circle is called, since Circle builds into the engine that is current at
  // that moment.
  level_test::LevelScene level{{-40.0f, 0.0f}};

  // Builds a scene of one root object and returns its mover, or null when no root was built, so
  // callers assert on the result before using it. The position given becomes the centre of the
  // circle, not the place where the mover stands.
  MovingObjectCircle* Circle(nlohmann::json fields, Vector2 at, const std::string& name = "Circle") {
    nlohmann::json circle = {{"type", "MovingObjectCircle"}};
    // Given fields are written over the base component. An empty argument is a null JSON value,
    // which iterates zero times, so the mover then keeps its own defaults.
    for (auto& [key, value] : fields.items()) circle[key] = value;
    nlohmann::json doc = {{"objects", nlohmann::json::array({{
        {"name", name},
        {"position", {at.x, at.y}},
        {"components", nlohmann::json::array({{{"type", "Rigidbody2D"}, {"bodyType", 1}},
                                              {{"type", "BoxCollider2D"}, {"size", {2.0, 0.4}}},
                                              circle,
                                              {{"type", "RoomActivator"}}})},
    }})}};
    auto roots = engine::SceneLoader::BuildScene(engine::Engine::Current().objects(), doc, name);
    return roots.empty() ? nullptr : roots[0]->GetComponent<MovingObjectCircle>();
  }
  void Seconds(float s) { level.Seconds(s); }
};

TEST(MovingObjectCircleTest, ItStartsOnItsCircleAtTheStartAngleAndTurnsAtItsPeriod) {
  CircleScene s;
  MovingObjectCircle* c = s.Circle({{"radius", 5}, {"startingAngle", 90}, {"timeForFullRotation", 4}}, {10, 0});
  ASSERT_NE(c, nullptr);
  // Checked before any frame runs, so placement must happen while the scene is built. Radius 5 at
  // 90 degrees about (10, 0) gives (10 + 0, 0 + 5) = (10, 5).
  EXPECT_NEAR(c->position().x, 10.0f, 1e-4f);
  EXPECT_NEAR(c->position().y, 5.0f, 1e-4f);
  s.level.Frames(1);  // the room starts
  ASSERT_TRUE(c->isActive);
  // The frame that starts the room may already have turned the mover a little. Measuring that turn
  // keeps it out of the one-second check below.
  const float turned = c->currentRadians - c->startingRadians;
  s.Seconds(1.0f);
  // A quarter turn a second, counterclockwise from the top: to the left of the centre.
  const float expected = c->startingRadians + turned + k_Pi / 2.0f;
  EXPECT_NEAR(c->currentRadians, expected, 1e-3f);
  EXPECT_NEAR(c->position().x, 10.0f + 5.0f * std::cos(expected), 1e-3f);
  EXPECT_NEAR(c->rotation(), 0.0f, 1e-5f) << "it never turns itself";
}

TEST(MovingObjectCircleTest, ClockwiseWithADelayItWaitsThenTurnsTheOtherWay) {
  CircleScene s;
  MovingObjectCircle* c = s.Circle(
      {{"radius", 2}, {"timeForFullRotation", 2}, {"delayBeforeActivate", 0.5}, {"counterclockwise", false}}, {0, 0});
  ASSERT_NE(c, nullptr);
  // Ends short of the 0.5 s delay, so the angle must still be exactly its starting 0.
  s.Seconds(0.44f);
  EXPECT_FLOAT_EQ(c->currentRadians, 0.0f);
  // Now 0.74 s in, which leaves about 0.24 s of turning at pi radians a second, or roughly -0.75.
  // The limit of -0.3 leaves room for the delay ending on a later step.
  s.Seconds(0.3f);
  EXPECT_LT(c->currentRadians, -0.3f);
  EXPECT_LT(c->position().y, 0.0f);
}

// What one activation type should do in three successive windows: before a touch, during it and
// after it ends.
struct ActivationCase {
  const char* name;
  ActivationType activation;
  bool turnsFromTheStart;
  bool turnsWhileTouched;
  bool turnsAfterLeaving;
};

class MovingObjectCircleActivation : public ::testing::TestWithParam<ActivationCase> {};

TEST_P(MovingObjectCircleActivation, TurnsByItsActivationAndRaisesNothingForRoomsAndTouches) {
  const ActivationCase& c = GetParam();
  CircleScene s;
  // The scene data carries the activation type as a number, hence the cast.
  MovingObjectCircle* m = s.Circle({{"radius", 3}, {"timeForFullRotation", 3},
                                    {"activationType", static_cast<int>(c.activation)}},
                                   {0, 0});
  ASSERT_NE(m, nullptr);
  int raised = 0;
  m->OnActivated.AddListener([&](bool) { ++raised; });
  // Runs the level on and tells whether the angle changed. At 3 s a turn, 0.3 s is about 0.63
  // radians, far above the threshold, so the threshold only filters rounding.
  auto turnsOver = [&](float seconds) {
    const float before = m->currentRadians;
    s.Seconds(seconds);
    return std::fabs(m->currentRadians - before) > 1e-4f;
  };
  EXPECT_EQ(turnsOver(0.3f), c.turnsFromTheStart);
  // The handler is called directly, so no hero has to land on the mover.
  m->OnTouchStart();
  EXPECT_EQ(turnsOver(0.3f), c.turnsWhileTouched);
  m->OnTouchEnd();
  EXPECT_EQ(turnsOver(0.3f), c.turnsAfterLeaving);
  // Covers the room start as well as both touches: they change the turning without going through
  // the event.
  EXPECT_EQ(raised, 0);
  // Passes the present state back in. A listener therefore can't take a call as proof that the
  // state changed.
  m->SetActive(m->isActive);
  EXPECT_EQ(raised, 1) << "SetActive raises even when nothing changes";
}

// OnContact and ConstantContact differ only after the touch ends: the first turns on, the second
// stops. OnEvent ignores touches altogether. Row names become part of the test names, so they must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Activations, MovingObjectCircleActivation,
    ::testing::Values(ActivationCase{"OnStart", ActivationType::OnStart, true, true, true},
                      ActivationCase{"OnContact", ActivationType::OnContact, false, true, true},
                      ActivationCase{"ConstantContact", ActivationType::ConstantContact, false, true, false},
                      ActivationCase{"OnEvent", ActivationType::OnEvent, false, false, false}),
    [](const ::testing::TestParamInfo<ActivationCase>& row) { return std::string(row.param.name); });

TEST(MovingObjectCircleTest, LeavingTheRoomPutsItBackAtItsStartAngle) {
  CircleScene s;
  MovingObjectCircle* c = s.Circle({{"radius", 3}, {"timeForFullRotation", 3}}, {0, 0});
  ASSERT_NE(c, nullptr);
  // Half a second of a 3 s turn is 60 degrees, well away from the start, so a return to (3, 0)
  // can't be confused with never having left.
  s.Seconds(0.5f);
  c->OnRoomExited();
  EXPECT_FALSE(c->isActive);
  // Deactivation shows at once, but the position is read only after a frame has passed.
  s.level.Frames(1);
  EXPECT_NEAR(c->position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(c->position().y, 0.0f, 1e-4f);
}

TEST(MovingObjectCircleTest, AZeroPeriodIsHeldToTheMinimumInsteadOfTurningInfinitelyFast) {
  CircleScene s;
  MovingObjectCircle* c = s.Circle({{"radius", 3}, {"timeForFullRotation", 0}}, {0, 0});
  ASSERT_NE(c, nullptr);
  s.Seconds(0.2f);
  EXPECT_TRUE(std::isfinite(c->position().x));
  // The field itself is raised to the minimum, so later readers never divide by the zero from the
  // scene.
  EXPECT_FLOAT_EQ(c->timeForFullRotation, MovingObjectCircle::k_MinTimeForFullRotation);
}

TEST(MovingObjectCircleRepeaterTest, SpreadsItsObjectsEvenlyAndCopiesAnObjectListedTwice) {
  CircleScene s;
  // OnEvent keeps the source still until it is switched on, and a period of 1000 s makes any turn
  // in a few frames too small to upset the angles checked below.
  MovingObjectCircle* source = s.Circle({{"radius", 4}, {"startingAngle", 30}, {"timeForFullRotation", 1000},
                                         {"activationType", static_cast<int>(ActivationType::OnEvent)}},
                                        {0, 0}, "Source");
  MovingObjectCircle* b = s.Circle({}, {20, 0}, "B");
  ASSERT_NE(source, nullptr);
  ASSERT_NE(b, nullptr);
  engine::GameObject* plain = s.level.scene.Object("C", {30, 0});
  auto* repeater = source->gameObject().AddComponent<MovingObjectCircleRepeater>();
  // Filled in before the first frame, because finalObjects is read right after it. The list mixes
  // the source, another mover, an object with no mover and a repeat.
  repeater->objectsToMove = {&source->gameObject(), &b->gameObject(), plain, &b->gameObject()};
  s.level.Frames(1);
  ASSERT_EQ(repeater->finalObjects.size(), 4u);
  // Four objects share 360 degrees, so they sit 90 apart, counted from the source's starting angle
  // of 30.
  const float expected[] = {30, 120, 210, 300};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    engine::GameObject* g = repeater->finalObjects[i].get();
    ASSERT_NE(g, nullptr);
    MovingObjectCircle* m = g->GetComponent<MovingObjectCircle>();
    ASSERT_NE(m, nullptr) << "one is added where there is none";
    const float a = expected[i] * k_Pi / 180.0f;
    // B and C were placed at x 20 and 30 with no radius of 4 of their own, yet all four must lie
    // on the source's circle about the origin.
    EXPECT_NEAR(m->position().x, 4.0f * std::cos(a), 1e-3f);
    EXPECT_NEAR(m->position().y, 4.0f * std::sin(a), 1e-3f);
  }
  EXPECT_NE(repeater->finalObjects[3].get(), &b->gameObject()) << "listed again: a copy";

  // Switching the source alone must reach each object in the list, both on and off.
  source->SetActive(true);
  for (const auto& g : repeater->finalObjects) EXPECT_TRUE(g->GetComponent<MovingObjectCircle>()->isActive);
  source->SetActive(false);
  for (const auto& g : repeater->finalObjects) EXPECT_FALSE(g->GetComponent<MovingObjectCircle>()->isActive);
}

TEST(KinematicSyncedTransformTest, AnimatedByATweenItCarriesItsRiderAndJoinsTheMoverLayer) {
  level_test::LevelScene level({-40.0f, 0.0f});
  engine::GameObject* lift = level.scene.Object("Lift", {0, 0});
  auto* box = lift->AddComponent<engine::BoxCollider2D>();
  box->size = {4.0f, 0.5f};
  box->Refresh();
  lift->AddComponent<KinematicSyncedTransform>();
  engine::GameObject* oneWay = level.scene.Object("OneWay", {10, 0});
  // Set before the component's first frame, since this layer is the one that must survive while
  // the lift's default layer is replaced.
  oneWay->SetLayer(Constants::ONE_WAY_PLATFORMS_LAYER);
  oneWay->AddComponent<KinematicSyncedTransform>();
  level.Frames(1);
  EXPECT_EQ(lift->layer(), Constants::DYNAMIC_OBSTACLE_LAYER);
  EXPECT_EQ(oneWay->layer(), Constants::ONE_WAY_PLATFORMS_LAYER);

  engine::GameObject* rider = level.scene.Object("Rider", {0.5f, 1.2f});
  rider->SetLayer(Constants::CHARACTER_LAYER);
  auto* capsule = rider->AddComponent<engine::CapsuleCollider2D>();
  capsule->size = {0.5f, 1.0f};
  capsule->Refresh();
  auto* walker = rider->AddComponent<mover_test::Walker>();
  auto* actor = rider->AddComponent<engine::CharacterActor>();
  // The rider starts above the box's top edge, so these frames let it fall and settle. The offset
  // below is only meaningful once it is grounded.
  level.Frames(20);
  ASSERT_TRUE(actor->isGrounded());
  const Vector2 offset = actor->position() - Vector2{lift->transform().position().x, lift->transform().position().y};
  engine::Tweens::Move(lift->transform(), {3.0f, 2.0f, 0.0f}, 1.0f);
  // Runs past the end of the one-second tween, so the lift is at rest when the rider's offset is
  // compared with the one before the move.
  level.Seconds(1.2f);
  const Vector2 liftAt{lift->transform().position().x, lift->transform().position().y};
  EXPECT_NEAR(liftAt.x, 3.0f, 1e-3f);
  EXPECT_NEAR((actor->position() - liftAt).x, offset.x, 0.03f);
  EXPECT_NEAR((actor->position() - liftAt).y, offset.y, 0.03f);
  (void)walker;
}

}  // namespace
