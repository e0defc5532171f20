/*
 * Converts a small Tiled map into a scene and checks the numbers, ids and overrides that come out,
 * then spoils the same map in one place at a time and checks the error. The first tests call
 * ConvertFile on the fixture map and look objects up by name in the resulting JSON. The fault
 * tests read the map themselves, edit the JSON in memory and pass it to Convert, so the file on
 * disk stays as it is. Expected values are tied to the fixture: its object ids, names, layer order
 * and property order all appear in the assertions.
 */
#include "tools/levels/LevelConverter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/CaseNames.h"
#include "tests/support/ScopedGlobals.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const std::string k_ContentDir = std::string(VELMORA_SOURCE_DIR) + "/content";
const std::string k_FixtureMap = std::string(VELMORA_FIXTURES_DIR) + "/levels/Fixture Yard.tmj";

// A missing file leaves the text empty, and json::parse throws on that, so a wrong path fails the
// test at once instead of giving an empty map.
json ReadJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

// Returns a pointer into the scene passed in, so the Result holding that scene must outlive it. An
// object without a name counts as having an empty one, and of two objects with the same name the
// first is found.
const json* FindObject(const json& scene, const std::string& name) {
  for (const auto& o : scene["objects"]) {
    if (o.value("name", std::string()) == name) return &o;
  }
  return nullptr;
}

// Finds the first override entry for a component on one scene object. Null means either that the
// object has no overrides or that none is for that component.
const json* FindSet(const json& node, const std::string& component) {
  if (!node.contains("set")) return nullptr;
  for (const auto& s : node["set"]) {
    if (s["component"] == component) return &s;
  }
  return nullptr;
}

// Returns a reference into the map, so what a case assigns through it changes the JSON that is
// converted next. Layers without an "objects" list are passed over. A name that is not found
// throws, so renaming something in the fixture cannot leave a fault case converting an unspoiled
// map.
json& ObjectNamed(json& map, const std::string& name) {
  for (auto& layer : map["layers"]) {
    if (!layer.contains("objects")) continue;
    for (auto& o : layer["objects"]) {
      if (o["name"] == name) return o;
    }
  }
  throw std::runtime_error("no object " + name);
}

// Each test gets a new fixture object, so the content directory is set before the conversion
// starts and held until the test is over.
class LevelConverterTest : public ::testing::Test {
 protected:
  testsupport::ScopedContentDirectory content{k_ContentDir};
};

TEST_F(LevelConverterTest, TheFixtureMapBecomesTheLevelControllerCameraAndTemplateInstances) {
  LevelConverter::Result result = LevelConverter::ConvertFile(k_FixtureMap);
  // The scene is dereferenced on the next line, so a failed conversion has to stop the test here.
  // The first error is printed as the reason.
  ASSERT_TRUE(result.scene) << (result.errors.empty() ? "" : result.errors.front());
  const json& scene = *result.scene;

  // Pixels per unit from the map's own setting (16), not its tile size; y points up.
  const json* camera = FindObject(scene, "Main Camera");
  ASSERT_NE(camera, nullptr);
  // At 16 pixels to a unit, [2, -16] is pixel (32, 256): 32 / 16 = 2 and -(256 / 16) = -16. JSON
  // numbers are compared by value, so the whole -10 also matches -10.0.
  EXPECT_EQ(camera->at("position"), json::parse("[2.0, -16.0, -10]"));
  EXPECT_EQ(camera->at("components")[0]["backgroundColor"], "#202430ff");

  const json* physics = FindObject(scene, "Level Physics");
  ASSERT_NE(physics, nullptr);
  EXPECT_EQ(physics->at("components")[0]["type"], "PhysicsSettings2D");
  EXPECT_EQ(physics->at("components")[0]["gravity"], json::parse("[0.0, -30.0]"));

  const json* controllerObject = FindObject(scene, "LevelManager");
  ASSERT_NE(controllerObject, nullptr);
  const json& controller = controllerObject->at("components")[0];
  // Indexing a const JSON array past its end is undefined, so the count is asserted before the
  // entries are read.
  ASSERT_EQ(controller["Checkpoints"].size(), 2u);
  EXPECT_EQ(controller["Checkpoints"][0]["position"], json::parse("[2.0, -20.0]"));
  // A rectangle is the trigger box, the checkpoint at its bottom middle.
  EXPECT_EQ(controller["Checkpoints"][1]["position"], json::parse("[31.5, -20.0]"));
  // The last two numbers are the box's size, 3 by 2, and the first two its centre seen from the
  // checkpoint, half the height above it. The left edge lies at 31.5 - 1.5 = 30 units, which is
  // pixel 480.
  EXPECT_EQ(controller["Checkpoints"][1]["trigger"], json::parse("[0.0, 1.0, 3.0, 2.0]"));
  EXPECT_EQ(controller["Checkpoints"][1]["tubeHeight"], 6.0);
  // Bot B comes first, so it holds index 0 and Bot A index 1. The fault case that gives Bot A a 2
  // relies on this, as it leaves 1 unused.
  EXPECT_EQ(controller["Robots"], json::parse(R"(["@Bot B", "@Bot A"])")) << "in botIndex order";
  const json& audio = controllerObject->at("components")[1];
  EXPECT_EQ(audio["type"], "LevelAudio");
  EXPECT_EQ(audio["music"], "event:/Music/World1");

  const json* anchor = FindObject(scene, "Swing Anchor");
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->at("template"), "templates/Level/Anchor.json");
  EXPECT_EQ(anchor->at("position"), json::parse("[10.0, -10.0]"));
  // The same "@" form is the target in the Gate Timer's event, so the id and the reference have to
  // be built alike.
  EXPECT_EQ(anchor->at("id"), "@Swing Anchor") << "a wiring target gets an id";
  const json* ring = FindSet(*anchor, "SpriteRenderer");
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->at("path"), "Ring");
  EXPECT_EQ(ring->at("fields")["color"], "#102030ff") << "Tiled's #AARRGGBB turned into #RRGGBBAA";

  // A rectangle turned about its top-left corner stands at its turned centre.
  const json* gate = FindObject(scene, "Gate");
  ASSERT_NE(gate, nullptr);
  // The size is 4 by 2, so before turning the centre lies (2, -1) from the top-left corner. A
  // quarter turn clockwise makes that (-1, -2), and from a corner at (20, -4) the centre lands on
  // (19, -6).
  EXPECT_EQ(gate->at("position"), json::parse("[19.0, -6.0]"));
  // Tiled counts angles clockwise. With y pointing up a clockwise turn is negative, so 90 becomes
  // -90.
  EXPECT_EQ(gate->at("rotation"), -90.0);
  EXPECT_EQ(FindSet(*gate, "KillOnEnterTrigger")->at("fields")["overrideHazardID"], "RebarFerr");
  EXPECT_EQ(FindSet(*gate, "BoxCollider2D")->at("fields")["size"], json::parse("[4, 2]"));
}

TEST_F(LevelConverterTest, PolygonsAndPolylinesBecomeClosedAndOpenTerrainOfTheirMaterial) {
  LevelConverter::Result result = LevelConverter::ConvertFile(k_FixtureMap);
  ASSERT_TRUE(result.scene) << (result.errors.empty() ? "" : result.errors.front());
  const json* pile = FindObject(*result.scene, "Crate Pile");
  ASSERT_NE(pile, nullptr);
  EXPECT_EQ(pile->at("template"), "templates/Terrain/Crate.json");
  EXPECT_EQ(pile->at("position"), json::parse("[4.0, -18.0]"));
  const json& solid = FindSet(*pile, "TerrainPath2D")->at("fields");
  EXPECT_EQ(solid["closed"], true);
  // Points are relative to the object's own position, so they are scaled and flipped but not
  // moved: an offset of (64, 32) pixels becomes [4, -2].
  EXPECT_EQ(solid["points"], json::parse("[[0.0, 0.0], [4.0, 0.0], [4.0, -2.0], [0.0, -2.0]]")) << "y turned up";

  const json* walk = FindObject(*result.scene, "Catwalk");
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->at("template"), "templates/Terrain/FactoryFloor.json");
  const json& line = FindSet(*walk, "TerrainPath2D")->at("fields");
  EXPECT_EQ(line["closed"], false);
  // The middle point lies above the line's start, a negative y in Tiled, and so comes out as +1.
  EXPECT_EQ(line["points"], json::parse("[[0.0, 0.0], [6.0, 1.0], [12.0, 0.0]]"));
  EXPECT_EQ(line["smoothCorners"], true) << "the path's own fields take overrides too";
  EXPECT_FALSE(walk->contains("id")) << "nothing refers to it";
}

TEST_F(LevelConverterTest, TypedOverridesAndWiringLinesTakeTheScenesEventForm) {
  LevelConverter::Result result = LevelConverter::ConvertFile(k_FixtureMap);
  ASSERT_TRUE(result.scene);
  const json* timer = FindObject(*result.scene, "Gate Timer");
  ASSERT_NE(timer, nullptr);
  const json& fields = FindSet(*timer, "EventTimer")->at("fields");
  EXPECT_EQ(fields["activeTimer"], 2.5);
  EXPECT_EQ(fields["startEnabled"], false);
  // The whole list is compared, so the order of the wiring lines counts too. The first call passes
  // on the event's own argument and has no "value"; the second carries a fixed bool.
  EXPECT_EQ(fields["switchTriggered"], json::parse(R"([
    {"target": "@Gate", "component": "GameObject", "operation": "SetActive", "argument": "dynamic"},
    {"target": "@Swing Anchor", "component": "Anchor", "operation": "enabled", "argument": "bool", "value": false}
  ])"));
}

// One fault put into the fixture map; the conversion must fail and name the object and the fault.
struct FaultCase {
  const char* name;
  // Edits the parsed map in place before it is converted.
  std::function<void(json&)> spoil;
  const char* expected;  // a part of one of the errors
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class LevelConverterFaults : public LevelConverterTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LevelConverterFaults, FailNamingTheObjectAndWriteNoScene) {
  // Read afresh for each case, so one case's fault cannot reach the next.
  json map = ReadJson(k_FixtureMap);
  GetParam().spoil(map);
  LevelConverter::Result result = LevelConverter::Convert(map, k_FixtureMap);
  EXPECT_FALSE(result.scene);
  std::string all;
  // All errors are joined because the expected one need not be the first, and the failure message
  // then shows the whole list.
  for (const auto& e : result.errors) all += e + "\n";
  EXPECT_NE(all.find(GetParam().expected), std::string::npos) << all;
}

// Builds one entry of a Tiled "properties" list. Braced pairs that start with a string become a
// JSON object, not an array of arrays.
json Property(const std::string& name, const std::string& type, json value) {
  return {{"name", name}, {"type", type}, {"value", std::move(value)}};
}

// Each expected text is matched as a part of the joined errors, so it may stop short of the full
// message. Where it gives a number, as in "object 3", that is the object's id in the fixture. The
// cases that set properties[0] or properties[2] go by position, so a property added earlier in one
// of those objects would make them spoil the wrong value.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelConverterFaults,
    ::testing::Values(
        FaultCase{"an unknown template", [](json& m) { ObjectNamed(m, "Swing Anchor")["type"] = "Level/Ankor"; },
                  "object 3 'Swing Anchor': unknown template 'Level/Ankor'"},
        FaultCase{"an object without a type", [](json& m) { ObjectNamed(m, "Swing Anchor")["type"] = ""; },
                  "object 3 'Swing Anchor': has no type"},
        FaultCase{"a component the template lacks",
                  [](json& m) { ObjectNamed(m, "Swing Anchor")["properties"].push_back(Property("Fan.speed", "float", 2)); },
                  "object 3 'Swing Anchor': unknown property 'Fan.speed'"},
        FaultCase{"a field the component lacks",
                  [](json& m) {
                    ObjectNamed(m, "Gate Timer")["properties"].push_back(Property("EventTimer.speed", "float", 2));
                  },
                  "object 6 'Gate Timer': unknown property 'EventTimer.speed': EventTimer has no field 'speed'"},
        FaultCase{"a property that names no field",
                  [](json& m) { ObjectNamed(m, "Gate")["properties"].push_back(Property("colour", "string", "red")); },
                  "object 7 'Gate': unknown property 'colour'"},
        FaultCase{"a value of the wrong kind",
                  [](json& m) {
                    ObjectNamed(m, "Gate Timer")["properties"].push_back(Property("EventTimer.delay", "string", "soon"));
                  },
                  "object 6 'Gate Timer': bad value for 'EventTimer.delay'"},
        FaultCase{"a wiring target that is not in the map",
                  [](json& m) {
                    ObjectNamed(m, "Gate Timer")["properties"][2]["value"] = "Gat -> GameObject.SetActive(event)";
                  },
                  "object 6 'Gate Timer': bad value for 'EventTimer.switchTriggered': no object named 'Gat'"},
        FaultCase{"a wiring operation the component does not have",
                  [](json& m) { ObjectNamed(m, "Gate Timer")["properties"][2]["value"] = "Gate -> FlipFlop.Explode"; },
                  "object 6 'Gate Timer': bad value for 'EventTimer.switchTriggered'"},
        FaultCase{"an unknown terrain material",
                  [](json& m) {
                    // A path is given its material as a property and its type stays empty, so the
                    // error has to be about the material and not the missing type. json::array
                    // makes sure that the single property stays inside a list.
                    json path = {{"id", 20}, {"name", "Floor"}, {"type", ""}, {"x", 0}, {"y", 320}, {"rotation", 0},
                                 {"polyline", json::parse(R"([{"x":0,"y":0},{"x":64,"y":0}])")},
                                 {"properties", json::array({Property("material", "string", "Cheese")})}};
                    m["layers"][1]["objects"].push_back(path);
                  },
                  "object 20 'Floor': unknown material 'Cheese'"},
        FaultCase{"two checkpoints with one index",
                  [](json& m) { ObjectNamed(m, "Exit")["properties"][0]["value"] = 0; }, "is taken twice"},
        FaultCase{"a bot number left out",
                  [](json& m) { ObjectNamed(m, "Bot A")["properties"][0]["value"] = 2; },
                  "object 4 'Bot A': botIndex 2 leaves a gap"},
        FaultCase{"a map without its world",
                  [](json& m) {
                    auto& props = m["properties"];
                    for (size_t i = 0; i < props.size(); ++i) {
                      // The size is read again on each round, so erasing the last entry ends the
                      // loop. The entry that slides into the gap is not looked at, which is fine
                      // with one "world" in the list.
                      if (props[i]["name"] == "world") props.erase(i);
                    }
                  },
                  "the map needs its 'world'"},
        FaultCase{"an unknown map property",
                  [](json& m) { m["properties"].push_back(Property("gravty", "float", -30)); },
                  "unknown map property 'gravty'"}),
    testsupport::NameOfCase{});

}  // namespace
