/*
 * Turns an element's value into the signed value its action receives, and a binding back into the
 * assignment that describes it.
 */
#include "engine/input/ActionElementMap.h"

#include <algorithm>

namespace engine {

bool ActionElementMap::ShowInField(AxisRange direction) const {
  if (direction == AxisRange::Full) return true;
  if (elementType == ControllerElementType::Axis && axisRange == AxisRange::Full) return true;
  const Pole wanted = direction == AxisRange::Positive ? Pole::Positive : Pole::Negative;
  // A button or half axis shows only on the side it contributes to, whichever half of the element
  // it reads.
  return axisContribution == wanted;
}

float ActionElementMap::Evaluate(float elementValue) const {
  float v = 0.0f;
  if (elementType == ControllerElementType::Button) {
    v = elementValue > 0.5f ? 1.0f : 0.0f;
  } else {
    switch (axisRange) {
      case AxisRange::Full:
        // A whole axis keeps its own sign; invert flips it.
        return invert ? -elementValue : elementValue;
      case AxisRange::Positive: v = std::max(0.0f, elementValue); break;
      // An element at -0.8 gives v = 0.8 here; a Negative contribution then returns -0.8.
      case AxisRange::Negative: v = std::max(0.0f, -elementValue); break;
    }
    if (invert) v = -v;
  }
  return axisContribution == Pole::Negative ? -v : v;
}

ElementAssignment ActionElementMap::ToElementAssignment() const {
  ElementAssignment a;
  a.elementIdentifierId = elementIdentifierId;
  a.elementType = elementType;
  a.axisRange = axisRange;
  a.axisContribution = axisContribution;
  a.keyCode = keyCode;
  a.modifierKeyFlags = modifierKeyFlags;
  a.invert = invert;
  a.actionId = actionId;
  // Carrying the id makes ControllerMap update this binding in place and leave it out of its own
  // conflict search.
  a.elementMapId = id;
  return a;
}

}  // namespace engine
