#include "ui/OptionsScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "flow/Managers/GameManager.h"
#include "ui/UIManager.h"

void OptionsScreen::Fields(engine::FieldIO& io) { io.Field("backButton", backButton); }

void OptionsScreen::Awake() {
  if (engine::Button* back = backButton.get()) back->onClick.AddListener([this](bool) { CloseOptionsMenu(); });
}

void OptionsScreen::OnEnable() {
  // Named as the page's first widget rather than selected: the press that opened the screen
  // (a pad's A on the remapping screen's way out) must not also press its back button.
  engine::EventSystem* events = engine::EventSystem::current();
  if (events && backButton) events->SetFirstSelectedGameObject(&backButton->gameObject());
}

void OptionsScreen::OnDestroy() {
  if (engine::Button* back = backButton.get()) back->onClick.RemoveAllListeners();
}

void OptionsScreen::OnCancel(engine::BaseEventData*) { CloseOptionsMenu(); }

void OptionsScreen::CloseOptionsMenu() {
  if (!gameObject().activeInHierarchy()) return;
  UIManager* ui = UIManager::instance.get();
  if (ui) ui->ToggleOptionsMenu(false, true);
  GameManager* manager = GameManager::instance.get();
  if (!manager) return;
  manager->SaveManager.SaveSettings();
  const bool playing = manager->GameState == GameState::InHub || manager->GameState == GameState::InLevel;
  if (ui && playing) ui->TogglePauseMenu(true);
}

ENGINE_REGISTER_COMPONENT(OptionsScreen);
