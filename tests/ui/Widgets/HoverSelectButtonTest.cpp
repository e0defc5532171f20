/*
 * Checks when a hover-select card accepts a press, and what pointer hover does to selection, sound
 * and scale. Handlers are called directly, while a value listener records each change and the
 * event system shows what is selected. Cards begin locked, so a test that expects a press to work
 * unlocks the card first.
 */
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "tests/ui/Widgets/WidgetTestSupport.h"
#include "ui/Widgets/HoverSelectButton.h"

namespace {

class HoverSelectButtonTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    widgettest::WidgetTest::SetUp();
    auto* image = MakeImage("Card", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200});
    card = image->gameObject().AddComponent<HoverSelectButton>();
    card->onValueChanged.AddListener([this](bool on) { changes.push_back(on); });
    Frame();
  }
  HoverSelectButton* card = nullptr;
  std::vector<bool> changes;
};

TEST_F(HoverSelectButtonTest, StartsLockedAndIgnoresPressesWhileLockedOffLimitsOrAlreadyOn) {
  EXPECT_TRUE(card->isLocked());
  struct Case {
    const char* name;
    bool locked;
    bool interactable;
    bool on;
  };
  // Each case leaves a single obstacle: the locked card, for example, is interactable and off, so
  // only the lock can stop the press.
  for (const Case& c : {Case{"locked", true, true, false}, Case{"not interactable", false, false, false},
                        Case{"already on", false, true, true}}) {
    SCOPED_TRACE(c.name);
    card->SetIsLocked(c.locked);
    card->interactable = c.interactable;
    card->SetIsOnWithoutNotify(c.on);
    // Cleared after the state is arranged, so that whatever is recorded from here on comes from
    // the two presses.
    changes.clear();
    Played("positive");
    card->OnSubmit(nullptr);
    card->OnPointerClick(nullptr);
    EXPECT_EQ(card->isOn(), c.on);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(Played("positive"), 0);
  }
}

TEST_F(HoverSelectButtonTest, AnUnlockedPressSwitchesItOnThenSoundsTheActivation) {
  card->SetIsLocked(false);
  Played("positive");
  card->OnSubmit(nullptr);
  EXPECT_TRUE(card->isOn());
  // Exactly one notification, carrying true, is expected from the press.
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_EQ(Played("positive"), 1);
  card->OnPointerClick(nullptr);  // on already: nothing
  EXPECT_EQ(Played("positive"), 0);
}

TEST_F(HoverSelectButtonTest, HoverSelectsOnceAndLeavingOnlyUndoesTheLook) {
  auto& events = ui_->eventSystem();
  Played("onselect");
  card->OnPointerEnter(nullptr);
  EXPECT_EQ(events.currentSelectedGameObject(), &card->gameObject());
  // Entering also selects the card through the event system, yet the two paths together must
  // produce one sound, not two.
  EXPECT_EQ(Played("onselect"), 1);
  Frames(20);
  EXPECT_NEAR(card->transform().localScale().x, 1.1f, 1e-4f);
  card->OnPointerEnter(nullptr);  // already selected: the handling still runs once
  EXPECT_EQ(Played("onselect"), 1);

  card->OnPointerExit(nullptr);
  Frames(20);
  EXPECT_NEAR(card->transform().localScale().x, 1.0f, 1e-4f);
  // Leaving shrinks the card but does not deselect it.
  EXPECT_EQ(events.currentSelectedGameObject(), &card->gameObject());

  card->interactable = false;
  // The card is still selected from the earlier hover, so the selection is emptied first;
  // otherwise the check below could not tell whether this hover selected it.
  events.SetSelectedGameObject(nullptr);
  card->OnPointerEnter(nullptr);
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
  EXPECT_EQ(Played("onselect"), 0);
}

}  // namespace
