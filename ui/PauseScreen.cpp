#include "ui/PauseScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "flow/Managers/GameManager.h"
#include "ui/UIManager.h"

void PauseScreen::Awake() {
  backgroundButton = GetComponent<engine::Button>();
  if (engine::Button* overlay = backgroundButton.get()) overlay->onClick.AddListener([this](bool) { ResumeGame(); });
}

void PauseScreen::OnEnable() {
  closing_.Kill();
  if (UIManager* ui = UIManager::instance.get(); ui && backgroundButton) ui->SetFirstSelected(backgroundButton.get());
}

void PauseScreen::OnDisable() {
  // Only a close of the component itself ends the menu; a deactivated object is closed already.
  if (enabled() || !gameObject().activeSelf()) return;
  engine::Ref<PauseScreen> self(this);
  engine::Sequence close = engine::Tweens::NewSequence();
  close.AppendInterval(k_AnimTimeOut);
  close.AppendCallback([self] {
    if (self && !self->enabled()) self->gameObject().SetActive(false);
  });
  close.SetUpdate(engine::UpdateMode::Unscaled);
  close.SetOwner(*this);
  closing_ = close;
}

void PauseScreen::OnDestroy() {
  if (engine::Button* overlay = backgroundButton.get()) overlay->onClick.RemoveAllListeners();
}

void PauseScreen::OnCancel(engine::BaseEventData*) { ResumeGame(); }

void PauseScreen::ResumeGame() {
  // The overlay still shows while the menu slides out; a tap on it then does nothing.
  if (!enabled()) return;
  if (GameManager* manager = GameManager::instance.get()) manager->TogglePause(false);
}

ENGINE_REGISTER_COMPONENT(PauseScreen);
