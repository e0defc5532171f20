#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Template.h"
#include "engine/input/AxisRange.h"
#include "engine/input/ControllerType.h"
#include "engine/input/InputMapper.h"
#include "engine/locale/LocalizedString.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/ICancelHandler.h"

namespace engine {
class ActionElementMap;
class Button;
class CanvasGroup;
class Controller;
class ControllerMap;
class GameObject;
class InputPlayer;
class Joystick;
class RectTransform;
class Routine;
class Selectable;
class SpriteSet;
class Text;
class Toggle;
struct InputAction;
struct ControllerStatusChangedEventArgs;
template <class T>
class OperationTable;
}  // namespace engine

// The screen on which the player binds the game's controls again, for a pad (joystick tab) or
// for the keyboard and mouse (keyboard tab). Each row shows its current binding as a glyph; a
// click listens for the next input (5 s at most) and binds it, with a few bindings refused so
// that pause, submit and quick reset never share a button. Closing saves the bindings.
class ControlMapper : public engine::Component, public engine::ICancelHandler {
 public:
  static constexpr int k_Layout = 0;
  static constexpr int k_UiCategory = 1;
  static constexpr float k_ListenTimeout = 5.0f;
  static constexpr float k_ListenDelay = 0.1f;     // real seconds between the click and listening
  static constexpr float k_WindowSeconds = 0.3f;   // the listen window's show and hide
  static constexpr float k_WindowRestScale = 0.75f;
  static constexpr float k_ToggleOffset = 64.0f;
  static constexpr float k_ToggleWidth = 300.0f;

  // One row: an action in one direction, its button, the glyph text inside it and, on full-axis
  // rows, the invert toggle.
  struct MappableButton {
    const engine::InputAction* Action = nullptr;
    engine::AxisRange ActionRange = engine::AxisRange::Full;
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Text> ButtonText;
    engine::Ref<engine::Toggle> InvertToggle;
    int bindingId = -1;  // the binding the row shows, -1 for none
  };
  // The binding a keyboard-tab listen replaces and the map that held it (either may be none).
  struct TargetMapping {
    engine::ControllerMap* ControllerMap = nullptr;
    engine::ActionElementMap* ActionElementMap = nullptr;
    int controllerMapId = -1;
    int actionId = -1;
  };

  engine::Template buttonTemplate;
  engine::Template toggleTemplate;
  engine::Template axisContainerTemplate;
  engine::Template textTemplate;
  engine::Ref<engine::CanvasGroup> keyboardTab;
  engine::Ref<engine::CanvasGroup> joystickTab;
  engine::Ref<engine::RectTransform> keyboardLabelGroup;
  engine::Ref<engine::RectTransform> keyboardButtonGroup;
  engine::Ref<engine::RectTransform> joystickLabelGroup;
  engine::Ref<engine::RectTransform> joystickButtonGroup;
  engine::Ref<engine::Toggle> joystickTabToggle;
  engine::Ref<engine::Toggle> keyboardTabToggle;
  engine::Ref<engine::CanvasGroup> assignWindowBG;
  engine::Ref<engine::RectTransform> assignWindowRect;
  engine::Ref<engine::Text> assignWindowText;
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::Text> controllerNameUIText;
  engine::LocalizedString invertAxisLocString;
  engine::LocalizedString assignButtonText;
  engine::LocalizedString assignJoystickText;
  engine::LocalizedString keyboardMouseLocString;
  std::string glyphSpriteAsset;  // the inline-sprite set the row glyphs are drawn from

  ControlMapper();
  ~ControlMapper() override;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<ControlMapper>& ops);
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnCancel(engine::BaseEventData* eventData) override;

  void Close();
  void RestoreDefaultControls();

  engine::InputPlayer* Player() const;
  bool HasJoysticks() const;
  bool HasKeyboard() const;
  engine::Joystick* LastUsedJoystick() const;

  const std::vector<MappableButton>& mappableButtons() const { return k_MappableButtons; }
  bool editingJoysticks() const { return editingJoysticks_; }
  bool isListening() const { return listening_; }
  engine::Selectable* firstJoystickButton() const;
  engine::Selectable* firstKeyboardButton() const;

 private:
  struct MapState {
    int mapId;
    bool enabled;
  };

  void createMappers();
  void buildRows();
  void clearColumn(engine::RectTransform* column);
  void addLabel(engine::RectTransform* column, const std::string& key);
  int addRow(engine::RectTransform* column, const engine::InputAction* action, engine::AxisRange range, bool withToggle);
  int addSplitPair(engine::RectTransform* column, const engine::InputAction* action);
  void setKeyboardNavigation(const std::vector<int>& rows);
  void setupTabs();
  void showTab(bool joysticks);
  void setTopNavigation();
  void redraw();
  void redrawRow(int index);
  void onRowClicked(int index);
  void listenOnJoystick(int index, const engine::ActionElementMap* binding);
  void listenOnKeyboard(int index, const engine::ActionElementMap* binding);
  engine::Routine listen(int index, bool joystick, int mapId, int mouseMapId, int replaceId);
  engine::Routine writeWindowText(std::string actionName, bool joystickAxisPrompt);
  void showWindow(bool show);
  void onInputMapped(const engine::InputMapper::InputMappedEventData& data);
  void onConflictFound(const engine::InputMapper::ConflictFoundEventData& data);
  void onStopped();
  void endListening();
  void stopAllMappers();
  void rememberMapStates();
  void restoreMapStates();
  void onControllerCountChanged();
  void onLastActiveChanged(engine::Controller& controller);
  engine::Routine loadGlyphSprites();
  engine::Routine redrawOnceGlyphsArrive();
  void applyGlyphSprites(engine::Text* text) const;
  engine::Selectable* rowSelectable(int index) const;

  std::unique_ptr<engine::InputMapper> k_InputMapperKeyboard;
  std::unique_ptr<engine::InputMapper> k_InputMapperMouse;
  std::unique_ptr<engine::InputMapper> k_InputMapperJoystick;
  std::vector<MappableButton> k_MappableButtons;
  std::map<int, engine::Event<bool>::Id> rowClickHandlers_;
  TargetMapping replaceTargetMapping;
  int firstJoystickRow_ = -1;
  int firstKeyboardRow_ = -1;
  bool editingJoysticks_ = false;
  bool listening_ = false;
  int listeningRow_ = -1;
  // The element just bound, while it may still be held: its press must not click a row again
  // once the menus listen to it.
  struct BoundElement {
    engine::ControllerType type = engine::ControllerType::Keyboard;
    int controllerId = -1;
    int elementIdentifierId = -1;
  };
  std::optional<BoundElement> justBound_;
  std::vector<MapState> mapStatesBeforeListening_;
  std::map<int, bool> categoriesBeforeListening_;
  engine::RoutineHandle listenRoutine_;
  engine::RoutineHandle windowTextRoutine_;
  engine::TweenHandle windowFade_;
  engine::TweenHandle windowScale_;
  std::shared_ptr<const engine::SpriteSet> glyphSprites_;
  std::vector<engine::Subscription> enabledSubscriptions_;
  engine::Event<bool>::Id backClick_ = 0;
  engine::Event<bool>::Id joystickToggleChange_ = 0;
  engine::Event<bool>::Id keyboardToggleChange_ = 0;
};
