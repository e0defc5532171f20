/*
 * Drives a button's feedback component by calling its handlers directly and through the event
 * system, then reads back sounds, scale and forwarded events. SetUp nests the button under a plain
 * row and a probe, so an event passed upwards has to climb past an object without a handler. Scale
 * changes are eased over frames, so the tests run frames before checking a resting value, while
 * sounds are checked by draining counters.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ICancelHandler.h"
#include "engine/ui/ISelectHandler.h"
#include "tests/ui/Widgets/WidgetTestSupport.h"
#include "ui/Widgets/ButtonEvents.h"

namespace {

// A screen above the widgets: counts the select and cancel events that reach it.
class ScreenProbe : public engine::Component, public engine::ISelectHandler, public engine::ICancelHandler {
 public:
  void OnSelect(engine::BaseEventData* eventData) override {
    ++selects;
    lastData = eventData;
  }
  void OnCancel(engine::BaseEventData* eventData) override {
    ++cancels;
    lastData = eventData;
  }
  int selects = 0;
  int cancels = 0;
  // Written by both handlers, so it holds the latest event of either kind, and null after a
  // handler was called with null. The pointer is borrowed and is only compared, not read through.
  engine::BaseEventData* lastData = nullptr;
};

class ButtonEventsTest : public widgettest::WidgetTest {
 protected:
  // Screen (probe) / Row (no handler) / Button (button + feedback).
  void SetUp() override {
    widgettest::WidgetTest::SetUp();
    screen = MakeRect("Screen", nullptr, {0, 0}, {1, 1}, {0, 0})->gameObject().AddComponent<ScreenProbe>();
    row = MakeRect("Row", &screen->gameObject());
    auto* image = MakeImage("Button", &row->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 80});
    button = image->gameObject().AddComponent<engine::Button>();
    feedback = image->gameObject().AddComponent<ButtonEvents>();
    feedback->mouseHoverSound = "event:/Test/Hover";
    feedback->selectSound = "event:/Test/Select";
    feedback->clickSound = "event:/Test/Click";
    Frame();
  }
  float scale() const { return button->transform().localScale().x; }
  // Twenty frames at the 60 per second the tests run at is about 0.33 s, long enough for a scale
  // change to finish.
  void Settle() { Frames(20); }

  ScreenProbe* screen = nullptr;
  engine::RectTransform* row = nullptr;
  engine::Button* button = nullptr;
  ButtonEvents* feedback = nullptr;
};

TEST_F(ButtonEventsTest, WithoutASelectableItLogsAndStaysInert) {
  // The capture has to exist before the component is added: no frame runs before the checks, so
  // the error and the disabling both happen during AddComponent.
  engine::LogCapture log;
  auto* lone = MakeRect("Lone", &screen->gameObject());
  auto* events = lone->gameObject().AddComponent<ButtonEvents>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Selectable could not be found"));
  EXPECT_FALSE(events->enabled());
}

TEST_F(ButtonEventsTest, HoverAndClickNeedAnInteractableButtonButSelectDoesNot) {
  struct Case {
    bool interactable;
    int hoverSounds;
    float hoverScale;
  };
  for (const Case& c : {Case{true, 1, 1.1f}, Case{false, 0, 1.0f}}) {
    SCOPED_TRACE(c.interactable ? "interactable" : "not interactable");
    button->interactable = c.interactable;
    // Reading a count also resets it, so these discarded reads start each case from zero.
    Played("hover");
    Played("select");
    Played("click");

    feedback->OnPointerEnter(nullptr);
    Settle();
    EXPECT_EQ(Played("hover"), c.hoverSounds);
    EXPECT_NEAR(scale(), c.hoverScale, 1e-4f);
    feedback->OnPointerExit(nullptr);
    Settle();
    EXPECT_NEAR(scale(), 1.0f, 1e-4f);

    // Selection is not gated by interactable, so both cases expect the same sound and the same 1.1
    // scale.
    feedback->OnSelect(nullptr);
    Settle();
    EXPECT_EQ(Played("select"), 1);
    EXPECT_NEAR(scale(), 1.1f, 1e-4f);
    feedback->OnDeselect(nullptr);
    Settle();
    EXPECT_NEAR(scale(), 1.0f, 1e-4f);

    feedback->OnSubmit(nullptr);
    feedback->OnPointerClick(nullptr);
    // Submit and click each add one sound, giving 2 when interactable, and neither adds any when
    // not.
    EXPECT_EQ(Played("click"), c.interactable ? 2 : 0);
  }
}

TEST_F(ButtonEventsTest, SelectionScalesOnRealTimeWhileThePauseHoldsTheGame) {
  // With game time at zero, a tween driven by scaled time would stay at 1.0 and the checks below
  // would fail.
  engine::Time::SetTimeScale(0.0f);
  ui_->eventSystem().SetSelectedGameObject(&button->gameObject());
  Frames(6);  // 0.1 s: under way
  EXPECT_GT(scale(), 1.0f);
  Settle();
  EXPECT_NEAR(scale(), 1.1f, 1e-4f);
  // The last request wins: deselecting mid-way ends at unit scale.
  ui_->eventSystem().SetSelectedGameObject(nullptr);
  // Three frames are about 0.05 s, so each new request arrives while the previous tween is still
  // running.
  Frames(3);
  ui_->eventSystem().SetSelectedGameObject(&button->gameObject());
  Frames(3);
  ui_->eventSystem().SetSelectedGameObject(nullptr);
  Settle();
  EXPECT_NEAR(scale(), 1.0f, 1e-4f);
}

TEST_F(ButtonEventsTest, SelectAndCancelReachTheNearestAncestorWithTheSameData) {
  engine::BaseEventData data;
  feedback->OnSelect(&data);
  feedback->OnCancel(&data);
  EXPECT_EQ(screen->selects, 1);
  EXPECT_EQ(screen->cancels, 1);
  // The addresses are compared, which shows that the caller's own event object is handed on rather
  // than a copy or a new one.
  EXPECT_EQ(screen->lastData, &data);

  // A handler nearer the button takes them instead; the screen hears nothing more.
  auto* nearer = row->gameObject().AddComponent<ScreenProbe>();
  feedback->OnSelect(nullptr);
  // Selecting through the event system gives the second select, after the direct call above, and
  // makes the button the target for the cancel that follows.
  ui_->eventSystem().SetSelectedGameObject(&button->gameObject());
  ui_->eventSystem().SendCancel();
  EXPECT_EQ(nearer->selects, 2);
  EXPECT_EQ(nearer->cancels, 1);
  EXPECT_EQ(screen->selects, 1);
  EXPECT_EQ(screen->cancels, 1);
}

TEST_F(ButtonEventsTest, DisablingSnapsBackToUnitScale) {
  feedback->OnSelect(nullptr);
  Settle();
  // Stops the test here if the button never grew, since a later reading of 1.0 would then prove
  // nothing.
  ASSERT_NEAR(scale(), 1.1f, 1e-4f);
  feedback->SetEnabled(false);
  // No frame has run since disabling, so the reset must be immediate and not eased.
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  Settle();
  EXPECT_FLOAT_EQ(scale(), 1.0f) << "no tween left running";
}

}  // namespace
