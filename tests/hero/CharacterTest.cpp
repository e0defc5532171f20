/*
 * Exercises a Character inside a CharacterScene: hits, facing, ground and air movement, leaning on
 * slopes, input disables, teleport and reset. The tests set the scene's move input or call the
 * character directly, advance it with Step or with engine frames, and then read velocity, state
 * name, animation tracks and health. Scenes that start high up without a floor keep the ground out
 * of the result. The parameterized suites take rows from tables and name each case by its text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/LogCapture.h"
#include "hero/Attacks/AttackData.h"
#include "hero/Attributes/IWhipHook.h"
#include "tests/hero/CharacterTestScene.h"
#include "tests/support/CaseNames.h"

using character_test::CharacterScene;
using character_test::k_Dt;
using engine::Vector2;

namespace {

// Builds a fresh attack for each call, so no two table rows share one.
std::shared_ptr<AttackData> Attack(int damage, Vector2 knockback,
                                   AttackData::AttackType type = AttackData::AttackType::NORMAL) {
  auto attack = std::make_shared<AttackData>();
  attack->damage = damage;
  attack->knockback = knockback;
  attack->attackType = type;
  return attack;
}

// One row of the hit table: the attack and the conditions it meets, then the state expected right
// after the hit, before a step has run.
struct HitCase {
  const char* name;
  std::shared_ptr<AttackData> attack;
  Vector2 hitVector;
  float multiplier;
  bool receiverOn;
  int health;           // after the hit, from 20
  Vector2 velocity;     // after the hit, from (1, 1)
  bool hurtAnimation;
};

// GoogleTest finds this by argument type and prints the row's name instead of its raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class CharacterHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(CharacterHit, DamageAnimationAndKnockBack) {
  const HitCase& c = GetParam();
  CharacterScene s({0.0f, 50.0f});
  s.character->knockbackMultiplier = c.multiplier;
  s.receiver->SetEnabled(c.receiverOn);
  s.character->velocity = {1.0f, 1.0f};
  // Goes through the receiver, so a row with the receiver off covers the whole path from hit to
  // character. No step follows, which keeps gravity out of the expected velocity.
  s.receiver->Hit(c.attack, c.hitVector);
  EXPECT_EQ(s.health->currentHealth(), c.health) << c.name;
  EXPECT_NEAR(s.character->velocity.x, c.velocity.x, 1e-6f) << c.name;
  EXPECT_NEAR(s.character->velocity.y, c.velocity.y, 1e-6f) << c.name;
  EXPECT_EQ(s.Track(10) == "Hurt", c.hurtAnimation) << c.name;
}

// Only the sign of the hit vector counts for the throw: -2 with knock-back 5 gives -5, not -10. An
// axis with knock-back 0 keeps its old speed, so {5, 0} leaves y at 1. Multiplier 2 turns {5, 3}
// into {10, 6}, and that row's damage of 0 still plays the hurt animation. The killing row deals
// 40 against 20 health, which ends at 0.
INSTANTIATE_TEST_SUITE_P(
    Table, CharacterHit,
    ::testing::Values(
        HitCase{"knocked back against the hit's side", Attack(3, {5, 3}), {-2, 0}, 1, true, 17, {-5, 3}, true},
        HitCase{"only the axes the attack names", Attack(3, {5, 0}), {2, 0}, 1, true, 17, {5, 1}, true},
        HitCase{"multiplier scales", Attack(0, {5, 3}), {2, 0}, 2, true, 20, {10, 6}, true},
        HitCase{"multiplier 0 turns knock-back off", Attack(3, {5, 3}), {2, 0}, 0, true, 17, {1, 1}, true},
        HitCase{"electric hits only damage", Attack(3, {5, 3}, AttackData::AttackType::ELECTRIC), {-2, 0}, 1, true, 17,
                {1, 1}, false},
        HitCase{"a disabled receiver blocks everything", Attack(3, {5, 3}), {-2, 0}, 1, false, 20, {1, 1}, false},
        HitCase{"a killing hit still throws back", Attack(40, {5, 3}), {-2, 0}, 1, true, 0, {-5, 3}, true}),
    testsupport::NameOfCase{});

TEST(CharacterTest, InvincibleOrDeadCharactersTakeNoHit) {
  CharacterScene s({0.0f, 50.0f});
  s.health->SetIsInvincible(true);
  s.character->Hit(nullptr, Attack(3, {5, 3}), {1, 0});
  EXPECT_EQ(s.health->currentHealth(), 20);
  // A refused hit must not be remembered as the last one either.
  EXPECT_EQ(s.character->lastHurt, nullptr);
  s.health->SetIsInvincible(false);
  s.health->SetCurrentHealth(0);
  // Zeroed so that speed found after the next hit could only come from that hit.
  s.character->velocity = {};
  s.character->Hit(nullptr, Attack(3, {5, 3}), {1, 0});
  EXPECT_EQ(s.character->velocity.x, 0.0f) << "a dead character is not thrown about";
  EXPECT_EQ(s.Track(10), "");
}

TEST(CharacterTest, ElectrocuteHitsFromBehind) {
  CharacterScene s({0.0f, 50.0f});
  s.character->electricAttack = Attack(2, {4, 0}, AttackData::AttackType::ELECTRIC);
  s.character->electrocute();
  EXPECT_EQ(s.health->currentHealth(), 18);
  // Facing right, a hit vector of -1 points to the back; after the turn to the left the back is at
  // +1.
  EXPECT_EQ(s.character->lastHurtVector.x, -1.0f);
  s.character->FaceRight(false);
  s.character->electrocute();
  EXPECT_EQ(s.character->lastHurtVector.x, 1.0f);
  engine::LogCapture log;
  s.character->electricAttack.reset();
  s.character->electrocute();  // no attack authored: logged, no damage
  // Two shocks of 2 damage took 20 down to 16; the third call, with no attack set, takes nothing.
  EXPECT_EQ(s.health->currentHealth(), 16);
  EXPECT_FALSE(log.Entries().empty());
}

TEST(CharacterTest, FacingFlipsTheSkeletonOnceWithTheTurn) {
  CharacterScene s({0.0f, 50.0f});
  EXPECT_TRUE(s.character->isFacingRight);
  s.character->FaceRight(false);
  EXPECT_FALSE(s.character->isFacingRight);
  EXPECT_EQ(s.skeleton->transform().localScale().x, -1.0f);
  EXPECT_EQ(s.Track(5), "Turn_Idle");
  // Emptying the track makes a second turn visible, since the first turn's animation would
  // otherwise still be there.
  s.skeleton->state()->ClearTrack(5);
  s.character->FaceRight(false);
  EXPECT_EQ(s.Track(5), "") << "already facing left: no turn";
  EXPECT_EQ(s.skeleton->transform().localScale().x, -1.0f);
  // Default input has no movement, so it carries no direction to face.
  InputData still;
  s.character->FaceRight(still);
  EXPECT_FALSE(s.character->isFacingRight) << "no move input keeps the facing";
}

TEST(CharacterTest, GroundSpeedSmoothsToTheTargetWithoutOvershoot) {
  CharacterScene s;
  s.Floor();
  s.Step(3);
  ASSERT_EQ(s.State(), "Idling");
  s.character->move = {1.0f, 0.0f};
  float peak = 0.0f;
  // 25 steps of 0.02 s are half a second, and step index 9 is the tenth, at 0.2 s. The peak is
  // kept over the whole run because an overshoot could be gone again by the last step.
  for (int i = 0; i < 25; ++i) {
    s.Step();
    peak = std::max(peak, s.character->velocity.x);
    if (i == 9) {
      EXPECT_GT(s.character->velocity.x, 5.0f) << "most of the way after 0.2 s";
    }
  }
  EXPECT_EQ(s.State(), "Running");
  EXPECT_LE(peak, 6.0f);
  EXPECT_NEAR(s.character->velocity.x, 6.0f, 0.05f);
  s.character->move = {};
  // Starts at the running speed so that the minimum can only fall; a value below 0 would mean the
  // character went backwards while stopping.
  float low = 6.0f;
  for (int i = 0; i < 25; ++i) {
    s.Step();
    low = std::min(low, s.character->velocity.x);
  }
  EXPECT_EQ(s.State(), "Idling");
  EXPECT_GE(low, 0.0f) << "stopping never turns back";
  EXPECT_NEAR(s.character->velocity.x, 0.0f, 0.05f);
}

struct AirCase {
  const char* name;
  float start;
  float input;
  // Multiplied by k_Dt before the comparison, so -18 stands for a speed 0.36 lower after one step.
  float perStep;  // the change of speed per step while it is above 6 (or braking)
};

void PrintTo(const AirCase& c, std::ostream* os) { *os << c.name; }

class CharacterAir : public ::testing::TestWithParam<AirCase> {};

TEST_P(CharacterAir, AirControlKeepsALaunchAndBrakes) {
  const AirCase& c = GetParam();
  CharacterScene s({0.0f, 500.0f});
  s.Step();
  ASSERT_EQ(s.State(), "Falling");
  // Set after the first step, once the character is falling, so a single step of air control is
  // measured from a known speed.
  s.character->velocity.x = c.start;
  s.character->move = {c.input, 0.0f};
  s.Step();
  EXPECT_NEAR(s.character->velocity.x, c.start + c.perStep * k_Dt, 1e-4f) << c.name;
}

// Braking at -98 is the decay of 18 and the input's 80 together: 12 becomes 10.04 after a step. In
// the last row half input aims for a speed of 3, so from 2.9 only 0.1 may be added; dividing by
// k_Dt cancels the multiplication in the test.
INSTANTIATE_TEST_SUITE_P(Table, CharacterAir,
                         ::testing::Values(AirCase{"fast launch with its own input only decays", 12, 1, -18},
                                           AirCase{"fast launch without input decays", 12, 0, -18},
                                           AirCase{"input against it brakes hard", 12, -1, -98},
                                           AirCase{"from rest accelerates", 0, 1, 80},
                                           AirCase{"half input tops out at half speed", 2.9f, 0.5f, 0.1f / k_Dt}),
                         testsupport::NameOfCase{});

TEST(CharacterTest, FastAirSpeedDecaysToTheLimitAndStays) {
  CharacterScene s({0.0f, 500.0f});
  s.Step();
  s.character->velocity.x = 12.0f;
  s.character->move = {1.0f, 0.0f};
  s.Step(10);
  // Ten steps take off 3.6, leaving 8.4.
  EXPECT_NEAR(s.character->velocity.x, 12.0f - 10 * 18 * k_Dt, 1e-3f);
  // The remaining 2.4 is used up in seven steps at 0.36 each, so the other steps show that the
  // speed stays at 6.
  s.Step(40);
  EXPECT_NEAR(s.character->velocity.x, 6.0f, 1e-3f) << "friction and input balance at the limit";
}

struct TiltCase {
  const char* name;
  float slope;
  float expected;
};

void PrintTo(const TiltCase& c, std::ostream* os) { *os << c.name; }

class CharacterTilt : public ::testing::TestWithParam<TiltCase> {};

TEST_P(CharacterTilt, SkeletonLeansWithTheGroundUpToTheLimit) {
  const TiltCase& c = GetParam();
  CharacterScene s({0.0f, 2.0f});
  s.actor->maxStableSlopeAngle = 70.0f;  // both slopes are ground to stand on
  s.Ramp(c.slope);
  ASSERT_TRUE(s.StepUntil([&] { return s.State() == "Idling"; }));
  // Gives the lean 0.8 s to settle after landing.
  s.Step(40);
  EXPECT_NEAR(s.skeleton->transform().localRotation(), c.expected, 0.05f) << c.name;
  const engine::Vector3 p = s.skeleton->transform().localPosition();
  // Converts degrees to radians.
  const float r = c.slope * 0.017453292519943295f;
  // Turning the feet about a point one unit above them moves them by sin and 1 - cos of the angle:
  // at 30 degrees 0.5 and 0.134. The offset follows the slope and not the capped lean, so at 60
  // degrees it is 0.866 and 0.5 although the skeleton leans 45.
  EXPECT_NEAR(p.x, std::sin(r), 1e-3f) << "the pivot moves so the body turns about a point above the feet";
  EXPECT_NEAR(p.y, 1.0f - std::cos(r), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, CharacterTilt,
                         ::testing::Values(TiltCase{"30 degrees leans 30", 30.0f, 30.0f}, TiltCase{"60 degrees stops at 45", 60.0f, 45.0f}),
                         testsupport::NameOfCase{});

TEST(CharacterTest, WithoutGravityTheSkeletonTurnsFullyToTheTarget) {
  CharacterScene s({0.0f, 50.0f});
  s.Step();
  s.machine->SetEnabled(false);
  s.character->SetGravityEnabled(false);
  s.character->UpdateBehaviour(k_Dt);  // sets the step length used by the tilt
  // The calls come without steps between them, so each turns by the step length stored just above.
  // A normal pointing down and to the left lies 135 degrees counter-clockwise from up, well past
  // the 45 degrees that limit the lean on the ground.
  for (int i = 0; i < 60; ++i) s.character->RotateToNormal(engine::Vector3{-1.0f, -1.0f, 0.0f});
  EXPECT_NEAR(s.skeleton->transform().localRotation(), 135.0f, 0.05f);
}

TEST(CharacterTest, TemporaryDisablesStackAndRestoreTheMaskBefore) {
  CharacterScene s({0.0f, 50.0f});
  Character& c = *s.character;
  c.DisableInputTemp(InputData::INPUT_TYPE_ALL);
  c.DisableInputTemp(InputData::INPUT_TYPE_X);
  // The second disable replaces the first instead of adding to it: the mask is X alone. One enable
  // then returns to the mask from before both.
  EXPECT_EQ(c.inputData.GetInputDisables(), InputData::INPUT_TYPE_X);
  c.EnableInputFromTemp();
  EXPECT_EQ(c.inputData.GetInputDisables(), InputData::INPUT_TYPE_NONE);
  // A lasting disable survives a temporary one and its undoing.
  c.SetInputEnabled(InputData::INPUT_TYPE_AIMX, false);
  c.EnableInputFromTemp();
  EXPECT_EQ(c.inputData.GetInputDisables(), InputData::INPUT_TYPE_AIMX) << "nothing to restore";
  c.DisableInputTemp(InputData::INPUT_TYPE_ALL);
  c.DisableInputTemp(InputData::INPUT_TYPE_Y);
  // The lasting AIMX stays under the temporary Y, while the earlier temporary ALL has been taken
  // back.
  EXPECT_EQ(c.inputData.GetInputDisables(), InputData::INPUT_TYPE_AIMX | InputData::INPUT_TYPE_Y);
  c.EnableInputFromTemp();
  EXPECT_EQ(c.inputData.GetInputDisables(), InputData::INPUT_TYPE_AIMX);
}

TEST(CharacterTest, TimedDisableEndsOnGameTimeAndYieldsToANewOne) {
  CharacterScene s({0.0f, 50.0f});
  Character& c = *s.character;
  c.DisableInputForDuration(0.5f, InputData::INPUT_TYPE_X);
  // 20 frames are 0.4 s, short of the 0.5 s asked for.
  for (int i = 0; i < 20; ++i) s.scene.engine.Frame(k_Dt);
  EXPECT_EQ(c.inputData.GetInputDisables(), InputData::INPUT_TYPE_X);
  c.DisableInputTemp(InputData::INPUT_TYPE_Y);  // stops the timer, restoring first
  EXPECT_EQ(c.inputData.GetInputDisables(), InputData::INPUT_TYPE_Y);
  // Carries the clock to 0.8 s, past the end of the stopped timer, which would have cleared Y had
  // it still been running.
  for (int i = 0; i < 20; ++i) s.scene.engine.Frame(k_Dt);
  EXPECT_EQ(c.inputData.GetInputDisables(), InputData::INPUT_TYPE_Y) << "the stopped timer restores nothing";
  c.EnableInputFromTemp();
  c.DisableInputForDuration(0.3f, InputData::INPUT_TYPE_ALL);
  // 0.4 s is beyond the 0.3 s duration, so this timer runs out by itself.
  for (int i = 0; i < 20; ++i) s.scene.engine.Frame(k_Dt);
  EXPECT_EQ(c.inputData.GetInputDisables(), InputData::INPUT_TYPE_NONE);
}

// A hook target that only has to exist.
class HeldThing : public engine::Component, public IWhipHook {
 public:
  // The interface and Component both declare these two accessors, so the interface's versions are
  // forwarded to the component's.
  engine::GameObject& gameObject() const override { return Component::gameObject(); }
  engine::Transform& transform() const override { return Component::transform(); }
  bool whipAttached() const override { return true; }
  void SetWhipAttached(bool) override {}
  WhipHookType GetWhipHookType() override { return WhipHookType::PullObject; }
  engine::Vector3 GetAttachPoint() override { return {}; }
  void AttachWhip(Hero&) override {}
  void UpdateWhip(Hero&) override {}
  void DetachWhip(Hero&) override {}
};

TEST(CharacterTest, TeleportAndResetClearWhatTheCharacterWasDoing) {
  CharacterScene s({0.0f, 50.0f});
  s.Step(5);
  ASSERT_EQ(s.State(), "Falling");
  auto* thing = s.scene.Object("anchor", {3, 3})->AddComponent<HeldThing>();
  s.character->currentAnchor = engine::Ref<IWhipHook>(thing, thing);
  // Moves and turns the skeleton out of its rest pose, so the zeros checked after the teleport
  // prove that it was put back.
  s.skeleton->transform().SetLocalPosition({0.3f, 0.2f, 0.0f});
  s.skeleton->transform().SetLocalRotation(20.0f);
  // There is no floor in this scene, so the grounded state below can come only from the teleport
  // itself.
  s.character->TeleportToPosition({4.0f, 0.51f, 0.0f});
  EXPECT_EQ(s.character->currentAnchor, nullptr);
  EXPECT_EQ(s.character->velocity, Vector2{});
  EXPECT_TRUE(s.actor->isGrounded()) << "forced grounded";
  EXPECT_EQ(s.actor->position().x, 4.0f);
  EXPECT_EQ(s.State(), "Idling");
  EXPECT_EQ(s.skeleton->transform().localRotation(), 0.0f);
  EXPECT_EQ(s.skeleton->transform().localPosition(), engine::Vector3{});

  // Changes facing, stun, health, the skeleton's active flag and the input mask before the reset;
  // the first four must return to their starting values.
  s.character->FaceRight(false);
  s.character->stunTime = 2.0f;
  s.health->SetCurrentHealth(3);
  s.skeleton->gameObject().SetActive(false);
  s.character->inputData.DisableInput(InputData::INPUT_TYPE_AIMY);
  s.character->Reset();
  EXPECT_TRUE(s.character->isFacingRight);
  EXPECT_EQ(s.skeleton->transform().localScale().x, 1.0f);
  EXPECT_EQ(s.character->stunTime, 0.0f);
  EXPECT_EQ(s.health->currentHealth(), 20);
  EXPECT_TRUE(s.skeleton->gameObject().activeSelf());
  EXPECT_EQ(s.character->inputData.GetInputDisables(), InputData::INPUT_TYPE_AIMY) << "the mask survives a reset";
}

}  // namespace
