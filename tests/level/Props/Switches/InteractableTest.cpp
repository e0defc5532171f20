/*
 * Checks how an interaction point offers itself to the hero, runs an interaction and withdraws.
 * PointScene places the point, gives the hero an Interacting state and counts the start and end
 * events. Tests move the hero in or out, run frames so that the overlap is noticed, and then read
 * the indicator and the state's currentInteractable.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "hero/States/Ground/Interacting.h"
#include "level/Props/Switches/Interactable.h"
#include "tests/level/LevelTestScene.h"

using engine::Vector2;

namespace {

constexpr Vector2 k_At{10.0f, 0.0f};
constexpr Vector2 k_Inside{10.0f, 0.5f};
constexpr Vector2 k_Away{0.0f, 0.0f};

// An interaction point from its template, the hero's interacting state, and how often the
// point's two events were raised.
struct PointScene {
  level_test::LevelScene s;
  Interacting* state = nullptr;
  Interactable* point = nullptr;
  int starts = 0;
  int ends = 0;

  explicit PointScene(bool once = false) {
    state = s.heroObject->AddComponent<Interacting>();
    engine::GameObject* object = s.Place("templates/Level/Interactable.json", k_At);
    point = object ? object->GetComponent<Interactable>() : nullptr;
    // Leaves point null when the template gave no Interactable, so tests assert it before using
    // the scene.
    if (!point) return;
    point->onlyTriggerOnce = once;
    point->OnInteractStart.AddListener([this](bool) { ++starts; });
    point->OnInteractEnd.AddListener([this](bool) { ++ends; });
    s.Frames(1);
  }
  // Also false when there is no indicator at all. A test that expects it hidden should first
  // assert that it exists, or the check proves nothing.
  bool IndicatorShown() const {
    engine::GameObject* indicator = point->interactIndicator.get();
    return indicator && indicator->activeSelf();
  }
};

TEST(InteractableTest, EnteringOffersTheInteractionAndLeavingWithdrawsIt) {
  PointScene p;
  ASSERT_NE(p.point, nullptr);
  ASSERT_NE(p.point->interactIndicator.get(), nullptr);
  EXPECT_FALSE(p.IndicatorShown());
  p.s.MoveHero(k_Inside);
  p.s.Frames(2);
  EXPECT_TRUE(p.IndicatorShown());
  EXPECT_EQ(p.state->currentInteractable.get(), &p.point->gameObject());
  p.s.MoveHero(k_Away);
  p.s.Frames(2);
  EXPECT_FALSE(p.IndicatorShown());
  EXPECT_EQ(p.state->currentInteractable.get(), nullptr);
}

TEST(InteractableTest, AnInteractionRaisesStartThenEndAndIsOfferedAgainUnlessOnlyOnce) {
  for (bool once : {false, true}) {
    SCOPED_TRACE(once ? "only once" : "repeatable");
    // A fresh scene for each pass, so counts and flags from the repeatable case do not reach the
    // other.
    PointScene p(once);
    ASSERT_NE(p.point, nullptr);
    p.s.MoveHero(k_Inside);
    p.s.Frames(2);
    // Called directly instead of through the hero's input, so the events and flags are tested
    // without the hero's state machine.
    p.point->DoInteraction();
    EXPECT_EQ(p.starts, 1);
    EXPECT_FALSE(p.point->canInteract);
    EXPECT_FALSE(p.IndicatorShown());
    p.point->EndInteract();
    EXPECT_EQ(p.ends, 1);
    // The hero has not moved, so a repeatable point is offered again without a new entry.
    EXPECT_EQ(p.point->canInteract, !once);
    EXPECT_EQ(p.IndicatorShown(), !once);
  }
}

TEST(InteractableTest, WithoutAnIndicatorItLogsAndLeavesPlay) {
  engine::LogCapture log;
  PointScene p;
  ASSERT_NE(p.point, nullptr);
  // Has no indicator and stands 10 units from the template's point, which has one.
  engine::GameObject* bare = p.s.scene.Object("Bare", {20.0f, 0.0f});
  auto* lonely = bare->AddComponent<Interactable>();
  p.s.Frames(1);
  ASSERT_NE(lonely, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Interactables must have an indicator"));
  // The whole object is switched off, not just the component.
  EXPECT_FALSE(bare->activeSelf());
}

}  // namespace
