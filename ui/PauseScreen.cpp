/*
 * Runs the pause menu from opening to closing or leaving. Enabling the component fills in what
 * differs between a level and elsewhere, fades the overlay in and slides the panel to x 0;
 * disabling it plays the reverse and then deactivates the object. The handlers are registered by
 * name and pass the work on to GameManager and UIManager, which they look up on each call and do
 * without when absent. Most of them first ask isOpen, so a press while the menu is closing or
 * being left has no effect. Awake has to collect the icons and components before the first
 * OnEnable uses them.
 */
#include "ui/PauseScreen.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/locale/LocalizedText.h"
#include "engine/text/Text.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "flow/DefinedSkins.h"
#include "flow/Managers/AudioManager.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelManager.h"
#include "foundation/Util/BasicUtils.h"
#include "foundation/Util/Constants.h"
#include "hero/Attributes/Health.h"
#include "hero/GrappleHook.h"
#include "hero/Hero.h"
#include "ui/Results/LeaderboardUI.h"
#include "ui/UIManager.h"

namespace {

// Handed to LoadLevel and Reset as the length of the way out; leave() has locked the menu before
// either starts.
constexpr float k_LeaveTransitionSeconds = 0.5f;

// The lambdas hold a Ref rather than the reference itself, so a group destroyed in mid-fade reads
// as 0 and is not written to. On scaled time the fade would stall while the game is paused.
engine::TweenHandle alphaTo(engine::CanvasGroup& group, float to, float duration) {
  engine::Ref<engine::CanvasGroup> ref(&group);
  engine::TweenHandle tween = engine::Tweens::To([ref] { return ref ? ref->alpha : 0.0f; },
                                                 [ref](float value) {
                                                   if (ref) ref->alpha = value;
                                                 },
                                                 to, duration);
  tween.SetOwner(group);
  tween.SetUpdate(engine::UpdateMode::Unscaled);
  return tween;
}

// Moves x alone and leaves y as it is. The start comes from the rect's current position, so a
// slide that replaces a running one carries on from where the rect stands.
engine::TweenHandle anchoredXTo(engine::RectTransform& rect, float to, float duration, engine::Ease ease) {
  engine::Ref<engine::RectTransform> ref(&rect);
  engine::TweenHandle tween = engine::Tweens::To([ref] { return ref ? ref->anchoredPosition.x : 0.0f; },
                                                 [ref](float value) {
                                                   if (ref) ref->anchoredPosition.x = value;
                                                 },
                                                 to, duration);
  tween.SetOwner(rect);
  tween.SetEase(ease);
  tween.SetUpdate(engine::UpdateMode::Unscaled);
  return tween;
}

// The panel's width before the first layout is its authored size.
float widthOf(const engine::RectTransform& rect) {
  const float laidOut = rect.rect().width;
  return laidOut > 0.0f ? laidOut : rect.sizeDelta.x;
}

void setShown(engine::Component* component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}

bool inLevel() {
  GameManager* manager = GameManager::instance.get();
  return manager && manager->GameState == GameState::InLevel;
}

// A restart once the exit is the current checkpoint would throw the finished run away.
bool exitReached(const GameManager& manager) {
  // The last checkpoint is the exit: with 5 checkpoints, index 4 gives 4 + 1 == 5. The test for a
  // negative index matters for a level with no checkpoints, where -1 + 1 == 0 would match the
  // empty list.
  const LevelManager* level = manager.LevelManager.get();
  return level && manager.CHECKPOINT_INDEX >= 0 &&
         manager.CHECKPOINT_INDEX + 1 == static_cast<int>(level->Checkpoints.size());
}

}  // namespace

// The string keys tie the members to their authored values; a changed key no longer matches data
// stored under the old one.
void PauseScreen::Fields(engine::FieldIO& io) {
  io.Field("backgroundOverlay", backgroundOverlay);
  io.Field("slidingPanel", slidingPanel);
  io.Field("firstSelectedButton", firstSelectedButton);
  io.Field("levelNameText", levelNameText);
  io.Field("botContainer", botContainer);
  io.Field("levelButtonsContainer", levelButtonsContainer);
  io.Field("leaderboardGroup", leaderboardGroup);
  io.Field("leaderboardUI", leaderboardUI);
  io.Field("leaderboardToggle", leaderboardToggle);
  io.Field("quitGameButton", quitGameButton);
  io.Field("skinsButton", skinsButton);
  io.Field("skinBadge", skinBadge);
  io.Field("pauseLocalization", pauseLocalization);
  io.Field("botOffIcon", botOffIcon);
  io.Field("botOnIcon", botOnIcon);
}

// Makes the handlers callable by name, so a method can be renamed freely as long as its string
// here stays the same.
void PauseScreen::RegisterOperations(engine::OperationTable<PauseScreen>& ops) {
  ops.Add("ResumeGame", &PauseScreen::ResumeGame);
  ops.Add("RestartSequence", &PauseScreen::RestartSequence);
  ops.Add("RestartLevel", &PauseScreen::RestartLevel);
  ops.Add("ExitLevel", &PauseScreen::ExitLevel);
  ops.Add("QuitToMenu", &PauseScreen::QuitToMenu);
  ops.Add("QuitGame", &PauseScreen::QuitGame);
  ops.Add("OpenOptionsMenu", &PauseScreen::OpenOptionsMenu);
  ops.Add("OpenSkinsMenu", &PauseScreen::OpenSkinsMenu);
  ops.Add("OpenAchievementMenu", &PauseScreen::OpenAchievementMenu);
  ops.Add("ToggleLeaderboard", &PauseScreen::ToggleLeaderboard);
}

// Collects the icons in child order, which makes the position in robotIcons the bot id. A child
// without an Image still takes a slot, as an empty ref, so the ids after it do not shift;
// showLevelDetails checks for such slots.
void PauseScreen::Awake() {
  robotIcons.clear();
  if (engine::RectTransform* container = botContainer.get()) {
    engine::Transform& icons = container->transform();
    for (int i = 0; i < icons.childCount(); ++i) {
      robotIcons.emplace_back(icons.GetChild(i)->gameObject().GetComponent<engine::Image>());
    }
  }
  if (robotIcons.size() != static_cast<std::size_t>(Constants::BOTS_PER_LEVEL)) {
    engine::Log::Error("PauseScreen: the bot container holds " + std::to_string(robotIcons.size()) +
                           " icons rather than " + std::to_string(Constants::BOTS_PER_LEVEL),
                       this);
  }
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (LeaderboardUI* board = leaderboardUI.get()) leaderboardRect = board->GetComponent<engine::RectTransform>();
  if (engine::Image* badge = skinBadge.get()) skinBadgeText = badge->GetComponentInChildren<engine::Text>(true);
  if (engine::CanvasGroup* overlay = backgroundOverlay.get()) {
    backgroundButton = overlay->GetComponent<engine::Button>();
    if (engine::Button* button = backgroundButton.get()) {
      // The listener captures a bare this pointer, which is why OnDestroy removes it again.
      button->onClick.AddListener([this](bool) {
        if (overlayResumes_) ResumeGame();
      });
    }
  }
  // Has to follow the leaderboardRect lookup: without the rect this call would only blank the
  // board and not move it to its hidden position. The toggle is then set to match without
  // notifying, so its handler does not run a second time.
  ToggleLeaderboard(false);
  if (engine::Toggle* toggle = leaderboardToggle.get()) toggle->SetIsOnWithoutNotify(false);
}

// Clears leaving_ first, since a menu left through ExitLevel or QuitToMenu would otherwise not
// count as open the next time. Running tweens are killed before new ones start, because a reopened
// menu may still be sliding out.
void PauseScreen::OnEnable() {
  leaving_ = false;
  const bool level = inLevel();
  showLevelDetails(level);
  setShown(quitGameButton.get(), false);
  if (UIManager* ui = UIManager::instance.get()) ui->SetFirstSelected(firstSelectedButton.get());

  if (engine::CanvasGroup* overlay = backgroundOverlay.get()) {
    overlayTween_.Kill();
    overlay->alpha = 0.0f;
    overlayTween_ = alphaTo(*overlay, 1.0f, animTimeIn);
  }
  overlayResumes_ = true;

  if (engine::CanvasGroup* group = canvasGroup.get()) group->interactable = false;
  panelTween_.Kill();
  if (engine::RectTransform* panel = slidingPanel.get()) {
    // Starts the panel one width to the left, for example at x -400 for a width of 400, and brings
    // it to 0 in 16/60 (about 0.27) seconds. The group becomes interactable when the slide
    // completes, or at once if there is no panel to slide.
    panel->anchoredPosition = {-widthOf(*panel), 0.0f};
    engine::Ref<PauseScreen> self(this);
    panelTween_ = anchoredXTo(*panel, 0.0f, animTimeIn, engine::Ease::OutBack);
    panelTween_.OnComplete([self] {
      if (self && self->canvasGroup) self->canvasGroup->interactable = true;
    });
  } else if (engine::CanvasGroup* group = canvasGroup.get()) {
    group->interactable = true;
  }
}

void PauseScreen::showLevelDetails(bool level) {
  if (engine::GameObject* buttons = levelButtonsContainer.get()) buttons->SetActive(level);
  setShown(botContainer.get(), level);
  setShown(leaderboardToggle.get(), level);

  // Skins whose unlock has not been shown yet; at 0 the badge stays hidden even outside levels.
  std::size_t waiting = DefinedSkins::SkinsToAnimateUnlock.size();
  setShown(skinsButton.get(), !level);
  setShown(skinBadge.get(), !level && waiting > 0);
  if (engine::Text* badge = skinBadgeText.get()) badge->SetText(std::to_string(waiting));

  engine::LocalizedText* title = levelNameText.get();
  if (!level) {
    if (title) title->SetStringReference(pauseLocalization);
    fadeLeaderboard(0.0f, 0.0f);
    return;
  }
  const int sceneIndex = engine::SceneManager::Get().GetActiveScene().buildIndex;
  if (title) title->SetEntry("Level-Strings", BasicUtils::GetLevelNameLocalizedKey(sceneIndex));

  // Icons keep their sprite and colour from the last opening, so all are reset to off before the
  // banked ones are lit.
  for (const engine::Ref<engine::Image>& icon : robotIcons) {
    if (!icon) continue;
    icon->sprite = botOffIcon;
    icon->color = engine::Color::white();
  }
  GameManager* manager = GameManager::instance.get();
  if (manager && manager->CHECKPOINT_STATS) {
    for (int id : manager->CHECKPOINT_STATS->ROBOT_IDS) {
      // Ids index the vector directly: with 8 icons, 0 to 7 are accepted and an id of 8 or -1 is
      // logged and skipped.
      if (id < 0 || static_cast<std::size_t>(id) >= robotIcons.size()) {
        engine::Log::Warning("PauseScreen: banked bot id " + std::to_string(id) + " has no icon", this);
        continue;
      }
      if (engine::Image* icon = robotIcons[static_cast<std::size_t>(id)].get()) {
        icon->sprite = botOnIcon;
        icon->color = Constants::ColorBotDarkGreen;
      }
    }
  }

  // Blanks the board while it is pointed at this level, then fades it back in if the toggle was
  // left on. Only alpha changes here; the position still comes from the last ToggleLeaderboard.
  fadeLeaderboard(0.0f, 0.0f);
  if (LeaderboardUI* board = leaderboardUI.get()) board->SetWorldAndLevel(BasicUtils::getSceneWorldAndLevel(sceneIndex));
  if (leaderboardToggle && leaderboardToggle->isOn()) fadeLeaderboard(1.0f, animTimeIn);
}

// Stops the running fade first, or it would go on overwriting the new value. A duration of 0 sets
// alpha at once without a tween.
void PauseScreen::fadeLeaderboard(float to, float duration) {
  engine::CanvasGroup* group = leaderboardGroup.get();
  if (!group) return;
  boardFadeTween_.Kill();
  // A hidden panel lets taps through to the overlay behind it.
  group->blocksRaycasts = to > 0.0f;
  if (duration <= 0.0f) {
    group->alpha = to;
    return;
  }
  boardFadeTween_ = alphaTo(*group, to, duration);
}

// Plays the exit in 10/60 (about 0.17) seconds. Input and the overlay's resume are switched off
// right away, while the object has to stay active until the slide ends so that the panel remains
// visible.
void PauseScreen::OnDisable() {
  // Only a close of the component itself plays the exit; a deactivated object is closed already.
  if (enabled() || !gameObject().activeSelf()) return;
  panelTween_.Kill();
  if (engine::CanvasGroup* group = canvasGroup.get()) group->interactable = false;
  if (engine::CanvasGroup* overlay = backgroundOverlay.get()) {
    overlayTween_.Kill();
    overlay->alpha = 1.0f;
    overlayTween_ = alphaTo(*overlay, 0.0f, animTimeOut);
  }
  fadeLeaderboard(0.0f, animTimeOut);
  overlayResumes_ = false;

  engine::Ref<PauseScreen> self(this);
  // Reopening during the slide enables the component again; the check on enabled() then keeps the
  // reopened menu from being deactivated.
  auto deactivate = [self] {
    if (self && !self->enabled()) self->gameObject().SetActive(false);
  };
  if (engine::RectTransform* panel = slidingPanel.get()) {
    panelTween_ = anchoredXTo(*panel, -widthOf(*panel), animTimeOut, engine::Ease::InSine);
    panelTween_.OnComplete(deactivate);
  } else {
    deactivate();
  }
}

void PauseScreen::OnDestroy() {
  if (engine::Button* button = backgroundButton.get()) button->onClick.RemoveAllListeners();
  overlayTween_.Kill();
  panelTween_.Kill();
  boardFadeTween_.Kill();
  boardSlideTween_.Kill();
}

// Turns false as soon as the component is disabled or leave() has run, although the menu can still
// be seen in both cases.
bool PauseScreen::isOpen() const { return isActiveAndEnabled() && !leaving_; }

void PauseScreen::OnCancel(engine::BaseEventData*) { ResumeGame(); }

void PauseScreen::ResumeGame() {
  // The overlay still shows while the menu slides out; nothing here acts once it is closing.
  if (!isOpen()) return;
  if (GameManager* manager = GameManager::instance.get()) manager->TogglePause(false);
}

// Restarts from the checkpoint by ending the pause and then hurting the hero by its whole current
// health, for example by 3 when 3 are left. Without a hero or its health, only the pause ends.
void PauseScreen::RestartSequence() {
  if (!isOpen()) return;
  GameManager* manager = GameManager::instance.get();
  if (!manager) return;
  if (exitReached(*manager)) {
    engine::Log::Info("PauseScreen: the level exit was reached; the checkpoint restart is ignored", this);
    return;
  }
  manager->TogglePause(false);
  Hero* hero = manager->hero.get();
  Health* health = hero ? hero->health.get() : nullptr;
  if (health) health->Hurt(health->currentHealth(), true);
}

void PauseScreen::RestartLevel() {
  if (!isOpen()) return;
  if (GameManager* manager = GameManager::instance.get()) manager->RestartLevel();
}

// Checkpoint data is cleared before SaveGameData, so the save is made from the cleared state.
// leave() comes before LoadLevel to block a second press during the transition, and after the
// manager check, so that the menu stays usable when there is nothing to load with.
void PauseScreen::ExitLevel() {
  if (!isOpen()) return;
  GameManager* manager = GameManager::instance.get();
  if (!manager) return;
  if (UIManager* ui = UIManager::instance.get()) ui->HideLetterBox();
  if (AudioManager* audio = AudioManager::instance.get()) audio->StopAllSounds();
  manager->ClearCheckpointData(-1);
  if (Hero* hero = manager->hero.get()) {
    if (GrappleHook* hook = hero->grappleHook.get()) hook->resetGrapple = true;
  }
  manager->SaveGameData();
  leave();
  manager->LoadLevel(manager->hubScene, k_LeaveTransitionSeconds);
}

// Follows the order of ExitLevel, but leaves the checkpoint data as it is before saving and goes
// out through Reset instead of loading the hub.
void PauseScreen::QuitToMenu() {
  if (!isOpen()) return;
  GameManager* manager = GameManager::instance.get();
  if (!manager) return;
  if (UIManager* ui = UIManager::instance.get()) ui->HideLetterBox();
  if (AudioManager* audio = AudioManager::instance.get()) audio->StopAllSounds();
  manager->SaveGameData();
  leave();
  manager->Reset(k_LeaveTransitionSeconds);
}

void PauseScreen::leave() {
  // The menu stays up behind the fade until the next scene; a second press must not leave again.
  if (engine::CanvasGroup* group = canvasGroup.get()) group->interactable = false;
  overlayResumes_ = false;
  leaving_ = true;
}

// Not gated by isOpen, unlike the handlers that resume or leave; OnEnable hides the button for it.
void PauseScreen::QuitGame() {
  if (GameManager* manager = GameManager::instance.get()) manager->QuitApplication();
}

// Both calls wait for the UIManager check, so without a manager the pause menu stays up. The skins
// and achievement handlers below follow the same pattern.
void PauseScreen::OpenOptionsMenu() {
  if (!isOpen()) return;
  UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  ui->ToggleOptionsMenu(true, true);
  ui->TogglePauseMenu(false);
}

void PauseScreen::OpenSkinsMenu() {
  if (!isOpen()) return;
  UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  ui->ToggleSkinsMenu(true);
  ui->TogglePauseMenu(false);
}

void PauseScreen::OpenAchievementMenu() {
  if (!isOpen()) return;
  UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  ui->ToggleAchievementMenu(true);
  ui->TogglePauseMenu(false);
}

// Opening shows the board at full alpha at once and lets only the slide animate. The old slide is
// killed because, if it was a closing one, its completion would set alpha to 0 on the board just
// opened.
void PauseScreen::ToggleLeaderboard(bool isActivated) {
  engine::CanvasGroup* group = leaderboardGroup.get();
  engine::RectTransform* rect = leaderboardRect.get();
  if (isActivated) {
    if (LeaderboardUI* board = leaderboardUI.get()) board->UpdateEntries();
    boardFadeTween_.Kill();
    if (group) {
      group->alpha = 1.0f;
      group->blocksRaycasts = true;
    }
    boardSlideTween_.Kill();
    if (rect) boardSlideTween_ = anchoredXTo(*rect, k_LeaderboardShownX, animTimeIn, engine::Ease::OutBack);
    return;
  }
  boardSlideTween_.Kill();
  // Taps stop landing on the board as soon as it starts to close, while alpha stays up until the
  // slide is over. With no rect to slide, the board is blanked directly.
  if (group) group->blocksRaycasts = false;
  if (!rect) {
    if (group) group->alpha = 0.0f;
    return;
  }
  engine::Ref<engine::CanvasGroup> ref(group);
  boardSlideTween_ = anchoredXTo(*rect, k_LeaderboardHiddenX, animTimeOut, engine::Ease::InSine);
  boardSlideTween_.OnComplete([ref] {
    if (ref) ref->alpha = 0.0f;
  });
}

ENGINE_REGISTER_COMPONENT(PauseScreen);
