#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/ICancelHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Image;
class LocalizedText;
}  // namespace engine

class Achievement;

// One row of the achievements screen: the achievement's icon (locked or earned), its title and
// description, and a check mark once earned. Selecting it grows it and tells the screen, which
// keeps it in view; cancel goes up to the screen.
class AchievementListItem : public engine::Selectable, public engine::ICancelHandler {
 public:
  static constexpr float k_SelectedScale = 1.1f;
  static constexpr float k_ScaleSeconds = 0.2f;

  engine::Ref<engine::Image> iconHolder;
  engine::Ref<engine::Image> completedCheck;
  engine::Ref<engine::LocalizedText> titleLocalized;
  engine::Ref<engine::LocalizedText> descriptionLocalized;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;

  void SetAchievement(const ::Achievement& a);
  // Fills the row again when the achievement was earned (or taken back) since it was filled.
  void CheckUnlocked();

  const ::Achievement* achievement() const { return achievement_; }
  bool isUnlocked() const { return isUnlocked_; }
  // The address of the icon asked for last ("AchievementIcons[bolt_1_UN]").
  const std::string& iconKey() const { return iconKey_; }

  void OnSelect(engine::BaseEventData* eventData) override;
  void OnDeselect(engine::BaseEventData* eventData) override;
  void OnCancel(engine::BaseEventData* eventData) override;

 private:
  bool computeUnlocked() const;
  // The icon arrives later; a row gone or refilled meanwhile ignores it.
  static engine::Task<void> showIcon(engine::Ref<AchievementListItem> row, std::uint64_t request);

  const ::Achievement* achievement_ = nullptr;  // a row of the static table
  bool isUnlocked_ = false;
  std::string iconKey_;
  std::uint64_t iconRequest_ = 0;
  engine::TweenHandle scaleTween_;
};
