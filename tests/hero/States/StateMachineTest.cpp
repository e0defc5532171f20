/*
 * Tests the state machine with scripted states whose conditions read a plain Body the test fills
 * in and whose calls go to a journal. The states carry the priority rows of StateTransitionTable,
 * so the walk is checked against the order the table gives. Build puts the machine and the states
 * on one object and runs a frame, which registers the states and enters Idling. A test then forces
 * a starting state if it needs one, sets body and input, steps, and compares the current state or
 * the journal.
 */
#include "hero/States/StateMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/World.h"
#include "hero/InputData.h"
#include "hero/States/AState.h"
#include "hero/States/StateTransitionTable.h"
#include "tests/support/CaseNames.h"

namespace {

// What the states' tests read, standing in for the character.
struct Body {
  // The defaults are a healthy hero standing on flat stable ground, so with empty input Idling's
  // test holds and no other does.
  int health = 20;
  float stunTime = 0.0f;
  bool grounded = true;
  bool stable = true;
  float slopeAngle = 0.0f;
  float velocityY = 0.0f;
  bool anchor = false;
  bool attackOnPress = false;
};

struct Journal {
  std::vector<std::string> calls;
  // Kept as addresses to tell which InputData was handed in, the step's or the shared empty one;
  // they are compared, not read through.
  const InputData* lastEnterInput = nullptr;
  const InputData* lastExitInput = nullptr;
};

// Each instantiation is its own run-time type, as each hero state is.
template <int N>
class ScriptedState : public AState {
 public:
  std::string key;
  std::vector<std::string> row;
  std::function<bool(const InputData&)> test = [](const InputData&) { return false; };
  Journal* journal = nullptr;

  const std::vector<std::string>& stateChangePriority() const override { return row; }
  std::string GetStateChangeType() const override { return key; }
  bool Reason(const InputData& input) override {
    // Noted before the test is run, so the journal shows refused tests too and gives the exact
    // length of the walk.
    note("test " + key);
    return test(input);
  }
  void EnterState(const InputData& input) override {
    note("enter " + key);
    if (journal) journal->lastEnterInput = &input;
  }
  void PerformState(const InputData& /*input*/) override { note("perform " + key); }
  void ExitState(const InputData& input) override {
    note("exit " + key);
    if (journal) journal->lastExitInput = &input;
  }

 private:
  void note(std::string text) {
    if (journal) journal->calls.push_back(std::move(text));
  }
};

class StateMachineTest : public ::testing::Test {
 protected:
  // Builds the hero's object with the machine and the named states, as a template would, and
  // lets the scene start.
  void Build(const std::vector<std::string>& states) {
    engine::Engine::Current().objects().BeginBatch();
    object_ = engine::World::CreateGameObject("hero");
    machine_ = object_->AddComponent<StateMachine>();
    for (const std::string& name : states) add(name);
    engine::Engine::Current().objects().EndBatch();
    engine_.Frame(1.0 / 60);
    journal_.calls.clear();
  }

  // Each N makes a separate type with its own component on the object, which is how one test can
  // put two states under the same key. The fields are filled inside the open batch, before the
  // machine asks for the key.
  template <int N>
  void addAs(const std::string& key, const std::vector<std::string>& row, std::function<bool(const InputData&)> test) {
    auto* state = object_->AddComponent<ScriptedState<N>>();
    state->key = key;
    state->row = row;
    state->test = std::move(test);
    state->journal = &journal_;
  }

  // The hero's states with the tests of the transition table, read from the body.
  void add(const std::string& name) {
    using T = StateTransitionTable;
    // The lambdas refer to the fixture's body_, not to this local name, so a body assigned after
    // Build is what the tests read in the next step.
    Body& b = body_;
    if (name == "Idling") addAs<0>(name, T::Idling, [&b](const InputData&) { return b.grounded && b.stable; });
    if (name == "Running") {
      addAs<1>(name, T::Running, [&b](const InputData& in) { return b.grounded && b.stable && in.moveAxis.x != 0.0f; });
    }
    if (name == "Falling") addAs<2>(name, T::Falling, [&b](const InputData&) { return !b.grounded; });
    // Rising holds only where Falling does as well, so a row that has both needs Rising first.
    if (name == "Rising") addAs<3>(name, T::Rising, [&b](const InputData&) { return b.velocityY > 0.0f && !b.grounded; });
    if (name == "Slipping") {
      addAs<4>(name, T::Slipping, [&b](const InputData&) { return b.grounded && !b.stable && b.slopeAngle < 80.0f; });
    }
    if (name == "Stunned") addAs<5>(name, T::Stunned, [&b](const InputData&) { return b.stunTime > 0.0f; });
    // Shares the button with Attacking; which of them wins is up to the row.
    if (name == "GrappleStart") addAs<6>(name, T::GrappleStart, [](const InputData& in) { return in.NormalAttack; });
    if (name == "GrappleAttach") addAs<7>(name, T::GrappleAttach, [&b](const InputData&) { return b.anchor; });
    if (name == "Dead") addAs<8>(name, T::Dead, [&b](const InputData&) { return b.health <= 0; });
    if (name == "Interacting") addAs<9>(name, T::Interacting, [](const InputData& in) { return in.isInteracting; });
    if (name == "Attacking") {
      addAs<10>(name, T::Attacking, [&b](const InputData& in) { return b.attackOnPress && in.NormalAttack; });
    }
  }

  std::string Current() const { return machine_->currentState ? machine_->currentState->GetStateChangeType() : "none"; }
  // Goes straight to SetState, past the walk and the tests, so a starting state need not fit the
  // body. at() throws if the key was not registered.
  void Enter(const std::string& key) { machine_->SetState(*machine_->tryStateChangeDels.at(key).second, input_); }
  void Step() { machine_->UpdateStateMachine(input_); }

  engine::Engine engine_;
  engine::GameObject* object_ = nullptr;
  StateMachine* machine_ = nullptr;
  Body body_;
  InputData input_;
  Journal journal_;
};

// Attacking is left out, so its entry in a row meets no state; the walk cases that want it add it.
// The order here has no say in priority, which comes from the rows.
const std::vector<std::string> k_AllStates{"Idling",       "Running",       "Falling", "Rising",
                                           "Slipping",     "Stunned",       "GrappleStart",
                                           "GrappleAttach", "Dead",         "Interacting"};

// Sets the object up without Build, because Build already runs the first frame and the check
// before it would come too late.
TEST_F(StateMachineTest, SceneStartRegistersEveryStateAndEntersIdlingWithTheEmptySnapshot) {
  Journal early;
  engine::Engine::Current().objects().BeginBatch();
  object_ = engine::World::CreateGameObject("hero");
  machine_ = object_->AddComponent<StateMachine>();
  add("Idling");
  add("Falling");
  engine::Engine::Current().objects().EndBatch();
  EXPECT_EQ(Current(), "none") << "nothing is entered before the scene starts";
  engine_.Frame(1.0 / 60);

  EXPECT_EQ(machine_->tryStateChangeDels.size(), 2u);
  EXPECT_EQ(Current(), "Idling");
  EXPECT_EQ(machine_->previousState, machine_->defaultState);
  EXPECT_EQ(journal_.calls, (std::vector<std::string>{"enter Idling"}));
  EXPECT_EQ(journal_.lastEnterInput, &InputData::EmptyInput());
}

struct WalkCase {
  const char* name;
  const char* from;
  Body body;
  bool press;
  float moveX;
  const char* to;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class StateMachineWalk : public StateMachineTest, public ::testing::WithParamInterface<WalkCase> {};

Body Airborne(float vy) {
  Body b;
  b.grounded = false;
  b.stable = false;
  b.velocityY = vy;
  return b;
}

TEST_P(StateMachineWalk, FirstHoldingTestInTheCurrentRowWins) {
  const WalkCase& c = GetParam();
  std::vector<std::string> states = k_AllStates;
  if (c.body.attackOnPress) states.push_back("Attacking");
  Build(states);
  Enter(c.from);
  body_ = c.body;
  input_.NormalAttack = c.press;
  input_.moveAxis.x = c.moveX;
  Step();
  EXPECT_EQ(Current(), c.to) << c.name;
}

Body Dead() {
  Body b;
  b.health = 0;
  return b;
}
Body Stunned() {
  Body b;
  b.stunTime = 0.5f;
  return b;
}
// Still grounded but unstable, so neither Idling nor Running holds. At 60 Slipping's test holds;
// at 80 the bound is not met, no test holds and the state stays as it was.
Body Slope(float angle) {
  Body b;
  b.stable = false;
  b.slopeAngle = angle;
  return b;
}
Body Hooked(float vy) {
  Body b = Airborne(vy);
  b.anchor = true;
  return b;
}
Body AttackingHero(Body b) {
  b.attackOnPress = true;
  return b;
}
// Healthy again, so Dead's own test fails, and Falling's holds; the case still expects Dead, which
// is left by way of stable ground.
Body RestoredButAirborne() {
  Body b = Airborne(0.0f);
  b.health = 20;
  return b;
}

// Each case has a single step to reach its result. In the death case health is 0 while the press
// and the movement also satisfy GrappleStart, Running and Idling, so the result rests on the row's
// order alone.
INSTANTIATE_TEST_SUITE_P(
    Table, StateMachineWalk,
    ::testing::Values(
        WalkCase{"idle walks off a ledge", "Idling", Airborne(0.0f), false, 0.0f, "Falling"},
        WalkCase{"idle jumps up", "Idling", Airborne(3.0f), false, 0.0f, "Rising"},
        WalkCase{"idle starts running", "Idling", Body{}, false, 1.0f, "Running"},
        WalkCase{"running stops", "Running", Body{}, false, 0.0f, "Idling"},
        WalkCase{"death outranks everything", "Rising", Dead(), true, 1.0f, "Dead"},
        WalkCase{"stun outranks the throw", "Idling", Stunned(), true, 0.0f, "Stunned"},
        WalkCase{"steep unstable ground slips", "Idling", Slope(60.0f), false, 0.0f, "Slipping"},
        WalkCase{"a wall of 80 degrees does not slip", "Idling", Slope(80.0f), false, 0.0f, "Idling"},
        WalkCase{"a press on the ground throws", "Idling", Body{}, true, 0.0f, "GrappleStart"},
        WalkCase{"a press while falling throws without an attack state", "Falling", Airborne(-2.0f), true, 0.0f,
                 "GrappleStart"},
        WalkCase{"a press while falling attacks first", "Falling", AttackingHero(Airborne(-2.0f)), true, 0.0f,
                 "Attacking"},
        WalkCase{"a throw that hooks attaches", "GrappleStart", Hooked(0.0f), true, 0.0f, "GrappleAttach"},
        WalkCase{"attached stays attached while rising", "GrappleAttach", Hooked(5.0f), false, 0.0f, "GrappleAttach"},
        WalkCase{"released from the anchor while rising", "GrappleAttach", Airborne(5.0f), false, 0.0f, "Rising"},
        WalkCase{"slipping stays while the slope holds", "Slipping", Slope(60.0f), false, 0.0f,
                 "Slipping"},
        WalkCase{"dead stays without stable ground", "Dead", RestoredButAirborne(), false, 0.0f, "Dead"},
        WalkCase{"dead leaves once healthy on stable ground", "Dead", Body{}, false, 0.0f, "Idling"},
        WalkCase{"interacting never starts from input", "Idling", Body{}, false, 0.0f, "Idling"},
        WalkCase{"no test holds: nothing changes", "Interacting", Airborne(0.0f), false, 0.0f, "Interacting"}),
    testsupport::NameOfCase{});

TEST_F(StateMachineTest, OwnTestStopsTheWalkAndLowerEntriesAreNotTested) {
  Build(k_AllStates);
  Enter("Falling");
  body_ = Airborne(-1.0f);
  // Removes the exit and enter that forcing Falling wrote. The step below adds neither, since a
  // state whose own test holds is performed without being entered again.
  journal_.calls.clear();
  Step();
  EXPECT_EQ(journal_.calls, (std::vector<std::string>{"test Dead", "test Stunned", "test Slipping", "test GrappleStart",
                                                      "test GrappleAttach", "test Rising", "test Falling",
                                                      "perform Falling"}))
      << "Attacking has no state on this hero and is skipped; Running and Idling are never asked";
}

TEST_F(StateMachineTest, ChangeExitsOldThenEntersNewWithTheStepInputThenPerforms) {
  Build(k_AllStates);
  body_ = Airborne(0.0f);
  Step();
  ASSERT_EQ(Current(), "Falling");
  EXPECT_EQ(machine_->previousState->GetStateChangeType(), "Idling");
  const std::vector<std::string> tail(journal_.calls.end() - 3, journal_.calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"exit Idling", "enter Falling", "perform Falling"}));
  EXPECT_EQ(journal_.lastEnterInput, &input_);
  EXPECT_EQ(journal_.lastExitInput, &input_);
}

TEST_F(StateMachineTest, SwitchedOffMachineNeitherChangesNorPerformsAndResetSwitchesItBack) {
  Build(k_AllStates);
  Enter("Running");
  machine_->SetEnabled(false);
  body_ = Airborne(0.0f);
  journal_.calls.clear();
  // Calls the update directly, so the machine itself has to refuse while it is off.
  Step();
  EXPECT_TRUE(journal_.calls.empty());
  EXPECT_EQ(Current(), "Running");

  machine_->Reset();
  EXPECT_TRUE(machine_->enabled());
  EXPECT_EQ(journal_.calls, (std::vector<std::string>{"exit Running", "enter Idling"}));
  EXPECT_EQ(journal_.lastExitInput, &InputData::EmptyInput());
  EXPECT_EQ(journal_.lastEnterInput, &InputData::EmptyInput());
  EXPECT_EQ(Current(), "Idling");
  EXPECT_EQ(machine_->previousState, machine_->defaultState);
}

TEST_F(StateMachineTest, SecondStateUnderOneKeyIsRejectedWithAnError) {
  engine::LogCapture log;
  engine::Engine::Current().objects().BeginBatch();
  object_ = engine::World::CreateGameObject("hero");
  machine_ = object_->AddComponent<StateMachine>();
  add("Idling");
  // Type 20 differs from type 0 while the key is the same, so the clash is over the key alone.
  addAs<20>("Idling", StateTransitionTable::Idling, [](const InputData&) { return true; });
  engine::Engine::Current().objects().EndBatch();
  engine_.Frame(1.0 / 60);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "two states under the key 'Idling'"));
  ASSERT_EQ(machine_->tryStateChangeDels.size(), 1u);
  EXPECT_EQ(machine_->tryStateChangeDels.at("Idling").second, machine_->defaultState);
}

TEST_F(StateMachineTest, WithoutIdlingTheMachineLogsAndStaysIdle) {
  engine::LogCapture log;
  Build({"Falling"});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "needs an Idling state"));
  // Falling's test would hold now, yet with no state entered there is no row to walk, and Reset
  // has no Idling to go back to.
  body_ = Airborne(0.0f);
  Step();
  machine_->Reset();
  EXPECT_EQ(Current(), "none");
}

TEST_F(StateMachineTest, DestroyedStateIsSkippedByTheWalk) {
  Build(k_AllStates);
  engine::World::Destroy(machine_->tryStateChangeDels.at("Falling").second.get());
  engine_.Frame(1.0 / 60);
  // With velocityY at 0 Rising's test fails too, so the missing Falling is the one that would have
  // held.
  body_ = Airborne(0.0f);
  Step();
  EXPECT_EQ(Current(), "Idling") << "with Falling gone no test in the row holds";
}

}  // namespace
