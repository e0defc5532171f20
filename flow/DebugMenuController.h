#pragma once

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class GameSaveData;
class GameManager;
class Hero;

namespace Velmora {

// The developer overlay of debug builds. The back-quote key shows or hides a window with the
// hero's physics and state-machine data, the time scale and the level time; while it shows,
// single keys restart, kill, protect or free-fly the hero, unlock levels, bots and achievements,
// change the game speed and teleport to checkpoints. It reads the raw keyboard, so it keeps
// working after the title has switched the keyboard controller off.
class DebugMenuController : public engine::Component {
 public:
  // An ordered list of key/value pairs.
  template <class K, class V>
  class KeyValueList {
   public:
    void Add(K key, V value) { pairs_.emplace_back(std::move(key), std::move(value)); }
    const std::vector<std::pair<K, V>>& pairs() const { return pairs_; }

   private:
    std::vector<std::pair<K, V>> pairs_;
  };

  static constexpr float k_SpeedStep = 0.1f;
  static constexpr float k_FineSpeedStep = 0.01f;
  static constexpr int k_CheckpointKeys = 9;

  engine::Ref<engine::GameObject> debugWindow;
  engine::Ref<engine::Text> debugText;
  engine::Ref<Hero> hero;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void Update() override;

  bool windowShown() const;
  // The window's text as it is written now.
  std::string WindowText() const;

 private:
  void toggleWindow();
  void runKeyCommand();
  Hero* activeHero() const;
  // The loaded save; none, with a log line that names the command, when there is none.
  GameSaveData* saveFor(const char* command) const;
  bool inPlay(const GameManager& manager) const;

  void toggleGodMode();
  void toggleFreeFlight();
  void killHero();
  void unlockEverything();
  void getAllBots();
  void unlockRandomAchievement();
  void zeroDeaths();
  void changeGameSpeed(float delta, const char* message);
  void resetGameSpeed();
  void goToCheckpoint(int number);

  std::mt19937 random_{std::random_device{}()};
};

}  // namespace Velmora
