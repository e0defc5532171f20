#pragma once

#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

// The wall that travels with the auto-scrolling camera's left edge. Its left part (which carries
// what kills the hero) slides in to show the wall and out of view to hide it.
class CameraDeathTrigger : public engine::Component {
 public:
  static constexpr float k_HiddenOffset = 10.0f;
  static constexpr float k_SlideSeconds = 2.0f;

  engine::Ref<engine::GameObject> leftTrigger;
  engine::Vector3 leftStartLocalPos{};
  engine::Vector3 leftHiddenLocalPos{};
  engine::Ref<engine::ParticleSystem> particles;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<CameraDeathTrigger>& ops);
  void Awake() override;
  void OnDestroy() override;

  void HideLeft(bool hide);
  void Activate() { HideLeft(false); }
  void Deactivate() { HideLeft(true); }
};
