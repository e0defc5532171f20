// The hub elevator in the real hub: a ride's timing on the physics step's manual tweens, the
// input kept off for all of it, the jump between floors, the buttons before and after, a ride
// that cannot be entered again while it runs, and a game speed of 0 that holds it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/text/Text.h"
#include "flow/Hub/LevelDisplayRobotHolder.h"
#include "foundation/Util/InputConsts.h"
#include "level/CreditsBot.h"
#include "tests/flow/Hub/HubFixture.h"

namespace {

using hubtest::FullBuildListGuard;

// Arrivals are recorded in three parallel vectors that one callback fills together, so index 0 in
// each describes the same arrival. The ride tests also read arrivedAt.empty() as "the car has not
// jumped yet", which splits a ride into its two moves. Only tests that go through SetUpRideableHub
// get this recording; the others leave the vectors empty.
class HubElevatorTest : public hubtest::HubFixture {
 protected:
  // The hub with every floor's button unlocked, settled, with the hero standing in the car.
  void SetUpRideableHub() {
    BootWithNewSave();
    // A fatal assertion needs a void function and leaves it at once, so a hub that failed to load
    // is not dereferenced through elevator() below.
    ASSERT_TRUE(LoadHub());
    for (const engine::Ref<HubElevatorButton>& button : elevator()->callButtons) {
      // Button 0 is left alone because a new save already has it unlocked.
      if (button.get() != elevator()->callButtons[0].get()) button->SetLocked(false);
    }
    elevator()->SetFloor(0);
    hero().TeleportToPosition({1.0f, 0.0f, 0.0f});
    game.RunFor(1.0);
    // The car's height is read inside the callback because it is only briefly at the landing
    // height of the jump; by the end of the ride it stands on the floor.
    arrivals_ = elevator()->OnArrivedAtFloor.Subscribe([this](int floor) {
      arrivedAt.push_back(floor);
      arrivedAtTime.push_back(engine::Time::time());
      carYAtArrival.push_back(elevator()->transform().position().y);
    });
  }
  void TearDown() override {
    // The callback captures this fixture, so it is removed while the vectors it writes to still
    // exist. The null check covers a test that ends without a hub in the world.
    if (HubElevator* car = elevator()) car->OnArrivedAtFloor.Unsubscribe(arrivals_);
  }
  // For tests that must prepare the save before the hub loads and so cannot use SetUpRideableHub,
  // which starts a new save itself. It unlocks all buttons but the one of the car's present floor,
  // and records no arrivals.
  void SetUpRideableHubButtons() {
    for (const engine::Ref<HubElevatorButton>& button : elevator()->callButtons) {
      if (button.get() != elevator()->callButtons[static_cast<std::size_t>(elevator()->currentFloor)].get())
        button->SetLocked(false);
    }
  }
  float CarY() { return elevator()->transform().position().y; }
  bool PlayInputOn() { return game.MapsEnabled(InputConsts::Category::Default); }
  // Raises the button's event directly, with no hero or hook involved, so the call is made
  // whatever enabled() and canBeUsed() would say. The floor is 0-based and must be a valid index
  // into callButtons.
  void Call(int floor) { elevator()->callButtons[static_cast<std::size_t>(floor)]->switchTriggered.Invoke(true); }

  std::vector<int> arrivedAt;
  std::vector<double> arrivedAtTime;
  std::vector<float> carYAtArrival;

 private:
  engine::Event<int>::Id arrivals_ = 0;
};

TEST_F(HubElevatorTest, ARideTakesFiveAndAHalfSecondsWithInputOffAndLandsTheHeroOnTheNewFloor) {
  // The longer scene list has to be in place before the hub loads, since doors are matched to
  // build indices by path. The old list returns when the test body ends.
  FullBuildListGuard full;
  SetUpRideableHub();
  ASSERT_TRUE(PlayInputOn());
  const double start = engine::Time::time();
  Call(2);
  EXPECT_TRUE(elevator()->isRiding());
  EXPECT_FALSE(PlayInputOn()) << "input goes off as the ride starts";
  float lowest = CarY();
  float highestBeforeJump = CarY();
  bool inputSeenOn = false;
  // The limit of 10 seconds turns a ride that never ends into a failed timing check instead of an
  // endless loop.
  while (elevator()->isRiding() && engine::Time::time() - start < 10.0) {
    game.Frame();
    // isRiding() is asked again after the frame, because the frame that ends the ride also gives
    // the input back, and that must not count as input during the ride.
    if (elevator()->isRiding() && PlayInputOn()) inputSeenOn = true;
    if (arrivedAt.empty()) highestBeforeJump = std::max(highestBeforeJump, CarY());
    lowest = std::min(lowest, CarY());
  }
  const double took = engine::Time::time() - start;
  EXPECT_NEAR(took, 5.5, 0.05);
  EXPECT_FALSE(inputSeenOn) << "input came back during the ride";
  EXPECT_TRUE(PlayInputOn()) << "input is back after the ride";
  ASSERT_EQ(arrivedAt, std::vector<int>{2});
  EXPECT_NEAR(arrivedAtTime[0] - start, 2.75, 0.05) << "the jump comes after the doors and the first move";
  EXPECT_NEAR(carYAtArrival[0], 80.0f, 1e-3f) << "the car arrives from below, moving up";
  // The jump lands in the step that ends the first move, so the last height seen is a step short.
  EXPECT_NEAR(highestBeforeJump, 20.0f, 0.2f);
  EXPECT_GE(lowest, 0.0f);
  EXPECT_NEAR(CarY(), 100.0f, 1e-4f);
  EXPECT_EQ(elevator()->currentFloor, 2);
  game.Frame();
  EXPECT_NEAR(hero().transform().position().y, 100.0f, 0.05f);
  EXPECT_NEAR(hero().transform().position().x, 1.0f, 0.3f) << "the hero keeps its place in the car";
}

// The mirror of the ride up: from 100 down to 80, a jump to 20, then down to 0. The car therefore
// lands above its target floor and still arrives in the direction it was travelling.
TEST_F(HubElevatorTest, ARideDownMovesTwentyJumpsAboveTheFloorAndEndsOnIt) {
  FullBuildListGuard full;
  SetUpRideableHub();
  // The recorder is already subscribed here, so the later check for exactly {0} also requires that
  // SetFloor raises no arrival.
  elevator()->SetFloor(2);
  hero().TeleportToPosition({-1.0f, 100.0f, 0.0f});
  game.RunFor(0.5);
  float lowestBeforeJump = CarY();
  Call(0);
  while (elevator()->isRiding()) {
    game.Frame();
    if (arrivedAt.empty()) lowestBeforeJump = std::min(lowestBeforeJump, CarY());
  }
  ASSERT_EQ(arrivedAt, std::vector<int>{0});
  EXPECT_NEAR(carYAtArrival[0], 20.0f, 1e-3f);
  EXPECT_NEAR(lowestBeforeJump, 80.0f, 0.2f);
  EXPECT_NEAR(CarY(), 0.0f, 1e-4f);
  game.Frame();
  EXPECT_NEAR(hero().transform().position().y, 0.0f, 0.05f);
  EXPECT_NEAR(hero().transform().position().x, -1.0f, 0.3f);
}

// The rule in the table is that a button is enabled when it is neither locked nor the one of the
// car's floor. After the ride from 0 to 1, floor 0 comes back on, floor 1 is off as the car's
// floor, and floor 3 is off because it was locked by hand.
TEST_F(HubElevatorTest, AfterARideTheButtonLeftBehindWorksAgainUnlessLockedAndTheNewFloorsIsOff) {
  FullBuildListGuard full;
  SetUpRideableHub();
  HubElevator& car = *elevator();
  car.callButtons[3]->SetLocked(true);
  EXPECT_FALSE(car.callButtons[0]->enabled()) << "the car's floor";
  Call(1);
  ASSERT_TRUE(game.RunUntil([&] { return !car.isRiding(); }, 600));
  struct Row {
    int floor;
    bool enabled;
  };
  for (Row row : {Row{0, true}, Row{1, false}, Row{2, true}, Row{3, false}, Row{4, true}}) {
    HubElevatorButton& button = *car.callButtons[static_cast<std::size_t>(row.floor)];
    EXPECT_EQ(button.enabled(), row.enabled) << "floor " << row.floor;
    EXPECT_EQ(button.canBeUsed(), row.enabled) << "a disabled button cannot be hooked, floor " << row.floor;
    EXPECT_EQ(button.topSprite->color == engine::Color::white(), row.enabled) << "floor " << row.floor;
  }
  EXPECT_TRUE(car.callButtons[1]->screenText->gameObject().activeSelf()) << "the car's floor keeps its label";
  EXPECT_FALSE(car.callButtons[3]->screenText->gameObject().activeSelf()) << "a locked button shows none";
  EXPECT_FALSE(car.callButtons[1]->isTriggered) << "the pressed button is released at the end";
}

TEST_F(HubElevatorTest, CallsDuringARideAndCallsToTheCarsFloorAreIgnored) {
  FullBuildListGuard full;
  SetUpRideableHub();
  HubElevator& car = *elevator();
  // RideToFloor is also called directly, so the refusal has to come from the elevator and not just
  // from a disabled button.
  car.RideToFloor(0);
  EXPECT_FALSE(car.isRiding()) << "the car is at floor 0 already";
  Call(2);
  game.RunFor(1.0);
  Call(4);
  car.RideToFloor(1);
  game.RunFor(2.5);
  // This call comes 3.5 seconds into the ride, after the jump at about 2.75, while the calls to
  // floors 4 and 1 came at 1 second, before it. Both halves of the ride must refuse a new target.
  Call(3);
  ASSERT_TRUE(game.RunUntil([&] { return !car.isRiding(); }, 600));
  EXPECT_EQ(arrivedAt, std::vector<int>{2});
  EXPECT_EQ(car.currentFloor, 2);
  EXPECT_NEAR(CarY(), 100.0f, 1e-4f);
}

TEST_F(HubElevatorTest, AGameSpeedOfZeroHoldsTheRide) {
  FullBuildListGuard full;
  SetUpRideableHub();
  Call(1);
  game.RunFor(1.5);
  const float heldAt = CarY();
  gm().SetGameSpeed(0.0f);
  // At 1.5 seconds the jump is about 1.25 seconds away, so a ride that ignored the game speed
  // would have jumped within these 3 seconds and filled arrivedAt.
  game.RunFor(3.0);
  EXPECT_FLOAT_EQ(CarY(), heldAt);
  EXPECT_TRUE(elevator()->isRiding());
  EXPECT_TRUE(arrivedAt.empty());
  gm().SetGameSpeed(1.0f);
  ASSERT_TRUE(game.RunUntil([&] { return !elevator()->isRiding(); }, 600));
  EXPECT_EQ(arrivedAt, std::vector<int>{1});
  EXPECT_NEAR(CarY(), 50.0f, 1e-4f);
}

TEST_F(HubElevatorTest, TheBotCounterShowsTheSavesRescuedBotsInThreeDigits) {
  FullBuildListGuard full;
  BootWithNewSave();
  ASSERT_TRUE(LoadHub());
  EXPECT_EQ(elevator()->botCountText->text(), "000");
  for (LevelSaveData& record : save().LEVEL_RECORDS) {
    // Eight bots in each of 30 levels, five worlds of six, give the 240 expected below. Records
    // with a WORLD below 1 are left as they are.
    if (record.WORLD >= 1) record.ROBOT_IDS = {0, 1, 2, 3, 4, 5, 6, 7};
  }
  // Going through another scene makes the hub load afresh, so the counter is built from the
  // changed save.
  ASSERT_TRUE(game.LoadAndSettle(hubtest::k_W1L1));
  ASSERT_TRUE(LoadHub());
  EXPECT_EQ(elevator()->botCountText->text(), "240");
}

TEST_F(HubElevatorTest, ArrivingOnAFloorSetsUpItsDoorsAndOpensWhatItsSaveAllowsAtOnce) {
  FullBuildListGuard full;
  BootWithNewSave();
  for (int level = 1; level <= 6; ++level) {
    Complete(1, level);
    // With these flags set, the first floor's doors open at once instead of queueing, and the flag
    // on 2-1 below does the same for the second floor's button.
    Record(DoorPath(1, level)).UNLOCKED = true;
    Record(DoorPath(1, level)).ROBOT_IDS = {1, 2};
  }
  Record(DoorPath(2, 1)).UNLOCKED = true;
  Complete(2, 1);
  ASSERT_TRUE(LoadHub());
  ASSERT_TRUE(RunUntilUnlocksPlayed());
  std::vector<engine::Ref<CreditsBot>> firstFloorFigures;
  for (int level = 1; level <= 6; ++level) {
    for (const engine::Ref<CreditsBot>& figure : Door(1, level)->robotHolder->robots)
      firstFloorFigures.push_back(figure);
  }
  // Six doors with two bots each.
  ASSERT_EQ(firstFloorFigures.size(), 12u);
  EXPECT_EQ(Door(2, 2)->look(), LevelDisplay::Look::Locked) << "floor 2 is not set up before the car gets there";
  hero().TeleportToPosition({0.0f, 0.0f, 0.0f});
  SetUpRideableHubButtons();
  Call(1);
  ASSERT_TRUE(game.RunUntil([&] { return !elevator()->isRiding(); }, 600));
  EXPECT_EQ(Door(2, 1)->look(), LevelDisplay::Look::Complete);
  // Completing 2-1 meets this door's requirement, but its UNLOCKED flag was not set beforehand. On
  // a hub load that would queue an animation; on arrival by elevator the door opens directly and
  // the flag is written.
  EXPECT_EQ(Door(2, 2)->look(), LevelDisplay::Look::Unlocked) << "opened on arrival, without an animation";
  EXPECT_TRUE(Record(DoorPath(2, 2)).UNLOCKED);
  EXPECT_TRUE(world()->unlockAnims.empty());
  EXPECT_EQ(Door(2, 3)->look(), LevelDisplay::Look::Locked);
  for (const engine::Ref<CreditsBot>& figure : firstFloorFigures) {
    // A figure passes if its reference has become null or if its object is inactive.
    EXPECT_FALSE(figure && figure->gameObject().activeSelf()) << "the first floor's figures went back to the pool";
  }
}

}  // namespace
