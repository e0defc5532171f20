/*
 * Drives the event system with injected pointers, direct submit and cancel calls and a mouse, and
 * checks which objects hear of it. Pointer() sets one pointer's position and button and then runs
 * a frame, so a gesture is a series of calls and a click needs at least two, a press and a
 * release. Results are read from the names in clicks, from the Recorder logs, and from the
 * selection and button states. Screen y grows downward while anchored positions grow upward, so a
 * button placed at +200 is centred on y = 540 - 200 = 340.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/ICancelHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/ISelectHandler.h"
#include "engine/ui/ISubmitHandler.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

// Writes down what reaches it.
class Recorder : public engine::Component,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::ISelectHandler,
                 public engine::ICancelHandler,
                 public engine::ISubmitHandler {
 public:
  void OnPointerEnter(engine::PointerEventData*) override { log.push_back(gameObject().name + ".enter"); }
  void OnPointerExit(engine::PointerEventData*) override { log.push_back(gameObject().name + ".exit"); }
  void OnSelect(engine::BaseEventData* data) override {
    // Keeps a null event apart in the log, since handlers may be called by hand without data.
    log.push_back(gameObject().name + (data ? ".select" : ".select(no data)"));
  }
  void OnCancel(engine::BaseEventData*) override { log.push_back(gameObject().name + ".cancel"); }
  void OnSubmit(engine::BaseEventData*) override { log.push_back(gameObject().name + ".submit"); }
  std::vector<std::string> log;
};

// A widget that hands its select and cancel events to whoever owns it.
class Forwarder : public engine::Component, public engine::ISelectHandler, public engine::ICancelHandler {
 public:
  void OnSelect(engine::BaseEventData* data) override {
    // Relies on the search starting above this object: the Forwarder is an ISelectHandler itself,
    // and a search that began here would find it again.
    engine::ExecuteEvents::ExecuteUpwards<engine::ISelectHandler>(gameObject(), [&](engine::ISelectHandler& h) { h.OnSelect(data); });
  }
  void OnCancel(engine::BaseEventData* data) override {
    engine::ExecuteEvents::ExecuteUpwards<engine::ICancelHandler>(gameObject(), [&](engine::ICancelHandler& h) { h.OnCancel(data); });
  }
};

class UIEvents : public uitest::UITest {
 protected:
  engine::EventSystem& events() { return ui_->eventSystem(); }
  // Moves or presses pointer 1 and lets one frame handle it. The same id throughout lets a press,
  // its moves and its release count as one gesture.
  void Pointer(engine::Vector2 at, bool pressed) {
    events().InjectPointer(1, at, pressed);
    Frame();
  }
  // Makes a 200 x 80 button centred on its parent plus the offset; at {0, 0} on the screen it
  // covers x 860 to 1060 and y 500 to 580.
  engine::Button* MakeButton(const std::string& name, engine::Vector2 position, engine::GameObject* parent = nullptr) {
    auto* image = MakeImage(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 80}, position);
    auto* button = image->gameObject().AddComponent<engine::Button>();
    // The name is captured by copy because the listener outlives this call and its reference
    // parameter.
    button->onClick.AddListener([this, name](bool) { clicks.push_back(name); });
    return button;
  }
  std::vector<std::string> clicks;
};

TEST_F(UIEvents, AClickIsAPressAndAReleaseOverTheSameButton) {
  auto* a = MakeButton("A", {0, 0});
  MakeButton("B", {0, 200});
  Frame();

  // Unpressed, the pointer just hovers. The states then go Highlighted, Pressed, Selected;
  // selection comes with the press, before any click.
  Pointer({960, 540}, false);
  EXPECT_EQ(a->currentSelectionState(), engine::Selectable::SelectionState::Highlighted);
  Pointer({960, 540}, true);
  EXPECT_EQ(a->currentSelectionState(), engine::Selectable::SelectionState::Pressed);
  EXPECT_EQ(events().currentSelectedGameObject(), &a->gameObject());
  Pointer({960, 540}, false);
  EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
  EXPECT_EQ(a->currentSelectionState(), engine::Selectable::SelectionState::Selected);

  // Pressed on A, released on B: no click anywhere.
  Pointer({960, 540}, true);
  // Still held down while it moves from A to B, so B gets the release without having had the
  // press.
  Pointer({960, 340}, true);
  Pointer({960, 340}, false);
  EXPECT_EQ(clicks.size(), 1u);

  // A press on nothing clears the selection; a disabled button takes no click.
  Pointer({100, 100}, true);
  Pointer({100, 100}, false);
  EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
  a->interactable = false;
  // A is still under the pointer and would have clicked before; the count stays at 1 because it is
  // not interactable.
  Pointer({960, 540}, true);
  Pointer({960, 540}, false);
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UIEvents, EnterAndExitReachTheObjectsThePointerCrossesUpToTheCommonParent) {
  auto* panel = MakeImage("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 600});
  auto* panelLog = panel->gameObject().AddComponent<Recorder>();
  auto* child = MakeImage("Child", &panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
  auto* childLog = child->gameObject().AddComponent<Recorder>();
  Frame();
  // Inside the panel, which spans x 660 to 1260, but left of the child, which starts at x = 910.
  Pointer({700, 540}, false);
  Pointer({960, 540}, false);  // into the child: the panel is still under the pointer
  Pointer({100, 100}, false);  // off both
  // One enter and one exit: moving into the child must not make the panel hear an exit, nor a
  // second enter on the way out.
  EXPECT_EQ(panelLog->log, (std::vector<std::string>{"Panel.enter", "Panel.exit"}));
  EXPECT_EQ(childLog->log, (std::vector<std::string>{"Child.enter", "Child.exit"}));
}

TEST_F(UIEvents, SubmitAndCancelGoToTheNearestHandlerAndWidgetsPassSelectAndCancelUp) {
  auto* screen = MakeRect("Screen", nullptr, {0, 0}, {1, 1}, {0, 0});
  auto* screenLog = screen->gameObject().AddComponent<Recorder>();
  // Row has no handler, so events passed up from the button must go past it to reach Screen.
  auto* row = MakeRect("Row", &screen->gameObject());
  auto* button = MakeButton("Ok", {0, 0}, &row->gameObject());
  button->gameObject().AddComponent<Forwarder>();
  Frame();

  // The select event is sent within this call; no Frame() is needed before the log is read.
  events().SetSelectedGameObject(&button->gameObject());
  EXPECT_EQ(screenLog->log, (std::vector<std::string>{"Screen.select"}));
  // Sent by hand without data, as the menus do to a first selection.
  engine::ExecuteEvents::Execute<engine::ISelectHandler>(&button->gameObject(), [](engine::ISelectHandler& h) { h.OnSelect(nullptr); });
  EXPECT_EQ(screenLog->log.back(), "Screen.select(no data)");

  EXPECT_TRUE(events().SendCancel());
  EXPECT_EQ(screenLog->log.back(), "Screen.cancel");
  // The button handles submit itself; the screen does not hear it.
  EXPECT_TRUE(events().SendSubmit());
  EXPECT_EQ(clicks, (std::vector<std::string>{"Ok"}));
  // Select, select without data and cancel make three entries; a submit that went on to Screen
  // would be the fourth.
  EXPECT_EQ(screenLog->log.size(), 3u);

  // With nothing selected nothing is sent.
  events().SetSelectedGameObject(nullptr);
  EXPECT_FALSE(events().SendCancel());
}

TEST_F(UIEvents, DraggingAScrollViewThroughAButtonCancelsTheClick) {
  auto* view = MakeImage("View", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400});
  view->gameObject().AddComponent<engine::RectMask2D>();
  // Stretched across the view's top edge and 1000 high in a 400 high view, with its pivot at the
  // top, so a positive y scrolls it up.
  auto* content = MakeRect("Content", &view->gameObject(), {0, 1}, {1, 1}, {0, 1000});
  content->pivot = {0.5f, 1};
  auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  // Without inertia the content stays exactly where the drag left it, so its position can be
  // checked to the hundredth.
  scroll->inertia = false;
  auto* row = MakeButton("Row", {0, -100}, &content->gameObject())->gameObject().GetComponent<engine::RectTransform>();
  // Anchors the button to the content's top edge, so -100 counts from there. The view's top is at
  // y = 340, which puts the button's centre at 440, where the press lands.
  row->anchorMin = {0.5f, 1};
  row->anchorMax = {0.5f, 1};
  Frame();

  Pointer({960, 440}, true);
  Pointer({960, 420}, true);
  // 420 - 340 = 80 up. The button's centre moves from 440 to 360, so it covers y 320 to 400 and is
  // still under the pointer.
  Pointer({960, 340}, true);
  // Released over the same button, which moved with the content: still no click.
  Pointer({960, 340}, false);
  EXPECT_TRUE(clicks.empty());
  // The drag starts where the threshold was crossed (420), so the content rose 80.
  EXPECT_NEAR(content->anchoredPosition.y, 80.0f, 0.01f);
  // 1 is the top of the list; 80 of the 600 units that do not fit have been scrolled by.
  EXPECT_LT(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(UIEvents, TheMouseIsAPointerUntilSwitchedOff) {
  engine::InputSystem::Options options;
  options.keyboardAsGamepad = false;
  // Keeps the mouse from being turned into a touch, so that it shows up under its own pointer id.
  options.mouseAsTouch = false;
  auto& input = engine::InputSystem::Install(*engine_, options);
  MakeButton("A", {0, 0});
  input.mouse().SetPosition(960, 540);
  Frame();
  ASSERT_NE(events().pointer(engine::EventSystem::k_MousePointerId), nullptr);
  EXPECT_TRUE(events().IsPointerOverGameObject(engine::EventSystem::k_MousePointerId));
  events().SetPointerInputEnabled(false);
  EXPECT_FALSE(events().pointerInputEnabled());
  // The flag changes at once, but the mouse's pointer is looked for again after a frame has run
  // with input off.
  Frame();
  EXPECT_EQ(events().pointer(engine::EventSystem::k_MousePointerId), nullptr);
}

TEST_F(UIEvents, APageFadedOutToNothingTakesNoPointersMeantForTheButtonsBelowIt) {
  auto* below = MakeButton("Below", {0, 0});
  // Made after Below, so it lies on top of it and covers the whole screen.
  auto* page = MakeImage("HiddenPage", nullptr, {0.0f, 0.0f}, {1.0f, 1.0f}, {0, 0});
  auto* group = page->gameObject().AddComponent<engine::CanvasGroup>();
  group->alpha = 0.0f;
  // Stays false in both halves of the test, so alpha alone makes the difference between them.
  group->interactable = false;
  Frame();
  Pointer({960, 540}, true);
  Pointer({960, 540}, false);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Below"}));
  EXPECT_EQ(events().currentSelectedGameObject(), &below->gameObject());

  // Faded in even a little, the page takes the press again.
  group->alpha = 0.2f;
  Pointer({960, 540}, true);
  Pointer({960, 540}, false);
  EXPECT_EQ(clicks.size(), 1u);
  // The page takes the press but has nothing to select, so Below also loses the selection it had.
  EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
}

}  // namespace
