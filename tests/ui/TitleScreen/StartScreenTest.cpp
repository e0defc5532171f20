/*
 * Boots the game to its title and checks both what the start screen shows and what ends up in the
 * slot files. Tests that need a stored game write it before Boot, because the slot scan runs
 * during the boot and Boot returns once it has finished. From there a test moves from the press
 * page to the slot list with PressStart, to a slot's details with OpenSlot, and on into a level,
 * the hub or the delete confirmation. Buttons are fired through their onClick event, so where they
 * lie on the screen plays no part in these clicks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/input/GamepadElement.h"
#include "engine/locale/LocalizedText.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "foundation/Model/GameSaveData.h"
#include "foundation/Util/Constants.h"
#include "tests/support/GameHarness.h"
#include "ui/OptionsScreen.h"
#include "ui/TitleScreen/ButtonFileSelect.h"
#include "ui/TitleScreen/StartScreen.h"

namespace {

// A stored game: finished, 5 bots, worlds 1 and 3 done to their last level.
GameSaveData StoredGame(const std::string& timestamp) {
  GameSaveData save;
  save.GAME_COMPLETED = true;
  save.DEVICE_TIMESTAMP = timestamp;
  // The tuples are world, level and robots, and 3 + 2 + 0 gives the 5 that the slot shows. World 4
  // has a completed record too, but at level 2, so its icon must stay unlit.
  for (auto [world, level, bots] : {std::tuple{1, 6, 3}, std::tuple{3, 6, 2}, std::tuple{4, 2, 0}}) {
    LevelSaveData record(-1);
    record.WORLD = world;
    record.LEVEL = level;
    record.COMPLETED_COUNT = 1;
    // Ids start at 0 again in each record, so worlds 1 and 3 share some. The expected 5 is
    // therefore a count of entries, where distinct ids would give 3.
    for (int b = 0; b < bots; ++b) record.ROBOT_IDS.push_back(b);
    save.LEVEL_RECORDS.push_back(record);
  }
  return save;
}

class StartScreenTest : public ::testing::Test {
 protected:
  std::string SlotFile(int slot) { return "savegamerelease" + std::to_string(slot) + ".json"; }
  // The stream closes when the function returns, so the document is complete on disk before a
  // following Boot scans it.
  void WriteSlot(int slot, const GameSaveData& save) {
    std::ofstream out(game.DataFile(SlotFile(slot)));
    out << save.ToJson();
  }
  // A file that cannot be opened gives an empty optional and no test failure, so callers assert
  // has_value() before they look inside.
  std::optional<GameSaveData> ReadSlot(int slot) {
    std::ifstream in(game.DataFile(SlotFile(slot)));
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return GameSaveData::FromJson(text.str());
  }
  bool SlotFileExists(int slot) { return std::filesystem::exists(game.DataFile(SlotFile(slot))); }

  // Boots to the title and waits for the slot scan.
  void Boot() {
    // An ASSERT returns from the function it stands in, so a failure here ends Boot and not the
    // test that called it.
    ASSERT_TRUE(game.BootToTitle());
    screen = engine::World::FindObjectOfType<StartScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(game.RunUntil([this] { return screen->scanFinished(); }));
    ASSERT_EQ(screen->saveButtons.size(), 3u);
  }
  // Any pad button on the press page, then the slot page has come in.
  void PressStart() {
    game.TapPad(engine::GamepadElement::ButtonSouth);
    // The interactable flag is the sign that the slot page takes input, so waiting for it lets the
    // next step choose a slot.
    ASSERT_TRUE(game.RunUntil([this] { return screen->saveManagementGroup->interactable; }, 120));
  }
  ButtonFileSelect* Slot(int i) { return screen->saveButtons[static_cast<std::size_t>(i)].get(); }
  void Click(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
  }
  void OpenSlot(int i) {
    Click(Slot(i)->button());
    // Time for the change from the list to the details to play out before a test reads flags or
    // the selection.
    game.RunFor(0.4);
  }
  engine::GameObject* Selected() { return engine::EventSystem::current()->currentSelectedGameObject(); }
  // A null reference turns into visible text, so a missing label fails as a readable comparison
  // and is not dereferenced.
  static std::string Shown(const engine::Ref<engine::LocalizedText>& text) { return text ? text->CurrentText() : "<none>"; }
  std::string StartLabel() {
    return Shown(engine::Ref<engine::LocalizedText>(screen->startGameButton->GetComponentInChildren<engine::LocalizedText>(true)));
  }
  std::string SlotName(int i) {
    return Shown(engine::Ref<engine::LocalizedText>(Slot(i)->filenameText->GetComponent<engine::LocalizedText>()));
  }

  testsupport::GameHarness game;
  // Not owned. It is null until Boot or the test itself looks the screen up, and it belongs to the
  // title scene, so it should not be read once a level or the hub has loaded.
  StartScreen* screen = nullptr;
};

TEST_F(StartScreenTest, AnEmptySlotStartsANewGameInTheFirstLevelBehindATwoSecondFade) {
  Boot();
  EXPECT_EQ(SlotName(0), "New Game 1");
  PressStart();
  EXPECT_EQ(Selected(), &Slot(0)->gameObject());
  OpenSlot(0);
  EXPECT_EQ(Shown(screen->fileNameText), "New Game 1");
  EXPECT_FALSE(screen->deleteSaveButton->gameObject().activeSelf());
  EXPECT_EQ(StartLabel(), "Start Game");
  EXPECT_EQ(Selected(), &screen->startGameButton->gameObject());

  Click(screen->startGameButton.get());
  // 1.5 s lies inside the 2 s fade, so the title must still be the current scene, with the UI
  // input maps already off while it darkens.
  game.RunFor(1.5);
  EXPECT_TRUE(game.InScene("scenes/Title.json")) << "still fading out";
  EXPECT_FALSE(game.MapsEnabled(InputConsts::Category::UI));
  // The level's path is copied into the lambda before the wait, because the wait crosses the scene
  // change and the screen goes with the title.
  ASSERT_TRUE(game.RunUntil([this, level = screen->newGameFirstLevel.scenePath] { return game.InScene(level); }, 600));
  ASSERT_TRUE(game.RunUntil([this] { return SlotFileExists(0); }, 600));
  std::optional<GameSaveData> written = ReadSlot(0);
  ASSERT_TRUE(written.has_value());
  // A new save holds 30 records from the start, while StoredGame makes three, so the count also
  // tells a fresh document from a stored one.
  EXPECT_EQ(written->LEVEL_RECORDS.size(), 30u);
  // The timestamp has to be there for the slot to count as used: a stored game without one is
  // listed as a new game.
  EXPECT_TRUE(written->DEVICE_TIMESTAMP && !written->DEVICE_TIMESTAMP->empty());
  EXPECT_EQ(game.game()->SaveManager.CurrentSaveSlot, 0);
}

TEST_F(StartScreenTest, AStoredSlotShowsItsProgressAndContinuesIntoTheHub) {
  WriteSlot(1, StoredGame("25/12/2026 09:30"));
  Boot();
  ButtonFileSelect* slot = Slot(1);
  EXPECT_EQ(SlotName(1), "File 2");
  EXPECT_TRUE(slot->gameCompletedStar->gameObject().activeSelf());
  EXPECT_EQ(slot->lastSaveText->text(), "25/12/2026 09:30");
  EXPECT_EQ(slot->botNumText->text(), "5");
  for (int w = 0; w < 5; ++w) {
    // w counts from 0, so 0 and 2 are worlds 1 and 3.
    const bool green = w == 0 || w == 2;
    const engine::Color c = slot->levelCompleteIcons[static_cast<std::size_t>(w)]->color;
    // The outcome of the colour comparison is checked against the flag, so an icon that is green
    // when it should not be fails just like one that is missing its green.
    EXPECT_EQ(c.r == Constants::ColorBotGreen.r && c.g == Constants::ColorBotGreen.g, green) << "world " << w + 1;
  }
  EXPECT_FALSE(Slot(0)->gameCompletedStar->gameObject().activeSelf());

  PressStart();
  OpenSlot(1);
  EXPECT_EQ(Shown(screen->fileNameText), "File 2");
  EXPECT_TRUE(screen->deleteSaveButton->gameObject().activeSelf());
  EXPECT_EQ(StartLabel(), "Continue");
  Click(screen->startGameButton.get());
  const std::string hub = game.game()->Hub().scenePath;
  ASSERT_TRUE(game.RunUntil([&] { return game.InScene(hub); }, 600));
  ASSERT_TRUE(game.game()->SaveManager.CurrentSave.has_value());
  EXPECT_EQ(game.game()->SaveManager.CurrentSaveSlot, 1);
  // The flag comes from the stored document, which shows that the slot was loaded and not started
  // afresh.
  EXPECT_TRUE(game.game()->SaveManager.CurrentSave->GAME_COMPLETED);
}

TEST_F(StartScreenTest, DeleteAsksWithNoAsTheAnswerThenEmptiesTheSlotForANewGame) {
  WriteSlot(0, StoredGame("24/12/2026 18:00"));
  Boot();
  PressStart();
  OpenSlot(0);
  Click(screen->deleteSaveButton.get());
  game.RunFor(0.4);
  // With No selected first, a second confirm press straight after Delete lands on the harmless
  // answer.
  EXPECT_EQ(Selected(), &screen->confirmDeleteNoButton->gameObject());
  EXPECT_TRUE(screen->deleteSaveSubGroup->interactable);

  // Cancel on the confirmation: back to the details, still with their delete button.
  screen->OnCancel(nullptr);
  game.RunFor(0.4);
  EXPECT_FALSE(screen->deleteSaveSubGroup->interactable);
  EXPECT_TRUE(screen->fileInfoSubGroup->interactable);
  EXPECT_TRUE(screen->deleteSaveButton->gameObject().activeSelf());
  EXPECT_TRUE(SlotFileExists(0));

  // The second time through, the question is answered with Yes.
  Click(screen->deleteSaveButton.get());
  game.RunFor(0.4);
  Click(screen->confirmDeleteYesButton.get());
  // No frame runs between the click and this check, so the slot must be cleared in memory by the
  // click itself. The file's removal is awaited separately below.
  EXPECT_FALSE(screen->savedGames()[0].has_value()) << "empty at once, whatever the store does";
  game.RunFor(0.4);
  EXPECT_EQ(Shown(screen->fileNameText), "New Game 1");
  EXPECT_EQ(SlotName(0), "New Game 1");
  EXPECT_EQ(StartLabel(), "Start Game");
  EXPECT_FALSE(screen->deleteSaveButton->gameObject().activeSelf());
  ASSERT_TRUE(game.RunUntil([this] { return !SlotFileExists(0); }, 300));

  Click(screen->startGameButton.get());
  game.RunFor(1.5);
  EXPECT_TRUE(game.InScene("scenes/Title.json")) << "a new game's fade takes 2 s";
  ASSERT_TRUE(game.RunUntil([this, level = screen->newGameFirstLevel.scenePath] { return game.InScene(level); }, 600));
  ASSERT_TRUE(game.RunUntil([this] { return SlotFileExists(0); }, 600));
  std::optional<GameSaveData> fresh = ReadSlot(0);
  ASSERT_TRUE(fresh.has_value());
  // The stored game was completed, so false here proves that nothing of it came back with the new
  // save.
  EXPECT_FALSE(fresh->GAME_COMPLETED);
  EXPECT_EQ(fresh->LEVEL_RECORDS.size(), 30u);
}

TEST_F(StartScreenTest, ASlotWithoutATimestampShowsAsEmpty) {
  WriteSlot(2, StoredGame(""));
  Boot();
  EXPECT_FALSE(screen->savedGames()[2].has_value());
  EXPECT_EQ(SlotName(2), "New Game 3");
  EXPECT_FLOAT_EQ(Slot(2)->fileDetailsCanvasGroup->alpha, 0.0f);
  // An empty slot has been read to its end, so its loading mark is gone, unlike that of the
  // unreadable slot in the next test.
  EXPECT_FALSE(Slot(2)->loadingGroup->activeSelf());
}

TEST_F(StartScreenTest, AnUnreadableSlotStaysUnchosenAndTheScanGoesOnToTheNext) {
  // A directory where the document should be: the store cannot read it.
  std::filesystem::create_directories(game.DataFile(SlotFile(0)) / "blocked");
  WriteSlot(1, StoredGame("25/12/2026 09:30"));
  // The capture has to exist before Boot, since the error is logged during the scan.
  engine::LogCapture log;
  Boot();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "save slot 0 could not be read"));
  // The loading mark stays, because no answer about this slot ever arrived.
  EXPECT_TRUE(Slot(0)->loadingGroup->activeSelf());
  EXPECT_EQ(Slot(0)->button()->onClick.GetListenerNumber(), 0) << "it cannot be chosen, so nothing overwrites it";
  EXPECT_TRUE(screen->savedGames()[1].has_value());
  EXPECT_EQ(SlotName(1), "File 2");
  EXPECT_EQ(SlotName(2), "New Game 3");
}

TEST_F(StartScreenTest, APressDuringTheFirstFadeInAlreadyStarts) {
  // Boot is not used here: it waits for the scan, and by then the fade in could be over. The loop
  // stops as soon as the screen exists.
  ASSERT_TRUE(game.RunUntil([this] {
    screen = engine::World::FindObjectOfType<StartScreen>();
    return screen != nullptr;
  }));
  ASSERT_LT(screen->pressStartGroup->alpha, 1.0f) << "the press page is still fading in";
  game.TapPad(engine::GamepadElement::Start);
  EXPECT_TRUE(screen->pressedStart());
  ASSERT_TRUE(game.RunUntil([this] { return screen->saveManagementGroup->interactable; }, 120));
}

TEST_F(StartScreenTest, CancelStepsBackPageByPageAndThePressPageWaitsForItsFadeIn) {
  Boot();
  PressStart();
  OpenSlot(2);
  screen->OnCancel(nullptr);  // details -> list, same slot selected
  game.RunFor(0.4);
  EXPECT_TRUE(screen->leftPageSubGroup->interactable);
  EXPECT_FALSE(screen->fileInfoSubGroup->interactable);
  EXPECT_EQ(Selected(), &Slot(2)->gameObject());

  screen->OnCancel(nullptr);  // list -> press page
  // Checked without running a frame: cancelling swaps the two pages' flags at once, though the
  // press page still has to fade in.
  EXPECT_FALSE(screen->saveManagementGroup->interactable);
  EXPECT_TRUE(screen->pressStartGroup->interactable);
  game.Frames(3);
  game.TapPad(engine::GamepadElement::ButtonNorth);  // during the 0.3 s fade in: ignored
  game.RunFor(0.5);
  // The wait outlasts the fade, so this also shows that the early press was dropped and not kept
  // for later.
  EXPECT_FALSE(screen->saveManagementGroup->interactable);
  game.TapPad(engine::GamepadElement::ButtonNorth);
  ASSERT_TRUE(game.RunUntil([this] { return screen->saveManagementGroup->interactable; }, 120));
  // Coming in from the press page selects the first slot again, not slot 2, which was open before.
  EXPECT_EQ(Selected(), &Slot(0)->gameObject());
}

TEST_F(StartScreenTest, WithTouchTheRemappingEntryOpensOptionsAndClosingReturnsWhereItCameFrom) {
  Boot();
  ASSERT_TRUE(game.ui()->IsUsingTouchController());
  PressStart();
  auto* options = engine::World::FindObjectOfType<OptionsScreen>(true);
  ASSERT_NE(options, nullptr);
  engine::CanvasGroup* main = screen->GetComponent<engine::CanvasGroup>();

  OpenSlot(1);
  // With touch as the current input, the remapping entry leads to the options screen.
  screen->OpenControlMapper();
  EXPECT_FALSE(main->interactable);
  EXPECT_TRUE(options->gameObject().activeInHierarchy());
  // The second argument asks for the closed event, and the title has to come back to the page that
  // was open.
  game.ui()->ToggleOptionsMenu(false, true);
  game.RunFor(0.4);
  EXPECT_TRUE(main->interactable);
  EXPECT_TRUE(screen->fileInfoSubGroup->interactable) << "back to the details";
  EXPECT_EQ(Selected(), &screen->startGameButton->gameObject());

  // Back to the list, so that the second round trip starts from the other page. Slot 1 stays
  // selected as the one opened last.
  screen->OnCancel(nullptr);
  game.RunFor(0.4);
  screen->OpenOptions();
  game.ui()->ToggleOptionsMenu(false, true);
  game.RunFor(0.4);
  EXPECT_TRUE(screen->leftPageSubGroup->interactable) << "back to the list";
  EXPECT_EQ(Selected(), &Slot(1)->gameObject());
}

}  // namespace
