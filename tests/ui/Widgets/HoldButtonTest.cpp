/*
 * Holds a simulated Return key over fixed 0.125 s frames and checks when the hold button fires,
 * how its bar fills and how its prompt fades. The key feeds the input system, whose first player
 * the game manager carries, and SetUp puts both in place before adding the widget. Activations
 * arrive through a subscribed callback that counts them.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "flow/Managers/GameManager.h"
#include "tests/ui/Widgets/WidgetTestSupport.h"
#include "ui/Widgets/HoldButton.h"

namespace {

// 1/8 s frames add up to the hold time exactly.
constexpr double k_Frame = 0.125;

class HoldButtonTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    widgettest::WidgetTest::SetUp();
    engine::InputSystem::Options options;
    options.keyboardAsGamepad = false;
    options.mouseAsTouch = false;
    input = &engine::InputSystem::Install(*engine_, options);
    auto* managerObject = engine::World::CreateGameObject("GameManager");
    manager = managerObject->AddComponent<GameManager>();
    manager->InputPlayer = input->GetPlayer(0);

    auto* rect = MakeRect("Skip prompt");
    bar = rect->gameObject().AddComponent<engine::Slider>();
    group = rect->gameObject().AddComponent<engine::CanvasGroup>();
    // Starts fully visible, so the zero alpha checked later must come from the widget itself.
    group->alpha = 1.0f;
    hold = rect->gameObject().AddComponent<HoldButton>();
    hold->SetLabel(engine::EventSystem::k_SubmitAction, {"UI-Strings", "HOLD_TO_SKIP", {}});
    hold->OnButtonActivated.Subscribe([this] { ++fired; });
    Frames(1, k_Frame);
  }
  // The key keeps this state until the next call; time passes only when the test runs frames.
  void Hold(bool down) { input->keyboard().SetKey(SDL_SCANCODE_RETURN, down); }

  engine::InputSystem* input = nullptr;
  GameManager* manager = nullptr;
  engine::Slider* bar = nullptr;
  engine::CanvasGroup* group = nullptr;
  HoldButton* hold = nullptr;
  int fired = 0;
};

TEST_F(HoldButtonTest, FiresOnlyOnTheFirstFrameBeyondTheHoldTimeAndAgainAfterEachFurtherHold) {
  EXPECT_FLOAT_EQ(group->alpha, 0.0f) << "the prompt starts invisible";
  EXPECT_EQ(hold->watchedAction(), engine::EventSystem::k_SubmitAction);
  Hold(true);
  // 16 frames of 0.125 s give 2.0 s, which fills the bar but does not fire, because the hold time
  // must be exceeded.
  Frames(16, k_Frame);  // exactly 2 s
  EXPECT_EQ(fired, 0);
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "faded in while filling";
  // The 17th frame reaches 2.125 s and fires. The timer restarts at zero without carrying over the
  // extra 0.125 s, so the next activation again takes 17 frames.
  Frames(1, k_Frame);
  EXPECT_EQ(fired, 1);
  EXPECT_FLOAT_EQ(bar->value(), 0.0f);
  EXPECT_FLOAT_EQ(hold->heldSeconds(), 0.0f);
  Frames(17, k_Frame);
  EXPECT_EQ(fired, 2);
}

TEST_F(HoldButtonTest, ReleasingEarlyEmptiesTheBarAndFadesThePromptOutOnce) {
  Hold(true);
  Frames(8, k_Frame);
  // 8 frames make 1 s of the 2 s hold, hence half a bar.
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  ASSERT_FLOAT_EQ(group->alpha, 1.0f);
  Hold(false);
  Frames(1, k_Frame);
  EXPECT_FLOAT_EQ(bar->value(), 0.0f);
  EXPECT_FLOAT_EQ(hold->heldSeconds(), 0.0f);
  EXPECT_GT(group->alpha, 0.0f) << "fading, 0.3 s";
  // A press during the fade-out fills the bar but starts no second fade until that one ends:
  // the prompt goes all the way out, then comes back in.
  Hold(true);
  std::vector<float> alphas;
  // One more second is enough for the rest of the fade-out and a whole fade-in, yet stays below
  // the 2 s that would fire.
  for (int i = 0; i < 8; ++i) {
    Frames(1, k_Frame);
    alphas.push_back(group->alpha);
  }
  EXPECT_GT(bar->value(), 0.0f);
  const auto lowest = std::min_element(alphas.begin(), alphas.end());
  EXPECT_FLOAT_EQ(*lowest, 0.0f);
  // The end of a range is exclusive, so the +1 takes in the lowest value itself. Alpha must not
  // rise before that point nor fall after it.
  EXPECT_TRUE(std::is_sorted(alphas.begin(), lowest + 1, std::greater<float>()));
  EXPECT_TRUE(std::is_sorted(lowest, alphas.end()));
  EXPECT_FLOAT_EQ(alphas.back(), 1.0f);
  EXPECT_EQ(fired, 0);
}

TEST_F(HoldButtonTest, HoldingOnGameTimeDoesNotAdvanceWhilePaused) {
  engine::Time::SetTimeScale(0.0f);
  Hold(true);
  // 40 frames are 5 s of unscaled time, well past the 2 s hold, so a timer on real time would have
  // fired.
  Frames(40, k_Frame);
  EXPECT_EQ(fired, 0);
  EXPECT_FLOAT_EQ(bar->value(), 0.0f);
}

}  // namespace
