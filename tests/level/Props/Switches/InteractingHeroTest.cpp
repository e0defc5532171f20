// The hero's interacting state with a real interactable: the step to the nearest standing point,
// the invincibility while it lasts and the end the scene raises.

#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "hero/Attributes/Health.h"
#include "hero/States/Ground/Interacting.h"
#include "level/Props/Switches/Interactable.h"
#include "tests/hero/HeroTestScene.h"

namespace {

TEST(InteractingHeroTest, TheHeroStepsToTheNearestPointFacingItAndIsFreedWhenTheInteractionEnds) {
  hero_test::HeroScene s({-0.5f, 0.6f});
  ASSERT_NE(s.hero, nullptr);
  s.Floor();
  // Its one standing point is a unit to its left, at x = 2.
  engine::GameObject* box = engine::World::Instantiate(engine::Template::Load("templates/Level/Interactable.json"),
                                                       {3.0f, 0.0f, 0.0f}, 0.0f);
  ASSERT_NE(box, nullptr);
  auto* interactable = box->GetComponent<Interactable>();
  auto* state = s.object->GetComponentInChildren<Interacting>(true);
  ASSERT_NE(state, nullptr);
  s.hero->TeleportToPosition({2.5f, 0.6f, 0.0f});
  ASSERT_TRUE(s.FramesUntil([&] { return state->currentInteractable.get() == box; }));

  int started = 0;
  interactable->OnInteractStart.AddListener([&](bool) { ++started; });
  s.hero->TeleportToPosition({1.2f, s.hero->transform().position().y, 0.0f});
  ASSERT_TRUE(s.FramesUntil([&] {
    s.hero->inputData.isInteracting = true;
    return s.State() == "Interacting";
  }, 20));
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(state->lockInState);
  ASSERT_NE(s.hero->health.get(), nullptr);
  EXPECT_TRUE(s.hero->health->invincible);

  s.Frames(static_cast<int>(Interacting::k_StepSeconds / hero_test::k_Dt) + 5);
  EXPECT_NEAR(s.hero->transform().position().x, 2.0f, 0.05f) << "at the standing point";

  interactable->EndInteract();
  EXPECT_FALSE(state->lockInState);
  EXPECT_FALSE(s.hero->health->invincible);
  s.Frames(3);
  EXPECT_NE(s.State(), "Interacting") << "the hero is let go once the interaction is over";
}

}  // namespace
