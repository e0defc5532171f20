/*
 * Draws the level time and shows the bot panel for a while whenever the count changes.
 * SetCollectedRobots sets the icons, restarts collectWaitTimer_ and slides the panel to y 0;
 * Update counts the wait down while the panel rests there and then slides it out again. Awake has
 * to run before the first count, since it builds the icon list, the tween slots and the rest
 * scales, all indexed by bot id.
 */
#include "ui/HUDController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/text/Text.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/Constants.h"

namespace {
constexpr engine::Vector3 k_NewIconPunch{0.5f, 0.5f, 0.5f};
constexpr int k_NewIconVibrato = 3;
constexpr float k_NewIconElasticity = 1.0f;

// A rectangle's height before the first layout has run: fixed anchors give their size delta.
float heightOf(const engine::RectTransform& rect) {
  const engine::RectTransform* parent = rect.parentRect();
  const engine::Vector2 parentSize = parent ? parent->size() : engine::Vector2{0.0f, 0.0f};
  return rect.SizeIn(parentSize).y;
}
}  // namespace

void HUDController::Fields(engine::FieldIO& io) {
  io.Field("animationContainer", animationContainer);
  io.Field("collectRobotsRect", collectRobotsRect);
  io.Field("timer", timer);
  io.Field("timerMinText", timerMinText);
  io.Field("timerSecText", timerSecText);
  io.Field("timerMillText", timerMillText);
  io.Field("botOffIcon", botOffIcon);
  io.Field("botOnIcon", botOnIcon);
}

void HUDController::Awake() {
  robotIcons_.clear();
  if (engine::RectTransform* icons = collectRobotsRect.get()) {
    // A y of 0 is the panel's shown position; this offset, the icon row's height plus a margin, is
    // its hidden one.
    collectableOffscreenPos_ = heightOf(*icons) + k_OffscreenMargin;
    engine::Transform& parent = icons->transform();
    for (int i = 0; i < parent.childCount(); ++i) {
      engine::Transform* child = parent.GetChild(i);
      engine::Image* image = child ? child->gameObject().GetComponent<engine::Image>() : nullptr;
      if (!image) engine::Log::Error("HUDController: bot icon " + std::to_string(i) + " has no Image", this);
      // A child without an Image still takes an entry, a null one. Skipping it would shift every
      // later icon and light the wrong bot, because the position in this list is the bot id.
      robotIcons_.emplace_back(image);
    }
  } else {
    engine::Log::Error("HUDController has no collectRobotsRect; no bot icons are shown", this);
  }
  if (robotIcons_.size() != static_cast<std::size_t>(Constants::BOTS_PER_LEVEL)) {
    engine::Log::Error("HUDController expects " + std::to_string(Constants::BOTS_PER_LEVEL) +
                           " bot icons, found " + std::to_string(robotIcons_.size()),
                       this);
  }
  // Two handles per icon: the colour tween at index * 2 and the punch at index * 2 + 1, so icon 3
  // owns slots 6 and 7.
  iconTweens_.assign(robotIcons_.size() * 2, engine::TweenHandle{});
  iconRestScales_.clear();
  for (const engine::Ref<engine::Image>& icon : robotIcons_) {
    // Read now, before a punch can have changed the scale. A missing icon gets a placeholder so
    // that the indices stay in step.
    iconRestScales_.push_back(icon ? icon->transform().localScale() : engine::Vector3{1.0f, 1.0f, 1.0f});
  }
  if (!animationContainer) engine::Log::Error("HUDController has no animationContainer; the bot panel stays put", this);
  // Hidden from the start: the first count (a level's set-up, made while the HUD is still
  // hidden) then slides the panel in from off screen.
  setPanelY(collectableOffscreenPos_);
}

void HUDController::Start() {
  // A count made before the HUD was first shown (a level's set-up) keeps its panel.
  if (!panelTween_.IsActive() && collectWaitTimer_ <= 0.0f) setPanelY(collectableOffscreenPos_);
}

void HUDController::OnDestroy() {
  panelTween_.Kill();
  killIconTweens();
}

void HUDController::Update() {
  if (timer && timer->gameObject().activeSelf()) {
    const GameManager* game = GameManager::instance.get();
    showTime(game ? game->LevelTime : 0.0f);
  }
  // The wait runs on game time and only while the panel is fully shown: not while it slides in,
  // and not while the game is paused.
  if (collectWaitTimer_ > 0.0f && animationContainer && panelY() == 0.0f) {
    collectWaitTimer_ -= engine::Time::deltaTime();
    // The timer is now at or below 0, so the outer test fails from the next frame on and the slide
    // out starts once per count.
    if (collectWaitTimer_ <= 0.0f) slidePanel(collectableOffscreenPos_, engine::Ease::InSine);
  }
}

void HUDController::Toggle(bool isVisible) { gameObject().SetActive(isVisible); }

void HUDController::ShowTimer(bool show) {
  if (engine::RectTransform* block = timer.get()) block->gameObject().SetActive(show);
}

// Splits seconds into minutes, seconds and tenths, cutting off and never rounding up. For 83.47:
// 83.47 / 60 gives 1 minute, the remainder gives 23 seconds, and 470 ms / 100 gives 4 tenths.
HUDController::TimerParts HUDController::SplitLevelTime(float time) {
  TimerParts parts;
  // Written as a negated comparison because NaN compares false with everything; a test for time <=
  // 0 would let it through.
  if (!(time > 0.0f)) return parts;  // no negative or NaN time reaches the screen
  parts.minutes = static_cast<int>(std::floor(time / 60.0f));
  parts.seconds = static_cast<int>(std::floor(std::fmod(time, 60.0f)));
  // Whole milliseconds of the second, then their hundreds.
  const float millis = std::floor(std::fmod(time * 1000.0f, 1000.0f));
  parts.tenths = static_cast<int>(millis) / 100;
  return parts;
}

// Pads to at least two digits and never cuts: 7 becomes "07", while 125 minutes stay "125".
std::string HUDController::TwoDigits(int value) {
  std::string text = std::to_string(value);
  if (text.size() < 2) text.insert(text.begin(), 2 - text.size(), '0');
  return text;
}

// Going from 12.31 to 12.38 s sets no text; going from 59.9 to 60.0 changes all three numbers and
// sets all three.
void HUDController::showTime(float time) {
  const TimerParts parts = SplitLevelTime(time);
  // Texts are set only when their number changes, so most frames lay nothing out.
  if (parts.minutes != shown_.minutes) {
    if (engine::Text* text = timerMinText.get()) text->SetText(TwoDigits(parts.minutes));
  }
  if (parts.seconds != shown_.seconds) {
    if (engine::Text* text = timerSecText.get()) text->SetText(TwoDigits(parts.seconds));
  }
  if (parts.tenths != shown_.tenths) {
    if (engine::Text* text = timerMillText.get()) text->SetText(std::to_string(parts.tenths));
  }
  shown_ = parts;
}

// Expects the full list of collected bots, not just the new ones, since every icon is switched off
// first. Ids missing from alreadyCollectedBots are animated as new; a null list means nothing is
// new and all are lit at once. Calling it again while the panel is shown restarts the wait and so
// keeps the panel up longer.
void HUDController::SetCollectedRobots(const std::vector<int>& collectedRobots,
                                       const std::vector<int>* alreadyCollectedBots) {
  collectWaitTimer_ = collectWaitTime;
  // Must come before the icons are reset: a colour tween still running would write over the
  // colours set below.
  killIconTweens();
  for (std::size_t i = 0; i < robotIcons_.size(); ++i) setIcon(i, false);

  int newCount = 0;
  for (int id : collectedRobots) {
    if (id < 0 || static_cast<std::size_t>(id) >= robotIcons_.size()) {
      engine::Log::Error("HUDController: bot id " + std::to_string(id) + " has no icon", this);
      continue;
    }
    const auto index = static_cast<std::size_t>(id);
    const bool known = !alreadyCollectedBots ||
                       std::find(alreadyCollectedBots->begin(), alreadyCollectedBots->end(), id) !=
                           alreadyCollectedBots->end();
    if (known) {
      setIcon(index, true);
    } else {
      // Only new bots take a turn in the stagger. With {0, 2, 5} collected and {2} known, bot 0
      // waits the base delay and bot 5 the base delay plus one stagger step.
      animateNewIcon(index, k_NewIconDelay + k_NewIconStagger * static_cast<float>(newCount));
      ++newCount;
    }
  }

  // A panel already at rest stays where it is. One caught on its way out turns round from its
  // current height.
  if (animationContainer && panelY() != 0.0f) slidePanel(0.0f, engine::Ease::OutBack);
}

void HUDController::setIcon(std::size_t index, bool on) {
  engine::Image* icon = robotIcons_[index].get();
  if (!icon) return;
  icon->sprite = on ? botOnIcon : botOffIcon;
  icon->color = on ? Constants::ColorBotGreen : engine::Color::white();
}

// The lit sprite appears at once in white; after the delay it turns green while the icon is
// punched. It ends with the same sprite and colour that setIcon gives a known bot.
void HUDController::animateNewIcon(std::size_t index, float delay) {
  engine::Image* icon = robotIcons_[index].get();
  if (!icon) return;
  icon->sprite = botOnIcon;
  icon->color = engine::Color::white();
  engine::Ref<engine::Image> ref(icon);
  engine::TweenHandle color = engine::Tweens::To([ref] { return ref ? ref->color : engine::Color::white(); },
                                                 [ref](engine::Color value) {
                                                   if (ref) ref->color = value;
                                                 },
                                                 Constants::ColorBotGreen, k_IconColorSeconds);
  color.SetOwner(*icon).SetDelay(delay);
  engine::TweenHandle punch = engine::Tweens::PunchScale(icon->transform(), k_NewIconPunch, k_IconPunchSeconds,
                                                         k_NewIconVibrato, k_NewIconElasticity);
  punch.SetDelay(delay);
  // Stored by index so that killIconTweens can find both tweens on the next count or when the HUD
  // is destroyed.
  iconTweens_[index * 2] = color;
  iconTweens_[index * 2 + 1] = punch;
}

void HUDController::killIconTweens() {
  // A recount during a punch puts the icon back at its rest scale rather than where the punch
  // had got to.
  for (std::size_t i = 0; i < robotIcons_.size(); ++i) {
    // Has to be read before the kills, after which the handle could no longer tell that a punch
    // was under way. Sprite and colour are not restored here; SetCollectedRobots resets those
    // itself.
    const bool punching = iconTweens_[i * 2 + 1].IsActive();
    iconTweens_[i * 2].Kill();
    iconTweens_[i * 2 + 1].Kill();
    if (punching) {
      if (engine::Image* icon = robotIcons_[i].get()) icon->transform().SetLocalScale(iconRestScales_[i]);
    }
  }
}

void HUDController::setPanelY(float y) {
  if (engine::RectTransform* panel = animationContainer.get()) panel->anchoredPosition.y = y;
}

// Without a panel this returns 0, the same as fully shown, so callers check animationContainer as
// well before acting on it.
float HUDController::panelY() const {
  const engine::RectTransform* panel = animationContainer.get();
  return panel ? panel->anchoredPosition.y : 0.0f;
}

void HUDController::slidePanel(float to, engine::Ease ease) {
  engine::RectTransform* panel = animationContainer.get();
  if (!panel) return;
  // The old slide is stopped first, or two tweens would write the same y each frame. The new one
  // reads its start from the panel, so a change of direction does not jump.
  panelTween_.Kill();
  engine::Ref<engine::RectTransform> ref(panel);
  panelTween_ = engine::Tweens::To([ref] { return ref ? ref->anchoredPosition.y : 0.0f; },
                                   [ref](float value) {
                                     if (ref) ref->anchoredPosition.y = value;
                                   },
                                   to, k_SlideSeconds);
  // The wait starts only at exactly 0, so the end is written as given, whatever the ease left.
  panelTween_.SetEase(ease).SetOwner(*panel).OnComplete([ref, to] {
    if (ref) ref->anchoredPosition.y = to;
  });
}

ENGINE_REGISTER_COMPONENT(HUDController);
