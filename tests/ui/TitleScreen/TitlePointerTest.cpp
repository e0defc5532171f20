/*
 * Plays the title screen with mouse events and pad taps sent through the harness, so a click works
 * only if it lands on the button at its place on the screen. Boot waits for the slot scan and
 * ReachTheSlotList for the first slot's selection, and the tests act from there. TitleClicks runs
 * its tests once as a mobile and once as a desktop build, while the hover test uses the desktop
 * one. The checks look at which page is interactable and which object is selected, since the two
 * have to change together for mouse and pad to be mixed.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/GamepadElement.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/support/CutSceneSkip.h"
#include "tests/support/GameHarness.h"
#include "ui/OptionsScreen.h"
#include "ui/TitleScreen/ButtonFileSelect.h"
#include "ui/TitleScreen/StartScreen.h"
#include "ui/UIManager.h"

namespace {

// The title screen driven as a player drives it: the mouse through SDL's own events into the
// input system, where it stands in for a finger, and a pad for the keys.
struct Build {
  const char* name;
  bool mobile;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, and would
// otherwise show the struct's raw bytes.
void PrintTo(const Build& build, std::ostream* out) { *out << build.name; }

class TitlePointer : public ::testing::Test {
 protected:
  explicit TitlePointer(bool mobile = true) : game(Options(mobile)) {}

  // Static because it runs while game is being initialised, before the fixture is complete. The
  // overload without arguments is unrelated and finds the options screen.
  static testsupport::GameHarness::Options Options(bool mobile) {
    testsupport::GameHarness::Options options;
    options.mobile = mobile;
    options.mouseAsTouch = true;
    return options;
  }

  void Boot() {
    ASSERT_TRUE(game.BootToTitle());
    screen = engine::World::FindObjectOfType<StartScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(game.RunUntil([this] { return screen->scanFinished(); }));
  }
  // The press page gone and the first slot selected at the end of its sequence.
  void ReachTheSlotList() {
    // Both conditions are needed: the page can take input before its sequence sets the selection,
    // and a step taken in between would have its own selection replaced.
    ASSERT_TRUE(game.RunUntil([this] { return screen->saveManagementGroup->interactable && Selected() == SlotObject(0); }, 120));
  }

  void MoveMouse(engine::Vector2 at) {
    game.MouseEvent(SDL_MOUSEMOTION, at);
    // The frame lets the input system and the UI take in the motion before the test reads a hover
    // state.
    game.Frame();
  }
  // Down and up between two frames, as a quick click or tap is.
  void Click(engine::Vector2 at) { game.ClickAt(at); }
  void Click(engine::GameObject* target) {
    ASSERT_NE(target, nullptr);
    Click(testsupport::GameHarness::CentreOf(*target));
  }

  engine::GameObject* Selected() { return engine::EventSystem::current()->currentSelectedGameObject(); }
  engine::GameObject* SlotObject(int i) {
    return &screen->saveButtons[static_cast<std::size_t>(i)]->gameObject();
  }
  OptionsScreen* Options() const {
    // The search includes inactive objects, because the options screen is switched off until it is
    // opened. Without a UI manager the result is null.
    return game.ui() ? game.ui()->mainCanvasObject()->GetComponentInChildren<OptionsScreen>(true) : nullptr;
  }
  bool TitleInteractable() const { return screen->GetComponent<engine::CanvasGroup>()->interactable; }
  bool OptionsOpen() const { return Options() && Options()->gameObject().activeInHierarchy(); }

  testsupport::GameHarness game;
  StartScreen* screen = nullptr;
};

class TitleClicks : public TitlePointer, public ::testing::WithParamInterface<Build> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can already
  // choose the build here.
  TitleClicks() : TitlePointer(GetParam().mobile) {}
};

TEST_P(TitleClicks, EveryButtonOnTheRoadToALevelWorksOnTheFirstClick) {
  Boot();
  // Anywhere on the press page: the prompt says tap, and on a phone there is nothing else.
  Click(engine::Vector2{300, 900});
  ReachTheSlotList();

  // The test adds no waits between this click and the following ones, so a page has to accept a
  // click as soon as it has been opened.
  Click(SlotObject(1));
  EXPECT_TRUE(screen->fileInfoSubGroup->interactable) << "the slot's details open";
  EXPECT_EQ(Selected(), &screen->startGameButton->gameObject());

  Click(&screen->backButton->gameObject());
  EXPECT_TRUE(screen->leftPageSubGroup->interactable) << "back to the list";
  EXPECT_EQ(Selected(), SlotObject(1));

  // Another slot than before, and an empty one, so Start Game leads to a new game.
  Click(SlotObject(0));
  Click(&screen->startGameButton->gameObject());
  ASSERT_TRUE(testsupport::SkipCutScene(game)) << "the new game passes the intro, which a hold skips";
  EXPECT_TRUE(game.RunUntil([this] { return game.SettledIn("scenes/01.01 Assembly Line.json"); }, 600))
      << "Start Game starts the first level";
}

TEST_P(TitleClicks, TheOptionsRoundTripGivesTheTitleItsButtonsAndKeysBack) {
  Boot();
  game.TapPad(engine::GamepadElement::ButtonSouth);
  ReachTheSlotList();

  Click(engine::GameObject::Find("OptionsButton"));
  ASSERT_TRUE(OptionsOpen());
  EXPECT_FALSE(TitleInteractable());
  Click(&Options()->backButton->gameObject());
  EXPECT_FALSE(OptionsOpen());
  EXPECT_TRUE(TitleInteractable());
  EXPECT_TRUE(screen->leftPageSubGroup->interactable);
  // The selection is restored as well as the page. Without it the pad press below would have no
  // place to move on from.
  EXPECT_EQ(Selected(), SlotObject(0));
  game.TapPad(engine::GamepadElement::DPadDown);
  EXPECT_EQ(Selected(), SlotObject(1)) << "the keys move through the list again";

  // Opened with a click and closed with the pad's cancel: the first press only shows the player
  // where they are (the back button), the second goes back.
  Click(engine::GameObject::Find("OptionsButton"));
  ASSERT_TRUE(OptionsOpen());
  game.TapPad(engine::GamepadElement::ButtonEast);
  EXPECT_EQ(Selected(), &Options()->backButton->gameObject());
  game.TapPad(engine::GamepadElement::ButtonEast);
  EXPECT_FALSE(OptionsOpen());
  EXPECT_TRUE(screen->leftPageSubGroup->interactable);
  game.TapPad(engine::GamepadElement::ButtonSouth);
  EXPECT_TRUE(screen->fileInfoSubGroup->interactable) << "the selected slot opens from the pad";
}

// The last argument names the test instances after the build. GoogleTest accepts only letters,
// digits and underscores there, which limits what Build::name may hold.
INSTANTIATE_TEST_SUITE_P(Builds, TitleClicks,
                         ::testing::Values(Build{"PhoneBuild", true}, Build{"DesktopPaths", false}),
                         [](const ::testing::TestParamInfo<Build>& build) { return std::string(build.param.name); });

TEST_F(TitlePointer, AfterATapOnNothingTheFirstPadPressOnlyBringsTheSelectionBack) {
  Boot();
  game.TapPad(engine::GamepadElement::ButtonSouth);
  ReachTheSlotList();

  Click(engine::Vector2{1500, 950});  // the illustration beside the list
  ASSERT_EQ(Selected(), nullptr) << "a tap on nothing clears the selection";
  game.TapPad(engine::GamepadElement::DPadDown);
  EXPECT_EQ(Selected(), SlotObject(0)) << "back where the player was, not moved on";
  game.TapPad(engine::GamepadElement::DPadDown);
  // With the selection back, the same key moves again, so just one press was spent on restoring
  // it.
  EXPECT_EQ(Selected(), SlotObject(1));

  game.TapPad(engine::GamepadElement::ButtonSouth);
  ASSERT_TRUE(screen->fileInfoSubGroup->interactable);
  Click(engine::Vector2{1500, 950});
  ASSERT_EQ(Selected(), nullptr);
  // South is the confirm button, so on a selected Start Game it would begin a level. Here it must
  // do no more than select that button.
  game.TapPad(engine::GamepadElement::ButtonSouth);
  EXPECT_EQ(Selected(), &screen->startGameButton->gameObject());
  EXPECT_TRUE(game.InScene(game.game()->startScreenScene.scenePath)) << "the press that restores does not start";
}

class TitleHover : public TitlePointer {
 protected:
  TitleHover() : TitlePointer(false) {}
};

TEST_F(TitleHover, TheMouseHighlightsTheButtonUnderItWithoutPressing) {
  Boot();
  game.TapPad(engine::GamepadElement::ButtonSouth);
  ReachTheSlotList();
  auto* third = screen->saveButtons[2]->button();
  using State = engine::Selectable::SelectionState;
  // The third slot is not the selected one, so it starts out as Normal and a later Highlighted can
  // come only from the mouse.
  EXPECT_EQ(third->currentSelectionState(), State::Normal);
  MoveMouse(testsupport::GameHarness::CentreOf(third->gameObject()));
  EXPECT_EQ(third->currentSelectionState(), State::Highlighted);
  EXPECT_EQ(Selected(), SlotObject(0)) << "hovering selects nothing";
  MoveMouse(engine::Vector2{1500, 950});
  // Moving off the button has to take the highlight away again, with no click in between.
  EXPECT_EQ(third->currentSelectionState(), State::Normal);
}

}  // namespace
