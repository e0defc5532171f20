/*
 * Checks that a pick-up vanishes when the hero touches it and not when a crate does, and that a
 * chain spawns its pick-ups and starts them along its path one by one. Both tests move objects by
 * hand or let time pass, then look at what is left or how far it went.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "level/CogChain.h"
#include "level/Collectable.h"
#include "tests/level/LevelTestScene.h"

using level_test::LevelScene;

namespace {

constexpr const char* k_Cog = "templates/Level/PickupCog.json";

TEST(CollectableTest, ACharacterPicksItUpAndNothingElseDoes) {
  LevelScene level({-10.0f, 0.0f});
  // A Ref turns false once its object is destroyed, which is how the test sees the pick-up go; a
  // raw pointer would dangle.
  engine::Ref<Collectable> cog(level.Place(k_Cog, {0.0f, 0.0f})->GetComponent<Collectable>());
  engine::BoxCollider2D* box = level.scene.Box("crate", {5.0f, 0.0f}, {0.5f, 0.5f});
  box->gameObject().SetLayer(Constants::DYNAMIC_OBSTACLE_LAYER);
  box->gameObject().AddComponent<engine::Rigidbody2D>()->SetBodyType(
      engine::Rigidbody2D::BodyType::Kinematic);
  box->Refresh();
  level.Frames(1);
  EXPECT_EQ(cog->hero.get(), level.hero);

  box->gameObject().transform().SetPosition({0.0f, 0.0f, 0.0f});
  level.Frames(2);
  ASSERT_TRUE(cog) << "a crate is not a character";

  level.MoveHero({0.0f, 0.0f});
  level.Frames(2);
  EXPECT_FALSE(cog) << "picked up and gone";
  EXPECT_EQ(level.Played("collect"), 1);
}

TEST(CogChainTest, SpawnsItsPickUpsAndSendsThemRoundThePathOneAfterTheOther) {
  LevelScene level({-10.0f, 0.0f});
  // The batch holds the chain back until its template, count and waypoints are set. The pick-ups
  // exist as soon as EndBatch returns, before a frame has run.
  engine::Engine::Current().objects().BeginBatch();
  engine::GameObject* object = level.scene.Object("chain", {20.0f, 0.0f});
  auto* chain = object->AddComponent<CogChain>();
  chain->collectableTemplate = engine::Template::Load(k_Cog);
  chain->numCollectables = 3;
  chain->waypoints = {{0.0f, 5.0f}, {5.0f, 5.0f}, {5.0f, 0.0f}};
  engine::Engine::Current().objects().EndBatch();
  ASSERT_EQ(chain->allCollectables.size(), 3u);
  level.Frames(1);
  level.Seconds(0.8f);
  // The first has been moving for 0.8 s, the second for 0.3 s, the third not yet.
  const engine::Vector3 start{20.0f, 0.0f, 0.0f};
  // Starts are 0.5 s apart, so the third would leave only at 1.0 s and still sits exactly at the
  // start.
  const float moved0 = engine::Vector3::Distance(chain->allCollectables[0]->transform().position(), start);
  const float moved1 = engine::Vector3::Distance(chain->allCollectables[1]->transform().position(), start);
  const float moved2 = engine::Vector3::Distance(chain->allCollectables[2]->transform().position(), start);
  EXPECT_GT(moved0, moved1);
  EXPECT_GT(moved1, 0.0f);
  EXPECT_FLOAT_EQ(moved2, 0.0f);
}

}  // namespace
