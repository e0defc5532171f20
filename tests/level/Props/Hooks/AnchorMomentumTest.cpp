/*
 * Checks an anchor that rides along a track and throws the hero off with a boost when it lets go
 * at the right time. The table calls GetExitVector on an anchor whose ride time is set by hand, so
 * the launch rule is tested without a ride. The later tests run real rides through the scene: one
 * to its end and back, one disabled halfway and one destroyed halfway. In the full ride the detach
 * event records the launch speed and ride time at the moment of release.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "level/Props/Hooks/AnchorMomentum.h"
#include "tests/level/Props/Hooks/AnchorTestScene.h"
#include "tests/support/CaseNames.h"

using anchor_test::AnchorScene;
using engine::Vector2;

namespace {

constexpr const char* k_Template = "templates/Level/AnchorMomentum.json";

AnchorMomentum* PlaceMomentum(AnchorScene& s, Vector2 at, Vector2 endPoint) {
  engine::GameObject* object = s.Place(k_Template, at);
  auto* anchor = object ? object->GetComponent<AnchorMomentum>() : nullptr;
  if (!anchor) return nullptr;
  // The track as authored: its end relative to its start.
  anchor->endPoint = endPoint;
  // endPosition holds the end in world terms and endPoint the offset from the start, so changing
  // one after placing means changing the other too.
  anchor->endPosition = anchor->startPosition + endPoint;
  return anchor;
}

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

struct ExitCase {
  const char* name;
  Vector2 track;
  float releaseAt;  // seconds into the ride
  Vector2 expected;
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class AnchorMomentumExit : public ::testing::TestWithParam<ExitCase> {};

// Not held, with a long pull to the right: the plain anchor rule gives (22.36, 11.18).
TEST_P(AnchorMomentumExit, TheLaunchIsBoostedAlongTheTrackOnlyInTheFastPartOfTheRide) {
  const ExitCase& c = GetParam();
  AnchorScene s;
  AnchorMomentum* anchor = PlaceMomentum(s, {5.0f, 5.0f}, c.track);
  ASSERT_NE(anchor, nullptr);
  // The unboosted result has length 25 and points two across for one up: 25 * 2 / sqrt(5) is 22.36
  // and 25 / sqrt(5) is 11.18.
  anchor->moveVectorAtStart = {6.0f, 0.0f};
  anchor->currentTime = c.releaseAt;
  // Switched on first, so that a boosted launch turning it off can be seen.
  s.hero->airFrictionEnabled = true;
  const Vector2 exit = anchor->GetExitVector(*s.hero);
  ExpectNear(exit, c.expected);
  // Both ends are excluded, so the case at exactly 0.375 s expects the plain rule.
  const bool boosted = c.releaseAt > 0.375f && c.releaseAt < 0.85f;
  EXPECT_EQ(s.hero->airFrictionEnabled, !boosted) << "a boosted launch flies without air friction for a while";
}

// Speed 32 split evenly over both axes, about 22.63 on each.
const float k_Diagonal = 32.0f / std::sqrt(2.0f);

// The boost is 32 along the track's direction, plus 16 upward if the track counts as level. For
// {1, 0.005} the direction gives (31.9996, 0.16), and the lift makes that 16.16. For {0.99, 0.14}
// the rise is too steep for the lift, so y stays at 32 * 0.14 / 0.99985, about 4.48.
INSTANTIATE_TEST_SUITE_P(
    Table, AnchorMomentumExit,
    ::testing::Values(
        ExitCase{"released early follows the anchor rule", {8, 0}, 0.2f, {22.3607f, 11.1803f}},
        ExitCase{"at the window's start still the anchor rule", {8, 0}, 0.375f, {22.3607f, 11.1803f}},
        ExitCase{"half a second along a level track goes at 32 and lifts by 16", {8, 0}, 0.5f, {32.0f, 16.0f}},
        ExitCase{"the automatic release at the launch's end is boosted", {8, 0}, 0.76f, {32.0f, 16.0f}},
        ExitCase{"just inside the forgiveness is boosted", {8, 0}, 0.84f, {32.0f, 16.0f}},
        ExitCase{"past the forgiveness the anchor rule again", {8, 0}, 0.9f, {22.3607f, 11.1803f}},
        ExitCase{"a level track to the left lifts too", {-8, 0}, 0.5f, {-32.0f, 16.0f}},
        ExitCase{"a diagonal track gets no lift", {6, 6}, 0.5f, {k_Diagonal, k_Diagonal}},
        ExitCase{"a track rising a hair still counts as level", {1.0f, 0.005f}, 0.5f, {31.9996f, 16.16f}},
        ExitCase{"a gently rising track gets no lift", {0.99f, 0.14f}, 0.5f, {31.6847f, 4.4806f}},
        ExitCase{"a falling track keeps its course", {0, -8}, 0.5f, {0.0f, -32.0f}}),
    testsupport::NameOfCase{});

TEST(AnchorMomentumTest, ItsTrackIsDrawnFromStartToEndAndItsLookPointsAlongIt) {
  AnchorScene s;
  // Placed directly and not through PlaceMomentum, so the track is the one the template was
  // authored with.
  engine::GameObject* object = s.Place(k_Template, {3.0f, 4.0f});
  ASSERT_NE(object, nullptr);
  auto* anchor = object->GetComponent<AnchorMomentum>();
  ASSERT_NE(anchor, nullptr);
  ASSERT_NE(anchor->line.get(), nullptr);
  ASSERT_NE(anchor->transform().parent(), nullptr) << "it rides under its track";
  EXPECT_EQ(&anchor->line->transform(), anchor->transform().parent());
  // Hanging the anchor under its track must not shift it from where it was placed.
  EXPECT_NEAR(anchor->transform().position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(anchor->transform().position().y, 4.0f, 1e-5f);
  ASSERT_EQ(anchor->line->positionCount(), 2);
  EXPECT_EQ(anchor->line->GetPosition(0).xy(), anchor->startPosition);
  EXPECT_EQ(anchor->line->GetPosition(1).xy(), anchor->startPosition + anchor->endPoint);
  ASSERT_NE(anchor->sprite.get(), nullptr);
  EXPECT_FLOAT_EQ(anchor->sprite->transform().localRotation(), -90.0f) << "the authored track runs to the right";
}

TEST(AnchorMomentumTest, ARideCarriesTheHeroLetsGoWithABoostAndComesBackExactlyToItsStart) {
  AnchorScene s;
  AnchorMomentum* anchor = PlaceMomentum(s, s.GrapplePoint() + Vector2{0.0f, 1.0f}, {8.0f, 0.0f});
  ASSERT_NE(anchor, nullptr);
  const Vector2 start = anchor->transform().position().xy();
  Vector2 launch{};
  float releasedAt = -1.0f;
  anchor->OnDetach.Subscribe([&](Anchor& a, Hero* hero) {
    // The first detach that carries a hero is kept. The velocity is read inside the event because
    // later frames would already have changed it.
    if (releasedAt < 0.0f && hero) {
      launch = hero->velocity;
      releasedAt = static_cast<AnchorMomentum&>(a).currentTime;
    }
  });
  s.hero->hold = true;
  s.hero->Hook(*anchor, *anchor);
  // Frames of uneven length, as a real run has them.
  const double lengths[] = {0.013, 0.027, 0.021, 0.017};
  // Both loops share this counter, so the cycle of frame lengths carries on from the ride into the
  // return.
  int frame = 0;
  bool rideSeen = false;
  while (s.hero->releases == 0) {
    s.scene.engine.Frame(lengths[frame++ % 4]);
    rideSeen = rideSeen || anchor->isActivated;
    // Stops the loop if the ride never releases, which would otherwise hang the test.
    ASSERT_LT(frame, 200) << "the ride never let go";
  }
  EXPECT_TRUE(rideSeen);
  EXPECT_GT(releasedAt, AnchorMomentum::launchTime) << "held on until the end of the launch";
  // An uneven frame can overshoot the end of the launch; the release must still land within the
  // forgiveness time to earn the boost.
  EXPECT_LT(releasedAt, AnchorMomentum::launchTime + AnchorMomentum::boostForgivenessTime);
  ExpectNear(launch, {32.0f, 16.0f});
  EXPECT_FALSE(s.hero->airFrictionEnabled);
  EXPECT_FALSE(anchor->moveParticles->isEmitting());
  ExpectNear(anchor->transform().position().xy(), start + Vector2{8.0f, 0.0f}, 1e-4f);

  for (int i = 0; i < 200 && anchor->isActivated; ++i) s.scene.engine.Frame(lengths[frame++ % 4]);
  EXPECT_FALSE(anchor->isActivated);
  EXPECT_FLOAT_EQ(anchor->currentTime, 0.0f);
  // Compared exactly and not within a tolerance, since a small error left by each ride would add
  // up over many.
  EXPECT_EQ(anchor->transform().position().xy(), start) << "exactly at rest";
}

TEST(AnchorMomentumTest, DisabledMidRideItRestsAtItsStart) {
  AnchorScene s;
  AnchorMomentum* anchor = PlaceMomentum(s, {2.0f, 2.0f}, {0.0f, 6.0f});
  ASSERT_NE(anchor, nullptr);
  const Vector2 start = anchor->transform().position().xy();
  anchor->AttachWhip(*s.hero);
  s.Frames(30);
  ASSERT_TRUE(anchor->isActivated);
  anchor->gameObject().SetActive(false);
  // Read with no frame in between, so disabling has to reset the anchor at once.
  EXPECT_FALSE(anchor->isActivated);
  EXPECT_FALSE(anchor->whipAttached());
  EXPECT_EQ(anchor->transform().position().xy(), start);
}

}  // namespace

namespace {

TEST(AnchorMomentumTest, DestroyedMidRideItEndsTheHoldAndTakesItsTrackWithIt) {
  AnchorScene s;
  AnchorMomentum* anchor = PlaceMomentum(s, s.GrapplePoint() + Vector2{0.0f, 1.0f}, {8.0f, 0.0f});
  ASSERT_NE(anchor, nullptr);
  // This reference outlives the anchor and reads as null once the track object is gone, which the
  // last check relies on.
  const engine::Ref<engine::GameObject> track = anchor->track;
  ASSERT_NE(track.get(), nullptr);
  s.hero->hold = true;
  s.hero->Hook(*anchor, *anchor);
  s.Frames(20);
  ASSERT_TRUE(anchor->isActivated);
  engine::World::Destroy(&anchor->gameObject());
  s.Frames(2);
  EXPECT_EQ(s.hero->currentAnchor.get(), nullptr);
  EXPECT_EQ(s.hero->releases, 1);
  EXPECT_EQ(track.get(), nullptr) << "no rail is left behind";
}

}  // namespace
