/*
 * Checks how terrain outlines turn into colliders and whether a character can cross them without
 * catching. A shared fixture builds a small scene; its helpers generate a terrain object's
 * collider and drive the character one physics step at a time. The first tests look at the
 * generated shape directly and through downward rays, while the walking tests cross places where
 * neighbouring shapes touch. Terrain has to be generated before the character walks, since its
 * settling step needs ground below.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/character/CharacterActor.h"
#include "engine/character/CharacterSimulation.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/terrain/TerrainCollider2D.h"
#include "engine/terrain/TerrainPath2D.h"
#include "tests/engine/physics/PhysicsTestScene.h"

using engine::TerrainCollider2D;
using engine::TerrainPath2D;
using engine::Vector2;

namespace {

constexpr float k_Dt = 0.02f;

// Terrain pieces and a capsule character stepped by the real controller and physics.
struct TerrainScene : ::testing::Test {
  physics_test::PhysicsScene scene;
  engine::CharacterSimulation* sim = nullptr;
  engine::CharacterActor* actor = nullptr;

  void SetUp() override {
    sim = scene.Object("GameManager", {0, 0})->AddComponent<engine::CharacterSimulation>();
    // The capsule is 1 unit tall, so its centre sits half a unit above its feet, and 0.01 more
    // leaves a small gap over ground at height 0.
    engine::GameObject* hero = scene.Object("hero", {0.0f, 0.5f + 0.01f});
    auto* capsule = hero->AddComponent<engine::CapsuleCollider2D>();
    capsule->size = {0.5f, 1.0f};
    capsule->Refresh();
    actor = hero->AddComponent<engine::CharacterActor>();
  }
  TerrainPath2D* Terrain(const std::string& name, Vector2 at, std::vector<Vector2> points, bool closed,
                         bool smooth = false) {
    auto* t = scene.Object(name, at)->AddComponent<TerrainPath2D>();
    t->points = std::move(points);
    t->closed = closed;
    t->smoothCorners = smooth;
    // The outline fields are set first because the collider is built from them in this call; a
    // closed path gives convex pieces and an open one an edge chain.
    t->GenerateCollider();
    return t;
  }
  void PlaceFeet(Vector2 feet) { actor->Teleport({feet.x, feet.y + 0.5f + actor->skinWidth}); }
  void Step(Vector2 velocity, int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      actor->SetVelocity({velocity.x, velocity.y, 0.0f});
      sim->Step(k_Dt);
      scene.Step();
    }
  }
  // Walks right along flat ground at height y and checks every step stays grounded and unblocked.
  void WalkRight(float y, int steps) {
    // One downward step settles the capsule before its start is recorded, so the drop onto the
    // ground does not count as a change of height below.
    Step({0.0f, -1.0f});
    const Vector2 start = actor->position();
    for (int i = 0; i < steps; ++i) {
      Step({6.0f, 0.0f});
      // A fatal assertion leaves this helper but not the test that called it.
      ASSERT_TRUE(actor->isGrounded()) << "step " << i;
      ASSERT_FALSE(actor->hitWall()) << "step " << i << " " << actor->ContactsText();
    }
    EXPECT_NEAR(actor->position().x - start.x, 6.0f * static_cast<float>(steps) * k_Dt, 1e-3f);
    EXPECT_NEAR(actor->position().y, start.y, 1e-4f);
    EXPECT_NEAR(actor->position().y - 0.5f - actor->skinWidth, y, 2e-3f);
  }
};

}  // namespace

TEST_F(TerrainScene, AnOpenPathBecomesOneEdgeChainThroughItsPoints) {
  TerrainPath2D* t = Terrain("ground", {1.0f, 0.0f}, {{-5, 0}, {-5, 0}, {0, 0}, {5, 1}}, false);
  auto* c = t->gameObject().GetComponent<TerrainCollider2D>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->pieces.empty());
  EXPECT_EQ(c->chain, (std::vector<Vector2>{{-5, 0}, {0, 0}, {5, 1}}));  // the repeat dropped
  EXPECT_EQ(c->layer(), t->gameObject().layer());
  // The points are local and the object stands at x = 1, so this ray meets local x = 0 at height
  // 0. Read as world points, the slope would give 0.2 here.
  const auto hit = engine::Physics2D::Raycast({1.0f, 3.0f}, {0.0f, -1.0f}, 10.0f, ~0u);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
}

TEST_F(TerrainScene, AClosedPathBecomesConvexPiecesThatStopARayOnItsTop) {
  // A U: two towers joined at the foot, open on top between them.
  TerrainPath2D* t = Terrain("u", {0.0f, 0.0f}, {{0, 0}, {6, 0}, {6, 4}, {4, 4}, {4, 1}, {2, 1}, {2, 4}, {0, 4}}, true);
  auto* c = t->gameObject().GetComponent<TerrainCollider2D>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->chain.empty());
  // The outline has two inward corners, (4,1) and (2,1), and no single cut removes both, so a
  // split into convex pieces needs at least three.
  EXPECT_GE(c->pieces.size(), 3u);
  EXPECT_FALSE(c->isTrigger);
  EXPECT_NEAR(engine::Physics2D::Raycast({1.0f, 9.0f}, {0.0f, -1.0f}, 20.0f, ~0u).point.y, 4.0f, 1e-3f);
  // Between the towers the ray must reach the floor at 1; a single convex hull would stop it at 4.
  EXPECT_NEAR(engine::Physics2D::Raycast({3.0f, 9.0f}, {0.0f, -1.0f}, 20.0f, ~0u).point.y, 1.0f, 1e-3f);
  EXPECT_FALSE(engine::Physics2D::Raycast({7.0f, 9.0f}, {0.0f, -1.0f}, 20.0f, ~0u));
}

TEST_F(TerrainScene, ATriggerPathMakesATriggerColliderAndNoPointsMakeNone) {
  auto* t = scene.Object("pit", {0, 0})->AddComponent<TerrainPath2D>();
  EXPECT_EQ(t->gameObject().GetComponent<TerrainCollider2D>(), nullptr);
  t->points = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
  t->isTrigger = true;
  t->GenerateCollider();
  auto* c = t->gameObject().GetComponent<TerrainCollider2D>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->isTrigger);
  EXPECT_TRUE(c->OverlapPoint({1.0f, 0.5f}));
  // Made again, the path keeps its one collider.
  t->GenerateCollider();
  std::vector<engine::Collider2D*> colliders;
  t->gameObject().GetComponents(colliders);
  EXPECT_EQ(colliders.size(), 1u);
}

TEST_F(TerrainScene, TheCharacterWalksAcrossTheSeamBetweenTwoTerrainPieces) {
  Terrain("left", {0.0f, 0.0f}, {{-3, -1}, {4, -1}, {4, 0}, {-3, 0}}, true);
  Terrain("right", {0.0f, 0.0f}, {{4, -1}, {12, -1}, {12, 0}, {4, 0}}, true);
  // 60 steps of 6 * 0.02 = 0.12 carry the character 7.2 units from x = 0, well past the seam at x
  // = 4.
  WalkRight(0.0f, 60);
}

TEST_F(TerrainScene, TheCharacterWalksAcrossTheSeamBetweenTwoOpenGroundPaths) {
  Terrain("left", {0.0f, 0.0f}, {{-3, 0}, {4, 0}}, false);
  Terrain("right", {0.0f, 0.0f}, {{4, 0}, {12, 0}}, false);
  WalkRight(0.0f, 60);
}

TEST_F(TerrainScene, TheCharacterWalksTheWholeTopOfAClosedPolygonMadeOfManyPieces) {
  // A comb: a flat top over teeth hanging below, cut into many convex pieces whose sides meet
  // the top along its length.
  std::vector<Vector2> comb{{-3, 0}};
  // Each round adds one tooth and the gap after it: for i = 0, (-3,-3), (-2,-3), (-2,-1) and
  // (-1,-1).
  for (int i = 0; i < 6; ++i) {
    const float x = -3.0f + 2.0f * static_cast<float>(i);
    comb.insert(comb.end(), {{x, -3}, {x + 1, -3}, {x + 1, -1}, {x + 2, -1}});
  }
  comb.insert(comb.end(), {{9, -3}, {10, -3}, {10, 0}});
  std::reverse(comb.begin(), comb.end());  // authored clockwise: the winding does not matter
  TerrainPath2D* t = Terrain("comb", {0.0f, 0.0f}, comb, true);
  ASSERT_GE(t->gameObject().GetComponent<TerrainCollider2D>()->pieces.size(), 4u);
  // 80 steps end near x = 9.6, and with a half width of 0.25 the capsule is still short of the
  // edge at 10.
  WalkRight(0.0f, 80);
}

TEST_F(TerrainScene, SmoothedCornersRoundTheColliderOff) {
  Terrain("hill", {0.0f, 0.0f}, {{-4, -2}, {4, -2}, {4, 0}, {-4, 0}}, true, true);
  // Over the square corner the smoothed outline lies lower and further in.
  const auto corner = engine::Physics2D::Raycast({3.9f, 5.0f}, {0.0f, -1.0f}, 10.0f, ~0u);
  ASSERT_TRUE(corner);
  EXPECT_LT(corner.point.y, -0.05f);
  EXPECT_NEAR(engine::Physics2D::Raycast({-2.0f, 5.0f}, {0.0f, -1.0f}, 10.0f, ~0u).point.y, 0.0f, 1e-3f);
}
