/*
 * Builds scenes from JSON text and fires a Probe's onFire event, to check how wiring written in
 * scene data turns into calls on other objects. BuildScene resolves target ids and operations and
 * returns the root objects in document order, so the switch is roots[0] and the door roots[1].
 * Faulty entries are reported while building; a target destroyed later is dealt with at Invoke.
 */
#include "CoreTestSupport.h"
#include "TestComponents.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace coretest {
namespace {

using SceneEvents = EngineTest;

// One switch wired to every kind of argument, as a level designer would author it.
constexpr const char* k_Wiring = R"({"objects": [
  {"name": "Switch", "components": [{"type": "Probe", "onFire": [
     {"target": "door", "component": "Probe", "operation": "SetFlag", "argument": "dynamic"},
     {"target": "door", "component": "Probe", "operation": "Ping", "argument": "none"},
     {"target": "door", "component": "Probe", "operation": "SetCount", "argument": "int", "value": 7},
     {"target": "door", "component": "Probe", "operation": "SetSpeed", "argument": "float", "value": 2.5},
     {"target": "door", "component": "Probe", "operation": "SetText", "argument": "string", "value": "open"},
     {"target": "door", "component": "Probe", "operation": "SetTarget", "argument": "object", "value": "lamp"},
     {"target": "lamp", "component": "GameObject", "operation": "SetActive", "argument": "bool", "value": false},
     {"target": "door", "component": "Recorder", "operation": "enabled", "argument": "bool", "value": false}
  ]}]},
  {"name": "Door", "id": "door", "components": [{"type": "Probe"}, {"type": "Recorder", "label": "door"}]},
  {"name": "Lamp", "id": "lamp"}
]})";

TEST_F(SceneEvents, EveryArgumentKindReachesItsOperation) {
  auto roots = engine::SceneLoader::BuildScene(engine().objects(), nlohmann::json::parse(k_Wiring), "wiring");
  ASSERT_EQ(roots.size(), 3u);
  auto& event = roots[0]->GetComponent<Probe>()->onFire;
  bool runtimeSaw = false;
  // Joins the eight entries from the scene, which makes nine, and like SetFlag it receives the
  // value given to Invoke.
  event.AddListener([&](bool v) { runtimeSaw = v; });
  EXPECT_EQ(event.GetListenerNumber(), 9);

  // true reaches the "dynamic" entry and the runtime listener; the other entries pass the value
  // written in the scene, such as 7 for SetCount, or nothing for Ping.
  event.Invoke(true);

  auto* door = roots[1]->GetComponent<Probe>();
  EXPECT_TRUE(door->flag);
  EXPECT_EQ(door->pings, 1);
  EXPECT_EQ(door->count, 7);
  EXPECT_FLOAT_EQ(door->speed, 2.5f);
  EXPECT_EQ(door->text, "open");
  EXPECT_EQ(door->target.get(), roots[2]);
  // This entry names "GameObject" as its component, which addresses the object itself rather than
  // something attached to it.
  EXPECT_FALSE(roots[2]->activeSelf());
  EXPECT_FALSE(roots[1]->GetComponent<Recorder>()->enabled());
  EXPECT_TRUE(runtimeSaw);
}

TEST_F(SceneEvents, UnknownOperationsAreRejectedAtLoadAndGoneTargetsSkipped) {
  engine::LogCapture log;
  auto roots = engine::SceneLoader::BuildScene(engine().objects(), nlohmann::json::parse(R"({"objects": [
    {"name": "Switch", "components": [{"type": "Probe", "onFire": [
       {"target": "door", "component": "Probe", "operation": "Explode"},
       {"target": "door", "component": "Ghost", "operation": "Ping"},
       {"target": "door", "component": "Probe", "operation": "Ping"}
    ]}]},
    {"name": "Door", "id": "door", "components": [{"type": "Probe"}]}
  ]})"), "wiring");
  auto& event = roots[0]->GetComponent<Probe>()->onFire;
  // Explode and Ghost are each logged and left out, so of the three entries only the last stays.
  EXPECT_EQ(event.listeners.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Probe' has no scene operation 'Explode'"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unknown component type 'Ghost'"));

  engine::World::Destroy(roots[1]);
  // Destroy is deferred, so a frame must end before the door is really gone.
  Frames(1);
  event.Invoke();  // the door is gone: nothing to call, nothing to crash
  // Still the two errors from loading: skipping a gone target logs no error.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

}  // namespace
}  // namespace coretest
