/*
 * Drives the boss by calling its methods directly and stepping game time in fixed amounts, then
 * reads its public state and the events it raises. BossScene supplies the boss, the hero and a
 * one-shot volley; SwoopScene adds a swoop route and one shared event log. Many tests place two
 * waits just before and just after a change, so the sums of the Seconds calls encode the boss's
 * timings and have to move with them. Laser, depth plane, checkpoint, cog, pull and swoop rules
 * each get their own tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraShake.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "foundation/Model/SettingsData.h"
#include "foundation/Util/Constants.h"
#include "hero/Attributes/WhipHookType.h"
#include "level/BossBot.h"
#include "level/BossBotCog.h"
#include "level/BossBotShootMarkers.h"
#include "level/BossBotShootTarget.h"
#include "level/BossBotSwoopMarkers.h"
#include "level/Props/Hazards/KillOnEnterTrigger.h"
#include "tests/level/Props/Hazards/HazardTestScene.h"
#include "tests/support/CaseNames.h"

namespace {

// The boss from its template hovering 8 units above the hero, with a volley that aims at the hero
// from where the boss already is.
struct BossScene : hazard_test::HazardScene {
  BossScene() : HazardScene({0.0f, 0.0f}) {
    engine::GameObject* bossObject = Place("templates/Level/BossBot.json", {0.0f, 8.0f});
    boss = bossObject->GetComponent<BossBot>();
    engine::GameObject* hover = scene.Object("Hover", {0.0f, 8.0f});
    // The volley object's own position plays no part in the aim. Both follow points are the hover
    // object at (0, 8), which is the boss's own spot, so there is no distance to cover before or
    // after the shot.
    engine::GameObject* volleyObject = scene.Object("Volley", {0.0f, 0.0f});
    volley = volleyObject->AddComponent<BossBotShootMarkers>();
    volley->followPositionTransfrom = hover;
    volley->afterShootFollowTransform = hover;
    // An empty reference still counts as an entry, so this list holds exactly one shot.
    volley->targetsToShoot = {engine::Ref<BossBotShootTarget>()};  // the hero
    Frames(2);
  }
  engine::LineRenderer* beam() const { return boss->gameObject().GetComponent<engine::LineRenderer>(); }
  // Measures between the line's two points, so the result is right wherever the beam starts.
  float beamLength() const {
    const engine::LineRenderer* line = beam();
    return (line->GetPosition(1) - line->GetPosition(0)).magnitude();
  }

  BossBot* boss = nullptr;
  BossBotShootMarkers* volley = nullptr;
};

// The checks at 0.9 s and 1.2 s bracket the end of the warm-up. The beam is already active at the
// first one, which shows that active and deadly are separate states and that only the second one
// harms the hero.
TEST(BossBotPlanes, ANearVolleyKillsTheHeroStandingInItsAimByTheLasersName) {
  BossScene s;
  ASSERT_NE(s.boss, nullptr);
  ASSERT_TRUE(s.boss->isInForeground());
  s.boss->FireLaser(*s.volley);
  s.Seconds(0.9f);
  EXPECT_TRUE(s.boss->laserIsActive());
  EXPECT_FALSE(s.boss->laserIsDeadly) << "still warming up";
  EXPECT_TRUE(s.health->isAlive());
  s.Seconds(0.3f);
  EXPECT_FALSE(s.health->isAlive());
  EXPECT_EQ(s.nameAtDeath.value_or(""), std::string(Constants::HAZARD_MEKRA_LASER));
}

TEST(BossBotPlanes, AFarVolleyDrawsItsBeamFullLengthAndHurtsNothing) {
  BossScene s;
  // The plane has to be switched before the volley starts, since the scene leaves the boss in the
  // foreground.
  s.boss->setInForeground(false);
  ASSERT_FALSE(s.boss->isInForeground());
  s.boss->ShootIntoForeground(*s.volley);
  // A near volley has killed the hero by 1.2 s, so a beam that is still harmless at 1.5 s is not
  // just warming up.
  s.Seconds(1.5f);
  EXPECT_TRUE(s.boss->laserIsActive());
  EXPECT_FALSE(s.boss->laserIsDeadly);
  // Drawn 100 units out along the aim from the boss's own place, whatever stands in the way.
  EXPECT_NEAR(s.beam()->GetPosition(1).magnitude(), BossBot::LASER_MAX_DISTANCE, 1e-3f);
  s.Seconds(1.5f);
  EXPECT_TRUE(s.health->isAlive());
  EXPECT_FALSE(s.nameAtDeath.has_value());
}

// Only the boss's depth differs between the two halves: 0.001 counts as far and 0 as near, so the
// foreground check has no tolerance as wide as a thousandth of a unit.
TEST(BossBotPlanes, ABossAHairBehindThePlayAreaCountsAsFarAndItsBeamPassesThroughTheHero) {
  BossScene s;
  const engine::Vector3 at = s.boss->transform().position();
  s.boss->transform().SetPosition({at.x, at.y, 0.001f});
  EXPECT_FALSE(s.boss->isInForeground());
  // Sets the aim by hand, without a volley. The value stays in place for the second half, which
  // calls aimLaserAtTarget again without setting it.
  s.boss->laserAimTarget = s.heroObject->transform().position();
  EXPECT_EQ(s.boss->aimLaserAtTarget(), nullptr);
  EXPECT_NEAR(s.beam()->GetPosition(1).magnitude(), BossBot::LASER_MAX_DISTANCE, 1e-3f);

  s.boss->transform().SetPosition({at.x, at.y, 0.0f});
  ASSERT_TRUE(s.boss->isInForeground());
  engine::Collider2D* hit = s.boss->aimLaserAtTarget();
  ASSERT_NE(hit, nullptr) << "at depth 0 the beam stops at the hero";
  EXPECT_EQ(&hit->gameObject(), s.heroObject);
  // The boss is 8 units above the hero, so a beam stopped by the hero is about that long. The
  // limit of 10 leaves slack for the collider's shape and is still far from the full 100.
  EXPECT_LT(s.beamLength(), 10.0f);
}

// Following takes x and y from the target and leaves depth alone. If depth were copied as well,
// the marker at depth 0 would pull a far boss back into the foreground.
TEST(BossBotPlanes, FollowingAPointAtTheOtherDepthKeepsTheBossOnItsOwnPlane) {
  BossScene s;
  s.boss->setInForeground(false);
  engine::GameObject* marker = s.scene.Object("Marker", {6.0f, 10.0f});  // at depth 0
  s.boss->SetMovementTarget(marker);
  // One second is enough for the trip from (0, 8) to (6, 10), about 6.3 units.
  s.Seconds(1.0f);
  EXPECT_NEAR(s.boss->transform().position().x, 6.0f, 1e-3f);
  EXPECT_NEAR(s.boss->transform().position().y, 10.0f, 1e-3f);
  EXPECT_FLOAT_EQ(s.boss->transform().position().z, BossBot::BG_Z_POSITION);
  EXPECT_FALSE(s.boss->isInForeground());
}

// The waits bracket the end of the flight: after 1.0 s the boss still counts as near, after 2.2 s
// as far. The speed, the disabled collider and the follow target are checked only after that
// switch.
TEST(BossBotPlanes, AFlightToTheFarPlaneLeavesThePlayAreaThenFollowsItsPointWithItsCollidersOff) {
  BossScene s;
  engine::GameObject* marker = s.scene.Object("Marker", {4.0f, 12.0f});
  s.boss->MoveToBackground(marker);
  s.Seconds(1.0f);
  EXPECT_TRUE(s.boss->isInForeground()) << "the plane changes when the flight ends";
  s.Seconds(1.2f);
  EXPECT_FALSE(s.boss->isInForeground());
  EXPECT_FLOAT_EQ(s.boss->moveSpeed, 50.0f);
  EXPECT_FALSE(s.boss->capsuleCollider->enabled());
  EXPECT_EQ(s.boss->movementTarget.get(), marker);
}

// One row of the checkpoint table: the count of pulls before the load, the count expected after
// it, and whether the load moves the boss.
struct RestoreCase {
  const char* name;
  int checkpoint;
  int pullsBefore;
  int pullsAfter;
  // Read through the plane: the scene starts the boss in the foreground, so being out of it after
  // the load means the load placed it.
  bool placed;
};
// gtest finds this by argument-dependent lookup, so it must stay in the same namespace as
// RestoreCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

class BossBotRestore : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(BossBotRestore, ACheckpointLoadRestoresThePullsTakenBeforeIt) {
  const RestoreCase& c = GetParam();
  BossScene s;
  s.boss->numGrapples = c.pullsBefore;
  s.boss->OnCheckpointLoaded(c.checkpoint);
  EXPECT_EQ(s.boss->numGrapples, c.pullsAfter);
  EXPECT_EQ(!s.boss->isInForeground(), c.placed);
  if (c.placed) {
    EXPECT_FALSE(s.boss->bossCog->isVulnerable) << "placed with its shield closed";
  }
}

// Checkpoints 0 and 7 leave the boss alone, 1 places it without touching the count, 2 to 4 set the
// count to 1, and 5 and 6 set it to 2. The fourth row goes from 2 down to 1, which shows that the
// count is overwritten and not merely raised to a minimum.
INSTANTIATE_TEST_SUITE_P(
    Checkpoints, BossBotRestore,
    ::testing::Values(RestoreCase{"the start keeps its place and count", 0, 0, 0, false},
                      RestoreCase{"the first checkpoint moves it but keeps its count", 1, 2, 2, true},
                      RestoreCase{"the second checkpoint is one pull taken", 2, 0, 1, true},
                      RestoreCase{"the third checkpoint is one pull taken", 3, 0, 1, true},
                      RestoreCase{"the fourth checkpoint is one pull taken", 4, 2, 1, true},
                      RestoreCase{"the fifth checkpoint is two pulls taken", 5, 0, 2, true},
                      RestoreCase{"the sixth checkpoint is two pulls taken", 6, 1, 2, true},
                      RestoreCase{"the exit changes nothing", 7, 1, 1, false}),
    testsupport::NameOfCase{});

// Both the hook type and the effect of attaching depend on isVulnerable at the moment of the call.
// Setting the flag is enough to turn Break into EventHook; a refused attach leaves neither an
// event nor an attached whip behind.
TEST(BossBotCog, IsHookableOnlyWhileOpenAndAClosedCogRaisesNothing) {
  BossScene s;
  BossBotCog& cog = *s.boss->bossCog;
  int raised = 0;
  cog.eventHookTriggered.AddListener([&](bool) { ++raised; });
  EXPECT_EQ(cog.GetWhipHookType(), WhipHookType::Break);
  cog.AttachWhip(*s.hero);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(cog.whipAttached());
  cog.isVulnerable = true;
  EXPECT_EQ(cog.GetWhipHookType(), WhipHookType::EventHook);
  cog.AttachWhip(*s.hero);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(cog.whipAttached());
}

// The three events share one list, so their order can be checked as well as their number. Each
// pull gives "hurt on", then "done on", and the third adds "defeated on" after its own "done on".
TEST(BossBotPulls, EachPullHurtsThenFinishesAndTheThirdDefeatsTheBoss) {
  BossScene s;
  std::vector<std::string> events;
  s.boss->onBossHurt.AddListener([&](bool v) { events.push_back(std::string("hurt ") + (v ? "on" : "off")); });
  s.boss->onBossHurtDone.AddListener([&](bool v) { events.push_back(std::string("done ") + (v ? "on" : "off")); });
  s.boss->onBossDefeated.AddListener([&](bool v) { events.push_back(std::string("defeated ") + (v ? "on" : "off")); });

  s.boss->OnGrappleAttach(false);
  EXPECT_TRUE(events.empty()) << "a release is ignored";

  s.boss->OnGrappleAttach(true);
  EXPECT_EQ(s.boss->numGrapples, 1);
  EXPECT_TRUE(s.health->isInvincible()) << "the hero is held safe during the pull";
  // Three seconds outlast a whole pull, so the hero's protection has ended and the done event has
  // been raised before the next attach.
  s.Seconds(3.0f);
  EXPECT_FALSE(s.health->isInvincible());
  EXPECT_EQ(events, (std::vector<std::string>{"hurt on", "done on"}));

  s.boss->OnGrappleAttach(true);
  s.Seconds(3.0f);
  s.boss->OnGrappleAttach(true);
  s.Seconds(3.0f);
  EXPECT_EQ(s.boss->numGrapples, 3);
  EXPECT_EQ(events.back(), "defeated on");
  EXPECT_EQ(std::count(events.begin(), events.end(), "done on"), 3);

  // The reset announces the end of the defeat only when there are pulls to clear. The repeated
  // calls below find the count already at 0 and leave the log unchanged.
  s.boss->ResetGrappleCount(true);
  EXPECT_EQ(s.boss->numGrapples, 0);
  EXPECT_EQ(events.back(), "defeated off");
  const std::size_t count = events.size();
  s.boss->ResetGrappleCount(true);
  s.boss->ResetGrappleCount(false);
  EXPECT_EQ(events.size(), count) << "with no pull taken a reset raises nothing";
}

TEST(BossBotPulls, TheDefeatsSlowMotionHoldsTheSpeedThenRestoresItAndNeverRunsWhilePaused) {
  BossScene s;
  s.manager->SetGameSpeed(1.0f);
  // Starting from two pulls makes the next one the third, the one that defeats the boss and brings
  // the slow motion.
  s.boss->numGrapples = 2;
  s.boss->OnGrappleAttach(true);
  // The release comes 2.33 s into the pull (game time at speed 1).
  s.Seconds(2.33f);
  s.Seconds(0.5f);
  EXPECT_NEAR(s.manager->GameSpeed(), 0.1f, 1e-3f);

  // Paused: the speed stays 0 however long the pause lasts.
  s.manager->GameIsPaused = true;
  // The test performs the pause itself: flag, speed 0, then the event. On resume it sets only the
  // flag and raises the event, so the return to 0.1 has to come from the slow motion reacting to
  // OnTogglePause.
  s.manager->SetGameSpeed(0.0f);
  s.manager->OnTogglePause.Invoke(true);
  s.Frames(150);
  EXPECT_FLOAT_EQ(s.manager->GameSpeed(), 0.0f);
  s.manager->GameIsPaused = false;
  s.manager->OnTogglePause.Invoke(false);
  EXPECT_NEAR(s.manager->GameSpeed(), 0.1f, 1e-3f) << "the resume gives the slow motion back";

  // Then back to full speed 3.5 s after the release, in real time.
  s.Frames(200);
  EXPECT_FLOAT_EQ(s.manager->GameSpeed(), 1.0f);
}

}  // namespace

namespace {

// The boss with a swoop laid out around it: it starts at the swoop's start point.
struct SwoopScene : BossScene {
  // The base constructor has already run, so the boss is there to subscribe to. The listeners
  // capture this, so a scene must stay at one address: a copy or a move would leave them writing
  // to the old object.
  SwoopScene() {
    engine::GameObject* marks = scene.Object("Swoop", {0.0f, 0.0f});
    swoop = marks->AddComponent<BossBotSwoopMarkers>();
    swoop->swoopStart = scene.Object("Start", {0.0f, 8.0f});
    swoop->swoopMiddle = scene.Object("Middle", {-8.0f, 5.0f});
    swoop->swoopEnd = scene.Object("End", {-16.0f, 9.0f});
    swoop->bashWall = scene.Object("Wall", {-20.0f, 6.0f});
    swoop->knockedOut = scene.Object("KnockedOut", {-17.0f, 5.0f});
    swoop->afterSwoopFollowTransform = scene.Object("After", {0.0f, 12.0f});
    swoop->onPullCog.AddListener([this](bool v) { events.push_back(std::string("pull cog ") + (v ? "on" : "off")); });
    boss->onBossHurt.AddListener([this](bool v) { events.push_back(std::string("hurt ") + (v ? "on" : "off")); });
    boss->onBossHurtDone.AddListener([this](bool v) { events.push_back(std::string("done ") + (v ? "on" : "off")); });
  }
  BossBotSwoopMarkers* swoop = nullptr;
  // Filled by the swoop markers and the boss together, which lets a test compare the order of
  // events across the two.
  std::vector<std::string> events;
};

TEST(BossBotSwoop, TheCogOpensForEightSecondsOfEachTwentyOneSecondCycle) {
  SwoopScene s;
  s.boss->SwoopAttackSequence(*s.swoop);
  s.boss->SwoopAttackSequence(*s.swoop);  // ignored while the first runs
  // The approach (4 s), then two dives and a crash with their pauses (11 s).
  s.Seconds(4.0f + 10.9f);
  EXPECT_FALSE(s.boss->bossCog->isVulnerable);
  s.Seconds(0.2f);
  EXPECT_TRUE(s.boss->bossCog->isVulnerable) << "open from the crash";
  EXPECT_FALSE(s.boss->killOnEnterTrigger->enabled()) << "the shield is down while the cog is open";
  s.Seconds(7.8f);
  EXPECT_TRUE(s.boss->bossCog->isVulnerable);
  s.Seconds(0.2f);
  EXPECT_FALSE(s.boss->bossCog->isVulnerable) << "closed 8 s after the crash";
  EXPECT_TRUE(s.boss->killOnEnterTrigger->enabled());
  // The next cycle crashes 21 s after the first.
  s.Seconds(21.0f - 8.0f - 0.2f - 0.2f);
  EXPECT_FALSE(s.boss->bossCog->isVulnerable);
  s.Seconds(0.4f);
  EXPECT_TRUE(s.boss->bossCog->isVulnerable);
}

TEST(BossBotSwoop, HookingTheOpenCogCutsTheSwoopOffBeforeTheHurtAndTheCinematicEndsIt) {
  SwoopScene s;
  s.boss->SwoopAttackSequence(*s.swoop);
  // Half a second after the crash at 15 s, well inside the 8 s for which the cog stays open.
  s.Seconds(15.5f);
  ASSERT_TRUE(s.boss->bossCog->isVulnerable);
  s.boss->OnGrappleAttach(true);
  // The order matters: the swoop is cut off and reports the cog pull before the boss reports its
  // hurt.
  EXPECT_EQ(s.events, (std::vector<std::string>{"pull cog on", "hurt on"}));
  EXPECT_EQ(s.boss->movementTarget.get(), nullptr) << "the cut-off's follow point is cleared by the pull";
  s.Seconds(3.0f);
  EXPECT_EQ(s.events, (std::vector<std::string>{"pull cog on", "hurt on", "done on"}));
  EXPECT_FALSE(s.boss->bossCog->isVulnerable);
}

TEST(BossBotSwoop, ABossDestroyedDuringItsSwoopRaisesNoCogPull) {
  SwoopScene s;
  s.boss->SwoopAttackSequence(*s.swoop);
  // Past the 4 s approach but before the crash at 15 s, so the sequence is still under way when
  // the boss goes. From the Destroy call on, the test reads only its own log and no longer touches
  // the boss.
  s.Seconds(6.0f);
  engine::World::Destroy(&s.boss->gameObject());
  s.Seconds(1.0f);
  EXPECT_TRUE(s.events.empty());
}

// ApplyToApp is given no camera, so it has to reach the shake component by itself. Going off first
// and then on means the second check cannot pass on a state left over from the first.
TEST(BossBotSettings, TheScreenShakeSettingReachesTheCameraThroughTheSettingsHook) {
  level_test::LevelScene level;
  engine::GameObject* rigObject = engine::World::CreateGameObject("Main Camera");
  rigObject->AddComponent<engine::Camera>();
  rigObject->AddComponent<engine::CameraRig>();
  auto* shake = rigObject->AddComponent<engine::CameraShake>();
  SettingsData settings;
  settings.ScreenShakeEnabled = false;
  GameDataExtensionMethods::ApplyToApp(settings);
  EXPECT_FALSE(shake->enabled());
  settings.ScreenShakeEnabled = true;
  GameDataExtensionMethods::ApplyToApp(settings);
  EXPECT_TRUE(shake->enabled());
}

}  // namespace

namespace {

// Counted from the call, the first event comes between 1.9 and 2.2 s, the second shot is warming
// up at 3.2 s, its event has come by 4.7 s, and the beam is off by 5.7 s.
TEST(BossBotVolleys, AVolleyShootsEachMarkedTargetInTurnAndRaisesItsEventAfterItsShot) {
  BossScene s;
  std::vector<std::string> shot;
  std::vector<engine::Ref<BossBotShootTarget>> targets;
  for (const char* name : {"Lamp", "Crate"}) {
    // The targets stand at (6, 14) and (-6, 14), above the boss at y = 8, while the hero is below
    // it. Both beams therefore point away from the hero.
    engine::GameObject* object = s.scene.Object(name, {name[0] == 'L' ? 6.0f : -6.0f, 14.0f});
    auto* target = object->AddComponent<BossBotShootTarget>();
    // The name is captured by value because the loop variable changes; it points to a string
    // literal, so it stays valid for as long as the listener lives.
    target->onMekraShoot.AddListener([&shot, name](bool v) { shot.push_back(std::string(name) + (v ? " on" : " off")); });
    targets.emplace_back(target);
  }
  // The volley gets a copy of the list; the local one is kept to identify the current target
  // later.
  s.volley->targetsToShoot = targets;
  s.boss->FireLaser(*s.volley);
  s.Seconds(1.9f);
  EXPECT_TRUE(shot.empty()) << "a target's event comes when its shot has fired";
  s.Seconds(0.3f);
  EXPECT_EQ(shot, (std::vector<std::string>{"Lamp on"}));
  s.Seconds(1.0f);
  EXPECT_TRUE(s.boss->laserIsActive()) << "the second shot warms up after the pause";
  EXPECT_EQ(s.boss->attackTarget.get(), &targets[1]->gameObject());
  s.Seconds(1.5f);
  EXPECT_EQ(shot, (std::vector<std::string>{"Lamp on", "Crate on"}));
  s.Seconds(1.0f);
  EXPECT_FALSE(s.boss->laserIsActive());
  EXPECT_TRUE(s.health->isAlive()) << "neither shot crossed the hero";
}

}  // namespace
