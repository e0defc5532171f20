#include "ui/NotificationsController.h"

#include "engine/core/ComponentRegistry.h"

void NotificationsController::Enqueue(const engine::Sprite& /*icon*/, const std::string& /*primaryMessage*/,
                                      const std::string& /*secondaryMessage*/) {}

void NotificationsController::ShowImmediate(const engine::Sprite& /*icon*/,
                                            const std::string& /*primaryMessage*/,
                                            const std::string& /*secondaryMessage*/) {}

void NotificationsController::HandlePending() {}

ENGINE_REGISTER_COMPONENT(NotificationsController);
