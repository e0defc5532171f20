#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"

namespace engine {
class RectTransform;
}  // namespace engine

class NotificationUI;

// Short notifications at the top right: three slots, and a first-in, first-out queue for the ones
// that wait. Unlocks found by a save are queued and shown when the hub next starts; others show
// at once when a slot is free.
class NotificationsController : public engine::Component {
 public:
  static constexpr int MAX_NOTIFICATIONS = 3;
  static constexpr float k_SlotSpacing = 20.0f;
  static constexpr float k_OffscreenMargin = 100.0f;
  static constexpr float k_PendingStagger = 0.5f;

  struct NotificationContent {
    engine::Sprite icon;
    std::string primaryMessage;
    std::string secondaryMessage;
  };

  engine::Template notificationTemplate;  // one slot, a NotificationUI

  void Fields(engine::FieldIO& io) override;
  void Awake() override;

  // Queues only; queued notifications show at the next HandlePending.
  void Enqueue(const engine::Sprite& icon, const std::string& primaryMessage,
               const std::string& secondaryMessage);
  // The first free slot shows it now; with every slot in use it is queued.
  void ShowImmediate(const engine::Sprite& icon, const std::string& primaryMessage,
                     const std::string& secondaryMessage);
  // Fills the free slots from the queue, slot i after 0.5 x i seconds; each end drains again.
  void HandlePending();

  const std::vector<engine::Ref<NotificationUI>>& uiNotifications() const { return uiNotifications_; }
  const std::deque<NotificationContent>& pendingNotifications() const { return pendingNotifications_; }

 private:
  void setNotificationPosition(NotificationUI& slot, int i);
  void show(NotificationUI& slot, const NotificationContent& content);

  std::vector<engine::Ref<NotificationUI>> uiNotifications_;
  std::deque<NotificationContent> pendingNotifications_;
  engine::Ref<engine::RectTransform> rect;
};
