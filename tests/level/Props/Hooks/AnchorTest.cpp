/*
 * Drives an Anchor through pull, hold, launch and reuse lock, using a test hero in a headless
 * scene. Each test that places an anchor puts it relative to the hero's grapple point, so the
 * offset is the pull it will need. Tests that call Hook and then run frames let the hero's own
 * loop attach, update and detach the anchor, and so also count releases. The others call the
 * anchor's methods or write its fields directly, with no hero state in between. The hold button
 * decides between staying on the anchor and launching, and the combo count tells the two kinds of
 * release apart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "level/Props/Hooks/Anchor.h"
#include "tests/level/Props/Hooks/AnchorTestScene.h"

using anchor_test::AnchorScene;
using engine::Vector2;

namespace {

constexpr const char* k_AnchorTemplate = "templates/Level/Anchor.json";

// The anchor's angle test, opened up.
class AngleProbe : public Anchor {
 public:
  using Anchor::withinDegrees;
};

// The offset starts at the grapple point, not at the hero's origin. The result is null when the
// template gives no object or the object has no Anchor, so callers assert on it before use.
Anchor* PlaceAnchor(AnchorScene& s, Vector2 fromGrapplePoint) {
  engine::GameObject* object = s.Place(k_AnchorTemplate, s.GrapplePoint() + fromGrapplePoint);
  return object ? object->GetComponent<Anchor>() : nullptr;
}

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Steps until the hero hangs on the anchor; the number of steps it took, or -1.
int FramesUntilHeld(AnchorScene& s, const Anchor& anchor, int limit = 60) {
  // A step always runs before the check, so an anchor that is already held gives 1, not 0. Steps
  // run before the call are not counted; a caller that ran some must add them.
  for (int i = 1; i <= limit; ++i) {
    s.Frames(1);
    if (anchor.heldAtAnchor) return i;
  }
  return -1;
}

TEST(AnchorTest, PullLandsExactlyOnTheAttachPointAndHangsWhileTheButtonIsHeld) {
  AnchorScene s;
  Anchor* anchor = PlaceAnchor(s, {8.0f, 0.0f});
  ASSERT_NE(anchor, nullptr);
  const Vector2 attachPoint = anchor->GetAttachPoint().xy();
  std::vector<Hero*> attachedHeroes;
  anchor->OnAttach.Subscribe([&](Anchor&, Hero* hero) { attachedHeroes.push_back(hero); });
  // A count above zero makes the reset visible: reaching the hold must bring 3 down to 0.
  s.hero->comboCount = 3;
  s.hero->hold = true;
  s.hero->Hook(*anchor, *anchor);

  s.Frames(1);
  EXPECT_TRUE(anchor->whipAttached());
  EXPECT_NEAR(anchor->moveTowardsTime, 0.35f, 1e-5f);  // 8 units: the longest pull
  ExpectNear(anchor->moveVectorAtStart, {8.0f, 0.0f});
  ASSERT_EQ(attachedHeroes.size(), 1u);
  EXPECT_EQ(attachedHeroes[0], s.hero);
  ASSERT_NE(anchor->attachParticles.get(), nullptr);
  EXPECT_TRUE(anchor->attachParticles->isPlaying());

  // 0.35 s of 0.02 s steps: the 18th step reaches the end of the pull.
  EXPECT_EQ(FramesUntilHeld(s, *anchor) + 1, 18);
  ExpectNear(s.GrapplePoint(), attachPoint, 1e-4f);
  EXPECT_EQ(s.hero->comboCount, 0);

  // Another 25 steps of 0.02 s, half a second of hanging. With the button down the hero must
  // neither drift off the point nor be released.
  s.Frames(25);
  ExpectNear(s.GrapplePoint(), attachPoint, 1e-4f);
  EXPECT_TRUE(anchor->whipAttached());
  EXPECT_EQ(s.hero->releases, 0);
}

TEST(AnchorTest, PullTimeGrowsWithDistanceUpToItsLimit) {
  struct Row {
    float distance;
    float pullTime;
  };
  // The time is proportional to distance up to 8 units: 4 / 8 * 0.35 = 0.175 s. At 12 units the
  // same slope would give 0.525 s, but the limit keeps it at 0.35 s.
  const Row rows[] = {{0.0f, 0.0f}, {4.0f, 0.175f}, {8.0f, 0.35f}, {12.0f, 0.35f}};
  AnchorScene s;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.distance);
    Anchor* anchor = PlaceAnchor(s, {0.0f, row.distance});
    ASSERT_NE(anchor, nullptr);
    // Attaching directly runs no frame, so the hero stays where he is and each row's distance is
    // measured from the same grapple point.
    anchor->AttachWhip(*s.hero);
    EXPECT_TRUE(anchor->whipAttached());
    EXPECT_NEAR(anchor->moveTowardsTime, row.pullTime, 1e-5f);
  }
}

TEST(AnchorTest, HookTakenOnTheAnchorLaunchesInTheFirstStepWithoutTheButton) {
  AnchorScene s;
  Anchor* anchor = PlaceAnchor(s, {0.0f, 0.0f});
  ASSERT_NE(anchor, nullptr);
  s.hero->Hook(*anchor, *anchor);

  s.Frames(1);
  // No pull, no input and a short distance: no direction, so no boost and no speed.
  EXPECT_EQ(s.hero->releases, 1);
  EXPECT_FALSE(anchor->whipAttached());
  // A pull of zero length has no direction, and dividing by that length would put NaN into the
  // velocity.
  EXPECT_FALSE(std::isnan(s.hero->velocity.x) || std::isnan(s.hero->velocity.y));
  ExpectNear(s.hero->velocity, {0.0f, 0.0f});
  EXPECT_EQ(s.hero->comboCount, 1);
  // The lock begins with the release itself, so the anchor already refuses a hook within the same
  // step.
  EXPECT_EQ(anchor->GetWhipHookType(), WhipHookType::Break);
}

TEST(AnchorTest, HookTakenOnTheAnchorHoldsInTheFirstStepWithTheButton) {
  AnchorScene s;
  Anchor* anchor = PlaceAnchor(s, {0.0f, 0.0f});
  ASSERT_NE(anchor, nullptr);
  s.hero->hold = true;
  s.hero->Hook(*anchor, *anchor);

  s.Frames(1);
  EXPECT_TRUE(anchor->heldAtAnchor);
  // With nothing to travel, the pull counts as complete at once instead of dividing zero by zero.
  EXPECT_FLOAT_EQ(anchor->percentTraveled, 1.0f);
  ExpectNear(s.GrapplePoint(), anchor->GetAttachPoint().xy(), 1e-4f);
}

TEST(AnchorTest, ExitVectorFollowsTheHoldAndPullRules) {
  struct Row {
    const char* name;
    bool held;
    Vector2 aim;
    Vector2 move;
    Vector2 pulled;  // moveVectorAtStart
    Vector2 expected;
    int comboGain;
  };
  // Degrees to radians for the cosine and sine below; the resulting aim has length 1.
  const float d50 = 50.0f * 0.017453292519943295f;
  const Vector2 aim50{std::cos(d50), std::sin(d50)};
  // The expected speeds fit a direction raised by 0.5, normalised and scaled to 25: (1, 0) becomes
  // (1, 0.5) and then (22.3607, 11.1803). Straight down gets no raise. Steep upward directions
  // keep the x of that result but get y = 25: 45 degrees gives x = 12.6362, where scaling alone
  // would leave y near 21.6. Without the snap, 50 degrees gives x = 11.3177, which is how the rows
  // tell snapped from unsnapped aims.
  const Row rows[] = {
      {"held, straight down", true, {0, -1}, {}, {}, {0.0f, -25.0f}, 0},
      {"held, horizontal gets the upward boost", true, {1, 0}, {}, {}, {22.3607f, 11.1803f}, 0},
      {"held, 45 degrees leaves at full vertical speed", true, {1, 1}, {}, {}, {12.6362f, 25.0f}, 0},
      {"held, straight up", true, {0, 1}, {}, {}, {0.0f, 25.0f}, 0},
      {"held, the move input stands in for no aim", true, {}, {-1, 0}, {}, {-22.3607f, 11.1803f}, 0},
      {"held, a near-zero aim counts as none", true, {1e-6f, 0}, {0, 1}, {}, {0.0f, 25.0f}, 0},
      {"held, 50 degrees snaps to 45", true, aim50, {}, {}, {12.6362f, 25.0f}, 0},
      {"short pull, 50 degrees is not snapped", false, aim50, {}, {1, 1}, {11.3177f, 25.0f}, 1},
      {"short pull without input stays still", false, {}, {}, {1, 1}, {0.0f, 0.0f}, 1},
      {"short pull aimed down", false, {0, -1}, {}, {1, 1}, {0.0f, -25.0f}, 1},
      {"long pull keeps its course", false, {}, {}, {6, 0}, {22.3607f, 11.1803f}, 1},
      {"long pull ignores the aim", false, {0, -1}, {}, {6, 0}, {22.3607f, 11.1803f}, 1},
  };
  AnchorScene s;
  Anchor* anchor = PlaceAnchor(s, {5.0f, 5.0f});
  ASSERT_NE(anchor, nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The state a real pull would leave behind is written straight into the fields. Every input is
    // set again for each row, because the anchor and hero are shared and would carry over the last
    // row's values.
    anchor->heldAtAnchor = row.held;
    anchor->moveVectorAtStart = row.pulled;
    s.hero->inputData.aimAxis = row.aim;
    s.hero->inputData.moveAxis = row.move;
    s.hero->comboCount = 2;
    // GetExitVector also changes the combo count, so it is called just once per row. A launch
    // without a hold adds one to the 2 set above; a launch from a hold adds nothing.
    ExpectNear(anchor->GetExitVector(*s.hero), row.expected);
    EXPECT_EQ(s.hero->comboCount, 2 + row.comboGain);
  }
  // The last row left a long pull to the right in place, which would launch at (22.3607, 11.1803).
  // An inactive anchor must give zero in spite of that and of the aim.
  anchor->gameObject().SetActive(false);
  s.hero->inputData.aimAxis = {1, 0};
  ExpectNear(anchor->GetExitVector(*s.hero), {0.0f, 0.0f});
}

TEST(AnchorTest, AngleWindowRoundsHalvesToEven) {
  struct Row {
    float width;
    float angle;
    float target;
    bool within;
  };
  // A width of 120 about 90 reaches from 30 to 150, both ends included; 90 about -90 reaches from
  // -135 to -45. The halves show the rounding: 150.5 becomes 150 and is inside, where rounding
  // away from zero would give 151 and put it outside. Likewise -44.5 becomes -44 and stays outside
  // instead of landing on the edge at -45.
  const Row rows[] = {
      {120.0f, 29.5f, 90.0f, true},     // 30: upward
      {120.0f, 150.5f, 90.0f, true},    // 150: upward
      {120.0f, 28.5f, 90.0f, false},    // 28
      {120.0f, 151.5f, 90.0f, false},   // 152
      {90.0f, -135.5f, -90.0f, false},  // -136: not downward
      {90.0f, -134.5f, -90.0f, true},   // -134
      {90.0f, -44.5f, -90.0f, false},   // -44
      {90.0f, -45.5f, -90.0f, true},    // -46
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.angle);
    EXPECT_EQ(AngleProbe::withinDegrees(row.width, row.angle, row.target), row.within);
  }
}

TEST(AnchorTest, ReuseIsLockedForAMomentAfterEveryDetach) {
  AnchorScene s;
  Anchor* anchor = PlaceAnchor(s, {3.0f, 3.0f});
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->GetWhipHookType(), WhipHookType::PullHero);  // usable as soon as it exists

  anchor->AttachWhip(*s.hero);
  anchor->ForceDetach();
  EXPECT_EQ(anchor->GetWhipHookType(), WhipHookType::Break);
  // An attach during the lock is ignored, even when it is called directly without asking for the
  // hook type first.
  anchor->AttachWhip(*s.hero);
  EXPECT_FALSE(anchor->whipAttached());

  // The engine is stepped directly because the scene's own 0.02 s frames are too coarse here. The
  // lock still holds at 0.149 s and has ended at 0.150 s.
  s.scene.engine.Frame(0.149);
  EXPECT_EQ(anchor->GetWhipHookType(), WhipHookType::Break);
  s.scene.engine.Frame(0.001);
  EXPECT_EQ(anchor->GetWhipHookType(), WhipHookType::PullHero);

  // A release through the hold locks it too.
  anchor->AttachWhip(*s.hero);
  anchor->DetachWhip(*s.hero);
  EXPECT_EQ(anchor->GetWhipHookType(), WhipHookType::Break);
}

TEST(AnchorTest, ReleaseAfterAHoldLaunchesAlongTheSnappedAimAndLetsGo) {
  AnchorScene s;
  Anchor* anchor = PlaceAnchor(s, {4.0f, 3.0f});
  ASSERT_NE(anchor, nullptr);
  std::vector<Hero*> detachedHeroes;
  anchor->OnDetach.Subscribe([&](Anchor&, Hero* hero) { detachedHeroes.push_back(hero); });
  s.hero->hold = true;
  s.hero->Hook(*anchor, *anchor);
  ASSERT_GT(FramesUntilHeld(s, *anchor), 0);

  // 168.7 degrees snaps to 165: the arrow previews it.
  s.hero->aim = {-1.0f, 0.2f};
  s.Frames(1);
  EXPECT_TRUE(s.arrow->activeSelf());
  // The remainder brings the difference into -180 to 180, so a rotation reported as -195 passes as
  // 165 too.
  EXPECT_NEAR(std::remainder(s.arrow->transform().rotation() - 165.0f, 360.0f), 0.0f, 1e-3f);
  // Without an aim the arrow is hidden, but the hold goes on: no detach may have been raised by
  // then.
  s.hero->aim = {};
  s.Frames(1);
  EXPECT_FALSE(s.arrow->activeSelf());
  EXPECT_TRUE(detachedHeroes.empty());

  s.hero->aim = {-1.0f, 0.2f};
  s.Frames(1);
  s.hero->hold = false;
  s.Frames(1);
  EXPECT_EQ(s.hero->releases, 1);
  // 165 degrees lies outside the 30 to 150 upward window, so y is not lifted to 25. The direction
  // (-0.9659, 0.2588 + 0.5), normalised and times 25, gives these numbers.
  ExpectNear(s.hero->velocity, {-19.6592f, 15.4440f});
  EXPECT_FALSE(s.hero->isFacingRight);
  EXPECT_EQ(s.hero->comboCount, 0);
  EXPECT_EQ(s.hero->currentAnchor, nullptr);
  EXPECT_FALSE(s.arrow->activeSelf());
  EXPECT_FALSE(anchor->whipAttached());
  EXPECT_FALSE(anchor->heldAtAnchor);
  ExpectNear(anchor->moveVectorAtStart, {0.0f, 0.0f});
  ASSERT_EQ(detachedHeroes.size(), 1u);
  EXPECT_EQ(detachedHeroes[0], s.hero);
  EXPECT_EQ(anchor->GetWhipHookType(), WhipHookType::Break);
}

TEST(AnchorTest, PullThatMakesNoProgressEndsAsANormalRelease) {
  AnchorScene s;
  // A wall just right of the hero, an anchor far beyond it.
  s.scene.Box("wall", {0.8f, 0.0f}, {1.0f, 20.0f});
  s.Frames(1);
  Anchor* anchor = PlaceAnchor(s, {10.0f, 0.0f});
  ASSERT_NE(anchor, nullptr);
  // The launch as the release gives it, before the wall takes its share.
  Vector2 launch{};
  // The speed is read inside the detach event, so it must already be on the hero when the event is
  // raised.
  anchor->OnDetach.Subscribe([&](Anchor&, Hero* hero) { launch = hero->velocity; });
  s.hero->hold = true;
  s.hero->Hook(*anchor, *anchor);

  int frames = 0;
  // The limit of 40 steps turns a pull that never ends into a failed check below instead of an
  // endless loop.
  while (s.hero->releases == 0 && frames < 40) {
    s.Frames(1);
    ++frames;
  }
  // Stuck for over 0.2 s, before the 0.35 s pull was over, and launched along the pull.
  EXPECT_GT(frames, 10);
  EXPECT_LT(frames, 18);
  EXPECT_FALSE(anchor->heldAtAnchor);
  ExpectNear(launch, {22.3607f, 11.1803f});
  // The button is down throughout, yet the anchor was never reached, so this counts as a launch
  // from a pull and adds to the combo.
  EXPECT_EQ(s.hero->comboCount, 1);
}

TEST(AnchorTest, AnchorThatBecomesUnusableWhileHeldDropsTheHeroWithoutALaunch) {
  AnchorScene s;
  Anchor* anchor = PlaceAnchor(s, {0.0f, 2.0f});
  ASSERT_NE(anchor, nullptr);
  int detaches = 0;
  anchor->OnDetach.Subscribe([&](Anchor&, Hero*) { ++detaches; });
  s.hero->hold = true;
  s.hero->aim = {1.0f, 0.0f};
  s.hero->Hook(*anchor, *anchor);
  ASSERT_GT(FramesUntilHeld(s, *anchor), 0);

  anchor->collide->SetEnabled(false);
  s.Frames(1);
  // The hero's loop calls DetachWhip only after whipAttached() has turned false. That late call
  // must not raise the event a second time.
  EXPECT_EQ(detaches, 1);
  EXPECT_EQ(s.hero->currentAnchor, nullptr);
  EXPECT_FALSE(anchor->whipAttached());
  EXPECT_EQ(s.hero->releases, 1);
  // No launch: the held aim would have sent the hero right at 22 units per second.
  EXPECT_LT(std::abs(s.hero->velocity.x), 1.0f);
}

TEST(AnchorTest, DisablingTheAnchorClearsThePullAndTheReleaseGivesNoSpeed) {
  AnchorScene s;
  Anchor* anchor = PlaceAnchor(s, {8.0f, 0.0f});
  ASSERT_NE(anchor, nullptr);
  int detaches = 0;
  anchor->OnDetach.Subscribe([&](Anchor&, Hero*) { ++detaches; });
  s.hero->hold = true;
  s.hero->Hook(*anchor, *anchor);
  // Five steps are 0.1 s, well inside the 0.35 s pull, so the anchor is disabled while it is still
  // pulling.
  s.Frames(5);
  ASSERT_TRUE(anchor->whipAttached());

  anchor->gameObject().SetActive(false);
  // Deactivating clears the pull at once, without a frame, and raises no event by itself; the hero
  // only learns of it in his next step.
  EXPECT_FALSE(anchor->whipAttached());
  EXPECT_FLOAT_EQ(anchor->moveTowardsTime, 0.0f);
  EXPECT_EQ(detaches, 0);

  s.Frames(1);
  EXPECT_EQ(s.hero->releases, 1);
  ExpectNear(s.hero->velocity, {0.0f, 0.0f});
  EXPECT_EQ(s.hero->currentAnchor, nullptr);
}

TEST(AnchorTest, MirroredPlacementIsNotDrawnMirrored) {
  AnchorScene s;
  engine::GameObject* parent = s.scene.Object("mirror", {5.0f, 5.0f});
  parent->transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
  // Instantiated directly because the scene's Place passes no parent, and the mirroring has to
  // come from one.
  engine::GameObject* object = engine::SceneLoader::Instantiate(
      engine::Engine::Current().objects(), engine::Template::Load(k_AnchorTemplate), parent);
  ASSERT_NE(object, nullptr);
  EXPECT_GT(object->transform().lossyScale().x, 0.0f);
}

TEST(AnchorTest, AnchorWithoutAColliderSaysSoAndCannotBeTaken) {
  AnchorScene s;
  // The capture has to exist before the component is added, since the error is logged during that
  // call.
  engine::LogCapture log;
  Anchor* anchor = s.scene.Object("bare", {3.0f, 3.0f})->AddComponent<Anchor>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Anchor has no 2D collider"));
  EXPECT_EQ(anchor->GetWhipHookType(), WhipHookType::Break);
}

}  // namespace
