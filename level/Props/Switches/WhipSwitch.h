#pragma once

#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "level/Props/Switches/FlipFlop.h"
#include "level/Props/Switches/SwitchEvent.h"

class WhipHookPullHook;

// A lever the hero drags open with the hook. While the hook holds its handle the lever only
// follows the handle, bounded by its track; at either end the hook lets go. Unless permanent it
// springs back once released.
class WhipSwitch : public FlipFlop {
 public:
  SwitchEvent switchOpen;
  bool isPermanent = false;
  engine::Ref<engine::GameObject> whipSwitchExtender;  // carries the hooked handle
  engine::Ref<WhipHookPullHook> theWhipHook;
  bool isTriggered = false;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<WhipSwitch>& ops);

  void Start() override;
  void Update() override;

  void Open(bool open) override;
  void ResetSwitch();

 private:
  void keepInTrack();
};
