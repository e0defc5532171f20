/*
 * Checks the order, arguments and counts of a switch event's receivers. The wiring comes from
 * JSON, where each entry names a target, a component, an operation and the kind of argument to
 * pass. SwitchReceiver records what reaches it, and a listener added in code notes how much had
 * been recorded when it ran. Invoke calls the receivers directly, so no frames are needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "level/Props/Switches/AnchorSwitch.h"
#include "level/Props/Switches/SwitchEvent.h"

namespace {

// A receiver a level would wire a switch to: one operation with the signal, one without.
class SwitchReceiver : public engine::Component {
 public:
  // The names given here are the ones the wiring uses under "operation". Record takes the bool and
  // Ping takes nothing, which covers both signatures.
  static void RegisterOperations(engine::OperationTable<SwitchReceiver>& ops) {
    ops.Add("Record", &SwitchReceiver::Record);
    ops.Add("Ping", &SwitchReceiver::Ping);
  }
  void Record(bool value) { values.push_back(value); }
  void Ping() { ++pings; }

  std::vector<bool> values;
  int pings = 0;
};

// Lets the scene loader create the component from its type name in the JSON.
ENGINE_REGISTER_COMPONENT(SwitchReceiver);

// A lever wired to a door (with the signal, without argument, with a fixed value) and to a
// gate switch that it resets.
constexpr const char* k_Wiring = R"({"objects": [
  {"name": "Lever", "template": "templates/Level/AnchorSwitch.json",
   "set": [{"component": "AnchorSwitch", "fields": {"switchTriggered": [
     {"target": "door", "component": "SwitchReceiver", "operation": "Record", "argument": "dynamic"},
     {"target": "door", "component": "SwitchReceiver", "operation": "Ping", "argument": "none"},
     {"target": "door", "component": "SwitchReceiver", "operation": "Record", "argument": "bool",
      "value": true},
     {"target": "gate", "component": "AnchorSwitch", "operation": "Reset", "argument": "bool", "value": true}
   ]}}]},
  {"name": "Door", "id": "door", "components": [{"type": "SwitchReceiver"}]},
  {"name": "Gate", "id": "gate", "template": "templates/Level/AnchorSwitch.json", "position": [6, 0],
   "set": [{"component": "AnchorSwitch", "fields": {"startEnabled": true}}]}
]})";

TEST(SwitchEventTest, WiredReceiversGetTheSignalOrTheirOwnValueThenCodeListenersRun) {
  engine::Engine engine;
  auto roots = engine::SceneLoader::BuildScene(engine.objects(), nlohmann::json::parse(k_Wiring), "wiring");
  // The roots are read by index below, in the order of the JSON: lever, door, gate.
  ASSERT_EQ(roots.size(), 3u);
  auto* lever = roots[0]->GetComponent<AnchorSwitch>();
  auto* door = roots[1]->GetComponent<SwitchReceiver>();
  auto* gate = roots[2]->GetComponent<AnchorSwitch>();
  ASSERT_NE(lever, nullptr);
  ASSERT_NE(door, nullptr);
  ASSERT_NE(gate, nullptr);
  // The gate has to start triggered, or the later check that it was reset would pass without any
  // call.
  ASSERT_TRUE(gate->isTriggered);

  SwitchEvent& event = lever->switchTriggered;
  std::vector<std::size_t> doorSeenByCode;
  // Storing the size instead of a flag shows the order: 2 means that both Record calls had
  // finished before this listener ran.
  event.AddListener([&](bool) { doorSeenByCode.push_back(door->values.size()); });
  EXPECT_EQ(event.GetPersistentEventCount(), 4);  // code listeners are not counted
  // Four wired entries plus the one listener added in code.
  EXPECT_EQ(event.GetListenerNumber(), 5);

  event.Invoke(false);
  // The first value is the signal itself and the second the fixed true, which does not follow the
  // signal.
  EXPECT_EQ(door->values, (std::vector<bool>{false, true}));
  EXPECT_EQ(door->pings, 1);
  EXPECT_FALSE(gate->isTriggered);
  EXPECT_EQ(doorSeenByCode, std::vector<std::size_t>{2});

  event.Invoke(true);
  // The second signal appends two entries, both true: one passed on and one fixed.
  EXPECT_EQ(door->values, (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(door->pings, 2);
}

// An event with no wiring can be invoked without effect, and adding a code listener makes it call
// that listener while the persistent count stays 0.
TEST(SwitchEventTest, UnwiredEventCountsNoReceivers) {
  SwitchEvent event;
  EXPECT_EQ(event.GetPersistentEventCount(), 0);
  event.Invoke(true);  // nothing to call
  int heard = 0;
  event.AddListener([&](bool) { ++heard; });
  event.Invoke(true);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(event.GetPersistentEventCount(), 0);
}

}  // namespace
