#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "foundation/Util/SceneReference.h"

namespace engine {
class Image;
}

namespace Velmora {

// The first scene's component: fades the logo in, waits for the game-services sign-in, creates
// the persistent managers from their asset addresses, starts the game and then leaves for the
// next scene.
class SplashScreen : public engine::Component {
 public:
  static constexpr const char* k_InputManagerAddress = "Managers/InputManager.prefab";
  static constexpr const char* k_GameManagerAddress = "Managers/GameManager.prefab";
  static constexpr const char* k_UIManagerAddress = "Managers/UIManager.prefab";
  static constexpr const char* k_AudioManagerAddress = "Managers/AudioManager.prefab";
  static constexpr float k_LogoFadeSeconds = 1.0f;
  static constexpr float k_FadeOutSeconds = 0.5f;

  engine::Ref<engine::Image> logo;
  SceneReference levelToLoad;
  float waitOnScreen = 2.0f;

  // A scene of the build list to play after start-up in place of levelToLoad (the command line's
  // --scene): it is played on a new game in the first free save slot, so no player's game is
  // touched; with every slot in use the title follows as usual.
  static std::string startSceneOverride;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;

  // Called by name once the game is initialised and waitOnScreen has passed.
  void FadeOut();

 private:
  engine::Task<void> splashSequence();
  engine::Task<void> initGame();
  engine::Task<void> playStartSceneOverride();
  // Silent sign-in, then the interactive one when the silent one fails; true when signed in.
  static engine::Task<bool> signIn();
};

}  // namespace Velmora
