/*
 * Pins the action table of InputConsts, where ids 0 to 11 each lead to a name, a category and a
 * descriptive name. Ids just outside that range must give an empty answer and a warning instead.
 */
#include "foundation/Util/InputConsts.h"

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"

TEST(InputConsts, EveryActionCarriesItsCategoryAndDescriptiveName) {
  struct Case {
    int id;
    const char* name;
    const char* category;
    const char* descriptive;
  };
  const Case cases[] = {
      {InputConsts::Action::Move_Horizontal, "Move_Horizontal", "Default", "Move Right and Left"},
      {InputConsts::Action::Move_Vertical, "Move_Vertical", "Default", "Move Up and Down"},
      {InputConsts::Action::Pause, "Pause", "Default", "Pause"},
      {InputConsts::Action::Hook, "Hook", "Default", "Grapple"},
      {InputConsts::Action::UIHorizontal, "UIHorizontal", "UI", "UIHorizontal"},
      {InputConsts::Action::UIVertical, "UIVertical", "UI", "UIVertical"},
      {InputConsts::Action::UISubmit, "UISubmit", "UI", "UISubmit"},
      {InputConsts::Action::UICancel, "UICancel", "UI", "UICancel"},
      {InputConsts::Action::UIUnpause, "UIUnpause", "UI", "UIUnpause"},
      {InputConsts::Action::Aim_Horizontal, "Aim_Horizontal", "Default", "Aim Right and Left"},
      {InputConsts::Action::Aim_Vertical, "Aim_Vertical", "Default", "Aim Up and Down"},
      {InputConsts::Action::Quick_Reset, "Quick_Reset", "Default", "Quick Reset"},
  };
  for (int id = 0; id < 12; ++id) {
    const Case& c = cases[id];
    // The row index is the expected id, so renumbering or reordering the constants fails here even
    // when the names still match.
    EXPECT_EQ(c.id, id);
    const InputConsts::Action::Info* info = InputConsts::Action::Find(id);
    // Has to stop the test, since the next lines read through the pointer.
    ASSERT_NE(info, nullptr) << id;
    EXPECT_EQ(info->name, c.name);
    EXPECT_EQ(info->categoryName, c.category);
    EXPECT_EQ(InputConsts::Action::DescriptiveName(id), c.descriptive);
  }
  // Checked while compiling, so a changed number breaks the build before any test runs.
  static_assert(InputConsts::Category::Default == 0 && InputConsts::Category::UI == 1);
  static_assert(InputConsts::Player::Player0 == 0 && InputConsts::Player::System == 9999999);
  static_assert(InputConsts::Layout::CustomController::Default == 0);
}

TEST(InputConsts, UnknownActionIdIsLogged) {
  engine::LogCapture log;
  // 12 is one past the last id and -1 one before the first; the warnings of both lookups add up to
  // two.
  EXPECT_EQ(InputConsts::Action::Find(12), nullptr);
  EXPECT_EQ(InputConsts::Action::DescriptiveName(-1), "");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}
