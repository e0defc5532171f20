#pragma once

#include <string>
#include <vector>

#include "engine/audio/EventInstance.h"
#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider2D;
class ParticleSystem;
}  // namespace engine
class KillOnEnterTrigger;
class WindArea;

// A fan that switches and reverses its winds, with deadly blades while it runs. Switched on and
// off with its component, or by the scene.
class Fan : public engine::Component {
 public:
  bool startEnabled = true;
  bool startReversed = false;
  std::vector<engine::Ref<WindArea>> attachedWind;
  std::string fanSound;
  std::string fanReverseSound;

  // What the fan's animation would show: idling slowly while off, and its turning sense.
  bool slowFan = false;
  bool reverseFan = false;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<Fan>& ops);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void SetFanSlow(bool slow);
  void SetFanFast(bool fast);
  void SetFanReverse(bool reverse);

 private:
  void setFanOn(bool on);

  engine::Ref<engine::BoxCollider2D> box_;
  engine::Ref<engine::ParticleSystem> particles_;
  engine::Ref<KillOnEnterTrigger> blades_;
  engine::EventInstance sound_;
};
