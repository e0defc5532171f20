/*
 * Tests recording input to a file and playing it back. One test records a live run under uneven
 * frames, replays it in a fresh engine under fixed frames and compares one line of text for each
 * physics step. The others write or damage the file by hand and check that the replay is refused
 * or ends before the damage. The file carries the input from the recording to the replay, so a
 * test that records stops the recording before it opens the file again.
 */
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/input/GamepadElement.h"
#include "tests/engine/input/InputTestSupport.h"
#include "support/TestDirectory.h"

namespace inputtest {
namespace {
using engine::GamepadElement;

class InputRecordTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    dir_ = testsupport::MakeTestDirectory("velmora-input");
    path_ = (dir_ / "run.rec").string();
  }
  void TearDown() override {
    // The base class destroys the engine here, before the directory and the record in it are
    // removed. On Windows a file that is still open cannot be deleted, and this form of remove_all
    // throws when it fails.
    InputTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  // Every read the game can make of every action, once per step.
  void Watch(engine::InputPlayer& player, std::vector<std::string>& out) {
    // The callback keeps references to player and out, so both must live as long as steps are run.
    // The probe belongs to the current world, so a new engine needs a new call.
    Probe().onStep = [&player, &out] {
      std::string line;
      for (const auto& a : InputConsts::Action::All) {
        // std::to_string prints six decimals, so tiny differences between axis values do not show.
        // An axis at 0.15 that was 0 before, with its button newly pressed, gives
        // "0.150000,0.000000,HD-;".
        line += std::to_string(player.GetAxis(a.id)) + "," + std::to_string(player.GetAxisPrev(a.id)) + "," +
                (player.GetButton(a.id) ? "H" : "-") + (player.GetButtonDown(a.id) ? "D" : "-") + (player.GetButtonUp(a.id) ? "U" : "-") + ";";
      }
      out.push_back(line);
    };
  }
  std::filesystem::path dir_;
  std::string path_;
};

TEST_F(InputRecordTest, ReplayReproducesEveryStepsReadsWhateverTheFrameTimes) {
  std::vector<std::string> live;
  Watch(*player_, live);
  auto& pad = input_->AddVirtualJoystick("Test Pad");
  ASSERT_TRUE(input_->StartRecording(path_));
  EXPECT_TRUE(engine_->tasks().inlineBackgroundWork()) << "loads must land on the recorded steps";
  // A run with uneven frames: presses that fall between steps, and moving sticks.
  const double frames[] = {1.0 / 60, 0.005, 1.0 / 60, 0.033, 0.005, 1.0 / 60, 0.05, 1.0 / 60, 0.005, 0.02, 1.0 / 60, 1.0 / 60};
  // The frame number drives the pattern: South is down on frames 1, 4, 7 and 10, Escape on 2, 6
  // and 10, and the left stick climbs from 0.15 to 0.75 and starts over at frame 7.
  int i = 0;
  for (double dt : frames) {
    pad.SetAxis(GamepadElement::LeftStickX, 0.1f * static_cast<float>(i % 7) + 0.15f);
    pad.SetAxis(GamepadElement::RightStickY, -0.33f * static_cast<float>(i % 3));
    pad.SetButton(GamepadElement::ButtonSouth, i % 3 == 1);
    input_->keyboard().SetKey(SDL_SCANCODE_ESCAPE, i % 4 == 2);
    engine_->Frame(dt);
    ++i;
  }
  input_->StopRecording();
  EXPECT_FALSE(engine_->tasks().inlineBackgroundWork());
  // The frames add up to 0.218 s, about ten steps of 0.02 s. The lower bound keeps the comparison
  // below from passing on two empty lists.
  ASSERT_GE(live.size(), 8u);

  // A fresh headless run with fixed frames and noise on the live controllers.
  engine_.reset();
  // input_ and player_ were got from the engine just destroyed, so from here on the test uses
  // replay and player.
  engine_ = std::make_unique<engine::Engine>();
  engine::InputSystem::Options options;
  options.keyboardAsGamepad = false;
  auto& replay = engine::InputSystem::Install(*engine_, options);
  auto* player = replay.GetPlayer(0);
  std::vector<std::string> replayed;
  Watch(*player, replayed);
  int ends = 0;
  engine::Subscription sub(replay.replayEnded(), std::function<void()>([&] { ++ends; }));
  ASSERT_TRUE(replay.StartReplay(path_));
  EXPECT_TRUE(engine_->tasks().inlineBackgroundWork());
  replay.keyboard().SetKey(SDL_SCANCODE_D, true);
  while (replayed.size() < live.size()) engine_->Frame(0.02);
  EXPECT_EQ(replayed, live);
  EXPECT_TRUE(replay.replayFinished());
  // Two more frames past the end show that the event is raised once and not again on later frames.
  engine_->Frame(0.02);
  engine_->Frame(0.02);
  EXPECT_EQ(ends, 1);
  // The D key is still held down here, and it must not be read either.
  EXPECT_FLOAT_EQ(player->GetAxis(InputConsts::Action::Move_Horizontal), 0.0f) << "past the end reads nothing";
}

TEST_F(InputRecordTest, ADamagedOrForeignRecordIsRefused) {
  engine::LogCapture log;
  EXPECT_FALSE(input_->StartReplay(path_)) << "missing";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before StartReplay opens it.
  std::ofstream(path_) << "{\"format\":\"velmora-input-record\",\"version\":1,\"actions\":[0,1],\"players\":[0,9999999]}\n";
  EXPECT_FALSE(input_->StartReplay(path_)) << "another action table";
  std::ofstream(path_) << "not json\n";
  EXPECT_FALSE(input_->StartReplay(path_));
  EXPECT_FALSE(input_->isReplaying());
  EXPECT_GE(log.Count(engine::LogLevel::Error), 3);
}

TEST_F(InputRecordTest, ADamagedStepEndsTheReplayBeforeIt) {
  ASSERT_TRUE(input_->StartRecording(path_));
  for (int i = 0; i < 3; ++i) FrameWithOneStep();
  input_->StopRecording();
  {
    std::ofstream out(path_, std::ios::app);
    out << "{\"step\":3,\"players\":[[1,2]]}\n";
  }
  engine::LogCapture log;
  ASSERT_TRUE(input_->StartReplay(path_));
  // Steps are read as the replay reaches them: the damage is told when it is reached.
  for (int i = 0; i < 2; ++i) FrameWithOneStep();
  EXPECT_FALSE(input_->replayFinished());
  FrameWithOneStep();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "line 5"));
  EXPECT_TRUE(input_->replayFinished());
}

TEST_F(InputRecordTest, ARecordWithNoUsableStepIsRefusedAtOnce) {
  // Its end would come before anyone could listen for it, and the replay would never end.
  ASSERT_TRUE(input_->StartRecording(path_));
  input_->StopRecording();
  std::string header;
  {
    // A header from a real recording is one the replay accepts, which leaves the missing or
    // damaged step as the ground for refusal.
    std::ifstream in(path_);
    ASSERT_TRUE(std::getline(in, header));
  }
  const std::vector<std::pair<const char*, std::string>> records = {
      {"a header only", header + "\n"},
      {"a damaged first step", header + "\n{\"step\":0,\"players\":[[1,2]]}\n"},
  };
  for (const auto& [label, text] : records) {
    SCOPED_TRACE(label);
    std::ofstream(path_, std::ios::trunc) << text;
    engine::LogCapture log;
    EXPECT_FALSE(input_->StartReplay(path_));
    EXPECT_FALSE(input_->isReplaying());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, path_ + " holds no usable step"), 1);
  }
}

TEST_F(InputRecordTest, NumbersNoTypeCanHoldAreRefusedNotConverted) {
  // A damaged record may hold any number; converting one past its type's range is undefined.
  ASSERT_TRUE(input_->StartRecording(path_));
  FrameWithOneStep();
  input_->StopRecording();
  std::string header;
  std::string step;
  {
    std::ifstream in(path_);
    ASSERT_TRUE(std::getline(in, header));
    ASSERT_TRUE(std::getline(in, step));
  }
  // Replaces the first match only. A missing match fails here, so a change in the record's format
  // is not mistaken for a fault in the replay.
  auto with = [](std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  // Cuts out the first number after "[[[" up to the comma, as text: "[[[0.5,0" gives "0.5". Kept
  // as text, it matches the file exactly when it is searched for again below.
  const std::string firstValue = step.substr(step.find("[[[") + 3, step.find(',', step.find("[[[")) - step.find("[[[") - 3);
  // Each record spoils one value and leaves the line valid JSON. For the physics step the new
  // number goes to the key and the recorded one moves to a spare key: "fixedDeltaTime":0.02
  // becomes "fixedDeltaTime":0,"x":0.02.
  const std::vector<std::pair<const char*, std::string>> records = {
      {"a version past int", with(header, "\"version\":1", "\"version\":5.2e93") + "\n" + step + "\n"},
      {"an action id past int", with(header, "\"actions\":[0,", "\"actions\":[1e40,") + "\n" + step + "\n"},
      {"a format that is a number", with(header, "\"velmora-input-record\"", "7") + "\n" + step + "\n"},
      {"a zero physics step", with(header, "\"fixedDeltaTime\":", "\"fixedDeltaTime\":0,\"x\":") + "\n" + step + "\n"},
      {"a physics step past a float", with(header, "\"fixedDeltaTime\":", "\"fixedDeltaTime\":1e300,\"x\":") + "\n" + step + "\n"},
      {"an axis past a float", header + "\n" + with(step, "[[[" + firstValue + ",", "[[[1e300,") + "\n"},
  };
  for (const auto& [label, text] : records) {
    SCOPED_TRACE(label);
    std::ofstream(path_, std::ios::trunc) << text;
    engine::LogCapture log;
    EXPECT_FALSE(input_->StartReplay(path_));
    EXPECT_FALSE(input_->isReplaying());
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
  }
}

}  // namespace
}  // namespace inputtest
