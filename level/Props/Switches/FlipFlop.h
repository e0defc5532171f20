#pragma once

#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

// Slides an object between a closed place and an open place, after an optional delay; a move
// that starts part way takes only the share of the full travel time that is left.
class FlipFlop : public engine::Component {
 public:
  engine::Vector2 movementOnActivate{};
  engine::Ref<engine::GameObject> objectToMove;  // required
  float openTime = 0.75f;
  float closeTime = 0.75f;
  float closeDelay = 0.0f;
  float openDelay = 0.0f;

  bool isOpen = false;
  bool isClosed = true;
  bool requestOpen = false;
  engine::Vector3 openPosition{};
  engine::Vector3 closePosition{};
  engine::Vector3 fromPosition{};
  engine::Vector3 toPosition{};
  bool isMoving = false;
  bool moveRequest = false;
  float currentMoveTime = 0.0f;
  float moveTime = 0.0f;
  float stateChangeTimer = 0.0f;
  engine::Ref<engine::ParticleSystem> particles;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<FlipFlop>& ops);

  void Awake() override;
  void Update() override;

  // Asks for a move to the open or the closed place; ignored while another request waits.
  virtual void Open(bool open);

 protected:
  // Whether the set-up found the object to move.
  bool ready() const { return ready_; }
  static bool samePlace(engine::Vector3 a, engine::Vector3 b);

 private:
  void startMove();
  float remainingFraction() const;
  void setParticles(bool play);
  bool ready_ = false;
};
