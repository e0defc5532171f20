#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

// Holds the notifications' place: takes notifications and shows none yet.
class NotificationsController : public engine::Component {
 public:
  void Enqueue(const engine::Sprite& icon, const std::string& primaryMessage,
               const std::string& secondaryMessage);
  void ShowImmediate(const engine::Sprite& icon, const std::string& primaryMessage,
                     const std::string& secondaryMessage);
  void HandlePending();
};
