#pragma once

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Application.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/files/Paths.h"
#include "engine/files/Preferences.h"
#include "engine/input/ControllerMap.h"
#include "engine/input/GamepadElement.h"
#include "engine/input/InputSystem.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/StringDatabase.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "flow/ControllerRumbler.h"
#include "flow/DefinedSkins.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelAudio.h"
#include "foundation/Model/SettingsAppHooks.h"
#include "foundation/Util/ConsoleLocaleSelector.h"
#include "foundation/Util/CustomPlayerPrefLocaleSelector.h"
#include "foundation/Util/InputConsts.h"
#include "hero/InputData.h"
#include "tests/support/TestDirectory.h"
#include "ui/UIManager.h"
#include "tests/support/ScopedGlobals.h"

namespace testsupport {

// The whole game headless, as the program boots it: every facility installed, the real content
// directory and scene list, a fresh data directory of its own, and the run starting from a scene
// of the build (the splash screen unless told otherwise). Frames are of a fixed length.
//
//   testsupport::GameHarness game;
//   ASSERT_TRUE(game.BootToTitle());
//   game.TapPad(engine::GamepadElement::Start);
class GameHarness {
 public:
  struct Options {
    std::string startScene;  // a path of the build list; empty: build index 0
    bool mobile = true;      // the phone build, as the program runs by default
    double frameSeconds = 1.0 / 60.0;
    // The desktop stand-ins: the keyboard as a pad and the mouse as a finger. Off by default, so
    // that only the controllers a test adds are there.
    bool keyboardAsGamepad = false;
    bool mouseAsTouch = false;
    // The persistent data directory, kept when the run ends so that a second run can start on
    // it as a restart of the game would; empty: a fresh one of the run's own, removed at the end.
    std::filesystem::path dataDir{};
  };

  GameHarness() : GameHarness(Options{}) {}
  explicit GameHarness(Options options) : options_(std::move(options)) {
    // The data directory sits inside the test's own one, so both go at the end.
    rootDir_ = MakeTestDirectory("velmora-game");
    dataDir_ = options_.dataDir.empty() ? rootDir_ / "files" : options_.dataDir;
    engine::Paths::SetPersistentDataPath(dataDir_.string());
    engine::Preferences::ResetForTests();
    engine::Application::ResetQuitForTests();
    engine::Application::SetPlatform(options_.mobile ? engine::Application::Platform::Mobile
                                                     : engine::Application::Platform::Desktop);
    engine::BuildSettings::LoadFromFile(engine::Paths::ContentFile("scenes/build.json"));
    engine::Template::ClearCache();
    DefinedSkins::SkinsToAnimateUnlock.clear();

    engine_ = std::make_unique<engine::Engine>();
    // File reads and writes complete at the next frame rather than whenever a worker gets to
    // them: on a loaded machine a frame-counted wait would otherwise run out first.
    engine_->tasks().SetInlineBackgroundWork(true);
    engine::InputSystem::Options input;
    input.pumpSdlEvents = false;
    input.keyboardAsGamepad = options_.keyboardAsGamepad;
    input.mouseAsTouch = options_.mouseAsTouch;
    input_ = &engine::InputSystem::Install(*engine_, input);
    engine::UISystem::Install(*engine_);
    engine::TweenSystem::Install(*engine_);
    engine::CameraSystem::Install(*engine_);
    engine::PhysicsSystem::Install(*engine_);
    engine::AudioSystem::Install(*engine_, false);
    engine::RenderSystem::Install(*engine_, nullptr);

    auto& locales = engine::LocalizationSettings::Instance();
    engine::StringDatabase::Instance().LoadLocales(locales);
    locales.SetStartupSelectors({std::make_shared<Velmora::CustomPlayerPrefLocaleSelector>(),
                                 std::make_shared<ConsoleLocaleSelector>()});
    locales.Initialize();
    UIManager::OnBeforeSplashScreen();

    auto& scenes = engine_->scenes();
    if (options_.startScene.empty()) {
      scenes.LoadScene(0);
    } else {
      scenes.LoadScene(options_.startScene);
    }
    scenes.ProcessPendingLoad();
  }

  ~GameHarness() {
    engine_.reset();
    engine::Preferences::ResetForTests();
    std::error_code ignored;
    std::filesystem::remove_all(rootDir_, ignored);
  }

  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  engine::Engine& engine() { return *engine_; }
  engine::InputSystem& input() { return *input_; }
  engine::InputPlayer* player() { return input_->GetPlayer(InputConsts::Player::Player0); }
  // The game manager, once the splash screen has made it.
  GameManager* game() const { return GameManager::instance.get(); }
  UIManager* ui() const { return UIManager::instance.get(); }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  std::filesystem::path DataFile(std::string_view name) const {
    return dataDir_ / name;
  }

  const engine::Scene& ActiveScene() const { return engine_->scenes().GetActiveScene(); }
  bool InScene(std::string_view path) const { return ActiveScene().path == path; }

  void Frame() { engine_->Frame(options_.frameSeconds); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Frames for this much real (unscaled) time.
  void RunFor(double seconds) {
    const double until = engine_->time().unscaledTime + seconds - 1e-9;
    while (engine_->time().unscaledTime < until) Frame();
  }
  // Frames until the test holds, at most maxFrames of them; false when it never did.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // Whether any map of the category is on for player 0.
  bool MapsEnabled(int categoryId) {
    engine::InputPlayer* p = player();
    if (!p) return false;
    for (const engine::ControllerMap* map : p->GetAllMaps()) {
      if (map->categoryId() == categoryId && map->enabled) return true;
    }
    return false;
  }
  // A scene change has finished: the scene is up and its fade in has switched input back on.
  bool SettledIn(std::string_view path) {
    return InScene(path) &&
           (MapsEnabled(InputConsts::Category::UI) || MapsEnabled(InputConsts::Category::Default));
  }

  // Frames until the test holds or this much real time has gone: for what waits on files read
  // in the background, which fixed-length frames can outrun.
  bool RunUntilReal(const std::function<bool()>& done, double realSeconds = 30.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frame();
    }
    return true;
  }

  // Boots until the managers and the hero are up, then starts a new game in the slot.
  bool StartNewGame(int slot, int maxFrames = 1200) {
    if (!RunUntil([this] { return game() && game()->hero && ui(); }, maxFrames)) return false;
    game()->SaveManager.NewGame(slot);
    return true;
  }
  // From the splash screen to the title, settled.
  bool BootToTitle() {
    return RunUntilReal([this] {
      return game() && !game()->startScreenScene.scenePath.empty() &&
             SettledIn(game()->startScreenScene.scenePath);
    });
  }
  // A scene change through the game manager with no fade out, until it has settled.
  bool LoadAndSettle(std::string_view path, int maxFrames = 600) {
    if (!game()) return false;
    game()->LoadLevel(SceneReference(std::string(path)), 0.0f);
    return RunUntil([this, path] { return SettledIn(path); }, maxFrames);
  }

  // A virtual pad held by player 0 (made on first use).
  engine::Joystick& Pad() {
    if (!pad_) pad_ = &input_->AddVirtualJoystick("Harness Pad");
    return *pad_;
  }
  // Down for one frame, up the next.
  void TapPad(int gamepadElement) {
    Pad().SetButton(gamepadElement, true);
    Frame();
    Pad().SetButton(gamepadElement, false);
    Frame();
  }
  void HoldPad(int gamepadElement, bool held) { Pad().SetButton(gamepadElement, held); }
  // The desktop mouse as SDL reports it: a motion, or the left button going down or up, in window
  // pixels.
  void MouseEvent(Uint32 type, engine::Vector2 at) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = static_cast<Sint32>(at.x);
      event.motion.y = static_cast<Sint32>(at.y);
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = static_cast<Sint32>(at.x);
      event.button.y = static_cast<Sint32>(at.y);
    }
    input_->HandleSdlEvent(event);
  }
  // Moves the mouse to a point, clicks there, and lets a few frames run.
  void ClickAt(engine::Vector2 at) {
    MouseEvent(SDL_MOUSEMOTION, at);
    MouseEvent(SDL_MOUSEBUTTONDOWN, at);
    MouseEvent(SDL_MOUSEBUTTONUP, at);
    Frames(3);
  }
  // The centre of a UI element, in window pixels.
  static engine::Vector2 CentreOf(engine::GameObject& target) {
    auto* rect = target.GetComponent<engine::RectTransform>();
    return rect ? engine::UISystem::LocalToScreen(*rect, rect->rect().center()) : engine::Vector2{};
  }
  void TapKey(int scanCode) {
    input_->keyboard().SetKey(scanCode, true);
    Frame();
    input_->keyboard().SetKey(scanCode, false);
    Frame();
  }

 private:
  Options options_;
  // What the run changes of the process, put back once its engine has gone (they are declared
  // before it, so they outlive it).
  ScopedPlatform platform_;
  ScopedBuildList buildList_;
  ScopedLocalization locales_;
  ScopedApplicationQuit quitRequest_;
  ScopedCursor cursor_;
  // The hooks the game's facilities install as they come up.
  ScopedOverride<SettingsAppHooks> appHooks_{SettingsAppHooks::Installed()};
  ScopedOverride<LevelAudio::Hooks> levelAudioHooks_{LevelAudio::Hooks::Installed()};
  ScopedOverride<ControllerRumbler::Hooks> rumblerHooks_{ControllerRumbler::Hooks::Installed()};
  ScopedOverride<InputData::Hooks> inputDataHooks_{InputData::Hooks::Installed()};
  ScopedOverride<decltype(DefinedSkins::SkinsToAnimateUnlock)> skinsToAnimate_{DefinedSkins::SkinsToAnimateUnlock};
  std::filesystem::path rootDir_;
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Engine> engine_;
  engine::InputSystem* input_ = nullptr;
  engine::Joystick* pad_ = nullptr;
};

}  // namespace testsupport
