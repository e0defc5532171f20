/*
 * Feeds the tests' shared trace from lifecycle callbacks, and connects the test components to JSON
 * fields, scene event operations and the component registry. Tests then read the trace to check
 * the order of callbacks, or read counters and fields directly from the component.
 */
#include "TestComponents.h"

#include "CoreTestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneManager.h"

namespace coretest {

namespace {
void note(const Recorder& r, const char* what) { Trace().push_back(r.label + ":" + what); }
}  // namespace

void Recorder::Awake() {
  note(*this, "Awake");
  // The active scene is already the new one while its objects are created.
  Trace().push_back(label + ":scene=" + engine::SceneManager::Get().GetActiveScene().name);
}
void Recorder::OnEnable() { note(*this, "OnEnable"); }
void Recorder::OnDisable() { note(*this, "OnDisable"); }
void Recorder::Start() { note(*this, "Start"); }
void Recorder::Update() {
  // Counts each frame but traces just the first, so running many frames does not flood the trace.
  if (updates++ == 0) note(*this, "Update");
}
void Recorder::FixedUpdate() { ++fixedUpdates; }
void Recorder::OnDestroy() { note(*this, "OnDestroy"); }

// These names are how an operation is looked up, so renaming one breaks the data that calls it.
void Probe::RegisterOperations(engine::OperationTable<Probe>& ops) {
  ops.Add("Ping", &Probe::Ping);
  ops.Add("SetFlag", &Probe::SetFlag);
  ops.Add("SetCount", &Probe::SetCount);
  ops.Add("SetSpeed", &Probe::SetSpeed);
  ops.Add("SetText", &Probe::SetText);
  ops.Add("SetTarget", &Probe::SetTarget);
}

// The keys must match those in the tests' JSON, such as "target" and "recorder".
void Probe::Fields(engine::FieldIO& io) {
  io.Field("flag", flag);
  io.Field("count", count);
  io.Field("speed", speed);
  io.Field("text", text);
  io.Field("offset", offset);
  io.Field("target", target);
  io.Field("recorder", recorder);
  io.Field("numbers", numbers);
  io.Field("spawn", spawn);
  io.Field("onFire", onFire);
}

}  // namespace coretest

using coretest::Probe;
using coretest::Recorder;
// The using declarations above allow the short names here, the same spelling the JSON uses under
// "type".
ENGINE_REGISTER_COMPONENT(Recorder);
ENGINE_REGISTER_COMPONENT(Probe);
