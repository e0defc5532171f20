/*
 * Drives buttons, toggles, sliders and scroll views through the UI event system and checks where
 * selection, values and layout end up. UIWidgets builds selectables around the middle of the
 * screen, and its tests feed them moves, submits, pointer input or key state. UIScrolling builds
 * one view with taller content and steers it by its normalised position. Moves, submits and
 * setters can be checked at once, but a test that injects pointer or key input must run a Frame()
 * before it reads the result.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <limits>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using Dir = engine::AxisEventData::MoveDirection;

class UIWidgets : public uitest::UITest {
 protected:
  // Both anchors sit at the centre, so position is an offset from the middle with y pointing up.
  // The object is a Button handed back as its base, so a caller may cast it down again.
  engine::Selectable* MakeSelectable(const std::string& name, engine::Vector2 position) {
    auto* image = MakeImage(name, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, position);
    return image->gameObject().AddComponent<engine::Button>();
  }
  engine::GameObject* selected() { return ui_->eventSystem().currentSelectedGameObject(); }
};

TEST_F(UIWidgets, AutomaticNavigationPicksTheNearestInTheDirectionAndExplicitOverridesIt) {
  auto* centre = MakeSelectable("Centre", {0, 0});
  auto* up = MakeSelectable("Up", {0, 200});
  auto* upFar = MakeSelectable("UpFar", {0, 400});
  auto* right = MakeSelectable("Right", {300, 20});
  auto* offAxis = MakeSelectable("Diagonal", {-400, 150});
  offAxis->interactable = false;
  Frame();
  auto& events = ui_->eventSystem();
  events.SetSelectedGameObject(&centre->gameObject());

  EXPECT_TRUE(events.SendMove(Dir::Up));
  EXPECT_EQ(selected(), &up->gameObject());
  // The search starts from the object now selected, so from Up at y 200 the next one is UpFar at
  // 400, although both lie straight above Centre.
  events.SendMove(Dir::Up);
  EXPECT_EQ(selected(), &upFar->gameObject());
  events.SendMove(Dir::Up);  // nothing further: the selection stays
  EXPECT_EQ(selected(), &upFar->gameObject());

  events.SetSelectedGameObject(&centre->gameObject());
  events.SendMove(Dir::Right);
  EXPECT_EQ(selected(), &right->gameObject());
  events.SetSelectedGameObject(&centre->gameObject());
  events.SendMove(Dir::Left);  // the only thing to the left is not interactable
  EXPECT_EQ(selected(), &centre->gameObject());

  centre->navigation.mode = engine::Navigation::Mode::Explicit;
  // Up at 200 is still the nearer one, so landing on UpFar proves that the explicit link is
  // followed and not the automatic search.
  centre->navigation.selectOnUp = upFar;
  events.SendMove(Dir::Up);
  EXPECT_EQ(selected(), &upFar->gameObject());
  events.SetSelectedGameObject(&centre->gameObject());
  events.SendMove(Dir::Right);  // explicit with no right neighbour goes nowhere
  EXPECT_EQ(selected(), &centre->gameObject());

  upFar->navigation.mode = engine::Navigation::Mode::Horizontal;
  events.SetSelectedGameObject(&upFar->gameObject());
  events.SendMove(Dir::Down);
  EXPECT_EQ(selected(), &upFar->gameObject());
}

TEST_F(UIWidgets, UIActionsOfPlayerZeroMoveSubmitAndRepeatOnRealTime) {
  engine::InputSystem::Options options;
  options.keyboardAsGamepad = false;
  options.mouseAsTouch = false;
  auto& input = engine::InputSystem::Install(*engine_, options);
  auto* top = MakeSelectable("Top", {0, 100});
  auto* middle = MakeSelectable("Middle", {0, 0});
  auto* bottom = MakeSelectable("Bottom", {0, -100});
  // A fourth button under Bottom makes one repeat too many visible: the selection would then be on
  // Last.
  MakeSelectable("Last", {0, -200});
  int submitted = 0;
  static_cast<engine::Button*>(bottom)->onClick.AddListener([&](bool) { ++submitted; });
  Frame();
  ui_->eventSystem().SetSelectedGameObject(&top->gameObject());

  input.keyboard().SetKey(SDL_SCANCODE_S, true);
  Frame();
  EXPECT_EQ(selected(), &middle->gameObject());
  // Held: no repeat before the delay, even when the game is paused.
  engine::Time::SetTimeScale(0.0f);
  // The press itself moved once. Twenty more frames bring no repeat and the next twelve bring
  // exactly one, at time scale 0, so the delay counts unscaled time and runs out somewhere in
  // frames 21 to 32.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(selected(), &middle->gameObject());
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(selected(), &bottom->gameObject());
  input.keyboard().SetKey(SDL_SCANCODE_S, false);
  Frame();

  input.keyboard().SetKey(SDL_SCANCODE_RETURN, true);
  Frame();
  input.keyboard().SetKey(SDL_SCANCODE_RETURN, false);
  Frame();
  EXPECT_EQ(submitted, 1);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(UIWidgets, ToggleGroupKeepsOneOnUnlessSwitchingOffIsAllowed) {
  auto* groupObject = MakeRect("Group");
  auto* group = groupObject->gameObject().AddComponent<engine::ToggleGroup>();
  std::vector<engine::Toggle*> toggles;
  std::vector<std::pair<int, bool>> changes;
  for (int i = 0; i < 3; ++i) {
    // The images are 50 high and 60 apart, at y 0, -60 and -120, so they do not overlap and a
    // pointer lies on one at most.
    auto* image = MakeImage("T" + std::to_string(i), &groupObject->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50},
                            {0, -60.0f * static_cast<float>(i)});
    auto* t = image->gameObject().AddComponent<engine::Toggle>();
    t->SetGroup(group);
    t->onValueChanged.AddListener([&changes, i](bool on) { changes.emplace_back(i, on); });
    toggles.push_back(t);
  }
  Frame();
  // The group starts with its first toggle on.
  EXPECT_TRUE(toggles[0]->isOn());

  toggles[2]->SetIsOn(true);
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[2]->isOn());
  ASSERT_EQ(group->ActiveToggles().size(), 1u);

  // Clicking the one that is on cannot switch the group off.
  ui_->eventSystem().InjectPointer(1, {960, 540 + 120}, true);
  // Screen y grows downwards while the toggles' y grows upwards, so toggle 2 at -120 is at 540 +
  // 120 = 660 on screen. Press and release are each followed by a frame to make a click.
  Frame();
  ui_->eventSystem().InjectPointer(1, {960, 540 + 120}, false);
  Frame();
  EXPECT_TRUE(toggles[2]->isOn());

  group->allowSwitchOff = true;
  toggles[2]->SetIsOn(false);
  EXPECT_FALSE(group->AnyTogglesOn());

  changes.clear();
  toggles[1]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(changes.empty());
  // Submitting flips a toggle.
  ui_->eventSystem().SetSelectedGameObject(&toggles[0]->gameObject());
  // Toggle 0 went off when toggle 2 took over, so the flip turns it on. Allowing an empty group
  // does not allow two at once: toggle 1 goes off.
  ui_->eventSystem().SendSubmit();
  EXPECT_TRUE(toggles[0]->isOn());
  EXPECT_FALSE(toggles[1]->isOn());
}

TEST_F(UIWidgets, SliderClampsRoundsAndFollowsMovesAndThePointer) {
  auto* image = MakeImage("Slider", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 40});
  auto* fillArea = MakeRect("FillArea", &image->gameObject(), {0, 0}, {1, 1}, {0, 0});
  auto* fill = MakeRect("Fill", &fillArea->gameObject(), {0, 0}, {1, 1}, {0, 0});
  auto* slider = image->gameObject().AddComponent<engine::Slider>();
  slider->fillRect = fill;
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  std::vector<float> values;
  slider->onValueChanged.Subscribe([&](float v) { values.push_back(v); });
  Frame();

  slider->SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
  slider->SetValue(42.0f);
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  // NaN lands on the minimum, and listeners get the corrected numbers: 3.4 arrives as 3, 42 as 10,
  // NaN as 0.
  slider->SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  EXPECT_EQ(values, (std::vector<float>{3, 10, 0}));

  ui_->eventSystem().SetSelectedGameObject(&slider->gameObject());
  ui_->eventSystem().SendMove(Dir::Right);
  // With whole numbers a move steps by 1: two steps from 0 give 2, and 2 of 10 puts the fill's
  // right anchor at 0.2.
  ui_->eventSystem().SendMove(Dir::Right);
  EXPECT_FLOAT_EQ(slider->value(), 2.0f);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.2f);

  // A press three quarters along sets the value there.
  ui_->eventSystem().InjectPointer(1, {760 + 300, 540}, true);
  // The slider is 400 wide around x 960, so it starts at 760; 300 along is 0.75 of the range, 7.5,
  // which rounds to 8.
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 8.0f);
  ui_->eventSystem().InjectPointer(1, {760 + 100, 540}, true);
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);  // dragged back: 2.5 rounds to the nearest whole number above
  ui_->eventSystem().RemovePointer(1);
  Frame();
  EXPECT_NEAR(ScreenRect(*fill).width, 400.0f * 0.3f, 0.01f);
}

class UIScrolling : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    view_ = MakeImage("View", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400})->gameObject().GetComponent<engine::RectTransform>();
    content_ = MakeRect("Content", &view_->gameObject(), {0, 1}, {1, 1}, {0, 1400});
    // Anchor and pivot both sit at the top edge, so anchoredPosition.y is the distance scrolled: 0
    // at the top, 1400 - 400 = 1000 at the bottom.
    content_->pivot = {0.5f, 1};
    scroll_ = view_->gameObject().AddComponent<engine::ScrollRect>();
    scroll_->content = content_;
    scroll_->horizontal = false;
    Frame();
  }
  engine::RectTransform* view_ = nullptr;
  engine::RectTransform* content_ = nullptr;
  engine::ScrollRect* scroll_ = nullptr;
};

TEST_F(UIScrolling, NormalisedPositionRunsFromTopToBottom) {
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 1.0f, 1e-4f);
  // The position p maps to y = (1 - p) * 1000, so 0 gives 1000 and 0.5 gives 500.
  scroll_->SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(content_->anchoredPosition.y, 1000.0f, 1e-3f);
  scroll_->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content_->anchoredPosition.y, 500.0f, 1e-3f);
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 0.5f, 1e-4f);
  Frame();
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 0.5f, 1e-4f);
  // Not a number is refused.
  scroll_->SetVerticalNormalizedPosition(std::numeric_limits<float>::quiet_NaN());
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 0.5f, 1e-4f);
}

TEST_F(UIScrolling, ClampedStopsAtTheEdgesAndElasticSpringsBack) {
  scroll_->movementType = engine::ScrollRect::MovementType::Clamped;
  scroll_->SetVerticalNormalizedPosition(1.5f);
  Frame();
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 1.0f, 1e-4f);

  scroll_->movementType = engine::ScrollRect::MovementType::Elastic;
  // At -0.5 the content sits 500 beyond its bottom edge. One frame must bring it back only part of
  // the way; after 120 more it has settled.
  scroll_->SetVerticalNormalizedPosition(-0.5f);
  Frame();
  const float afterOne = scroll_->verticalNormalizedPosition();
  EXPECT_LT(afterOne, 0.0f);
  EXPECT_GT(afterOne, -0.5f);
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 0.0f, 1e-3f);
}

TEST_F(UIScrolling, ShortContentRestsAtTheTopAndReadsAsTheTop) {
  // Content of 100 in a view of 400 leaves nothing to scroll, so the position set below does not
  // move it.
  content_->sizeDelta = {0, 100};
  Frame();
  EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 0.0f, 1e-4f);
  scroll_->SetVerticalNormalizedPosition(0.3f);
  Frame();
  EXPECT_NEAR(content_->anchoredPosition.y, 0.0f, 1e-3f);
}

}  // namespace
