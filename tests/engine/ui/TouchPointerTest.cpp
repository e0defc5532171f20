#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/MouseElement.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/input/TouchController.h"
#include "engine/input/TouchElement.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UITestSupport.h"

namespace {

using Finger = engine::TouchController::Finger;

std::vector<long long> Ids(const std::vector<Finger>& fingers) {
  std::vector<long long> ids;
  for (const Finger& f : fingers) ids.push_back(f.id);
  return ids;
}

TEST(TouchControllerFingers, EveryFingerIsListedAndALiftedOneStaysForTheFrameThatSawIt) {
  engine::TouchController touch;
  touch.AddRegion({0, 0, 100, 100}, nullptr, &touch.AddButton(engine::TouchElement::Button1));
  touch.TouchDown(7, 50, 50);    // on the button
  touch.TouchDown(3, 500, 400);  // on no widget at all
  touch.TouchMove(3, 520, 410);
  ASSERT_EQ(Ids(touch.fingers()), (std::vector<long long>{7, 3}));
  EXPECT_EQ(touch.fingers()[1].position, (engine::Vector2{520, 410}));
  EXPECT_TRUE(touch.fingers()[1].pressed);

  // The layout hid: the widgets let go, the fingers are still on the screen.
  touch.ReleaseAll();
  EXPECT_EQ(Ids(touch.fingers()), (std::vector<long long>{7, 3}));

  touch.TouchUp(3);
  touch.TouchMove(3, 0, 0);  // a lifted finger no longer moves
  ASSERT_EQ(touch.fingers().size(), 2u);
  EXPECT_FALSE(touch.fingers()[1].pressed);
  EXPECT_EQ(touch.fingers()[1].position, (engine::Vector2{520, 410}));
  touch.takeSnapshot();
  EXPECT_EQ(Ids(touch.fingers()), (std::vector<long long>{7, 3})) << "the frame of the lift still sees it";
  touch.takeSnapshot();
  EXPECT_EQ(Ids(touch.fingers()), (std::vector<long long>{7}));

  // The same id touching again before it went is a fresh press.
  touch.TouchUp(7);
  touch.TouchDown(7, 10, 10);
  touch.takeSnapshot();
  touch.takeSnapshot();
  ASSERT_EQ(touch.fingers().size(), 1u);
  EXPECT_TRUE(touch.fingers()[0].pressed);
}

class UITouch : public uitest::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    engine::InputSystem::Options options;
    options.keyboardAsGamepad = false;
    input_ = &engine::InputSystem::Install(*engine_, options);
    // The mouse rests away from the buttons unless a test moves it.
    input_->mouse().SetPosition(5, 5);
  }
  engine::Button* MakeButton(const std::string& name, engine::Vector2 position) {
    auto* image = MakeImage(name, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 80}, position);
    auto* button = image->gameObject().AddComponent<engine::Button>();
    button->onClick.AddListener([this, name](bool) { clicks.push_back(name); });
    return button;
  }
  engine::TouchController& touch() { return input_->touchController(); }
  engine::EventSystem& events() { return ui_->eventSystem(); }

  engine::InputSystem* input_ = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(UITouch, FingersArePointersThatPressAndClick) {
  auto* a = MakeButton("A", {0, 0});
  MakeButton("B", {0, 200});
  Frame();

  touch().TouchDown(41, 960, 540);
  touch().TouchDown(42, 960, 340);
  Frame();
  const int first = engine::EventSystem::k_FirstTouchPointerId;
  ASSERT_NE(events().pointer(first), nullptr);
  ASSERT_NE(events().pointer(first + 1), nullptr);
  EXPECT_TRUE(events().pointer(first)->pressed);
  EXPECT_EQ(events().pointer(first)->pointerEnter.get(), &a->gameObject());
  EXPECT_EQ(a->currentSelectionState(), engine::Selectable::SelectionState::Pressed);

  // B's finger slides off before it lifts: no click for B.
  touch().TouchMove(42, 100, 100);
  Frame();
  touch().TouchUp(41);
  touch().TouchUp(42);
  Frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
  Frame();
  EXPECT_EQ(events().pointer(first), nullptr) << "a lifted finger's pointer goes";
  EXPECT_EQ(events().pointer(first + 1), nullptr);

  // A tap that begins and ends between two frames still clicks, once.
  touch().TouchDown(43, 960, 340);
  touch().TouchUp(43);
  Frame();
  Frame();
  Frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));
}

TEST_F(UITouch, TheMouseStandInFingerCountsOnlyWhileTheMouseIsNoPointer) {
  MakeButton("A", {0, 0});
  Frame();
  auto press = [&](bool down) {
    input_->mouse().SetPosition(960, 540);
    input_->mouse().SetButton(engine::MouseElement::LeftButton, down);
    if (down) {
      touch().TouchDown(engine::SdlInputBackend::k_MouseFingerId, 960, 540);
    } else {
      touch().TouchUp(engine::SdlInputBackend::k_MouseFingerId);
    }
    Frame();
  };
  press(true);
  press(false);
  Frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"A"})) << "one press of the mouse, one click";
  EXPECT_EQ(events().pointer(engine::EventSystem::k_FirstTouchPointerId), nullptr);

  // With the mouse switched off for the UI (the phone build), the finger it makes still clicks.
  events().SetPointerInputEnabled(false);
  press(true);
  press(false);
  Frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"A", "A"}));
}

}  // namespace
