/*
 * Drives the options menu with taps, pad presses and direct widget changes, and checks where each
 * change ends up: the settings in memory, the audio, the texts, the settings file and the camera
 * shake. Tests that start from the title's slot list must reach it first and then open the
 * options. A change acts in memory at once and goes to the file after the menu closes. One fixture
 * opens the menu with no settings loaded, where changes must be refused, and the last test works
 * over a paused level.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraShake.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/files/Preferences.h"
#include "engine/input/GamepadElement.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/LocalizedText.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "flow/Managers/AudioManager.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "foundation/Model/SettingsData.h"
#include "foundation/Util/BasicUtils.h"
#include "foundation/Util/CustomPlayerPrefLocaleSelector.h"
#include "tests/support/GameHarness.h"
#include "tests/ui/UIManagerFixture.h"
#include "ui/ControlMapper.h"
#include "ui/OptionsScreen.h"
#include "ui/PauseScreen.h"
#include "ui/TitleScreen/ButtonFileSelect.h"
#include "ui/TitleScreen/StartScreen.h"
#include "ui/UIManager.h"
#include "ui/Widgets/SelectUI.h"

namespace {

using engine::GamepadElement;

// The game booted to the title's slot list, where the options are one tap away.
class OptionsFromTheTitle : public ::testing::Test {
 protected:
  explicit OptionsFromTheTitle(bool mobile = true) : game(Options(mobile)) {}
  static testsupport::GameHarness::Options Options(bool mobile) {
    testsupport::GameHarness::Options options;
    options.mobile = mobile;
    return options;
  }

  // One press of South leads on to the slot list, and the wait lasts until the list takes input,
  // so that later taps count. It also asserts that the settings are loaded, because settings()
  // dereferences them unchecked. A failed assertion ends this helper, not the test that called it.
  void ReachTheSlotList() {
    ASSERT_TRUE(game.BootToTitle());
    title = engine::World::FindObjectOfType<StartScreen>();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(gm().SaveManager.CurrentSettings.has_value());
    game.TapPad(GamepadElement::ButtonSouth);
    ASSERT_TRUE(game.RunUntil([this] { return title->saveManagementGroup->interactable; }, 120));
  }
  void OpenOptions() {
    Tap(*engine::GameObject::Find("OptionsButton"));
    ASSERT_TRUE(options().gameObject().activeInHierarchy());
  }

  GameManager& gm() { return *game.game(); }
  // The search includes inactive objects, so the screen is found while it is closed too.
  OptionsScreen& options() { return *game.ui()->mainCanvasObject()->GetComponentInChildren<OptionsScreen>(true); }
  const SettingsData& settings() { return *gm().SaveManager.CurrentSettings; }
  engine::GameObject* Selected() { return engine::EventSystem::current()->currentSelectedGameObject(); }
  // A finger's tap on the middle of the object, through the event system.
  void Tap(engine::GameObject& target) {
    auto* rect = target.GetComponent<engine::RectTransform>();
    const engine::Vector2 at = engine::UISystem::LocalToScreen(*rect, rect->rect().center());
    constexpr int k_Finger = engine::EventSystem::k_FirstTouchPointerId + 5;
    engine::EventSystem* events = engine::EventSystem::current();
    // Press, release and removal each get a frame, so the event system sees the finger down and
    // then up as separate states. Removing the pointer at the end leaves its id free for the next
    // tap.
    events->InjectPointer(k_Finger, at, true);
    game.Frame();
    events->InjectPointer(k_Finger, at, false);
    game.Frame();
    events->RemovePointer(k_Finger);
    game.Frame();
  }
  // Up the list with the pad until the widget is selected.
  void PadUpTo(const engine::Component& widget) {
    if (!Selected()) game.TapPad(GamepadElement::DPadDown);  // the first press shows where the player is
    // Fourteen presses bound the walk, so a widget that cannot be reached ends in the failed
    // assertion below and not in an endless loop.
    for (int i = 0; i < 14 && Selected() != &widget.gameObject(); ++i) game.TapPad(GamepadElement::DPadUp);
    ASSERT_EQ(Selected(), &widget.gameObject()) << widget.gameObject().name << " cannot be reached with the pad";
  }
  // Reads the file anew on each call. A missing file gives no value, which the callers take as not
  // saved yet.
  std::optional<SettingsData> StoredSettings() {
    std::ifstream in(game.DataFile("settings.json"));
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return SettingsData::FromJson(text.str());
  }

  testsupport::GameHarness game;
  StartScreen* title = nullptr;
};

struct VolumeCase {
  float slider;
  float applied;
  const char* shown;
};

TEST_F(OptionsFromTheTitle, VolumesAreTakenToTenthsWithHalvesGoingToTheEvenTenth) {
  ReachTheSlotList();
  OpenOptions();
  // The value times ten goes to a whole number, halves to the even one: 0.25 is 2.5 and becomes 2,
  // 0.35 is 3.5 and becomes 4, 0.05 is 0.5 and becomes 0. Rounding halves up would give 0.3 for
  // the first and 0.1 for the last.
  const VolumeCase cases[] = {
      {0.25f, 0.2f, "0.2"}, {0.35f, 0.4f, "0.4"}, {0.45f, 0.4f, "0.4"}, {0.15f, 0.2f, "0.2"},
      {0.05f, 0.0f, "0.0"}, {0.7f, 0.7f, "0.7"},  {0.64f, 0.6f, "0.6"}, {1.0f, 1.0f, "1.0"},
  };
  // Pointers to the settings field and the audio getter let one loop run the same cases over the
  // three volumes. Each slider is tied to its own pair, so a slider wired to another volume would
  // fail.
  struct Row {
    const char* what;
    engine::Slider* slider;
    engine::Text* value;
    float SettingsData::*stored;
    float (AudioManager::*applied)() const;
  };
  OptionsScreen& screen = options();
  const Row rows[] = {
      {"master", screen.MasterVolSlider.get(), screen.MasterVolValue.get(), &SettingsData::MasterVolume,
       &AudioManager::MasterVolume},
      {"music", screen.MusicVolSlider.get(), screen.MusicVolValue.get(), &SettingsData::MusicVolume,
       &AudioManager::MusicVolume},
      {"effects", screen.SFXVolSlider.get(), screen.SFXVolValue.get(), &SettingsData::SFXVolume,
       &AudioManager::SFXVolume},
  };
  ASSERT_NE(AudioManager::instance.get(), nullptr);
  for (const Row& row : rows) {
    ASSERT_NE(row.slider, nullptr) << row.what;
    for (const VolumeCase& c : cases) {
      SCOPED_TRACE(std::string(row.what) + " at " + std::to_string(c.slider));
      row.slider->SetValue(c.slider);  // as a drag along the slider ends
      // No frame runs in between, so the setting, the audio and the text have to be updated within
      // SetValue.
      EXPECT_FLOAT_EQ(settings().*row.stored, c.applied);
      EXPECT_FLOAT_EQ((AudioManager::instance.get()->*row.applied)(), c.applied);
      EXPECT_EQ(row.value->text(), c.shown);
    }
  }
}

TEST_F(OptionsFromTheTitle, APadMoveOnAVolumeStepsItByATenth) {
  ReachTheSlotList();
  OpenOptions();
  PadUpTo(*options().SFXVolSlider);
  // Two steps of 0.1 down from 1.0 give 0.8. The master volume still at 1.0 shows that the presses
  // did not reach another slider.
  game.TapPad(GamepadElement::DPadLeft);
  game.TapPad(GamepadElement::DPadLeft);
  EXPECT_FLOAT_EQ(settings().SFXVolume, 0.8f);
  EXPECT_EQ(options().SFXVolValue->text(), "0.8");
  EXPECT_FLOAT_EQ(settings().MasterVolume, 1.0f);
}

TEST_F(OptionsFromTheTitle, ClosingSavesTheSettingsAndGivesTheTitleBackWithoutAPauseMenu) {
  ReachTheSlotList();
  int closed = 0;
  // The handler writes to the counter, so the subscription is declared after it and is destroyed
  // first.
  engine::Subscription closes(game.ui()->OnOptionsClosed, std::function<void()>([&] { ++closed; }));
  OpenOptions();
  EXPECT_FALSE(title->GetComponent<engine::CanvasGroup>()->interactable);
  PadUpTo(*options().timerToggle);
  game.TapPad(GamepadElement::ButtonSouth);
  EXPECT_TRUE(settings().ShowTimer);
  EXPECT_FALSE(StoredSettings().has_value() && StoredSettings()->ShowTimer) << "nothing is written before the close";

  game.TapPad(GamepadElement::ButtonEast);
  EXPECT_FALSE(options().gameObject().activeInHierarchy());
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(title->GetComponent<engine::CanvasGroup>()->interactable);
  PauseScreen* pause = game.ui()->mainCanvasObject()->GetComponentInChildren<PauseScreen>(true);
  EXPECT_FALSE(pause->isActiveAndEnabled()) << "no pause menu on the title";
  // The file is polled with a time limit because the write need not be finished when the menu has
  // gone.
  ASSERT_TRUE(game.RunUntilReal([this] { return StoredSettings() && StoredSettings()->ShowTimer; }, 10.0))
      << "the settings were written on the close";
}

TEST_F(OptionsFromTheTitle, ALanguageChangeRebindsEveryTextAndIsKeptForTheNextStart) {
  ReachTheSlotList();
  OpenOptions();
  SelectUI& language = *options().languageSelect;
  EXPECT_EQ(language.options, (std::vector<std::string>{"English", "Français"}));
  EXPECT_EQ(language.value(), 0);
  // One text inside the menu and one on the title behind it, so the change is checked beyond the
  // screen that made it.
  engine::LocalizedText* back = options().backButton->GetComponentInChildren<engine::LocalizedText>(true);
  engine::LocalizedText* slot = title->saveButtons[0]->filenameText->GetComponent<engine::LocalizedText>();
  EXPECT_EQ(back->CurrentText(), "Back");
  EXPECT_EQ(slot->CurrentText(), "New Game 1");

  PadUpTo(language);
  game.TapPad(GamepadElement::DPadRight);
  game.Frames(3);
  ASSERT_TRUE(engine::LocalizationSettings::Instance().SelectedLocale().has_value());
  EXPECT_EQ(engine::LocalizationSettings::Instance().SelectedLocale()->code, "fr");
  EXPECT_EQ(language.selectionText->text(), "Français");
  EXPECT_EQ(back->CurrentText(), "Retour");
  EXPECT_EQ(slot->CurrentText(), "Nouvelle partie 1") << "the title behind the menu changes too";
  // French usage would write 1,0 with a comma; the volume text has to keep the point in both
  // languages.
  EXPECT_EQ(options().MasterVolValue->text(), "1.0") << "numbers keep their point";

  // The choice is stored, and the next start picks it before any other.
  EXPECT_EQ(engine::Preferences::GetString("selected-locale"), "fr");
  Velmora::CustomPlayerPrefLocaleSelector nextStart;
  std::optional<engine::Locale> startup =
      nextStart.GetStartupLocale(engine::LocalizationSettings::Instance().AvailableLocales());
  ASSERT_TRUE(startup.has_value());
  EXPECT_EQ(startup->code, "fr");
}

// Which of the stick switches and the controls entry the options offer depends on the input kind.
struct KindCase {
  const char* name;
  // The first flag is what the harness is told; the second is what the UI manager must then report
  // about touch.
  bool mobile;
  bool touch;
};
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class OptionsByKind : public OptionsFromTheTitle, public ::testing::WithParamInterface<KindCase> {
 protected:
  // The parameter is already available when the fixture is constructed, and it is needed that
  // early because the harness takes its options in its constructor.
  OptionsByKind() : OptionsFromTheTitle(GetParam().mobile) {}
};

TEST_P(OptionsByKind, TouchOffersTheStickSwitchesAndOtherKindsTheControlsEntry) {
  ASSERT_TRUE(game.BootToTitle());
  ASSERT_EQ(game.ui()->IsUsingTouchController(), GetParam().touch);
  game.ui()->ToggleOptionsMenu(true, true);
  OptionsScreen& screen = options();
  const bool touch = GetParam().touch;
  EXPECT_EQ(screen.touchJoystickLeftFixedToggle->gameObject().activeInHierarchy(), touch);
  EXPECT_EQ(screen.touchJoystickRightFixedToggle->gameObject().activeInHierarchy(), touch);
  EXPECT_EQ(screen.controlsButton->gameObject().activeInHierarchy(), !touch);
  EXPECT_FALSE(screen.videoPanel->activeInHierarchy());
  EXPECT_FALSE(screen.audioDeviceSelect->gameObject().activeInHierarchy());
  // Touch has no controls entry to follow, so that branch checks that the switches mirror the
  // settings and stops.
  if (touch) {
    EXPECT_EQ(screen.touchJoystickLeftFixedToggle->isOn(), settings().LeftJoystickFixed);
    EXPECT_EQ(screen.touchJoystickRightFixedToggle->isOn(), settings().RightJoystickFixed);
    return;
  }
  // The controls entry hands over to the remapping screen without the close event.
  int closed = 0;
  engine::Subscription closes(game.ui()->OnOptionsClosed, std::function<void()>([&] { ++closed; }));
  engine::EventSystem::current()->SetSelectedGameObject(&screen.controlsButton->gameObject());
  engine::EventSystem::current()->SendSubmit();
  EXPECT_FALSE(screen.gameObject().activeInHierarchy());
  // The menu is gone, yet the count is still 0: the player has moved on to the control mapper, so
  // listeners that wait for the options to close must not run yet.
  EXPECT_EQ(closed, 0);
  ControlMapper* mapper = game.ui()->mainCanvasObject()->GetComponentInChildren<ControlMapper>(true);
  ASSERT_NE(mapper, nullptr);
  EXPECT_TRUE(mapper->gameObject().activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Kinds, OptionsByKind,
                         ::testing::Values(KindCase{"PhoneTouch", true, true}, KindCase{"DesktopPad", false, false}),
                         [](const ::testing::TestParamInfo<KindCase>& c) { return std::string(c.param.name); });

// Before the settings document has been read the options show and change nothing, and closing
// them writes nothing over a document that may only have failed to load.
using OptionsBeforeTheSettingsLoad = UIManagerFixture;

TEST_F(OptionsBeforeTheSettingsLoad, ChangesAreIgnoredAndNothingIsWritten) {
  UIManager& manager = Boot(engine::Application::Platform::Mobile);
  ASSERT_FALSE(game_->SaveManager.CurrentSettings.has_value());
  engine::LogCapture log;
  manager.ToggleOptionsMenu(true, true);
  OptionsScreen* options = manager.mainCanvasObject()->GetComponentInChildren<OptionsScreen>(true);
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->languageSelect->options.empty()) << "nothing is filled";

  // With nothing loaded the handlers have to warn and leave the settings empty. Creating defaults
  // here would give the close something to write over the stored document.
  options->MasterVolSlider->SetValue(0.3f);
  options->timerToggle->SetIsOn(true);
  EXPECT_FALSE(game_->SaveManager.CurrentSettings.has_value());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "before the settings were loaded"));

  // Cancel on the back button still closes the menu, so the player is not stuck in it; the save is
  // skipped with a warning.
  engine::EventSystem::current()->SetSelectedGameObject(&options->backButton->gameObject());
  engine::EventSystem::current()->SendCancel();
  EXPECT_FALSE(options->gameObject().activeInHierarchy());
  EXPECT_FALSE(game_->SaveManager.CurrentSettings.has_value());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no settings loaded"));
}

}  // namespace

// The screen-shake switch reaches the camera rig of the scene being played, from the options
// opened over a paused level and from the settings applied at start-up.
TEST(OptionsInALevel, TheScreenShakeSwitchStopsTheCameraRigsShake) {
  testsupport::GameHarness game;
  ASSERT_TRUE(game.BootToTitle());
  game.Pad();
  game.Frame();
  GameManager& gm = *game.game();
  gm.SaveManager.NewGame(0);
  constexpr const char* k_Level = "scenes/01.02 Conveyor Chaos.json";
  gm.ClearCheckpointData(BasicUtils::GetSceneBuildIndexByPath(k_Level));
  ASSERT_TRUE(game.LoadAndSettle(k_Level));
  engine::CameraRig* rig = engine::CameraRig::Find();
  ASSERT_NE(rig, nullptr);
  auto* shake = rig->gameObject().AddComponent<engine::CameraShake>();
  game.RunFor(0.2);

  game.TapPad(GamepadElement::Start);
  ASSERT_TRUE(gm.GameIsPaused);
  game.RunFor(0.3);
  auto selected = [] { return engine::EventSystem::current()->currentSelectedGameObject(); };
  // At most eight steps down the pause menu. If the options entry is not found, South presses
  // something else and the check that the options are open fails.
  for (int i = 0; i < 8 && selected() != engine::GameObject::Find("OptionsButton"); ++i)
    game.TapPad(GamepadElement::DPadDown);
  game.TapPad(GamepadElement::ButtonSouth);
  OptionsScreen& options = *game.ui()->mainCanvasObject()->GetComponentInChildren<OptionsScreen>(true);
  ASSERT_TRUE(options.gameObject().activeInHierarchy());
  game.TapPad(GamepadElement::DPadUp);  // the first press shows where the player is
  for (int i = 0; i < 14 && selected() != &options.ScreenshakeToggle->gameObject(); ++i)
    game.TapPad(GamepadElement::DPadUp);
  ASSERT_EQ(selected(), &options.ScreenshakeToggle->gameObject());
  game.TapPad(GamepadElement::ButtonSouth);
  // The switch starts on, so one press turns it off. The setting, the component and the result of
  // Shake must then agree.
  EXPECT_FALSE(gm.SaveManager.CurrentSettings->ScreenShakeEnabled);
  EXPECT_FALSE(shake->enabled());
  EXPECT_FALSE(shake->Shake("SmallShake"));

  // A settings object is applied with no widget involved, so here the camera has to be reached
  // through ApplyToApp alone.
  SettingsData stored;
  stored.ScreenShakeEnabled = true;
  GameDataExtensionMethods::ApplyToApp(stored);
  EXPECT_TRUE(shake->enabled()) << "settings read at start-up reach the rig too";
}
