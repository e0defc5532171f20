#pragma once

#include "engine/core/Ref.h"
#include "level/Triggers/WarpDoor.h"

class TriggerWarp;

// The far door of a warp: it opens by its own switch and leads back to the entrance's place.
class TriggerWarpExit : public WarpDoor {
 public:
  engine::Ref<TriggerWarp> EntranceWarp;  // set by the entrance when it is created

  TriggerWarp* entrance() override;

 protected:
  void enteredDoor() override;
  // A far door out of the level's way (its object inactive) stays as it is.
  bool doorMoves() const override;
};
