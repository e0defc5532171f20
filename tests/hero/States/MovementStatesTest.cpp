/*
 * Steps a character scene at a fixed time step and checks which movement state it is in and what
 * that state does to velocity, facing, gravity, animation and the run loop sound. The tests change
 * something such as the input, the velocity or the stun time, step on and read the result. Trace
 * records the states as they change and counts landings from an animation track, so whole
 * sequences can be compared. Tables supply the cases for landing, death and the run loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBank.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/EventInstance.h"
#include "engine/audio/NullAudioBackend.h"
#include "hero/Attacks/AttackData.h"
#include "tests/hero/CharacterTestScene.h"
#include "tests/support/CaseNames.h"

using character_test::CharacterScene;
using character_test::k_Dt;
using engine::Vector2;

namespace {

// The states entered, in order, and how many landings were played, read off the land track.
struct Trace {
  // Takes the entry already on the track as seen, so a landing played before the trace began is
  // not counted.
  explicit Trace(CharacterScene& s) : landEntry(s.skeleton->state()->GetCurrent(3)) {}
  std::vector<std::string> states;
  int landings = 0;
  std::shared_ptr<engine::TrackEntry> landEntry;
  void Record(CharacterScene& s) {
    // One sample per step, added when it differs from the last: three steps of Falling give a
    // single entry, and a state entered and left within one step does not show.
    if (states.empty() || states.back() != s.State()) states.push_back(s.State());
    auto entry = s.skeleton->state()->GetCurrent(3);
    if (entry && entry != landEntry) {
      // Holding the entry keeps it alive, so a later one cannot reuse its address and be taken for
      // the same landing.
      landEntry = entry;
      if (!entry->isEmptyAnimation() && entry->animationName() == "Land") ++landings;
    }
  }
  void Run(CharacterScene& s, int steps) {
    for (int i = 0; i < steps; ++i) {
      s.Step();
      Record(s);
    }
  }
};

struct LandingCase {
  const char* name;
  float move;
  const char* landsIn;
};

void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

class MovementLanding : public ::testing::TestWithParam<LandingCase> {};

TEST_P(MovementLanding, FallingOntoFlatGroundLandsOnce) {
  const LandingCase& c = GetParam();
  CharacterScene s({0.0f, 3.0f});
  s.Floor();
  s.character->move = {c.move, 0.0f};
  Trace t(s);
  t.Run(s, 60);
  // The first sample comes after the first step, which already has the character falling, so
  // Idling does not lead the list. A bounce into another state would add entries and fail.
  EXPECT_EQ(t.states, (std::vector<std::string>{"Falling", c.landsIn})) << c.name;
  EXPECT_EQ(t.landings, 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, MovementLanding,
                         ::testing::Values(LandingCase{"without input it idles", 0.0f, "Idling"},
                                           LandingCase{"with run held it runs", 1.0f, "Running"}),
                         testsupport::NameOfCase{});

TEST(MovementStatesTest, AJumpRisesFallsAndLandsThroughThePriorityWalk) {
  CharacterScene s;
  s.Floor();
  s.Step(3);
  ASSERT_EQ(s.State(), "Idling");
  Trace t(s);
  t.Record(s);
  s.character->velocity.y = 8.0f;
  t.Run(s, 80);
  EXPECT_EQ(t.states, (std::vector<std::string>{"Idling", "Rising", "Falling", "Idling"}));
  EXPECT_EQ(t.landings, 1) << "only the landing out of Falling plays feedback";
  EXPECT_EQ(s.Track(0), "Idle");
}

TEST(MovementStatesTest, ALandingStraightOutOfRisingPlaysNoFeedback) {
  CharacterScene s;
  s.Floor();
  s.Step(3);
  ASSERT_EQ(s.State(), "Idling");
  // Still rising when the ground is under it, as on a rising platform.
  s.machine->SetState(*s.rising, InputData::EmptyInput());
  // Rising was set by hand with the character standing, so it goes to Idling with no Falling
  // between, the path on which no landing plays.
  Trace t(s);
  t.Run(s, 5);
  EXPECT_EQ(s.State(), "Idling");
  EXPECT_EQ(t.landings, 0);
}

TEST(MovementStatesTest, RunningFacesTheMoveAndTurnsBack) {
  CharacterScene s;
  s.Floor();
  s.Step(3);
  s.character->move = {-1.0f, 0.0f};
  s.Step(10);
  EXPECT_EQ(s.State(), "Running");
  EXPECT_EQ(s.Track(0), "Run");
  EXPECT_FALSE(s.character->isFacingRight);
  EXPECT_LT(s.skeleton->transform().localScale().x, 0.0f);
  EXPECT_LT(s.character->velocity.x, -5.0f);
  s.character->move = {};
  s.Step(20);
  EXPECT_EQ(s.State(), "Idling");
  EXPECT_FALSE(s.character->isFacingRight) << "standing still keeps the facing";
}

TEST(MovementStatesTest, SteepGroundSlipsDownhillWhateverTheInput) {
  std::vector<float> speeds[2];
  const float inputs[2] = {0.0f, 1.0f};
  // A fresh scene for each input, alike up to the moment of slipping; the input is given only
  // then, so any difference in speed comes from it.
  for (int run = 0; run < 2; ++run) {
    CharacterScene s({0.0f, 2.0f});
    s.Ramp(65.0f);  // rising to the right: downhill is to the left
    ASSERT_TRUE(s.StepUntil([&] { return s.State() == "Slipping"; }, 100)) << s.State();
    s.character->move = {inputs[run], 0.0f};  // uphill
    for (int i = 0; i < 10; ++i) {
      s.Step();
      ASSERT_EQ(s.State(), "Slipping");
      speeds[run].push_back(s.character->velocity.x);
    }
    EXPECT_FALSE(s.character->isFacingRight) << "faces downhill, input " << inputs[run];
    EXPECT_LT(s.character->velocity.x, 0.0f);
    EXPECT_EQ(s.Track(0), "Slip");
    EXPECT_NEAR(s.skeleton->transform().localRotation(), 0.0f, 1e-3f) << "stays upright";
  }
  ASSERT_EQ(speeds[0].size(), speeds[1].size());
  for (std::size_t i = 0; i < speeds[0].size(); ++i) EXPECT_NEAR(speeds[0][i], speeds[1][i], 1e-5f) << "step " << i;
}

TEST(MovementStatesTest, TheLongIdleStartsAfterAMinuteInOneStay) {
  CharacterScene s;
  s.Floor();
  s.Step(2);
  ASSERT_EQ(s.State(), "Idling");
  s.Step(2993);  // 59.9 s with the step that entered
  EXPECT_EQ(s.Track(0), "Idle");
  // 2995 steps of 0.02 s have passed; six more make 3001, or 60.02 s, just over the minute.
  s.Step(6);
  EXPECT_EQ(s.Track(0), "LongIdle");
  EXPECT_TRUE(s.idling->longIdleFlag);
  s.character->move = {1.0f, 0.0f};
  s.Step();
  ASSERT_EQ(s.State(), "Running");
  EXPECT_FALSE(s.idling->longIdleFlag);
  s.character->move = {};
  s.Step(40);
  ASSERT_EQ(s.State(), "Idling");
  EXPECT_EQ(s.Track(0), "Idle");
  // The 40 steps since the input was let go hold at most 0.8 s of idling, so a timer under 1 must
  // have been set back.
  EXPECT_LT(s.idling->longIdleTimer, 1.0f) << "the count starts again";
}

struct DeathCase {
  const char* name;
  float height;
  bool grounded;
};

void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

class MovementDeath : public ::testing::TestWithParam<DeathCase> {};

TEST_P(MovementDeath, TheBodyVanishesAtOnceAndPlaysTheDeathOnlyOnTheGround) {
  const DeathCase& c = GetParam();
  CharacterScene s({0.0f, c.height});
  s.Floor();
  s.Step(3);
  ASSERT_EQ(s.actor->isGrounded(), c.grounded);
  // A speed to lose, so that the zero velocity checked below is the death's doing.
  s.character->velocity.x = 3.0f;
  s.health->Hurt(100);
  s.Step();
  EXPECT_EQ(s.State(), "Dead") << c.name;
  EXPECT_FALSE(s.skeleton->gameObject().activeSelf()) << c.name;
  EXPECT_EQ(s.Track(0) == "Death", c.grounded) << c.name;
  EXPECT_FALSE(s.character->gravityEnabled());
  EXPECT_EQ(s.character->velocity, Vector2{});
  s.Step(5);
  EXPECT_EQ(s.State(), "Dead");
  // 1.3 is 0.8 s of animation plus 0.5 s. It applies to the airborne case too, where the animation
  // is not played, and must still read 1.3 after the five further steps.
  EXPECT_NEAR(s.health->timeUntilDespawn, 1.3f, 1e-5f) << "the death animation plus half a second";
}

INSTANTIATE_TEST_SUITE_P(Table, MovementDeath,
                         ::testing::Values(DeathCase{"dying on the ground plays it", 0.51f, true}, DeathCase{"dying in the air plays none", 20.0f, false}),
                         testsupport::NameOfCase{});

TEST(MovementStatesTest, AnElectricStunShakesInPlaceThenThrowsBack) {
  CharacterScene s({0.0f, 20.0f});
  s.Step();
  auto zap = std::make_shared<AttackData>();
  zap->attackType = AttackData::AttackType::ELECTRIC;
  zap->knockback = {5.0f, 3.0f};
  s.character->lastHurt = zap;
  s.character->lastHurtVector = {-1.0f, 0.0f};
  // Five steps of 0.02 s: the step that enters Stunned is the first, the four below finish the
  // count, and the one after them leaves the state.
  s.character->stunTime = 0.1f;
  s.character->velocity = {2.0f, -4.0f};
  s.Step();
  ASSERT_EQ(s.State(), "Stunned");
  EXPECT_EQ(s.character->inputData.GetInputDisables(), InputData::INPUT_TYPE_ALL);
  EXPECT_FALSE(s.character->gravityEnabled());
  EXPECT_EQ(s.character->velocity, Vector2{});
  EXPECT_EQ(s.Track(0), "Zap");
  const engine::Vector3 shake = s.skeleton->transform().localPosition();
  EXPECT_LE(std::hypot(shake.x, shake.y), 0.1f + 1e-5f);
  s.Step(4);  // the count reaches 0 in this step: thrown back
  // Exactly 0, not a rounding remainder of repeated subtraction.
  EXPECT_EQ(s.character->stunTime, 0.0f);
  // The hurt vector's x of -1 turns the knockback's 5 into -5, while its upward 3 is kept.
  EXPECT_EQ(s.character->velocity, (Vector2{-5.0f, 3.0f}));
  s.Step();
  // Leaving undoes what the stun set: gravity, input, the pending hurt and the skeleton's offset.
  EXPECT_NE(s.State(), "Stunned");
  EXPECT_TRUE(s.character->gravityEnabled());
  EXPECT_EQ(s.character->lastHurt, nullptr);
  EXPECT_EQ(s.character->inputData.GetInputDisables(), InputData::INPUT_TYPE_NONE);
  EXPECT_EQ(s.skeleton->transform().localPosition(), engine::Vector3{});
}

TEST(MovementStatesTest, AStunWithoutAHurtJustHolds) {
  CharacterScene s;
  s.Floor();
  s.Step(2);
  s.character->stunTime = 0.05f;
  s.Step();
  ASSERT_EQ(s.State(), "Stunned");
  EXPECT_EQ(s.Track(0), "Dizzy");
  EXPECT_TRUE(s.character->gravityEnabled());
  // The 0.05 s run out in the third step of the stun (0.03, 0.01, 0), so the fourth, the last of
  // these three, is the one that returns to Idling.
  s.Step(3);
  EXPECT_EQ(s.State(), "Idling");
}

}  // namespace

namespace {

constexpr const char* k_LoopBank = R"({
  "buses": ["bus:/SFX"],
  "sounds": {"loop": {"tone": {"duration": 1}}},
  "events": {"event:/Hero/Run": {"bus": "bus:/SFX", "sound": "loop", "loop": true,
                                 "parameters": {"MoveSpeed": {"min": 0, "max": 1, "default": 0}}}}
})";

struct MoveSpeedCase {
  const char* name;
  float input;
  float settleAt;  // the run speed while the speed settles; then the run speed drops to 6
  float expected;
};

void PrintTo(const MoveSpeedCase& c, std::ostream* os) { *os << c.name; }

class MovementRunLoop : public ::testing::TestWithParam<MoveSpeedCase> {};

TEST_P(MovementRunLoop, TheRunLoopFollowsTheSpeed) {
  const MoveSpeedCase& c = GetParam();
  CharacterScene s;
  engine::AudioSystem::Install(s.scene.engine, engine::AudioBank::Parse(k_LoopBank, ".", "test bank"),
                               std::make_unique<engine::NullAudioBackend>());
  s.running->runSound = "event:/Hero/Run";
  s.Floor();
  s.Step(3);
  s.character->maxRunSpeed = c.settleAt;
  s.character->move = {c.input, 0.0f};
  s.Step(30);
  // With half input the speed is 3, and 3 / 6 gives 0.5. With full input it has settled at 7, and
  // 7 / 6 would be about 1.17; the value must stop at 1, the top of the parameter's range in the
  // bank.
  s.character->maxRunSpeed = 6.0f;
  s.Step();
  ASSERT_EQ(s.State(), "Running");
  ASSERT_TRUE(s.running->runLoop.IsValid());
  EXPECT_NEAR(s.running->runLoop.GetParameterByName("MoveSpeed"), c.expected, 1e-3f);
  s.character->move = {};
  s.Step(30);
  EXPECT_EQ(s.State(), "Idling");
  EXPECT_FALSE(s.running->runLoop.IsValid()) << "released on leaving";
}

INSTANTIATE_TEST_SUITE_P(Table, MovementRunLoop,
                         ::testing::Values(MoveSpeedCase{"half input plays at half speed", 0.5f, 6.0f, 0.5f},
                                           MoveSpeedCase{"full input plays at full speed", 1.0f, 7.0f, 1.0f}),
                         testsupport::NameOfCase{});

}  // namespace
