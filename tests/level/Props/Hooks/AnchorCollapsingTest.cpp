/*
 * Checks an anchor that shakes once hooked, breaks, and may grow back after a time. Most tests
 * hook it through the scene's hero and step whole frames, reading the anchor's flags next to what
 * the hero feels: the detach, the launch and the lost hold. Tables vary the time to break and the
 * time to regrow, and both values are set after placing the anchor but before hooking it. The
 * remaining tests cut the shake short, by letting go or by destroying the anchor.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/Util/Constants.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/tween/Tweens.h"
#include "level/Props/Hooks/AnchorCollapsing.h"
#include "tests/level/Props/Hooks/AnchorTestScene.h"
#include "tests/support/CaseNames.h"

using anchor_test::AnchorScene;
using engine::Vector2;

namespace {

constexpr const char* k_Template = "templates/Level/AnchorCollapsing.json";

AnchorCollapsing* PlaceCollapsing(AnchorScene& s, Vector2 fromGrapplePoint) {
  engine::GameObject* object = s.Place(k_Template, s.GrapplePoint() + fromGrapplePoint);
  return object ? object->GetComponent<AnchorCollapsing>() : nullptr;
}

// Frames until the anchor is broken; the seconds that took, or -1.
float SecondsUntilBroken(AnchorScene& s, const AnchorCollapsing& anchor, float limit) {
  // The small margin keeps the last frame when i * k_Dt rounds to a hair above the limit. A frame
  // is run before each look, so the smallest result is k_Dt, even if the anchor was already broken
  // on entry.
  for (int i = 1; i * anchor_test::k_Dt <= limit + 1e-4f; ++i) {
    s.Frames(1);
    if (anchor.isDestroyed) return static_cast<float>(i) * anchor_test::k_Dt;
  }
  return -1.0f;
}

struct BreakCase {
  const char* name;
  float timeToBreak;
};
// GoogleTest finds this overload by argument type and prints the case by its name instead of its
// raw bytes.
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class AnchorCollapsingBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(AnchorCollapsingBreak, HookedAndHeldItBreaksAfterItsShakeAndDropsTheHeroWithoutALaunch) {
  const BreakCase& c = GetParam();
  AnchorScene s;
  AnchorCollapsing* anchor = PlaceCollapsing(s, {0.0f, 1.0f});
  ASSERT_NE(anchor, nullptr);
  anchor->timeToBreak = c.timeToBreak;
  int detaches = 0;
  anchor->OnDetach.Subscribe([&](Anchor&, Hero*) { ++detaches; });
  s.hero->hold = true;
  s.hero->Hook(*anchor, *anchor);
  s.Frames(1);
  // With no shake time the anchor may already be broken after the first frame, so the attached
  // state is checked just for the longer cases.
  if (c.timeToBreak > 0.0f) {
    ASSERT_TRUE(anchor->whipAttached());
    EXPECT_TRUE(anchor->collapseParticles->isEmitting());
  }

  const float broke = SecondsUntilBroken(s, *anchor, c.timeToBreak + 0.2f);
  ASSERT_GT(broke, 0.0f) << "it never broke";
  // One frame ran before the count began, and breaks are seen at frame ends, so the result may
  // miss the set time by a little. For the zero case the helper returns k_Dt, which must also fall
  // within this margin.
  EXPECT_NEAR(broke, c.timeToBreak, 0.041f);
  EXPECT_EQ(detaches, 1) << "one detach, without the release's launch";
  EXPECT_EQ(s.hero->currentAnchor, nullptr);
  EXPECT_EQ(anchor->GetWhipHookType(), WhipHookType::Break);
  EXPECT_FALSE(anchor->anchorSprite->enabled());
  EXPECT_FALSE(anchor->collapseParticles->isEmitting());
  EXPECT_TRUE(anchor->destroyParticles->isPlaying());
  // The hero gets one more frame to act on the lost anchor before its release count is read.
  s.Frames(1);
  EXPECT_EQ(s.hero->releases, 1);
  EXPECT_LT(s.hero->velocity.magnitude(), Anchor::exitSpeed) << "no launch speed";
}

INSTANTIATE_TEST_SUITE_P(Table, AnchorCollapsingBreak,
                         ::testing::Values(BreakCase{"one second as authored", 1.0f},
                                           BreakCase{"a quick half second", 0.5f},
                                           BreakCase{"no shake at all breaks at once", 0.0f}),
                         testsupport::NameOfCase{});

TEST(AnchorCollapsingTest, ReleasedBeforeItBreaksItLaunchesTheHeroAndThenBreaksAtOnce) {
  AnchorScene s;
  AnchorCollapsing* anchor = PlaceCollapsing(s, {0.0f, 1.0f});
  ASSERT_NE(anchor, nullptr);
  // Taken before hooking, because the shake moves the transform that is compared with it at the
  // end.
  const Vector2 rest = anchor->transform().position().xy();
  int detaches = 0;
  anchor->OnDetach.Subscribe([&](Anchor&, Hero*) { ++detaches; });
  s.hero->hold = true;
  s.hero->Hook(*anchor, *anchor);
  // Long enough for the pull to arrive, which heldAtAnchor confirms, yet short of the break.
  s.Frames(15);
  ASSERT_TRUE(anchor->heldAtAnchor);
  ASSERT_FALSE(anchor->isDestroyed);

  // The aim is set before the hold is dropped, since the launch happens in the very next frame.
  // Aim (0, 1) gives velocity (0, 25).
  s.hero->aim = {0.0f, 1.0f};
  s.hero->hold = false;
  s.Frames(1);
  EXPECT_TRUE(anchor->isDestroyed);
  EXPECT_NEAR(s.hero->velocity.x, 0.0f, 1e-3f);
  EXPECT_NEAR(s.hero->velocity.y, 25.0f, 1e-3f) << "the release's launch";
  EXPECT_EQ(detaches, 2) << "the release's detach, then the break's own";
  // The shake cut short leaves it where it rests.
  EXPECT_NEAR(anchor->transform().position().x, rest.x, 1e-4f);
  EXPECT_NEAR(anchor->transform().position().y, rest.y, 1e-4f);
}

struct RegrowCase {
  const char* name;
  float regenerateTime;
  bool regrows;
};
void PrintTo(const RegrowCase& c, std::ostream* os) { *os << c.name; }

class AnchorCollapsingRegrow : public ::testing::TestWithParam<RegrowCase> {};

TEST_P(AnchorCollapsingRegrow, BrokenItCannotBeHookedUntilItGrowsBack) {
  const RegrowCase& c = GetParam();
  AnchorScene s;
  AnchorCollapsing* anchor = PlaceCollapsing(s, {0.0f, 1.0f});
  ASSERT_NE(anchor, nullptr);
  anchor->regenerateTime = c.regenerateTime;
  anchor->timeToBreak = 0.2f;
  // Calling the anchor directly starts its shake without sending the hero through its own hook.
  anchor->AttachWhip(*s.hero);
  s.Frames(12);
  ASSERT_TRUE(anchor->isDestroyed);
  // Once the anchor is broken, this timer is read as the time it has already spent broken, so the
  // wait below covers just the remainder.
  const float brokenFor = anchor->collapseTimer;

  if (!c.regrows) {
    s.Frames(600);
    EXPECT_TRUE(anchor->isDestroyed);
    EXPECT_EQ(anchor->GetWhipHookType(), WhipHookType::Break);
    return;
  }
  // Adding 0.5 before the cast rounds to the nearest frame: 148.7 becomes 149, where a plain cast
  // would give 148. The test then stops two frames early to see it still broken, and three more
  // frames take it one past the due frame.
  const int framesLeft = static_cast<int>((c.regenerateTime - brokenFor) / anchor_test::k_Dt + 0.5f);
  s.Frames(framesLeft - 2);
  EXPECT_TRUE(anchor->isDestroyed);
  EXPECT_EQ(anchor->GetWhipHookType(), WhipHookType::Break);
  s.Frames(3);
  EXPECT_FALSE(anchor->isDestroyed);
  EXPECT_EQ(anchor->GetWhipHookType(), WhipHookType::PullHero);
  EXPECT_EQ(anchor->gameObject().layer(), Constants::WHIPPABLE_LAYER);
  ASSERT_TRUE(anchor->anchorSprite->enabled());
  auto* look = dynamic_cast<engine::ShapeRenderer*>(anchor->anchorSprite.get());
  ASSERT_NE(look, nullptr);
  EXPECT_LT(look->color.a, 1.0f) << "fading in";
  EXPECT_LT(anchor->transform().localScale().x, 1.0f) << "growing";
  // The fade and the growth must both have finished by now, ending at exactly 1.
  s.Frames(25);
  EXPECT_FLOAT_EQ(look->color.a, 1.0f);
  EXPECT_FLOAT_EQ(anchor->transform().localScale().x, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, AnchorCollapsingRegrow,
                         ::testing::Values(RegrowCase{"three seconds as authored", 3.0f, true},
                                           RegrowCase{"one second", 1.0f, true},
                                           RegrowCase{"minus one never grows back", -1.0f, false}),
                         testsupport::NameOfCase{});

TEST(AnchorCollapsingTest, DestroyedWhileShakingItEndsTheGrappleAndItsTweensGoWithIt) {
  AnchorScene s;
  AnchorCollapsing* anchor = PlaceCollapsing(s, {0.0f, 1.0f});
  ASSERT_NE(anchor, nullptr);
  s.hero->hold = true;
  s.hero->Hook(*anchor, *anchor);
  s.Frames(10);
  // Without a running tween here, the rest of the test would prove nothing about stopping it.
  ASSERT_TRUE(engine::Tweens::IsTweening(anchor->transform()));
  engine::World::Destroy(&anchor->gameObject());
  s.Frames(1);
  EXPECT_EQ(s.hero->currentAnchor.get(), nullptr) << "the hold reads the gone anchor as none";
  s.Frames(60);  // the shake's end would have broken it
  EXPECT_EQ(s.hero->releases, 1);
}

}  // namespace
