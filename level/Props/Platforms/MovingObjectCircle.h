#pragma once

#include "engine/character/KinematicPlatform.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "hero/IDetectGround.h"
#include "level/Props/Platforms/ActivationType.h"
#include "level/Props/Switches/SwitchEvent.h"

namespace engine {
class LineRenderer;
}

// A platform carried around a circle at a steady angular speed; its authored position is the
// circle's centre and it never turns itself.
class MovingObjectCircle : public engine::KinematicPlatform, public IDetectGround {
 public:
  static constexpr float k_MinTimeForFullRotation = 0.1f;

  ActivationType activationType = ActivationType::OnStart;
  float radius = 5.0f;
  float startingAngle = 0.0f;  // degrees, counterclockwise from the right of the centre
  float timeForFullRotation = 5.0f;
  float delayBeforeActivate = 0.0f;
  bool counterclockwise = true;
  engine::Template trackLineTemplate;
  SwitchEvent OnActivated;

  bool isActive = false;
  engine::Ref<engine::LineRenderer> trackLine;
  engine::Vector3 startingPosition{};
  float activeTimer = 0.0f;
  float currentRadians = 0.0f;
  float speed = 0.0f;  // radians per second
  float startingRadians = 0.0f;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<MovingObjectCircle>& ops);

  void Awake() override;
  void UpdateKinematicActor(float dt) override;

  void ActivateMovingObject(bool active) { SetActive(active); }
  void SetActive(bool active);
  void SetupInitialValues(engine::Vector3 centre);
  engine::Vector2 CirclePosition(float radians) const;

  void OnTouchStart() override;
  void OnTouchEnd() override;
  void OnRoomEntered();
  void OnRoomExited();

 private:
  void reset();
  void drawCircleLine();
};
