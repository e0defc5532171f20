/*
 * Drives ControllerRumbler through replaced hooks, so a test decides when a load finishes and
 * which joystick is there to receive it. A request leaves its address in loads and waits on a task
 * from pending; Complete resolves that task and runs one engine frame, after which the vibrations
 * appear in the fake pad's list. The order of those two steps is what the timing tests vary. The
 * last two tests use none of the fakes: one loads the real profiles through the engine's assets,
 * the other parses profile text directly.
 */
#include "flow/ControllerRumbler.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "foundation/Model/SettingsData.h"
#include "foundation/Util/Constants.h"
#include "tests/support/ScopedGlobals.h"

namespace {

// The arguments of one SetVibration call. The defaulted equality compares floats exactly, which
// works because the values written in a test are expected to arrive unchanged.
struct Vibration {
  int motor;
  float level;
  float duration;
  bool operator==(const Vibration&) const = default;
};

// Records calls instead of vibrating. By default it has two motors, so one applied profile adds
// two entries: motor 0 with the big values, then motor 1 with the small ones.
class FakeJoystick : public IRumbleJoystick {
 public:
  bool supportsVibration() const override { return vibrates; }
  int vibrationMotorCount() const override { return motors; }
  void SetVibration(int motorIndex, float motorLevel, float duration) override {
    set.push_back({motorIndex, motorLevel, duration});
  }
  void StopVibration() override { ++stops; }

  bool vibrates = true;
  int motors = 2;
  std::vector<Vibration> set;
  int stops = 0;
};

// The two fields are independent: joystickLast decides whether a request loads at all, joystick is
// the target once the load ends. A test can therefore change either one between the two moments.
class FakeOutput : public IRumbleOutput {
 public:
  bool LastActiveControllerIsJoystick() const override { return joystickLast; }
  IRumbleJoystick* LastActiveJoystick() override { return joystick; }
  bool joystickLast = false;
  IRumbleJoystick* joystick = nullptr;
};

class ControllerRumblerTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so installedHooks_ is set up from the earlier
  // hooks before they are overwritten. The lambdas capture this and must not be called once the
  // fixture is gone.
  ControllerRumblerTest() {
    output.joystick = &pad;
    auto& hooks = ControllerRumbler::Hooks::Installed();
    // Evaluated at each call, so a test can still change haveSettings after construction.
    hooks.settings = [this] { return haveSettings ? &settings : nullptr; };
    hooks.output = [this] { return &output; };
    hooks.load = [this](std::string address) {
      loads.push_back(address);
      // The first request for an address creates its source here. A second request for the same
      // address would share that source, so tests that need separate completions use different
      // names.
      return pending[address].GetTask();
    };
  }

  // An empty data stands for a failed load. The address doubles as the result's description, which
  // is why the failure test finds it in the log. The frame after SetResult gives the waiting
  // request its turn before the test looks at the pad.
  void Complete(const std::string& address, std::optional<RumbleData> data) {
    pending[address].SetResult(ControllerRumbler::LoadResult{std::move(data), address});
    e.Frame(1.0 / 60);
  }

  // The hooks the constructor installs, put back as they were once the engine has gone.
  testsupport::ScopedOverride<ControllerRumbler::Hooks> installedHooks_{ControllerRumbler::Hooks::Installed()};
  engine::Engine e;
  SettingsData settings;
  bool haveSettings = true;
  FakeJoystick pad;
  FakeOutput output;
  std::vector<std::string> loads;
  std::map<std::string, engine::TaskCompletionSource<ControllerRumbler::LoadResult>> pending;
};

// Arguments go big motor first, each amount followed by its duration, matching the order in which
// the pad records them.
RumbleData Profile(float big, float bigFor, float small, float smallFor) {
  RumbleData d;
  d.bigMotorAmount = big;
  d.bigMotorDuration = bigFor;
  d.smallMotorAmount = small;
  d.smallMotorDuration = smallFor;
  return d;
}

// Both conditions have to hold, so each is broken alone before the request that succeeds.
TEST_F(ControllerRumblerTest, NothingLoadsWhileRumbleIsOffOrTheLastInputWasNotAJoystick) {
  output.joystickLast = true;
  settings.RumbleEnabled = false;
  ControllerRumbler::RumbleController(Constants::RUMBLE_HEROLAND);
  EXPECT_TRUE(loads.empty());

  settings.RumbleEnabled = true;
  output.joystickLast = false;  // touch or keyboard
  ControllerRumbler::RumbleController(Constants::RUMBLE_HEROLAND);
  EXPECT_TRUE(loads.empty());

  output.joystickLast = true;  // a pad button was pressed
  ControllerRumbler::RumbleController(Constants::RUMBLE_HEROLAND);
  // The short name becomes an address with a folder in front and an extension behind. A single
  // entry also shows that the two refused requests were not queued for later.
  EXPECT_EQ(loads, std::vector<std::string>{"ControllerRumble/HeroLandRumble.asset"});
  Complete(loads[0], Profile(0.3f, 0.1f, 0.2f, 0.08f));
  EXPECT_EQ(pad.set, (std::vector<Vibration>{{0, 0.3f, 0.1f}, {1, 0.2f, 0.08f}}));
}

TEST_F(ControllerRumblerTest, AbsentSettingsReadAsNewSettingsWhichRumble) {
  haveSettings = false;
  output.joystickLast = true;
  ControllerRumbler::RumbleController("ShortBurstRumble");
  EXPECT_EQ(loads.size(), 1u);
}

// Zero levels are not taken as nothing to do: both motors still receive their call.
TEST_F(ControllerRumblerTest, AProfileOfZerosIsAppliedAsGiven) {
  output.joystickLast = true;
  ControllerRumbler::RumbleController("Zero");
  Complete(loads[0], Profile(0, 0, 0, 0));
  EXPECT_EQ(pad.set, (std::vector<Vibration>{{0, 0, 0}, {1, 0, 0}}));
}

TEST_F(ControllerRumblerTest, AFailedLoadLogsItsDescriptionAndRumbleGoesOn) {
  engine::LogCapture log;
  output.joystickLast = true;
  ControllerRumbler::RumbleController("Missing");
  Complete(loads[0], std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Rumble was not loaded: ControllerRumble/Missing.asset"));
  EXPECT_TRUE(pad.set.empty());
  // A second request after the failure shows that no state is left behind that blocks later
  // rumble. Its two entries are one per motor.
  ControllerRumbler::RumbleController("Next");
  Complete(loads[1], Profile(1, 1, 1, 1));
  EXPECT_EQ(pad.set.size(), 2u);
}

TEST_F(ControllerRumblerTest, EachRequestAppliesWhenItsOwnLoadCompletesSoTheLaterCompletionWins) {
  output.joystickLast = true;
  ControllerRumbler::RumbleController("First");
  ControllerRumbler::RumbleController("Second");
  Complete(loads[1], Profile(0.2f, 1, 0.2f, 1));
  Complete(loads[0], Profile(0.9f, 2, 0.9f, 2));
  ASSERT_EQ(pad.set.size(), 4u);
  // Second completes first and fills entries 0 and 1; First then fills 2 and 3. Entry 2 is
  // therefore First's big motor, although First was requested earlier.
  EXPECT_EQ(pad.set[2], (Vibration{0, 0.9f, 2}));
}

TEST_F(ControllerRumblerTest, TheJoystickIsTakenWhenTheLoadCompletesWithoutCheckingAgain) {
  output.joystickLast = true;
  ControllerRumbler::RumbleController("HeroDeathRumble");
  output.joystickLast = false;  // the player touched the screen meanwhile: still rumbles
  // Swapping the pad between request and completion shows which one is used: the pad present at
  // the request gets nothing.
  FakeJoystick other;
  output.joystick = &other;
  Complete(loads[0], Profile(0.5f, 1, 0.5f, 1));
  EXPECT_TRUE(pad.set.empty());
  EXPECT_EQ(other.set.size(), 2u);

  output.joystickLast = true;
  ControllerRumbler::RumbleController("HeroLandRumble");
  output.joystick = nullptr;  // unplugged before the load ended
  Complete(loads[1], Profile(0.5f, 1, 0.5f, 1));
  // Still the two entries from the first half: with no joystick at completion the loaded profile
  // is dropped.
  EXPECT_EQ(other.set.size(), 2u);
}

// A pad is stopped only if it is not null, reports vibration support and has at least one motor.
// Each of the other three entries fails exactly one of these.
TEST_F(ControllerRumblerTest, StopRumbleStopsOnlyJoysticksThatCanVibrate) {
  FakeJoystick silent;
  silent.vibrates = false;
  FakeJoystick noMotors;
  noMotors.motors = 0;
  ControllerRumbler::StopRumble({&pad, &silent, &noMotors, nullptr});
  EXPECT_EQ(pad.stops, 1);
  EXPECT_EQ(silent.stops, 0);
  EXPECT_EQ(noMotors.stops, 0);
}

TEST(ControllerRumbleContent, EveryProfileLoadsByItsAddressAndAMissingOneIsDescribed) {
  engine::Engine e;
  auto catalogue = engine::Assets::Initialize();
  // Initialization finishes over several frames. The bound turns a catalogue that never arrives
  // into a failed assertion instead of a hang.
  for (int i = 0; i < 1000000 && !catalogue.IsDone(); ++i) {
    e.Frame(1.0 / 60);
    std::this_thread::yield();
  }
  ASSERT_TRUE(catalogue.IsDone());
  const std::string_view names[] = {Constants::RUMBLE_HEROLAND,     Constants::RUMBLE_HERODEATH,
                                    Constants::RUMBLE_COLLECTABLE,  Constants::RUMBLE_ANCHORDETACH,
                                    Constants::RUMBLE_MEKRAPULL,    Constants::RUMBLE_MEKRADETACH,
                                    Constants::RUMBLE_MEKRADEFEAT,  Constants::RUMBLE_EARTHQUAKE,
                                    Constants::RUMBLE_SHORTBURST};
  // The asset is read on a worker; frames pump its answer back.
  auto run = [&](std::string address) {
    auto task = ControllerRumbler::LoadByAddress(std::move(address));
    for (int i = 0; i < 1000000 && !task.IsDone(); ++i) {
      e.Frame(1.0 / 60);
      std::this_thread::yield();
    }
    EXPECT_TRUE(task.IsDone());
    // Get is called only on a finished task. After a timeout the default result has no data, so
    // the caller's check fails too.
    return task.IsDone() ? task.Get() : ControllerRumbler::LoadResult{};
  };
  for (auto name : names) {
    const auto result = run(std::string(ControllerRumbler::addressBase) + std::string(name) + ".asset");
    ASSERT_TRUE(result.data.has_value()) << name << ": " << result.description;
    // One motor may be zero in a profile, but a sum of zero would mean that it loads and cannot be
    // felt.
    EXPECT_GT(result.data->bigMotorAmount + result.data->smallMotorAmount, 0.0f) << name;
    EXPECT_FALSE(result.data->isBinaryFileSet());
  }
  const auto missing = run("ControllerRumble/Nope.asset");
  EXPECT_FALSE(missing.data.has_value());
  EXPECT_NE(missing.description.find("ControllerRumble/Nope.asset"), std::string::npos);
}

// A field of the wrong type is a soft error: parsing succeeds, the field keeps its default of 0,
// the other fields are read and the error text names the bad one. The failing inputs are broken
// syntax, an array, an object without the type and fields wrapper, and another type's name.
TEST(RumbleDataJson, WrongTypesKeepDefaultsAndAreNamedWhileDamagedTextFails) {
  std::string error;
  auto d = RumbleData::FromJson(R"({"type": "RumbleData", "fields": {"bigMotorAmount": "loud", "smallMotorAmount": 0.4}})",
                                &error);
  ASSERT_TRUE(d);
  EXPECT_FLOAT_EQ(d->bigMotorAmount, 0.0f);
  EXPECT_FLOAT_EQ(d->smallMotorAmount, 0.4f);
  EXPECT_NE(error.find("bigMotorAmount"), std::string::npos);
  EXPECT_FALSE(RumbleData::FromJson("{nope", &error));
  EXPECT_FALSE(RumbleData::FromJson("[1, 2]", &error));
  EXPECT_FALSE(RumbleData::FromJson(R"({"bigMotorAmount": 1})", &error));
  EXPECT_FALSE(RumbleData::FromJson(R"({"type": "GlyphSet", "fields": {}})", &error));
  EXPECT_NE(error.find("GlyphSet"), std::string::npos);
}

}  // namespace
