/*
 * Loads the action and default-map documents, from a directory or straight from JSON strings, and
 * compares the resulting categories, actions, players and default maps with fixed expectations.
 * The shipped documents are held against the compiled-in action table, while small inline
 * documents exercise the choice of a default map and the handling of damaged input. Where log
 * messages are counted, the capture is created before the load, because it has to be listening
 * when the loader reports.
 */
#include "engine/input/InputConfiguration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/LogCapture.h"
#include "engine/files/Paths.h"
#include "engine/input/Joystick.h"
#include "foundation/Util/InputConsts.h"
#include "support/TestDirectory.h"

namespace {

// The comparison goes index by index, so the order of the actions counts as well as their
// contents. The fatal size check comes first, because the loop uses one index for both tables.
TEST(InputConfiguration, ShippedActionsMatchTheGamesTable) {
  engine::InputConfiguration config;
  engine::LogCapture log;
  ASSERT_TRUE(config.LoadFromDirectory(engine::Paths::ContentFile("input")));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
  ASSERT_EQ(config.actions.size(), InputConsts::Action::All.size());
  for (std::size_t i = 0; i < config.actions.size(); ++i) {
    const auto& want = InputConsts::Action::All[i];
    const auto& got = config.actions[i];
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.descriptiveName, want.descriptiveName);
    EXPECT_EQ(config.FindCategory(got.categoryId)->name, want.categoryName);
  }
  EXPECT_EQ(config.FindCategory("Default")->id, InputConsts::Category::Default);
  EXPECT_EQ(config.FindCategory("UI")->id, InputConsts::Category::UI);
  ASSERT_EQ(config.players.size(), 2u);
  EXPECT_EQ(config.players[0].id, InputConsts::Player::Player0);
  EXPECT_EQ(config.players[1].id, InputConsts::Player::System);
  EXPECT_EQ(config.players[1].name, "System");
}

// Both maps cover category 0 for joysticks and differ in the GUID. The pad with an empty GUID
// falls back to the entry without one and gets A, while the matching model gets B.
TEST(InputConfiguration, AJoystickModelWithItsOwnDefaultGetsItOthersTheGenericOne) {
  engine::InputConfiguration config;
  const auto model = *engine::Guid::Parse("03000000-5e04-0000-8e02-000010010000");
  ASSERT_TRUE(config.LoadFromJson(
      R"({"categories":[{"id":0,"name":"Default"}],"actions":[{"id":3,"name":"Hook","category":"Default","type":"Button"}]})",
      R"({"maps":[{"controllerType":"Joystick","category":"Default","bindings":[{"action":"Hook","element":"A"}]},
                  {"controllerType":"Joystick","category":"Default","hardwareGuid":"03000000-5e04-0000-8e02-000010010000",
                   "bindings":[{"action":"Hook","element":"B"}]}]})"));
  engine::Joystick generic(0, "Pad", engine::Guid(), engine::Guid());
  engine::Joystick special(1, "Special Pad", model, engine::Guid());
  auto g = config.CreateDefaultMap(generic, 0, 0);
  auto s = config.CreateDefaultMap(special, 0, 0);
  ASSERT_TRUE(g && s);
  EXPECT_EQ(g->AllMaps().front()->elementIdentifierName, "A");
  EXPECT_EQ(s->AllMaps().front()->elementIdentifierName, "B");
  // Category 1 has no default map in the document, and the result is null rather than an empty
  // map.
  EXPECT_EQ(config.CreateDefaultMap(generic, 1, 0), nullptr);
}

// Of the four action entries, "Bad" names an unknown category, "Twice" reuses id 0 and 5 is no
// object, so "Move" alone survives. A map whose one binding has an unknown key still counts as a
// default map; the one for an unknown controller type does not.
TEST(InputConfiguration, DamagedEntriesAreLoggedAndSkipped) {
  engine::InputConfiguration config;
  engine::LogCapture log;
  EXPECT_FALSE(config.LoadFromJson(
      R"({"categories":[{"id":0,"name":"Default"}],
          "actions":[{"id":0,"name":"Move","category":"Default","type":"Axis"},
                     {"id":1,"name":"Bad","category":"Nowhere","type":"Axis"},
                     {"id":0,"name":"Twice","category":"Default","type":"Button"}, 5]})",
      R"({"maps":[{"controllerType":"Toaster","category":"Default"},
                  {"controllerType":"Keyboard","category":"Default","bindings":[{"action":"Move","key":"NoSuchKey"}]}]})"));
  ASSERT_EQ(config.actions.size(), 1u);
  EXPECT_EQ(config.actions[0].name, "Move");
  EXPECT_EQ(config.defaultMaps.size(), 1u);
  EXPECT_FALSE(config.LoadFromJson("{", "{}"));
  EXPECT_GE(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 4);
}

TEST(InputConfiguration, ADamagedDocumentIsReportedByItsPath) {
  const std::filesystem::path dir = testsupport::MakeTestDirectory("velmora-input-config");
  ASSERT_FALSE(dir.empty());
  std::filesystem::copy_file(engine::Paths::ContentFile("input/actions.json"), dir / "actions.json");
  // The temporary stream closes at the end of this statement, so the truncated text is on disk
  // before the load reads it.
  std::ofstream(dir / "default-maps.json") << "{\"maps\": [";
  engine::InputConfiguration config;
  engine::LogCapture log;
  EXPECT_FALSE(config.LoadFromDirectory(dir.string()));
  EXPECT_EQ(log.Count(engine::LogLevel::Error, (dir / "default-maps.json").string() + " does not parse"), 1);
  EXPECT_EQ(config.actions.size(), InputConsts::Action::All.size()) << "the sound document is still read";
  std::filesystem::remove_all(dir);
}

}  // namespace
