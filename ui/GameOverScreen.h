#pragma once

#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"

// The level results screen, reduced to what the run needs: when created it merges the finished
// run into the save and clears the run state; the submit action continues to the hub.
class GameOverScreen : public engine::Component {
 public:
  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<GameOverScreen>& ops);
  void Awake() override;
  void Update() override;

  void ContinueToHub();

 private:
  bool continued_ = false;
};
