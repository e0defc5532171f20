#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}
class MovingObject;

// Fills a mover's route with evenly spaced copies of it, the source included in the count.
class MovingObjectRepeater : public engine::Component {
 public:
  int numberOfMovingObjects = 2;  // 2 to 20
  engine::Ref<MovingObject> movingObject;
  engine::Transform* trackLineParent = nullptr;  // only while the copies are made

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;

  float getTotalTravelTime() const;
  float getMoveTime(int index) const;

 private:
  void createDuplicateObjects();
  void positionByTime(MovingObject& copy, float t) const;
};
