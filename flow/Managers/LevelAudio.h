#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/OperationTable.h"

// Starts a level's music and ambience when its scene starts. On a restart-on-death level the
// music fades out at each death and pauses with the game.
class LevelAudio : public engine::Component {
 public:
  // What this component needs from the game manager, the level manager and the hero. Their
  // owners fill these when they come up; an empty hook is skipped (checkpoint index 0).
  // A returned subscription must stay safe to reset after its event's owner is gone.
  struct Hooks {
    std::function<int()> checkpointIndex;  // the level's respawn checkpoint index
    std::function<engine::Subscription(std::function<void()>)> subscribeHeroDeath;
    std::function<engine::Subscription(std::function<void(bool)>)> subscribeTogglePause;  // true: paused
    static Hooks& Installed();
  };

  std::string music;
  std::string ambient;
  bool restartMusicOnDeath = false;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<LevelAudio>& ops);
  void Start() override;
  void OnDestroy() override;

  void PlayMusic();

 private:
  void onDeath();
  void onTogglePause(bool isPaused);

  engine::Subscription deathSubscription_;
  engine::Subscription pauseSubscription_;
};
