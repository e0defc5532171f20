#pragma once

#include <string>
#include <vector>

#include "engine/ui/UIInputModule.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/input/ControllerStatusChangedEventArgs.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "services/TouchControllerMode.h"
#include "ui/HUDController.h"
#include "ui/InputDeviceKind.h"
#include "ui/NotificationsController.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Controller;
class GameObject;
class RectTransform;
class ScrollRect;
class Selectable;
}  // namespace engine

namespace Velmora {
class TouchUIController;
class DebugMenuController;
}  // namespace Velmora

class PauseScreen;
class OptionsScreen;
class ControlMapper;
class SkinsScreen;
class AchievementScreen;
class SkinReminderUI;

// The persistent root of the user interface: one per run, kept across scene loads. It builds the
// overlay canvases, makes one instance of every global screen from its templates, and is the one
// way the rest of the game opens and closes menus, fades the screen, shows the letterbox and the
// save indicator, tracks the input kind, and shows the cursor and the touch controls.
class UIManager : public engine::Component {
 public:
  static engine::Ref<UIManager> instance;

  // Templates, each instantiated once by InitUIElements.
  engine::Template fpsCounterTemplate;
  engine::Template controlMapperTemplate;
  engine::Template hudTemplate;
  engine::Template pauseTemplate;
  engine::Template optionsTemplate;
  engine::Template skinsScreenTemplate;
  engine::Template achievementScreenTemplate;
  engine::Template fadeScreenTemplate;  // a full-screen panel with a canvas group
  engine::Template letterBoxTemplate;   // child 0 the top bar, child 1 the bottom bar
  engine::Template debugTemplate;       // debug builds only
  engine::Template notificationsTemplate;
  engine::Template skinReminderTemplate;
  engine::Template touchControllerTemplate;
  engine::Template saveIndicatorTemplate;  // a panel with a canvas group

  engine::Ref<HUDController> Hud;
  engine::Ref<NotificationsController> Notifications;

  // Raised when an open options screen is closed with the close event asked for.
  engine::Event<> OnOptionsClosed;
  // Raised by SetControllerType with the kind now in force.
  engine::Event<InputDeviceKind> OnControllerTypeChanged;

  // The current input kind: Touch on mobile platforms from the start, Joystick elsewhere.
  InputDeviceKind CurrentControllerType;
  // The child canvas run-time markers are placed on (drawn below everything else).
  engine::Ref<engine::Canvas> DynamicCanvas;

  UIManager();

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<UIManager>& ops);
  void Awake() override;
  void OnDestroy() override;

  bool IsUsingTouchController() const { return CurrentControllerType == InputDeviceKind::Touch; }
  bool IsUsingMouse() const { return IsMouseKind(CurrentControllerType); }
  bool IsUsingJoystick() const { return CurrentControllerType == InputDeviceKind::Joystick; }

  // Once, from the game's initialisation.
  void InitUIManager();

  void ShowHUD(bool show);
  void ShowFPSCounter(bool show);
  // Opening activates the pause object and enables its component; closing only disables the
  // component, and the screen deactivates its own object when its exit has played.
  void TogglePauseMenu(bool toggleOpen);
  void ToggleOptionsMenu(bool toggleOpen, bool sendOnCloseEvent);
  void ToggleControllerMenu(bool toggleOpen);
  void ToggleSkinsMenu(bool toggleOpen);
  void ToggleAchievementMenu(bool toggleOpen);
  // On resume: saves the settings first when the options or remapping screen was open.
  void CloseAllMenus();
  // At death, reset and start-up: closes everything, saves nothing, raises nothing.
  void HideAll();

  // Fades to and from opaque; the returned sequence can be awaited or given a callback.
  engine::Sequence TransitionExit(float transitionTime, bool timescaleIndependant);
  engine::Sequence TransitionEnter(float transitionTime, bool timescaleIndependant);

  void ShowLetterBox();
  void HideLetterBox();
  // Fades the save icon in, holds it for duration seconds with a punch, fades it out; unscaled.
  void ShowSaveIndicator(float duration);
  void ToggleSkinReminder(bool toggleOn);

  void SetControllerType(InputDeviceKind newControllerType);
  void OnControllerConnected(const engine::ControllerStatusChangedEventArgs& args);
  void OnControllerChanged(engine::Controller* controller);
  // Switches keyboard and mouse off, whatever setEnabled says.
  void EnableKeyboardMouse(bool setEnabled);

  void ShowCursor(bool showCursor);
  static void ForceUnHoverUI();
  void SetCursorLocked(bool setLocked);

  void ShowTouchControls(bool showControls);
  void SetTouchControlMode(Velmora::TouchControllerMode mode);
  void SetTouchJoystickFixed(bool isLeftJoystick, bool isFixed);

  void SetFirstSelected(engine::Selectable* select);
  // Keeps a selected row of a scroll list in view (joystick only).
  void ScrollRectToTarget(engine::RectTransform* target, engine::RectTransform* contentPanel,
                          engine::ScrollRect* scrollRect);

  // Once at application start, before the splash screen: hides the cursor.
  static void OnBeforeSplashScreen();

  // The screens' objects, for the screens and tests that need to reach them.
  engine::GameObject* mainCanvasObject() const;
  engine::GameObject* fadeScreenObject() const;
  engine::GameObject* saveIndicatorObject() const;
  engine::RectTransform* letterBoxTopRect() const { return letterBoxTop.get(); }
  engine::RectTransform* letterBoxBottomRect() const { return letterBoxBottom.get(); }

 protected:
  engine::Ref<PauseScreen> pauseScreen;
  engine::Ref<OptionsScreen> optionsScreen;
  engine::Ref<SkinsScreen> skinsScreen;
  engine::Ref<AchievementScreen> achievementScreen;
  engine::Ref<ControlMapper> controlMapper;

 private:
  void InitUIElements();
  engine::GameObject* CreateCanvas(const std::string& name, engine::GameObject* parent);
  engine::GameObject* instantiateElement(const engine::Template& source, const char* what);
  void installHooks();
  void subscribeInput();
  engine::Sequence startFade(float to, float transitionTime, bool timescaleIndependant, bool unblockAtEnd);
  void moveBar(engine::RectTransform& bar, float y, engine::TweenHandle& running);

  engine::Ref<engine::Canvas> mainCanvas;
  engine::Ref<engine::UIInputModule> inputModule;  // the UI input module on the manager's object
  engine::Ref<engine::CanvasGroup> fadeScreen;
  engine::Ref<engine::GameObject> fpsCounter;
  engine::Ref<engine::RectTransform> letterBoxTop;
  engine::Ref<engine::RectTransform> letterBoxBottom;
  engine::Ref<SkinReminderUI> newSkinReminder;
  engine::Ref<Velmora::TouchUIController> touchController;
  engine::Ref<engine::CanvasGroup> saveIndicator;
  engine::Ref<engine::RectTransform> saveIndicatorRect;
  engine::Ref<Velmora::DebugMenuController> debugMenu;

  engine::TweenHandle fadeTween_;
  engine::TweenHandle letterBoxTopTween_;
  engine::TweenHandle letterBoxBottomTween_;
  engine::TweenHandle saveIndicatorTween_;
  engine::TweenHandle scrollTween_;
  engine::Vector3 saveIndicatorRestScale_{1.0f, 1.0f, 1.0f};
  bool initialized_ = false;
  std::vector<engine::Subscription> subscriptions_;
};
