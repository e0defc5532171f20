/*
 * Runs the game through its harness into a real level and compares the hero's shadow with ground
 * that the test finds by its own raycast. The order matters: the game must be up with a hero, a
 * new game is begun, the level loads, and the hero has to land before anything is measured.
 */
#include <gtest/gtest.h>

#include "engine/character/CharacterActor.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "flow/Managers/GameManager.h"
#include "hero/Abilities/DynamicShadow.h"
#include "hero/Hero.h"
#include "tests/support/GameHarness.h"

namespace {

constexpr const char* k_Level = "scenes/01.01 Assembly Line.json";

}  // namespace

// World 1 level 1 as a new game enters it: the shadow under the hero lies on the level's own
// ground wherever the hero stands or jumps.
TEST(DynamicShadowInLevel, FindsTheGroundOfWorldOneLevelOne) {
  testsupport::GameHarness game;
  ASSERT_TRUE(game.RunUntil([&] { return game.game() && game.game()->hero; }, 1200)) << "the game never started";
  ASSERT_GE(engine::BuildSettings::BuildIndexByPath(k_Level), 0);
  game.game()->SaveManager.NewGame(1);
  ASSERT_TRUE(game.LoadAndSettle(k_Level));
  Hero& hero = *game.game()->hero;
  auto* shadow = hero.gameObject().GetComponentInChildren<DynamicShadow>(true);
  ASSERT_NE(shadow, nullptr);
  engine::SpriteRenderer* sprite = shadow->sprite.get();
  ASSERT_NE(sprite, nullptr);
  ASSERT_TRUE(game.RunUntil([&] { return hero.controller() && hero.controller()->isGrounded(); }, 600));
  game.Frames(2);

  const engine::Vector3 at = hero.transform().position();
  // Starts half a unit above the hero's origin, so a ray from feet level with the surface does not
  // begin inside the ground. Only StaticObstacle counts, which keeps the hero's own collider out
  // of the result.
  const auto ground = engine::Physics2D::Raycast({at.x, at.y + 0.5f}, {0.0f, -1.0f}, 5.0f,
                                                 engine::PhysicsLayers::GetMask({"StaticObstacle"}));
  ASSERT_TRUE(ground) << "the level has ground under its spawn";
  EXPECT_TRUE(sprite->enabled());
  EXPECT_NEAR(shadow->transform().position().y, ground.point.y, 0.05f);
  EXPECT_NEAR(shadow->transform().position().x, at.x, 1e-3f);
  EXPECT_GT(sprite->color.a, 0.5f * shadow->originalAlpha);

  // Lifted two units: still found, fainter and smaller.
  hero.SetGravityEnabled(false);
  hero.TeleportToPosition({at.x, at.y + 2.0f, 0.0f});
  hero.controller()->ForceNotGrounded();
  // Called directly instead of running frames, so the shadow is measured at exactly this height.
  shadow->UpdateShadow();
  EXPECT_TRUE(sprite->enabled());
  EXPECT_NEAR(shadow->transform().position().y, ground.point.y, 0.05f);
  // Bounds rather than exact values, since the fade depends on where the level's ground lies.
  EXPECT_LT(sprite->color.a, 0.75f * shadow->originalAlpha);
  EXPECT_LT(shadow->transform().localScale().x, shadow->originalScale.x);
}
