/*
 * Collects mouse input between two snapshots: motion and wheel add up in raw axis values, while
 * buttons and the pointer position hold their last state.
 */
#include "engine/input/Mouse.h"

#include "engine/input/MouseElement.h"

namespace engine {

Mouse::Mouse() : Controller(ControllerType::Mouse, 0, "Mouse") {
  setHardware("Mouse", Guid(), Guid());
  addElement(MouseElement::AxisX, "Mouse Horizontal", ControllerElementType::Axis);
  addElement(MouseElement::AxisY, "Mouse Vertical", ControllerElementType::Axis);
  addElement(MouseElement::Wheel, "Mouse Wheel", ControllerElementType::Axis);
  addElement(MouseElement::LeftButton, "Left Mouse Button", ControllerElementType::Button);
  addElement(MouseElement::RightButton, "Right Mouse Button", ControllerElementType::Button);
  addElement(MouseElement::MiddleButton, "Mouse Button 3", ControllerElementType::Button);
  addElement(MouseElement::Button4, "Mouse Button 4", ControllerElementType::Button);
  addElement(MouseElement::Button5, "Mouse Button 5", ControllerElementType::Button);
}

// Adds to the raw value because several motion events can arrive in one frame: dx of 3 and then 4
// gives 7. dy is subtracted to make up positive, so 5 pixels down count as -5.
void Mouse::AddMotion(float dx, float dy) {
  SetRawValue(MouseElement::AxisX, GetRawValue(MouseElement::AxisX) + dx);
  SetRawValue(MouseElement::AxisY, GetRawValue(MouseElement::AxisY) - dy);
}

void Mouse::AddWheel(float amount) { SetRawValue(MouseElement::Wheel, GetRawValue(MouseElement::Wheel) + amount); }

void Mouse::SetPosition(float px, float py) {
  x_ = px;
  y_ = py;
  hasPosition_ = true;
}

void Mouse::afterSnapshot() {
  // Motion and wheel are per frame.
  SetRawValue(MouseElement::AxisX, 0.0f);
  // Without this reset the old movement would be added to the next frame's. The pointer position
  // is a state and stays.
  SetRawValue(MouseElement::AxisY, 0.0f);
  SetRawValue(MouseElement::Wheel, 0.0f);
}

}  // namespace engine
