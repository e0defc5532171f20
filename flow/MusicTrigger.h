#pragma once

#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"

namespace engine {
class GameObject;
}

// Raises the music section when the hero enters its area; the section only moves forward
// unless the trigger allows going back.
class MusicTrigger : public engine::Component {
 public:
  int loopIndex = 1;
  bool allowDecreasingIndex = false;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<MusicTrigger>& ops);
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  // The contact handler: the object of the collider that entered.
  virtual void OnTriggerEnter(engine::GameObject& other);

  void IncrementMusicLoop();

 protected:
  void setMusicIndex(int index);
};
