/*
 * Pulses the thank-you text for as long as the screen lives and turns button presses into actions.
 * RegisterOperations ties each handler to the name a button calls it by, so renaming one of those
 * strings breaks the buttons that use it. Scene changes and quitting go through GameManager, and a
 * press does nothing when there is none.
 */
#include "ui/DemoGameOverScreen.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WebLinks.h"
#include "engine/text/Text.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "flow/Managers/GameManager.h"
#include "ui/UIManager.h"

ENGINE_REGISTER_COMPONENT(DemoGameOverScreen);

namespace {
constexpr const char* k_LinkCooldownCall = "ClearOpeningLink";
}

void DemoGameOverScreen::Fields(engine::FieldIO& io) {
  io.Field("thanksText", thanksText);
  io.Field("firstSelectedButton", firstSelectedButton);
}

void DemoGameOverScreen::RegisterOperations(engine::OperationTable<DemoGameOverScreen>& ops) {
  ops.Add("OpenLink", &DemoGameOverScreen::OpenLink);
  ops.Add("GoToHub", &DemoGameOverScreen::GoToHub);
  ops.Add("QuitApplication", &DemoGameOverScreen::QuitApplication);
}

void DemoGameOverScreen::Start() {
  if (engine::Text* text = thanksText.get()) {
    engine::Tweens::PunchScale(text->transform(), {k_PulseStrength, k_PulseStrength, k_PulseStrength}, k_PulseSeconds,
                               k_PulseVibrato, k_PulseElasticity)
        .SetLoops(-1, engine::LoopType::Restart);
  }
  if (UIManager* ui = UIManager::instance.get()) ui->SetFirstSelected(firstSelectedButton.get());
}

void DemoGameOverScreen::OnDestroy() {
  // The pulse loops without end, so it has to be stopped here, by the transform it was started on.
  if (engine::Text* text = thanksText.get()) engine::Tweens::Kill(text->transform());
}

void DemoGameOverScreen::OpenLink(const std::string& link) {
  // The flag is raised before the link opens and lowered by the delayed call, so presses in
  // between return here.
  if (openingLink) return;
  openingLink = true;
  engine::WebLinks::Open(link);
  Invoke(k_LinkCooldownCall, k_LinkCooldownSeconds, [this] { openingLink = false; });
}

void DemoGameOverScreen::GoToHub() {
  if (GameManager* manager = GameManager::instance.get()) manager->LoadLevel(manager->hubScene, k_HubTransitionSeconds);
}

void DemoGameOverScreen::QuitApplication() {
  if (GameManager* manager = GameManager::instance.get()) manager->QuitApplication();
}
