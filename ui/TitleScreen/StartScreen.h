#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/locale/LocalizedString.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/ICancelHandler.h"
#include "foundation/Model/GameSaveData.h"
#include "foundation/Util/SceneReference.h"
#include "ui/InputDeviceKind.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class LocalizedText;
class Text;
}  // namespace engine

class ButtonFileSelect;
class ControllerReminder;

// The title scene's controller: a press-to-start page, then the save slots with the chosen
// slot's details (start or continue, delete behind a confirmation). It scans the slots when
// the scene starts, continues a slot into the hub or starts a new game in the first level,
// and opens the options and control-remapping screens.
class StartScreen : public engine::Component, public engine::ICancelHandler {
 public:
  static constexpr float k_FadeSeconds = 0.3f;
  static constexpr float k_PromptFadeInSeconds = 1.0f;
  static constexpr float k_ContinueFadeSeconds = 0.5f;
  static constexpr float k_NewGameFadeSeconds = 2.0f;

  SceneReference newGameFirstLevel;
  engine::Ref<engine::CanvasGroup> pressStartGroup;
  engine::Ref<engine::CanvasGroup> saveManagementGroup;
  engine::Ref<engine::CanvasGroup> leftPageSubGroup;
  engine::Ref<engine::CanvasGroup> fileInfoSubGroup;
  engine::Ref<engine::CanvasGroup> deleteSaveSubGroup;
  engine::Ref<engine::CanvasGroup> veskIllustration;
  engine::Ref<ControllerReminder> controllerReminder;
  engine::Ref<engine::Text> pressStartText;
  std::vector<engine::Ref<ButtonFileSelect>> saveButtons;  // one per slot, in slot order
  engine::Ref<engine::LocalizedText> fileNameText;
  engine::Ref<engine::Button> startGameButton;
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::Button> deleteSaveButton;
  engine::Ref<engine::Button> confirmDeleteYesButton;
  engine::Ref<engine::Button> confirmDeleteNoButton;
  engine::Ref<engine::Button> quitGameButton;
  std::string pressStartSound;
  engine::Ref<engine::LocalizedText> versionLocalizedString;
  engine::Ref<engine::GameObject> veskSmallLogo;
  engine::LocalizedString startGameLoc;
  engine::LocalizedString continueGameLoc;
  engine::LocalizedString newGameLoc;  // argument: the slot number
  engine::LocalizedString fileLoc;     // argument: the slot number
  engine::LocalizedString tapToStart;
  engine::Ref<engine::LocalizedText> pressAnyButtonText;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<StartScreen>& ops);
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OnPressedStart();
  void OpenOptions();
  void OpenControlMapper();
  void QuitApplication();
  void OnCancel(engine::BaseEventData* eventData) override;

  // What the slot scan found, in slot order (none: an empty slot); shorter while it runs.
  const std::vector<std::optional<GameSaveData>>& savedGames() const { return savedGames_; }
  bool scanFinished() const { return scanFinished_; }
  int currentSaveFileIndex() const { return currentSaveFileIndex_; }
  bool pressedStart() const { return pressedStart_; }

 private:
  engine::Routine setupFileButtons();
  void applySaveToButton(const std::optional<GameSaveData>& saveData, int index);
  void onShowPressStart();
  void onShowSaveList();
  void onShowFileDetails(int index);
  void onStartGame();
  engine::Routine loadSaveGame();
  engine::Routine startNewGame();
  void onClickedDelete();
  void deleteFile();
  void cancelDelete();
  void onOptionsClosed();
  void onControllerTypeChanged(InputDeviceKind kind);
  bool slotHasSave(int index) const;
  void setInputMapsEnabled(bool enabled);
  void select(engine::Button* button);
  void killPromptTweens();
  engine::TweenHandle fade(engine::CanvasGroup* group, float alpha, float duration);
  engine::TweenHandle fadePrompt(float alpha, float duration);

  std::vector<std::optional<GameSaveData>> savedGames_;
  engine::Ref<engine::CanvasGroup> mainGroup;
  bool pressedStart_ = false;
  int currentSaveFileIndex_ = 0;
  engine::Ref<engine::LocalizedText> startGameButtonText;
  bool scanFinished_ = false;
  bool leaving_ = false;  // a load or new game has begun: the scene is on its way out
  std::map<const engine::CanvasGroup*, engine::TweenHandle> fades_;
  engine::TweenHandle promptFade_;
  engine::TweenHandle promptPulse_;
  engine::Sequence startSequence_;
  unsigned long long optionsClosedSubscription_ = 0;
  unsigned long long controllerTypeSubscription_ = 0;
};
