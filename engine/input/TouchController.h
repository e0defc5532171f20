#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/input/Controller.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchJoystick.h"
#include "engine/input/TouchRegion.h"

namespace engine {

// The custom touch controller: the sticks, buttons and regions of the on-screen layout, fed
// with finger events in screen pixels (y down).
class TouchController : public Controller {
 public:
  static constexpr int k_Id = 20;
  // The fixed hardware type GUID of the touch controller (glyph assets are keyed by it).
  static Guid TypeGuid();

  TouchController();

  TouchJoystick& AddJoystick(int xElement, int yElement);
  TouchButton& AddButton(int element);
  // Later regions lie above earlier ones and take a touch first.
  TouchRegion& AddRegion(Rect area, TouchJoystick* joystick, TouchButton* button);
  void RemoveAllWidgets();

  void TouchDown(long long finger, float x, float y);
  void TouchMove(long long finger, float x, float y);
  void TouchUp(long long finger);
  // Lets go of every touch (the layout was hidden).
  void ReleaseAll();
  int activeTouchCount() const { return static_cast<int>(fingers_.size()); }

 private:
  std::vector<std::unique_ptr<TouchJoystick>> joysticks_;
  std::vector<std::unique_ptr<TouchButton>> buttons_;
  std::vector<std::unique_ptr<TouchRegion>> regions_;
  std::unordered_map<long long, TouchRegion*> fingers_;
};

}  // namespace engine
