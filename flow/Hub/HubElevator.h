#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

namespace engine {
class CameraRooms;
class GameObject;
class KinematicPlatform;
class Text;
}  // namespace engine
class HubElevatorButton;

// The hub's one elevator car. Hooking the call button of a floor rides the car there: doors shut,
// the car moves off, the screen fades out and in around a jump to the new floor, the doors open.
// The ride runs on the manual tween update of the physics step, so it stays in step with the
// character simulation that carries the hero in the car, and nothing interrupts it.
class HubElevator : public engine::Component {
 public:
  static constexpr float k_TravelDistance = 20.0f;
  static constexpr float k_TravelSeconds = 2.0f;
  static constexpr float k_FadeSeconds = 1.0f;

  engine::Event<int> OnArrivedAtFloor;
  engine::Ref<engine::GameObject> gate;
  engine::Ref<engine::GameObject> doorRight;
  engine::Ref<engine::GameObject> doorLeft;
  engine::Ref<engine::Text> botCountText;
  std::string activateSound;
  std::vector<engine::Ref<HubElevatorButton>> callButtons;  // element f calls the car to floor f
  engine::Vector3 doorCloseRotation{0.0f, 0.0f, 90.0f};
  engine::Vector3 doorOpenRotation{0.0f, 0.0f, 0.0f};
  engine::Vector3 gateOpenPos{0.0f, -3.5f, 0.0f};
  engine::Vector3 gateClosePos{0.0f, -0.5f, 0.0f};
  float animDuration = 0.75f;
  engine::Ease animEase = engine::Ease::InOutSine;
  int currentFloor = 0;
  engine::Ref<engine::CameraRooms> cameraRooms;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SetFloor(int floor);
  // Rides to the floor; ignored for the current floor, for a floor without a button, and while a
  // ride runs.
  void RideToFloor(int floor);
  bool isRiding() const { return riding_; }
  // The car's height at a floor.
  static float FloorHeight(int floor);

 private:
  void placeCar(float y);
  void moveCarTo(float y);
  void appendDoors(engine::Sequence& sequence, bool open);
  void jumpTo(int floor, int direction);
  engine::Routine teleportHeroAtEndOfFrame();
  engine::Routine finishRideAtEndOfFrame(int floor);

  engine::Ref<engine::KinematicPlatform> platform_;
  engine::Sequence ride_;
  float carY_ = 0.0f;
  bool riding_ = false;
  std::vector<engine::Event<bool>::Id> buttonListeners_;
};
