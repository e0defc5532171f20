#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/ui/ICancelHandler.h"
#include "engine/ui/ISelectHandler.h"

namespace engine {
class Button;
class LocalizedText;
class RectTransform;
class ScrollRect;
}  // namespace engine

class AchievementListItem;

// The achievements menu, opened from the pause screen: a scrolling list with one row per
// achievement in table order, and a counter of those earned. It keeps the selected row in view;
// cancel or the back button goes back to the pause screen.
class AchievementScreen : public engine::Component, public engine::ISelectHandler, public engine::ICancelHandler {
 public:
  engine::Ref<engine::RectTransform> contentPanel;  // the list's scrolling content
  engine::Ref<engine::RectTransform> achievementListTransform;  // where the rows go
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Template listItemTemplate;
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::LocalizedText> totalAchievementsText;  // one argument: "earned / rows"

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<AchievementScreen>& ops);
  void Awake() override;
  void OnEnable() override;

  // Back to the pause screen.
  void Close();

  void OnSelect(engine::BaseEventData* eventData) override;
  void OnCancel(engine::BaseEventData* eventData) override;

  const std::vector<engine::Ref<AchievementListItem>>& allAchievementListItems() const { return items_; }

 private:
  engine::Routine selectBackButton();
  void buildRows();
  void linkNavigation();

  std::vector<engine::Ref<AchievementListItem>> items_;
};
