#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/input/Controller.h"
#include "engine/input/TouchButton.h"
#include "engine/input/TouchJoystick.h"
#include "engine/input/TouchRegion.h"
#include "engine/math/Vector2.h"

namespace engine {

// The custom touch controller: the sticks, buttons and regions of the on-screen layout, fed
// with finger events in screen pixels (y down).
class TouchController : public Controller {
 public:
  // A finger on the screen, whether or not a widget took it. A lifted finger stays listed, not
  // pressed, until the frame after the one that saw it lifted, so every reader sees the release.
  struct Finger {
    long long id = 0;
    Vector2 position;  // screen pixels, y down
    bool pressed = false;
  };

  static constexpr int k_Id = 20;
  // The fixed hardware type GUID of the touch controller (glyph assets are keyed by it).
  static Guid TypeGuid();

  TouchController();

  TouchJoystick& AddJoystick(int xElement, int yElement);
  TouchButton& AddButton(int element);
  // Among regions of one priority, later ones lie above earlier ones and take a touch first.
  TouchRegion& AddRegion(Rect area, TouchJoystick* joystick, TouchButton* button);
  // Removing a widget lets go of its touch first; the regions that routed to it then route
  // nothing. Unknown pointers are ignored.
  void RemoveJoystick(const TouchJoystick* joystick);
  void RemoveButton(const TouchButton* button);
  void RemoveRegion(const TouchRegion* region);
  void RemoveAllWidgets();

  void TouchDown(long long finger, float x, float y);
  void TouchMove(long long finger, float x, float y);
  void TouchUp(long long finger);
  // Lets go of every touch (the layout was hidden).
  void ReleaseAll();
  int activeTouchCount() const { return static_cast<int>(fingers_.size()); }
  // Whether a finger touched the screen during the frame just read, whether or not a widget took it.
  bool AnyFingerWentDown() const { return fingersWentDown_ > 0; }
  // The fingers in the order they touched.
  const std::vector<Finger>& fingers() const { return screenFingers_; }

 protected:
  void afterSnapshot() override;

 private:
  void forgetFingersOf(const TouchRegion* region);

  std::vector<std::unique_ptr<TouchJoystick>> joysticks_;
  std::vector<std::unique_ptr<TouchButton>> buttons_;
  std::vector<std::unique_ptr<TouchRegion>> regions_;
  std::unordered_map<long long, TouchRegion*> fingers_;
  std::vector<Finger> screenFingers_;
  std::vector<long long> liftedSeen_;  // lifted fingers a snapshot has passed once
  int fingersDownSinceSnapshot_ = 0;
  int fingersWentDown_ = 0;
};

}  // namespace engine
