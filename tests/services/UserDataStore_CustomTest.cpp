/*
 * Tests the store that keeps input maps, calibrations, input behaviours and controller assignments
 * as text in the preferences. A fixture gives each test its own input system and store; the test
 * connects virtual joysticks, edits maps or stored text, calls the store and reads the outcome
 * from the preferences or the players. Single saves change the preferences in memory, while a full
 * Save also writes them to disk. Whether a pad is connected before or after MakeStore matters,
 * because the store loads as soon as it is built and reacts to later joysticks through events.
 */
#include "services/UserDataStore_Custom.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneLoader.h"
#include "engine/files/Files.h"
#include "engine/files/Paths.h"
#include "engine/files/Preferences.h"
#include "engine/input/ControllerMap.h"
#include "engine/input/GamepadElement.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "foundation/Util/InputConsts.h"
#include "tests/support/CaseNames.h"
#include "tests/support/ScopedTestDirectory.h"

namespace {

using engine::ControllerType;
using engine::GamepadElement;
using engine::LogLevel;
using engine::Preferences;
using Velmora::UserDataStore_Custom;
using A = InputConsts::Action;

// The two models stand for kinds of pad and go into the map keys; the two devices stand for single
// pads and go into the assignments as instance guids. Two pads can therefore share a model and
// still be different devices.
const engine::Guid k_PadModel = *engine::Guid::Parse("03000000-5e04-0000-8e02-000010010000");
const engine::Guid k_OtherModel = *engine::Guid::Parse("05000000-4c05-0000-cc09-000000810000");
const engine::Guid k_DeviceA = *engine::Guid::Parse("aaaaaaaa-0000-0000-0000-000000000001");
const engine::Guid k_DeviceB = *engine::Guid::Parse("bbbbbbbb-0000-0000-0000-000000000002");
constexpr int k_System = InputConsts::Player::System;
constexpr const char* k_EmptyGuid = "00000000-0000-0000-0000-000000000000";

// An engine with the input system over the shipped configuration and a data directory of its
// own, with the store built as the input manager's template builds it, under the prefix "P".
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Paths::SetPersistentDataPath((dir_.path() / "files").string());
    Preferences::ResetForTests();
    engine_ = std::make_unique<engine::Engine>();
    engine::InputSystem::Options options;
    options.keyboardAsGamepad = false;
    options.mouseAsTouch = false;
    input_ = &engine::InputSystem::Install(*engine_, options);
    player_ = input_->GetPlayer(InputConsts::Player::Player0);
  }
  // The engine goes first, so that anything it does to the preferences while shutting down happens
  // before the reset and cannot reach the next test.
  void TearDown() override {
    engine_.reset();
    Preferences::ResetForTests();
  }

  // The store with these settings over the defaults; it plugs itself in, which loads at once.
  UserDataStore_Custom& MakeStore(nlohmann::json settings = nlohmann::json::object()) {
    // The type name is what makes the scene loader create the store as a component. The prefix is
    // filled in only when the caller gave none, so a test can still choose its own.
    settings["type"] = "UserDataStore_Custom";
    if (!settings.contains("playerPrefsKeyPrefix")) settings["playerPrefsKeyPrefix"] = "P";
    const nlohmann::json document = {{"objects", {{{"name", "InputManager"}, {"components", {settings}}}}}};
    // Building the scene runs the store's start, including its first load. Joysticks connected
    // earlier are seen by that load, and preferences written after this call are not read until
    // the next Load or joystick event.
    auto roots = engine::SceneLoader::BuildScene(engine_->objects(), document, "store test");
    store_ = roots.empty() ? nullptr : roots.front()->GetComponent<UserDataStore_Custom>();
    EXPECT_NE(store_, nullptr);
    return *store_;
  }

  // Asks the store itself for the key, so MakeStore must have run. The defaults describe what a
  // current save writes for a first pad: key version 2, duplicate 0, layout 0. Older versions are
  // passed to plant or look up old keys.
  std::string PadMapKey(const engine::Joystick& pad, int categoryId, int version = 2, int duplicate = 0,
                        const char* playerName = "Player0") {
    return store_->ControllerMapKey(playerName, pad.identifier(), categoryId, 0, version, duplicate);
  }
  // Without a player it looks at Player0. The map is the live one the player holds, so changes
  // made through the pointer take effect at once; tests that want only stored text to differ clone
  // it first.
  engine::ControllerMap* PadMap(const engine::Joystick& pad, engine::InputPlayer* player = nullptr) {
    return (player ? player : player_)->GetMap(ControllerType::Joystick, pad.id(), InputConsts::Category::Default, 0);
  }
  // Gives -2 for no map and -1 for a map that does not bind the action. With several bindings it
  // reports just the first, so tests that care about duplicates also check the size of the list.
  static int BoundElement(const engine::ControllerMap* map, int actionId) {
    if (!map) return -2;
    auto bindings = map->ElementMapsWithAction(actionId);
    return bindings.empty() ? -1 : bindings.front()->elementIdentifierId;
  }
  // The default map with the hook moved from A to Y.
  static void RebindHookToNorth(engine::ControllerMap& map) {
    // Takes the first binding without a check, so the map must bind the hook. The assignment
    // carries that binding's identity, which is why the hook moves to the new button and is not
    // bound twice.
    auto* hook = map.ElementMapsWithAction(A::Hook).front();
    auto assignment = hook->ToElementAssignment();
    assignment.elementIdentifierId = GamepadElement::ButtonNorth;
    map.CreateElementMap(assignment, "Y");
  }
  // Reads the file and not the preferences in memory, so it tells a flushed value from one that
  // was only set. The key is searched in its JSON form, with quotes and escapes, as the file holds
  // it.
  bool OnDisk(const std::string& key) const {
    const auto text = engine::Files::Read(engine::Paths::PersistentDataPath() + "preferences.json");
    return text.status == engine::Files::ReadResult::Status::Ok && text.text.find(nlohmann::json(key).dump()) != std::string::npos;
  }
  // The directory belongs to one test, so an existing file means that something in this test
  // flushed the preferences.
  bool PreferencesFileExists() const {
    return std::filesystem::exists(engine::Paths::PersistentDataPath() + "preferences.json");
  }
  // Parses the text in memory, flushed or not. The parser throws on text that is not JSON, so the
  // assignments must have been written before this is called.
  nlohmann::json StoredAssignments() { return nlohmann::json::parse(Preferences::GetString(store_->ControllerAssignmentsKey())); }
  void StoreAssignments(const nlohmann::json& document) {
    Preferences::SetString(store_->ControllerAssignmentsKey(), document.dump());
  }

  // Declared before the engine so that it is destroyed after it: members go in reverse order, and
  // the directory has to outlive whatever still uses its files.
  testsupport::ScopedTestDirectory dir_{"velmora-store"};
  std::unique_ptr<engine::Engine> engine_;
  // These three are borrowed, not owned, and are no longer valid once TearDown has reset the
  // engine. The store pointer stays null until MakeStore, so the helpers that build keys need that
  // call first.
  engine::InputSystem* input_ = nullptr;
  engine::InputPlayer* player_ = nullptr;
  UserDataStore_Custom* store_ = nullptr;
};

// ---- Keys ----

struct KeyCase {
  const char* name;
  // A function and not a finished text, because the table is set up before any test runs, when
  // there is no store or input system to ask yet.
  std::function<std::string(UserDataStore_Custom&, engine::InputSystem&)> key;
  std::string expected;
};
// GoogleTest finds this overload by argument lookup and prints the case's name in its output, in
// place of the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Describes a pad without connecting one, since building a key needs just the description. The
// controller id 3 turns up in none of the expected keys: ids may differ between runs, so a key
// must not depend on them.
engine::ControllerIdentifier Pad(engine::Guid model) {
  return {ControllerType::Joystick, 3, "Pro Pad", model};
}

class StoreKeys : public StoreTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(StoreKeys, AreBuiltExactly) {
  UserDataStore_Custom& store = MakeStore();
  EXPECT_EQ(GetParam().key(store, *input_), GetParam().expected);
}

// The model's text is written out again instead of being taken from the guid, so a change in how
// guids are printed would show up as a wrong key.
const std::string k_Pad = "03000000-5e04-0000-8e02-000010010000";
// The expected texts pin the order of the parts, since a key that changes by one character no
// longer finds what was saved under it. Version 2 adds kv=2 and names the hardware identifier only
// beside an empty guid. Version 1 has no kv part, puts the identifier first and gives a joystick
// its guid and duplicate after it. Version 0 is the same without the duplicate.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreKeys,
    ::testing::Values(
        KeyCase{"the controller assignments", [](auto& s, auto&) { return s.ControllerAssignmentsKey(); },
                "P_ControllerAssignments"},
        KeyCase{"a keyboard map names its identifier after the empty guid and has no duplicate part",
                [](auto& s, auto& in) { return s.ControllerMapKey("Player0", in.keyboard().identifier(), 0, 0, 2, 0); },
                std::string("P|playerName=Player0|dataType=ControllerMap|kv=2|controllerMapType=KeyboardMap|categoryId=0|"
                            "layoutId=0|hardwareGuid=") + k_EmptyGuid + "|hardwareIdentifier=Keyboard"},
        KeyCase{"a mouse map in the ui category",
                [](auto& s, auto& in) { return s.ControllerMapKey("Player0", in.mouse().identifier(), 1, 0, 2, 0); },
                std::string("P|playerName=Player0|dataType=ControllerMap|kv=2|controllerMapType=MouseMap|categoryId=1|"
                            "layoutId=0|hardwareGuid=") + k_EmptyGuid + "|hardwareIdentifier=Mouse"},
        KeyCase{"a joystick map of a known model has its guid and duplicate but no identifier",
                [](auto& s, auto&) { return s.ControllerMapKey("Player0", Pad(k_PadModel), 1, 0, 2, 1); },
                "P|playerName=Player0|dataType=ControllerMap|kv=2|controllerMapType=JoystickMap|categoryId=1|layoutId=0|"
                "hardwareGuid=" + k_Pad + "|duplicate=1"},
        KeyCase{"a joystick map of a model without a guid names its identifier before the duplicate",
                [](auto& s, auto&) { return s.ControllerMapKey("Player0", Pad({}), 0, 0, 2, 0); },
                std::string("P|playerName=Player0|dataType=ControllerMap|kv=2|controllerMapType=JoystickMap|categoryId=0|"
                            "layoutId=0|hardwareGuid=") + k_EmptyGuid + "|hardwareIdentifier=Pro Pad|duplicate=0"},
        KeyCase{"the touch controller's map", [](auto& s, auto& in) {
                  // This controller has a fixed type guid of its own, so like a pad of a known
                  // model it needs no identifier in the key; not being a joystick, it has no
                  // duplicate part either.
                  return s.ControllerMapKey("Player0", in.touchController().identifier(), 0, 0, 2, 0);
                },
                "P|playerName=Player0|dataType=ControllerMap|kv=2|controllerMapType=CustomControllerMap|categoryId=0|"
                "layoutId=0|hardwareGuid=" + engine::TouchController::TypeGuid().ToString()},
        KeyCase{"a version one joystick key",
                [](auto& s, auto&) { return s.ControllerMapKey("Player0", Pad(k_PadModel), 0, 0, 1, 1); },
                "P|playerName=Player0|dataType=ControllerMap|controllerMapType=JoystickMap|categoryId=0|layoutId=0|"
                "hardwareIdentifier=Pro Pad|hardwareGuid=" + k_Pad + "|duplicate=1"},
        KeyCase{"a version zero joystick key has no duplicate part",
                [](auto& s, auto&) { return s.ControllerMapKey("Player0", Pad(k_PadModel), 0, 0, 0, 1); },
                "P|playerName=Player0|dataType=ControllerMap|controllerMapType=JoystickMap|categoryId=0|layoutId=0|"
                "hardwareIdentifier=Pro Pad|hardwareGuid=" + k_Pad},
        KeyCase{"a version one keyboard key has only its identifier",
                [](auto& s, auto& in) { return s.ControllerMapKey("Player0", in.keyboard().identifier(), 0, 0, 1, 0); },
                "P|playerName=Player0|dataType=ControllerMap|controllerMapType=KeyboardMap|categoryId=0|layoutId=0|"
                "hardwareIdentifier=Keyboard"},
        KeyCase{"the known action ids beside a map",
                [](auto& s, auto&) { return s.ControllerMapKnownActionIdsKey("System", Pad(k_PadModel), 0, 0, 2, 0); },
                "P|playerName=System|dataType=ControllerMap_KnownActionIds|kv=2|controllerMapType=JoystickMap|"
                "categoryId=0|layoutId=0|hardwareGuid=" + k_Pad + "|duplicate=0"},
        KeyCase{"an input behaviour", [](auto& s, auto&) { return s.InputBehaviorKey("Player0", 4); },
                "P|playerName=Player0|dataType=InputBehavior|id=4"},
        KeyCase{"a joystick's calibration", [](auto& s, auto&) { return s.JoystickCalibrationMapKey(Pad(k_PadModel)); },
                "P|dataType=CalibrationMap|controllerType=Joystick|hardwareIdentifier=Pro Pad|hardwareGuid=" + k_Pad}),
    testsupport::NameOfCase{});

TEST_F(StoreTest, AMapOfAnUnknownControllerTypeGetsNoKeyAndAWarning) {
  UserDataStore_Custom& store = MakeStore();
  // The cast makes a value for which the store has no map type name. An empty key is the sign of
  // failure here, and the number 7 comes back in the warning.
  engine::ControllerIdentifier odd{static_cast<ControllerType>(7), 0, "Wheel", {}};
  engine::LogCapture log;
  EXPECT_EQ(store.ControllerMapKey("Player0", odd, 0, 0, 2, 0), "");
  EXPECT_EQ(log.Count(LogLevel::Warning, "SaveControllerPrefs: Unknown ControllerType 7"), 1);
}

TEST_F(StoreTest, TwoPadsOfOneModelAreTwoDuplicatesAndAnotherModelBetweenThemIsNotCounted) {
  auto& first = input_->AddVirtualJoystick("Pro Pad", k_PadModel);
  auto& other = input_->AddVirtualJoystick("Other Pad", k_OtherModel);
  auto& second = input_->AddVirtualJoystick("Pro Pad", k_PadModel);
  UserDataStore_Custom& store = MakeStore();
  // The index counts the joysticks of the same model that the player holds before this one. In the
  // order Pro, Other, Pro that gives 0, 0 and 1, and a description that matches no connected pad
  // falls back to 0.
  EXPECT_EQ(store.DuplicateIndex(*player_, first.identifier()), 0);
  EXPECT_EQ(store.DuplicateIndex(*player_, other.identifier()), 0);
  EXPECT_EQ(store.DuplicateIndex(*player_, second.identifier()), 1);
  EXPECT_EQ(store.DuplicateIndex(*player_, Pad(k_PadModel)), 0) << "a controller that is not connected";

  store.Save();
  // Without the duplicate part the two equal pads would share one key, and the second save would
  // overwrite the first.
  EXPECT_TRUE(Preferences::HasKey(PadMapKey(first, 0, 2, 0)));
  EXPECT_TRUE(Preferences::HasKey(PadMapKey(second, 0, 2, 1)));
  EXPECT_TRUE(Preferences::HasKey(PadMapKey(other, 0, 2, 0)));
}

// ---- Saving ----

TEST_F(StoreTest, SaveWritesEveryHeldMapWithItsKnownActionsThenTheAssignmentsAndFlushesOnce) {
  auto& pad = input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceA);
  UserDataStore_Custom& store = MakeStore();
  // The moved hook and the dead zone of 0.3 both differ from the defaults, so finding them in the
  // stored text shows that the live state was saved.
  RebindHookToNorth(*PadMap(pad));
  pad.calibrationMap().GetAxis(0)->deadZone = 0.3f;

  store.Save();
  const std::string padKey = PadMapKey(pad, InputConsts::Category::Default);
  // Reading the text back through the map's own parser proves that it is complete and loadable,
  // which a look for a key or a piece of text would not.
  auto reread = engine::ControllerMap::CreateFromXml(ControllerType::Joystick, Preferences::GetString(padKey));
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(BoundElement(reread.get(), A::Hook), GamepadElement::ButtonNorth);
  // The ids of all actions at the time of the save are stored beside the map. A later load
  // compares them with the game's actions to tell a new action from one the player left unbound.
  EXPECT_EQ(Preferences::GetString(store.ControllerMapKnownActionIdsKey("Player0", pad.identifier(), 0, 0, 2, 0)),
            "0,1,2,3,4,5,6,7,8,9,10,11");
  EXPECT_EQ(store.allActionIdsString(), "0,1,2,3,4,5,6,7,8,9,10,11");
  EXPECT_TRUE(Preferences::HasKey(PadMapKey(pad, InputConsts::Category::UI)));
  EXPECT_TRUE(Preferences::HasKey(store.ControllerMapKey("Player0", input_->keyboard().identifier(), 0, 0, 2, 0)));
  EXPECT_TRUE(Preferences::HasKey(store.ControllerMapKey("Player0", input_->touchController().identifier(), 0, 0, 2, 0)));
  EXPECT_TRUE(Preferences::HasKey(store.InputBehaviorKey("Player0", 0)));
  EXPECT_TRUE(Preferences::HasKey(store.InputBehaviorKey("System", 0)));
  EXPECT_NE(Preferences::GetString(store.JoystickCalibrationMapKey(pad.identifier())).find("0.3"), std::string::npos);

  // Every player of the library, in its order, with what it holds.
  const nlohmann::json assignments = StoredAssignments();
  // The entries are addressed by position: index 0 is Player0 and index 1 is the System player,
  // whose id is not 1 but k_System. The System player is listed even though it holds no joystick.
  ASSERT_EQ(assignments["players"].size(), 2u);
  EXPECT_EQ(assignments["players"][0]["id"], 0);
  EXPECT_EQ(assignments["players"][0]["hasKeyboard"], true);
  EXPECT_EQ(assignments["players"][0]["hasMouse"], true);
  ASSERT_EQ(assignments["players"][0]["joysticks"].size(), 1u);
  EXPECT_EQ(assignments["players"][0]["joysticks"][0]["instanceGuid"], k_DeviceA.ToString());
  EXPECT_EQ(assignments["players"][0]["joysticks"][0]["hardwareIdentifier"], "Pro Pad");
  EXPECT_EQ(assignments["players"][0]["joysticks"][0]["id"], pad.id());
  EXPECT_EQ(assignments["players"][1]["id"], k_System);
  EXPECT_EQ(assignments["players"][1]["joysticks"].size(), 0u);

  // The checks above read memory; these two show that the save reached the file as well, with both
  // the map and the assignments that are written after it.
  EXPECT_TRUE(OnDisk(padKey));
  EXPECT_TRUE(OnDisk(store.ControllerAssignmentsKey()));
}

TEST_F(StoreTest, SingleItemSavesAndControllerEventsWriteWithoutFlushing) {
  auto& pad = input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceA);
  UserDataStore_Custom& store = MakeStore();
  // A start with a pad connected has already saved the assignments, so the preferences are emptied
  // to leave just what the calls below write.
  Preferences::DeleteAll();
  RebindHookToNorth(*PadMap(pad));

  // Saving one controller writes its maps and its calibration but leaves the player's input
  // behaviours alone; those follow with SavePlayerData.
  store.SaveControllerData(0, ControllerType::Joystick, pad.id());
  EXPECT_TRUE(Preferences::HasKey(PadMapKey(pad, 0)));
  EXPECT_TRUE(Preferences::HasKey(store.JoystickCalibrationMapKey(pad.identifier())));
  EXPECT_FALSE(Preferences::HasKey(store.InputBehaviorKey("Player0", 0)));
  store.SavePlayerData(0);
  EXPECT_TRUE(Preferences::HasKey(store.InputBehaviorKey("Player0", 0)));
  store.SaveControllerData(k_System, ControllerType::Joystick, pad.id());
  EXPECT_FALSE(Preferences::HasKey(PadMapKey(pad, 0, 2, 0, "System"))) << "a player that does not hold the pad";

  Preferences::DeleteAll();
  // Both keys are built while the pad is still connected, so nothing has to read the pad after the
  // disconnect.
  const std::string mapKey = PadMapKey(pad, 0);
  const std::string calibrationKey = store.JoystickCalibrationMapKey(pad.identifier());
  ASSERT_TRUE(input_->DisconnectJoystick(pad.id()));
  EXPECT_TRUE(Preferences::HasKey(mapKey)) << "its maps, read while it was still held";
  EXPECT_TRUE(Preferences::HasKey(calibrationKey));
  // The disconnect is handled in two steps: maps and calibration are saved while the player still
  // holds the pad, the assignments once it is gone. With the steps swapped there would be no maps
  // left to read, or the list would still name the pad.
  EXPECT_EQ(StoredAssignments()["players"][0]["joysticks"].size(), 0u) << "the assignments, after it went";
  EXPECT_FALSE(PreferencesFileExists()) << "only a full save flushes";
}

TEST_F(StoreTest, ADisabledStoreOnlyWarnsButStillSavesAndLoadsSingleMaps) {
  auto& pad = input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceA);
  UserDataStore_Custom& store = MakeStore({{"isEnabled", false}});
  Preferences::DeleteAll();
  // Capturing starts after the store was built, so a warning from its first load does not enter
  // the counts below.
  engine::LogCapture log;
  store.Save();
  store.SavePlayerData(0);
  store.Load();
  // Two from Save and SavePlayerData, while the single Load accounts for the one loading warning.
  EXPECT_EQ(log.Count(LogLevel::Warning, "SaveControllerPrefs: UserDataStore_Custom is disabled and will not save any data."), 2);
  EXPECT_EQ(log.Count(LogLevel::Warning, "SaveControllerPrefs: UserDataStore_Custom is disabled and will not load any data."), 1);
  EXPECT_FALSE(Preferences::HasKey(store.ControllerAssignmentsKey()));
  EXPECT_FALSE(Preferences::HasKey(PadMapKey(pad, 0)));
  EXPECT_FALSE(PreferencesFileExists());

  RebindHookToNorth(*PadMap(pad));
  // A caller that passes the map itself is served even by a disabled store. The switch stops the
  // saving and loading of everything a player holds, not these direct calls.
  store.SaveControllerMap(0, *PadMap(pad));
  EXPECT_TRUE(Preferences::HasKey(PadMapKey(pad, 0)));
  EXPECT_TRUE(Preferences::HasKey(store.ControllerMapKnownActionIdsKey("Player0", pad.identifier(), 0, 0, 2, 0)));
  auto loaded = store.LoadControllerMap(0, pad.identifier(), 0, 0);
  EXPECT_EQ(BoundElement(loaded.get(), A::Hook), GamepadElement::ButtonNorth);
}

TEST_F(StoreTest, WithAssignmentSavingOffNoAssignmentDocumentIsWritten) {
  input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceA);
  UserDataStore_Custom& store =
      MakeStore({{"loadJoystickAssignments", false}, {"loadKeyboardAssignments", false}, {"loadMouseAssignments", false}});
  // The three switches are named after loading but also govern saving: with all of them off,
  // nobody would read the document, and Save leaves it out.
  EXPECT_FALSE(store.loadControllerAssignments());
  store.Save();
  EXPECT_FALSE(Preferences::HasKey(store.ControllerAssignmentsKey()));
  // The file shows that Save did run and flush, so the absent assignments are not the result of a
  // save that did nothing.
  EXPECT_TRUE(PreferencesFileExists());
}

// ---- Loading ----

TEST_F(StoreTest, ASavedBindingComesBackOverTheDefaults) {
  auto& pad = input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceA);
  UserDataStore_Custom& store = MakeStore();
  RebindHookToNorth(*PadMap(pad));
  store.Save();
  // Puts the hook back on ButtonSouth in the live map, so that ButtonNorth after the load can only
  // come from the stored text.
  player_->LoadDefaultMaps(ControllerType::Joystick);
  ASSERT_EQ(BoundElement(PadMap(pad), A::Hook), GamepadElement::ButtonSouth);

  EXPECT_GT(store.Load(), 0);
  EXPECT_EQ(BoundElement(PadMap(pad), A::Hook), GamepadElement::ButtonNorth);
  EXPECT_EQ(PadMap(pad)->ElementMapsWithAction(A::Hook).size(), 1u) << "loading twice replaces, never adds";
  store.Load();
  EXPECT_EQ(PadMap(pad)->ElementMapsWithAction(A::Hook).size(), 1u);
}

TEST_F(StoreTest, AMapUnderAnOlderKeyIsLoadedAndTheNextSaveAddsTheNewKeyBesideIt) {
  auto& pad = input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceA);
  UserDataStore_Custom& store = MakeStore();
  auto map = PadMap(pad)->Clone();
  RebindHookToNorth(*map);
  // A version 1 key has no kv part, so it differs from the version 2 key for the same pad and both
  // can stand side by side in the preferences.
  const std::string oldKey = PadMapKey(pad, 0, 1, 0);
  Preferences::SetString(oldKey, map->ToXml());
  ASSERT_FALSE(Preferences::HasKey(PadMapKey(pad, 0)));

  store.Load();
  EXPECT_EQ(BoundElement(PadMap(pad), A::Hook), GamepadElement::ButtonNorth);
  store.Save();
  EXPECT_TRUE(Preferences::HasKey(PadMapKey(pad, 0)));
  EXPECT_TRUE(Preferences::HasKey(oldKey));

  // With both there, the newest wins.
  auto older = PadMap(pad)->Clone();
  // The old entry now holds a map without any hook binding. Were it chosen over the version 2
  // entry, the hook would come back as -1 instead of ButtonNorth.
  older->DeleteElementMapsWithAction(A::Hook);
  Preferences::SetString(oldKey, older->ToXml());
  store.Load();
  EXPECT_EQ(BoundElement(PadMap(pad), A::Hook), GamepadElement::ButtonNorth);
}

// Each case spoils a good stored map in one way and names the reason the store must give for
// refusing it.
struct DamageCase {
  const char* name;
  // Receives a valid map with the hook on ButtonNorth and returns the text to store, so a case has
  // to spell out just its damage.
  std::function<std::string(const engine::ControllerMap& good)> text;
  // The end of the warning, after the key. It separates text that cannot be read from a map that
  // reads well but does not fit the game or its key.
  const char* why;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedStoredMap : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoredMap, IsLoggedWithItsKeyAndTheDefaultsStay) {
  auto& pad = input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceA);
  UserDataStore_Custom& store = MakeStore();
  auto good = PadMap(pad)->Clone();
  // Moving the hook makes a partial load visible: if any of the damaged map were applied, the hook
  // could end up on ButtonNorth and not on its default.
  RebindHookToNorth(*good);
  const std::string key = PadMapKey(pad, 0);
  Preferences::SetString(key, GetParam().text(*good));

  engine::LogCapture log;
  store.Load();
  EXPECT_EQ(log.Count(LogLevel::Warning, "SaveControllerPrefs: the map stored under \"" + key + "\" " + GetParam().why), 1);
  EXPECT_EQ(BoundElement(PadMap(pad), A::Hook), GamepadElement::ButtonSouth);
  // The defaults have to remain as a whole; a refused map must not leave the pad with an emptied
  // one.
  EXPECT_NE(PadMap(pad)->count(), 0u);
}

// Changes just the first occurrence and returns the text untouched when there is none. In that
// case the good map would load without a warning and the damage test would fail, so a changed XML
// format does not go unnoticed.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The first three cases fail in the XML reader and share one message. The last two parse well and
// are caught by later checks: the hook's id 3 becomes 40, outside the known 0 to 11, and a map for
// category 1 lies under the key of category 0.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedStoredMap,
    ::testing::Values(
        DamageCase{"text that is not xml", [](const auto&) { return std::string("<ControllerMap categoryId="); },
                   "cannot be read"},
        DamageCase{"a map of another controller type",
                   [](const auto& good) { return replaced(good.ToXml(), "\"Joystick\"", "\"Keyboard\""); }, "cannot be read"},
        DamageCase{"a map of a later format version",
                   [](const auto& good) { return replaced(good.ToXml(), "dataVersion=\"1\"", "dataVersion=\"2\""); },
                   "cannot be read"},
        DamageCase{"a binding of an action the game does not have",
                   [](const auto& good) { return replaced(good.ToXml(), "actionId=\"3\"", "actionId=\"40\""); },
                   "binds action id 40"},
        DamageCase{"a map of another category under this key",
                   [](const auto& good) { return replaced(good.ToXml(), "categoryId=\"0\"", "categoryId=\"1\""); },
                   "is for category 1"}),
    testsupport::NameOfCase{});

TEST_F(StoreTest, AnEmptyStoredMapIsNoMapAtAll) {
  auto& pad = input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceA);
  UserDataStore_Custom& store = MakeStore();
  Preferences::SetString(PadMapKey(pad, 0), "");
  engine::LogCapture log;
  store.Load();
  // Empty text counts as nothing stored and not as damage, so it gives no warning, a null map and
  // unchanged defaults.
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  EXPECT_EQ(store.LoadControllerMap(0, pad.identifier(), 0, 0), nullptr);
  EXPECT_EQ(BoundElement(PadMap(pad), A::Hook), GamepadElement::ButtonSouth);
}

// The player's stored map for the pad: its own bindings, and the action ids the game had then.
struct MergeCase {
  const char* name;
  // The hook has id 3, so a list without 3 describes a save made before the game had that action.
  const char* knownActionIds;
  bool pauseOnA;  // the player put Pause on A, where the hook's default lies
  // The expected outcome: whether the hook's default is put into the loaded map.
  bool hookDefaultAdded;
};
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class NewActionMerge : public StoreTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(NewActionMerge, AddsOnlyFreeDefaultsOfActionsTheSaveDidNotKnow) {
  auto& pad = input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceA);
  UserDataStore_Custom& store = MakeStore();
  auto saved = PadMap(pad)->Clone();
  // The saved map has no hook in any of the cases, so a hook found after the load was added by the
  // merge.
  saved->DeleteElementMapsWithAction(A::Hook);
  if (GetParam().pauseOnA) {
    // Moving Pause onto ButtonSouth occupies the button that the hook's default needs. The
    // player's own binding has to win, so the hook must then stay unbound.
    auto* pause = saved->ElementMapsWithAction(A::Pause).front();
    auto assignment = pause->ToElementAssignment();
    assignment.elementIdentifierId = GamepadElement::ButtonSouth;
    saved->CreateElementMap(assignment, "A");
  }
  // Map and action list are separate entries; both are planted, because the merge needs the one to
  // fill up and the other to decide what is new.
  Preferences::SetString(PadMapKey(pad, 0), saved->ToXml());
  Preferences::SetString(store.ControllerMapKnownActionIdsKey("Player0", pad.identifier(), 0, 0, 2, 0),
                         GetParam().knownActionIds);

  store.Load();
  const auto hooks = PadMap(pad)->ElementMapsWithAction(A::Hook);
  ASSERT_EQ(hooks.size(), GetParam().hookDefaultAdded ? 1u : 0u);
  if (!hooks.empty()) {
    // Compared with a freshly made default map, field by field, because the added binding has to
    // be a full copy and not merely one on the right button.
    auto defaults = input_->CreateDefaultMap(pad.identifier(), 0, 0);
    const auto* expected = defaults->ElementMapsWithAction(A::Hook).front();
    EXPECT_EQ(hooks[0]->elementIdentifierId, expected->elementIdentifierId);
    EXPECT_EQ(hooks[0]->elementType, expected->elementType);
    EXPECT_EQ(hooks[0]->axisRange, expected->axisRange);
    EXPECT_EQ(hooks[0]->axisContribution, expected->axisContribution);
    EXPECT_EQ(hooks[0]->invert, expected->invert);
  }
  EXPECT_EQ(BoundElement(PadMap(pad), A::Pause), GetParam().pauseOnA ? GamepadElement::ButtonSouth : GamepadElement::Start);
}

// Entries of the list that are not numbers are skipped one by one. In the junk case, 3b must not
// be read as 3, or the hook would count as known and get no default. A list with no usable entry
// does not mean that every action is new: nothing is merged then, since what the save knew cannot
// be told.
INSTANTIATE_TEST_SUITE_P(
    Table, NewActionMerge,
    ::testing::Values(MergeCase{"an action added since the save gets its free default", "0,1,2,4,5,6,7,8,9,10,11", false, true},
                      MergeCase{"a default that clashes with the player's binding is left out", "0,1,2,4,5,6,7,8,9,10,11",
                                true, false},
                      MergeCase{"junk entries in the known ids lose only themselves", "0,,x,1,2,4,5 ,6,7,8,9,10,11,3b", false,
                                true},
                      MergeCase{"an empty known list merges nothing", "", false, false},
                      MergeCase{"a list of junk merges nothing", "x,,y", false, false},
                      MergeCase{"an action the save knew stays unbound", "0,1,2,3,4,5,6,7,8,9,10,11", false, false}),
    testsupport::NameOfCase{});

// ---- Controller assignments ----

// The System player never gets joysticks on its own, so whatever it holds after a load came
// from the restore.
struct RestoreCase {
  const char* name;
  // The instance guid of the pad present now; the saved one is always k_DeviceA, so k_DeviceB
  // stands for a device that has changed.
  engine::Guid connectedInstance;
  const char* connectedName;
  // Whether the store may fall back to matching by name when no device fits.
  bool imprecise;
  bool restored;
};
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

class JoystickRestore : public StoreTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(JoystickRestore, MatchesTheSavedJoystickFirstByDeviceThenByName) {
  auto& pad = input_->AddVirtualJoystick(GetParam().connectedName, k_PadModel, GetParam().connectedInstance);
  UserDataStore_Custom& store = MakeStore({{"allowImpreciseJoystickAssignmentMatching", GetParam().imprecise}});
  // The saved document gives the pad to the System player, although connecting it has just given
  // it to Player0. The restore therefore has to move it, and a load that did nothing would be
  // noticed.
  StoreAssignments({{"players",
                     {{{"id", k_System},
                       {"hasKeyboard", false},
                       {"hasMouse", false},
                       {"joysticks", {{{"instanceGuid", k_DeviceA.ToString()}, {"hardwareIdentifier", "Pro Pad"}, {"id", 7}}}}}}}});
  store.Load();
  EXPECT_EQ(input_->systemPlayer()->ContainsController(pad), GetParam().restored);
  EXPECT_EQ(player_->ContainsController(pad), !GetParam().restored) << "a joystick nobody got back is auto-assigned";
}

// A matching device is enough even when the name has changed. The name is compared without regard
// to case, so PRO pad matches Pro Pad, but that comparison is used only where imprecise matching
// is allowed.
INSTANTIATE_TEST_SUITE_P(
    Table, JoystickRestore,
    ::testing::Values(RestoreCase{"the same device comes back", k_DeviceA, "Pro Pad", false, true},
                      RestoreCase{"the same device under another name comes back", k_DeviceA, "Renamed", true, true},
                      RestoreCase{"a new device of the same name in other letters comes back when allowed", k_DeviceB,
                                  "PRO pad", true, true},
                      RestoreCase{"a new device of the same name is not matched when not allowed", k_DeviceB, "Pro Pad",
                                  false, false},
                      RestoreCase{"a new device of another name is not matched", k_DeviceB, "Other Pad", true, false}),
    testsupport::NameOfCase{});

TEST_F(StoreTest, TwoSavedPlayersThatHeldOneJoystickBothGetItBack) {
  auto& pad = input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceA);
  UserDataStore_Custom& store = MakeStore();
  // One and the same saved joystick is listed under both players, so the second restore must not
  // take the pad away from the first player.
  const nlohmann::json joystick = {{"instanceGuid", k_DeviceA.ToString()}, {"hardwareIdentifier", "Pro Pad"}, {"id", 2}};
  StoreAssignments({{"players",
                     {{{"id", 0}, {"hasKeyboard", true}, {"hasMouse", true}, {"joysticks", {joystick}}},
                      {{"id", k_System}, {"hasKeyboard", false}, {"hasMouse", false}, {"joysticks", {joystick}}}}}});
  store.Load();
  EXPECT_TRUE(player_->ContainsController(pad));
  EXPECT_TRUE(input_->systemPlayer()->ContainsController(pad));
}

TEST_F(StoreTest, TwoJoysticksOfOneNameGoBackToTheirOwnPlayersByTheirSavedIds) {
  // Both devices changed their instance since the save: only the names and the saved ids tell.
  auto& first = input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceA);
  // Same name and same model as the first pad; the order in which they were connected decides
  // which of them is tried first for a saved name.
  auto& second = input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceB);
  UserDataStore_Custom& store = MakeStore();
  auto saved = [](int id) {
    // The guid is derived from a made-up name, so it equals neither device and the match by device
    // finds nothing.
    return nlohmann::json{{"instanceGuid", engine::Guid::FromName("gone" + std::to_string(id)).ToString()},
                          {"hardwareIdentifier", "Pro Pad"},
                          {"id", id}};
  };
  // Player 0 is restored first: saved id 4 matches the first pad by name and that pairing is
  // remembered. For the System player, saved id 5 skips the pad already paired and takes the
  // second. Its saved id 4 then finds the remembered pairing and gets the first pad again, not a
  // third one.
  StoreAssignments({{"players",
                     {{{"id", 0}, {"hasKeyboard", true}, {"hasMouse", true}, {"joysticks", {saved(4)}}},
                      {{"id", k_System}, {"hasKeyboard", false}, {"hasMouse", false}, {"joysticks", {saved(5), saved(4)}}}}}});
  store.Load();
  EXPECT_TRUE(player_->ContainsController(first));
  EXPECT_FALSE(player_->ContainsController(second));
  EXPECT_TRUE(input_->systemPlayer()->ContainsController(first)) << "saved id 4 went to the first match already";
  EXPECT_TRUE(input_->systemPlayer()->ContainsController(second));
}

TEST_F(StoreTest, KeyboardAndMouseFlagsAreRestoredEachByItsOwnSetting) {
  // Keyboard restoring keeps its default, which is on; just the mouse is left out.
  UserDataStore_Custom& store = MakeStore({{"loadMouseAssignments", false}});
  StoreAssignments({{"players", {{{"id", 0}, {"hasKeyboard", false}, {"hasMouse", false}, {"joysticks", nlohmann::json::array()}}}}});
  // Both flags must be set before the load, as the saved document clears both and only a change
  // can be seen.
  ASSERT_TRUE(player_->hasKeyboard());
  ASSERT_TRUE(player_->hasMouse());
  store.Load();
  EXPECT_FALSE(player_->hasKeyboard());
  EXPECT_TRUE(player_->hasMouse());
}

TEST_F(StoreTest, WithNoJoystickConnectedTheRestoreLeavesThePlayersAsTheyWere) {
  UserDataStore_Custom& store = MakeStore();
  // The document names both a keyboard and a joystick for the System player. With no pad connected
  // the joystick part has nothing to match, and it must not stop the keyboard part.
  StoreAssignments({{"players",
                     {{{"id", k_System},
                       {"hasKeyboard", true},
                       {"hasMouse", false},
                       {"joysticks", {{{"instanceGuid", k_DeviceA.ToString()}, {"hardwareIdentifier", "Pro Pad"}, {"id", 0}}}}}}}});
  store.Load();
  EXPECT_TRUE(input_->systemPlayer()->hasKeyboard()) << "the keyboard flag is still restored";
  EXPECT_EQ(input_->systemPlayer()->joystickCount(), 0);
  EXPECT_EQ(player_->joystickCount(), 0);
}

struct BadAssignmentsCase {
  const char* name;
  std::string text;
  // Whether the text counts as damage worth a warning or simply as nothing to restore.
  bool logged;
};
void PrintTo(const BadAssignmentsCase& c, std::ostream* os) { *os << c.name; }

class UnusableAssignments : public StoreTest, public ::testing::WithParamInterface<BadAssignmentsCase> {};

TEST_P(UnusableAssignments, RestoreNothing) {
  auto& pad = input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceA);
  UserDataStore_Custom& store = MakeStore();
  // Written after MakeStore, because a start with a pad saves the assignments itself and would
  // overwrite the planted text.
  Preferences::SetString(store.ControllerAssignmentsKey(), GetParam().text);
  // Player0 held the keyboard after the start. Taking it away gives a state that differs from the
  // default, so a load that reset the players would be caught.
  player_->SetHasKeyboard(false);
  engine::LogCapture log;
  store.Load();
  EXPECT_EQ(log.Count(LogLevel::Warning, "controller assignments stored under"), GetParam().logged ? 1 : 0);
  EXPECT_FALSE(player_->hasKeyboard());
  EXPECT_TRUE(player_->ContainsController(pad)) << "left where the auto-assignment put it";
}

// A warning is due for text that is not a JSON object. An empty text, or an object whose players
// entry is absent, empty or of the wrong type, is quietly treated as having no players.
INSTANTIATE_TEST_SUITE_P(Table, UnusableAssignments,
                         ::testing::Values(BadAssignmentsCase{"an empty text", "", false},
                                           BadAssignmentsCase{"text that is not json", "{\"players\": [", true},
                                           BadAssignmentsCase{"a json array", "[1,2]", true},
                                           BadAssignmentsCase{"a document without players", "{}", false},
                                           BadAssignmentsCase{"an empty player list", "{\"players\":[]}", false},
                                           BadAssignmentsCase{"players of the wrong type", "{\"players\":\"all\"}", false}),
                         testsupport::NameOfCase{});

TEST_F(StoreTest, ADocumentWithNullEntriesAndFieldsOfTheWrongTypeKeepsWhatItCan) {
  auto& pad = input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceA);
  UserDataStore_Custom& store = MakeStore();
  // Three player entries: a null, the System player under its id 9999999 with a joystick list that
  // starts with a null, and player 0 with a null list. The text hasKeyboard value and the joystick
  // id x are the fields of the wrong type.
  Preferences::SetString(store.ControllerAssignmentsKey(),
                         "{\"players\":[null,{\"id\":9999999,\"hasKeyboard\":\"yes\",\"joysticks\":[null,{\"instanceGuid\":"
                         "\"" + k_DeviceA.ToString() + "\",\"id\":\"x\"}]},{\"id\":0,\"joysticks\":null}]}");
  store.Load();
  EXPECT_TRUE(input_->systemPlayer()->ContainsController(pad));
  // The text yes is not a boolean and falls back to false; it does not spoil the rest of the
  // entry, whose joystick is still restored.
  EXPECT_FALSE(input_->systemPlayer()->hasKeyboard());
  EXPECT_FALSE(player_->hasKeyboard()) << "player 0's entry holds no keyboard";
  EXPECT_FALSE(player_->ContainsController(pad));

  const auto info = Velmora::ControllerAssignmentSaveInfo::FromJson(Preferences::GetString(store.ControllerAssignmentsKey()));
  ASSERT_TRUE(info);
  // A null entry keeps its place in the list, so there are three players, with System at index 1
  // and player 0 at index 2. An id that is not listed gives -1.
  EXPECT_EQ(info->playerCount(), 3);
  EXPECT_EQ(info->IndexOfPlayer(k_System), 1);
  EXPECT_EQ(info->IndexOfPlayer(0), 2);
  EXPECT_EQ(info->IndexOfPlayer(5), -1);
  EXPECT_EQ(info->FindPlayer(0)->joystickCount(), 0);
  // The same holds for joysticks: the null keeps index 0, and the unreadable id x became 0, so
  // looking for id 0 finds index 1.
  EXPECT_EQ(info->FindPlayer(k_System)->IndexOfJoystick(0), 1);
}

TEST(JoystickAssignmentHistoryInfoTest, RefusesToBeMadeWithoutAJoystick) {
  try {
    // The exception has to come from the constructor, so that no history entry without a joystick
    // can exist. Its text is exactly the name of the argument.
    Velmora::JoystickAssignmentHistoryInfo info(nullptr, 3);
    FAIL() << "made without a joystick";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "joystick");
  }
}

// ---- Library events ----

TEST_F(StoreTest, AStartWithAJoystickLoadsAndSavesTheAssignments) {
  // Connected before the store is built, so the store finds it at its start and does not have to
  // wait for an event.
  auto& pad = input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceA);
  UserDataStore_Custom& store = MakeStore();
  EXPECT_TRUE(store.wasJoystickEverDetected());
  // No Save was called, so this document was written by the start itself.
  EXPECT_EQ(StoredAssignments()["players"][0]["joysticks"][0]["id"], pad.id());
}

TEST_F(StoreTest, TheFirstJoystickAfterAStartWithoutOneRestoresTheAssignmentsAtTheEndOfThatFrame) {
  UserDataStore_Custom& store = MakeStore();
  EXPECT_FALSE(store.wasJoystickEverDetected());
  // Planted after the store was built, so its first load could not see it. It gives the pad to the
  // System player, which automatic assignment would not do.
  StoreAssignments({{"players",
                     {{{"id", 0}, {"hasKeyboard", true}, {"hasMouse", true}, {"joysticks", nlohmann::json::array()}},
                      {{"id", k_System},
                       {"hasKeyboard", false},
                       {"hasMouse", false},
                       {"joysticks", {{{"instanceGuid", k_DeviceA.ToString()}, {"hardwareIdentifier", "Pro Pad"}, {"id", 0}}}}}}}});
  const std::string before = Preferences::GetString(store.ControllerAssignmentsKey());

  auto& pad = input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceA);
  // The restore waits for the end of the frame, and so does the save. Saving now would replace the
  // stored document with the automatic assignment, and the System player's claim on the pad would
  // be lost.
  EXPECT_TRUE(store.deferredJoystickAssignmentLoadPending());
  EXPECT_TRUE(store.wasJoystickEverDetected());
  EXPECT_TRUE(player_->ContainsController(pad)) << "the auto-assignment, until the frame ends";
  EXPECT_EQ(Preferences::GetString(store.ControllerAssignmentsKey()), before) << "nothing saved before the restore";

  // One frame is enough to run the waiting load, which then moves the pad from Player0 to the
  // System player and saves the result.
  engine_->Frame(1.0 / 60.0);
  EXPECT_FALSE(store.deferredJoystickAssignmentLoadPending());
  EXPECT_TRUE(input_->systemPlayer()->ContainsController(pad));
  EXPECT_FALSE(player_->ContainsController(pad));
  EXPECT_EQ(StoredAssignments()["players"][1]["joysticks"].size(), 1u) << "saved after the restore";
  EXPECT_EQ(StoredAssignments()["players"][0]["joysticks"].size(), 0u);

  // A later one only reloads its own maps and saves the assignments at once.
  auto second = input_->AddVirtualJoystick("Other Pad", k_OtherModel, k_DeviceB).id();
  // With the first restore done there is nothing to wait for. The new pad stays with Player0,
  // where it was assigned automatically, and the System player keeps the earlier one.
  EXPECT_FALSE(store.deferredJoystickAssignmentLoadPending());
  EXPECT_EQ(StoredAssignments()["players"][0]["joysticks"][0]["id"], second);
  EXPECT_TRUE(input_->systemPlayer()->ContainsController(pad));
}

TEST_F(StoreTest, AConnectingJoystickGetsItsStoredMapsAndCalibration) {
  UserDataStore_Custom& store = MakeStore();
  {
    auto& pad = input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceA);
    RebindHookToNorth(*PadMap(pad));
    // A value other than the default, so that the new joystick can only have it from the stored
    // calibration.
    pad.calibrationMap().GetAxis(1)->deadZone = 0.4f;
    store.Save();
    // The reconnected pad is a new joystick, so neither its maps nor its calibration carry over in
    // memory. Its name, model and duplicate index are the same, and they lead to the same keys.
    input_->DisconnectJoystick(pad.id());
  }
  auto& again = input_->AddVirtualJoystick("Pro Pad", k_PadModel, k_DeviceA);
  // No Load is called here: connecting the pad is enough for the store to apply its stored maps
  // and calibration.
  EXPECT_EQ(BoundElement(PadMap(again), A::Hook), GamepadElement::ButtonNorth);
  EXPECT_FLOAT_EQ(again.calibrationMap().GetAxis(1)->deadZone, 0.4f);
}

}  // namespace
