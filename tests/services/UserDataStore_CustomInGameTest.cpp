/*
 * Checks, through whole runs of the game, that rebound pad controls are saved with the settings
 * and come back after them. The fixture starts each game on one shared data directory with a pad
 * connected, and its helpers rebind the hook or read the button it sits on. SaveSettings and
 * LoadSettings of the save manager drive the map store, so the tests do not call that store's own
 * save or load. A test that needs a second run destroys the first game before it starts the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/LogCapture.h"
#include "engine/files/Files.h"
#include "engine/files/Preferences.h"
#include "engine/input/ControllerMap.h"
#include "engine/input/GamepadElement.h"
#include "flow/InputManager.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/InputConsts.h"
#include "services/UserDataStore_Custom.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScopedTestDirectory.h"

namespace {

using engine::GamepadElement;
using A = InputConsts::Action;

// The harness pad's Default map as the shipped input manager stores it (written out by hand, so
// that the template's prefix is checked too).
const std::string k_PadMapKey =
    "VelmoraInput|playerName=Player0|dataType=ControllerMap|kv=2|controllerMapType=JoystickMap|categoryId=0|layoutId=0|"
    "hardwareGuid=00000000-0000-0000-0000-000000000000|hardwareIdentifier=Harness Pad|duplicate=0";

// Runs of the whole game, one after another, on one data directory, as a player restarting
// the game on a phone.
class InputMapsAcrossRuns : public ::testing::Test {
 protected:
  // Connects the pad before the boot so that its maps exist when the stored ones are loaded, then
  // waits for the settings, since the maps are loaded after them.
  std::unique_ptr<testsupport::GameHarness> Start() {
    testsupport::GameHarness::Options options;
    options.dataDir = dir_.path() / "files";
    auto game = std::make_unique<testsupport::GameHarness>(options);
    game->Pad();
    EXPECT_TRUE(game->BootToTitle());
    EXPECT_TRUE(game->RunUntil([&] { return game->game()->SaveManager.CurrentSettings.has_value(); }));
    return game;
  }
  static engine::ControllerMap* PadMap(testsupport::GameHarness& game) {
    return game.player()->GetMap(engine::ControllerType::Joystick, game.Pad().id(), InputConsts::Category::Default, 0);
  }
  // Gives -2 when the pad has no map and -1 when the hook has no binding or more than one, so a
  // rebind that added a second binding would fail the tests too.
  static int HookElement(testsupport::GameHarness& game) {
    engine::ControllerMap* map = PadMap(game);
    if (!map) return -2;
    auto hooks = map->ElementMapsWithAction(A::Hook);
    return hooks.size() == 1 ? hooks.front()->elementIdentifierId : -1;
  }
  // The assignment is made from the existing binding, so creating it moves that binding instead of
  // adding a second one.
  static void RebindHookToNorth(testsupport::GameHarness& game) {
    auto* hook = PadMap(game)->ElementMapsWithAction(A::Hook).front();
    auto assignment = hook->ToElementAssignment();
    assignment.elementIdentifierId = GamepadElement::ButtonNorth;
    PadMap(game)->CreateElementMap(assignment, "Y");
  }

  testsupport::ScopedTestDirectory dir_{"velmora-input-runs"};
};

TEST_F(InputMapsAcrossRuns, ABindingSavedWithTheSettingsIsThereAtTheNextStart) {
  {
    // The block ends this run before the next Start, which can then know the new binding only from
    // the files.
    auto game = Start();
    auto* store = dynamic_cast<Velmora::UserDataStore_Custom*>(game->input().userDataStore());
    ASSERT_NE(store, nullptr) << "the input manager plugs its store in";
    EXPECT_EQ(&store->gameObject(), &InputManager::instance->gameObject());
    ASSERT_EQ(HookElement(*game), GamepadElement::ButtonSouth);
    RebindHookToNorth(*game);
    game->game()->SaveManager.SaveSettings();
  }
  auto game = Start();
  EXPECT_EQ(HookElement(*game), GamepadElement::ButtonNorth);
  EXPECT_TRUE(game->player()->ContainsController(game->Pad()));
}

TEST_F(InputMapsAcrossRuns, ADamagedStoredMapIsLoggedAndThePadKeepsItsDefaults) {
  {
    nlohmann::json stored = {{k_PadMapKey, "<ControllerMap controllerType=\"Joystick\""}};
    const std::string data = (dir_.path() / "files").string();
    ASSERT_TRUE(engine::Files::CreateDirectories(data));
    ASSERT_TRUE(engine::Files::WriteAtomic(data + "/preferences.json", stored.dump()));
  }
  // Capturing begins before the game does, because the warning comes during the start.
  engine::LogCapture log;
  auto game = Start();
  EXPECT_GE(log.Count(engine::LogLevel::Warning, "the map stored under \"" + k_PadMapKey + "\" cannot be read"), 1);
  EXPECT_EQ(HookElement(*game), GamepadElement::ButtonSouth);

  // The next save puts a readable map in its place.
  RebindHookToNorth(*game);
  game->game()->SaveManager.SaveSettings();
  EXPECT_NE(engine::ControllerMap::CreateFromXml(engine::ControllerType::Joystick,
                                                 engine::Preferences::GetString(k_PadMapKey)),
            nullptr);
}

TEST_F(InputMapsAcrossRuns, NoMapIsSavedWhileTheSettingsAreNotLoaded) {
  auto game = Start();
  RebindHookToNorth(*game);
  auto& saves = game->game()->SaveManager;
  const auto settings = saves.CurrentSettings;
  saves.CurrentSettings.reset();
  {
    engine::LogCapture log;
    saves.SaveSettings();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "The input maps are not saved while no settings are loaded"), 1);
  }
  // Nothing in the start wrote the key either, so the later HasKey can only be the work of the
  // second SaveSettings.
  EXPECT_FALSE(engine::Preferences::HasKey(k_PadMapKey));
  saves.CurrentSettings = settings;
  saves.SaveSettings();
  EXPECT_TRUE(engine::Preferences::HasKey(k_PadMapKey));
}

TEST_F(InputMapsAcrossRuns, LoadingTheSettingsLoadsTheStoredMapsAfterThem) {
  auto game = Start();
  // Works on a copy, so the running game keeps the hook on ButtonSouth and only the stored text
  // says ButtonWest.
  auto stored = PadMap(*game)->Clone();
  auto* hook = stored->ElementMapsWithAction(A::Hook).front();
  auto assignment = hook->ToElementAssignment();
  assignment.elementIdentifierId = GamepadElement::ButtonWest;
  stored->CreateElementMap(assignment, "X");
  engine::Preferences::SetString(k_PadMapKey, stored->ToXml());
  ASSERT_EQ(HookElement(*game), GamepadElement::ButtonSouth);

  auto loading = game->game()->SaveManager.LoadSettings();
  ASSERT_TRUE(game->RunUntil([&] { return loading.IsDone(); }));
  EXPECT_EQ(HookElement(*game), GamepadElement::ButtonWest);
}

}  // namespace
