#pragma once

#include <string>

#include "engine/input/AxisRange.h"
#include "engine/input/AxisType.h"
#include "engine/input/ControllerElementType.h"
#include "engine/input/ElementAssignment.h"
#include "engine/input/ModifierKeyFlags.h"
#include "engine/input/Pole.h"

namespace engine {

class ControllerMap;

// One binding: an element of a controller drives an action in one direction.
class ActionElementMap {
 public:
  int id = 0;  // unique within the process; also the sort key of bindings
  int actionId = -1;
  ControllerElementType elementType = ControllerElementType::Button;
  int elementIdentifierId = -1;
  std::string elementIdentifierName;
  AxisType axisType = AxisType::None;
  AxisRange axisRange = AxisRange::Full;
  Pole axisContribution = Pole::Positive;
  int keyCode = 0;  // keyboard bindings: the key's scan code
  int modifierKeyFlags = ModifierKeyFlags::None;
  bool invert = false;

  ControllerMap* controllerMap() const { return owner_; }
  // Whether the binding stands for the action pushed in this direction (a full axis shows in
  // every direction).
  bool ShowInField(AxisRange direction) const;
  // What the binding gives its action for the element's value (a button reads 0 or 1).
  float Evaluate(float elementValue) const;
  // The assignment that would make this binding again (naming it as the one to replace).
  ElementAssignment ToElementAssignment() const;

 private:
  friend class ControllerMap;
  ControllerMap* owner_ = nullptr;
};

}  // namespace engine
