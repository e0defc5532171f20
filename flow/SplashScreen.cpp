/*
 * Start-up runs as a chain of coroutines begun in Awake: the logo fades in, the player is signed
 * in, and initGame creates the input, game, UI and audio managers. After a wait, FadeOut loads the
 * first scene, or playStartSceneOverride looks for a free save slot for the scene set in
 * startSceneOverride. The component can be destroyed while a coroutine is suspended, so a Ref to
 * it is tested before its members are used again.
 */
#include "flow/SplashScreen.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/gameservices/GameServices.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/Constants.h"
#include "services/AndroidManager.h"
#include "ui/UIManager.h"

namespace Velmora {

ENGINE_REGISTER_COMPONENT(SplashScreen);

std::string SplashScreen::startSceneOverride;

void SplashScreen::Fields(engine::FieldIO& io) {
  io.Field("logo", logo);
  io.Field("levelToLoad", levelToLoad.scenePath);
  io.Field("waitOnScreen", waitOnScreen);
}

void SplashScreen::Awake() { splashSequence(); }

engine::Task<void> SplashScreen::splashSequence() {
  engine::Ref<SplashScreen> self(this);
  if (engine::Image* image = logo.get()) {
    // The fade below starts from this colour and takes its alpha to 1.
    image->color = Constants::ColorClearWhite;
    engine::Ref<engine::Image> target(image);
    // Both callbacks hold a Ref and test it at each step, because the image may go away during the
    // fade; a lost image reads as 1, the value the fade ends on.
    engine::TweenHandle fade = engine::Tweens::To([target] { return target ? target->color.a : 1.0f; },
                                                  [target](float alpha) {
                                                    if (target) target->color.a = alpha;
                                                  },
                                                  1.0f, k_LogoFadeSeconds);
    fade.SetOwner(*image);
    co_await fade;
    if (!self) co_return;
  } else {
    engine::Log::Warning("SplashScreen has no logo to show", this);
  }

  engine::Task<bool> signingIn = signIn();
  const bool signedIn = co_await signingIn;
  // The result is only logged: start-up goes on in the same way without a sign-in.
  engine::Log::Info(signedIn ? "Signed in to the game services" : "Not signed in to the game services");
  if (!self) co_return;

  initGame();
}

engine::Task<bool> SplashScreen::signIn() {
  engine::Task<engine::GameServices::SignInStatus> signingIn = AndroidManager::Initialize();
  const engine::GameServices::SignInStatus status = co_await signingIn;
  co_return status == engine::GameServices::SignInStatus::Success;
}

engine::Task<void> SplashScreen::initGame() {
  engine::Ref<SplashScreen> self(this);
  try {
    // The asset system has to be ready before the first InstantiateAsync below.
    engine::Task<void> assets = engine::Assets::Initialize();
    co_await assets;

    engine::Task<engine::Ref<engine::GameObject>> inputTask =
        engine::Assets::InstantiateAsync(k_InputManagerAddress);
    // The input manager is finished before the other three are begun; those are then awaited
    // together.
    engine::Ref<engine::GameObject> inputManager = co_await inputTask;
    if (!inputManager) throw std::runtime_error(std::string("could not create ") + k_InputManagerAddress);

    std::vector<engine::Task<engine::Ref<engine::GameObject>>> managers;
    managers.push_back(engine::Assets::InstantiateAsync(k_GameManagerAddress));
    managers.push_back(engine::Assets::InstantiateAsync(k_UIManagerAddress));
    managers.push_back(engine::Assets::InstantiateAsync(k_AudioManagerAddress));
    engine::Task<std::vector<engine::Ref<engine::GameObject>>> all = engine::WhenAll(std::move(managers));
    std::vector<engine::Ref<engine::GameObject>> created = co_await all;
    // Has to keep the order of the push_back calls above, since addresses[i] names the object
    // missing from created[i].
    const char* addresses[] = {k_GameManagerAddress, k_UIManagerAddress, k_AudioManagerAddress};
    for (std::size_t i = 0; i < created.size(); ++i) {
      if (!created[i]) throw std::runtime_error(std::string("could not create ") + addresses[i]);
    }
    // The object alone is not enough: InitGame is called through the instance, which stays null if
    // the template lacks the component.
    if (!GameManager::instance) throw std::runtime_error("the game manager's template made no GameManager");

    // Runs even if the splash screen has gone by now; only the timer after it needs the component.
    GameManager::instance->InitGame();
    if (!self) co_return;
    // The wait starts once the managers are up, so it comes on top of the loading time.
    Invoke("FadeOut", waitOnScreen, [this] { FadeOut(); });
  } catch (const std::exception& error) {
    // Nothing can follow the splash without its managers: the run ends with a failure.
    engine::Application::QuitWithError(std::string("Start-up stopped: ") + error.what());
  }
}

void SplashScreen::FadeOut() {
  if (!GameManager::instance) {
    engine::Log::Error("SplashScreen: there is no game manager to load the next scene", this);
    return;
  }
  if (!startSceneOverride.empty()) {
    playStartSceneOverride();
    return;
  }
  GameManager::instance->LoadLevel(levelToLoad, k_FadeOutSeconds);
}

engine::Task<void> SplashScreen::playStartSceneOverride() {
  engine::Ref<SplashScreen> self(this);
  // A copy, so that the log and the load name the same scene even if the static changes while a
  // slot is being read.
  const std::string scene = startSceneOverride;
  for (int slot = 0; slot < SaveManager::k_MaxSaveSlots; ++slot) {
    std::optional<GameSaveData> held;
    bool readable = true;
    engine::Task<std::optional<GameSaveData>> reading = GameManager::instance->SaveManager.HasGameData(slot);
    try {
      held = co_await reading;
    } catch (const std::exception& error) {
      // An unreadable slot may still be a player's game: it is not the one to reuse.
      readable = false;
      engine::Log::Warning("Save slot " + std::to_string(slot) + " could not be read: " + error.what(), this);
    }
    // Tested after each read, because the next pass, the new game and the fallback after the loop
    // use the game manager without another test.
    if (!self || !GameManager::instance) co_return;
    // Takes the first slot that was read and found empty: if slot 0 holds a game and slot 1 is
    // unreadable, both are passed over and slot 2 is tried.
    if (held || !readable) continue;
    engine::Log::Info("Playing " + scene + " on a new game in save slot " + std::to_string(slot), this);
    // As the title would have: from here on only the player's pads (the keyboard among them, as a
    // pad) and fingers drive the game, or every key would count as a change of controller.
    if (UIManager::instance) UIManager::instance->EnableKeyboardMouse(true);
    // The new game is set up in the free slot before the scene load is requested, so no held game
    // is touched.
    GameManager::instance->SaveManager.NewGame(slot);
    GameManager::instance->LoadLevel(SceneReference(scene), k_FadeOutSeconds);
    co_return;
  }
  // An unreadable slot counts as taken here as well. No new game is started on this path, and the
  // load is the one FadeOut makes without an override.
  engine::Log::Error("Every save slot holds a game, so " + scene +
                         " is not played (it would need a new game); going to the title instead",
                     this);
  GameManager::instance->LoadLevel(levelToLoad, k_FadeOutSeconds);
}

}  // namespace Velmora
