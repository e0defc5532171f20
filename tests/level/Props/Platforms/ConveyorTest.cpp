/*
 * Checks that a conveyor pushes a living character standing on it and lays out its parts from its
 * length and the sign of its speed. The push is measured by calling FixedUpdate by hand, and the
 * layout is redone by calling Awake again after the fields change.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/SurfaceEffector2D.h"
#include "engine/render/ShapeRenderer.h"
#include "level/Props/Platforms/Conveyor.h"
#include "tests/level/LevelTestScene.h"

using engine::Vector2;

namespace {

TEST(ConveyorTest, ACharacterOnTheBeltIsPushedByItsSpeedTimesTheFactorEachStep) {
  level_test::LevelScene s{{-40.0f, 0.0f}};
  engine::GameObject* g = s.Place("templates/Level/Conveyor.json", {10.0f, 0.0f});
  ASSERT_NE(g, nullptr);
  auto* belt = g->GetComponent<Conveyor>();
  ASSERT_NE(belt, nullptr);
  EXPECT_FLOAT_EQ(belt->Speed(), 4.0f);
  s.MoveHero({10.0f, 0.9f});
  // The belt needs these steps to take the hero as its target before its push can be measured.
  s.Frames(2);
  ASSERT_EQ(belt->targetCharacter.get(), s.hero);
  // The hero already has speed from the earlier steps, so only the difference made by one call is
  // compared.
  const float before = s.hero->velocity.x;
  belt->FixedUpdate();  // one step's push, measured alone
  EXPECT_NEAR(s.hero->velocity.x - before, 4.0f * Conveyor::characterSpeedFactor * engine::Time::fixedDeltaTime(), 1e-4f);

  // Damage equal to all his remaining health kills him. No frame runs before the next push, so he
  // is still in place on the belt.
  s.health->Hurt(s.health->currentHealth());
  const float dead = s.hero->velocity.x;
  belt->FixedUpdate();
  EXPECT_FLOAT_EQ(s.hero->velocity.x, dead) << "a dead character is not pushed";
}

TEST(ConveyorTest, ItsStripsAndRollersFitItsLengthAndABackwardBeltIsMirrored) {
  level_test::LevelScene s{{-40.0f, 0.0f}};
  engine::GameObject* g = s.Place("templates/Level/Conveyor.json", {0.0f, 0.0f});
  ASSERT_NE(g, nullptr);
  auto* belt = g->GetComponent<Conveyor>();
  ASSERT_NE(belt, nullptr);
  auto* top = dynamic_cast<engine::ShapeRenderer*>(belt->topSprite.get());
  ASSERT_NE(top, nullptr);
  EXPECT_FLOAT_EQ(top->size.x, 8.0f);
  EXPECT_FLOAT_EQ(belt->rightSprite->transform().localPosition().x, 4.0f);
  // The trigger is 0.1 shorter than the belt's length of 8, while the end pieces sit at half the
  // length, 4 from the centre.
  EXPECT_FLOAT_EQ(belt->triggerCollider->size.x, 7.9f);
  EXPECT_FALSE(belt->Mirrored());
  EXPECT_GT(top->transform().localScale().x, 0.0f);

  // The same belt authored backwards and longer.
  auto* effector = g->GetComponent<engine::SurfaceEffector2D>();
  effector->speed = -3.0f;
  belt->length = 12.0f;
  // Awake has to overwrite the first layout completely: at length 12 the left end moves to -6, and
  // the negative speed flips the strips.
  belt->Awake();
  EXPECT_TRUE(belt->Mirrored());
  EXPECT_LT(top->transform().localScale().x, 0.0f);
  EXPECT_LT(belt->bottomSprite->transform().localScale().x, 0.0f);
  EXPECT_FLOAT_EQ(belt->leftSprite->transform().localPosition().x, -6.0f);
  EXPECT_FLOAT_EQ(belt->collisionCollider->size.x, 12.0f);
}

}  // namespace
