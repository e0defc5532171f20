/*
 * Runs the game from splash to quit. Awake claims the single instance and installs the hooks;
 * InitGame then builds the hero, takes the input player, starts the services and subscribes to the
 * scene events, so it must run before the first scene load that should be set up here. A loaded
 * scene goes through InitScene, which settles the game state before input maps, cursor, hero,
 * camera and HUD are set from it. LoadLevel turns input off and fades out, and either that set-up
 * or onSceneLoadRefused ends the fade. Pausing goes through the game speed, a pause being speed 0.
 */
#include "flow/Managers/GameManager.h"

#include "engine/gameservices/GameServices.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/audio/Audio.h"
#include "engine/camera/CameraRig.h"
#include "engine/character/CharacterSimulation.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/gameservices/GameServices.h"
#include "engine/input/ControllerMap.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/Tweens.h"
#include "flow/ControllerRumbler.h"
#include "flow/DefinedSkins.h"
#include "flow/InputPlayerRumbleOutput.h"
#include "flow/Managers/AudioManager.h"
#include "flow/Managers/CameraManager.h"
#include "flow/Managers/LevelAudio.h"
#include "flow/Managers/LevelManager.h"
#include "flow/Skin.h"
#include "foundation/Model/SettingsAppHooks.h"
#include "foundation/Util/BasicUtils.h"
#include "foundation/Util/InputConsts.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "level/BossBot.h"
#include "services/AchievementSystem/AndroidAchievementSystem.h"
#include "services/LeaderboardSystem/AndroidLeaderboardSystem.h"
#include "services/LeaderboardSystem/ILeaderboard.h"
#include "services/LeaderboardSystem/LocalLeaderboardSystem.h"
#include "ui/UIManager.h"

ENGINE_REGISTER_COMPONENT(GameManager);

engine::Ref<GameManager> GameManager::instance;

namespace {

// SetGameSpeed multiplies this by the speed, which keeps physics at 50 steps per real second: at
// speed 0.5 a step is 0.01 s of game time and takes 0.02 s of real time.
constexpr float k_FixedStepAtSpeedOne = 0.02f;

const char* stateName(GameState state) {
  switch (state) {
    case GameState::InMenu:
      return "InMenu";
    case GameState::InHub:
      return "InHub";
    case GameState::InLevel:
      return "InLevel";
    case GameState::InCinematic:
      return "InCinematic";
  }
  return "?";
}

// Events that outlive every subscriber: the hooks hand out subscriptions on these, so a
// subscription stays safe to reset even after the manager or the hero has gone.
engine::Event<bool>& togglePauseRelay() {
  static engine::Event<bool> relay;
  return relay;
}
engine::Event<>& heroDeathRelay() {
  static engine::Event<> relay;
  return relay;
}

// Built on first use and kept until the program exits, so the pointer handed out by the rumble
// hook does not depend on the manager's lifetime.
InputPlayerRumbleOutput& rumbleOutput() {
  static InputPlayerRumbleOutput output;
  return output;
}

// Looked up afresh on each call and null when there is no UI manager, so callers test the result
// before using it.
UIManager* ui() { return UIManager::instance.get(); }

}  // namespace

// Only creates the services; InitGame initialises them later.
GameManager::GameManager() {
  // The start-up sign-in has answered by now. Signed in, the times go to the game services'
  // boards; otherwise they stay on the device, in the save manager's store.
  if (engine::GameServices::Current().IsSignedIn()) {
    leaderboardSystem = std::make_unique<Velmora::AndroidLeaderboardSystem>();
  } else {
    // The file system is asked for when the lambda runs, not captured here, so the board follows
    // whatever the save manager holds at that time. Capturing this is sound because the manager
    // owns the leaderboard system, and SaveManager, declared before it, is destroyed after it.
    leaderboardSystem =
        std::make_unique<LocalLeaderboardSystem>([this] { return SaveManager.fileSystem.get(); });
  }
  achievementSystem = std::make_unique<Velmora::AndroidAchievementSystem>();
}

GameManager::~GameManager() = default;

void GameManager::Fields(engine::FieldIO& io) {
  io.Field("HeroTemplate", HeroTemplate);
  // Scene references are stored as paths and turned into build indices only when a scene is
  // compared or loaded.
  io.Field("startScreenScene", startScreenScene.scenePath);
  io.Field("hubScene", hubScene.scenePath);
  io.Field("levelCompleteScene", levelCompleteScene.scenePath);
  io.Field("introCinematicScene", introCinematicScene.scenePath);
  io.Field("outroCinematicScene", outroCinematicScene.scenePath);
  io.Field("togglePauseSound", togglePauseSound);
}

void GameManager::Awake() {
  if (instance) {
    engine::Log::Warning("A second GameManager was created; it removes itself", this);
    engine::World::Destroy(&gameObject());
    return;
  }
  instance = this;
  // Tells OnDestroy that this object claimed instance, so that a duplicate removing itself does
  // not clear the real manager's pointer.
  isInstance_ = true;
  engine::World::DontDestroyOnLoad(&gameObject());
  characterSimulation = GetComponent<engine::CharacterSimulation>();
  definedSkins = GetComponent<DefinedSkins>();
  if (!characterSimulation) engine::Log::Error("GameManager has no CharacterSimulation on its object", this);
  if (!definedSkins) engine::Log::Error("GameManager has no DefinedSkins on its object", this);
  installHooks();
}

void GameManager::OnDestroy() {
  // Dropped first, so that no event can call into a manager that is being torn down.
  subscriptions_.clear();
  if (!isInstance_) return;
  if (heroHealth_) heroHealth_->OnDeath.Unsubscribe(heroDeathSubscription_);
  instance = nullptr;
}

// Where the layers below reach the manager. Every hook goes through instance, so it falls
// silent once the manager is gone.
void GameManager::installHooks() {
  // A provider that is already set is kept. This one answers -1 while no engine is running instead
  // of reaching for a scene manager.
  if (!BasicUtils::activeSceneIndexProvider) {
    BasicUtils::activeSceneIndexProvider = [] {
      return engine::Engine::HasCurrent() ? engine::SceneManager::Get().GetActiveScene().buildIndex : -1;
    };
  }

  if (!BasicUtils::screenSizeProvider) {
    BasicUtils::screenSizeProvider = [] {
      return std::pair<int, int>{engine::Screen::width(), engine::Screen::height()};
    };
  }

  SettingsAppHooks::Installed().setGameSpeed = [](float speed) {
    if (instance) instance->SetGameSpeed(speed);
  };
  SettingsAppHooks::Installed().setScreenShakeEnabled = [](bool enabled) {
    if (instance) CameraManager::ApplyScreenShake(enabled);
  };
  BossBot::Hooks::Installed().showLetterBox = [] {
    if (UIManager* manager = ui()) manager->ShowLetterBox();
  };
  BossBot::Hooks::Installed().hideLetterBox = [] {
    if (UIManager* manager = ui()) manager->HideLetterBox();
  };

  // An empty result means that no run state exists yet, which keeps that case apart from any
  // stored time.
  SaveManager.hooks.checkpointTime = []() -> std::optional<float> {
    if (!instance || !instance->CHECKPOINT_STATS) return std::nullopt;
    return instance->CHECKPOINT_STATS->TIME;
  };

  auto& levelAudio = LevelAudio::Hooks::Installed();
  levelAudio.checkpointIndex = [] {
    // Without a level controller the answer is 0, the index of a level's start.
    if (!instance || !instance->LevelManager) return 0;
    return instance->LevelManager->GetCheckpointIndex();
  };
  levelAudio.subscribeTogglePause = [](std::function<void(bool)> fn) {
    return engine::Subscription(togglePauseRelay(), std::move(fn));
  };
  levelAudio.subscribeHeroDeath = [](std::function<void()> fn) {
    return engine::Subscription(heroDeathRelay(), std::move(fn));
  };
  // Joins this manager's own event to the relay, so those who subscribed through the hook hear
  // each TogglePause without holding anything that belongs to the manager.
  subscriptions_.emplace_back(
      OnTogglePause, std::function<void(bool)>([](bool paused) { togglePauseRelay().Invoke(paused); }));

  auto& toasts = Velmora::AchievementSystem::Hooks::Installed();
  toasts.enqueueNotification = [](const engine::Sprite& icon, const std::string& title, const std::string& text) {
    if (UIManager* u = ui(); u && u->Notifications) u->Notifications->Enqueue(icon, title, text);
  };
  toasts.showNotificationNow = [](const engine::Sprite& icon, const std::string& title, const std::string& text) {
    if (UIManager* u = ui(); u && u->Notifications) u->Notifications->ShowImmediate(icon, title, text);
  };

  auto& rumble = ControllerRumbler::Hooks::Installed();
  // Gives null once the manager has gone, so the receiver has to test it.
  rumble.settings = []() -> const SettingsData* { return instance ? &instance->Settings() : nullptr; };
  rumble.output = []() -> IRumbleOutput* { return &rumbleOutput(); };
}

// Points at the save manager's own save, not at a copy. Fetch it again after a load or a reset
// instead of keeping the pointer.
GameSaveData* GameManager::GameData() {
  return SaveManager.CurrentSave ? &*SaveManager.CurrentSave : nullptr;
}

const SettingsData& GameManager::Settings() const { return SaveManager.CurrentSettingsOrDefault(); }

std::string GameManager::Version() { return engine::Application::version(); }

// A missing template, input player or UI manager is logged and skipped, so start-up goes on
// without it. A second call would create another hero and add the subscriptions again.
void GameManager::InitGame() {
  if (HeroTemplate.valid()) {
    engine::GameObject* heroObject = engine::World::Instantiate(HeroTemplate);
    hero = heroObject ? heroObject->GetComponent<Hero>() : nullptr;
    if (hero) {
      engine::World::DontDestroyOnLoad(heroObject);
      // The hero stays inactive until InitScene finds a scene that is played, a hub or a level.
      heroObject->SetActive(false);
      heroHealth_ = hero->health;
      if (heroHealth_)
        heroDeathSubscription_ = heroHealth_->OnDeath.Subscribe([] { heroDeathRelay().Invoke(); });
    } else {
      engine::Log::Error("GameManager: the hero template '" + HeroTemplate.path() + "' has no Hero", this);
    }
  } else {
    engine::Log::Error("GameManager: HeroTemplate is not set", this);
  }

  auto* input = engine::InputSystem::Get();
  InputPlayer = input ? input->GetPlayer(0) : nullptr;
  if (InputPlayer) {
    InputPlayer->SetAllMapsEnabled(false);
  } else {
    engine::Log::Error("GameManager: no input player 0; input stays off", this);
  }
  if (input) {
    subscriptions_.emplace_back(
        input->controllerConnected(),
        std::function<void(const engine::ControllerStatusChangedEventArgs&)>(
            [this](const engine::ControllerStatusChangedEventArgs& a) { OnControllerConnected(a); }));
    subscriptions_.emplace_back(
        input->controllerPreDisconnect(),
        std::function<void(const engine::ControllerStatusChangedEventArgs&)>(
            [this](const engine::ControllerStatusChangedEventArgs& a) { OnControllerDisconnected(a); }));
  }

  // Initialised before the save event is connected, so the subscription below cannot reach a
  // system that has not been set up.
  achievementSystem->InitSystem();
  subscriptions_.emplace_back(SaveManager.OnSaveLoaded,
                              std::function<void()>([this] { achievementSystem->OnSaveFileLoaded(); }));

  if (auto* manager = ui()) {
    manager->InitUIManager();
  } else {
    engine::Log::Error("GameManager: there is no UIManager to initialise", this);
  }

  SaveManager.LoadSettings();
  leaderboardSystem->InitSystem();

  subscriptions_.emplace_back(
      engine::Application::focusChanged(),
      std::function<void(bool)>([this](bool focused) { onApplicationFocusChange(focused); }));
  subscriptions_.emplace_back(engine::SceneManager::Get().sceneLoaded,
                              std::function<void(const engine::Scene&)>(
                                  [this](const engine::Scene& scene) { OnSceneWasLoaded(scene); }));
  // A refusal can arrive by this event or as a false result from LoadScene; both end in
  // onSceneLoadRefused, which acts on the first and ignores a repeat.
  subscriptions_.emplace_back(engine::SceneManager::Get().sceneLoadRefused,
                              std::function<void(int)>([this](int buildIndex) { onSceneLoadRefused(buildIndex); }));
}

void GameManager::OnSceneWasLoaded(const engine::Scene& /*scene*/) {
  // The awaited load has arrived, so a late refusal must no longer bring back the previous scene's
  // controls.
  loadAwaited_ = -1;
  InitScene();
}

void GameManager::InitScene() {
  TogglePause(false);
  // TogglePause(false) has just switched the gameplay maps on. They go off again here, and the set
  // that suits the scene comes on when the fade-in ends.
  if (InputPlayer) InputPlayer->SetAllMapsEnabled(false);
  LevelManager = engine::World::FindObjectOfType<::LevelManager>();

  const engine::Scene& scene = engine::SceneManager::Get().GetActiveScene();
  const int index = scene.buildIndex;
  // The hub is tested before the level controller because it has one too and would otherwise count
  // as a level. Any other scene with a controller is a level, so a new playable scene needs no
  // entry here.
  if (index == BasicUtils::GetSceneBuildIndexByPath(hubScene.scenePath)) {
    GameState = ::GameState::InHub;
  } else if (index == BasicUtils::GetSceneBuildIndexByPath(introCinematicScene.scenePath) ||
             index == BasicUtils::GetSceneBuildIndexByPath(outroCinematicScene.scenePath)) {
    GameState = ::GameState::InCinematic;
  } else if (LevelManager) {
    GameState = ::GameState::InLevel;
  } else {
    GameState = ::GameState::InMenu;
  }
  engine::Log::Info(std::string("Game state: ") + stateName(GameState) + " (" + scene.path + ")");

  const bool playing = isPlaying();
  UIManager* manager = ui();
  if (manager) {
    // TogglePause(false) asked for a locked cursor; in menus and cinematics this releases it.
    manager->SetCursorLocked(playing);
    manager->ShowCursor(true);
  }

  if (playing) {
    InitLevelScene();
  } else if (manager) {
    // The fade may outlast the manager, so the callback holds a handle it can test instead of a
    // bare this.
    engine::Ref<GameManager> self(this);
    manager->TransitionEnter(k_SceneFadeInSeconds, false).OnComplete([self] {
      if (self && self->InputPlayer) self->InputPlayer->SetMapsEnabled(true, InputConsts::Category::UI);
    });
  } else if (InputPlayer) {
    InputPlayer->SetMapsEnabled(true, InputConsts::Category::UI);
  }

  // Comes after InitLevelScene, so a hero arriving from a menu is already at its checkpoint when
  // it becomes active.
  if (hero) hero->gameObject().SetActive(playing);
  if (auto* rig = engine::CameraRig::Find()) {
    rig->followHorizontal = playing;
    rig->followVertical = playing;
  }

  if (manager) {
    manager->SetTouchControlMode(playing ? Velmora::TouchControllerMode::Default
                                         : Velmora::TouchControllerMode::FullScreenButton);
    manager->ShowTouchControls(true);
    manager->ShowHUD(GameState == ::GameState::InLevel);
  }
}

void GameManager::InitLevelScene() {
  // The hazard of the last death was evaluated before this reload; a stale name must not reach
  // the next death.
  LastDeathHazard.reset();
  // An existing run is left alone: this set-up also runs on the reload after a death, when the
  // time, deaths and flags have to carry over.
  if (!CHECKPOINT_STATS) ClearCheckpointData(-1);

  int index = 0;
  if (LevelManager) {
    index = LevelManager->GetCheckpointIndex();
  } else {
    engine::Log::Error("GameManager: the hub scene has no LevelManager; the hero stays where it is", this);
  }
  // The loop is set only at the start of a level; a reload at a later checkpoint leaves the music
  // as it is.
  if (index == 0 && AudioManager::instance) AudioManager::instance->SetMusicLoop(0);

  if (hero && LevelManager) {
    hero->TeleportToPosition(LevelManager->GetCheckpointPosition(index));
    hero->Reset();
  }

  // Has to follow the teleport, because the rig jumps to the position the hero has now. The jump
  // avoids a pan across the level from wherever the rig stood.
  if (auto* rig = engine::CameraRig::Find(); rig && hero) {
    rig->AddCameraTarget(hero->transform(), 1.0f, 1.0f, 0.0f, engine::Vector2{});
    rig->followHorizontal = true;
    rig->followVertical = true;
    const engine::Vector3 at = hero->transform().position();
    rig->MoveCameraInstantlyToPosition({at.x, at.y});
    rig->Reset();
  }

  // Goes back to the bots held in the run state, so one added to RobotIDs since that was last
  // written is lost on a reload.
  RobotIDs = CHECKPOINT_STATS ? CHECKPOINT_STATS->ROBOT_IDS : std::vector<int>{};
  UIManager* manager = ui();
  if (manager && manager->Hud) manager->Hud->SetCollectedRobots(RobotIDs, nullptr);

  if (manager) {
    engine::Ref<GameManager> self(this);
    manager->TransitionEnter(k_SceneFadeInSeconds, false).OnComplete([self] {
      // Gameplay input waits for the end of the fade, so the hero cannot be steered behind the
      // covered screen.
      if (self && self->InputPlayer) self->InputPlayer->SetMapsEnabled(true, InputConsts::Category::Default);
    });
  } else if (InputPlayer) {
    InputPlayer->SetMapsEnabled(true, InputConsts::Category::Default);
  }

  if (GameState == ::GameState::InLevel) {
    // A playable scene outside the 30 levels (a gallery of mechanics) has no world and level in
    // its name, and so no board to fetch.
    const auto [world, level] = BasicUtils::getSceneWorldAndLevel();
    const bool numbered = world != "--" && level != "--";
    if (Velmora::ILeaderboard* board = numbered ? leaderboardSystem->GetLeaderboard(world, level) : nullptr) {
      board->FetchData();
    }
  }

  // Raised last, so listeners find the hero placed and the camera on it. An inactive hero is
  // switched on only after they return, by InitScene.
  OnCheckpointLoaded.Invoke(index);
}

engine::Task<void> GameManager::LoadLevel(int levelIndex, float transitionTime) {
  // Counted before the fade, so that a waiting routine notices at once. If the hero dies at count
  // 4 and the player then leaves the level, the count is 5 and OnPlayerDeath drops its checkpoint
  // reload.
  ++sceneChangeCount_;
  engine::Ref<GameManager> self(this);
  try {
    if (InputPlayer) {
      uiMapsBeforeLoad_ = anyMapEnabled(InputConsts::Category::UI);
      gameplayMapsBeforeLoad_ = anyMapEnabled(InputConsts::Category::Default);
      InputPlayer->SetAllMapsEnabled(false);
    }
    if (UIManager* manager = ui()) {
      engine::Sequence fade = manager->TransitionExit(transitionTime, true);
      co_await fade;
      // The manager can be destroyed during the fade; members may be used again only after this
      // test.
      if (!self) co_return;
      if (UIManager* after = ui()) after->ShowHUD(false);
    }
    // Has to be set before the request, because onSceneLoadRefused ignores an index other than
    // this one.
    loadAwaited_ = levelIndex;
    if (!engine::SceneManager::Get().LoadScene(levelIndex)) onSceneLoadRefused(levelIndex);
  } catch (const std::exception& error) {
    // The error ends here: code awaiting the task sees it finish normally.
    engine::Log::Error(std::string("GameManager: loading scene ") + std::to_string(levelIndex) +
                       " failed: " + error.what());
  }
}

// One enabled map is enough for the whole category to count as on.
bool GameManager::anyMapEnabled(int categoryId) const {
  if (!InputPlayer) return false;
  for (const engine::ControllerMap* map : InputPlayer->GetAllMaps()) {
    if (map->categoryId() == categoryId && map->enabled) return true;
  }
  return false;
}

void GameManager::onSceneLoadRefused(int buildIndex) {
  // Ignores refusals of loads this manager did not ask for, and repeats. While 7 is awaited, the
  // first refusal of 7 sets this to -1, and a second one no longer matches.
  if (loadAwaited_ != buildIndex) return;
  loadAwaited_ = -1;
  // The scene the player was in stays: without this the screen would stay faded out and every
  // control off, with nothing left to bring them back.
  engine::Log::Warning("GameManager: scene " + std::to_string(buildIndex) +
                           " could not be entered; back to the current scene",
                       this);
  if (InputPlayer) {
    InputPlayer->SetMapsEnabled(uiMapsBeforeLoad_, InputConsts::Category::UI);
    InputPlayer->SetMapsEnabled(gameplayMapsBeforeLoad_, InputConsts::Category::Default);
  }
  if (UIManager* manager = ui()) {
    // No new scene came, so GameState still describes the one on screen.
    manager->ShowHUD(GameState == ::GameState::InLevel);
    manager->TransitionEnter(k_RefusedLoadFadeSeconds, true);
  }
}

engine::Task<void> GameManager::LoadLevel(const SceneReference& sceneRef, float transitionTime) {
  return LoadLevel(BasicUtils::GetSceneBuildIndexByPath(sceneRef.scenePath), transitionTime);
}

// Also serves as a plain resume for scene set-up, deaths and restarts, so a call with false on a
// running game has to stay harmless. OnTogglePause fires on each call, even if the state did not
// change. With an input player, either the UI maps or the gameplay maps are on afterwards, not
// both.
void GameManager::TogglePause(bool isPaused) {
  if (InputPlayer) {
    InputPlayer->SetAllMapsEnabled(false);
    InputPlayer->SetMapsEnabled(isPaused, InputConsts::Category::UI);
    InputPlayer->SetMapsEnabled(!isPaused, InputConsts::Category::Default);
  }
  if (AudioManager::instance) AudioManager::instance->PauseGameplaySounds(isPaused);
  UIManager* manager = ui();
  if (manager) manager->ShowTouchControls(!isPaused);

  float speed = 0.0f;
  if (isPaused) {
    if (manager) manager->TogglePauseMenu(true);
    GameIsPaused = true;
  } else {
    if (manager) manager->CloseAllMenus();
    GameIsPaused = false;
    // Read from the settings and not remembered from before the pause, so a speed changed in the
    // meantime applies on resuming.
    speed = Settings().GameSpeed;
  }
  SetGameSpeed(speed);
  // Taken from the unscaled clock, because the scaled one stands still during a pause and the
  // debounce in Update would never run out.
  pauseTime = engine::Time::unscaledTime();
  setCursorLocked(!isPaused);
  OnTogglePause.Invoke(isPaused);
}

void GameManager::SetGameSpeed(float value) {
  // Has to be caught before the clamp: comparisons with NaN are false, so std::clamp would return
  // it unchanged and it would reach the time scale.
  if (std::isnan(value)) {
    engine::Log::Error("GameManager: a game speed that is not a number was ignored", this);
    return;
  }
  gameSpeed_ = std::clamp(value, 0.0f, engine::Time::k_MaxTimeScale);
  engine::Time::SetTimeScale(gameSpeed_);
  engine::Time::SetFixedDeltaTime(k_FixedStepAtSpeedOne * gameSpeed_);
  GameIsPaused = value == 0.0f;
}

void GameManager::Update() {
  if (!InputPlayer) return;
  // A toggle at 12.00 s blocks the next until after 12.10 s. TogglePause swaps the active maps, so
  // without the gap one press could pause through one action and resume through the other. Scene
  // set-up calls TogglePause as well, so the gap also applies just after a load.
  if (isPlaying() && engine::Time::unscaledTime() > pauseTime + k_PauseDebounceSeconds) {
    if (InputPlayer->GetButtonDown(InputConsts::Action::Pause) ||
        InputPlayer->GetButtonDown(InputConsts::Action::UIUnpause)) {
      if (!togglePauseSound.empty()) engine::Audio::PlayOneShotAttached(togglePauseSound, gameObject());
      TogglePause(!GameIsPaused);
    }
  }
  if (GameState == ::GameState::InLevel && InputPlayer->GetButtonDown(InputConsts::Action::Quick_Reset))
    RestartLevel();

  // The run clock counts while the hero lives and the exit is not reached. With 5 checkpoints it
  // runs for indices -1 to 3 and stops at 4, the exit. An empty list gives 0 on both sides at
  // index -1, so it does not run. The delta is scaled, so a pause stops it.
  if (GameState == ::GameState::InLevel && hero && hero->health && hero->health->currentHealth() > 0 &&
      LevelManager && CHECKPOINT_INDEX + 1 != static_cast<int>(LevelManager->Checkpoints.size())) {
    LevelTime += engine::Time::deltaTime();
  }
}

void GameManager::FixedUpdate() {
  // Inside a physics step the scaled clock is the step's.
  const float step = engine::Time::deltaTime();
  // Tweens go first, so the character simulation steps against what they have moved in this same
  // step.
  engine::Tweens::ManualUpdate(step, engine::Time::unscaledDeltaTime());
  if (characterSimulation) characterSimulation->Step(step);
}

// Switches the category on again so that the new controller's maps join those in use: UI in menus
// and pauses, gameplay otherwise.
void GameManager::OnControllerConnected(const engine::ControllerStatusChangedEventArgs& /*args*/) {
  if (!InputPlayer) return;
  if (!isPlaying() || GameIsPaused) {
    InputPlayer->SetMapsEnabled(true, InputConsts::Category::UI);
  } else {
    InputPlayer->SetMapsEnabled(true, InputConsts::Category::Default);
  }
}

// Called before the controller is detached, while the player still lists it and its maps can still
// be read.
void GameManager::OnControllerDisconnected(const engine::ControllerStatusChangedEventArgs& args) {
  if (!InputPlayer || !InputPlayer->ContainsController(args.controllerType, args.controllerId)) return;
  bool playEnabled = false;
  for (const engine::ControllerMap* map : InputPlayer->GetAllMaps()) {
    if (map->categoryId() == InputConsts::Category::Default && map->enabled) playEnabled = true;
  }
  // Pauses only if the gameplay maps were on, so unplugging during a fade, when they are off,
  // opens no pause menu.
  if (playEnabled && isPlaying() && !GameIsPaused) TogglePause(true);
}

void GameManager::onApplicationFocusChange(bool /*focused*/) {
  // Worked out from the game state on both losing and gaining focus, which is why the argument is
  // not needed.
  setCursorLocked(isPlaying() && !GameIsPaused);
}

void GameManager::setCursorLocked(bool locked) {
  if (UIManager* manager = ui()) manager->SetCursorLocked(locked);
}

void GameManager::QuitApplication() {
  // The services are shut down before the fade starts, and the application quits only when the
  // fade has finished.
  leaderboardSystem->ShutdownSystem();
  achievementSystem->ShutdownSystem();
  if (InputPlayer) InputPlayer->SetAllMapsEnabled(false);
  if (UIManager* manager = ui()) {
    manager->TransitionExit(k_QuitFadeSeconds, true).OnComplete([] { engine::Application::Quit(); });
  } else {
    engine::Application::Quit();
  }
}

engine::Task<void> GameManager::Reset(float transitionTime) {
  // The LoadLevel call below counts once more, so a full return to the title adds 2. Test the
  // count for a difference, not for an exact step.
  ++sceneChangeCount_;
  engine::Ref<GameManager> self(this);
  try {
    if (InputPlayer) {
      uiMapsBeforeLoad_ = anyMapEnabled(InputConsts::Category::UI);
      gameplayMapsBeforeLoad_ = anyMapEnabled(InputConsts::Category::Default);
      InputPlayer->SetAllMapsEnabled(false);
    }
    if (UIManager* manager = ui()) {
      engine::Sequence fade = manager->TransitionExit(transitionTime, true);
      co_await fade;
      if (!self) co_return;
    }
    // Looked up again, because the UI manager may have gone during the fade.
    if (UIManager* manager = ui()) manager->HideAll();

    LAST_COMPLETE_LEVEL_ID = -1;
    BOTS_TO_UNLOCK.clear();
    RobotIDs = std::vector<int>();
    // Must come before SaveManager.Reset(): it reads the level's record from the loaded save and
    // logs an error without one. The -1 stands for the active scene, still the one being left.
    ClearCheckpointData(-1);

    if (hero && definedSkins) hero->SetSkin(definedSkins->DefaultSkin);
    // This list is static and would otherwise carry its pending unlocks into the next save that is
    // loaded.
    DefinedSkins::SkinsToAnimateUnlock.clear();

    SaveManager.Reset();
    if (hero) hero->Reset();

    // The screen is already covered by the fade above, so this one takes 0 seconds.
    engine::Task<void> load = LoadLevel(startScreenScene, 0.0f);
    co_await load;
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("GameManager: returning to the title failed: ") + error.what());
  }
}
