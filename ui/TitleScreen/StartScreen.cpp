/*
 * Drives the title screen from the press-to-start page through the slot list and a slot's details
 * to starting, loading or deleting a game. Start launches a coroutine that reads the slots one by
 * one while the first page is already shown. Pages are canvas groups: a page is opened or closed
 * by fading its alpha and setting its interactable flag, and OnCancel reads those flags to know
 * where the player is. currentSaveFileIndex_ and savedGames_ carry the choice of slot from page to
 * page. Once a start is accepted, leaving_ blocks a second one while the screen fades out and the
 * level is loaded.
 */
#include "ui/TitleScreen/StartScreen.h"

#include <exception>
#include <string>

#include "engine/audio/StopMode.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/locale/LocalizedText.h"
#include "engine/text/Text.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/Managers/AudioManager.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/InputConsts.h"
#include "ui/TitleScreen/ButtonFileSelect.h"
#include "ui/TitleScreen/ControllerReminder.h"
#include "ui/UIManager.h"
#include "ui/Widgets/WidgetFeedback.h"

namespace {

// The page groups are optional in the scene. This helper and the two below take null, so callers
// need no check of their own.
void setInteractable(engine::CanvasGroup* group, bool value) {
  if (group) group->interactable = value;
}

bool isInteractable(const engine::CanvasGroup* group) { return group && group->interactable; }

void setActive(engine::Button* button, bool value) {
  if (button) button->gameObject().SetActive(value);
}

}  // namespace

void StartScreen::Fields(engine::FieldIO& io) {
  io.Field("newGameFirstLevel", newGameFirstLevel.scenePath);
  io.Field("pressStartGroup", pressStartGroup);
  io.Field("saveManagementGroup", saveManagementGroup);
  io.Field("leftPageSubGroup", leftPageSubGroup);
  io.Field("fileInfoSubGroup", fileInfoSubGroup);
  io.Field("deleteSaveSubGroup", deleteSaveSubGroup);
  io.Field("veskIllustration", veskIllustration);
  io.Field("controllerReminder", controllerReminder);
  io.Field("pressStartText", pressStartText);
  io.Field("saveButtons", saveButtons);
  io.Field("fileNameText", fileNameText);
  io.Field("startGameButton", startGameButton);
  io.Field("backButton", backButton);
  io.Field("deleteSaveButton", deleteSaveButton);
  io.Field("confirmDeleteYesButton", confirmDeleteYesButton);
  io.Field("confirmDeleteNoButton", confirmDeleteNoButton);
  io.Field("quitGameButton", quitGameButton);
  io.Field("pressStartSound", pressStartSound);
  io.Field("versionLocalizedString", versionLocalizedString);
  io.Field("veskSmallLogo", veskSmallLogo);
  io.Field("startGameLoc", startGameLoc);
  io.Field("continueGameLoc", continueGameLoc);
  io.Field("newGameLoc", newGameLoc);
  io.Field("fileLoc", fileLoc);
  io.Field("tapToStart", tapToStart);
  io.Field("pressAnyButtonText", pressAnyButtonText);
}

void StartScreen::RegisterOperations(engine::OperationTable<StartScreen>& ops) {
  ops.Add("OnPressedStart", &StartScreen::OnPressedStart);
  ops.Add("OpenOptions", &StartScreen::OpenOptions);
  ops.Add("OpenControlMapper", &StartScreen::OpenControlMapper);
  ops.Add("QuitApplication", &StartScreen::QuitApplication);
}

void StartScreen::Awake() {
  mainGroup = GetComponent<engine::CanvasGroup>();
  if (engine::Button* start = startGameButton.get()) {
    startGameButtonText = start->GetComponentInChildren<engine::LocalizedText>(true);
  }
  // The pages behind the first one start out invisible, so the fades in the page methods have
  // something to bring up. The press-to-start group is not in the list, as it is the first page
  // shown.
  for (engine::CanvasGroup* group : {fileInfoSubGroup.get(), leftPageSubGroup.get(), deleteSaveSubGroup.get(),
                                     saveManagementGroup.get(), veskIllustration.get()}) {
    if (group) group->alpha = 0.0f;
  }
  if (engine::Application::isMobilePlatform()) {
    if (engine::GameObject* logo = veskSmallLogo.get()) logo->SetActive(false);
  }
  if (UIManager::instance) UIManager::instance->EnableKeyboardMouse(true);

  // These listeners hold a bare this. OnDestroy has to remove them, since the buttons are separate
  // objects and may outlive this component; a listener added here needs its counterpart there.
  if (engine::Button* b = backButton.get()) b->onClick.AddListener([this](bool) { onShowSaveList(); });
  if (engine::Button* b = deleteSaveButton.get()) b->onClick.AddListener([this](bool) { onClickedDelete(); });
  if (engine::Button* b = confirmDeleteYesButton.get()) b->onClick.AddListener([this](bool) { deleteFile(); });
  if (engine::Button* b = confirmDeleteNoButton.get()) b->onClick.AddListener([this](bool) { cancelDelete(); });
  if (ControllerReminder* reminder = controllerReminder.get()) {
    if (engine::Button* b = reminder->backButton.get()) b->onClick.AddListener([this](bool) {
        if (controllerReminder) controllerReminder->Hide();
      });
    if (engine::Button* b = reminder->startGameButton.get()) b->onClick.AddListener([this](bool) { onStartGame(); });
    if (engine::Button* b = reminder->openControllerMapperButton.get()) {
      b->onClick.AddListener([this](bool) { OpenControlMapper(); });
    }
  }
  if (engine::Button* b = startGameButton.get()) b->onClick.AddListener([this](bool) { onStartGame(); });
  // Hidden on every platform, not just on mobile.
  setActive(quitGameButton.get(), false);
}

void StartScreen::Start() {
  // The scan suspends between slots, so the first page comes up without waiting for it. A slot
  // whose turn has not come yet has no click handler from this screen.
  StartCoroutine(setupFileButtons());
  if (engine::LocalizedText* version = versionLocalizedString.get()) {
    version->SetArguments({GameManager::Version()});
    version->RefreshString();
  }
  if (UIManager* ui = UIManager::instance.get()) {
    // Both callbacks hold this, so the handles are kept for OnDestroy to unsubscribe with.
    optionsClosedSubscription_ = ui->OnOptionsClosed.Subscribe([this] { onOptionsClosed(); });
    controllerTypeSubscription_ =
        ui->OnControllerTypeChanged.Subscribe([this](InputDeviceKind kind) { onControllerTypeChanged(kind); });
  }
  onShowPressStart();
}

void StartScreen::Update() {
  const engine::InputSystem* input = engine::InputSystem::Get();
  // The flag makes one press count once. It is cleared again when the press-to-start page has
  // finished fading in, so going back to that page re-arms this check.
  if (!pressedStart_ && input && input->GetAnyButtonDown()) {
    pressedStart_ = true;
    OnPressedStart();
  }
}

void StartScreen::OnDestroy() {
  // The manager may already be gone at shutdown, and its subscriptions with it; then the handles
  // are just reset.
  if (UIManager* ui = UIManager::instance.get()) {
    ui->OnOptionsClosed.Unsubscribe(optionsClosedSubscription_);
    ui->OnControllerTypeChanged.Unsubscribe(controllerTypeSubscription_);
  }
  optionsClosedSubscription_ = 0;
  controllerTypeSubscription_ = 0;
  for (engine::Button* b : {backButton.get(), deleteSaveButton.get(), confirmDeleteYesButton.get(),
                            confirmDeleteNoButton.get(), startGameButton.get()}) {
    if (b) b->onClick.RemoveAllListeners();
  }
  // The slots got their listeners in applySaveToButton, not in Awake. Slots that were never read
  // simply have none to remove.
  for (const engine::Ref<ButtonFileSelect>& slot : saveButtons) {
    if (slot && slot->button()) slot->button()->onClick.RemoveAllListeners();
  }
  if (ControllerReminder* reminder = controllerReminder.get()) {
    for (engine::Button* b : {reminder->backButton.get(), reminder->startGameButton.get(),
                              reminder->openControllerMapperButton.get()}) {
      if (b) b->onClick.RemoveAllListeners();
    }
  }
  // Tweens run outside this component, and the prompt's pulse loops without end, so all of them
  // are stopped here.
  killPromptTweens();
  startSequence_.Kill();
  for (auto& [group, tween] : fades_) tween.Kill();
  fades_.clear();
}

// --- Press-to-start page --------------------------------------------------------------------

void StartScreen::onShowPressStart() {
  // Reached from Start and also by cancelling from the slot list, so every later page is closed to
  // input, whatever was open.
  for (engine::CanvasGroup* group :
       {fileInfoSubGroup.get(), leftPageSubGroup.get(), deleteSaveSubGroup.get(), saveManagementGroup.get()}) {
    setInteractable(group, false);
  }
  fade(saveManagementGroup.get(), 0.0f, k_FadeSeconds);
  // Called by hand because the event fires on changes only, and the prompt needs its text now.
  onControllerTypeChanged(UIManager::instance ? UIManager::instance->CurrentControllerType : InputDeviceKind::Touch);

  // The old tweens must stop before scale and colour are reset, or they would overwrite the reset
  // values. The last start left the prompt at scale 1.2 and alpha 0.
  killPromptTweens();
  if (engine::Text* prompt = pressStartText.get()) {
    prompt->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    engine::Color color = prompt->settings().color;
    color.a = 0.0f;
    prompt->EditSettings().color = color;
    promptFade_ = fadePrompt(1.0f, k_PromptFadeInSeconds);
    // Loops forever (-1), so the handle must be kept: killPromptTweens is what ends it.
    promptPulse_ = engine::Tweens::PunchScale(prompt->transform(), {0.1f, 0.1f, 0.1f}, 1.0f, 1, 1.0f)
                       .SetLoops(-1, engine::LoopType::Restart);
  }
  if (engine::CanvasGroup* page = pressStartGroup.get()) {
    page->blocksRaycasts = true;
    page->interactable = true;
  }
  engine::TweenHandle pageFade = fade(pressStartGroup.get(), 1.0f, k_FadeSeconds);
  engine::Ref<StartScreen> self(this);
  // A new start is accepted only once the page is fully visible, so the press that led back here
  // does not start the game flow at once.
  auto accept = [self] {
    if (StartScreen* screen = self.get()) screen->pressedStart_ = false;
  };
  // Without a group, fade returns an inactive handle and its completion would never come. The
  // start is then accepted right away, or the screen would stay deaf to presses.
  if (pageFade.IsActive()) {
    pageFade.OnComplete(accept);
  } else {
    accept();
  }
}

void StartScreen::OnPressedStart() {
  // Called by a button as well as by a press: either way the page takes no second start.
  pressedStart_ = true;
  // The pulse and a fade-in that is still running would fight the fade-out and the scaling below.
  killPromptTweens();
  if (engine::CanvasGroup* page = pressStartGroup.get()) {
    page->blocksRaycasts = false;
    page->interactable = false;
  }
  // The list is made opaque at once; the gradual appearance comes from the fade of
  // saveManagementGroup in the sequence.
  if (engine::CanvasGroup* list = leftPageSubGroup.get()) {
    list->alpha = 1.0f;
    list->interactable = true;
  }
  fade(veskIllustration.get(), 1.0f, k_FadeSeconds);

  // The sequence runs in two steps of k_FadeSeconds: the prompt fades and grows, then the two
  // pages cross-fade. The save page takes input only after both.
  startSequence_.Kill();
  startSequence_ = engine::Tweens::NewSequence();
  if (engine::Text* prompt = pressStartText.get()) {
    startSequence_.Append(fadePrompt(0.0f, k_FadeSeconds));
    startSequence_.Join(engine::Tweens::Scale(prompt->transform(), 1.2f, k_FadeSeconds));
  } else {
    // Keeps the timing the same when there is no prompt to animate.
    startSequence_.AppendInterval(k_FadeSeconds);
  }
  // The pages' fades go inside the sequence; a running fade of the same group stops first.
  for (engine::CanvasGroup* group : {pressStartGroup.get(), saveManagementGroup.get()}) {
    if (!group) continue;
    auto running = fades_.find(group);
    // The tweens made below belong to startSequence_ and are not entered in fades_, so fade()
    // cannot stop them later; killing the sequence does.
    if (running != fades_.end()) running->second.Kill();
  }
  bool first = true;
  for (auto [group, alpha] : {std::pair{pressStartGroup.get(), 0.0f}, std::pair{saveManagementGroup.get(), 1.0f}}) {
    if (!group) continue;
    engine::Ref<engine::CanvasGroup> target(group);
    engine::TweenHandle tween = engine::Tweens::To([target] { return target ? target->alpha : 0.0f; },
                                                   [target](float a) {
                                                     if (engine::CanvasGroup* g = target.get()) g->alpha = a;
                                                   },
                                                   alpha, k_FadeSeconds);
    // The first group that exists opens the second step and the next one runs alongside it. Tying
    // this to a flag rather than to the press-to-start group keeps the step in place when that
    // group is missing.
    if (first) {
      startSequence_.Append(tween);
    } else {
      startSequence_.Join(tween);
    }
    first = false;
  }
  engine::Ref<StartScreen> self(this);
  startSequence_.AppendCallback([self] {
    StartScreen* screen = self.get();
    if (!screen) return;
    // Opening the page to input last keeps a quick second tap from choosing a slot while the list
    // is still fading in. Selecting the first slot gives pad and keyboard a place to start from.
    if (engine::CanvasGroup* page = screen->saveManagementGroup.get()) {
      page->blocksRaycasts = true;
      page->interactable = true;
    }
    ButtonFileSelect* slot0 = screen->saveButtons.empty() ? nullptr : screen->saveButtons.front().get();
    screen->select(slot0 ? slot0->button() : nullptr);
  });
  startSequence_.SetOwner(gameObject());
  WidgetFeedback::PlaySound(pressStartSound);
}

// --- Slots ----------------------------------------------------------------------------------

engine::Routine StartScreen::setupFileButtons() {
  // Reads the slots in order and fills each button as its result arrives, so early slots are
  // usable before the later ones are done.
  GameManager* manager = GameManager::instance.get();
  if (!manager) {
    engine::Log::Error("StartScreen: no GameManager to read the save slots from", this);
    co_return;
  }
  for (int i = 0; i < static_cast<int>(saveButtons.size()); ++i) {
    std::optional<GameSaveData> save;
    bool readable = true;
    // One slot after the other, never two reads at once.
    engine::Task<std::optional<GameSaveData>> check = manager->SaveManager.HasGameData(i);
    // A failed read must not end the coroutine, or the slots after it would never be filled.
    try {
      save = co_await check;
    } catch (const std::exception& error) {
      readable = false;
      engine::Log::Error("StartScreen: save slot " + std::to_string(i) + " could not be read: " + error.what(), this);
    } catch (...) {
      readable = false;
      engine::Log::Error("StartScreen: save slot " + std::to_string(i) + " could not be read", this);
    }
    // An entry is added for a failed read too, so that savedGames_[i] stays the save of slot i. If
    // slot 1 fails and were skipped, slot 2 would land at index 1.
    savedGames_.push_back(save);
    // A slot that could not be read keeps its loading indicator and cannot be chosen, so that
    // a new game never writes over a document that may still hold one.
    if (readable) applySaveToButton(save, i);
    // The manager may have gone while the coroutine was suspended, so the pointer from before the
    // await is not used again.
    manager = GameManager::instance.get();
    if (!manager) co_return;
  }
  scanFinished_ = true;
}

void StartScreen::applySaveToButton(const std::optional<GameSaveData>& saveData, int index) {
  ButtonFileSelect* slot = saveButtons[static_cast<std::size_t>(index)].get();
  if (!slot) {
    engine::Log::Error("StartScreen: save button " + std::to_string(index) + " is missing", this);
    return;
  }
  // This also switches off the slot's loading indicator, so it goes together with making the slot
  // clickable.
  slot->PopulateData(saveData, index);
  if (engine::Button* button = slot->button()) {
    // Cleared first so that filling a slot again leaves one handler and a click opens the details
    // once. The index is captured by value, as each slot needs its own.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this, index](bool) { onShowFileDetails(index); });
  }
}

// False also for a slot that has not been read yet or could not be read: the first has no entry in
// savedGames_ and the second an empty one. An index below 0 is accepted and gives false.
bool StartScreen::slotHasSave(int index) const {
  return index >= 0 && index < static_cast<int>(savedGames_.size()) &&
         savedGames_[static_cast<std::size_t>(index)].has_value();
}

void StartScreen::onShowSaveList() {
  // Goes back from the details to the list. The order of fades does not matter, as each group has
  // its own entry in fades_.
  setInteractable(fileInfoSubGroup.get(), false);
  fade(fileInfoSubGroup.get(), 0.0f, k_FadeSeconds);
  fade(veskIllustration.get(), 1.0f, k_FadeSeconds);
  setInteractable(leftPageSubGroup.get(), true);
  // The selection returns to the slot that was open. When no valid slot has been chosen, null is
  // passed and no slot is selected.
  ButtonFileSelect* slot = currentSaveFileIndex_ >= 0 && currentSaveFileIndex_ < static_cast<int>(saveButtons.size())
                               ? saveButtons[static_cast<std::size_t>(currentSaveFileIndex_)].get()
                               : nullptr;
  select(slot ? slot->button() : nullptr);
}

void StartScreen::onShowFileDetails(int index) {
  // Set first because starting, deleting and cancelling work on this index rather than on one
  // passed to them.
  currentSaveFileIndex_ = index;
  // Exactly one of list and details takes input, which is what OnCancel goes by.
  setInteractable(leftPageSubGroup.get(), false);
  // One answer decides the title, the delete button and the label of the start button, so the page
  // cannot offer to continue an empty slot.
  const bool hasSave = slotHasSave(index);
  if (engine::LocalizedText* title = fileNameText.get()) {
    // A copy takes the argument, and the number shown is one higher than the index: slot 2 reads
    // as "3".
    engine::LocalizedString reference = hasSave ? fileLoc : newGameLoc;
    reference.arguments = {std::to_string(index + 1)};
    title->SetStringReference(std::move(reference));
    title->RefreshString();
  }
  setInteractable(fileInfoSubGroup.get(), true);
  fade(fileInfoSubGroup.get(), 1.0f, k_FadeSeconds);
  fade(veskIllustration.get(), 0.0f, k_FadeSeconds);
  setActive(deleteSaveButton.get(), hasSave);
  if (engine::LocalizedText* label = startGameButtonText.get()) {
    label->SetStringReference(hasSave ? continueGameLoc : startGameLoc);
  }
  select(startGameButton.get());
}

// --- Starting -------------------------------------------------------------------------------

// The reminder is never asked for before a new game: start goes straight on.
void StartScreen::onStartGame() {
  // The input maps are off from the first step, but a tap on the screen still clicks: one
  // start is enough.
  if (leaving_) return;
  // Stays set while the level loads. A failed load is the one place that clears it, so that the
  // player can try again.
  leaving_ = true;
  // The same test that labelled the button picks the path, so what the button says is what
  // happens.
  if (slotHasSave(currentSaveFileIndex_)) {
    StartCoroutine(loadSaveGame());
  } else {
    StartCoroutine(startNewGame());
  }
}

engine::Routine StartScreen::loadSaveGame() {
  // Copied before the first suspension, so the load and its error messages refer to the slot that
  // was chosen even if the field changes meanwhile.
  const int slot = currentSaveFileIndex_;
  setInputMapsEnabled(false);
  if (UIManager* ui = UIManager::instance.get()) {
    engine::Sequence fadeOut = ui->TransitionExit(k_ContinueFadeSeconds, true);
    // The load begins only when the screen is covered, so the change of level happens out of
    // sight.
    co_await fadeOut;
  }
  GameManager* manager = GameManager::instance.get();
  if (!manager) {
    engine::Log::Error("StartScreen: no GameManager to load the save with", this);
    co_return;
  }
  bool loaded = true;
  engine::Task<void> load = manager->SaveManager.Load(slot);
  // An exception from the load is turned into a flag, and the recovery runs after the handlers,
  // where it is shared by both.
  try {
    co_await load;
  } catch (const std::exception& error) {
    loaded = false;
    engine::Log::Error("StartScreen: save slot " + std::to_string(slot) + " could not be loaded: " + error.what(), this);
  } catch (...) {
    loaded = false;
    engine::Log::Error("StartScreen: save slot " + std::to_string(slot) + " could not be loaded", this);
  }
  if (!loaded) {
    // Back to the slot's details rather than a covered screen with no input.
    if (UIManager* ui = UIManager::instance.get()) ui->TransitionEnter(k_ContinueFadeSeconds, true);
    // All maps were switched off above, but just the UI category comes back, which is what this
    // screen's menus are used with.
    if (GameManager* gm = GameManager::instance.get(); gm && gm->InputPlayer) {
      gm->InputPlayer->SetMapsEnabled(true, InputConsts::Category::UI);
    }
    // Without this the start button on the reopened details page would do nothing.
    leaving_ = false;
    onShowFileDetails(slot);
    co_return;
  }
  // Fetched again, as the manager may have gone during the load.
  manager = GameManager::instance.get();
  if (!manager) co_return;
  // Checkpoint data left in the manager is cleared before the level is loaded, so it does not
  // carry over into the loaded game.
  manager->ClearCheckpointData(-1);
  manager->LoadLevel(manager->Hub(), 0.0f);
}

engine::Routine StartScreen::startNewGame() {
  const int slot = currentSaveFileIndex_;
  // The returned sequence is not awaited: the panel fades away while the screen transition below
  // covers everything.
  if (ControllerReminder* reminder = controllerReminder.get(); reminder && reminder->gameObject().activeSelf()) {
    reminder->Hide();
  }
  setInputMapsEnabled(false);
  if (UIManager* ui = UIManager::instance.get()) {
    engine::Sequence fadeOut = ui->TransitionExit(k_NewGameFadeSeconds, true);
    // As in loadSaveGame, nothing is changed until the screen is covered.
    co_await fadeOut;
  }
  GameManager* manager = GameManager::instance.get();
  if (!manager) {
    engine::Log::Error("StartScreen: no GameManager to start a new game with", this);
    co_return;
  }
  // The slot gets its new game before the first level is loaded, so the level starts on the new
  // data and not on that of an earlier game.
  manager->SaveManager.NewGame(slot);
  manager->ClearCheckpointData(-1);
  manager->LoadLevel(newGameFirstLevel, 0.0f);
  // Only a new game stops the music here, with its fade-out allowed; loadSaveGame leaves it
  // playing.
  if (AudioManager* audio = AudioManager::instance.get()) audio->StopMusic("", engine::StopMode::AllowFadeOut);
}

// --- Delete ---------------------------------------------------------------------------------

void StartScreen::onClickedDelete() {
  // The details page stays visible behind the question but takes no more clicks, so the game
  // cannot be started while the question is open.
  setInteractable(fileInfoSubGroup.get(), false);
  engine::TweenHandle shown = fade(deleteSaveSubGroup.get(), 1.0f, k_FadeSeconds);
  engine::Ref<StartScreen> self(this);
  // The question takes input only when fully shown, and "no" is selected beforehand. Confirming
  // repeatedly by reflex therefore ends in the harmless answer.
  auto ask = [self] {
    StartScreen* screen = self.get();
    if (!screen) return;
    screen->select(screen->confirmDeleteNoButton.get());
    setInteractable(screen->deleteSaveSubGroup.get(), true);
  };
  // As on the first page: with no group there is no fade to complete, so the question is opened at
  // once.
  if (shown.IsActive()) {
    shown.OnComplete(ask);
  } else {
    ask();
  }
}

void StartScreen::deleteFile() {
  const int slot = currentSaveFileIndex_;
  if (GameManager* manager = GameManager::instance.get()) manager->SaveManager.Delete(slot);
  // The screen's own copy has to be emptied before onShowFileDetails below, which asks
  // slotHasSave. After deleting slot 1 the title becomes newGameLoc with "2", and a start from
  // there begins a new game.
  if (slot >= 0 && slot < static_cast<int>(savedGames_.size())) savedGames_[static_cast<std::size_t>(slot)].reset();
  if (slot >= 0 && slot < static_cast<int>(saveButtons.size())) {
    // Lays the button out as an empty slot. Its click handler is left alone, so the slot can still
    // be opened.
    if (ButtonFileSelect* button = saveButtons[static_cast<std::size_t>(slot)].get()) button->PopulateData(std::nullopt, slot);
  }
  setInteractable(fileInfoSubGroup.get(), true);
  setInteractable(deleteSaveSubGroup.get(), false);
  fade(deleteSaveSubGroup.get(), 0.0f, k_FadeSeconds);
  // Redraws the details for the now empty slot and moves the selection off the closed question to
  // the start button.
  onShowFileDetails(slot);
  setActive(deleteSaveButton.get(), false);
}

void StartScreen::cancelDelete() {
  // Closed to input before the details reopen, otherwise OnCancel would still take the question
  // for the open page.
  setInteractable(deleteSaveSubGroup.get(), false);
  fade(deleteSaveSubGroup.get(), 0.0f, k_FadeSeconds);
  onShowFileDetails(currentSaveFileIndex_);
}

// --- Cancel, options and remapping ----------------------------------------------------------

void StartScreen::OnCancel(engine::BaseEventData*) {
  // Checked from the innermost page outwards, and one cancel goes back one step. The order matters
  // because saveManagementGroup stays interactable while the details are open: tested first, it
  // would jump straight to the press-to-start page.
  if (ControllerReminder* reminder = controllerReminder.get(); reminder && reminder->interactable()) {
    reminder->Hide();
  } else if (isInteractable(deleteSaveSubGroup.get())) {
    cancelDelete();
  } else if (isInteractable(fileInfoSubGroup.get())) {
    onShowSaveList();
  } else if (isInteractable(saveManagementGroup.get())) {
    onShowPressStart();
  }
}

void StartScreen::OpenOptions() {
  // The whole screen stops taking input while the options are open; onOptionsClosed gives it back.
  setInteractable(mainGroup.get(), false);
  if (UIManager* ui = UIManager::instance.get()) ui->ToggleOptionsMenu(true, true);
}

void StartScreen::OpenControlMapper() {
  setInteractable(mainGroup.get(), false);
  UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  // Touch has no bindings menu of its own here, so the options are opened instead.
  if (ui->IsUsingTouchController()) {
    ui->ToggleOptionsMenu(true, true);
  } else {
    ui->ToggleControllerMenu(true);
  }
}

void StartScreen::QuitApplication() {
  if (GameManager* manager = GameManager::instance.get()) manager->QuitApplication();
}

void StartScreen::onOptionsClosed() {
  // The flags of the pages were not touched while the menu was open, so they still tell which page
  // to return to. Showing that page again also restores a selection, which the menu had taken
  // over.
  setInteractable(mainGroup.get(), true);
  // A reminder that led to the remapping is closed rather than shown again.
  if (ControllerReminder* reminder = controllerReminder.get(); reminder && reminder->interactable()) {
    reminder->Hide();
  } else if (isInteractable(fileInfoSubGroup.get())) {
    onShowFileDetails(currentSaveFileIndex_);
  } else {
    onShowSaveList();
  }
}

void StartScreen::onControllerTypeChanged(InputDeviceKind) {
  // The kind is ignored: the prompt gets the tap text for every device.
  if (engine::LocalizedText* prompt = pressAnyButtonText.get()) prompt->SetStringReference(tapToStart);
}

// --- Helpers --------------------------------------------------------------------------------

void StartScreen::setInputMapsEnabled(bool enabled) {
  GameManager* manager = GameManager::instance.get();
  // Does nothing without a manager or an input player, so callers can use it at any time.
  if (manager && manager->InputPlayer) manager->InputPlayer->SetAllMapsEnabled(enabled);
}

void StartScreen::select(engine::Button* button) {
  if (UIManager* ui = UIManager::instance.get()) ui->SetFirstSelected(button);
}

void StartScreen::killPromptTweens() {
  promptFade_.Kill();
  promptPulse_.Kill();
  // The two handles cover the fade and the pulse. The call on the transform also reaches scaling
  // that was started elsewhere, such as the growth in OnPressedStart.
  if (engine::Text* prompt = pressStartText.get()) engine::Tweens::Kill(prompt->transform());
}

engine::TweenHandle StartScreen::fade(engine::CanvasGroup* group, float alpha, float duration) {
  // The empty handle is inactive. Callers that wait for the end test IsActive and run their
  // follow-up themselves.
  if (!group) return {};
  auto running = fades_.find(group);
  // A group has at most one fade from here. Reversing a page that is at alpha 0.4 stops the old
  // fade, and the new one sets out from 0.4 without a jump.
  if (running != fades_.end()) running->second.Kill();
  engine::Ref<engine::CanvasGroup> target(group);
  engine::TweenHandle tween = engine::Tweens::To([target] { return target ? target->alpha : 0.0f; },
                                                 [target](float a) {
                                                   if (engine::CanvasGroup* g = target.get()) g->alpha = a;
                                                 },
                                                 alpha, duration)
                                  .SetOwner(*group);
  // Replaces the finished or stopped handle, so the map holds one entry per group however often
  // pages change.
  fades_[group] = tween;
  return tween;
}

// The prompt is a text without a canvas group of its own here, so its colour's alpha is driven
// instead. The handle is not entered in fades_: the caller stores it or puts it in a sequence.
engine::TweenHandle StartScreen::fadePrompt(float alpha, float duration) {
  engine::Text* prompt = pressStartText.get();
  if (!prompt) return {};
  engine::Ref<engine::Text> target(prompt);
  return engine::Tweens::To([target] { return target ? target->settings().color.a : 0.0f; },
                            [target](float a) {
                              engine::Text* t = target.get();
                              if (!t) return;
                              // The colour is read afresh at each step and only its alpha
                              // replaced, so a change of hue during the fade is kept.
                              engine::Color color = t->settings().color;
                              color.a = a;
                              t->EditSettings().color = color;
                            },
                            alpha, duration)
      .SetOwner(*prompt);
}

ENGINE_REGISTER_COMPONENT(StartScreen);
