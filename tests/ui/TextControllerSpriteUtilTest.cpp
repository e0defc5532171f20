/*
 * Checks how action names and bindings turn into text markup for glyphs, using the shipped input
 * configuration and glyph sets. The fixture runs engine frames until the sets have loaded, because
 * every lookup here depends on them. One table feeds whole phrases through the token replacement,
 * which answers for the touch controller; another draws the first binding of an action on each
 * kind of controller. The remaining tests cover failed lookups, a player without touch controls,
 * the choice between mouse and keyboard, disabled maps and the escaping of key names.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/input/GamepadElement.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "foundation/Util/InputConsts.h"
#include "tests/support/CaseNames.h"
#include "ui/ControllerSpriteMap.h"
#include "ui/TextControllerSpriteUtil.h"

namespace {

using Action = InputConsts::Action;

// The input library with its shipped configuration and the shipped glyph sets loaded.
class GlyphText : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::Engine>();
    engine::InputSystem::Options options;
    options.keyboardAsGamepad = false;
    options.mouseAsTouch = false;
    input_ = &engine::InputSystem::Install(*engine_, options);
    // The sets must not be loaded yet, which also means that destroying the previous test's engine
    // has to unload them. Installing the input system is not enough to load them; the frames below
    // are.
    ASSERT_FALSE(ControllerSpriteMap::IsLoaded()) << "the sets load on first use";
    // Up to a deadline in real time: the files are read in the background, which a busy
    // machine can keep behind any fixed number of frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(ControllerSpriteMap::IsLoaded()) && std::chrono::steady_clock::now() < deadline) engine_->Frame(1.0 / 60.0);
    ASSERT_TRUE(ControllerSpriteMap::IsLoaded());
  }
  void TearDown() override { engine_.reset(); }

  engine::InputPlayer& Player() { return *input_->GetPlayer(InputConsts::Player::Player0); }
  const engine::InputAction& ActionOf(int id) { return *input_->GetAction(id); }
  // The first binding's markup, as the remapping screen draws a row.
  std::string FirstGlyph(const engine::Controller& controller, int actionId) {
    auto bindings = TextControllerSpriteUtil::GetBindings(Player(), controller, ActionOf(actionId));
    return bindings.empty() ? "no binding" : TextControllerSpriteUtil::GetSpriteForBinding(*bindings.front());
  }

  std::unique_ptr<engine::Engine> engine_;
  engine::InputSystem* input_ = nullptr;
};

struct TokenCase {
  const char* name;
  std::string phrase;
  std::string expected;
  std::string warning;  // a warning the replacement logs, if any
};
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }

// The loading fixture already derives from Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class GlyphTokens : public GlyphText, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(GlyphTokens, BecomeTheTouchControllersGlyphsOrStayAsWritten) {
  const TokenCase& c = GetParam();
  // The capture has to exist before the replacement runs in order to see what it logs.
  engine::LogCapture log;
  EXPECT_EQ(TextControllerSpriteUtil::GetSpritedString(c.phrase), c.expected);
  // A row with an empty warning leaves warnings unchecked. No row may log an error, even when its
  // token stays as written.
  if (!c.warning.empty()) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning)) << c.warning;
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
}

// Letters, underscores and spaces can form a token, while a hyphen or a missing brace prevents
// one. A well-formed token with an unknown name is kept and logs a warning; a malformed one is
// just text. In "{{Pause}}" the inner "{Pause}" is replaced and the outer braces remain.
INSTANTIATE_TEST_SUITE_P(
    Table, GlyphTokens,
    ::testing::Values(
        TokenCase{"a button action in a sentence", "Press {Pause} to stop", "Press <sprite name=\"touch_menu\"> to stop", ""},
        TokenCase{"a stick action shows the whole axis", "{Move_Horizontal} to run",
                  "<sprite name=\"touch_move_horizontal\"> to run", ""},
        TokenCase{"an action the touch controls lack gives its descriptive name", "Hold {Hook}", "Hold Grapple",
                  "ActionElementMap was not found for Hook on controller Touch Controller"},
        TokenCase{"several tokens left to right", "{Pause} or {Aim_Vertical}",
                  "<sprite name=\"touch_menu\"> or <sprite name=\"touch_aim_vertical\">", ""},
        TokenCase{"a token naming no action stays as written", "Press {Jump} now", "Press {Jump} now",
                  "names the action 'Jump'"},
        TokenCase{"white space makes part of a name", "{Move Horizontal}", "{Move Horizontal}",
                  "names the action 'Move Horizontal'"},
        TokenCase{"no braces", "Nothing to replace", "Nothing to replace", ""},
        TokenCase{"empty braces", "a {} b", "a {} b", ""},
        TokenCase{"a hyphen breaks a token", "{Quick-Reset}", "{Quick-Reset}", ""},
        TokenCase{"an unclosed brace", "{Pause and more", "{Pause and more", ""},
        TokenCase{"a doubled brace keeps the outer one", "{{Pause}}", "{<sprite name=\"touch_menu\">}", ""},
        TokenCase{"an empty phrase", "", "", ""}),
    testsupport::NameOfCase{});

// An action can be looked up by number or by name with the same result. Unlike an unknown token in
// a phrase, a failed direct lookup logs an error and returns no value.
TEST_F(GlyphText, LooksActionsUpByIdAndByNameAndLogsTheOnesItCannot) {
  EXPECT_EQ(TextControllerSpriteUtil::GetSpriteForAction(Action::Pause).value_or("nothing"), "<sprite name=\"touch_menu\">");
  EXPECT_EQ(TextControllerSpriteUtil::GetSpriteForAction("Pause").value_or("nothing"), "<sprite name=\"touch_menu\">");
  engine::LogCapture log;
  EXPECT_FALSE(TextControllerSpriteUtil::GetSpriteForAction(42).has_value());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Action ID42is invalid"));
  // The explicit std::string selects the lookup by name, for which an empty name is an error of
  // its own.
  EXPECT_FALSE(TextControllerSpriteUtil::GetSpriteForAction(std::string()).has_value());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't get glyph for empty action"));
}

// With no touch controller to take a glyph from, the token becomes the action's descriptive name.
// "Quick Reset" has a space where the token has an underscore, so it is not simply the token
// without its braces.
TEST_F(GlyphText, ShowsTheActionsNameWhenThePlayerHasNoTouchController) {
  Player().ClearControllersOfType(engine::ControllerType::Custom);
  EXPECT_EQ(TextControllerSpriteUtil::GetSpritedString("Press {Pause}"), "Press Pause");
  EXPECT_EQ(TextControllerSpriteUtil::GetSpritedString("{Quick_Reset}"), "Quick Reset");
}

struct KindCase {
  const char* name;
  enum class Kind { Touch, Pad, UnknownPad, KeyboardPad, Keyboard } kind;
  int actionId;
  std::string expected;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class GlyphsPerControllerKind : public GlyphText, public ::testing::WithParamInterface<KindCase> {};

// The kind decides which controller is asked for the action's first binding. The pads are created
// inside the test, since each row starts with a fresh engine; they differ by the identifier given
// on creation.
TEST_P(GlyphsPerControllerKind, DrawTheBoundElementInThatKindsStyle) {
  const KindCase& c = GetParam();
  const engine::Controller* controller = nullptr;
  switch (c.kind) {
    case KindCase::Kind::Touch: controller = &input_->touchController(); break;
    case KindCase::Kind::Pad: controller = &input_->AddVirtualJoystick("Test Pad"); break;
    case KindCase::Kind::UnknownPad:
      controller = &input_->AddVirtualJoystick("Odd Pad", engine::Guid::FromName("a pad nobody drew"));
      break;
    case KindCase::Kind::KeyboardPad:
      controller = &input_->AddVirtualJoystick("Keys", engine::Guid::FromName("velmora-keyboard-gamepad"));
      break;
    case KindCase::Kind::Keyboard: controller = &input_->keyboard(); break;
  }
  EXPECT_EQ(FirstGlyph(*controller, c.actionId), c.expected);
}

// Style follows the model: the keyboard played as a pad gets pad glyphs, a pad with an undrawn
// identifier falls back to the element's plain name, and a real keyboard key is wrapped in the
// keyboard style. Hook on the keyboard gives the mouse button, without key cap markup.
INSTANTIATE_TEST_SUITE_P(
    Table, GlyphsPerControllerKind,
    ::testing::Values(
        KindCase{"touch menu button", KindCase::Kind::Touch, Action::Pause, "<sprite name=\"touch_menu\">"},
        KindCase{"pad start button", KindCase::Kind::Pad, Action::Pause, "<sprite name=\"pad_start\">"},
        KindCase{"pad stick as a whole axis", KindCase::Kind::Pad, Action::Move_Horizontal,
                 "<sprite name=\"pad_left_stick_horizontal\">"},
        KindCase{"pad face button", KindCase::Kind::Pad, Action::Hook, "<sprite name=\"pad_a\">"},
        KindCase{"the keyboard played as a pad", KindCase::Kind::KeyboardPad, Action::Quick_Reset,
                 "<sprite name=\"pad_back\">"},
        KindCase{"a pad model without glyphs names its element", KindCase::Kind::UnknownPad, Action::Pause, "Start"},
        KindCase{"a keyboard key on its key cap", KindCase::Kind::Keyboard, Action::Pause,
                 "<style=keyboard>Escape</style>"},
        KindCase{"the mouse goes before the keyboard", KindCase::Kind::Keyboard, Action::Hook, "Left Mouse Button"}),
    testsupport::NameOfCase{});

// Mouse and keyboard answer as one device, with the mouse first. Hook has a mouse button, so the
// space bar is left out; horizontal movement has none, so the two keys are returned even when the
// mouse is asked.
TEST_F(GlyphText, KeyboardBindingsComeFromTheMouseOnlyWhenItHasAny) {
  const auto hook = TextControllerSpriteUtil::GetBindings(Player(), input_->keyboard(), ActionOf(Action::Hook));
  ASSERT_EQ(hook.size(), 1u) << "the mouse's button, not the keyboard's space bar";
  EXPECT_EQ(hook[0]->controllerMap()->controllerType(), engine::ControllerType::Mouse);

  // Asked through the mouse, the keyboard's keys still answer when the mouse has none.
  const auto move = TextControllerSpriteUtil::GetBindings(Player(), input_->mouse(), ActionOf(Action::Move_Horizontal));
  ASSERT_EQ(move.size(), 2u);
  // The order follows the binding ids, which puts D before A. Code that shows only the first
  // binding depends on this order staying the same.
  EXPECT_LT(move[0]->id, move[1]->id);
  EXPECT_EQ(move[0]->elementIdentifierName, "D");
  EXPECT_EQ(move[1]->elementIdentifierName, "A");
}

// Glyphs must not vanish while the player's input is switched off, so the lookup has to include
// disabled maps, both for phrases and for direct bindings.
TEST_F(GlyphText, FindsBindingsInMapsThatAreSwitchedOff) {
  Player().SetAllMapsEnabled(false);
  EXPECT_EQ(TextControllerSpriteUtil::GetSpritedString("{Pause}"), "<sprite name=\"touch_menu\">");
  EXPECT_EQ(FirstGlyph(input_->keyboard(), Action::Quick_Reset), "<style=keyboard>R</style>");
}

TEST_F(GlyphText, ShowsAKeyNameThatLooksLikeMarkupAsWritten) {
  engine::ControllerMap* map = Player().GetMap(engine::ControllerType::Keyboard, 0, InputConsts::Category::Default, 0);
  ASSERT_NE(map, nullptr);
  auto pause = map->ElementMapsWithAction(Action::Pause);
  ASSERT_FALSE(pause.empty());
  // Changes the name in the live map, which lasts only as long as this test's engine.
  pause[0]->elementIdentifierName = "<b>";
  // Only the opening bracket is wrapped in noparse: "<b>" becomes the escaped "<" followed by
  // "b>". Without its opening bracket the rest can no longer start a tag, so the name is shown and
  // not read as bold.
  EXPECT_EQ(TextControllerSpriteUtil::GetSpriteForBinding(*pause[0]), "<style=keyboard><noparse><</noparse>b></style>");
}

}  // namespace
