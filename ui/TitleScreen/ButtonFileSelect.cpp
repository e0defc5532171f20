/*
 * Shows one save slot as a button on the title screen. Awake finds the components on the object
 * and hides the star and the details. PopulateData then switches off the loading indicator and
 * either fills in the texts, star and world icons and fades the details in, or lays the button out
 * as an empty slot. It may be called again for the same slot, for instance after its save is
 * deleted, so a running details fade is stopped before the alpha is driven anew.
 */
#include "ui/TitleScreen/ButtonFileSelect.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/locale/LocalizedText.h"
#include "engine/text/Text.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Model/GameDataExtensionMethods.h"
#include "foundation/Util/Constants.h"

void ButtonFileSelect::Fields(engine::FieldIO& io) {
  io.Field("filenameText", filenameText);
  io.Field("lastSaveText", lastSaveText);
  io.Field("botNumText", botNumText);
  io.Field("gameCompletedStar", gameCompletedStar);
  io.Field("levelCompleteIcons", levelCompleteIcons);
  io.Field("fileDetailsCanvasGroup", fileDetailsCanvasGroup);
  io.Field("newGameLoc", newGameLoc);
  io.Field("fileLoc", fileLoc);
  io.Field("loadingGroup", loadingGroup);
}

void ButtonFileSelect::Awake() {
  button_ = GetComponent<engine::Button>();
  canvasGroup_ = GetComponent<engine::CanvasGroup>();
  // The localized text is looked up on the same object as filenameText. Without it SetFileName
  // does nothing and the slot keeps its authored name.
  if (engine::Text* name = filenameText.get()) filenameLocalization = name->GetComponent<engine::LocalizedText>();
  if (!button_) engine::Log::Error("ButtonFileSelect has no Button on its object", this);
  if (!filenameLocalization) engine::Log::Error("ButtonFileSelect: the file name text has no LocalizedText", this);
  SetGameCompleted(false);
  if (engine::CanvasGroup* details = fileDetailsCanvasGroup.get()) details->alpha = 0.0f;
}

// The fade may still be running when the button goes away.
void ButtonFileSelect::OnDestroy() { detailsFade_.Kill(); }

void ButtonFileSelect::PopulateData(const std::optional<GameSaveData>& saveData, int fileIndex) {
  if (engine::GameObject* loading = loadingGroup.get()) loading->SetActive(false);
  SetFileName(!saveData.has_value(), fileIndex);
  if (!saveData) {
    SetAsNewFile();
    return;
  }
  const GameSaveData& save = *saveData;
  SetGameCompleted(save.GAME_COMPLETED);
  // A save without a time stamp shows an empty text rather than the one authored in the scene.
  SetSaveTimeText(save.DEVICE_TIMESTAMP.value_or(""));
  SetBotCount(GameDataExtensionMethods::GetTotalBots(save));
  // Worlds count from 1 and icons from 0: a completed record for world 3 colours icon 2. The
  // record looked up with 6 alone decides whether the world counts as finished.
  for (int world = 1; world <= k_Worlds; ++world) {
    const LevelSaveData record = GameDataExtensionMethods::TryGetLevelRecord(save, world, 6);
    if (GameDataExtensionMethods::WasCompletedOnce(record)) SetWorldCompleted(world - 1);
  }
  if (engine::CanvasGroup* details = fileDetailsCanvasGroup.get()) {
    // Two fades must not drive the same alpha. The new one reads the present alpha as its start,
    // and its callbacks hold a Ref, so they do nothing once the group is gone.
    detailsFade_.Kill();
    engine::Ref<engine::CanvasGroup> target(details);
    detailsFade_ = engine::Tweens::To([target] { return target ? target->alpha : 0.0f; },
                                      [target](float a) {
                                        if (engine::CanvasGroup* g = target.get()) g->alpha = a;
                                      },
                                      1.0f, k_DetailsFadeSeconds)
                       .SetOwner(*details);
  }
}

void ButtonFileSelect::SetFileName(bool isNewGame, int fileIndex) {
  engine::LocalizedText* name = filenameLocalization.get();
  if (!name) return;
  // Works on a copy, so the authored reference keeps its own arguments. Slots count from 0 but are
  // shown from 1: fileIndex 0 reads as "1".
  engine::LocalizedString reference = isNewGame ? newGameLoc : fileLoc;
  reference.arguments = {std::to_string(fileIndex + 1)};
  name->SetStringReference(std::move(reference));
}

void ButtonFileSelect::SetAsNewFile() {
  // The fade has to stop before the alpha is set, or its next step would make the details visible
  // again.
  detailsFade_.Kill();
  if (engine::CanvasGroup* details = fileDetailsCanvasGroup.get()) details->alpha = 0.0f;
  engine::Text* name = filenameText.get();
  engine::RectTransform* rect = name ? name->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return;
  // The name fills the whole button when there are no details beside it.
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->SetOffsetMin({1.0f, 1.0f});
}

void ButtonFileSelect::SetGameCompleted(bool completed) {
  if (engine::Image* star = gameCompletedStar.get()) star->gameObject().SetActive(completed);
}

void ButtonFileSelect::SetSaveTimeText(const std::string& text) {
  if (engine::Text* t = lastSaveText.get()) t->SetText(text);
}

void ButtonFileSelect::SetBotCount(int count) {
  if (engine::Text* t = botNumText.get()) t->SetText(std::to_string(count));
}

void ButtonFileSelect::SetWorldCompleted(int worldIndex) {
  // The icon list is filled in the scene and may be shorter than k_Worlds. With 4 icons, index 4
  // for world 5 is logged and skipped instead of read past the end.
  if (worldIndex < 0 || worldIndex >= static_cast<int>(levelCompleteIcons.size())) {
    engine::Log::Error("ButtonFileSelect has no icon for world " + std::to_string(worldIndex + 1), this);
    return;
  }
  if (engine::Image* icon = levelCompleteIcons[static_cast<std::size_t>(worldIndex)].get()) {
    icon->color = Constants::ColorBotGreen;
  }
}

ENGINE_REGISTER_COMPONENT(ButtonFileSelect);
