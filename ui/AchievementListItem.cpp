/*
 * Fills one achievement row from a static achievement record and the current save, then loads its
 * icon asynchronously. SetAchievement does the whole fill, and CheckUnlocked runs it again only if
 * the save now disagrees with the cached unlocked flag. A request counter shared by SetAchievement
 * and showIcon ties each load to the fill that started it. Selection events drive one scale tween.
 */
#include "ui/AchievementListItem.h"

#include "engine/assets/Assets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/locale/LocalizedText.h"
#include "engine/ui/Image.h"
#include "flow/Achievement.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/Constants.h"
#include "ui/Widgets/WidgetFeedback.h"

void AchievementListItem::Fields(engine::FieldIO& io) {
  engine::Selectable::Fields(io);
  io.Field("iconHolder", iconHolder);
  io.Field("completedCheck", completedCheck);
  io.Field("titleLocalized", titleLocalized);
  io.Field("descriptionLocalized", descriptionLocalized);
}

// The child search overwrites any titleLocalized held before, while descriptionLocalized stays as
// the Fields reference.
void AchievementListItem::Awake() {
  engine::Selectable::Awake();
  titleLocalized = GetComponentInChildren<engine::LocalizedText>(true);
}

// With no achievement, manager or save data the row counts as locked.
bool AchievementListItem::computeUnlocked() const {
  if (!achievement_) return false;
  GameManager* manager = GameManager::instance.get();
  const GameSaveData* save = manager ? manager->GameData() : nullptr;
  return save != nullptr && save->UNLOCKED_ACHIEVEMENTS.Contains(static_cast<int>(achievement_->achievementID));
}

// Keeps the address of the argument, so the achievement must outlive the row's use of it.
void AchievementListItem::SetAchievement(const ::Achievement& a) {
  achievement_ = &a;
  isUnlocked_ = computeUnlocked();

  iconKey_ = DefinedAchievements::IconKey(a);
  // iconKey_ must be set first, because showIcon reads it from the row. Raising the counter here
  // outdates any load still pending.
  showIcon(engine::Ref<AchievementListItem>(this), ++iconRequest_);

  const std::string name(DefinedAchievements::NameOf(a.achievementID));
  const std::string table(Constants::LOCALIZATION_TABLE_ACHIEVEMENTS);
  if (engine::LocalizedText* title = titleLocalized.get()) title->SetEntry(table, name + "_TITLE");
  if (engine::LocalizedText* description = descriptionLocalized.get()) description->SetEntry(table, name + "_DESC");
  if (engine::Image* check = completedCheck.get()) check->gameObject().SetActive(isUnlocked_);
}

void AchievementListItem::CheckUnlocked() {
  if (!achievement_) return;
  if (computeUnlocked() != isUnlocked_) SetAchievement(*achievement_);
}

engine::Task<void> AchievementListItem::showIcon(engine::Ref<AchievementListItem> row, std::uint64_t request) {
  // A copy, since the row may be destroyed or given another key during the await, and the error
  // message still needs this one.
  const std::string key = row->iconKey_;
  engine::Task<engine::AssetLoadResult<engine::Sprite>> load = engine::Assets::LoadAssetAsync<engine::Sprite>(key);
  engine::AssetLoadResult<engine::Sprite> icon = co_await load;
  AchievementListItem* self = row.get();
  // If request 1 is still loading when a second fill raises iconRequest_ to 2, its result stops
  // here and cannot replace the newer icon.
  if (!self || self->iconRequest_ != request) co_return;
  // A failed load leaves the holder's previous sprite in place.
  if (!icon.Succeeded()) {
    engine::Log::Error("Achievement row: no icon at " + key + " (" + icon.description + ")", self);
    co_return;
  }
  if (engine::Image* holder = self->iconHolder.get()) holder->sprite = *icon.asset;
}

void AchievementListItem::OnSelect(engine::BaseEventData* eventData) {
  engine::Selectable::OnSelect(eventData);
  WidgetFeedback::ScaleTo(transform(), k_SelectedScale, k_ScaleSeconds, scaleTween_);
  WidgetFeedback::PassSelectUp(gameObject(), eventData);
}

// Returns to scale 1 through the same tween handle as OnSelect; unlike selection, this is not
// passed up.
void AchievementListItem::OnDeselect(engine::BaseEventData* eventData) {
  engine::Selectable::OnDeselect(eventData);
  WidgetFeedback::ScaleTo(transform(), 1.0f, k_ScaleSeconds, scaleTween_);
}

void AchievementListItem::OnCancel(engine::BaseEventData* eventData) {
  WidgetFeedback::PassCancelUp(gameObject(), eventData);
}

ENGINE_REGISTER_COMPONENT_DERIVED(AchievementListItem, Selectable);
