/*
 * Runs a text whose message contains an action token and checks that the token becomes a glyph,
 * and when the text is drawn again. A temporary content directory mirrors the shipped one and adds
 * a string table in two languages and a template. The fixture points the content path there,
 * installs the input system and selects English. The test then changes the language, the touch
 * binding and the controller in use in turn, and waits frame by frame for the text to follow.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/files/Paths.h"
#include "engine/input/ControllerMap.h"
#include "engine/input/GamepadElement.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchElement.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/StringDatabase.h"
#include "engine/text/Text.h"
#include "foundation/Util/InputConsts.h"
#include "tests/support/ScopedGlobals.h"
#include "tests/support/ScopedTestDirectory.h"
#include "ui/SetTextSpritesOnActivate.h"

namespace {

namespace fs = std::filesystem;

// The shipped content with one more string table, whose message names an action, and a
// template of a text that shows it.
class PromptContent {
 public:
  // Top-level entries are linked whole, except the two directories that receive new files. Writing
  // through a linked directory would put the test's files into the shipped content.
  PromptContent() : dir_("velmora-prompt") {
    const fs::path real = engine::Paths::ContentPath();
    for (const auto& entry : fs::directory_iterator(real)) {
      if (entry.path().filename() != "locales" && entry.path().filename() != "templates") {
        fs::create_directory_symlink(entry.path(), dir_.path() / entry.path().filename());
      }
    }
    // These two get files of their own beside the shipped ones.
    for (const char* sub : {"locales", "templates"}) {
      for (const auto& entry : fs::recursive_directory_iterator(real / sub)) {
        // The path below the content root is kept, so locales/en/X.json becomes a link at the same
        // relative place in the temporary directory.
        const fs::path mirrored = dir_.path() / fs::relative(entry.path(), real);
        if (entry.is_directory()) {
          fs::create_directories(mirrored);
        } else {
          fs::create_directories(mirrored.parent_path());
          fs::create_symlink(entry.path(), mirrored);
        }
      }
    }
    // The names written here must not match a mirrored file: its link would be followed and the
    // shipped file overwritten.
    write("locales/en/Prompt-Strings.json", R"({"PAUSE_HINT": "Press {Pause} to pause"})");
    write("locales/fr/Prompt-Strings.json", R"({"PAUSE_HINT": "Touchez {Pause} pour la pause"})");
    write("templates/Test/Prompt.json", R"({"root": {"name": "Prompt", "components": [
        {"type": "Text", "richText": true},
        {"type": "SetTextSpritesOnActivate", "spriteAsset": "UI/ControllerGlyphSprites",
         "messageString": {"table": "Prompt-Strings", "entry": "PAUSE_HINT"}}]}})");
  }
  std::string path() const { return dir_.path().string(); }

 private:
  // Parent directories are made first because an output stream does not create them. The temporary
  // stream closes at the end of its statement, so the file is complete on return.
  void write(const std::string& relative, const std::string& text) {
    fs::create_directories((dir_.path() / relative).parent_path());
    std::ofstream(dir_.path() / relative) << text;
  }
  testsupport::ScopedTestDirectory dir_;
};

class SetTextSpritesOnActivateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::Engine>();
    engine::InputSystem::Options options;
    options.keyboardAsGamepad = false;
    options.mouseAsTouch = false;
    input_ = &engine::InputSystem::Install(*engine_, options);
    auto& locales = engine::LocalizationSettings::Instance();
    // The string database is a singleton that outlives the engine, so it is cleared before the
    // locales are loaded from this test's content directory, and again in TearDown.
    engine::StringDatabase::Instance().ClearCache();
    engine::StringDatabase::Instance().LoadLocales(locales);
    locales.SetSelectedLocale(*locales.FindLocale("en"));
  }
  void TearDown() override {
    engine_.reset();
    engine::StringDatabase::Instance().ClearCache();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(1.0 / 60.0);
  }
  // Gives the text up to 300 frames, five seconds at 60 a second, and stops at the first match. A
  // final comparison decides the result, so a match on the last frame still counts.
  bool WaitFor(engine::Text& text, const std::string& expected) {
    for (int i = 0; i < 300 && text.text() != expected; ++i) Frames(1);
    return text.text() == expected;
  }

  // The declaration order matters: contentDirectory_ is initialised from content_'s path, and
  // destruction runs in reverse, so the path is let go before the directory behind it.
  PromptContent content_;
  testsupport::ScopedContentDirectory contentDirectory_{content_.path()};
  testsupport::ScopedLocalization localization_;
  std::unique_ptr<engine::Engine> engine_;
  engine::InputSystem* input_ = nullptr;
};

TEST_F(SetTextSpritesOnActivateTest, ShowsTheMessageWithGlyphsAndRedrawsForTheLanguageAndTheController) {
  engine::GameObject* prompt = engine::World::Instantiate(engine::Template::Load("templates/Test/Prompt.json"));
  ASSERT_NE(prompt, nullptr);
  engine::Text* text = prompt->GetComponent<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(WaitFor(*text, "Press <sprite name=\"touch_menu\"> to pause")) << text->text();
  EXPECT_NE(text->spriteSet(), nullptr) << "the glyph pictures, given to a text that had none";

  auto& locales = engine::LocalizationSettings::Instance();
  locales.SetSelectedLocale(*locales.FindLocale("fr"));
  EXPECT_TRUE(WaitFor(*text, "Touchez <sprite name=\"touch_menu\"> pour la pause")) << text->text();

  // The touch controls' pause moves to another button; the text follows once the player picks
  // up another controller.
  engine::InputPlayer* player = input_->GetPlayer(InputConsts::Player::Player0);
  engine::ControllerMap* touch = player->GetMap(engine::ControllerType::Custom, input_->touchController().id(),
                                                InputConsts::Category::Default, 0);
  ASSERT_NE(touch, nullptr);
  // Each binding is copied into an assignment, changed to the new button and written back, so the
  // action stays Pause while its element changes.
  for (engine::ActionElementMap* b : touch->ElementMapsWithAction(InputConsts::Action::Pause)) {
    engine::ElementAssignment moved = b->ToElementAssignment();
    moved.elementIdentifierId = engine::TouchElement::Button1;
    ASSERT_TRUE(touch->ReplaceElementMap(moved, "Button 1"));
  }
  Frames(5);
  EXPECT_EQ(text->text(), "Touchez <sprite name=\"touch_menu\"> pour la pause") << "nothing told it yet";
  engine::Joystick& pad = input_->AddVirtualJoystick("Test Pad");
  // Pressing a button is what makes the pad the controller in use. The expected glyph is still a
  // touch one: the change of controller triggers the redraw, but the message keeps showing the
  // touch binding.
  pad.SetButton(engine::GamepadElement::ButtonSouth, true);
  Frames(1);
  pad.SetButton(engine::GamepadElement::ButtonSouth, false);
  EXPECT_TRUE(WaitFor(*text, "Touchez <sprite name=\"touch_button_1\"> pour la pause")) << text->text();
}

}  // namespace
