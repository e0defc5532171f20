/*
 * Boots the game, hands it to a windowed or headless runner and returns the runner's exit code.
 * The arguments are parsed first, then the log level, folders and platform are set, because the
 * build list, the game services and the engine are set up after them. The systems and languages
 * are installed before the first scene loads, and that scene must be valid before a runner starts.
 * Bad arguments end with code 2 and a failed start-up with code 1.
 */
#include <SDL.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Application.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/files/Paths.h"
#include "engine/gameservices/DesktopGameServices.h"
#include "engine/gameservices/GameServices.h"
#include "engine/input/InputSystem.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/StringDatabase.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"
#include "flow/SplashScreen.h"
#include "foundation/Util/ConsoleLocaleSelector.h"
#include "foundation/Util/CustomPlayerPrefLocaleSelector.h"
#include "ui/UIManager.h"

namespace {

// The facilities that take part in every frame, in both runners.
bool installSystems(engine::Engine& engine, const CommandLine& options) {
  engine::InputSystem::Options inputOptions;
  // The video and event systems are started only for a window, so a headless run has no SDL events
  // to pump.
  inputOptions.pumpSdlEvents = !options.headless;
  inputOptions.keyboardAsGamepad = options.keyboardAsController;
  inputOptions.mouseAsTouch = options.mouseAsFinger;
  auto& input = engine::InputSystem::Install(engine, inputOptions);
  engine::UISystem::Install(engine);
  engine::TweenSystem::Install(engine);
  engine::CameraSystem::Install(engine);
  engine::PhysicsSystem::Install(engine);
  engine::AudioSystem::Install(engine, !options.headless);
  // Recording and replay go through the input system installed above, and a file that cannot be
  // started stops the whole start-up.
  if (!options.recordFile.empty() && !input.StartRecording(options.recordFile)) return false;
  if (!options.replayFile.empty()) {
    if (!input.StartReplay(options.replayFile)) return false;
    // The runners check for a quit request after each frame, so a replay ends the run without
    // needing a frame budget.
    input.replayEnded().Subscribe([] { engine::Application::Quit(); });
  }
  return true;
}

// The languages from content and the stored choice; the string tables load on demand.
void installLocalization() {
  auto& settings = engine::LocalizationSettings::Instance();
  engine::StringDatabase::Instance().LoadLocales(settings);
  // The locales are already loaded and the selectors are set before Initialize, so it runs with
  // both in place.
  settings.SetStartupSelectors({std::make_shared<Velmora::CustomPlayerPrefLocaleSelector>(),
                                std::make_shared<ConsoleLocaleSelector>()});
  settings.Initialize();
}

}  // namespace

int main(int argc, char** argv) {
  // By convention the first entry is the program's own name, so the arguments begin one later.
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine options;
  std::string error;
  if (!CommandLine::Parse(args, options, error)) {
    std::cerr << "velmora: " << error << "\n" << CommandLine::Usage();
    return 2;
  }
  // Help is looked at only after the whole line has parsed: "--help --bogus" is still an error
  // with code 2. The help text goes to standard output, the error text to standard error.
  if (options.help) {
    std::cout << CommandLine::Usage();
    return 0;
  }
  if (!options.logLevel.empty()) {
    engine::LogLevel level;
    // Parse keeps the level as plain text, so a wrong name is first noticed here; it ends with the
    // same code as other bad arguments.
    if (!engine::Log::ParseLevel(options.logLevel, level)) {
      std::cerr << "velmora: --log-level takes info, warning or error\n";
      return 2;
    }
    engine::Log::SetLevel(level);
  }
  if (!options.dataDir.empty()) engine::Paths::SetPersistentDataPath(options.dataDir);
  if (!options.contentDir.empty()) engine::Paths::SetContentPath(options.contentDir);
  // The phone build is the default; --platform desktop takes the non-mobile paths.
  engine::Application::SetPlatform(options.platform == "desktop" ? engine::Application::Platform::Desktop
                                                                 : engine::Application::Platform::Mobile);

  if (!engine::BuildSettings::LoadFromFile(engine::Paths::ContentFile("scenes/build.json"))) return 1;
  engine::Log::Info("Velmora " + engine::Application::version() + " (" +
                    (options.headless ? "headless" : "window") + ")");

  if (!options.headless && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::Log::Error(std::string("Could not start the video system: ") + SDL_GetError());
    return 1;
  }

  // The desktop's stand-in for the game services keeps its account beside the saves, so a
  // sign-in, the unlocks and the posted times survive a restart.
  engine::DesktopGameServices gameServices(
      options.signIn ? engine::DesktopGameServices::SignIn::Accepted : engine::DesktopGameServices::SignIn::Refused,
      engine::Paths::PersistentDataPath() + engine::DesktopGameServices::k_DocumentName);
  // Registers the services for as long as this object lives. Locals are destroyed in reverse
  // order, so the pointer is cleared before gameServices goes away, on the early returns too, and
  // the engine is gone before either.
  struct CurrentServices {
    explicit CurrentServices(engine::GameServices& services) { engine::GameServices::SetCurrent(&services); }
    ~CurrentServices() { engine::GameServices::SetCurrent(nullptr); }
  } currentServices(gameServices);

  int code = 0;
  {
    // The inner block ends the engine's life before SDL_Quit below; its systems are torn down
    // while SDL is still up.
    engine::Engine engine;
    if (!installSystems(engine, options)) return 1;
    installLocalization();
    UIManager::OnBeforeSplashScreen();
    auto& scenes = engine.scenes();
    // A chosen scene is still reached through the splash screen, whose managers (the hero among
    // them) every scene needs.
    if (!options.scene.empty()) {
      const int buildIndex = engine::BuildSettings::BuildIndexByPath(options.scene);
      if (buildIndex < 0) {
        engine::Log::Error("--scene " + options.scene + " is not a scene of the build list (content/scenes/build.json)");
        return 1;
      }
      // Scene 0 is loaded below in any case, so only a later one needs the override. A scene at
      // index 3 still boots scene 0 and leaves its path for the splash screen.
      if (buildIndex > 0) Velmora::SplashScreen::startSceneOverride = options.scene;
    }
    if (!scenes.LoadScene(0)) return 1;
    // Carries out the requested load now instead of in the first frame, so the check below can
    // stop the start-up before a window opens.
    scenes.ProcessPendingLoad();
    if (!scenes.GetActiveScene().IsValid()) {
      engine::Log::Error("Start-up stopped: the first scene could not be loaded");
      return 1;
    }
    std::unique_ptr<Runner> runner;
    if (options.headless) {
      runner = std::make_unique<HeadlessRunner>();
    } else {
      runner = std::make_unique<WindowRunner>();
    }
    code = runner->Run(engine, options);
  }
  SDL_Quit();
  return code;
}
