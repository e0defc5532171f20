/*
 * Builds the game's shared interface once, under a canvas that outlives scene loads, and then
 * opens, hides and fades its parts on request. Awake claims the single instance and installs the
 * hooks through which level, settings and save code reach it; InitUIManager must follow to
 * instantiate the templates, hide the menus and subscribe to input and scene events. An element
 * whose template is missing keeps an empty handle, which the methods using it check first.
 * Animated parts keep their running tween in a member, so a new request can stop the old one.
 * Device changes go through SetControllerType, which tells the listeners last.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <functional>

#include "engine/core/Application.h"
#include "engine/core/Cursor.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Controller.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/ISelectHandler.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "flow/DebugMenuController.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Model/SettingsAppHooks.h"
#include "foundation/Util/InputConsts.h"
#include "hero/InputData.h"
#include "level/Props/SavePoint.h"
#include "level/Triggers/LevelScreenHooks.h"
#include "services/TouchUIController.h"
#include "ui/AchievementScreen.h"
#include "ui/ControlMapper.h"
#include "ui/OptionsScreen.h"
#include "ui/PauseScreen.h"
#include "ui/SkinReminderUI.h"
#include "ui/SkinsScreen.h"
#include "ui/Widgets/ButtonEvents.h"

engine::Ref<UIManager> UIManager::instance;

namespace {
constexpr int k_UILayer = 5;
constexpr int k_MainCanvasSortingOrder = 100;
constexpr float k_LetterBoxSeconds = 0.5f;
constexpr float k_SaveIndicatorFadeSeconds = 0.5f;
constexpr float k_ScrollSeconds = 0.25f;
// Shares of the content's height: a target in the first or last 7 percent scrolls the list right
// to that end.
constexpr float k_ScrollTop = 0.07f;
constexpr float k_ScrollBottom = 0.93f;

// The getter and setter hold a Ref instead of the plain reference, so a tween step that runs after
// the group is gone reads 0 and writes nothing.
engine::TweenHandle groupAlphaTo(engine::CanvasGroup& group, float to, float duration) {
  engine::Ref<engine::CanvasGroup> ref(&group);
  engine::TweenHandle tween = engine::Tweens::To([ref] { return ref ? ref->alpha : 0.0f; },
                                                 [ref](float value) {
                                                   if (ref) ref->alpha = value;
                                                 },
                                                 to, duration);
  tween.SetOwner(group);
  return tween;
}

// Moves only the y of the anchored position and leaves x alone. It guards against a destroyed
// rectangle in the same way as groupAlphaTo.
engine::TweenHandle anchoredYTo(engine::RectTransform& rect, float to, float duration) {
  engine::Ref<engine::RectTransform> ref(&rect);
  engine::TweenHandle tween = engine::Tweens::To([ref] { return ref ? ref->anchoredPosition.y : 0.0f; },
                                                 [ref](float value) {
                                                   if (ref) ref->anchoredPosition.y = value;
                                                 },
                                                 to, duration);
  tween.SetOwner(rect);
  return tween;
}

// Tells whether the screen's own switch is on; a parent that is off does not count here. A null
// screen gives false, so callers can pass an empty handle's pointer.
bool isActive(const engine::Component* screen) { return screen && screen->gameObject().activeSelf(); }

// The cast needs both enums to give the same device the same number. A kind added or reordered in
// one must be changed in the other too.
InputDeviceKind kindOf(engine::ControllerType type) {
  return static_cast<InputDeviceKind>(static_cast<int>(type));
}
}  // namespace

// This is the kind assumed until a device reports. SetControllerType compares against it, so a
// first report of the same kind counts as no change and raises no event.
UIManager::UIManager()
    : CurrentControllerType(engine::Application::isMobilePlatform() ? InputDeviceKind::Touch
                                                                    : InputDeviceKind::Joystick) {}

void UIManager::Fields(engine::FieldIO& io) {
  io.Field("fpsCounterTemplate", fpsCounterTemplate);
  io.Field("controlMapperTemplate", controlMapperTemplate);
  io.Field("hudTemplate", hudTemplate);
  io.Field("pauseTemplate", pauseTemplate);
  io.Field("optionsTemplate", optionsTemplate);
  io.Field("skinsScreenTemplate", skinsScreenTemplate);
  io.Field("achievementScreenTemplate", achievementScreenTemplate);
  io.Field("fadeScreenTemplate", fadeScreenTemplate);
  io.Field("letterBoxTemplate", letterBoxTemplate);
  io.Field("debugTemplate", debugTemplate);
  io.Field("notificationsTemplate", notificationsTemplate);
  io.Field("skinReminderTemplate", skinReminderTemplate);
  io.Field("touchControllerTemplate", touchControllerTemplate);
  io.Field("saveIndicatorTemplate", saveIndicatorTemplate);
}

void UIManager::RegisterOperations(engine::OperationTable<UIManager>& ops) {
  ops.Add("ShowLetterBox", &UIManager::ShowLetterBox);
  ops.Add("HideLetterBox", &UIManager::HideLetterBox);
  ops.Add("ShowHUD", &UIManager::ShowHUD);
}

void UIManager::Awake() {
  // The duplicate leaves before it touches the instance or the hooks, so the first manager goes on
  // undisturbed. Its OnDestroy also returns at once, because the instance is not this object.
  if (instance && instance.get() != this) {
    engine::Log::Warning("A second UIManager was created; it removes itself", this);
    engine::World::Destroy(&gameObject());
    return;
  }
  instance = this;
  engine::World::DontDestroyOnLoad(&gameObject());
  inputModule = GetComponent<engine::UIInputModule>();
  if (!inputModule) engine::Log::Error("UIManager: no UI input module on the manager's object; mouse input is not switched", this);
  installHooks();
}

void UIManager::OnDestroy() {
  if (instance.get() != this) return;
  // The input handlers capture this object, so their subscriptions must not outlive it.
  subscriptions_.clear();
}

// The hooks go through the instance handle, so they fall silent once it is gone. The save
// manager lives on the game manager, which may come up after this object; InitUIManager sets
// its hook again.
void UIManager::installHooks() {
  // Each hook is assigned, not added to a list, so running this from both Awake and InitUIManager
  // still leaves one handler per hook.
  SettingsAppHooks& hooks = SettingsAppHooks::Installed();
  hooks.showTimer = [](bool show) {
    if (instance && instance->Hud) instance->Hud->ShowTimer(show);
  };
  hooks.setTouchJoystickFixed = [](bool left, bool isFixed) {
    if (instance) instance->SetTouchJoystickFixed(left, isFixed);
  };
  hooks.showFPSCounter = [](bool show) {
    if (instance) instance->ShowFPSCounter(show);
  };
  hooks.setScreenShakeEnabled = [](bool setEnabled) {
    if (instance) OptionsScreen::ApplyScreenShake(setEnabled);
  };
  // A touched checkpoint recounts the bots on the HUD.
  SavePoint::Hooks::Installed().showCollectedRobots = [](const std::vector<int>& collectedRobots,
                                                         const std::vector<int>& botsBefore) {
    // The address of the caller's list is passed on, so it is good only for the length of this
    // call and must not be kept.
    if (instance && instance->Hud) instance->Hud->SetCollectedRobots(collectedRobots, &botsBefore);
  };
  // With the on-screen controls the hook is thrown by pushing the aim stick, not by a button.
  InputData::Hooks::Installed().isUsingTouchController = [] {
    return instance && instance->IsUsingTouchController();
  };
  // With the keyboard and mouse the hero aims at the pointer.
  InputData::Hooks::Installed().isUsingMouse = [] { return instance && instance->IsUsingMouse(); };
  // Warps and cinematic triggers fade the screen and swap the HUD for the letterbox.
  LevelScreenHooks& screen = LevelScreenHooks::Installed();
  screen.transitionExit = [](float seconds, bool unscaled) {
    // Without a manager the caller still gets a sequence that lasts the requested seconds. Steps
    // chained behind the fade therefore still wait, although nothing is drawn.
    return instance ? instance->TransitionExit(seconds, unscaled) : engine::Tweens::NewSequence().AppendInterval(seconds);
  };
  screen.transitionEnter = [](float seconds, bool unscaled) {
    return instance ? instance->TransitionEnter(seconds, unscaled) : engine::Tweens::NewSequence().AppendInterval(seconds);
  };
  screen.showHUD = [](bool show) {
    if (instance) instance->ShowHUD(show);
  };
  screen.showLetterBox = [] {
    if (instance) instance->ShowLetterBox();
  };
  screen.hideLetterBox = [] {
    if (instance) instance->HideLetterBox();
  };
  if (GameManager::instance) {
    GameManager::instance->SaveManager.hooks.showSaveIndicator = [](float seconds) {
      if (instance) instance->ShowSaveIndicator(seconds);
    };
    GameManager::instance->SaveManager.hooks.showSaveFailed = [](const std::string& document, const std::string& reason) {
      // The message joins the document and the reason, so "slot" and "disk full" read "slot: disk
      // full". Before the notifications element exists the failure is not shown here.
      if (instance && instance->Notifications) instance->Notifications->Enqueue({}, "Could not save", document + ": " + reason);
    };
  }
}

void UIManager::InitUIManager() {
  // A second run would instantiate every element again and subscribe the handlers twice, so each
  // device change would be handled two times.
  if (initialized_) {
    engine::Log::Warning("InitUIManager called again; the UI is set up already", this);
    return;
  }
  initialized_ = true;
  installHooks();
  // The elements come first because the calls below act through their handles, and would silently
  // do nothing while those are empty. Input is subscribed after them, so the first device change
  // finds the screens in place.
  InitUIElements();
  ShowFPSCounter(false);
  HideAll();
  SetTouchControlMode(Velmora::TouchControllerMode::Default);
  subscribeInput();
  // Each scene brings its own camera rig, which takes the screen-shake choice as it comes up.
  std::function<void(const engine::Scene&)> loaded = [](const engine::Scene&) {
    // Without a game manager the choice comes from a default-constructed SettingsData.
    OptionsScreen::ApplyScreenShake(GameManager::instance ? GameManager::instance->Settings().ScreenShakeEnabled
                                                          : SettingsData().ScreenShakeEnabled);
  };
  subscriptions_.emplace_back(engine::SceneManager::Get().sceneLoaded, std::move(loaded));
}

void UIManager::subscribeInput() {
  engine::InputSystem* input = engine::InputSystem::Get();
  if (!input) {
    engine::Log::Warning("UIManager: no input system; controller changes are not followed", this);
    return;
  }
  // The active-controller event hands over the device itself, while the connection event carries
  // only its type, id and name. That is why OnControllerConnected has to look the device up.
  std::function<void(engine::Controller&)> changed = [this](engine::Controller& controller) {
    OnControllerChanged(&controller);
  };
  std::function<void(const engine::ControllerStatusChangedEventArgs&)> connected =
      [this](const engine::ControllerStatusChangedEventArgs& args) { OnControllerConnected(args); };
  subscriptions_.emplace_back(input->lastActiveControllerChanged(), std::move(changed));
  subscriptions_.emplace_back(input->controllerConnected(), std::move(connected));
}

engine::GameObject* UIManager::CreateCanvas(const std::string& name, engine::GameObject* parent) {
  engine::GameObject* object = engine::World::CreateGameObject(name);
  if (parent) object->transform().SetParent(&parent->transform(), false);
  object->SetLayer(k_UILayer);
  auto* rect = object->AddComponent<engine::RectTransform>();
  rect->pivot = {0.5f, 0.5f};
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {0.0f, 0.0f};
  auto* canvas = object->AddComponent<engine::Canvas>();
  canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
  canvas->referenceResolution = {1920.0f, 1080.0f};
  canvas->matchWidthOrHeight = 0.0f;
  canvas->referencePixelsPerUnit = 100.0f;
  return object;
}

// Reports a missing template and returns null, which componentOf and deactivate both accept, so
// the other elements are still made. The main canvas must exist before the first call, since it
// becomes the parent of each element.
engine::GameObject* UIManager::instantiateElement(const engine::Template& source, const char* what) {
  if (!source.valid()) {
    engine::Log::Error(
        std::string("UIManager: the ") + what + " template is missing; no " + what + " is made", this);
    return nullptr;
  }
  return engine::World::Instantiate(source, mainCanvasObject());
}

namespace {
template <class T>
T* componentOf(engine::GameObject* object, const char* what, const UIManager* context) {
  // Null stays quiet here because instantiateElement has already logged the missing template.
  if (!object) return nullptr;
  T* found = object->GetComponent<T>();
  // The object itself is searched before its children, so a component on the template's root wins
  // over one deeper down.
  if (!found) found = object->GetComponentInChildren<T>(true);
  if (!found)
    engine::Log::Error(std::string("UIManager: the ") + what + " template has no component of its type",
                       context);
  return found;
}

void deactivate(engine::GameObject* object) {
  if (object) object->SetActive(false);
}
}  // namespace

void UIManager::InitUIElements() {
  // The main canvas is made before anything else, because instantiateElement parents every element
  // to it.
  engine::GameObject* mainObject = CreateCanvas("MainCanvas", &gameObject());
  mainCanvas = mainObject->GetComponent<engine::Canvas>();
  // The game's own screens, the fade and the save indicator lie above every scene's canvas: a
  // menu opened from the title must cover it, and a fade must hide it.
  mainCanvas->sortingOrder = k_MainCanvasSortingOrder;
  DynamicCanvas = CreateCanvas("DynamicCanvas", mainObject)->GetComponent<engine::Canvas>();

  engine::GameObject* reminder = instantiateElement(skinReminderTemplate, "skin reminder");
  newSkinReminder = componentOf<SkinReminderUI>(reminder, "skin reminder", this);

  if (engine::GameObject* letterBox = instantiateElement(letterBoxTemplate, "letterbox")) {
    engine::Transform& bars = letterBox->transform();
    // The bars are told apart by position alone: child 0 is the top one and child 1 the bottom
    // one. With fewer than two children both handles stay empty, and showing or hiding the
    // letterbox does nothing.
    if (bars.childCount() >= 2) {
      letterBoxTop = bars.GetChild(0)->gameObject().GetComponent<engine::RectTransform>();
      letterBoxBottom = bars.GetChild(1)->gameObject().GetComponent<engine::RectTransform>();
    }
    if (!letterBoxTop || !letterBoxBottom) {
      engine::Log::Error(
          "UIManager: the letterbox template needs two bars with rect transforms as its first children",
          this);
    }
  }

  engine::GameObject* touch = instantiateElement(touchControllerTemplate, "touch controls");
  touchController = componentOf<Velmora::TouchUIController>(touch, "touch controls", this);
  // Deactivated only after its component has been looked up. The pause, options, remapping, skins
  // and achievements screens below follow the same order.
  deactivate(touch);

  // The HUD's object is not deactivated here as the menus are; HideAll turns it off through the
  // HUD's own Toggle.
  Hud = componentOf<HUDController>(instantiateElement(hudTemplate, "HUD"), "HUD", this);

  engine::GameObject* pause = instantiateElement(pauseTemplate, "pause screen");
  pauseScreen = componentOf<PauseScreen>(pause, "pause screen", this);
  deactivate(pause);
  engine::GameObject* options = instantiateElement(optionsTemplate, "options screen");
  optionsScreen = componentOf<OptionsScreen>(options, "options screen", this);
  deactivate(options);
  engine::GameObject* mapper = instantiateElement(controlMapperTemplate, "control remapping screen");
  controlMapper = componentOf<ControlMapper>(mapper, "control remapping screen", this);
  deactivate(mapper);
  engine::GameObject* skins = instantiateElement(skinsScreenTemplate, "skins screen");
  skinsScreen = componentOf<SkinsScreen>(skins, "skins screen", this);
  deactivate(skins);
  engine::GameObject* achievements = instantiateElement(achievementScreenTemplate, "achievements screen");
  achievementScreen = componentOf<AchievementScreen>(achievements, "achievements screen", this);
  deactivate(achievements);

  if (engine::GameObject* fade = instantiateElement(fadeScreenTemplate, "fade panel")) {
    fadeScreen = componentOf<engine::CanvasGroup>(fade, "fade panel", this);
    if (fadeScreen) {
      // The panel starts transparent and lets pointer input through. startFade is what turns its
      // blocking on and off afterwards.
      fadeScreen->alpha = 0.0f;
      fadeScreen->blocksRaycasts = false;
    }
  }

  Notifications = componentOf<NotificationsController>(
      instantiateElement(notificationsTemplate, "notifications"), "notifications", this);

  // The object is kept instead of a component, since ShowFPSCounter only switches it on and off.
  if (engine::GameObject* counter = instantiateElement(fpsCounterTemplate, "frame counter"))
    fpsCounter = counter;

  if (engine::GameObject* indicator = instantiateElement(saveIndicatorTemplate, "save indicator")) {
    saveIndicator = componentOf<engine::CanvasGroup>(indicator, "save indicator", this);
    if (saveIndicator) {
      saveIndicator->alpha = 0.0f;
      saveIndicatorRect = saveIndicator->GetComponent<engine::RectTransform>();
      // Taken before any punch has changed the scale. ShowSaveIndicator goes back to this value
      // when it cuts a punch short; reading the scale at that moment would make the icon drift in
      // size.
      saveIndicatorRestScale_ = saveIndicator->transform().localScale();
    }
  }

  // In other builds the template is not instantiated and debugMenu stays empty.
  if (engine::Application::isDebugBuild()) {
    debugMenu = componentOf<Velmora::DebugMenuController>(instantiateElement(debugTemplate, "debug menu"),
                                                          "debug menu", this);
  }

  // The bars' and the indicator's rectangles are read before the first frame lays them out.
  if (engine::UISystem* ui = engine::UISystem::Get()) ui->Layout();
}

// Null until InitUIElements has made the canvas.
engine::GameObject* UIManager::mainCanvasObject() const {
  return mainCanvas ? &mainCanvas->gameObject() : nullptr;
}

engine::GameObject* UIManager::fadeScreenObject() const {
  return fadeScreen ? &fadeScreen->gameObject() : nullptr;
}

engine::GameObject* UIManager::saveIndicatorObject() const {
  return saveIndicator ? &saveIndicator->gameObject() : nullptr;
}

void UIManager::ShowHUD(bool show) {
  if (Hud) Hud->Toggle(show);
}

void UIManager::ShowFPSCounter(bool show) {
  if (fpsCounter) fpsCounter->SetActive(show);
}

void UIManager::TogglePauseMenu(bool toggleOpen) {
  if (!pauseScreen) return;
  if (toggleOpen) {
    // The object was deactivated when it was made, so opening switches it on before enabling the
    // screen. Closing only calls SetEnabled(false) and does not touch the object's active state
    // here.
    pauseScreen->gameObject().SetActive(true);
    pauseScreen->SetEnabled(true);
  } else {
    pauseScreen->SetEnabled(false);
  }
}

void UIManager::ToggleOptionsMenu(bool toggleOpen, bool sendOnCloseEvent) {
  if (!optionsScreen) return;
  // The event goes out only if the options are really open, and before they are switched off.
  // Closing a menu that is already closed is therefore not announced, even with sendOnCloseEvent
  // set.
  if (!toggleOpen && sendOnCloseEvent && isActive(optionsScreen.get())) OnOptionsClosed.Invoke();
  // Checked again because a listener of the event above may have destroyed the screen.
  if (optionsScreen) optionsScreen->gameObject().SetActive(toggleOpen);
}

void UIManager::ToggleControllerMenu(bool toggleOpen) {
  if (controlMapper) controlMapper->gameObject().SetActive(toggleOpen);
}

void UIManager::ToggleSkinsMenu(bool toggleOpen) {
  if (skinsScreen) skinsScreen->gameObject().SetActive(toggleOpen);
}

void UIManager::ToggleAchievementMenu(bool toggleOpen) {
  if (achievementScreen) achievementScreen->gameObject().SetActive(toggleOpen);
}

void UIManager::CloseAllMenus() {
  // This has to be asked before the toggles below switch the screens off, or the settings would
  // never be saved. The skins and achievements screens do not cause a save.
  if (isActive(optionsScreen.get()) || isActive(controlMapper.get())) {
    if (GameManager::instance) {
      GameManager::instance->SaveManager.SaveSettings();
    } else {
      engine::Log::Error("CloseAllMenus: no game manager, so the settings are not saved", this);
    }
  }
  // Listeners waiting for the options to close are told here, unlike in HideAll, which passes
  // false.
  ToggleOptionsMenu(false, true);
  ToggleControllerMenu(false);
  ToggleSkinsMenu(false);
  ToggleAchievementMenu(false);
  if (pauseScreen) pauseScreen->SetEnabled(false);
}

// The quiet reset used during setup: it saves no settings and raises no options-closed event. It
// also puts away the HUD and the letterbox, which CloseAllMenus leaves alone.
void UIManager::HideAll() {
  ToggleControllerMenu(false);
  ToggleOptionsMenu(false, false);
  ToggleSkinsMenu(false);
  ToggleAchievementMenu(false);
  if (pauseScreen) pauseScreen->SetEnabled(false);
  if (Hud) Hud->Toggle(false);
  HideLetterBox();
}

// Builds the fade as one sequence: block pointer input, move the alpha, then unblock if asked. The
// caller gets the same sequence that fadeTween_ keeps, so a later fade will complete it early
// along with anything chained to it.
engine::Sequence UIManager::startFade(float to, float transitionTime, bool timescaleIndependant,
                                      bool unblockAtEnd) {
  // A new fade takes over from one still running: the old one jumps to its end (so whoever waits
  // on it goes on), and the new one starts from there. Two fades writing the alpha side by side
  // could leave the screen covered and blocking after the later fade-in has finished.
  engine::TweenHandle previous = fadeTween_;
  // The member is emptied before the old fade is completed, so callbacks run by that completion do
  // not find the finished fade still listed as running.
  fadeTween_ = {};
  previous.Kill(true);

  engine::Sequence sequence = engine::Tweens::NewSequence();
  engine::CanvasGroup* group = fadeScreen.get();
  if (!group) {
    engine::Log::Error("UIManager: no fade panel; the screen is not faded", this);
    // The returned sequence is empty: callers can still chain to it, but the transition time is
    // not part of it.
    return sequence;
  }
  engine::Ref<engine::CanvasGroup> ref(group);
  // Blocking is a step of the sequence, so it begins when the sequence runs. It covers fades in
  // both directions, which keeps clicks from reaching buttons under a half-covered screen.
  sequence.AppendCallback([ref] {
    if (ref) ref->blocksRaycasts = true;
  });
  sequence.Append(groupAlphaTo(*group, to, transitionTime));
  if (unblockAtEnd) {
    sequence.AppendCallback([ref] {
      if (ref) ref->blocksRaycasts = false;
    });
  }
  // Unscaled time lets a fade finish while the game is paused with a time scale of 0.
  sequence.SetUpdate(timescaleIndependant ? engine::UpdateMode::Unscaled : engine::UpdateMode::Scaled);
  sequence.SetOwner(*group);
  fadeTween_ = sequence;
  return sequence;
}

// Ends at alpha 1 with the panel still blocking, so a covered screen takes no clicks.
// TransitionEnter's last step lifts the block once the alpha is back at 0.
engine::Sequence UIManager::TransitionExit(float transitionTime, bool timescaleIndependant) {
  return startFade(1.0f, transitionTime, timescaleIndependant, false);
}

engine::Sequence UIManager::TransitionEnter(float transitionTime, bool timescaleIndependant) {
  return startFade(0.0f, transitionTime, timescaleIndependant, true);
}

// Position 0 is where both bars are in view.
void UIManager::ShowLetterBox() {
  if (!letterBoxTop || !letterBoxBottom) return;
  moveBar(*letterBoxTop, 0.0f, letterBoxTopTween_);
  moveBar(*letterBoxBottom, 0.0f, letterBoxBottomTween_);
}

void UIManager::HideLetterBox() {
  if (!letterBoxTop || !letterBoxBottom) return;
  // Each bar moves outwards by its own height. With bars 120 high, the top one goes to 120 and the
  // bottom one to -120. The height is read now, so the bars must have been laid out;
  // InitUIElements runs a layout for that reason.
  moveBar(*letterBoxTop, letterBoxTop->rect().height, letterBoxTopTween_);
  moveBar(*letterBoxBottom, -letterBoxBottom->rect().height, letterBoxBottomTween_);
}

// The handle is passed by reference so that the caller's member ends up with the new tween. The
// old slide is stopped where it is, and the new one starts from there, so showing and hiding in
// quick succession does not make a bar jump.
void UIManager::moveBar(engine::RectTransform& bar, float y, engine::TweenHandle& running) {
  running.Kill();
  running = anchoredYTo(bar, y, k_LetterBoxSeconds);
  running.SetEase(engine::Ease::InOutSine);
}

// The icon fades in for half a second, stays for the given duration and fades out for another
// half. A duration of 2 takes 3 seconds in all, with a punch of 1 second.
void UIManager::ShowSaveIndicator(float duration) {
  engine::CanvasGroup* group = saveIndicator.get();
  if (!group) return;
  // A save during the last one's sequence restarts it from the icon's present alpha and its rest
  // scale; two sequences side by side would hide the icon early and leave a punch half-done.
  if (saveIndicatorTween_.IsActive()) {
    saveIndicatorTween_.Kill();
    group->transform().SetLocalScale(saveIndicatorRestScale_);
  }
  engine::Sequence sequence = engine::Tweens::NewSequence();
  sequence.Append(groupAlphaTo(*group, 1.0f, k_SaveIndicatorFadeSeconds));
  sequence.AppendInterval(duration);
  engine::TweenHandle punch =
      engine::Tweens::PunchScale(group->transform(), {0.25f, 0.25f, 0.25f}, duration * 0.5f, 1, 1.0f);
  sequence.Join(punch);
  sequence.Append(groupAlphaTo(*group, 0.0f, k_SaveIndicatorFadeSeconds));
  // A save made while the time scale is 0 still shows its icon and hides it again.
  sequence.SetUpdate(engine::UpdateMode::Unscaled);
  sequence.SetOwner(*group);
  saveIndicatorTween_ = sequence;
}

void UIManager::ToggleSkinReminder(bool toggleOn) {
  if (newSkinReminder) newSkinReminder->Toggle(toggleOn);
}

void UIManager::SetControllerType(InputDeviceKind newControllerType) {
  if (newControllerType == CurrentControllerType) return;
  // A switch between two kinds that both count as mouse kinds is no change: the stored kind stays
  // as it was and no event is raised.
  if (IsMouseKind(newControllerType) && IsMouseKind(CurrentControllerType)) return;
  // Every change ends on the touch kind: the on-screen controls carry the game from here on.
  CurrentControllerType = InputDeviceKind::Touch;
  engine::EventSystem* events = engine::EventSystem::current();
  if (engine::UIInputModule* module = inputModule.get()) module->SetAllowMouseInput(false);
  ShowCursor(false);
  if (events) events->SetSelectedGameObject(nullptr);
  ShowTouchControls(true);
  // activeInHierarchy is asked as well, because a screen under an inactive parent still has its
  // own switch on. An open remapping screen is left through its own Close instead of just being
  // switched off.
  if (isActive(controlMapper.get()) && controlMapper->gameObject().activeInHierarchy())
    controlMapper->Close();
  // Listeners get the stored kind, not the argument. They run last, so the cursor, the selection
  // and the on-screen controls are already settled when they react.
  OnControllerTypeChanged.Invoke(CurrentControllerType);
}

void UIManager::OnControllerChanged(engine::Controller* controller) {
  if (!controller) return;
  const InputDeviceKind kind = kindOf(controller->type());
  if (kind != CurrentControllerType) SetControllerType(kind);
}

void UIManager::OnControllerConnected(const engine::ControllerStatusChangedEventArgs& args) {
  const InputDeviceKind kind = kindOf(args.controllerType);
  if (kind == CurrentControllerType) return;
  // These defaults go into the log line when the device cannot be found by its type and id. The
  // switch of kind below happens either way.
  std::string guid = engine::Guid().ToString();
  std::string hardware;
  if (engine::InputSystem* input = engine::InputSystem::Get()) {
    if (engine::Controller* controller = input->GetController(args.controllerType, args.controllerId)) {
      guid = controller->hardwareTypeGuid().ToString();
      hardware = controller->hardwareIdentifier();
    }
  }
  engine::Log::Info("Controller connected: " + args.name + " - " +
                    std::string(engine::ControllerTypeName(args.controllerType)) + " - " +
                    std::to_string(args.controllerId) + " - " + guid + " - " + hardware);
  SetControllerType(kind);
}

void UIManager::EnableKeyboardMouse(bool /*setEnabled*/) {
  engine::InputSystem* input = engine::InputSystem::Get();
  if (!input) return;
  input->SetKeyboardEnabled(false);
  input->SetMouseEnabled(false);
  if (engine::InputPlayer* player = input->GetPlayer(InputConsts::Player::Player0)) {
    player->SetHasKeyboard(false);
    player->SetHasMouse(false);
  }
}

// Asking for the cursor is not enough, as it appears only while the mouse is in use. The
// visibility is then read back, so the hover is cleared both after a request to hide and after a
// refused request to show.
void UIManager::ShowCursor(bool showCursor) {
  engine::Cursor::SetVisible(showCursor && IsUsingMouse());
  if (!engine::Cursor::visible()) ForceUnHoverUI();
}

// Sends a pointer exit to the ButtonEvents on whatever lies under the mouse, so that a button does
// not stay highlighted once the cursor is hidden.
void UIManager::ForceUnHoverUI() {
  engine::UISystem* ui = engine::UISystem::Get();
  engine::InputSystem* input = engine::InputSystem::Get();
  if (!ui || !input) return;
  const engine::Vector2 position{input->mouse().x(), input->mouse().y()};
  // The hits are copied into Refs first, since an exit handler may destroy objects later in the
  // list. Each one is checked again before use.
  std::vector<engine::Ref<engine::GameObject>> hits;
  for (const engine::RaycastResult& hit : ui->RaycastAll(position)) {
    if (hit.gameObject) hits.emplace_back(hit.gameObject);
  }
  engine::PointerEventData data;
  data.pointerId = engine::EventSystem::k_MousePointerId;
  data.position = position;
  for (const auto& hit : hits) {
    engine::GameObject* object = hit.get();
    if (!object) continue;
    std::vector<ButtonEvents*> handlers;
    object->GetComponents<ButtonEvents>(handlers);
    // The handlers of one object are held as Refs for the same reason: the first may remove the
    // second.
    std::vector<engine::Ref<ButtonEvents>> live(handlers.begin(), handlers.end());
    for (const auto& handler : live) {
      if (handler) handler->OnPointerExit(&data);
    }
  }
}

void UIManager::SetCursorLocked(bool setLocked) { engine::Cursor::SetConfined(setLocked); }

void UIManager::ShowTouchControls(bool showControls) {
  if (!touchController) return;
  // Without a game manager the game counts as being in a menu, so the controls stay hidden. The
  // state is read only during this call, so the method has to be called again after the state
  // changes.
  const bool inMenu = !GameManager::instance || GameManager::instance->GameState == GameState::InMenu;
  touchController->gameObject().SetActive(showControls && IsUsingTouchController() && !inMenu);
}

void UIManager::SetTouchControlMode(Velmora::TouchControllerMode mode) {
  if (touchController) touchController->SetTouchControlMode(mode);
}

// A call made before the touch controls exist is dropped, not remembered for later.
void UIManager::SetTouchJoystickFixed(bool isLeftJoystick, bool isFixed) {
  if (touchController) touchController->SetTouchJoystickFixed(isLeftJoystick, isFixed);
}

void UIManager::SetFirstSelected(engine::Selectable* select) {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return;
  // Where keys and pads start again once a pointer has left nothing selected.
  if (select) events->SetFirstSelectedGameObject(&select->gameObject());
  // With a mouse nothing is kept selected. The starting point set above still remains for a later
  // switch to keys or a pad.
  if (IsUsingMouse()) {
    events->SetSelectedGameObject(nullptr);
    return;
  }
  if (!select) {
    engine::Log::Warning("SetFirstSelected: no widget given; the selection is left as it is", this);
    return;
  }
  // Selecting can run handlers that destroy the widget, so it is checked again before each further
  // step.
  engine::Ref<engine::Selectable> widget(select);
  events->SetSelectedGameObject(&select->gameObject());
  if (widget) widget->Select();
  if (widget) {
    // OnSelect is called here with null event data, so the select handlers on these widgets must
    // accept null.
    engine::ExecuteEvents::Execute<engine::ISelectHandler>(
        &widget->gameObject(), [](engine::ISelectHandler& handler) { handler.OnSelect(nullptr); });
  }
}

void UIManager::ScrollRectToTarget(engine::RectTransform* target, engine::RectTransform* contentPanel,
                                   engine::ScrollRect* scrollRect) {
  // Only a joystick needs the list to follow the selection.
  if (!IsUsingJoystick()) return;
  if (!target || !contentPanel || !scrollRect) return;
  // A target outside the content has no meaningful position within it.
  if (!target->transform().IsChildOf(contentPanel->transform())) return;
  const float height = contentPanel->rect().height;
  // An empty list has nowhere to scroll; dividing by its height would give no position at all.
  if (!(height > 0.0f)) return;
  const engine::Vector2 local = contentPanel->InverseTransformPointFrom(*target, {0.0f, 0.0f});
  // Turns the target's distance below the content's origin into a share of the height. With a
  // height of 1000 and a local y of -300, n is 0.3 and the list scrolls to 0.7, because the scroll
  // position counts the other way. The clamp keeps targets beyond the ends within 0 to 1.
  float n = std::clamp(-local.y / height, 0.0f, 1.0f);
  // A target 50 down in 1000 gives 0.05, which becomes 0 and scrolls to position 1; one at 950
  // gives 0.95, which becomes 1 and scrolls to 0.
  if (n <= k_ScrollTop) n = 0.0f;
  if (n >= k_ScrollBottom) n = 1.0f;
  engine::Ref<engine::ScrollRect> ref(scrollRect);
  // Quick moves through a list would otherwise leave several tweens writing the same scroll
  // position.
  scrollTween_.Kill();
  scrollTween_ = engine::Tweens::To([ref] { return ref ? ref->verticalNormalizedPosition() : 0.0f; },
                                    [ref](float value) {
                                      if (ref) ref->SetVerticalNormalizedPosition(value);
                                    },
                                    1.0f - n, k_ScrollSeconds);
  scrollTween_.SetOwner(*scrollRect);
  // Lists in a menu keep scrolling while the time scale is 0.
  scrollTween_.SetUpdate(engine::UpdateMode::Unscaled);
  scrollTween_.SetEase(engine::Ease::OutSine);
}

// Sets the cursor directly instead of through ShowCursor, so no pointer exits are sent to the UI.
void UIManager::OnBeforeSplashScreen() { engine::Cursor::SetVisible(false); }

ENGINE_REGISTER_COMPONENT(UIManager);
