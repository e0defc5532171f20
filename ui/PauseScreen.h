#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/locale/LocalizedString.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/ICancelHandler.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class LocalizedText;
class RectTransform;
class Selectable;
class Text;
class Toggle;
}  // namespace engine

class LeaderboardUI;

// The pause menu: a dimmed overlay (a tap on it resumes) and a panel that slides in from the
// left with the level's name, the bots banked at the last checkpoint and the menu's entries;
// in a level also a leaderboard panel beside it, in the hub the skins entry. It is open while
// the component is enabled; closing disables it and the object goes inactive once the panel has
// slid out. Everything moves on real time, since the game stands still meanwhile.
class PauseScreen : public engine::Component, public engine::ICancelHandler {
 public:
  static constexpr float k_LeaderboardShownX = 670.0f;
  static constexpr float k_LeaderboardHiddenX = -140.0f;

  // Authored.
  engine::Ref<engine::CanvasGroup> backgroundOverlay;  // its button resumes
  engine::Ref<engine::RectTransform> slidingPanel;
  engine::Ref<engine::Selectable> firstSelectedButton;
  engine::Ref<engine::LocalizedText> levelNameText;
  engine::Ref<engine::RectTransform> botContainer;  // its children are the eight bot icons
  engine::Ref<engine::GameObject> levelButtonsContainer;
  engine::Ref<engine::CanvasGroup> leaderboardGroup;
  engine::Ref<LeaderboardUI> leaderboardUI;
  engine::Ref<engine::Toggle> leaderboardToggle;
  engine::Ref<engine::Button> quitGameButton;
  engine::Ref<engine::Button> skinsButton;
  engine::Ref<engine::Image> skinBadge;
  engine::LocalizedString pauseLocalization;  // the title outside levels
  engine::Sprite botOffIcon;
  engine::Sprite botOnIcon;

  // Found when created.
  engine::Ref<engine::Button> backgroundButton;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::RectTransform> leaderboardRect;
  engine::Ref<engine::Text> skinBadgeText;
  std::vector<engine::Ref<engine::Image>> robotIcons;  // index = bot id
  const float animTimeIn = 16.0f / 60.0f;
  const float animTimeOut = 10.0f / 60.0f;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<PauseScreen>& ops);
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnCancel(engine::BaseEventData* eventData) override;

  void ResumeGame();
  void RestartSequence();
  void RestartLevel();
  void ExitLevel();
  void QuitToMenu();
  void QuitGame();
  void OpenOptionsMenu();
  void OpenSkinsMenu();
  void OpenAchievementMenu();
  void ToggleLeaderboard(bool isActivated);

 private:
  void showLevelDetails(bool inLevel);
  void fadeLeaderboard(float to, float duration);
  void leave();
  bool isOpen() const;

  bool overlayResumes_ = false;
  bool leaving_ = false;
  engine::TweenHandle overlayTween_;
  engine::TweenHandle panelTween_;
  engine::TweenHandle boardFadeTween_;
  engine::TweenHandle boardSlideTween_;
};
