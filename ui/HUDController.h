#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

// The in-level HUD: the level timer, and a panel of the level's eight bot icons that slides in
// whenever the run's bots are counted and slides out again after a wait of game time.
class HUDController : public engine::Component {
 public:
  // The hidden panel sits this far above its own height off the top of the screen.
  static constexpr float k_OffscreenMargin = 100.0f;
  static constexpr float k_SlideSeconds = 0.5f;
  static constexpr float k_IconColorSeconds = 0.25f;
  static constexpr float k_IconPunchSeconds = 1.0f;
  static constexpr float k_NewIconDelay = 0.3f;
  static constexpr float k_NewIconStagger = 0.1f;

  engine::Ref<engine::RectTransform> animationContainer;  // the sliding bot panel
  engine::Ref<engine::RectTransform> collectRobotsRect;   // its children are the icons; id = child index
  engine::Ref<engine::RectTransform> timer;
  engine::Ref<engine::Text> timerMinText;
  engine::Ref<engine::Text> timerSecText;
  engine::Ref<engine::Text> timerMillText;
  engine::Sprite botOffIcon;
  engine::Sprite botOnIcon;

  const float collectWaitTime = 4.0f;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Shows or hides the whole HUD.
  void Toggle(bool isVisible);
  void ShowTimer(bool show);
  // Lights the icons of the run's bots and slides the panel in. At a level start there is no
  // previous list; at a checkpoint the bots the previous checkpoint did not hold light up one
  // after another.
  void SetCollectedRobots(const std::vector<int>& collectedRobots,
                          const std::vector<int>* alreadyCollectedBots);

  // The three numbers the timer shows for a level time in seconds.
  struct TimerParts {
    int minutes = 0;
    int seconds = 0;
    int tenths = 0;
  };
  static TimerParts SplitLevelTime(float time);
  // At least two digits, as the minutes and seconds show.
  static std::string TwoDigits(int value);

  const std::vector<engine::Ref<engine::Image>>& robotIcons() const { return robotIcons_; }
  float collectableOffscreenPos() const { return collectableOffscreenPos_; }
  float collectWaitTimer() const { return collectWaitTimer_; }

 private:
  void setPanelY(float y);
  float panelY() const;
  void slidePanel(float to, engine::Ease ease);
  void setIcon(std::size_t index, bool on);
  void animateNewIcon(std::size_t index, float delay);
  void killIconTweens();
  void showTime(float time);

  std::vector<engine::Ref<engine::Image>> robotIcons_;
  std::vector<engine::TweenHandle> iconTweens_;
  std::vector<engine::Vector3> iconRestScales_;
  engine::TweenHandle panelTween_;
  float collectableOffscreenPos_ = 0.0f;
  float collectWaitTimer_ = 0.0f;
  TimerParts shown_{-1, -1, -1};
};
