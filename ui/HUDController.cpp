#include "ui/HUDController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

void HUDController::Toggle(bool isVisible) { gameObject().SetActive(isVisible); }

void HUDController::ShowTimer(bool /*show*/) {}

void HUDController::SetCollectedRobots(const std::vector<int>& /*collectedRobots*/,
                                       const std::vector<int>* /*alreadyCollectedBots*/) {}

ENGINE_REGISTER_COMPONENT(HUDController);
