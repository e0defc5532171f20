#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Graphic;
class TouchButton;
class TouchController;
class TouchRegion;

// An on-screen button as a UI object. From its first enable (or first use) until it is destroyed
// it owns a touch button on the input system's touch controller, driving the named button
// element. While enabled and visible it takes touches on its own rectangle, above the stick
// regions; invisible, it draws nothing and takes touches only through the touch regions that
// name it. Disabling it lets go of a held touch.
class TouchButtonComponent : public Component {
 public:
  std::string element = "Menu Button";  // the touch controller's element name
  bool visible = true;                  // authored start value; at run time use SetVisible

  void Fields(FieldIO& io) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void SetVisible(bool value);
  bool isPressed() const;

  // The input library's button, registered on first use; nullptr without an input system or
  // with an element name the touch controller lacks.
  TouchButton* button();

 private:
  // Its own rectangle lies above the regions of the sticks (priority 0).
  static constexpr int k_OwnRegionPriority = 1;

  void syncToScreen();
  void showGraphics(bool shown);

  TouchController* owner_ = nullptr;
  TouchButton* button_ = nullptr;
  TouchRegion* ownRegion_ = nullptr;
  bool reported_ = false;
  std::vector<Graphic*> graphics_;  // showGraphics' list, kept for its room
};

}  // namespace engine
