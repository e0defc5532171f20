#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/ui/ICancelHandler.h"
#include "engine/ui/ISelectHandler.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class Selectable;
class Slider;
class Text;
class Toggle;
}  // namespace engine

class SelectUI;
class SettingsData;

// The options menu, opened from the pause menu and from the title: the three volumes, the level
// timer, rumble, screen shake, the language, and either the two touch-stick switches (touch) or
// the way into control remapping (other kinds). Every change lands in the settings at once; the
// settings are written when the menu closes. While no settings have been loaded it shows and
// changes nothing, so nothing can write over settings that only failed to load.
class OptionsScreen : public engine::Component, public engine::ICancelHandler, public engine::ISelectHandler {
 public:
  static constexpr const char* k_VSyncKey = "Velmora Settings VSync";
  static constexpr const char* k_ResolutionKey = "Velmora Settings Resolution";

  // Sound.
  engine::Ref<engine::Slider> MasterVolSlider;
  engine::Ref<engine::Text> MasterVolValue;
  engine::Ref<engine::Slider> MusicVolSlider;
  engine::Ref<engine::Text> MusicVolValue;
  engine::Ref<engine::Slider> SFXVolSlider;
  engine::Ref<engine::Text> SFXVolValue;
  engine::Ref<SelectUI> audioDeviceSelect;
  // Video: kept hidden; its handlers stay bound.
  engine::Ref<engine::GameObject> videoPanel;
  engine::Ref<engine::Toggle> fpsCounterToggle;
  engine::Ref<engine::Toggle> vSyncToggle;
  engine::Ref<engine::Toggle> fullScreenToggle;
  engine::Ref<SelectUI> resolutionSelect;
  engine::Ref<engine::Toggle> timerToggle;
  // Gameplay.
  engine::Ref<SelectUI> languageSelect;
  engine::Ref<engine::Toggle> ControllerRumbleToggle;
  engine::Ref<engine::Toggle> ScreenshakeToggle;
  engine::Ref<engine::Button> controlsButton;
  engine::Ref<engine::Toggle> touchJoystickLeftFixedToggle;
  engine::Ref<engine::Toggle> touchJoystickRightFixedToggle;
  engine::Ref<engine::Selectable> firstSelectedButton;
  engine::Ref<engine::RectTransform> contentPanel;
  engine::Ref<engine::ScrollRect> scrollRect;
  // The button that closes the menu (the first widget selected).
  engine::Ref<engine::Button> backButton;

  // The display's resolutions, read when created.
  std::vector<std::pair<int, int>> resolutions;

  // The volume a slider value stands for: tenths, halves to the even tenth.
  static float RoundVolume(float vol);
  // One decimal and a point, whatever the C locale.
  static std::string VolumeText(float volume);

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<OptionsScreen>& ops);
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  void OnCancel(engine::BaseEventData* eventData) override;
  void OnSelect(engine::BaseEventData* eventData) override;

  void SetMasterVol(float vol);
  void SetMusicVol(float vol);
  void SetSFXVol(float vol);
  void ToggleTimer(bool show);
  void SetControllerRumble(bool setEnabled);
  void SetScreenShake(bool setEnabled);
  void SetLanguage(int languageIndex);
  void SetLeftTouchJoystickFixed(bool isFixed);
  void SetRightTouchJoystickFixed(bool isFixed);
  void OpenControlMapper();
  void CloseOptionsMenu();
  void ToggleFPSCounter(bool show);
  void SetVSync(bool setEnabled);
  void SetResolution(int resolutionIndex);
  void SetFullscreen(bool isFullScreen);
  void SetAudioDriver(int driverIndex);

  // Switches the shake of every camera rig in the scenes on or off.
  static void ApplyScreenShake(bool setEnabled);

 private:
  void init();
  void initResultionDropdown(int resolutionIndex);
  // The settings to change, or none (logged once) while none are loaded.
  SettingsData* settings();
  float applyVolume(float vol, engine::Text* valueText, void (*apply)(float), float SettingsData::*field);
  void wireSlider(engine::Slider* slider, void (OptionsScreen::*handler)(float));
  void wireSelect(SelectUI* select, void (OptionsScreen::*handler)(int));

  bool warnedNoSettings_ = false;
  bool selectNextFrame_ = false;
  std::vector<std::pair<engine::Ref<engine::Slider>, engine::Event<float>::Id>> sliderSubscriptions_;
};
