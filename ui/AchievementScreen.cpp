/*
 * Builds one row per defined achievement when the component wakes, then joins the ends of the list
 * to the back button by explicit navigation. Each enable resets the scroll position, has the rows
 * check their unlocked state, writes the counter from the save data and selects the back button a
 * frame later. The rows in items_ are the shared state: buildRows fills it, and linkNavigation and
 * OnEnable read it. Select events scroll the list to the current selection, while cancel and Close
 * swap this menu for the pause menu.
 */
#include "ui/AchievementScreen.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/locale/LocalizedText.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "flow/Achievement.h"
#include "flow/Managers/GameManager.h"
#include "ui/AchievementListItem.h"
#include "ui/UIManager.h"

void AchievementScreen::Fields(engine::FieldIO& io) {
  io.Field("contentPanel", contentPanel);
  io.Field("achievementListTransform", achievementListTransform);
  io.Field("scrollRect", scrollRect);
  io.Field("listItemTemplate", listItemTemplate);
  io.Field("backButton", backButton);
  io.Field("totalAchievementsText", totalAchievementsText);
}

void AchievementScreen::RegisterOperations(engine::OperationTable<AchievementScreen>& ops) {
  ops.Add("Close", &AchievementScreen::Close);
}

void AchievementScreen::Awake() {
  // Rows come first, since linkNavigation reads items_ and returns at once when it is empty.
  buildRows();
  linkNavigation();
}

void AchievementScreen::buildRows() {
  engine::RectTransform* list = achievementListTransform.get();
  if (!list) {
    engine::Log::Error("AchievementScreen has no achievementListTransform; the list stays empty", this);
    return;
  }
  // Whatever the layout holds as a placeholder goes.
  const std::vector<engine::Transform*> placeholders = list->transform().children();
  // The loop walks a copied vector, so destroying the children cannot disturb the iteration.
  for (engine::Transform* child : placeholders) engine::World::Destroy(&child->gameObject());

  if (!listItemTemplate.valid()) {
    engine::Log::Error("AchievementScreen has no listItemTemplate; the list stays empty", this);
    return;
  }
  for (const Achievement& achievement : DefinedAchievements::list) {
    engine::GameObject* made = engine::World::Instantiate(listItemTemplate, engine::Vector3{}, 0.0f, &list->gameObject());
    AchievementListItem* row = made ? made->GetComponent<AchievementListItem>() : nullptr;
    // One template makes every row, so a missing component would fail for each achievement alike.
    // The object just made is destroyed and the build stops.
    if (!row) {
      engine::Log::Error("AchievementScreen: the row template has no AchievementListItem", this);
      if (made) engine::World::Destroy(made);
      return;
    }
    row->SetAchievement(achievement);
    items_.emplace_back(row);
  }
}

void AchievementScreen::linkNavigation() {
  engine::Button* back = backButton.get();
  if (!back || items_.empty()) return;
  AchievementListItem* first = items_.front().get();
  AchievementListItem* last = items_.back().get();
  back->navigation.mode = engine::Navigation::Mode::Explicit;
  // Up from the back button wraps round to the last row, and down enters the list at the first.
  back->navigation.selectOnUp = engine::Ref<engine::Selectable>(last);
  back->navigation.selectOnDown = engine::Ref<engine::Selectable>(first);
  if (!last) return;
  // Its left and right stay as they were.
  engine::Navigation& nav = last->navigation;
  nav.mode = engine::Navigation::Mode::Explicit;
  // With three rows the last one's up link is items_[1]. With a single row size() - 2 would wrap
  // below zero, so up goes to the back button instead.
  nav.selectOnUp = items_.size() > 1 ? engine::Ref<engine::Selectable>(items_[items_.size() - 2].get())
                                     : engine::Ref<engine::Selectable>(back);
  nav.selectOnDown = engine::Ref<engine::Selectable>(back);
}

void AchievementScreen::OnEnable() {
  StartCoroutine(selectBackButton());
  if (engine::ScrollRect* scroll = scrollRect.get()) scroll->SetVerticalNormalizedPosition(1.0f);
  for (const auto& item : items_) {
    if (AchievementListItem* row = item.get(); row && row->achievement()) row->CheckUnlocked();
  }
  GameManager* manager = GameManager::instance.get();
  const GameSaveData* save = manager ? manager->GameData() : nullptr;
  // Without save data or rows the counter keeps the text it had. With 3 unlocked and 12 rows the
  // single argument is "3 / 12".
  if (save && !items_.empty()) {
    if (engine::LocalizedText* counter = totalAchievementsText.get()) {
      counter->SetArguments({std::to_string(save->UNLOCKED_ACHIEVEMENTS.Count()) + " / " +
                             std::to_string(items_.size())});
    }
  }
}

engine::Routine AchievementScreen::selectBackButton() {
  // The screen's own handlers are enabled before its children's: selected now, the button
  // would miss its select handling and not show as selected.
  co_await engine::NextFrame{};
  // The manager is looked up after the wait, because it may have gone during that frame.
  if (UIManager* ui = UIManager::instance.get()) ui->SetFirstSelected(backButton.get());
}

void AchievementScreen::Close() {
  UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  ui->ToggleAchievementMenu(false);
  ui->TogglePauseMenu(true);
}

void AchievementScreen::OnSelect(engine::BaseEventData*) {
  engine::EventSystem* events = engine::EventSystem::current();
  UIManager* ui = UIManager::instance.get();
  // The target comes from the event system and not from the event data, which is unused.
  engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  if (!ui || !selected) return;
  ui->ScrollRectToTarget(selected->GetComponent<engine::RectTransform>(), contentPanel.get(), scrollRect.get());
}

void AchievementScreen::OnCancel(engine::BaseEventData*) { Close(); }

ENGINE_REGISTER_COMPONENT(AchievementScreen);
