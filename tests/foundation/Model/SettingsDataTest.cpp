/*
 * Exercises the JSON form of SettingsData in both directions: ToJson is compared as literal text,
 * and FromJson is fed complete, partial, mistyped and truncated documents. Reading is expected to
 * be lenient field by field, so a missing or mistyped value leaves that field at its default,
 * while text that does not parse gives no settings at all. Captured logs separate the cases that
 * must stay silent from those that must be reported.
 */
#include "foundation/Model/SettingsData.h"

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"

using engine::LogCapture;
using engine::LogLevel;

TEST(SettingsDataTest, WritesEveryFieldInOrder) {
  EXPECT_EQ(SettingsData().ToJson(),
            R"({"MasterVolume":1.0,"MusicVolume":1.0,"SFXVolume":1.0,"ShowFPS":false,"LeftJoystickFixed":true,)"
            R"("RightJoystickFixed":false,"RumbleEnabled":true,"ScreenShakeEnabled":true,"ShowTimer":false,)"
            R"("GameSpeed":1.0,"SwitchConnectAccountShownOnce":false})");

  SettingsData changed;
  changed.MasterVolume = 0.35f;
  changed.MusicVolume = 0.0f;
  changed.ShowTimer = true;
  changed.LeftJoystickFixed = false;
  changed.GameSpeed = 0.5f;
  std::optional<SettingsData> read = SettingsData::FromJson(changed.ToJson());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->ToJson(), changed.ToJson());
  // 0.35 has no exact binary form, so exact equality shows that the written digits are enough to
  // get the same float back.
  EXPECT_EQ(read->MasterVolume, 0.35f);
}

TEST(SettingsDataTest, AnOlderDocumentReadsWithDefaultsForWhatItLacks) {
  LogCapture log;
  // Written before the timer option existed, plus a key this game does not know.
  std::optional<SettingsData> read = SettingsData::FromJson(
      R"({"SFXVolume":0.25,"MusicVolume":1,"ScreenShakeEnabled":false,"RumbleEnabled":false,"Legacy":3})");
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->ShowTimer);
  EXPECT_EQ(read->SFXVolume, 0.25f);
  // The document holds the integer 1 here, which has to be accepted for a float field.
  EXPECT_EQ(read->MusicVolume, 1.0f);
  EXPECT_FALSE(read->ScreenShakeEnabled);
  EXPECT_FALSE(read->RumbleEnabled);
  EXPECT_EQ(read->MasterVolume, 1.0f);
  // Neither the missing keys nor the unknown one may be reported.
  EXPECT_TRUE(log.Entries().empty());
}

TEST(SettingsDataTest, WrongTypesKeepTheDefaultAndNameTheField) {
  LogCapture log;
  std::optional<SettingsData> read =
      SettingsData::FromJson(R"({"MasterVolume":"loud","ShowTimer":1,"GameSpeed":null,"MusicVolume":0.5})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->MasterVolume, 1.0f);
  // The number 1 is not taken as true.
  EXPECT_FALSE(read->ShowTimer);
  EXPECT_EQ(read->GameSpeed, 1.0f);
  EXPECT_EQ(read->MusicVolume, 0.5f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Settings data: MasterVolume expects a finite 32-bit number"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Settings data: ShowTimer expects true or false"));
  // An explicit null counts as a wrong type and is reported, unlike a key that is absent.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Settings data: GameSpeed"));

  LogCapture failure;
  EXPECT_FALSE(SettingsData::FromJson("{\"MasterVolume\":0.5"));
  EXPECT_TRUE(failure.Contains(LogLevel::Error, "Settings data could not be read"));
}
