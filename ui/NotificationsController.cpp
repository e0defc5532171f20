/*
 * Hands notifications to a fixed set of slots made in Awake and keeps those that cannot show yet
 * in a deque. HandlePending moves entries from the front of the deque into free slots and hooks
 * itself to the end of each sequence it starts, so one call keeps going until the queue is empty.
 * ShowImmediate goes past the queue and falls back on it when no slot is free. A slot's index in
 * uiNotifications_ is also its row on the screen.
 */
#include "ui/NotificationsController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"
#include "ui/NotificationUI.h"

namespace {
engine::Vector2 sizeOf(const engine::RectTransform& rect) {
  const engine::RectTransform* parent = rect.parentRect();
  return rect.SizeIn(parent ? parent->size() : engine::Vector2{0.0f, 0.0f});
}
}  // namespace

void NotificationsController::Fields(engine::FieldIO& io) {
  io.Field("notificationTemplate", notificationTemplate);
}

void NotificationsController::Awake() {
  rect = GetComponent<engine::RectTransform>();
  if (!rect) engine::Log::Error("NotificationsController has no RectTransform", this);
  if (!notificationTemplate.valid()) {
    engine::Log::Error("NotificationsController has no notification template; notifications only queue", this);
    return;
  }
  // A copy without the component is destroyed and skipped, so the vector has no holes but can hold
  // fewer than three slots. With none at all, ShowImmediate queues whatever it is given.
  for (int i = 0; i < MAX_NOTIFICATIONS; ++i) {
    engine::GameObject* made = engine::World::Instantiate(notificationTemplate, &gameObject());
    NotificationUI* slot = made ? made->GetComponent<NotificationUI>() : nullptr;
    if (!slot) {
      engine::Log::Error("NotificationsController: the notification template has no NotificationUI", this);
      if (made) engine::World::Destroy(made);
      continue;
    }
    made->transform().SetLocalRotation(0.0f);
    uiNotifications_.emplace_back(slot);
  }
}

// Puts the slot past the right edge of this controller's rect, ready to slide in, and steps down
// by height plus spacing for each row. With h 80 the rows stand at y -40, -140 and -240.
void NotificationsController::setNotificationPosition(NotificationUI& slot, int i) {
  engine::RectTransform* slotRect = slot.rect.get();
  if (!slotRect) return;
  const float width = rect ? sizeOf(*rect).x : 0.0f;
  const float h = sizeOf(*slotRect).y;
  slotRect->anchoredPosition = {width + k_OffscreenMargin,
                                -(h / 2.0f + (h + k_SlotSpacing) * static_cast<float>(i))};
}

void NotificationsController::show(NotificationUI& slot, const NotificationContent& content) {
  slot.SetMessages(content.icon, content.primaryMessage, content.secondaryMessage);
}

void NotificationsController::Enqueue(const engine::Sprite& icon, const std::string& primaryMessage,
                                      const std::string& secondaryMessage) {
  pendingNotifications_.push_back({icon, primaryMessage, secondaryMessage});
}

void NotificationsController::ShowImmediate(const engine::Sprite& icon, const std::string& primaryMessage,
                                            const std::string& secondaryMessage) {
  // The queue is not looked at, so this message can show ahead of older ones that wait for
  // HandlePending.
  for (int i = 0; i < static_cast<int>(uiNotifications_.size()); ++i) {
    NotificationUI* slot = uiNotifications_[static_cast<std::size_t>(i)].get();
    if (!slot || slot->inUse()) continue;
    setNotificationPosition(*slot, i);
    show(*slot, {icon, primaryMessage, secondaryMessage});
    slot->Animate(0.0f);
    return;
  }
  // Its end drains nothing: it waits for the next HandlePending.
  Enqueue(icon, primaryMessage, secondaryMessage);
}

void NotificationsController::HandlePending() {
  if (pendingNotifications_.empty()) return;
  for (int i = 0; i < static_cast<int>(uiNotifications_.size()); ++i) {
    if (pendingNotifications_.empty()) break;
    NotificationUI* slot = uiNotifications_[static_cast<std::size_t>(i)].get();
    if (!slot || slot->inUse()) continue;
    setNotificationPosition(*slot, i);
    // Copied, since pop_front destroys the entry before show reads it.
    const NotificationContent content = pendingNotifications_.front();
    pendingNotifications_.pop_front();
    show(*slot, content);
    engine::Ref<NotificationsController> self(this);
    // The delay follows the slot's index and not the number of messages: slot 2 refilled on its
    // own still waits 1 second.
    slot->Animate(k_PendingStagger * static_cast<float>(i)).OnComplete([self] {
      if (self) self->HandlePending();
    });
  }
}

ENGINE_REGISTER_COMPONENT(NotificationsController);
