#pragma once

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "level/Props/Hazards/HurtToTouch.h"

namespace engine {
class AudioEventEmitter;
class GameObject;
class LineRenderer;
class ParticleSystem;
}  // namespace engine

// An electric hazard: while charged (or always on) it draws a lightning bolt across its collider,
// hurts on the touch cadence and passes its charge to conductors it touches.
class Conductor : public HurtToTouch {
 public:
  struct Segment {
    engine::Vector2 start;
    engine::Vector2 end;
  };

  float maxOffset = 1.0f;
  int numGenerations = 2;
  bool alwaysOn = false;
  float electrifyCooldown = 1.0f;
  engine::Template electricFX;

  engine::Ref<engine::GameObject> boltEffect;
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<engine::ParticleSystem> sparksParticles;
  engine::Ref<engine::AudioEventEmitter> audioSource;
  std::vector<Segment> segments;
  engine::Ref<engine::Collider2D> electricCollider;
  float rate = 0.07f;
  float electrifyTimer = 0.0f;
  float lightningRateTimer = 0.0f;
  bool isEnabled = true;
  engine::Ref<Conductor> electricSource;
  engine::Event<bool> OnConductorEnabled;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<Conductor>& ops);
  void Start() override;
  void Update() override;

  void attack(engine::Collider2D& other) override;

  // The start and per-frame steps.
  virtual void startStep();
  virtual void updateStep();
  // Charges this conductor with an electric attack from a source.
  virtual void Electrify(const std::shared_ptr<AttackData>& attack, Conductor* source);
  virtual void SetAlwaysOn(bool on);
  virtual void ToggleAlwaysOn();
  void StopElectrifying();

  // On: charged or always on; what gates the hurt and the passing of charge.
  bool powered() const { return isEnabled || alwaysOn; }
  // Rebuilds the bolt from the collider's bounds and puts it on the line.
  void DrawBolt();
  // One bolt's pieces between two points, by midpoint displacement.
  void Split(engine::Vector2 start, engine::Vector2 end, int depth);

 protected:
  void turnOn();
  void turnOff();
  float randomRange(float min, float max);

 private:
  std::mt19937 random_{std::random_device{}()};
};
