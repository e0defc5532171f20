/*
 * Checks the geometric queries, which are ray and circle casts, point and circle overlaps, closest
 * points and bounds, against shapes whose answers can be worked out by hand. Each test places
 * colliders in a fresh scene and usually queries them without a step, so a newly added or
 * refreshed collider must be visible at once. The later tests change a transform without
 * refreshing the collider and rely on a step to bring its shape up to date.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/PhysicsTestScene.h"

using engine::Physics2D;
using engine::Vector2;

namespace {

struct QueryTest : ::testing::Test {
  physics_test::PhysicsScene scene;
};

TEST_F(QueryTest, RaycastReturnsTheClosestHitWhateverTheOrderOfCreation) {
  // The nearest box is created second, between the two others, so neither the first nor the last
  // shape created would be the right answer.
  scene.Box("far", {6.0f, 0.0f}, {1.0f, 1.0f});
  scene.Box("near", {3.0f, 0.0f}, {1.0f, 1.0f});
  scene.Box("farther", {9.0f, 0.0f}, {1.0f, 1.0f});
  auto hit = Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject().name, "near");
  // The near box is centred at 3 and is 1 wide, so its left face is at 2.5. The ray of length 2
  // further down ends before reaching it.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, 2.0f)) << "the distance limits the ray";
}

TEST_F(QueryTest, CastsThatStartInsideHitAtDistanceZero) {
  scene.Box("around", {0.0f, 0.0f}, {2.0f, 2.0f});
  scene.Box("beyond", {4.0f, 0.0f}, {1.0f, 1.0f});
  auto ray = Physics2D::Raycast({0.2f, 0.1f}, {1.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(ray);
  EXPECT_EQ(ray.collider->gameObject().name, "around");
  EXPECT_EQ(ray.distance, 0.0f);
  // A ray that starts inside a shape has crossed no face, so the normal is expected to point
  // against the ray's direction.
  EXPECT_NEAR(ray.normal.x, -1.0f, 1e-5f);
  auto circle = Physics2D::CircleCast({0.0f, 0.0f}, 0.25f, {1.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle.collider->gameObject().name, "around");
  EXPECT_EQ(circle.distance, 0.0f);
}

TEST_F(QueryTest, TriggersAndLayersFilterQueries) {
  auto* trigger = scene.Box("trigger", {2.0f, 0.0f}, {1.0f, 1.0f}, true);
  auto* wall = scene.Box("wall", {5.0f, 0.0f}, {1.0f, 1.0f});
  wall->gameObject().SetLayer(20);
  // Triggers count as hits by default, and this one lies in front of the wall. Passing false as
  // the last argument lets the ray go through it.
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10.0f).collider, trigger);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10.0f, engine::PhysicsLayers::ALL_LAYERS, false).collider, wall);
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10.0f, 1u << 20).collider, wall) << "bit 20 is above Box2D's 16";
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10.0f, 1u << 3));
}

TEST_F(QueryTest, CircleCastFindsTheClosestShapeWithItsNormal) {
  scene.Box("floor", {0.0f, -2.0f}, {10.0f, 1.0f});
  auto* ball = scene.Object("ball", {3.0f, 0.0f})->AddComponent<engine::CircleCollider2D>();
  ball->radius = 0.5f;
  ball->Refresh();
  auto down = Physics2D::CircleCast({0.0f, 0.0f}, 0.5f, {0.0f, -1.0f}, 5.0f);
  ASSERT_TRUE(down);
  EXPECT_EQ(down.collider->gameObject().name, "floor");
  // The distance is how far the circle's centre travels. The floor's top is at -1.5 and the radius
  // is 0.5, so the centre stops at -1. Towards the ball, the travel is 3 - 0.5 - 0.5 = 2.
  EXPECT_NEAR(down.distance, 1.0f, 1e-3f);
  EXPECT_NEAR(down.normal.y, 1.0f, 1e-3f);
  auto right = Physics2D::CircleCast({0.0f, 0.0f}, 0.5f, {1.0f, 0.0f}, 5.0f);
  ASSERT_TRUE(right);
  EXPECT_EQ(right.collider, ball);
  EXPECT_NEAR(right.distance, 2.0f, 1e-3f);
  EXPECT_NEAR(right.normal.x, -1.0f, 1e-3f);
}

TEST_F(QueryTest, OverlapCircleAllReturnsEveryColliderOnce) {
  auto* first = scene.Box("a", {0.0f, 0.0f}, {1.0f, 1.0f});
  scene.Box("b", {1.2f, 0.0f}, {1.0f, 1.0f}, true);
  scene.Box("c", {5.0f, 0.0f}, {1.0f, 1.0f});
  auto* edge = scene.Object("edge", {0.0f, -1.0f})->AddComponent<engine::EdgeCollider2D>();
  // The edge has two segments, and both come within 1.2 of the circle's centre: the right one at
  // distance 1, the left one at about 1.12 where they join. The collider must still be listed
  // once.
  edge->points = {{-2.0f, 0.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}};
  edge->Refresh();
  auto all = Physics2D::OverlapCircleAll({0.5f, 0.0f}, 1.2f);
  // The three are a, the trigger b and the edge. Box c begins at x 4.5, 4 units from the circle's
  // centre. Leaving out triggers drops b and gives two.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], first);
  EXPECT_EQ(Physics2D::OverlapCircleAll({0.5f, 0.0f}, 1.2f, engine::PhysicsLayers::ALL_LAYERS, false).size(), 2u);
  EXPECT_TRUE(Physics2D::OverlapCircleAll({9.0f, 9.0f}, 1.0f).empty());
}

TEST_F(QueryTest, ClosestPointAndBounds) {
  auto* box = scene.Box("box", {2.0f, 1.0f}, {2.0f, 1.0f});
  // The box covers x 1 to 3 and y 0.5 to 1.5, so only x is clamped and (5, 1.2) becomes (3, 1.2).
  // A point already inside comes back unchanged.
  Vector2 outside = box->ClosestPoint({5.0f, 1.2f});
  EXPECT_NEAR(outside.x, 3.0f, 1e-4f);
  EXPECT_NEAR(outside.y, 1.2f, 1e-4f);
  Vector2 inside = box->ClosestPoint({2.1f, 1.1f});
  EXPECT_EQ(inside, (Vector2{2.1f, 1.1f}));
  auto b = box->bounds();
  EXPECT_NEAR(b.min().x, 1.0f, 1e-4f);
  EXPECT_NEAR(b.max().y, 1.5f, 1e-4f);
  box->offset = {1.0f, 0.0f};
  box->Refresh();
  EXPECT_NEAR(box->bounds().center.x, 3.0f, 1e-4f);
}

TEST_F(QueryTest, ADegeneratePolygonGetsNoShape) {
  auto* poly = scene.Object("poly", {0.0f, 0.0f})->AddComponent<engine::PolygonCollider2D>();
  // Two points enclose no area, so the collider exists without a fixture and queries cannot find
  // it.
  poly->points = {{0.0f, 0.0f}, {1.0f, 0.0f}};
  poly->Refresh();
  EXPECT_TRUE(poly->fixtures().empty());
  EXPECT_FALSE(Physics2D::OverlapPoint({0.5f, 0.0f}));
}

}  // namespace

namespace {

TEST_F(QueryTest, AChildColliderFollowsItsOffsetOnTheBody) {
  engine::GameObject* root = scene.Object("body", {0.0f, 0.0f});
  auto* body = root->AddComponent<engine::Rigidbody2D>();
  body->SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
  engine::GameObject* child = engine::World::CreateGameObject("part", root);
  child->transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
  auto* part = child->AddComponent<engine::BoxCollider2D>();
  EXPECT_EQ(part->attachedRigidbody(), body);
  EXPECT_EQ(Physics2D::OverlapPoint({3.0f, 0.0f}), part);
  // Only the child's local position changes while the body stays put. The step has to move the
  // shape on the body, so that it is found at the new place and no longer at the old one.
  child->transform().SetLocalPosition({5.0f, 0.0f, 0.0f});
  scene.Step();
  EXPECT_EQ(Physics2D::OverlapPoint({5.0f, 0.0f}), part);
  EXPECT_EQ(Physics2D::OverlapPoint({3.0f, 0.0f}), nullptr);
  // Without an enabled body above it the collider is detached, but it must stay in the world at
  // the same place. The final query runs without another step.
  body->SetEnabled(false);
  EXPECT_EQ(part->attachedRigidbody(), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({5.0f, 0.0f}), part) << "a static shape of its own now";
}

}  // namespace

namespace {

// The shape digest must notice values that change together: here a mirror made by flipping the
// object's x scale and the offset's x at once, which leaves the offset's place where it was.
TEST_F(QueryTest, AShapeMirroredByItsScaleAndOffsetTogetherIsRebuiltBeforeTheNextStep) {
  auto* poly = scene.Object("wedge", {0.0f, 0.0f})->AddComponent<engine::PolygonCollider2D>();
  poly->points = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
  poly->offset = {0.5f, 0.0f};
  poly->Refresh();
  // The offset moves the triangle to x 0.5 to 1.5. The point (1.2, 0.1) is (0.7, 0.1) within it,
  // and as 0.7 + 0.1 is below 1 it lies inside the slanted side.
  EXPECT_EQ(Physics2D::OverlapPoint({1.2f, 0.1f}), poly);
  EXPECT_EQ(Physics2D::OverlapPoint({-0.2f, 0.1f}), nullptr);
  poly->transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
  // A corner at x now lands at -(x - 0.5), so the triangle covers -0.5 to 0.5. The point (-0.2,
  // 0.1) corresponds to (0.7, 0.1) in the original points and is inside, while 1.2 is outside.
  // Refresh is left out on purpose, so the step itself must notice the change.
  poly->offset = {-0.5f, 0.0f};
  scene.Step();
  EXPECT_EQ(Physics2D::OverlapPoint({1.2f, 0.1f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({-0.2f, 0.1f}), poly);
}

}  // namespace
