#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class SkeletonAnimation;
class Text;
}  // namespace engine

class CreditsBot;
class Drone;
class GameSaveData;
class MusicTrigger;

// The end of the game: a fixed show on game time. The credits scroll for a minute while the hero
// walks the bottom of the screen and the rescued bots walk past one level after another; a grid
// of every bot slot lights the rescued ones while a counter counts them; the boss's drone flies
// by near the end; then a thank-you panel fades in and the game goes back to the title.
class CreditsController : public engine::Component {
 public:
  static constexpr float UNBOX_DELAY = 4.0f;
  static constexpr float SCROLL_TIME = 60.0f;
  static constexpr float THANK_YOU_TIME = 12.0f;
  static constexpr float TIME_BETWEEN_BOTS = 0.19583334f;  // 47/240 s: the grid takes 47 s
  static constexpr float k_ThankYouFadeSeconds = 4.0f;
  static constexpr float k_ResetFadeSeconds = 5.0f;
  static constexpr int k_LineCount = 3;
  static constexpr int k_LinePasses = 10;
  static constexpr float k_LinePassSeconds = 6.5f;
  static constexpr float k_LineStartDelays[k_LineCount] = {0.0f, 2.145f, 4.29f};

  engine::Template botTemplate;
  engine::Sprite botIconOn;
  engine::Ref<engine::SkeletonAnimation> heroRenderer;
  engine::Ref<Drone> scanitMekra;
  engine::Ref<engine::GameObject> mekraSkinHoverEffect;
  engine::Ref<engine::RectTransform> scrollingContainer;
  std::vector<engine::Ref<engine::GameObject>> botLines;    // 3
  std::vector<engine::Ref<engine::GameObject>> worldBoxes;  // 5, of 48 slot images each
  engine::Ref<engine::CanvasGroup> thankYouCanvasGroup;
  engine::Ref<engine::Text> botCountText;
  engine::Ref<engine::Text> deathsCountText;
  engine::Ref<engine::ParticleSystem> openParticles;

  // Run time.
  std::vector<engine::Ref<engine::Image>> collectedBots;  // the rescued bots' slots, in reveal order
  std::vector<engine::Ref<CreditsBot>> walkingBots;       // 8 per line, line by line
  int botRevealIndex = 0;
  float botRevealTimer = UNBOX_DELAY;
  engine::Ref<MusicTrigger> musicTrigger;
  int botLineLvlCtr = 0;

  void Fields(engine::FieldIO& io) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // "007 / 240".
  static std::string BotCountText(int count);

 private:
  void fillGrid(const GameSaveData* save);
  void makeWalkingBots(const GameSaveData* save);
  void placeLine(const GameSaveData* save, int line, int world, int level);
  void refillLine(int line);
  void dressHero();
  void walkHero();
  void flyDrone();
  void runShow();
  void moveLines();
  void revealNextBot();
  void endShow();

  engine::Sequence show_;
  engine::Sequence heroWalk_;
  std::mt19937 random_{std::random_device{}()};
};
