// The hub's doors and world unlocks on the real hub scene: the looks and requirement lines of a
// new save, the rule that either opens an item at once or queues its unlock animation, the bot
// rack's animation, and the faults of outside data (bot indices, the hero's floor).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera/CameraCinematics.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/text/Text.h"
#include "flow/Hub/LevelDisplayRobotHolder.h"
#include "foundation/Util/BasicUtils.h"
#include "level/CreditsBot.h"
#include "level/Props/Switches/AnchorSwitch.h"
#include "tests/flow/Hub/HubFixture.h"

namespace {

using hubtest::FullBuildListGuard;
using Look = LevelDisplay::Look;

// Level and text must match in the same entry. The text may stand anywhere in the message, so
// tests can look for just the part that matters, such as an index.
bool LogHas(const engine::LogCapture& log, engine::LogLevel level, const std::string& part) {
  for (const engine::LogEntry& entry : log.Entries()) {
    if (entry.level == level && entry.message.find(part) != std::string::npos) return true;
  }
  return false;
}

// What one door should show. As with levelsLine, an empty botsLine means that the line's group is
// hidden.
struct DoorRow {
  int level;
  Look look;
  std::string levelsLine;  // empty: the line is hidden
  std::string botsLine;
};

class WorldManagerTest : public hubtest::HubFixture {
 protected:
  // The look decides the rest: a locked door must have its flag set, its entry trigger disabled
  // and its anchor inactive, and an open door the reverse. A missing door ends the check, so the
  // later rows are not looked at.
  void ExpectDoors(int worldNumber, const std::vector<DoorRow>& rows) {
    for (const DoorRow& row : rows) {
      SCOPED_TRACE("door " + std::to_string(worldNumber) + "-" + std::to_string(row.level));
      LevelDisplay* d = Door(worldNumber, row.level);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->look(), row.look);
      EXPECT_EQ(d->locked, row.look == Look::Locked);
      EXPECT_EQ(d->entryTrigger->enabled(), row.look != Look::Locked);
      EXPECT_EQ(d->entryAnchor->gameObject().activeSelf(), row.look != Look::Locked);
      const bool levelsShown = d->requirementsLevelsGroup->activeSelf();
      EXPECT_EQ(levelsShown, !row.levelsLine.empty());
      if (levelsShown) {
        EXPECT_EQ(d->requirementsLevelsText->text(), row.levelsLine);
      }
      const bool botsShown = d->requirementsBotsGroup->activeSelf();
      EXPECT_EQ(botsShown, !row.botsLine.empty());
      if (botsShown) {
        EXPECT_EQ(d->requirementsBotsText->text(), row.botsLine);
      }
    }
  }
};

TEST_F(WorldManagerTest, ANewSaveOpensOnlyTheFirstDoorAndTheOthersShowWhatTheyStillNeed) {
  FullBuildListGuard full;
  BootWithNewSave();
  ASSERT_TRUE(LoadHub());
  // Nothing is completed yet, so each line shows the full requirement: one level for door 2, two
  // for doors 3 to 5, and four levels plus 20 bots for door 6. The first door needs nothing.
  ExpectDoors(1,
              {{1, Look::Unlocked, "", ""},
               {2, Look::Locked, "+ 1", ""},
               {3, Look::Locked, "+ 2", ""},
               {4, Look::Locked, "+ 2", ""},
               {5, Look::Locked, "+ 2", ""},
               {6, Look::Locked, "+ 4", "+ 20"}});
  EXPECT_TRUE(world()->unlockAnims.empty());
  // Only the first floor's button: the hero stands there, so it is the car's floor and disabled.
  const HubElevator& car = *elevator();
  // Locked and disabled are separate states: the first button is unlocked although it cannot be
  // used while the car stands there.
  EXPECT_FALSE(car.callButtons[0]->locked);
  for (std::size_t f = 1; f < car.callButtons.size(); ++f) EXPECT_TRUE(car.callButtons[f]->locked) << f;
  // The unopened doors show no record.
  EXPECT_EQ(TextOf(Door(1, 1)->bestTimeText), "-");
  EXPECT_EQ(TextOf(Door(1, 1)->bestDeathsText), "-");
}

TEST_F(WorldManagerTest, TheDoorScreensShowTheRecordAndTheLocalizedLevelName) {
  FullBuildListGuard full;
  BootWithNewSave();
  LevelSaveData& record = Record(hubtest::k_W1L1);
  record.COMPLETED_COUNT = 2;
  record.TIME = 65.25f;
  record.DEATHS = 3;
  record.GRAPPLES = 41;
  // BOTS_TO_UNLOCK is not filled here, so these count as old bots and hang in place without an
  // animation. Indices 0 and 7 are the two ends of the rack.
  record.ROBOT_IDS = {0, 3, 7};
  ASSERT_TRUE(LoadHub());
  LevelDisplay* door = Door(1, 1);
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->look(), Look::Complete);
  EXPECT_TRUE(Shown(door->screenCompleteGroup));
  EXPECT_FALSE(Shown(door->screenLockedGroup));
  EXPECT_EQ(TextOf(door->bestTimeText), BasicUtils::GetTimeString(65.25f));
  EXPECT_EQ(TextOf(door->bestDeathsText), "3");
  EXPECT_EQ(TextOf(door->bestGrapplesText), "41");
  // The localized title is read only after a few more frames, unlike the record texts above.
  game.Frames(5);
  EXPECT_EQ(TextOf(door->titleComplete), "Assembly Line");
  // Old bots hang in the rack with their lights on.
  LevelDisplayRobotHolder& rack = *door->robotHolder;
  ASSERT_EQ(rack.robots.size(), 3u);
  for (int bot = 0; bot < 8; ++bot) EXPECT_EQ(rack.IsLightOn(bot), bot == 0 || bot == 3 || bot == 7) << bot;
}

// The save's flag and the door's look change at different times. The flag is written when the door
// joins the queue, the look only when its animation plays, so a later visit finds the flag and
// skips the animation.
TEST_F(WorldManagerTest, TheSecondDoorOpensWithItsAnimationOnceAndIsOpenAtOnceAfterwards) {
  FullBuildListGuard full;
  BootWithNewSave();
  Complete(1, 1);
  ASSERT_TRUE(LoadHub());
  LevelDisplay* second = Door(1, 2);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(Queued(second));
  EXPECT_TRUE(Record(DoorPath(1, 2)).UNLOCKED) << "the flag is set when the door is queued";
  EXPECT_EQ(second->look(), Look::Locked) << "it keeps its locked look until the camera reaches it";
  EXPECT_TRUE(world()->isPlayingUnlocks());
  EXPECT_FALSE(hero().inputData.IsInputEnabled(InputData::INPUT_TYPE_X)) << "the hero's input is off";
  ASSERT_TRUE(RunUntilUnlocksPlayed());
  EXPECT_EQ(second->look(), Look::Unlocked);
  EXPECT_TRUE(hero().inputData.IsInputEnabled(InputData::INPUT_TYPE_X)) << "the input is back";

  // The next visit opens it at once.
  ASSERT_TRUE(game.LoadAndSettle(hubtest::k_W1L1));
  // The same save is still in memory with the flag set, so this load takes the open-at-once path.
  ASSERT_TRUE(LoadHub());
  EXPECT_TRUE(world()->unlockAnims.empty());
  EXPECT_FALSE(world()->isPlayingUnlocks());
  EXPECT_EQ(Door(1, 2)->look(), Look::Unlocked);
}

// One save and the hub it should produce. A door whose requirement is met joins the queue if its
// flag is not set and opens at once if it is; a door whose requirement is not met stays locked.
// Queued doors are not repeated in openDoors or lockedDoors.
struct UnlockCase {
  std::string name;
  std::vector<std::pair<int, int>> completed;  // (world, level) done once
  int totalBots;
  std::vector<std::pair<int, int>> flagged;  // UNLOCKED set already
  std::vector<int> queuedDoors;              // levels of world 1, in queue order
  std::vector<int> openDoors;                // levels of world 1 open at once
  std::vector<int> lockedDoors;
  bool floorTwoButtonQueued;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// UnlockCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const UnlockCase& c, std::ostream* out) { *out << c.name; }

class UnlockTable : public hubtest::HubFixture, public ::testing::WithParamInterface<UnlockCase> {};

// The queue is checked before it plays and the looks after it has finished. In the second-level
// case, doors 3, 4 and 5 must be queued in that order with their flags set, and must look unlocked
// once the sequence is over.
TEST_P(UnlockTable, EachItemOpensAtOnceOrJoinsTheQueueByItsFlag) {
  const UnlockCase& c = GetParam();
  FullBuildListGuard full;
  BootWithNewSave();
  for (auto [w, l] : c.completed) Complete(w, l);
  for (auto [w, l] : c.flagged) Record(DoorPath(w, l)).UNLOCKED = true;
  // The bots go to levels of a floor the test does not look at.
  int bots = c.totalBots;
  // Each level takes up to eight bots before the next is used: 19 are spread as 8, 8 and 3 over
  // 4-1 to 4-3, and 40 fill five levels. Six levels hold 48 at most, so a larger totalBots would
  // be cut short.
  for (int l = 1; l <= 6 && bots > 0; ++l) {
    LevelSaveData& r = Record(DoorPath(4, l));
    for (int b = 0; b < 8 && bots > 0; ++b, --bots) r.ROBOT_IDS.push_back(b);
  }
  ASSERT_TRUE(LoadHub());

  std::vector<int> queued;
  // Walking the queue on the outside keeps its order in the result. Items that are not doors of
  // world 1, such as an elevator button, add nothing.
  for (const engine::Ref<ILevelUnlock>& item : world()->unlockAnims) {
    for (int l = 1; l <= 6; ++l) {
      if (item.get() == Door(1, l)) queued.push_back(l);
    }
  }
  EXPECT_EQ(queued, c.queuedDoors);
  for (int l : c.queuedDoors) EXPECT_TRUE(Record(DoorPath(1, l)).UNLOCKED) << l;
  // Only "not locked" is required, because an open door looks Complete or Unlocked depending on
  // whether its level has been done.
  for (int l : c.openDoors) EXPECT_NE(Door(1, l)->look(), Look::Locked) << l;
  for (int l : c.lockedDoors) EXPECT_EQ(Door(1, l)->look(), Look::Locked) << l;
  HubElevatorButton* button = elevator()->callButtons[1].get();
  EXPECT_EQ(Queued(button), c.floorTwoButtonQueued);
  if (c.floorTwoButtonQueued) {
    // The buttons come after the bot rack and before the doors of the floor.
    EXPECT_EQ(world()->unlockAnims.front().get(), static_cast<ILevelUnlock*>(button));
    EXPECT_TRUE(Record(DoorPath(2, 1)).UNLOCKED) << "the flag of the next world's first door";
  }
  ASSERT_TRUE(RunUntilUnlocksPlayed());
  for (int l : c.queuedDoors) EXPECT_EQ(Door(1, l)->look(), Look::Unlocked) << l;
  if (c.floorTwoButtonQueued) {
    EXPECT_FALSE(button->locked);
  }
}

// The 19-bot and 20-bot cases share their levels and flags, so one bot alone moves door 6 from
// locked to queued. In the last case all doors are flagged already, which leaves the floor button
// as the item to queue. The names become part of the test names, so they must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Hub, UnlockTable,
    ::testing::Values(
        UnlockCase{"FirstLevelDoneOpensTheSecondWithAnimation", {{1, 1}}, 0, {}, {2}, {1}, {3, 4, 5, 6}, false},
        UnlockCase{"AFlagAlreadySetOpensAtOnce", {{1, 1}}, 0, {{1, 2}}, {}, {1, 2}, {3, 4, 5, 6}, false},
        UnlockCase{"SecondLevelDoneOpensTheNextThreeTogether",
                   {{1, 1}, {1, 2}}, 0, {{1, 2}}, {3, 4, 5}, {1, 2}, {6}, false},
        UnlockCase{"FourLevelsButOneBotShortKeepsTheSixthShut",
                   {{1, 1}, {1, 2}, {1, 3}, {1, 4}}, 19, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, {}, {1, 2, 3, 4, 5}, {6},
                   false},
        UnlockCase{"FourLevelsAndEnoughBotsOpenTheSixth",
                   {{1, 1}, {1, 2}, {1, 3}, {1, 4}}, 20, {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, {6}, {1, 2, 3, 4, 5}, {},
                   false},
        UnlockCase{"TheBossLevelOpensTheNextFloorsButton",
                   {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}}, 40,
                   {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}}, {}, {1, 2, 3, 4, 5, 6}, {}, true}),
    [](const ::testing::TestParamInfo<UnlockCase>& param) { return param.param.name; });

// Follows new bots through three stages: waiting above the rack with the lights off, the drop, and
// hanging under their lights. Bots 2 and 5 are new and bot 0 is old, so both kinds are checked in
// one rack.
TEST_F(WorldManagerTest, NewBotsDropIntoTheRackWithTheirLightsAndTheSaveForgetsThem) {
  FullBuildListGuard full;
  BootWithNewSave();
  LevelSaveData& record = Record(hubtest::k_W1L1);
  record.COMPLETED_COUNT = 1;
  record.ROBOT_IDS = {0, 2, 5};
  record.UNLOCKED = true;
  // Completing 1-1 meets door 2's requirement. Without this flag that door would queue as well,
  // and the rack would not be the only item.
  Record(DoorPath(1, 2)).UNLOCKED = true;
  gm().LAST_COMPLETE_LEVEL_ID = IndexOf(hubtest::k_W1L1);
  // The new bots are also listed in ROBOT_IDS above; this list marks which of them still have to
  // drop, and the level ID above says whose rack they belong to.
  gm().BOTS_TO_UNLOCK = {2, 5};
  ASSERT_TRUE(LoadHub());

  LevelDisplay* door = Door(1, 1);
  LevelDisplayRobotHolder& rack = *door->robotHolder;
  ASSERT_EQ(world()->unlockAnims.size(), 1u);
  EXPECT_EQ(world()->unlockAnims.front().get(), static_cast<ILevelUnlock*>(&rack));
  // Comes to 2.45 seconds.
  EXPECT_FLOAT_EQ(rack.GetHoldDuration(), 0.15f * 3 + 2.0f);
  ASSERT_EQ(rack.robots.size(), 3u);
  // Light 0 is dark too, although its bot is old and already in place.
  for (int bot = 0; bot < 8; ++bot) EXPECT_FALSE(rack.IsLightOn(bot)) << "light " << bot << " before the animation";
  const float rackY = rack.transform().position().y;
  for (const engine::Ref<CreditsBot>& figure : rack.robots) {
    const float y = figure->transform().position().y;
    // Figures are told apart by INDEX, the bot's place in the rack, and not by their position in
    // the robots list.
    if (figure->INDEX == 0) {
      EXPECT_NEAR(y, rack.Light(0)->transform().position().y - 3.4f, 1e-4f) << "an old bot stays in place";
    } else {
      EXPECT_NEAR(y, rackY + 4.0f, 1e-4f) << "new bot " << figure->INDEX << " waits in the tube";
    }
  }

  // The first wait ends when BOTS_TO_UNLOCK has been emptied, which shows that the animation has
  // begun; the second wait then covers the rest of the camera sequence.
  ASSERT_TRUE(game.RunUntil([&] { return !gm().BOTS_TO_UNLOCK.empty() ? false : true; }, 600))
      << "the animation never started";
  ASSERT_TRUE(RunUntilUnlocksPlayed());
  // Gives the figures another second to come to rest before their heights are compared to within
  // 0.001.
  game.RunFor(1.0);
  for (int bot = 0; bot < 8; ++bot) EXPECT_EQ(rack.IsLightOn(bot), bot == 0 || bot == 2 || bot == 5) << bot;
  for (const engine::Ref<CreditsBot>& figure : rack.robots) {
    // New and old bots end by the same rule, 3.4 units below their own light.
    EXPECT_NEAR(figure->transform().position().y, rack.Light(figure->INDEX)->transform().position().y - 3.4f, 1e-3f)
        << "bot " << figure->INDEX;
  }
  EXPECT_FALSE(door->robotTube->enabled()) << "the tube has gone again";
}

TEST_F(WorldManagerTest, BotIndicesOutsideTheRackAreSkippedWithALogLine) {
  FullBuildListGuard full;
  BootWithNewSave();
  // The capture starts before the hub loads, because the messages are written while the rack is
  // being filled.
  engine::LogCapture log;
  LevelSaveData& record = Record(hubtest::k_W1L1);
  record.COMPLETED_COUNT = 1;
  record.UNLOCKED = true;
  Record(DoorPath(1, 2)).UNLOCKED = true;
  // A document edited by hand; the reader drops these, but a record changed in memory must not
  // overrun the eight lights either.
  record.ROBOT_IDS = {-1, 4, 8, 250};
  ASSERT_TRUE(LoadHub());
  LevelDisplayRobotHolder& rack = *Door(1, 1)->robotHolder;
  // Of -1, 4, 8 and 250 only 4 lies in the valid range 0 to 7. The values -1 and 8 sit just
  // outside each end, so a bound that is off by one would show here.
  ASSERT_EQ(rack.robots.size(), 1u);
  EXPECT_EQ(rack.robots.front()->INDEX, 4);
  EXPECT_TRUE(rack.IsLightOn(4));
  EXPECT_TRUE(LogHas(log, engine::LogLevel::Error, "bot index 8"));
  EXPECT_TRUE(LogHas(log, engine::LogLevel::Error, "bot index -1"));
  EXPECT_TRUE(LogHas(log, engine::LogLevel::Error, "bot index 250"));
}

TEST_F(WorldManagerTest, AReturnPointBelowTheFirstFloorIsClampedToIt) {
  FullBuildListGuard full;
  BootWithNewSave();
  engine::LogCapture log;
  // Inside the band the return point is trusted in (down to -2), but floor(-1.5 / 50) is -1.
  save().HUB_DATA.LAST_POS = Vector3Serializer(20.0f, -1.5f, 0.0f);
  ASSERT_TRUE(LoadHub());
  EXPECT_EQ(elevator()->currentFloor, 0);
  // The message names the floor as computed, before clamping, while currentFloor above holds the
  // clamped value.
  EXPECT_TRUE(LogHas(log, engine::LogLevel::Error, "floor -1"));
  EXPECT_EQ(Door(1, 1)->look(), Look::Unlocked) << "the first floor was set up";
}

// World 3 is floor index 2, at a height of 2 * 50 = 100. The hub is loaded twice: first to learn
// where the door stands, then to come back to that point.
TEST_F(WorldManagerTest, TheHeroComesBackToTheDoorItEnteredOnItsFloor) {
  FullBuildListGuard full;
  BootWithNewSave();
  LevelDisplay* door = nullptr;
  ASSERT_TRUE(LoadHub());
  door = Door(3, 1);
  ASSERT_NE(door, nullptr);
  // The position is copied because the door goes away with its scene when the next level loads.
  // The door is looked up again after the second hub load for the same reason.
  const engine::Vector3 at = door->transform().position();
  save().HUB_DATA.LAST_POS = Vector3Serializer(at);
  ASSERT_TRUE(game.LoadAndSettle(hubtest::k_W1L1));
  ASSERT_TRUE(LoadHub());
  EXPECT_NEAR(hero().transform().position().x, at.x, 0.05f);
  EXPECT_NEAR(hero().transform().position().y, 100.0f, 0.05f);
  EXPECT_EQ(elevator()->currentFloor, 2);
  EXPECT_EQ(Door(3, 1)->look(), Look::Unlocked) << "the floor's doors were set up";
}

// The scene list is left as it is, because the door's level is really loaded at the end of the
// test.
TEST_F(WorldManagerTest, ADoorEntersItsLevelOnceHoweverOftenTheHeroTouchesIt) {
  BootWithNewSave();
  ASSERT_TRUE(LoadHub());
  LevelDisplay* door = Door(1, 1);
  ASSERT_NE(door, nullptr);
  ASSERT_FALSE(door->locked);
  engine::Collider2D* body = hero().GetComponent<engine::Collider2D>();
  ASSERT_NE(body, nullptr);
  door->OpenDoors(true);
  const std::uint64_t before = gm().sceneChangeCount();
  // The touches are made by calling the handler directly: two within one frame and a third a frame
  // later. The repeat must therefore be refused both at once and after time has passed, leaving a
  // single scene change.
  door->OnTriggerEnter2D(*body);
  door->OnTriggerEnter2D(*body);
  game.Frame();
  door->OnTriggerEnter2D(*body);
  EXPECT_EQ(gm().sceneChangeCount(), before + 1);
  EXPECT_TRUE(door->didEnterLevel);
  ASSERT_TRUE(save().HUB_DATA.LAST_POS.has_value());
  // The return point is the door's own position, not the hero's at the moment of touching.
  EXPECT_EQ(static_cast<engine::Vector3>(*save().HUB_DATA.LAST_POS), door->transform().position());
  ASSERT_TRUE(gm().CHECKPOINT_STATS.has_value());
  EXPECT_EQ(gm().CHECKPOINT_STATS->SCENE_ID, IndexOf(hubtest::k_W1L1));
  // Once entered, the switch's reset leaves the doors open.
  door->OpenDoors(false);
  EXPECT_FALSE(door->doorCollider->enabled());
  // Waits for the level to settle, which shows that the single scene change runs to its end.
  ASSERT_TRUE(game.RunUntil([&] { return game.SettledIn(hubtest::k_W1L1); }, 600));
}

TEST_F(WorldManagerTest, TheEntryAnchorsResetShutsTheDoorsAgain) {
  BootWithNewSave();
  ASSERT_TRUE(LoadHub());
  LevelDisplay* door = Door(1, 1);
  door->entryAnchor->switchTriggered.Invoke(true);
  // The collider follows the switch in the same call, before a frame has run, while the two door
  // halves need time to swing and are checked after a second. Closing works the same way in
  // reverse.
  EXPECT_FALSE(door->doorCollider->enabled());
  game.RunFor(1.0);
  EXPECT_NEAR(door->doorRight->transform().localRotation(), 90.0f, 0.01f);
  EXPECT_NEAR(door->doorLeft->transform().localRotation(), -90.0f, 0.01f);
  door->entryAnchor->switchTriggered.Invoke(false);
  EXPECT_TRUE(door->doorCollider->enabled());
  game.RunFor(1.0);
  EXPECT_NEAR(door->doorRight->transform().localRotation(), 0.0f, 0.01f);
  // The right half must return to its starting height as well as its angle.
  EXPECT_NEAR(door->doorRight->transform().localPosition().y, door->doorStartingYPos, 0.01f);
}

TEST_F(WorldManagerTest, ADoorWhoseLevelIsNotInTheBuildLogsItAndStaysShut) {
  engine::LogCapture log;
  BootWithNewSave();
  ASSERT_TRUE(LoadHub());
  // With no scene of that number in the list, DoorPath falls back to the placeholder name. The
  // door carries the same path, so it can still be found and its path looked for in the log.
  const std::string missing = DoorPath(1, 3);
  ASSERT_EQ(IndexOf(missing), -1) << "the test needs a level the build does not have yet";
  LevelDisplay* door = Door(1, 3);
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->LevelID, -1);
  EXPECT_TRUE(door->locked);
  EXPECT_FALSE(door->entryTrigger->enabled());
  EXPECT_FALSE(door->entryAnchor->gameObject().activeSelf());
  EXPECT_TRUE(LogHas(log, engine::LogLevel::Error, "LevelDisplay scene is not set."));
  EXPECT_TRUE(LogHas(log, engine::LogLevel::Error, missing));
  // Every door of a level that exists works.
  EXPECT_FALSE(Door(1, 1)->locked);
  EXPECT_NE(Door(1, 2)->LevelID, -1);
}

}  // namespace
