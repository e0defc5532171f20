#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/locale/LocalizedString.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/ICancelHandler.h"
#include "engine/ui/ISelectHandler.h"
#include "flow/DefinedSkins.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class LocalizedText;
class RectTransform;
class ScrollRect;
class SkeletonAnimation;
class ToggleGroup;
struct TrackEntry;
}  // namespace engine

class Skin;
class ToggleSkinButton;

// The skins menu, opened from the pause screen: a card per skin, the hero in the selected card's
// skin with its name and description (or, while locked, what unlocks it), a card-flip reveal of
// the skins unlocked since the last visit, and the choice of a skin, after which the hero
// celebrates and the game resumes. Everything moves on real time: the game is paused.
class SkinsScreen : public engine::Component, public engine::ISelectHandler, public engine::ICancelHandler {
 public:
  static constexpr float k_RevealPause = 0.25f;
  static constexpr float k_RevealTurn = 0.25f;
  static constexpr float k_RevealScale = 1.1f;

  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::RectTransform> contentPanel;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::ToggleGroup> toggleGroup;
  engine::Ref<engine::LocalizedText> titleLocalized;
  engine::Ref<engine::LocalizedText> descriptionLocalized;
  engine::LocalizedString lockedLocalizedString;
  engine::Template toggleTemplate;
  engine::Ref<engine::SkeletonAnimation> heroPreview;
  engine::Ref<engine::GameObject> mekraHoverEffect;
  std::string unlockSound;

  // Run time.
  engine::Ref<engine::CanvasGroup> canvasGroup;
  std::vector<engine::Ref<ToggleSkinButton>> allToggles;
  bool isInit = false;

  void Fields(engine::FieldIO& io) override;
  static void RegisterOperations(engine::OperationTable<SkinsScreen>& ops);
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Clears the cards' highlights, closes this screen and opens the pause screen.
  void Close();
  void OnSelect(engine::BaseEventData* eventData) override;
  void OnCancel(engine::BaseEventData* eventData) override;

  // The card-flip reveal on its way, if any.
  const engine::Sequence& revealSequence() const { return reveal_; }

 private:
  void init();
  void showSkinDetails(const Skin& skin);
  void playUnlockAnimations();
  void onToggleClicked(bool isSelected);
  void bindCards();
  void unbindCards();
  void forgetCelebration();
  void setInteractable(bool interactable);
  // The flip is drawn by narrowing the card: its x scale is the scale times the cosine of the turn.
  static void setTurn(ToggleSkinButton& card, float scale, float degrees);

  engine::Sequence reveal_;
  std::shared_ptr<engine::TrackEntry> celebration_;
  std::vector<std::uint64_t> cardListeners_;  // one per card, in card order
};
