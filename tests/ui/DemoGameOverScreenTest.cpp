// The demo build's end screen in the whole game, headless, taken by the pad through the event
// system: the first selection, its link buttons (at most one open per half second of game time),
// the way to the hub, quitting, and the pulsing thanks.
#include "ui/DemoGameOverScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/WebLinks.h"
#include "engine/core/World.h"
#include "engine/input/GamepadElement.h"
#include "engine/text/Text.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScopedGlobals.h"
#include "ui/TitleScreen/StartScreen.h"

namespace {

// The fixture boots the game to its title, starts a save, switches the title off and instantiates
// the screen's template on its own. Links go through a global hook, which the fixture replaces so
// that addresses land in a vector instead of being opened. The tests then move the selection with
// pad taps, or call OpenLink directly, and read the vector, the scene the game settles in or the
// quit request.
constexpr const char* k_Hub = "scenes/Hub.json";

class DemoGameOverScreenTest : public ::testing::Test {
 protected:
  // A failed ASSERT ends SetUp at once and gtest then skips the test body, so the tests can use
  // screen without a null check.
  void SetUp() override {
    ASSERT_TRUE(game.BootToTitle());
    // The pad is the controller in use from the title on.
    game.TapPad(engine::GamepadElement::Start);
    game.RunFor(2.0);  // the title's own page change has played out
    game.game()->SaveManager.NewGame(0);
    // The demo screen stands alone where a demo build ends: the title's own screen goes.
    StartScreen* title = engine::World::FindObjectOfType<StartScreen>();
    ASSERT_NE(title, nullptr);
    title->transform().root().gameObject().SetActive(false);
    engine::WebLinks::opener() = [this](const std::string& url) { opened.push_back(url); };
    const engine::Template screenTemplate = engine::Template::Load("templates/UI/DemoGameOverScreen.json");
    ASSERT_TRUE(screenTemplate.valid());
    engine::GameObject* made = engine::World::Instantiate(screenTemplate);
    ASSERT_NE(made, nullptr);
    screen = made->GetComponent<DemoGameOverScreen>();
    ASSERT_NE(screen, nullptr);
    game.Frames(2);
  }
  // Gives an empty name when there is no event system or no selection, so a lost selection shows
  // as a failed comparison and not as a null access.
  std::string Selected() {
    engine::EventSystem* events = engine::EventSystem::current();
    engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    return selected ? selected->name : "";
  }
  // One tap moves one button down from StoreButton: 1 step reaches NewsButton, 2 HubButton and 3
  // QuitButton.
  void SelectDown(int steps) {
    for (int i = 0; i < steps; ++i) game.TapPad(engine::GamepadElement::DPadDown);
  }

  // The hook set in SetUp captures this fixture, so it must not stay in the global opener after
  // the test. Declared before the harness, this member is destroyed after it.
  testsupport::ScopedOverride<engine::WebLinks::Opener> opener{engine::WebLinks::opener()};
  testsupport::GameHarness game;
  DemoGameOverScreen* screen = nullptr;
  std::vector<std::string> opened;
};

TEST_F(DemoGameOverScreenTest, TheFirstButtonIsSelectedAndALinkPressedTwiceWithinHalfASecondOpensOnce) {
  EXPECT_EQ(Selected(), "StoreButton");
  game.TapPad(engine::GamepadElement::ButtonSouth);
  game.RunFor(0.2);
  game.TapPad(engine::GamepadElement::ButtonSouth);
  ASSERT_EQ(opened.size(), 1u) << "the second press came within 0.5 s";
  EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];

  // 0.2 s and 0.4 s make 0.6 s since the first press, past the limit, but only 0.4 s since the
  // ignored one: a press that is turned down must not restart the wait.
  game.RunFor(0.4);
  EXPECT_EQ(Selected(), "StoreButton");
  EXPECT_FALSE(screen->openingLink);
  game.TapPad(engine::GamepadElement::ButtonSouth);
  EXPECT_EQ(opened.size(), 2u) << "after half a second the link opens again";
}

TEST_F(DemoGameOverScreenTest, TheCooldownRunsOnGameTime) {
  screen->OpenLink("https://velmora.example/a");
  game.game()->SetGameSpeed(0.0f);
  game.RunFor(1.0);
  screen->OpenLink("https://velmora.example/b");
  EXPECT_EQ(opened.size(), 1u) << "no game time has gone by";
  game.game()->SetGameSpeed(1.0f);
  game.RunFor(0.6);
  screen->OpenLink("https://velmora.example/c");
  // The second address is dropped, not queued: a queued one would turn up between the other two
  // once the clock runs again.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://velmora.example/a", "https://velmora.example/c"}));
}

TEST_F(DemoGameOverScreenTest, TheSecondLinkButtonOpensItsOwnAddress) {
  SelectDown(1);
  ASSERT_EQ(Selected(), "NewsButton");
  game.TapPad(engine::GamepadElement::ButtonSouth);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("news"), std::string::npos) << opened[0];
}

TEST_F(DemoGameOverScreenTest, TheHubButtonGoesToTheHub) {
  SelectDown(2);
  ASSERT_EQ(Selected(), "HubButton");
  game.TapPad(engine::GamepadElement::ButtonSouth);
  ASSERT_TRUE(game.RunUntil([this] { return game.SettledIn(k_Hub); }, 600)) << "never reached the hub";
  EXPECT_TRUE(opened.empty());
}

TEST_F(DemoGameOverScreenTest, TheQuitButtonQuits) {
  SelectDown(3);
  ASSERT_EQ(Selected(), "QuitButton");
  game.TapPad(engine::GamepadElement::ButtonSouth);
  EXPECT_TRUE(game.RunUntil([] { return engine::Application::quitRequested(); }, 300));
}

TEST_F(DemoGameOverScreenTest, TheThanksPulsesOverAndOver) {
  engine::Transform& thanks = screen->thanksText->transform();
  // Looks at 30 frames in a row, because a single frame may catch the text at its rest scale of 1.
  auto pulsing = [&] {
    bool moved = false;
    for (int i = 0; i < 30; ++i) {
      game.Frame();
      moved = moved || std::abs(thanks.localScale().x - 1.0f) > 0.01f;
    }
    return moved;
  };
  EXPECT_TRUE(pulsing());
  game.RunFor(3.0);
  EXPECT_TRUE(pulsing()) << "the punch repeats";
  const engine::Vector3 scale = thanks.localScale();
  EXPECT_LE(std::abs(scale.x - 1.0f), 0.1f + 1e-4f);
  EXPECT_EQ(scale.x, scale.y);
}

}  // namespace
