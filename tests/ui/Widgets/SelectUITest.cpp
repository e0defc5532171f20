/*
 * Tests an option selector built as a row with a label and two arrow buttons, wired by hand in
 * SetUp. A listener appends each announced value to a shared list, which Fill empties once the
 * options and index are in place, so a test sees only what its own steps raise. Moves reach the
 * selector directly through Move, through the arrow buttons' click handlers, or through the event
 * system when navigation between widgets is tested.
 */
#include <gtest/gtest.h>

#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "tests/ui/Widgets/WidgetTestSupport.h"
#include "ui/Widgets/SelectUI.h"

namespace {

using Dir = engine::AxisEventData::MoveDirection;

class SelectUITest : public widgettest::WidgetTest {
 protected:
  // The base SetUp comes first because the objects below are made in the engine it starts.
  void SetUp() override {
    widgettest::WidgetTest::SetUp();
    auto* row = MakeImage("Language", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 80});
    engine::GameObject& rowObject = row->gameObject();
    auto* label = MakeRect("Value", &rowObject)->gameObject().AddComponent<engine::Text>();
    auto* left = MakeImage("Left", &rowObject, {0, 0.5f}, {0, 0.5f}, {80, 80})->gameObject().AddComponent<engine::Button>();
    auto* right = MakeImage("Right", &rowObject, {1, 0.5f}, {1, 0.5f}, {80, 80})->gameObject().AddComponent<engine::Button>();
    select = rowObject.AddComponent<SelectUI>();
    select->selectionText = label;
    select->leftButton = left;
    select->rightButton = right;
    select->onValueChanged.AddListener([this](int v) { raised.push_back(v); });
  }
  // Loads options named after their index, so the label's text tells which one is shown. Anything
  // the fill itself raises is dropped by the final clear.
  void Fill(int count, int index) {
    select->ClearOptions();
    for (int i = 0; i < count; ++i) select->AddOptions("option " + std::to_string(i));
    select->setValue(index, false);
    Frame();
    raised.clear();
  }
  // Calls the handler without selecting the row first. The event must come back used even at the
  // end of the list, where the index cannot move.
  void Move(Dir direction) {
    engine::AxisEventData data;
    data.moveDir = direction;
    select->OnMove(&data);
    EXPECT_TRUE(data.used());
  }

  SelectUI* select = nullptr;
  // Values in the order they were announced, so a test can check both how often and with what the
  // event fired.
  std::vector<int> raised;
};

// A move past either end does not wrap, yet it still raises the current index: from 2 of 3, Right
// stays at 2 and raises {2}. An arrow is interactable only while there is an option on its side,
// and the selector only with more than one option.
TEST_F(SelectUITest, StepsAndArrowsFollowTheIndexTable) {
  struct Case {
    int count;
    int index;
    Dir move;
    int expectedIndex;
    std::vector<int> expectedRaised;
    bool left;
    bool right;
    bool selector;
  };
  const Case cases[] = {
      {1, 0, Dir::Right, 0, {0}, false, false, false},
      {3, 2, Dir::Right, 2, {2}, true, false, true},
      {3, 0, Dir::Left, 0, {0}, false, true, true},
      {3, 1, Dir::Right, 2, {2}, true, false, true},
      {3, 1, Dir::Left, 0, {0}, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " options at " << c.index);
    Fill(c.count, c.index);
    // Start from another index so the fill itself is a change.
    Move(c.move);
    EXPECT_EQ(select->value(), c.expectedIndex);
    EXPECT_EQ(raised, c.expectedRaised);
    EXPECT_EQ(select->leftButton->interactable, c.left);
    EXPECT_EQ(select->rightButton->interactable, c.right);
    EXPECT_EQ(select->IsInteractable(), c.selector);
    EXPECT_EQ(select->selectionText->text(), "option " + std::to_string(c.expectedIndex));
  }
}

TEST_F(SelectUITest, SettingTheCurrentIndexOrAnEmptyListRaisesNothing) {
  Fill(3, 1);
  // Unlike a move against the end of the list, setting the index it already has is silent.
  select->SetValue(1);
  EXPECT_TRUE(raised.empty());
  select->ClearOptions();
  select->SetValue(2);
  // With no options left, the request for 2 is ignored and the old index 1 remains.
  EXPECT_EQ(select->value(), 1);
  EXPECT_TRUE(raised.empty());
  EXPECT_FALSE(select->IsInteractable());
}

TEST_F(SelectUITest, ArrowClicksStepAndARefilledListShowsItsOptionAtOnce) {
  Fill(3, 0);
  select->AddOptions(std::vector<std::string>{"extra"});
  // Adding an option leaves the shown one alone, since the index is still 0.
  EXPECT_EQ(select->selectionText->text(), "option 0");
  select->rightButton->OnPointerClick(nullptr);
  select->rightButton->OnPointerClick(nullptr);
  select->leftButton->OnPointerClick(nullptr);
  // The clicks go 0 to 1, 1 to 2 and back to 1, with one event for each step.
  EXPECT_EQ(raised, (std::vector<int>{1, 2, 1}));
  // A refill with the same index still shows the new list's option.
  select->ClearOptions();
  select->AddOptions(std::vector<std::string>{"English", "Français"});
  // The index was already 1 before the refill, so the label has to be refreshed even though the
  // number does not change. No frame runs before the check.
  select->setValue(1, false);
  EXPECT_EQ(select->selectionText->text(), "Français");
}

TEST_F(SelectUITest, UpAndDownNavigateAwayLikeAnySelectable) {
  Fill(3, 1);
  auto* below = MakeImage("Below", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 80}, {0, -200})
                    ->gameObject()
                    .AddComponent<engine::Button>();
  // Lays both widgets out, so the move down has positions to choose by.
  Frame();
  ui_->eventSystem().SetSelectedGameObject(&select->gameObject());
  ui_->eventSystem().SendMove(Dir::Down);
  EXPECT_EQ(ui_->eventSystem().currentSelectedGameObject(), &below->gameObject());
  // Moving away must not step the option as Left and Right do.
  EXPECT_EQ(select->value(), 1);
}

}  // namespace
