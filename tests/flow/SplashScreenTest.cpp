/*
 * Runs the start-up from the splash screen and checks the sign-in attempts, the order of the
 * managers, the timing of the title and the stop when a manager template is missing. GameHarness
 * drives the frames except in the failure test, which drives a bare engine on content written by
 * its fixture. Game services, build list, content directory and quit state are global, so scope
 * objects put them back. A ServicesScope has to exist before the harness boots, because the
 * sign-in is part of the boot.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/LogCapture.h"
#include "engine/gameservices/FakeGameServices.h"
#include "flow/InputManager.h"
#include "flow/SplashScreen.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScopedGlobals.h"

namespace {

using engine::GameServices;
using Request = engine::FakeGameServices::Request;

constexpr const char* k_Title = "scenes/Title.json";

// Game services the test controls, current while it lives.
class ServicesScope {
 public:
  ServicesScope() { GameServices::SetCurrent(&services); }
  // The destructor body runs before the member is destroyed, so the current pointer is cleared
  // while the object still exists.
  ~ServicesScope() { GameServices::SetCurrent(nullptr); }
  engine::FakeGameServices services;
};

TEST(SplashScreenTest, BootsToTheTitleWithoutASignIn) {
  engine::LogCapture log;
  testsupport::GameHarness game;
  ASSERT_TRUE(game.BootToTitle());
  EXPECT_TRUE(game.InScene(k_Title));
  EXPECT_EQ(game.game()->GameState, GameState::InMenu);
  // Being signed out is a normal outcome: it is logged as information and the title still comes
  // up.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Not signed in"));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Start-up stopped"));
}

TEST(SplashScreenTest, TriesTheInteractiveSignInWhenTheSilentOneFails) {
  ServicesScope scope;
  scope.services.SetSilentSignInStatus(GameServices::SignInStatus::Canceled);
  scope.services.SetInteractiveSignInStatus(GameServices::SignInStatus::Success);
  engine::LogCapture log;
  testsupport::GameHarness game;
  ASSERT_TRUE(game.BootToTitle());
  // One request of each kind: the interactive attempt follows the failed silent one, and neither
  // is repeated.
  EXPECT_EQ(scope.services.RequestCount(Request::SignInSilent), 1);
  EXPECT_EQ(scope.services.RequestCount(Request::SignInInteractive), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Sign in Failed! Try manual sign in."));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Signed in to the game services"));
}

TEST(SplashScreenTest, ASilentSignInIsEnough) {
  ServicesScope scope;
  scope.services.SetSilentSignInStatus(GameServices::SignInStatus::Success);
  engine::LogCapture log;
  testsupport::GameHarness game;
  ASSERT_TRUE(game.BootToTitle());
  EXPECT_EQ(scope.services.RequestCount(Request::SignInInteractive), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Sign in Success!!"));
}

// The managers come up in order, and the title follows the game's initialisation by the wait
// plus the fade; the logo fade and the sign-in come before, not within, that wait.
TEST(SplashScreenTest, ManagersFirstThenTheWaitAndTheFade) {
  testsupport::GameHarness game;
  bool inputBeforeGame = false;
  std::optional<double> initialised;
  std::optional<double> titleAt;
  ASSERT_TRUE(game.RunUntil([&] {
    // Checked between frames, so the flag is set only if at least one check finds the input
    // manager present and the game manager still absent.
    if (InputManager::instance && !GameManager::instance) inputBeforeGame = true;
    // InitGame takes input player 0; that is the moment it has run.
    if (!initialised && game.game() && game.game()->InputPlayer) initialised = game.engine().time().time;
    if (!titleAt && game.InScene(k_Title)) titleAt = game.engine().time().time;
    return titleAt.has_value();
  }));
  EXPECT_TRUE(inputBeforeGame);
  ASSERT_TRUE(initialised.has_value());
  // The 0.05 s of tolerance equals three frames at 60 frames a second.
  EXPECT_GT(*initialised, Velmora::SplashScreen::k_LogoFadeSeconds - 0.05);
  // One frame of slack on each side: the wait starts inside a frame and the load ends one.
  const double frame = 1.0 / 60.0;
  // 2.5 frames are about 0.042 s: the two frames of slack and half a frame more, so that the
  // comparison does not sit on the exact boundary.
  EXPECT_NEAR(*titleAt - *initialised, 2.0 + Velmora::SplashScreen::k_FadeOutSeconds, 2.5 * frame);
}

// A content directory whose catalogue has no manager templates.
class SplashWithoutManagers : public ::testing::Test {
 protected:
  void SetUp() override {
    content_ = testsupport::MakeTestDirectory("velmora-splash");
    std::filesystem::create_directories(content_ / "assets");
    std::filesystem::create_directories(content_ / "scenes");
    // The catalogue is valid but empty, so the start-up fails on the absent template and not on an
    // unreadable catalogue.
    std::ofstream(content_ / "assets/catalogue.json") << R"({"assets": []})";
    std::ofstream(content_ / "scenes/build.json") << R"({"scenes": ["scenes/Splash.json"]})";
    std::ofstream(content_ / "scenes/Splash.json")
        << R"({"objects": [{"name": "Splash", "components": [{"type": "SplashScreen", "waitOnScreen": 0.1}]}]})";
    contentDirectory_.emplace(content_.string());
    // Comes after the content directory is switched, because the path is looked up in the
    // directory that is current at this moment.
    engine::BuildSettings::LoadFromFile(engine::Paths::ContentFile("scenes/build.json"));
  }
  void TearDown() override {
    // The override ends before its directory is deleted. The error code in the removal keeps a
    // failed clean-up from throwing.
    contentDirectory_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(content_, ignored);
  }

  testsupport::ScopedBuildList buildList_;
  // Optional because the directory's path is known only once SetUp has created it.
  std::optional<testsupport::ScopedContentDirectory> contentDirectory_;
  std::filesystem::path content_;
};

TEST_F(SplashWithoutManagers, StopsAtTheMissingTemplateAndEndsTheRunWithAFailure) {
  // The quit request and exit code outlive the engine. A destructor resets them even when the test
  // leaves early, so later tests in the same process do not start with a quit pending.
  struct QuitReset {
    ~QuitReset() { engine::Application::ResetQuitForTests(); }
  } quitReset;
  engine::LogCapture log;
  engine::Engine e;
  engine::TweenSystem::Install(e);
  e.scenes().LoadScene(0);
  e.scenes().ProcessPendingLoad();
  constexpr const char* k_Stopped = "Start-up stopped: could not create Managers/InputManager.prefab";
  // The catalogue is read in the background: frames go on until that has been answered.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The limit is in real time because the simulated frames can pass much faster than the
  // background read. On a timeout the loop just ends and the expectation on the log reports it.
  while (!log.Contains(engine::LogLevel::Error, k_Stopped) && std::chrono::steady_clock::now() < deadline) {
    e.Frame(1.0 / 60.0);
  }
  // Two more simulated seconds show that the start-up stays stopped: no game manager appears and
  // the splash scene remains the active one.
  for (int i = 0; i < 120; ++i) e.Frame(1.0 / 60.0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, k_Stopped));
  EXPECT_FALSE(GameManager::instance);
  EXPECT_EQ(e.scenes().GetActiveScene().buildIndex, 0);
  EXPECT_TRUE(engine::Application::quitRequested());
  EXPECT_EQ(engine::Application::exitCode(), 1);
}

}  // namespace
