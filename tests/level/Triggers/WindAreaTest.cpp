/*
 * Checks how wind areas, tractor beams and fans act on the hero's velocity and gravity. Most tests
 * place a template, move the hero inside and let two frames pass so that the volume takes him as
 * its target. The force is then measured by calling the fixed update by hand, which keeps the
 * hero's own movement out of the numbers. Turning and switching are checked over real time
 * instead, and the last test runs wind, ground and gravity together frame by frame.
 */
#include <gtest/gtest.h>

#include "engine/character/CharacterActor.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "level/Props/Fan.h"
#include "level/Triggers/TractorBeam.h"
#include "level/Triggers/WindArea.h"
#include "tests/level/LevelTestScene.h"

using engine::Vector2;

namespace {

// The wind's push on the hero, one physics step at a time, measured alone.
struct WindScene {
  level_test::LevelScene s{{-40.0f, 0.0f}};
  WindArea* wind = nullptr;

  // If the template fails to load, wind stays null and the constructor stops early, so each test
  // has to assert on it before using the scene.
  explicit WindScene(Vector2 direction) {
    engine::GameObject* g = s.Place("templates/Level/WindArea.json", {10.0f, 0.0f});
    wind = g ? g->GetComponent<WindArea>() : nullptr;
    if (!wind) return;
    wind->windDirection = direction;
    s.MoveHero({10.0f, 0.0f});
    s.Frames(2);
  }
  // Pushes from the given velocity for some steps; the velocity it ends with.
  Vector2 Push(Vector2 from, int steps) {
    s.hero->velocity = from;
    for (int i = 0; i < steps; ++i) wind->FixedUpdate();
    return s.hero->velocity;
  }
};

TEST(WindAreaTest, AWindTakesARestingCharacterToItsTargetSpeedAndNoFurther) {
  WindScene w({1.0f, 0.0f});
  ASSERT_NE(w.wind, nullptr);
  ASSERT_EQ(w.wind->targetCharacter.get(), w.s.hero);
  const float dt = engine::Time::fixedDeltaTime();
  // 100 units/s² for 0.02 s steps: 2 each, 20 after ten.
  EXPECT_NEAR(w.Push({0, 0}, 10).x, 100.0f * dt * 10, 1e-3f);
  // Fifteen steps of 2 would give 30 without a limit; the speed has to stop at 20.
  EXPECT_NEAR(w.Push({0, 0}, 15).x, 20.0f, 1e-3f) << "no push once at the target speed";
  EXPECT_FLOAT_EQ(w.Push({25, 0}, 3).x, 25.0f) << "already faster along the wind";
  // One step takes -5 to -3. The speed limit only holds back a character moving with the wind.
  EXPECT_NEAR(w.Push({-5, 0}, 1).x, -5.0f + 100.0f * dt, 1e-4f) << "against the wind: always pushed";
}

TEST(WindAreaTest, ADiagonalWindPushesEachAxisOnItsOwn) {
  WindScene w({1.0f, 1.0f});
  ASSERT_NE(w.wind, nullptr);
  // The horizontal speed is already at 20, so it stays put while the vertical one, starting from
  // 0, still gets its push.
  const Vector2 v = w.Push({20, 0}, 1);
  EXPECT_FLOAT_EQ(v.x, 20.0f);
  EXPECT_GT(v.y, 0.0f);
}

TEST(WindAreaTest, ACharacterWithoutGravityIsNotPushed) {
  WindScene w({1.0f, 0.0f});
  ASSERT_NE(w.wind, nullptr);
  w.s.hero->SetGravityEnabled(false);
  EXPECT_FLOAT_EQ(w.Push({0, 0}, 5).x, 0.0f);
  w.s.hero->SetGravityEnabled(true);
}

TEST(WindAreaTest, ReversingTwiceQuicklyEndsWhereTheWindBegan) {
  WindScene w({1.0f, 0.0f});
  ASSERT_NE(w.wind, nullptr);
  w.wind->ReverseWindDirection();
  // A complete turn is given 0.8 s in these tests, so 0.2 s leaves little time for the first one.
  // The second reversal must head back to the starting 1, not to the opposite of whatever value it
  // finds on the way. The third then shows that reversing still works afterwards.
  w.s.Seconds(0.2f);
  w.wind->ReverseWindDirection();
  w.s.Seconds(0.8f);
  EXPECT_NEAR(w.wind->windDirection.x, 1.0f, 1e-4f);
  w.wind->ReverseWindDirection();
  w.s.Seconds(0.8f);
  EXPECT_NEAR(w.wind->windDirection.x, -1.0f, 1e-4f);
}

// A beam from its template, the hero put inside it.
struct BeamScene {
  level_test::LevelScene s{{-40.0f, 0.0f}};
  TractorBeam* beam = nullptr;

  // Switching off happens before any frame has run, so the beam never gets to act on the hero
  // first.
  explicit BeamScene(bool startOff = false) {
    engine::GameObject* g = s.Place("templates/Level/TractorBeam.json", {10.0f, 6.0f});
    beam = g ? g->GetComponent<TractorBeam>() : nullptr;
    if (beam && startOff) beam->SetEnabled(false);
  }
  void Enter(Vector2 at = {10.0f, 3.0f}) {
    s.MoveHero(at);
    s.Frames(2);
  }
};

TEST(TractorBeamTest, InsideTheBeamGravityIsOffAndTheCharacterIsCarriedAndDrawnToTheAxis) {
  BeamScene b;
  ASSERT_NE(b.beam, nullptr);
  // The beam's axis is at x 10, so the hero stands half a unit to its right and the pull has to be
  // negative.
  b.Enter({10.5f, 3.0f});
  ASSERT_EQ(b.beam->targetCharacter.get(), b.s.hero);
  EXPECT_FALSE(b.s.hero->gravityEnabled());
  b.s.hero->inputData.moveAxis = {};
  b.beam->FixedUpdate();
  EXPECT_NEAR(b.s.hero->velocity.y, b.beam->targetSpeed, 1e-3f) << "carried up the beam";
  EXPECT_LT(b.s.hero->velocity.x, 0.0f) << "drawn back toward the axis";
  // With full input to the right the sideways speed becomes the beam's target speed, so the pull
  // toward the axis is not added to it.
  b.s.hero->inputData.moveAxis = {1.0f, 0.0f};
  b.beam->FixedUpdate();
  EXPECT_NEAR(b.s.hero->velocity.x, b.beam->targetSpeed, 1e-3f) << "the input replaces the pull";
  b.s.hero->inputData.moveAxis = {};
}

TEST(TractorBeamTest, LeavingOrSwitchingOffTheBeamGivesGravityBack) {
  {
    BeamScene b;
    ASSERT_NE(b.beam, nullptr);
    b.Enter();
    ASSERT_FALSE(b.s.hero->gravityEnabled());
    b.s.MoveHero({30.0f, 0.0f});
    b.s.Frames(2);
    EXPECT_TRUE(b.s.hero->gravityEnabled());
    EXPECT_EQ(b.beam->targetCharacter.get(), nullptr);
  }
  {
    BeamScene b;
    ASSERT_NE(b.beam, nullptr);
    b.Enter();
    ASSERT_FALSE(b.s.hero->gravityEnabled());
    b.beam->SetEnabled(false);
    // No frame runs after the switch-off, so gravity has to come back within the disabling itself
    // and not through a later exit from the volume.
    EXPECT_TRUE(b.s.hero->gravityEnabled()) << "switched off with the hero inside";
    EXPECT_FALSE(b.beam->beamObject->activeSelf());
  }
}

TEST(TractorBeamTest, ABeamThatStartsOffCarriesNothingUntilSwitchedOn) {
  BeamScene b(true);
  ASSERT_NE(b.beam, nullptr);
  b.Enter();
  EXPECT_TRUE(b.s.hero->gravityEnabled());
  // The hero is already inside and does not enter again, so a beam that is switched on must pick
  // up whoever is standing in it.
  b.beam->SetEnabled(true);
  b.s.Frames(2);
  EXPECT_FALSE(b.s.hero->gravityEnabled());
}

TEST(FanTest, TheFanSwitchesItsWindsAndReversesThemOncePerChange) {
  level_test::LevelScene s{{-40.0f, 0.0f}};
  engine::GameObject* g = s.Place("templates/Level/Fan.json", {0.0f, 0.0f});
  ASSERT_NE(g, nullptr);
  auto* fan = g->GetComponent<Fan>();
  ASSERT_NE(fan, nullptr);
  ASSERT_EQ(fan->attachedWind.size(), 1u);
  WindArea* wind = fan->attachedWind[0].get();
  ASSERT_NE(wind, nullptr);
  s.Frames(1);
  EXPECT_TRUE(wind->enabled());
  fan->SetFanSlow(true);
  EXPECT_FALSE(wind->enabled());
  fan->SetFanFast(true);
  EXPECT_TRUE(wind->enabled());

  fan->SetFanReverse(true);
  // The repeated call must change nothing. If each call turned the wind, two would bring it back
  // to 1 and the check for -1 would fail.
  fan->SetFanReverse(true);
  s.Seconds(0.8f);
  EXPECT_NEAR(wind->windDirection.x, -1.0f, 1e-4f) << "reversed once";
  fan->SetFanReverse(false);
  s.Seconds(0.8f);
  EXPECT_NEAR(wind->windDirection.x, 1.0f, 1e-4f);
}

}  // namespace

// A hero standing on a floor, under real gravity, played frame by frame.
struct GroundedHeroScene {
  level_test::LevelScene s{{0.0f, 0.6f}};
  engine::CharacterActor* actor = nullptr;
  // The floor's top is at y 0 and the hero starts at 0.6, so the 30 frames let him drop and
  // settle. Gravity is set before the first of them, as the landing depends on it.
  GroundedHeroScene() {
    engine::Physics2D::SetGravity({0.0f, -30.0f});
    s.scene.Box("Floor", {0.0f, -0.5f}, {40.0f, 1.0f});
    actor = s.heroObject->GetComponent<engine::CharacterActor>();
    s.Frames(30);
  }
};

TEST(WindAreaTest, AnUpwardWindLiftsACharacterStandingOnTheGround) {
  GroundedHeroScene g;
  ASSERT_TRUE(g.actor->isGrounded()) << "the hero should stand on the floor first";
  // The resting height is measured, not assumed, so the lift below is compared with where he
  // really stood.
  const float standing = g.s.hero->transform().position().y;
  engine::GameObject* windObject = g.s.Place("templates/Level/WindArea.json", {0.0f, 2.0f});
  ASSERT_NE(windObject, nullptr);
  // The direction is set before a frame runs, so the template's own direction never pushes the
  // hero.
  windObject->GetComponent<WindArea>()->windDirection = {0.0f, 1.0f};
  g.s.Seconds(0.5f);
  EXPECT_FALSE(g.actor->isGrounded());
  // Leaving the ground could be a brief hop; a gain of more than half a unit shows the wind
  // carrying him against a gravity of 30.
  EXPECT_GT(g.s.hero->transform().position().y, standing + 0.5f);
}
