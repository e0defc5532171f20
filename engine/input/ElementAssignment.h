#pragma once

#include "engine/input/AxisRange.h"
#include "engine/input/ControllerElementType.h"
#include "engine/input/ModifierKeyFlags.h"
#include "engine/input/Pole.h"

namespace engine {

// A binding to be made: which element, for which action and direction. elementMapId names the
// binding it replaces (-1: a new one).
struct ElementAssignment {
  int elementIdentifierId = -1;
  ControllerElementType elementType = ControllerElementType::Button;
  AxisRange axisRange = AxisRange::Full;
  Pole axisContribution = Pole::Positive;
  int keyCode = 0;
  int modifierKeyFlags = ModifierKeyFlags::None;
  bool invert = false;
  int actionId = -1;
  int elementMapId = -1;
};

}  // namespace engine
