#pragma once

#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "level/Triggers/WindArea.h"

namespace engine {
class BoxCollider2D;
class GameObject;
class Renderer;
}  // namespace engine

// A beam that takes the character's gravity away and carries it along at the target speed,
// steered by the move input, or drawn back to the beam's axis without it.
class TractorBeam : public WindArea {
 public:
  float height = 6.0f;
  bool startOff = false;
  engine::Ref<engine::GameObject> beamObject;
  engine::Ref<engine::Renderer> overlaySprite;
  engine::Ref<engine::BoxCollider2D> beamBox;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<TractorBeam>& ops);

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void setupParticles() override;

 private:
  void size();
  void release();
  bool ready_ = false;
};
