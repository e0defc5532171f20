/*
 * Ties the widgets of the options menu to the live SettingsData held by the save manager. Awake
 * connects the sliders, selects and back button once, and each enabling runs init, which fills the
 * widgets from the stored values. A change then goes through a handler that updates the running
 * game where there is something to update and writes the field in memory. Nothing reaches storage
 * until CloseOptionsMenu calls SaveSettings, except the vertical sync and resolution choices,
 * which go straight to Preferences. Handlers that write settings get them from settings(), which
 * gives null before they are loaded, and the change is then dropped.
 */
#include "ui/OptionsScreen.h"

#include <charconv>
#include <cmath>

#include "engine/camera/CameraShake.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/files/Preferences.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/StringDatabase.h"
#include "engine/core/World.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "flow/Managers/AudioManager.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Model/SettingsData.h"
#include "foundation/Util/BasicUtils.h"
#include "ui/UIManager.h"
#include "ui/Widgets/SelectUI.h"

namespace {

void setShown(engine::Component* component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}

// Switches the widget to explicit links, but a null neighbour leaves that direction's link as it
// was. This lets init change one direction without clearing the other.
void setNavigation(engine::Selectable* from, engine::Selectable* up, engine::Selectable* down) {
  if (!from) return;
  from->navigation.mode = engine::Navigation::Mode::Explicit;
  if (up) from->navigation.selectOnUp = up;
  if (down) from->navigation.selectOnDown = down;
}

}  // namespace

float OptionsScreen::RoundVolume(float vol) {
  // nearbyint rounds in the default mode, ties to even: 0.25 gives 0.2 and 0.35 gives 0.4.
  const float tenths = std::nearbyint(vol * 10.0f);
  return tenths * 0.1f;
}

// to_chars ignores the locale, so the decimal separator is a point in every language. A tiny
// negative such as -0.04 prints as "-0.0", and the last line drops that sign.
std::string OptionsScreen::VolumeText(float volume) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, volume, std::chars_format::fixed, 1);
  std::string text(buffer, result.ptr);
  return text == "-0.0" ? "0.0" : text;
}

void OptionsScreen::Fields(engine::FieldIO& io) {
  io.Field("MasterVolSlider", MasterVolSlider);
  io.Field("MasterVolValue", MasterVolValue);
  io.Field("MusicVolSlider", MusicVolSlider);
  io.Field("MusicVolValue", MusicVolValue);
  io.Field("SFXVolSlider", SFXVolSlider);
  io.Field("SFXVolValue", SFXVolValue);
  io.Field("audioDeviceSelect", audioDeviceSelect);
  io.Field("videoPanel", videoPanel);
  io.Field("fpsCounterToggle", fpsCounterToggle);
  io.Field("vSyncToggle", vSyncToggle);
  io.Field("fullScreenToggle", fullScreenToggle);
  io.Field("resolutionSelect", resolutionSelect);
  io.Field("timerToggle", timerToggle);
  io.Field("languageSelect", languageSelect);
  io.Field("ControllerRumbleToggle", ControllerRumbleToggle);
  io.Field("ScreenshakeToggle", ScreenshakeToggle);
  io.Field("controlsButton", controlsButton);
  io.Field("touchJoystickLeftFixedToggle", touchJoystickLeftFixedToggle);
  io.Field("touchJoystickRightFixedToggle", touchJoystickRightFixedToggle);
  io.Field("firstSelectedButton", firstSelectedButton);
  io.Field("contentPanel", contentPanel);
  io.Field("scrollRect", scrollRect);
  io.Field("backButton", backButton);
}

// The volume, language, resolution and audio driver handlers are absent here because Awake
// connects them in code.
void OptionsScreen::RegisterOperations(engine::OperationTable<OptionsScreen>& ops) {
  ops.Add("ToggleTimer", &OptionsScreen::ToggleTimer);
  ops.Add("SetControllerRumble", &OptionsScreen::SetControllerRumble);
  ops.Add("SetScreenShake", &OptionsScreen::SetScreenShake);
  ops.Add("SetLeftTouchJoystickFixed", &OptionsScreen::SetLeftTouchJoystickFixed);
  ops.Add("SetRightTouchJoystickFixed", &OptionsScreen::SetRightTouchJoystickFixed);
  ops.Add("OpenControlMapper", &OptionsScreen::OpenControlMapper);
  ops.Add("CloseOptionsMenu", &OptionsScreen::CloseOptionsMenu);
  ops.Add("ToggleFPSCounter", &OptionsScreen::ToggleFPSCounter);
  ops.Add("SetVSync", &OptionsScreen::SetVSync);
  ops.Add("SetFullscreen", &OptionsScreen::SetFullscreen);
}

// The listener captures this as a plain pointer, so it must not outlive the screen. The id is kept
// next to a Ref to the slider so that OnDestroy can remove exactly this listener.
void OptionsScreen::wireSlider(engine::Slider* slider, void (OptionsScreen::*handler)(float)) {
  if (!slider) return;
  const auto id = slider->onValueChanged.Subscribe([this, handler](float value) { (this->*handler)(value); });
  sliderSubscriptions_.emplace_back(engine::Ref<engine::Slider>(slider), id);
}

// No id is kept for a select, which is why OnDestroy clears all of its listeners, including those
// that others may have added.
void OptionsScreen::wireSelect(SelectUI* select, void (OptionsScreen::*handler)(int)) {
  if (!select) return;
  select->onValueChanged.AddListener([this, handler](int value) { (this->*handler)(value); });
}

void OptionsScreen::Awake() {
  // Without a provider the list stays empty, and SetResolution then refuses every index.
  if (BasicUtils::displayResolutionsProvider) resolutions = BasicUtils::displayResolutionsProvider();
  wireSlider(MasterVolSlider.get(), &OptionsScreen::SetMasterVol);
  wireSlider(MusicVolSlider.get(), &OptionsScreen::SetMusicVol);
  wireSlider(SFXVolSlider.get(), &OptionsScreen::SetSFXVol);
  wireSelect(languageSelect.get(), &OptionsScreen::SetLanguage);
  wireSelect(resolutionSelect.get(), &OptionsScreen::SetResolution);
  wireSelect(audioDeviceSelect.get(), &OptionsScreen::SetAudioDriver);
  if (engine::Button* back = backButton.get()) back->onClick.AddListener([this](bool) { CloseOptionsMenu(); });
}

void OptionsScreen::OnEnable() { init(); }

// Runs at each enabling and so must bear repetition: it sets values and links again but adds no
// listeners. It needs loaded settings and returns before touching a widget when there are none.
void OptionsScreen::init() {
  GameManager* manager = GameManager::instance.get();
  if (!manager || !manager->SaveManager.CurrentSettings) {
    engine::Log::Warning("OptionsScreen: the settings are not loaded yet; the options show nothing", this);
    return;
  }
  const SettingsData& stored = *manager->SaveManager.CurrentSettings;

  // Video.
  if (engine::GameObject* video = videoPanel.get()) video->SetActive(false);
  // The video panel is hidden, so up from the first slider leads to the language select instead of
  // into the panel.
  setNavigation(MasterVolSlider.get(), languageSelect.get(), MusicVolSlider.get());

  // Audio.
  struct Row {
    engine::Slider* slider;
    engine::Text* value;
    float stored;
  };
  // Each row copies its stored volume before the first SetValue, so a slider handler that writes
  // the settings during the loop cannot alter a row still to come.
  for (const Row& row : {Row{MasterVolSlider.get(), MasterVolValue.get(), stored.MasterVolume},
                         Row{MusicVolSlider.get(), MusicVolValue.get(), stored.MusicVolume},
                         Row{SFXVolSlider.get(), SFXVolValue.get(), stored.SFXVolume}}) {
    if (!row.slider) continue;
    row.slider->SetValue(row.stored);
    // The label is written here as well as in the handler, from the value the slider holds after
    // SetValue, so it is right even if the slider reports no change.
    if (row.value) row.value->SetText(VolumeText(row.slider->value()));
  }
  setShown(audioDeviceSelect.get(), false);
  // The audio device select is hidden, so the last slider and the first button are linked straight
  // to each other around it. The null below keeps the button's own link downwards.
  setNavigation(SFXVolSlider.get(), MusicVolSlider.get(), firstSelectedButton.get());
  setNavigation(firstSelectedButton.get(), SFXVolSlider.get(), nullptr);

  // Gameplay.
  UIManager* ui = UIManager::instance.get();
  // On-screen sticks and the control mapping button exclude each other: touch shows the two stick
  // toggles, and any other input, or no UIManager, shows the button.
  const bool touch = ui && ui->IsUsingTouchController();
  setShown(controlsButton.get(), !touch);
  setShown(touchJoystickLeftFixedToggle.get(), touch);
  setShown(touchJoystickRightFixedToggle.get(), touch);
  if (touch) {
    if (engine::Toggle* left = touchJoystickLeftFixedToggle.get()) left->SetIsOn(stored.LeftJoystickFixed);
    if (engine::Toggle* right = touchJoystickRightFixedToggle.get()) right->SetIsOn(stored.RightJoystickFixed);
  }
  if (engine::Toggle* timer = timerToggle.get()) timer->SetIsOn(stored.ShowTimer);
  if (engine::Toggle* rumble = ControllerRumbleToggle.get()) rumble->SetIsOn(stored.RumbleEnabled);
  if (engine::Toggle* shake = ScreenshakeToggle.get()) shake->SetIsOn(stored.ScreenShakeEnabled);

  if (SelectUI* language = languageSelect.get()) {
    engine::LocalizationSettings& locales = engine::LocalizationSettings::Instance();
    const std::vector<engine::Locale>& available = locales.AvailableLocales();
    std::vector<std::string> names;
    // Stays 0, the first language, when no locale is selected or the selected one is not in the
    // list.
    int selected = 0;
    for (std::size_t i = 0; i < available.size(); ++i) {
      names.push_back(engine::StringDatabase::Instance().LocaleDisplayName(available[i].code));
      if (locales.SelectedLocale() && *locales.SelectedLocale() == available[i]) selected = static_cast<int>(i);
    }
    // The old options go first, or each enabling would add the languages again. Names are added in
    // the order of AvailableLocales, because SetLanguage uses the select's index in that same
    // list.
    language->ClearOptions();
    language->AddOptions(names);
    language->SetValue(selected);
  }

  // Where the list starts. A pointer that opened the menu leaves no highlight (the first key or
  // pad press brings it); a pad or key press gets the first widget selected on the next frame,
  // so the press that opened the menu cannot also press it.
  if (engine::ScrollRect* scroll = scrollRect.get()) scroll->SetVerticalNormalizedPosition(1.0f);
  engine::EventSystem* events = engine::EventSystem::current();
  if (events && firstSelectedButton) {
    events->SetFirstSelectedGameObject(&firstSelectedButton->gameObject());
    events->SetSelectedGameObject(nullptr);
  }
  engine::InputSystem* input = engine::InputSystem::Get();
  engine::InputPlayer* player = input ? input->GetPlayer(engine::EventSystem::k_InputPlayerId) : nullptr;
  // True only when the submit button went down in this very frame, which is how a key or pad
  // opening is told from a pointer.
  selectNextFrame_ = player && player->GetButtonDown(engine::EventSystem::k_SubmitAction);
}

void OptionsScreen::Update() {
  if (!selectNextFrame_) return;
  selectNextFrame_ = false;
  engine::EventSystem* events = engine::EventSystem::current();
  UIManager* ui = UIManager::instance.get();
  // Something may have been selected since init cleared the selection, and that choice is kept.
  if (events && ui && !events->currentSelectedGameObject()) ui->SetFirstSelected(firstSelectedButton.get());
}

void OptionsScreen::OnDestroy() {
  // A slider that went first took its listeners with it.
  for (auto& [slider, id] : sliderSubscriptions_) {
    if (slider) slider->onValueChanged.Unsubscribe(id);
  }
  sliderSubscriptions_.clear();
  if (engine::Button* back = backButton.get()) back->onClick.RemoveAllListeners();
  for (SelectUI* select : {languageSelect.get(), resolutionSelect.get(), audioDeviceSelect.get()}) {
    if (select) select->onValueChanged.RemoveAllListeners();
  }
}

void OptionsScreen::OnCancel(engine::BaseEventData*) { CloseOptionsMenu(); }

// Hands the selected widget's rect to the UIManager so that the list follows the selection when
// the player moves through it without a pointer.
void OptionsScreen::OnSelect(engine::BaseEventData*) {
  // The row comes from the selection: widgets pass their select events up, some without data.
  engine::EventSystem* events = engine::EventSystem::current();
  engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  UIManager* ui = UIManager::instance.get();
  if (!selected || !ui) return;
  ui->ScrollRectToTarget(selected->GetComponent<engine::RectTransform>(), contentPanel.get(), scrollRect.get());
}

// Gives a pointer into the save manager's own settings, not a copy, so a write through it is what
// SaveSettings later finds. It is fetched anew for each change and not kept.
SettingsData* OptionsScreen::settings() {
  GameManager* manager = GameManager::instance.get();
  if (manager && manager->SaveManager.CurrentSettings) return &*manager->SaveManager.CurrentSettings;
  // Warns once for each screen object, because one drag of a slider can bring many changes.
  if (!warnedNoSettings_) {
    engine::Log::Warning("OptionsScreen: a change before the settings were loaded is ignored", this);
    warnedNoSettings_ = true;
  }
  return nullptr;
}

// Shared path of the three volume handlers: round, apply, show, store. The label, the mixer and
// the stored field all get the same rounded number, so a slider at 0.34 is heard, shown and kept
// as 0.3. Without settings nothing is applied, and the value comes back unrounded.
float OptionsScreen::applyVolume(float vol, engine::Text* valueText, void (*apply)(float),
                                 float SettingsData::*field) {
  SettingsData* current = settings();
  if (!current) return vol;
  const float v = RoundVolume(vol);
  apply(v);
  if (valueText) valueText->SetText(VolumeText(v));
  current->*field = v;
  return v;
}

void OptionsScreen::SetMasterVol(float vol) {
  // apply is a plain function pointer, so the lambda can capture nothing and looks the manager up
  // itself. With no AudioManager the volume is still shown and stored.
  applyVolume(vol, MasterVolValue.get(), [](float v) {
    if (AudioManager* audio = AudioManager::instance.get()) audio->SetMasterVolume(v);
  }, &SettingsData::MasterVolume);
}

void OptionsScreen::SetMusicVol(float vol) {
  applyVolume(vol, MusicVolValue.get(), [](float v) {
    if (AudioManager* audio = AudioManager::instance.get()) audio->SetMusicVolume(v);
  }, &SettingsData::MusicVolume);
}

void OptionsScreen::SetSFXVol(float vol) {
  applyVolume(vol, SFXVolValue.get(), [](float v) {
    if (AudioManager* audio = AudioManager::instance.get()) audio->SetSFXVolume(v);
  }, &SettingsData::SFXVolume);
}

// The setting is stored even when there is no HUD to show or hide the timer on.
void OptionsScreen::ToggleTimer(bool show) {
  SettingsData* current = settings();
  if (!current) return;
  if (UIManager* ui = UIManager::instance.get(); ui && ui->Hud) ui->Hud->ShowTimer(show);
  current->ShowTimer = show;
}

// Only stores the choice; unlike the screen shake, nothing in the running game is touched here.
void OptionsScreen::SetControllerRumble(bool setEnabled) {
  if (SettingsData* current = settings()) current->RumbleEnabled = setEnabled;
}

void OptionsScreen::SetScreenShake(bool setEnabled) {
  SettingsData* current = settings();
  if (!current) return;
  ApplyScreenShake(setEnabled);
  current->ScreenShakeEnabled = setEnabled;
}

// Works on the camera shakes that exist at the time of the call and leaves the settings alone, so
// it can also be used to apply a stored value. A shake created later is not reached by this call.
void OptionsScreen::ApplyScreenShake(bool setEnabled) {
  for (engine::CameraShake* shake : engine::World::FindObjectsOfType<engine::CameraShake>(true)) {
    shake->SetEnabled(setEnabled);
  }
}

// The index counts in AvailableLocales, the order in which init filled the select. An index
// outside it is logged and the language stays as it is.
void OptionsScreen::SetLanguage(int languageIndex) {
  engine::LocalizationSettings& locales = engine::LocalizationSettings::Instance();
  const std::vector<engine::Locale>& available = locales.AvailableLocales();
  if (languageIndex < 0 || static_cast<std::size_t>(languageIndex) >= available.size()) {
    engine::Log::Error("OptionsScreen: there is no language " + std::to_string(languageIndex), this);
    return;
  }
  const engine::Locale chosen = available[static_cast<std::size_t>(languageIndex)];
  // Choosing the current language does nothing, which also covers a change raised by init setting
  // the select to it.
  if (locales.SelectedLocale() && *locales.SelectedLocale() == chosen) return;
  locales.SetSelectedLocale(chosen);
}

// The first argument of SetTouchJoystickFixed picks the stick: true here for the left, false in
// the handler for the right.
void OptionsScreen::SetLeftTouchJoystickFixed(bool isFixed) {
  SettingsData* current = settings();
  if (!current) return;
  current->LeftJoystickFixed = isFixed;
  if (UIManager* ui = UIManager::instance.get()) ui->SetTouchJoystickFixed(true, isFixed);
}

void OptionsScreen::SetRightTouchJoystickFixed(bool isFixed) {
  SettingsData* current = settings();
  if (!current) return;
  current->RightJoystickFixed = isFixed;
  if (UIManager* ui = UIManager::instance.get()) ui->SetTouchJoystickFixed(false, isFixed);
}

// Hides the options without going through CloseOptionsMenu, so this path neither saves the
// settings nor opens the pause menu.
void OptionsScreen::OpenControlMapper() {
  UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  ui->ToggleOptionsMenu(false, false);
  ui->ToggleControllerMenu(true);
}

void OptionsScreen::CloseOptionsMenu() {
  // The back button and the cancel event both lead here. Once the menu is hidden a further call
  // stops at this line and does not save or open the pause menu again.
  if (!gameObject().activeInHierarchy()) return;
  UIManager* ui = UIManager::instance.get();
  if (ui) ui->ToggleOptionsMenu(false, true);
  GameManager* manager = GameManager::instance.get();
  if (!manager) return;
  // Reached even without a UIManager, so the changes are saved although no menu could be switched.
  manager->SaveManager.SaveSettings();
  // The pause menu comes back only in the hub or in a level; in any other state the options just
  // close.
  const bool playing = manager->GameState == GameState::InHub || manager->GameState == GameState::InLevel;
  if (ui && playing) ui->TogglePauseMenu(true);
}

void OptionsScreen::ToggleFPSCounter(bool show) {
  SettingsData* current = settings();
  if (!current) return;
  if (UIManager* ui = UIManager::instance.get()) ui->ShowFPSCounter(show);
  current->ShowFPS = show;
}

void OptionsScreen::SetVSync(bool setEnabled) {
  // The renderer takes its swap interval when the window is made; the choice is kept for then.
  const int count = setEnabled ? 1 : 0;
  engine::Preferences::SetInt(k_VSyncKey, count);
}

// Takes an index into the list fetched in Awake and stores the index, not the width and height, so
// its meaning depends on the order of that list.
void OptionsScreen::SetResolution(int resolutionIndex) {
  if (resolutionIndex < 0 || static_cast<std::size_t>(resolutionIndex) >= resolutions.size()) {
    engine::Log::Warning("OptionsScreen: there is no display resolution " + std::to_string(resolutionIndex), this);
    return;
  }
  engine::Preferences::SetInt(k_ResolutionKey, resolutionIndex);
}

void OptionsScreen::SetFullscreen(bool /*isFullScreen*/) { initResultionDropdown(BasicUtils::GetResolutionIndex()); }

// Fills the select in the order of resolutions, so that the index it reports is the one
// SetResolution expects. An entry of 1920 and 1080 reads "1920 x 1080". With no resolutions the
// select is left untouched.
void OptionsScreen::initResultionDropdown(int resolutionIndex) {
  SelectUI* select = resolutionSelect.get();
  if (!select || resolutions.empty()) return;
  std::vector<std::string> names;
  for (const auto& [width, height] : resolutions) names.push_back(std::to_string(width) + " x " + std::to_string(height));
  select->ClearOptions();
  select->AddOptions(names);
  select->SetValue(resolutionIndex);
}

void OptionsScreen::SetAudioDriver(int driverIndex) {
  engine::Log::Info("OptionsScreen: the audio output stays on its current driver (asked for " +
                        std::to_string(driverIndex) + ")",
                    this);
}

ENGINE_REGISTER_COMPONENT(OptionsScreen);
