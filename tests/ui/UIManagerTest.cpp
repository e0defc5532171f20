/*
 * Tests a UI manager made from its template by the fixture's Boot, driven by direct calls and by
 * devices faked in the input system. Screens are looked up under the main canvas, hidden ones
 * included, so a test can read their state before and after a call. Run moves the engine on in
 * frames of 1/60 s, and a time scale of 0 separates what moves on real time from what waits for
 * game time. Where a test walks through a table of cases, it puts the shared state back before
 * each row, because the rows use the same engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Cursor.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/input/GamepadElement.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "flow/DebugMenuController.h"
#include "services/TouchUIController.h"
#include "tests/ui/UIManagerFixture.h"
#include "ui/AchievementScreen.h"
#include "ui/ControlMapper.h"
#include "ui/OptionsScreen.h"
#include "ui/PauseScreen.h"
#include "ui/SkinReminderUI.h"
#include "ui/SkinsScreen.h"
#include "ui/Widgets/ButtonEvents.h"

using engine::Application;
using engine::LogCapture;
using engine::LogLevel;
using Platform = engine::Application::Platform;

namespace {

// The argument true includes inactive objects. The menus are switched off after set-up and could
// not be found without it.
template <class T>
T* Screen(UIManager& manager) {
  return manager.mainCanvasObject()->GetComponentInChildren<T>(true);
}

// Null counts as inactive. The object's own flag is read, so a hidden parent makes no difference.
bool Active(const engine::Component* c) { return c && c->gameObject().activeSelf(); }

// Counts the select events a widget is sent, and whether they came without data.
class SelectProbe : public engine::Selectable {
 public:
  void OnSelect(engine::BaseEventData* eventData) override {
    // The base class runs first, so the probe behaves as a normal widget and merely counts on top.
    engine::Selectable::OnSelect(eventData);
    ++selects;
    if (!eventData) ++selectsWithoutData;
  }
  int selects = 0;
  int selectsWithoutData = 0;
};

// Counts the pointer exits a hover-feedback widget is sent.
class ExitProbe : public ButtonEvents {
 public:
  void OnPointerExit(engine::PointerEventData* eventData) override {
    ButtonEvents::OnPointerExit(eventData);
    ++exits;
  }
  int exits = 0;
};

}  // namespace

using UIManagerSetUp = UIManagerFixture;

TEST_F(UIManagerSetUp, ASecondManagerRemovesItselfAndTheFirstStays) {
  UIManager& first = Boot(Platform::Desktop);
  engine::GameObject* second = engine::World::Instantiate(engine::Template::Load(k_ManagerTemplate));
  // The second manager asks for its own removal while it is being instantiated. The object itself
  // lives on until the engine carries the request out, so the request is what can be seen here.
  EXPECT_TRUE(second->destroyRequested());
  EXPECT_EQ(UIManager::instance.get(), &first);
  // 0.05 * 60 + 0.5 is cut to 3 frames, enough for the second manager to be destroyed. Its going
  // must not clear the instance pointer that belongs to the first.
  Run(0.05);
  EXPECT_EQ(UIManager::instance.get(), &first);
  EXPECT_TRUE(first.gameObject().persistent());
}

TEST_F(UIManagerSetUp, ElementsLieUnderTheMainCanvasInDrawingOrder) {
  UIManager& manager = Boot(Platform::Desktop);
  engine::GameObject* main = manager.mainCanvasObject();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->name, "MainCanvas");
  EXPECT_EQ(main->layer(), 5);
  EXPECT_EQ(main->transform().parent(), &manager.transform());
  auto* canvas = main->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->renderMode, engine::Canvas::RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(canvas->referenceResolution, engine::Vector2(1920.0f, 1080.0f));
  EXPECT_EQ(canvas->matchWidthOrHeight, 0.0f);

  // What each child carries, in sibling order: later ones draw above earlier ones.
  const auto& children = main->transform().children();
  // Looks the component up by its type name and answers false for an index past the end, so a
  // short list fails a check and is not read out of bounds.
  auto has = [&](std::size_t i, const char* type) {
    return i < children.size() && children[i]->gameObject().GetComponent(type) != nullptr;
  };
  // An assertion and not an expectation, because children[13] is read directly below.
  ASSERT_GE(children.size(), 14u);
  EXPECT_EQ(children[0]->gameObject().name, "DynamicCanvas");
  EXPECT_EQ(manager.DynamicCanvas.get(), children[0]->gameObject().GetComponent<engine::Canvas>());
  // Entry i describes child i + 1, since child 0 is the dynamic canvas. The null entry stands for
  // child 2, the letter box, which is checked by its bars' parent instead.
  const char* order[] = {"SkinReminderUI",    nullptr,         "TouchUIController",       "HUDController",
                         "PauseScreen",       "OptionsScreen", "ControlMapper",           "SkinsScreen",
                         "AchievementScreen", "CanvasGroup",   "NotificationsController", "FPSCounter",
                         "CanvasGroup"};
  for (std::size_t i = 0; i < std::size(order); ++i) {
    if (order[i]) {
      EXPECT_TRUE(has(i + 1, order[i])) << "child " << i + 1 << " should carry " << order[i];
    }
  }
  EXPECT_EQ(&children[2]->gameObject().transform(), manager.letterBoxTopRect()->transform().parent());
  // Children 10 and 13 both carry a CanvasGroup, so their identity is compared too. As child 10
  // the fade covers the menus before it, while notifications, frame counter and save icon still
  // draw above it.
  EXPECT_EQ(&children[10]->gameObject(), manager.fadeScreenObject());
  EXPECT_EQ(&children[13]->gameObject(), manager.saveIndicatorObject());
  // Works in both directions: a debug build must have the fifteenth child and another build must
  // not.
  EXPECT_EQ(children.size() == 15u, Application::isDebugBuild());
  if (Application::isDebugBuild()) {
    EXPECT_TRUE(has(14, "DebugMenuController"));
  }

  // After the set-up: menus, touch controls, HUD and frame counter hidden; fade and icon clear.
  EXPECT_FALSE(Active(Screen<Velmora::TouchUIController>(manager)));
  EXPECT_FALSE(Active(manager.Hud.get()));
  EXPECT_FALSE(Active(Screen<PauseScreen>(manager)));
  EXPECT_FALSE(Active(Screen<OptionsScreen>(manager)));
  EXPECT_FALSE(Active(Screen<ControlMapper>(manager)));
  EXPECT_FALSE(Active(Screen<SkinsScreen>(manager)));
  EXPECT_FALSE(Active(Screen<AchievementScreen>(manager)));
  EXPECT_FALSE(children[12]->gameObject().activeSelf()) << "frame counter";
  EXPECT_TRUE(Active(manager.Notifications.get()));
  auto* fade = manager.fadeScreenObject()->GetComponent<engine::CanvasGroup>();
  EXPECT_EQ(fade->alpha, 0.0f);
  EXPECT_FALSE(fade->blocksRaycasts);
  EXPECT_EQ(manager.saveIndicatorObject()->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
  EXPECT_EQ(Screen<Velmora::TouchUIController>(manager)->Mode(), Velmora::TouchControllerMode::Default);
}

TEST_F(UIManagerSetUp, StartingKindFollowsThePlatform) {
  Application::SetPlatform(Platform::Mobile);
  // The kind is already set on a newly constructed manager, so the platform has to be chosen
  // first. Boot keeps the same order, with SetPlatform before Instantiate.
  EXPECT_EQ(UIManager().CurrentControllerType, InputDeviceKind::Touch);
  Application::SetPlatform(Platform::Desktop);
  EXPECT_EQ(UIManager().CurrentControllerType, InputDeviceKind::Joystick);
}

using UIManagerMenus = UIManagerFixture;

TEST_F(UIManagerMenus, ClosingThePauseMenuLeavesItToItsOwnExit) {
  UIManager& manager = Boot(Platform::Mobile);
  auto* pause = Screen<PauseScreen>(manager);
  engine::Time::SetTimeScale(0.0f);  // paused: the menu moves on real time
  manager.TogglePauseMenu(true);
  EXPECT_TRUE(pause->isActiveAndEnabled());
  manager.TogglePauseMenu(false);
  // Closing just disables the component. The object has to stay active, or the exit animation
  // would have nothing to run on.
  EXPECT_FALSE(pause->enabled());
  EXPECT_TRUE(pause->gameObject().activeSelf()) << "the screen deactivates itself after its exit";
  Run(0.3);
  EXPECT_FALSE(pause->gameObject().activeSelf());
  // Reopened at once, the menu stays open.
  manager.TogglePauseMenu(true);
  manager.TogglePauseMenu(false);
  // Reopening has to call off the exit that the line before started. If that exit ran on, it would
  // switch the open menu off within the 0.3 s that follow.
  manager.TogglePauseMenu(true);
  Run(0.3);
  EXPECT_TRUE(pause->isActiveAndEnabled());
}

TEST_F(UIManagerMenus, OptionsCloseEventsAndSettingsSaves) {
  UIManager& manager = Boot(Platform::Desktop);
  int closed = 0;
  manager.OnOptionsClosed.Subscribe([&] { ++closed; });
  auto* options = Screen<OptionsScreen>(manager);
  auto* mapper = Screen<ControlMapper>(manager);

  struct Case {
    const char* what;
    bool optionsOpen;
    bool mapperOpen;
    // A plain function pointer, so the lambdas in the table cannot capture and get the manager as
    // an argument.
    void (*act)(UIManager&);
    int closedEvents;
    int saves;
  };
  // The last two columns are closed events and settings saves. The event needs options that were
  // really open and a call that asks for it. HideAll causes neither, while CloseAllMenus saves
  // once if the options or the remapping screen was open.
  const Case cases[] = {
      {"closing options that are not open", false, false,
       [](UIManager& m) { m.ToggleOptionsMenu(false, true); }, 0, 0},
      {"closing open options without the event", true, false,
       [](UIManager& m) { m.ToggleOptionsMenu(false, false); }, 0, 0},
      {"closing open options with the event", true, false,
       [](UIManager& m) { m.ToggleOptionsMenu(false, true); }, 1, 0},
      {"hiding everything with options open", true, true, [](UIManager& m) { m.HideAll(); }, 0, 0},
      {"resuming with nothing open", false, false, [](UIManager& m) { m.CloseAllMenus(); }, 0, 0},
      {"resuming from the options", true, false, [](UIManager& m) { m.CloseAllMenus(); }, 1, 1},
      {"resuming from the remapping screen", false, true, [](UIManager& m) { m.CloseAllMenus(); }, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both screens are put into the row's starting state, whatever the row before left behind.
    manager.ToggleOptionsMenu(c.optionsOpen, false);
    manager.ToggleControllerMenu(c.mapperOpen);
    // The counters are cleared after that preparation, so that just the effects of the action
    // itself are counted.
    closed = 0;
    settingsSaves_ = 0;
    c.act(manager);
    EXPECT_EQ(closed, c.closedEvents);
    EXPECT_EQ(settingsSaves_, c.saves);
    EXPECT_FALSE(options->gameObject().activeSelf());
  }
  EXPECT_FALSE(mapper->gameObject().activeSelf());

  // Every menu closes on resume, the pause screen by its component.
  manager.TogglePauseMenu(true);
  manager.ToggleSkinsMenu(true);
  manager.ToggleAchievementMenu(true);
  manager.CloseAllMenus();
  // The pause screen is judged by its component, since its object stays active until the exit has
  // played. The other two are switched off at once.
  EXPECT_FALSE(Screen<PauseScreen>(manager)->enabled());
  EXPECT_FALSE(Active(Screen<SkinsScreen>(manager)));
  EXPECT_FALSE(Active(Screen<AchievementScreen>(manager)));
}

TEST_F(UIManagerMenus, TouchControlsShowOnlyForTouchOutsideMenus) {
  UIManager& manager = Boot(Platform::Mobile);
  auto* touch = Screen<Velmora::TouchUIController>(manager);
  struct Case {
    bool show;
    InputDeviceKind kind;
    GameState state;
    bool shown;
  };
  // Three conditions have to hold together: showing is asked for, the kind is touch, and the state
  // is not a menu. The rows expecting false each break one of them.
  const Case cases[] = {
      {true, InputDeviceKind::Touch, GameState::InLevel, true},
      {true, InputDeviceKind::Touch, GameState::InHub, true},
      {true, InputDeviceKind::Touch, GameState::InCinematic, true},
      {true, InputDeviceKind::Touch, GameState::InMenu, false},
      {false, InputDeviceKind::Touch, GameState::InLevel, false},
      {true, InputDeviceKind::Joystick, GameState::InLevel, false},
      {true, InputDeviceKind::Keyboard, GameState::InLevel, false},
  };
  for (const Case& c : cases) {
    // The row's index, taken from its distance to the start of the table, names the failing case.
    SCOPED_TRACE(static_cast<int>(&c - cases));
    manager.CurrentControllerType = c.kind;
    // Kind and state are set before the call because ShowTouchControls decides from them whether
    // the request is granted.
    game_->GameState = c.state;
    manager.ShowTouchControls(c.show);
    EXPECT_EQ(touch->gameObject().activeSelf(), c.shown);
  }
  manager.SetTouchControlMode(Velmora::TouchControllerMode::FullScreenButton);
  EXPECT_EQ(touch->Mode(), Velmora::TouchControllerMode::FullScreenButton);
  // The settings reach the sticks through the manager.
  SettingsAppHooks::Installed().setTouchJoystickFixed(false, true);
  // The first argument, false, names the same stick in the call and in the query, and true is the
  // value that has to arrive there.
  EXPECT_TRUE(touch->joystickFixed(false));
}

TEST_F(UIManagerMenus, SkinReminderAndHudGoThroughTheManager) {
  UIManager& manager = Boot(Platform::Mobile);
  manager.ToggleSkinReminder(true);
  EXPECT_TRUE(Screen<SkinReminderUI>(manager)->shown());
  manager.ShowHUD(true);
  EXPECT_TRUE(Active(manager.Hud.get()));
  // HideAll takes the HUD away along with the menus.
  manager.HideAll();
  EXPECT_FALSE(Active(manager.Hud.get()));
}

using UIManagerInputKind = UIManagerFixture;

TEST_F(UIManagerInputKind, EveryRealChangeEndsOnTouch) {
  struct Case {
    const char* what;
    Platform platform;
    InputDeviceKind current;
    InputDeviceKind given;
    bool changes;
  };
  // Keyboard and mouse count as one kind, so going from one to the other changes nothing. The two
  // rows that do change are given a joystick and a keyboard, and both still have to end on touch.
  const Case cases[] = {
      {"a joystick on a phone", Platform::Mobile, InputDeviceKind::Touch, InputDeviceKind::Joystick, true},
      {"the keyboard on a desktop", Platform::Desktop, InputDeviceKind::Joystick, InputDeviceKind::Keyboard,
       true},
      {"the same joystick again", Platform::Desktop, InputDeviceKind::Joystick, InputDeviceKind::Joystick,
       false},
      {"keyboard to mouse", Platform::Desktop, InputDeviceKind::Keyboard, InputDeviceKind::Mouse, false},
      {"mouse to keyboard", Platform::Desktop, InputDeviceKind::Mouse, InputDeviceKind::Keyboard, false},
      {"touch to touch", Platform::Mobile, InputDeviceKind::Touch, InputDeviceKind::Touch, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIManager& manager = Boot(c.platform);
    manager.CurrentControllerType = c.current;
    std::vector<InputDeviceKind> raised;
    // Subscribed after the starting kind has been assigned, so the list holds just what
    // SetControllerType raises.
    manager.OnControllerTypeChanged.Subscribe([&](InputDeviceKind kind) { raised.push_back(kind); });
    manager.SetControllerType(c.given);
    if (c.changes) {
      EXPECT_EQ(manager.CurrentControllerType, InputDeviceKind::Touch);
      // Comparing the whole list also checks the number: one event, carrying the kind that was
      // settled on and not the one that was given.
      EXPECT_EQ(raised, std::vector<InputDeviceKind>{InputDeviceKind::Touch});
      EXPECT_FALSE(ui_->eventSystem().pointerInputEnabled());
    } else {
      EXPECT_EQ(manager.CurrentControllerType, c.current);
      EXPECT_TRUE(raised.empty());
      EXPECT_TRUE(ui_->eventSystem().pointerInputEnabled());
    }
    // The manager has to be gone before the next row boots another, because a second manager
    // removes itself while a first one exists. The single frame below carries the destruction out.
    engine::World::Destroy(&manager.gameObject());
    Run(1.0 / 60.0);
    // The event system outlives the manager, so pointer input that one row switched off would
    // otherwise still be off in the next.
    ui_->eventSystem().SetPointerInputEnabled(true);
  }
}

TEST_F(UIManagerInputKind, AJoystickOnAPhoneWhilePausedInALevel) {
  UIManager& manager = Boot(Platform::Mobile);
  engine::Joystick& pad = input_->AddVirtualJoystick("Pad");
  game_->GameState = GameState::InLevel;
  game_->GameIsPaused = true;
  engine::Time::SetTimeScale(0.0f);
  auto* touch = Screen<Velmora::TouchUIController>(manager);
  touch->gameObject().SetActive(false);  // pausing hid them
  auto* mapper = Screen<ControlMapper>(manager);
  manager.ToggleControllerMenu(true);
  // A selection outside the menus, there to show that the change of device drops it.
  auto* other = engine::World::CreateGameObject("Selected", manager.mainCanvasObject());
  other->AddComponent<engine::RectTransform>();
  ui_->eventSystem().SetPointerInputEnabled(true);
  ui_->eventSystem().SetSelectedGameObject(other);
  // The cursor appears only for keyboard or mouse, so the kind is switched briefly to get it on
  // screen. Without that, finding it hidden at the end would prove nothing.
  manager.CurrentControllerType = InputDeviceKind::Keyboard;
  manager.ShowCursor(true);
  ASSERT_TRUE(engine::Cursor::visible());
  // Assigning the field directly skips what SetControllerType does, so cursor and selection stay
  // as prepared.
  manager.CurrentControllerType = InputDeviceKind::Touch;
  std::vector<InputDeviceKind> raised;
  manager.OnControllerTypeChanged.Subscribe([&](InputDeviceKind kind) { raised.push_back(kind); });

  // The player presses a button on the pad: the library tells of a new last active controller.
  pad.SetButton(engine::GamepadElement::ButtonSouth, true);
  // 2.0 / 60.0 * 60 + 0.5 is cut to 2 frames.
  Run(2.0 / 60.0);

  EXPECT_EQ(manager.CurrentControllerType, InputDeviceKind::Touch);
  EXPECT_EQ(raised, std::vector<InputDeviceKind>{InputDeviceKind::Touch});
  EXPECT_FALSE(engine::Cursor::visible());
  EXPECT_FALSE(ui_->eventSystem().pointerInputEnabled());
  // The change cleared the old selection; the same press then only brought back the first
  // widget of the options it returned to, without pressing it.
  EXPECT_NE(ui_->eventSystem().currentSelectedGameObject(), other);
  EXPECT_TRUE(touch->gameObject().activeSelf()) << "shown again, paused or not";
  EXPECT_FALSE(mapper->gameObject().activeSelf()) << "the remapping screen is closed";
  EXPECT_TRUE(Active(Screen<OptionsScreen>(manager))) << "closing it goes back to the options";
}

TEST_F(UIManagerInputKind, OnlyAConnectOfAnotherKindIsLogged) {
  UIManager& manager = Boot(Platform::Desktop);
  {
    // The inner scope ends this capture before the second one starts, so the two counts stay
    // apart.
    LogCapture log;
    engine::Joystick& pad = input_->AddVirtualJoystick("Pad One");
    (void)pad;
    // A desktop manager starts on the joystick kind, so connecting a joystick is no change and is
    // not reported.
    EXPECT_EQ(log.Count(LogLevel::Info, "Controller connected"), 0);
    EXPECT_EQ(manager.CurrentControllerType, InputDeviceKind::Joystick);
  }
  manager.CurrentControllerType = InputDeviceKind::Keyboard;
  LogCapture log;
  engine::Joystick& pad = input_->AddVirtualJoystick("Pad Two");
  // The message is built from the pad's own id and identifiers, and it must appear exactly once.
  EXPECT_EQ(log.Count(LogLevel::Info,
                      "Controller connected: Pad Two - Joystick - " + std::to_string(pad.id()) + " - " +
                          pad.hardwareTypeGuid().ToString() + " - " + pad.hardwareIdentifier()),
            1);
  // The connection alone is enough to change the kind, with no button pressed, and it too ends on
  // touch.
  EXPECT_EQ(manager.CurrentControllerType, InputDeviceKind::Touch);
}

TEST_F(UIManagerInputKind, CursorShowsOnlyForKeyboardAndMouse) {
  UIManager& manager = Boot(Platform::Desktop);
  const InputDeviceKind kinds[] = {InputDeviceKind::Keyboard, InputDeviceKind::Mouse,
                                   InputDeviceKind::Joystick, InputDeviceKind::Touch};
  for (InputDeviceKind kind : kinds) {
    manager.CurrentControllerType = kind;
    manager.ShowCursor(true);
    // Asking for the cursor is not enough: the request is granted for keyboard and mouse and
    // leaves it hidden for joystick and touch.
    EXPECT_EQ(engine::Cursor::visible(), IsMouseKind(kind));
    manager.ShowCursor(false);
    EXPECT_FALSE(engine::Cursor::visible());
  }
  manager.SetCursorLocked(true);
  // Locking shows up as confinement of the cursor, a state separate from whether it is visible.
  EXPECT_TRUE(engine::Cursor::confined());
  manager.SetCursorLocked(false);
  EXPECT_FALSE(engine::Cursor::confined());
}

TEST_F(UIManagerInputKind, HidingTheCursorUnhoversWhatLiesUnderIt) {
  UIManager& manager = Boot(Platform::Desktop);
  // Builds a widget that the pointer can hit, with a rect, an image and a selectable, and hands
  // back the probe that counts its exits.
  auto widget = [&](const char* name, engine::Vector2 at) {
    engine::GameObject* object = engine::World::CreateGameObject(name, manager.mainCanvasObject());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = at;
    object->AddComponent<engine::Image>();
    object->AddComponent<engine::Selectable>();
    return object->AddComponent<ExitProbe>();
  };
  // An offset of 0, 0 puts the widget at the middle of the 1920 x 1080 screen, which is where the
  // mouse is placed at 960, 540. The other one lies 600 and 300 units away.
  ExitProbe* under = widget("Under", {0.0f, 0.0f});
  ExitProbe* away = widget("Away", {600.0f, 300.0f});
  // The new rects need a layout before a hit test can find them at their places.
  ui_->Layout();
  input_->mouse().SetPosition(960.0f, 540.0f);
  manager.CurrentControllerType = InputDeviceKind::Mouse;
  manager.ShowCursor(true);
  // Showing the cursor sends no exit, so the one counted later belongs to the hiding.
  EXPECT_EQ(under->exits, 0);
  manager.CurrentControllerType = InputDeviceKind::Joystick;
  manager.ShowCursor(true);  // not for a joystick: hidden all the same
  EXPECT_EQ(under->exits, 1);
  // Only what lies under the pointer is told. A widget elsewhere must not receive an exit.
  EXPECT_EQ(away->exits, 0);
}

TEST_F(UIManagerInputKind, KeyboardAndMouseGoOffWhateverIsAsked) {
  UIManager& manager = Boot(Platform::Desktop);
  engine::InputPlayer* player = input_->GetPlayer(0);
  // Both are switched on first, so that finding them off afterwards is the work of the call, which
  // is even asked to enable them.
  player->SetHasKeyboard(true);
  player->SetHasMouse(true);
  manager.EnableKeyboardMouse(true);
  EXPECT_FALSE(input_->keyboard().enabled());
  EXPECT_FALSE(input_->mouse().enabled());
  EXPECT_FALSE(player->hasKeyboard());
  EXPECT_FALSE(player->hasMouse());
}

TEST_F(UIManagerInputKind, FirstSelectionDependsOnTheKind) {
  UIManager& manager = Boot(Platform::Mobile);
  auto* object = engine::World::CreateGameObject("First", manager.mainCanvasObject());
  object->AddComponent<engine::RectTransform>();
  auto* widget = object->AddComponent<SelectProbe>();
  engine::EventSystem& events = ui_->eventSystem();

  manager.SetFirstSelected(widget);
  EXPECT_EQ(events.currentSelectedGameObject(), object);
  // The selection may send further events of its own, so the count is a minimum. What matters is
  // that one of them came with null data.
  EXPECT_GE(widget->selectsWithoutData, 1) << "a select event without data reaches the widget";

  const InputDeviceKind mouseKinds[] = {InputDeviceKind::Keyboard, InputDeviceKind::Mouse};
  for (InputDeviceKind kind : mouseKinds) {
    // Selected again for each kind, so that the null below shows a selection being cleared and not
    // one that was missing.
    events.SetSelectedGameObject(object);
    manager.CurrentControllerType = kind;
    manager.SetFirstSelected(widget);
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
  }
  // The joystick needs a starting point just as touch does here, so the widget is selected again.
  manager.CurrentControllerType = InputDeviceKind::Joystick;
  manager.SetFirstSelected(widget);
  EXPECT_EQ(events.currentSelectedGameObject(), object);
}

// A list of rows 1000 high in a 400-high view: the rows' place decides where the view scrolls.
class UIManagerScroll : public UIManagerFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first, because it creates the engine and the systems that the objects
    // below are made in.
    UIManagerFixture::SetUp();
    // Desktop starts on the joystick kind, the one for which the manager scrolls lists.
    Boot(Platform::Desktop);
    engine::GameObject* view = engine::World::CreateGameObject("List", manager_->mainCanvasObject());
    auto* viewRect = view->AddComponent<engine::RectTransform>();
    viewRect->sizeDelta = {600.0f, 400.0f};
    scroll = view->AddComponent<engine::ScrollRect>();
    // Vertical movement, clamped and without inertia, so the position a test reads is the one the
    // manager set and not a drift after it.
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    engine::GameObject* contentObject = engine::World::CreateGameObject("Content", view);
    content = contentObject->AddComponent<engine::RectTransform>();
    // Anchors and pivot lie on the top edge, so the content hangs down from the top of the view
    // and a row's depth can be measured from there.
    content->anchorMin = {0.0f, 1.0f};
    content->anchorMax = {1.0f, 1.0f};
    content->pivot = {0.5f, 1.0f};
    content->sizeDelta = {0.0f, 1000.0f};
    scroll->content = content;
    ui_->Layout();
  }

  engine::RectTransform* Row(float depth) {
    engine::GameObject* row = engine::World::CreateGameObject("Row", &content->gameObject());
    auto* rect = row->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0.5f, 1.0f};
    rect->anchorMax = {0.5f, 1.0f};
    rect->sizeDelta = {500.0f, 20.0f};
    // Depth counts downwards from the content's top while y grows upwards, hence the minus sign.
    rect->anchoredPosition = {0.0f, -depth};
    // Laid out at once, so that the row's position is valid when it is handed to
    // ScrollRectToTarget.
    ui_->Layout();
    return rect;
  }

  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
};

TEST_F(UIManagerScroll, SelectedRowsScrollIntoViewWithSnapsAtTheEnds) {
  struct Case {
    float depth;
    float expected;
  };
  // n = depth / 1000; the top and bottom 7 % snap to the ends.
  const Case cases[] = {{30.0f, 1.0f},  {70.0f, 1.0f},  {250.0f, 0.75f},
                        {500.0f, 0.5f}, {940.0f, 0.0f}, {1200.0f, 0.0f}};
  engine::Time::SetTimeScale(0.0f);  // it scrolls on real time
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    // 0.3 is none of the expected values, so a call that did not scroll would fail in every row.
    scroll->SetVerticalNormalizedPosition(0.3f);
    manager_->ScrollRectToTarget(Row(c.depth), content, scroll);
    // 24 frames, after which the scroll has to have arrived.
    Run(0.4);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.expected, 0.01f);
  }
}

TEST_F(UIManagerScroll, NoScrollForOtherKindsOutsideRowsOrAnEmptyList) {
  // Depth 500 would scroll to 0.5, clearly away from the 0.3 set next, so a scroll that should not
  // happen would be seen.
  engine::RectTransform* row = Row(500.0f);
  scroll->SetVerticalNormalizedPosition(0.3f);

  const InputDeviceKind kinds[] = {InputDeviceKind::Touch, InputDeviceKind::Keyboard, InputDeviceKind::Mouse};
  for (InputDeviceKind kind : kinds) {
    manager_->CurrentControllerType = kind;
    manager_->ScrollRectToTarget(row, content, scroll);
  }
  manager_->CurrentControllerType = InputDeviceKind::Joystick;
  auto* outside = engine::World::CreateGameObject("Outside", manager_->mainCanvasObject())
                      ->AddComponent<engine::RectTransform>();
  manager_->ScrollRectToTarget(outside, content, scroll);
  // The calls are made one after another and checked once, since a scroll started by one of them
  // would have moved the view by then.
  manager_->ScrollRectToTarget(nullptr, content, scroll);
  Run(0.4);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.3f, 0.01f);

  // With no height, the division of depth by height has no usable result. The test asks just that
  // the position stays a finite number.
  content->sizeDelta = {0.0f, 0.0f};
  ui_->Layout();
  manager_->ScrollRectToTarget(row, content, scroll);
  Run(0.4);
  EXPECT_TRUE(std::isfinite(scroll->verticalNormalizedPosition()));
}

using UIManagerTransitions = UIManagerFixture;

TEST_F(UIManagerTransitions, FadesBlockTapsUntilTheFadeInEnds) {
  UIManager& manager = Boot(Platform::Mobile);
  auto* fade = manager.fadeScreenObject()->GetComponent<engine::CanvasGroup>();
  const engine::Vector2 centre{960.0f, 540.0f};
  manager.TogglePauseMenu(true);  // a menu under the fade
  ui_->Layout();
  // The clear fade must let the pointer through beforehand, or the later checks on what the ray
  // hits would mean nothing.
  ASSERT_NE(ui_->Raycast(centre), manager.fadeScreenObject());

  // A scene change while paused fades out on real time.
  engine::Time::SetTimeScale(0.0f);
  // True selects real time. On game time this fade would stand still at scale 0, and the scene
  // change behind it would wait for good.
  engine::Sequence out = manager.TransitionExit(0.5f, true);
  Run(0.25);
  EXPECT_GT(fade->alpha, 0.0f);
  EXPECT_LT(fade->alpha, 1.0f);
  EXPECT_TRUE(fade->blocksRaycasts);
  // 0.25 + 0.35 = 0.6 s, a little beyond the fade's 0.5 s.
  Run(0.35);
  EXPECT_TRUE(out.IsDone());
  EXPECT_EQ(fade->alpha, 1.0f);
  EXPECT_EQ(ui_->Raycast(centre), manager.fadeScreenObject()) << "taps stop at the fade";

  // The fade in runs on game time: nothing moves at speed 0.
  engine::Sequence in = manager.TransitionEnter(0.5f, false);
  Run(1.0);
  EXPECT_EQ(fade->alpha, 1.0f);
  EXPECT_TRUE(fade->blocksRaycasts);
  engine::Time::SetTimeScale(1.0f);
  // 0.3 of the 0.5 s: the screen is already getting lighter, but taps are still held back. The
  // next 0.3 s take it past the end.
  Run(0.3);
  EXPECT_TRUE(fade->blocksRaycasts);
  Run(0.3);
  EXPECT_TRUE(in.IsDone());
  EXPECT_EQ(fade->alpha, 0.0f);
  EXPECT_FALSE(fade->blocksRaycasts);
  EXPECT_NE(ui_->Raycast(centre), manager.fadeScreenObject());
}

TEST_F(UIManagerTransitions, AFadeInDuringAFadeOutLeavesTheScreenClear) {
  UIManager& manager = Boot(Platform::Mobile);
  auto* fade = manager.fadeScreenObject()->GetComponent<engine::CanvasGroup>();
  bool outDone = false;
  // The flag records the completion of a fade that is cut off after 0.2 of its 1.0 s.
  manager.TransitionExit(1.0f, true).OnComplete([&] { outDone = true; });
  Run(0.2);
  manager.TransitionEnter(0.5f, true);
  // Read before another frame runs, so starting the fade in must itself complete the fade out. A
  // scene change waiting on it would otherwise hang.
  EXPECT_TRUE(outDone) << "whoever waits on the fade out goes on";
  // This goes past the end of both fades, so a fade out that was still running underneath would
  // have darkened the screen again.
  Run(1.5);
  EXPECT_EQ(fade->alpha, 0.0f);
  EXPECT_FALSE(fade->blocksRaycasts);
}

TEST_F(UIManagerTransitions, SaveIconShowsForThreeSecondsOnRealTime) {
  UIManager& manager = Boot(Platform::Mobile);
  auto* icon = manager.saveIndicatorObject()->GetComponent<engine::CanvasGroup>();
  engine::Time::SetTimeScale(0.0f);
  // Every write of the save manager asks for it.
  ASSERT_TRUE(game_->SaveManager.hooks.showSaveIndicator);
  // Goes through the hook and not straight to the manager, which also proves that the manager has
  // connected itself to the save manager.
  game_->SaveManager.hooks.showSaveIndicator(Velmora::SaveManager::k_SaveIndicatorSeconds);
  Run(0.25);
  EXPECT_GT(icon->alpha, 0.0f);
  EXPECT_LT(icon->alpha, 1.0f);
  Run(0.35);
  EXPECT_EQ(icon->alpha, 1.0f);
  EXPECT_NE(icon->transform().localScale().x, 1.0f) << "the punch plays in the hold";
  // 0.25 + 0.35 + 2.2 = 2.8 s since the call, shortly before the end. The 0.3 s below bring it to
  // 3.1 s, when the icon must be gone.
  Run(2.2);
  EXPECT_GT(icon->alpha, 0.0f) << "still fading out at 2.8 s";
  Run(0.3);
  EXPECT_EQ(icon->alpha, 0.0f);
  EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1.0f);

  // A second save during the first restarts the icon's time.
  manager.ShowSaveIndicator(2.0f);
  Run(1.5);
  manager.ShowSaveIndicator(2.0f);
  // 2.7 s after the second call but 4.2 s after the first, so the icon can be visible only if its
  // time began again. Another 0.5 s takes it past the 3 s of the second showing.
  Run(2.7);
  EXPECT_GT(icon->alpha, 0.0f);
  Run(0.5);
  EXPECT_EQ(icon->alpha, 0.0f);
  // The restart cut into the first showing, and the scale must still come back to 1 and not keep
  // part of a punch.
  EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1.0f);
}

TEST_F(UIManagerTransitions, LetterBoxBarsSlideOnGameTime) {
  UIManager& manager = Boot(Platform::Mobile);
  engine::RectTransform* top = manager.letterBoxTopRect();
  engine::RectTransform* bottom = manager.letterBoxBottomRect();
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  // Lets the bars reach their hidden places before the height is read and compared.
  Run(0.6);
  const float height = top->rect().height;
  ASSERT_GT(height, 0.0f);
  // Hidden means moved out by the bar's own height, the top one upwards and the bottom one
  // downwards. At 0 they are in view.
  EXPECT_FLOAT_EQ(top->anchoredPosition.y, height);
  EXPECT_FLOAT_EQ(bottom->anchoredPosition.y, -bottom->rect().height);

  manager.ShowLetterBox();
  // Halfway through the slide the bar has to be between its two places, which rules out a jump.
  Run(0.25);
  EXPECT_GT(top->anchoredPosition.y, 0.0f);
  EXPECT_LT(top->anchoredPosition.y, height);
  Run(0.35);
  EXPECT_FLOAT_EQ(top->anchoredPosition.y, 0.0f);
  EXPECT_FLOAT_EQ(bottom->anchoredPosition.y, 0.0f);

  engine::Time::SetTimeScale(0.0f);
  manager.HideLetterBox();
  // Far longer than the slide takes, yet at scale 0 nothing may move. The slide then finishes
  // within 0.6 s once game time runs again.
  Run(1.0);
  EXPECT_FLOAT_EQ(top->anchoredPosition.y, 0.0f) << "the bars wait for game time";
  engine::Time::SetTimeScale(1.0f);
  Run(0.6);
  EXPECT_FLOAT_EQ(top->anchoredPosition.y, height);
  EXPECT_FLOAT_EQ(bottom->anchoredPosition.y, -bottom->rect().height);
}
