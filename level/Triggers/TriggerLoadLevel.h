#pragma once

#include "engine/core/Component.h"
#include "foundation/Util/SceneReference.h"

// A trigger volume that loads a scene the first time the hero enters it.
class TriggerLoadLevel : public engine::Component {
 public:
  SceneReference sceneToLoad;
  bool loadFlag = false;  // the load has started

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  // The contact handler: the object of the collider that entered.
  void OnTriggerEnter(engine::GameObject& other);

  // False when the scene is missing or not in the build: such a loader never loads.
  bool armed() const { return armed_; }

 private:
  bool armed_ = false;
};
