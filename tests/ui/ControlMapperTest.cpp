/*
 * Opens the control remapping screen from the title and rebinds actions the way a player does,
 * with pad buttons, keys or the mouse. SetUp boots the game, swaps in a store that counts saves,
 * settles which devices the player holds and opens the screen; derived fixtures change the devices
 * through Setup. A typical test walks the selection to a row, submits it, waits until the screen
 * listens, presses the new button and then compares the row's text with the bindings in the
 * player's controller maps. Play and menu bindings sit in separate map categories, so several
 * tests look at both.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/input/ActionElementMap.h"
#include "engine/input/ControllerMap.h"
#include "engine/input/GamepadElement.h"
#include "engine/input/UserDataStore.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "foundation/Util/InputConsts.h"
#include "tests/support/CaseNames.h"
#include "tests/support/GameHarness.h"
#include "ui/ControlMapper.h"
#include "ui/OptionsScreen.h"
#include "ui/UIManager.h"

namespace {

using Action = InputConsts::Action;
using Pad = engine::GamepadElement;
using MappableRow = ControlMapper::MappableButton;

// Stands in for the input-map store: counts the saves the screen asks for.
class CountingInputStore : public engine::UserDataStore {
 public:
  // Counts calls to Save() alone. The narrower save calls below do nothing, so a save made through
  // one of them would not show up here.
  int saves = 0;
  int Load() override { return 0; }
  void LoadControllerData(int, engine::ControllerType, int) override {}
  void LoadControllerData(engine::ControllerType, int) override {}
  void LoadPlayerData(int) override {}
  void LoadInputBehavior(int, int) override {}
  void Save() override { ++saves; }
  void SaveControllerData(int, engine::ControllerType, int) override {}
  void SaveControllerData(engine::ControllerType, int) override {}
  void SavePlayerData(int) override {}
  void SaveInputBehavior(int, int) override {}
  void SaveControllerMap(int, const engine::ControllerMap&) override {}
  // Null stands for nothing stored, so no saved bindings come from this store.
  std::unique_ptr<engine::ControllerMap> LoadControllerMap(int, const engine::ControllerIdentifier&, int, int) override {
    return nullptr;
  }
  void OnInitialize() override {}
  void OnControllerConnected(const engine::ControllerStatusChangedEventArgs&) override {}
  void OnControllerDisconnected(const engine::ControllerStatusChangedEventArgs&) override {}
  void OnControllerPreDisconnect(const engine::ControllerStatusChangedEventArgs&) override {}
};

// The game on the desktop paths at its title, with the remapping screen opened the way the
// options and title screens open it, and driven through the menus' own events.
class ControlMapperTest : public ::testing::Test {
 protected:
  // The derived fixtures fill this by position, as in Setup{true, true, false}, so a new field
  // belongs at the end.
  struct Setup {
    bool pad = true;
    bool keyboard = false;   // hand player 0 the keyboard and mouse back after the title took them
    bool mouseAsTouch = false;
  };
  // TEST_F needs a constructor without arguments. This one uses the default devices, a pad and no
  // keyboard, and derived fixtures call the other one.
  ControlMapperTest() : ControlMapperTest(Setup{}) {}
  explicit ControlMapperTest(Setup setup) : setup_(setup), game(Options(setup)) {}

  static testsupport::GameHarness::Options Options(Setup setup) {
    testsupport::GameHarness::Options options;
    options.mobile = false;
    options.mouseAsTouch = setup.mouseAsTouch;
    return options;
  }

  // The order matters. The store is swapped after the boot, so saves made while booting are not
  // counted. The pad's press comes next, and as the title then takes the keyboard and mouse away,
  // they are handed back after it. With no pad, the shift tap has to wait until the player has a
  // keyboard to receive it. The screen is opened last, once the devices are settled.
  void SetUp() override {
    ASSERT_TRUE(game.BootToTitle());
    previousStore_ = game.input().userDataStore();
    game.input().SetUserDataStore(&store);
    if (setup_.pad) {
      game.TapPad(Pad::ButtonSouth);  // the title's press to start, with the pad
    }
    if (setup_.keyboard) {
      game.player()->SetHasKeyboard(true);
      game.player()->SetHasMouse(true);
      game.input().SetKeyboardEnabled(true);
      game.input().SetMouseEnabled(true);
      if (!setup_.pad) game.TapKey(SDL_SCANCODE_LSHIFT);
    }
    game.RunFor(2.0);  // the title settles on its slot list
    ui = game.ui();
    ASSERT_NE(ui, nullptr);
    ui->ToggleControllerMenu(true);
    game.Frames(2);
    // The true includes inactive objects, so a screen that failed to open is still found and the
    // active check below reports it.
    mapper = engine::World::FindObjectOfType<ControlMapper>(true);
    ASSERT_NE(mapper, nullptr);
    ASSERT_TRUE(mapper->isActiveAndEnabled());
  }
  void TearDown() override { game.input().SetUserDataStore(previousStore_); }

  engine::GameObject* Selected() {
    engine::EventSystem* events = engine::EventSystem::current();
    return events ? events->currentSelectedGameObject() : nullptr;
  }
  // Rows 0 to 6 are the pad tab and rows 7 to 13 the keyboard tab, in one list.
  engine::GameObject* RowObject(int index) {
    return &mapper->mappableButtons()[static_cast<std::size_t>(index)].Button->gameObject();
  }
  std::string RowText(int index) { return mapper->mappableButtons()[static_cast<std::size_t>(index)].ButtonText->text(); }
  // Down from the back button to a pad-tab row, checking each step lands on the next row.
  void SelectPadRow(int index) {
    // The walk starts from the back button, so reaching row 5 takes six taps. A failed ASSERT in a
    // helper leaves the helper alone, not the test that called it.
    ASSERT_EQ(Selected(), &mapper->backButton->gameObject());
    for (int i = 0; i <= index; ++i) {
      game.TapPad(Pad::DPadDown);
      ASSERT_EQ(Selected(), RowObject(i)) << "step " << i;
    }
  }
  // Submits the selected row, waits out the short pause before listening and presses a button.
  void BindWithPad(int pressed) {
    // The submit button is itself one that can be bound. The wait lets the pause before listening
    // pass, so that the next press is the one taken as the new binding.
    game.TapPad(Pad::ButtonSouth);
    ASSERT_TRUE(mapper->isListening());
    game.RunFor(0.2);
    game.TapPad(pressed);
    game.RunFor(0.4);  // the window's way out
  }

  // Looks the map up by the harness pad's current id, so the pad must still be connected. The last
  // argument is the layout.
  engine::ControllerMap* PadMap(int category) {
    return game.player()->GetMap(engine::ControllerType::Joystick, game.Pad().id(), category, 0);
  }
  engine::ControllerMap* KeyboardMap(int category = InputConsts::Category::Default) {
    return game.player()->GetMap(engine::ControllerType::Keyboard, 0, category, 0);
  }
  engine::ControllerMap* MouseMap(int category = InputConsts::Category::Default) {
    return game.player()->GetMap(engine::ControllerType::Mouse, 0, category, 0);
  }
  // Lists the names of all elements bound to an action; a missing map gives an empty list.
  // Comparing the result with a list of one name therefore checks two things: that the binding is
  // there and that no other is left beside it.
  static std::vector<std::string> ElementsOf(const engine::ControllerMap* map, int actionId) {
    std::vector<std::string> names;
    if (!map) return names;
    for (const engine::ActionElementMap* b : map->ElementMapsWithAction(actionId)) names.push_back(b->elementIdentifierName);
    return names;
  }
  static bool Binds(const engine::ControllerMap* map, int actionId, std::string_view element) {
    for (const std::string& name : ElementsOf(map, actionId)) {
      if (name == element) return true;
    }
    return false;
  }
  bool WindowShown() { return mapper->assignWindowBG && mapper->assignWindowBG->gameObject().activeSelf(); }
  // Idle again: the window gone, only the menus' maps on.
  void ExpectIdle() {
    // At the title the play category is normally off, so finding it on would mean that the end of
    // a listen switched on more than it should.
    EXPECT_FALSE(mapper->isListening());
    EXPECT_FALSE(WindowShown());
    EXPECT_TRUE(game.MapsEnabled(InputConsts::Category::UI));
    EXPECT_FALSE(game.MapsEnabled(InputConsts::Category::Default));
  }
  // Searches depth first: a child is checked, then everything below it, before its next sibling.
  // The root's own name is not looked at.
  static engine::GameObject* FindChild(engine::GameObject& root, std::string_view name) {
    for (engine::Transform* child : root.transform().children()) {
      if (child->gameObject().name == name) return &child->gameObject();
      if (engine::GameObject* found = FindChild(child->gameObject(), name)) return found;
    }
    return nullptr;
  }

  // Members are built in this order, so the store exists before the game starts.
  Setup setup_;
  CountingInputStore store;  // outlives the game, which may still hold it
  testsupport::GameHarness game;
  engine::UserDataStore* previousStore_ = nullptr;
  UIManager* ui = nullptr;
  ControlMapper* mapper = nullptr;
};

TEST_F(ControlMapperTest, OpensOnThePadTabWithEveryRowShowingItsGlyph) {
  EXPECT_TRUE(mapper->editingJoysticks());
  EXPECT_EQ(Selected(), &mapper->backButton->gameObject());
  ASSERT_EQ(mapper->mappableButtons().size(), 14u) << "seven pad rows, then seven keyboard rows";
  const std::vector<std::string> expected = {
      "<sprite name=\"pad_a\">",          "<sprite name=\"pad_left_stick_vertical\">",
      "<sprite name=\"pad_left_stick_horizontal\">", "<sprite name=\"pad_right_stick_vertical\">",
      "<sprite name=\"pad_right_stick_horizontal\">", "<sprite name=\"pad_start\">", "<sprite name=\"pad_back\">"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(RowText(i), expected[static_cast<std::size_t>(i)]) << "row " << i;
  EXPECT_EQ(mapper->controllerNameUIText->text(), "Harness Pad");
  EXPECT_FALSE(mapper->keyboardTabToggle->gameObject().activeSelf()) << "the title took the keyboard";
  // An action split into two directions takes two rows, so 7 is the hook, 8 and 9 are vertical
  // movement, and horizontal movement starts at 10.
  const std::vector<const engine::InputAction*> order = {
      mapper->mappableButtons()[7].Action, mapper->mappableButtons()[8].Action, mapper->mappableButtons()[10].Action};
  EXPECT_EQ(order[0]->id, Action::Hook);
  EXPECT_EQ(order[1]->id, Action::Move_Vertical);
  EXPECT_EQ(mapper->mappableButtons()[8].ActionRange, engine::AxisRange::Positive) << "a split pair is made positive first";
  EXPECT_EQ(order[2]->id, Action::Move_Horizontal);
}

struct ConflictCase {
  const char* name;
  // Index of the pad row, 0 to 6, passed to SelectPadRow.
  int row;
  int pressed;
  // The same button under the name its binding carries in a controller map.
  const char* pressedName;
  int rowAction;
  // What the row's action was bound to at the start, and must still be bound to after a refusal.
  const char* rowElementBefore;
  int heldBy;  // the action the pressed button drove already
  bool refused;
};
void PrintTo(const ConflictCase& c, std::ostream* os) { *os << c.name; }

class RemapConflicts : public ControlMapperTest, public ::testing::WithParamInterface<ConflictCase> {};

// A refusal must leave the row's action with its old element and nothing else. An accepted press
// must leave it with the new element and nothing else. In both outcomes the action that used the
// button before keeps it.
TEST_P(RemapConflicts, RefuseOnlyPauseAgainstSubmitOrQuickReset) {
  const ConflictCase& c = GetParam();
  SelectPadRow(c.row);
  BindWithPad(c.pressed);
  ExpectIdle();
  engine::ControllerMap* play = PadMap(InputConsts::Category::Default);
  engine::ControllerMap* menus = PadMap(InputConsts::Category::UI);
  // The earlier holder may live in either category: Submit has A in the menus' map, while Pause
  // and Quick Reset are in the play map.
  EXPECT_TRUE(Binds(play, c.heldBy, c.pressedName) || Binds(menus, c.heldBy, c.pressedName))
      << "the earlier binding stays either way";
  if (c.refused) {
    EXPECT_EQ(ElementsOf(play, c.rowAction), std::vector<std::string>{c.rowElementBefore});
  } else {
    EXPECT_EQ(ElementsOf(play, c.rowAction), std::vector<std::string>{c.pressedName});
  }
}

// The first three cases cover Pause against Submit, and Pause against Quick Reset from both sides.
// The last shows that sharing a button is otherwise allowed: afterwards Start drives both Hook and
// Pause.
INSTANTIATE_TEST_SUITE_P(
    Table, RemapConflicts,
    ::testing::Values(
        ConflictCase{"pause onto the button that submits in menus is refused", 5, Pad::ButtonSouth, "A", Action::Pause,
                     "Start", Action::UISubmit, true},
        ConflictCase{"pause onto the quick reset button is refused", 5, Pad::Back, "Back", Action::Pause, "Start",
                     Action::Quick_Reset, true},
        ConflictCase{"quick reset onto the pause button is refused", 6, Pad::Start, "Start", Action::Quick_Reset, "Back",
                     Action::Pause, true},
        ConflictCase{"the hook onto the pause button keeps both", 0, Pad::Start, "Start", Action::Hook, "A", Action::Pause,
                     false}),
    testsupport::NameOfCase{});

// Pausing and unpausing are two actions in two maps, but the screen has one row for them. If the
// menus' map were not changed along with the play map, the game would pause with Y and still
// unpause with Start.
TEST_F(ControlMapperTest, MovesTheUnpauseBindingWithThePauseBinding) {
  SelectPadRow(5);
  BindWithPad(Pad::ButtonNorth);
  ExpectIdle();
  EXPECT_EQ(ElementsOf(PadMap(InputConsts::Category::Default), Action::Pause), std::vector<std::string>{"Y"});
  EXPECT_EQ(ElementsOf(PadMap(InputConsts::Category::UI), Action::UIUnpause), std::vector<std::string>{"Y"});
  EXPECT_EQ(RowText(5), "<sprite name=\"pad_y\">");
}

// Row 2 starts as the whole stick axis, with the d-pad bound to the same action beside it.
// Pressing D-Pad Right gives the row a binding for the positive direction, so whatever else drove
// that direction has to go. D-Pad Left drives the negative direction and is not touched.
TEST_F(ControlMapperTest, KeepsOneBindingPerActionDirectionInAMap) {
  SelectPadRow(2);
  BindWithPad(Pad::DPadRight);
  ExpectIdle();
  int positive = 0;
  // Counts the bindings instead of looking for D-Pad Right alone, which would miss an older one
  // left beside it.
  for (const engine::ActionElementMap* b : PadMap(InputConsts::Category::Default)->ElementMapsWithAction(Action::Move_Horizontal)) {
    if (b->axisContribution == engine::Pole::Positive) {
      ++positive;
      EXPECT_EQ(b->elementIdentifierName, "D-Pad Right");
    }
  }
  EXPECT_EQ(positive, 1) << "the stick's binding was replaced and the old d-pad one dropped";
  EXPECT_TRUE(Binds(PadMap(InputConsts::Category::Default), Action::Move_Horizontal, "D-Pad Left"))
      << "the other direction keeps its own";
}

TEST_F(ControlMapperTest, AnAxisRowsToggleInvertsItsBinding) {
  SelectPadRow(1);
  game.TapPad(Pad::DPadRight);
  const MappableRow& row = mapper->mappableButtons()[1];
  ASSERT_NE(row.InvertToggle.get(), nullptr);
  ASSERT_EQ(Selected(), &row.InvertToggle->gameObject()) << "the toggle sits right of its row";
  EXPECT_FALSE(row.InvertToggle->isOn());
  game.TapPad(Pad::ButtonSouth);
  // Taken once and read again after the second press, so the toggle must change this binding in
  // place. Replacing it would leave these pointers behind.
  const auto stick = PadMap(InputConsts::Category::Default)->ElementMapsWithAction(Action::Move_Vertical);
  ASSERT_FALSE(stick.empty());
  EXPECT_EQ(stick.front()->elementIdentifierName, "Left Stick Y");
  EXPECT_TRUE(stick.front()->invert);
  game.TapPad(Pad::ButtonSouth);
  EXPECT_FALSE(stick.front()->invert);
}

// Runs 0.5 seconds to see the window open, then 5 more, which covers the limit and the window's
// closing. The last press checks that listening has really ended: a late button must not be bound.
TEST_F(ControlMapperTest, GivesUpAfterFiveSecondsWithoutInputAndChangesNothing) {
  SelectPadRow(0);
  game.TapPad(Pad::ButtonSouth);
  ASSERT_TRUE(mapper->isListening());
  game.RunFor(0.5);
  EXPECT_TRUE(WindowShown());
  EXPECT_NE(mapper->assignWindowText->text().find("<b>Grapple</b>\nPress a button"), std::string::npos)
      << mapper->assignWindowText->text();
  EXPECT_FALSE(game.MapsEnabled(InputConsts::Category::UI)) << "every map is off while listening";
  game.RunFor(5.0);
  ExpectIdle();
  EXPECT_EQ(ElementsOf(PadMap(InputConsts::Category::Default), Action::Hook), std::vector<std::string>{"A"});
  game.TapPad(Pad::ButtonNorth);
  EXPECT_EQ(ElementsOf(PadMap(InputConsts::Category::Default), Action::Hook), std::vector<std::string>{"A"});
}

TEST_F(ControlMapperTest, RestoresThePadsDefaultBindings) {
  SelectPadRow(0);
  BindWithPad(Pad::ButtonNorth);
  ASSERT_EQ(ElementsOf(PadMap(InputConsts::Category::Default), Action::Hook), std::vector<std::string>{"Y"});
  engine::GameObject* restore = FindChild(mapper->gameObject(), "RestoreDefaultsButton");
  ASSERT_NE(restore, nullptr);
  // The selection is still on row 0 after the rebind. Six taps reach the last row and a seventh
  // the restore button, so the limit of eight leaves one spare and ends the loop if the button
  // can't be reached.
  for (int i = 0; i < 8 && Selected() != restore; ++i) game.TapPad(Pad::DPadDown);
  ASSERT_EQ(Selected(), restore) << "the last row leads down to it";
  game.TapPad(Pad::ButtonSouth);
  EXPECT_EQ(ElementsOf(PadMap(InputConsts::Category::Default), Action::Hook), std::vector<std::string>{"A"});
  EXPECT_EQ(RowText(0), "<sprite name=\"pad_a\">");
}

TEST_F(ControlMapperTest, LetsARowWithoutABindingBeAssignedOne) {
  // Removes the binding behind the screen's back. Closing and opening it again makes the rows read
  // the maps anew, and the unbound row then shows an empty text.
  PadMap(InputConsts::Category::Default)->DeleteElementMapsWithAction(Action::Hook);
  ui->ToggleControllerMenu(false);
  ui->ToggleControllerMenu(true);
  game.Frames(2);
  EXPECT_EQ(RowText(0), "");
  SelectPadRow(0);
  // There is no old binding to replace here, so the press has to create one.
  BindWithPad(Pad::ButtonNorth);
  EXPECT_EQ(ElementsOf(PadMap(InputConsts::Category::Default), Action::Hook), std::vector<std::string>{"Y"});
  EXPECT_EQ(RowText(0), "<sprite name=\"pad_y\">");
}

TEST_F(ControlMapperTest, FollowsPadsComingAndGoing) {
  engine::Joystick& second = game.input().AddVirtualJoystick("Second Pad");
  game.Frames(2);
  EXPECT_TRUE(mapper->gameObject().activeSelf()) << "another pad is no change of input kind";
  EXPECT_EQ(mapper->controllerNameUIText->text(), "Harness Pad") << "still the pad used last";
  // The pad in use goes away while its bindings are on show. The screen must stay open, move to
  // the remaining pad, show its name and bindings, and put the selection back on the back button.
  ASSERT_TRUE(game.input().DisconnectJoystick(game.Pad().id()));
  game.Frames(2);
  EXPECT_EQ(mapper->LastUsedJoystick(), &second);
  EXPECT_EQ(mapper->controllerNameUIText->text(), "Second Pad");
  EXPECT_EQ(Selected(), &mapper->backButton->gameObject());
  EXPECT_EQ(RowText(5), "<sprite name=\"pad_start\">") << "the rows show the remaining pad's bindings";
}

TEST_F(ControlMapperTest, ARowWhoseMapIsGoneListensForNothingAndComesBack) {
  // Removes the whole map, not just one binding as in the unbound row's test, so there is nowhere
  // to put a new one.
  ASSERT_TRUE(game.player()->RemoveMap(engine::ControllerType::Joystick, game.Pad().id(), InputConsts::Category::Default, 0));
  ui->ToggleControllerMenu(false);
  ui->ToggleControllerMenu(true);
  game.Frames(2);
  EXPECT_EQ(RowText(0), "");
  // Started just before the row is submitted, so the warning found must come from this attempt.
  engine::LogCapture log;
  SelectPadRow(0);
  game.TapPad(Pad::ButtonSouth);
  game.RunFor(0.5);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "there is no map to bind Hook in"));
  ExpectIdle();
  // Listening switches the menus' maps off. A selection that moves again proves they came back on,
  // even though no listen could take place.
  game.TapPad(Pad::DPadUp);
  EXPECT_EQ(Selected(), &mapper->backButton->gameObject()) << "the menus answer again";
}

TEST_F(ControlMapperTest, ClosesOnCancelAndAsksTheStoreToSave) {
  game.TapPad(Pad::ButtonEast);
  EXPECT_FALSE(mapper->gameObject().activeSelf());
  OptionsScreen* options = engine::World::FindObjectOfType<OptionsScreen>(true);
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->gameObject().activeSelf()) << "back to the options";
  // Exactly one: closing must ask for the save, and must not ask twice.
  EXPECT_EQ(store.saves, 1);
}

// Picking up the mouse changes the input kind (to touch, as every change does), which closes
// the screen, here while it was listening on the pad.
class ControlMapperPointer : public ControlMapperTest {
 protected:
  // The mouse is not treated as a finger here, so that clicking counts as picking up another
  // device.
  ControlMapperPointer() : ControlMapperTest(Setup{true, true, false}) {}
  void Tap(engine::Vector2 at) { game.ClickAt(at); }
};

TEST_F(ControlMapperPointer, ClosedWhileListeningPutsTheMapsBackAndListensNoMore) {
  // Both categories on before the listen, so that "as they were" differs from the menus' maps alone.
  game.player()->SetMapsEnabled(true, InputConsts::Category::Default);
  SelectPadRow(0);
  game.TapPad(Pad::ButtonSouth);
  game.RunFor(0.3);
  ASSERT_TRUE(mapper->isListening());
  ASSERT_FALSE(game.MapsEnabled(InputConsts::Category::UI));
  // The click lands while the screen waits for a pad button. The screen has to close without
  // leaving the maps switched off, as otherwise no menu would answer any more.
  Tap({960.0f, 540.0f});
  EXPECT_FALSE(mapper->gameObject().activeSelf());
  EXPECT_TRUE(ui->IsUsingTouchController());
  EXPECT_FALSE(mapper->isListening());
  EXPECT_TRUE(game.MapsEnabled(InputConsts::Category::UI)) << "every map is on again, as before the listen";
  EXPECT_TRUE(game.MapsEnabled(InputConsts::Category::Default));
  // Closing by a change of device saves just as cancelling does.
  EXPECT_EQ(store.saves, 1);
  // Checks that the listen did not outlive the screen: the press must neither reach the hook's
  // binding nor bring the window back.
  game.TapPad(Pad::ButtonNorth);
  game.RunFor(0.5);
  EXPECT_EQ(ElementsOf(PadMap(InputConsts::Category::Default), Action::Hook), std::vector<std::string>{"A"})
      << "the pad's next press binds nothing";
  EXPECT_FALSE(mapper->assignWindowBG->gameObject().activeSelf());
}

class ControlMapperKeyboard : public ControlMapperTest {
 protected:
  // With no pad, the title gets its press from the keyboard, and that decides which tab the screen
  // opens on.
  ControlMapperKeyboard() : ControlMapperTest(Setup{false, true, false}) {}
};

TEST_F(ControlMapperKeyboard, AKeyboardOnlyPlayerGetsTheKeyboardTab) {
  EXPECT_FALSE(mapper->editingJoysticks());
  EXPECT_FALSE(mapper->joystickTabToggle->gameObject().activeSelf());
  // With the pad tab hidden, the back button's links have to lead straight to the keyboard tab and
  // its first row, or the arrow keys would run into something that is not there.
  EXPECT_EQ(mapper->backButton->navigation.selectOnRight.get(), mapper->keyboardTabToggle.get());
  EXPECT_EQ(mapper->backButton->navigation.selectOnDown.get(), mapper->firstKeyboardButton());
  // The hook has both a mouse button and the space bar, and the row has room for one of them.
  EXPECT_EQ(RowText(7), "Left Mouse Button") << "the mouse's binding goes first";
  EXPECT_EQ(RowText(9), "<style=keyboard>S</style>") << "move down";
  EXPECT_EQ(RowText(8), "<style=keyboard>W</style>") << "move up";
}

TEST_F(ControlMapperKeyboard, ARowRebindFromTheMouseToAKeyLeavesTheMouseWithoutIt) {
  game.TapKey(SDL_SCANCODE_DOWN);
  ASSERT_EQ(Selected(), &mapper->firstKeyboardButton()->gameObject());
  game.TapKey(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(mapper->isListening());
  // As with the pad, the wait lets the pause before listening pass, so that K is the key taken.
  game.RunFor(0.2);
  game.TapKey(SDL_SCANCODE_K);
  game.RunFor(0.4);
  ExpectIdle();
  // The row stands for the hook on keyboard and mouse together, so a new key replaces the bindings
  // in both maps, not just the one it showed.
  EXPECT_EQ(ElementsOf(KeyboardMap(), Action::Hook), std::vector<std::string>{"K"}) << "the space bar went too";
  EXPECT_TRUE(ElementsOf(MouseMap(), Action::Hook).empty());
  EXPECT_EQ(RowText(7), "<style=keyboard>K</style>");
}

TEST_F(ControlMapperKeyboard, KeyboardRowsMoveAlongTheSplitPairs) {
  // The first tap goes from the back button to the hook's row 7, the second to row 9, which stands
  // left of row 8.
  game.TapKey(SDL_SCANCODE_DOWN);
  game.TapKey(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Selected(), RowObject(9)) << "down from the hook row: move down, the left half";
  game.TapKey(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(Selected(), RowObject(8)) << "its right half: move up";
  // From the right half the way down stays on the right, to row 10. The next step skips row 11 and
  // goes on to row 12.
  game.TapKey(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Selected(), RowObject(10)) << "move right, under move up";
  game.TapKey(SDL_SCANCODE_DOWN);
  EXPECT_EQ(Selected(), RowObject(12)) << "then pause";
}

class ControlMapperPadAndKeyboard : public ControlMapperTest {
 protected:
  ControlMapperPadAndKeyboard() : ControlMapperTest(Setup{true, true, false}) {}
};

TEST_F(ControlMapperPadAndKeyboard, OffersBothTabsAndOpensOnThePads) {
  ui->ToggleControllerMenu(false);
  ui->ToggleControllerMenu(true);
  game.Frames(2);
  EXPECT_TRUE(mapper->editingJoysticks());
  EXPECT_TRUE(mapper->joystickTabToggle->IsInteractable());
  EXPECT_TRUE(mapper->keyboardTabToggle->IsInteractable());
  // From the back button, right leads to the pad tab and right again to the keyboard tab. Moving
  // there only selects the toggle; the submit press below is what changes the tab.
  game.TapPad(Pad::DPadRight);
  EXPECT_EQ(Selected(), &mapper->joystickTabToggle->gameObject());
  game.TapPad(Pad::DPadRight);
  EXPECT_EQ(Selected(), &mapper->keyboardTabToggle->gameObject());
  game.TapPad(Pad::ButtonSouth);
  EXPECT_FALSE(mapper->editingJoysticks());
  EXPECT_TRUE(mapper->keyboardTab->gameObject().activeSelf());
  EXPECT_FALSE(mapper->joystickTab->gameObject().activeSelf());
  // After the change, down has to lead into the keyboard rows and not into those of the hidden pad
  // tab.
  game.TapPad(Pad::DPadDown);
  EXPECT_EQ(Selected(), &mapper->firstKeyboardButton()->gameObject());
}

}  // namespace
