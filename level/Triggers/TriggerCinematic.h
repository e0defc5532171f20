#pragma once

#include <string>
#include <vector>

#include "engine/camera/CameraTrigger.h"
#include "engine/camera/CinematicTarget.h"
#include "engine/core/Event.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "level/Props/Switches/SwitchEvent.h"

namespace engine {
class CameraCinematics;
class CameraRigExtension;
}  // namespace engine
class Hero;

// A scripted camera timeline played once when the hero walks in: the hero's input and the HUD go
// away and the letterbox comes, each stop raises its event, and everything comes back at the end.
// With a play-once flag it plays once per level run; after a respawn it is skipped at once, its
// events still raised so that the level ends up the same.
class TriggerCinematic : public engine::CameraTrigger {
 public:
  struct CinematicTargetWithEvent {
    engine::CinematicTarget cinematicTarget;
    SwitchEvent onTargetReached;

    void Fields(engine::FieldIO& io) {
      io.Field("cinematicTarget", cinematicTarget);
      io.Field("onTargetReached", onTargetReached);
    }
  };

  std::vector<CinematicTargetWithEvent> cinematicTimeline;
  std::string playOnceFlag;  // empty for none

  engine::Ref<engine::CameraCinematics> cinematics;
  engine::Ref<engine::CameraRigExtension> cameraManager;
  bool triggered = false;
  engine::Ref<Hero> hero;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<TriggerCinematic>& ops);
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void EnteredTrigger() override;

  // Wired to the timeline's and the level's events.
  void PlayCharacterAnimation(const std::string& animationName);
  void RumbleController();
  void RumbleControllerSmall();

  // The timeline is on screen (activated and not yet finished).
  bool isPlaying() const { return playing_; }

 private:
  void activateCinematic();
  void onTargetReached(int index);
  void skipCinematic();
  void finishCinematic();
  void removeListeners();

  bool playing_ = false;
  engine::Event<int>::Id reachedListener_ = 0;
  engine::Event<>::Id finishedListener_ = 0;
};
