/*
 * Declares two components that make engine behaviour observable from tests. One turns lifecycle
 * callbacks into trace lines and counters, while the other holds one value of each field type
 * under test along with setters callable as operations. Both expose their state through Fields,
 * which is how authored data reaches them.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldIO.h"
#include "engine/core/OperationTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Template.h"

namespace coretest {

// Records every lifecycle callback as "<label>:<callback>".
class Recorder : public engine::Component {
 public:
  // An object made this way keeps the label "?" until Fields supplies one, so an unlabelled
  // Recorder stands out in the trace.
  Recorder() = default;
  explicit Recorder(std::string name) : label(std::move(name)) {}
  void Fields(engine::FieldIO& io) override { io.Field("label", label); }
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  std::string label = "?";
  // Both counters go up on each call, unlike the trace, so tests use them to count frames and
  // steps.
  int updates = 0;
  int fixedUpdates = 0;
};

// Every kind of authored field, and the operations scene events may call.
class Probe : public engine::Component {
 public:
  static void RegisterOperations(engine::OperationTable<Probe>& ops);
  void Fields(engine::FieldIO& io) override;

  void Ping() { ++pings; }
  void SetFlag(bool value) { flag = value; }
  void SetCount(int value) { count = value; }
  void SetSpeed(float value) { speed = value; }
  void SetText(std::string value) { text = std::move(value); }
  void SetTarget(engine::GameObject* value) { target = value; }

  // Left out of Fields, so it reflects calls to Ping and not authored data.
  int pings = 0;
  bool flag = false;
  int count = 0;
  float speed = 1.5f;
  std::string text;
  engine::Vector3 offset{};
  engine::Ref<engine::GameObject> target;
  engine::Ref<Recorder> recorder;
  std::vector<int> numbers;
  engine::Template spawn;
  engine::SceneEvent onFire;
};

}  // namespace coretest
