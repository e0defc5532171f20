/*
 * Makes the cards from the skin table once, then at each opening sets their locks, turns on the
 * card of the hero's skin and plays the waiting reveals. Moving the selection changes the preview
 * and the texts. Turning a card on gives its skin to the hero and plays a celebration, whose end
 * resumes the game. Disabling the screen stops the reveal, the celebration and the card listeners,
 * so none of them runs on into the next opening.
 */
#include "ui/SkinsScreen.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OperationTable.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/locale/LocalizedText.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ToggleGroup.h"
#include "flow/Managers/GameManager.h"
#include "flow/Skin.h"
#include "foundation/Model/SaveIdNames.h"
#include "hero/Hero.h"
#include "ui/SkinPreviewGraphic.h"
#include "ui/ToggleSkinButton.h"
#include "ui/UIManager.h"

ENGINE_REGISTER_COMPONENT(SkinsScreen);

namespace {

constexpr const char* k_Table = "Skins-Strings";
constexpr float k_Degrees = 3.14159265f / 180.0f;

std::string idName(DefinedSkins::ID id) {
  return std::string(SaveIdNames::NameOf(SaveIdNames::Skins(), static_cast<int>(id)));
}

// True for a skin whose unlocking has not been shown yet. playUnlockAnimations empties this shared
// list, so the answer holds only until then.
bool waitsForReveal(DefinedSkins::ID id) {
  for (DefinedSkins::ID waiting : DefinedSkins::SkinsToAnimateUnlock) {
    if (waiting == id) return true;
  }
  return false;
}

const DefinedSkins* skinTable() {
  GameManager* manager = GameManager::instance.get();
  return manager ? manager->definedSkins.get() : nullptr;
}

}  // namespace

void SkinsScreen::Fields(engine::FieldIO& io) {
  io.Field("backButton", backButton);
  io.Field("contentPanel", contentPanel);
  io.Field("scrollRect", scrollRect);
  io.Field("toggleGroup", toggleGroup);
  io.Field("titleLocalized", titleLocalized);
  io.Field("descriptionLocalized", descriptionLocalized);
  io.Field("lockedLocalizedString", lockedLocalizedString);
  io.Field("toggleTemplate", toggleTemplate);
  io.Field("heroPreview", heroPreview);
  io.Field("mekraHoverEffect", mekraHoverEffect);
  io.Field("unlockSound", unlockSound);
}

void SkinsScreen::RegisterOperations(engine::OperationTable<SkinsScreen>& ops) { ops.Add("Close", &SkinsScreen::Close); }

void SkinsScreen::Awake() {
  canvasGroup = GetComponent<engine::CanvasGroup>();
  // The game is paused while this screen shows: a preview on game time would never finish its
  // celebration, and the game would never resume.
  if (engine::SkeletonAnimation* preview = heroPreview.get()) preview->useUnscaledTime = true;
}

void SkinsScreen::init() {
  engine::SkeletonAnimation* preview = heroPreview.get();
  if (!preview || !preview->valid()) return;  // tried again at the next opening
  const DefinedSkins* table = skinTable();
  engine::RectTransform* panel = contentPanel.get();
  // isInit stays false on this path, so the next opening tries again and logs again if nothing has
  // changed.
  if (!table || !panel) {
    engine::Log::Error("SkinsScreen has no skin table or no card panel; no cards are made", this);
    return;
  }
  for (const std::shared_ptr<Skin>& skin : table->SkinList) {
    if (!skin) continue;
    engine::GameObject* made = toggleTemplate.valid() ? engine::World::Instantiate(toggleTemplate, &panel->gameObject()) : nullptr;
    ToggleSkinButton* card = made ? made->GetComponent<ToggleSkinButton>() : nullptr;
    if (!card) {
      engine::Log::Error("SkinsScreen's card template makes no ToggleSkinButton", this);
      if (made) engine::World::Destroy(made);
      // The same template would serve the remaining skins too, so the loop ends at the first
      // failure. Cards made so far are kept, and isInit is still set below.
      break;
    }
    made->name = "Card " + idName(skin->ID);
    made->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    made->transform().SetLocalRotation(0.0f);
    card->SetGroup(toggleGroup.get());
    card->SetSkin(skin);
    allToggles.emplace_back(card);
  }
  // Pressing down on the back button leads to the first card by a fixed link.
  if (engine::Button* back = backButton.get(); back && !allToggles.empty()) {
    back->navigation.mode = engine::Navigation::Mode::Explicit;
    back->navigation.selectOnDown = engine::Ref<engine::Selectable>(allToggles.front().get());
  }
  isInit = true;
}

void SkinsScreen::OnEnable() {
  if (!isInit) init();
  if (allToggles.empty()) return;
  const Hero* hero = GameManager::instance ? GameManager::instance->hero.get() : nullptr;
  // Without a hero, or with one that wears no skin yet, the Normal card counts as the current one.
  const DefinedSkins::ID current = hero && hero->CurrentSkin() ? hero->CurrentSkin()->ID : DefinedSkins::ID::Normal;
  ToggleSkinButton* currentCard = nullptr;
  for (const engine::Ref<ToggleSkinButton>& ref : allToggles) {
    ToggleSkinButton* card = ref.get();
    if (!card || !card->GetSkin()) continue;
    const Skin& skin = *card->GetSkin();
    // A skin waiting for its reveal is already unlocked but still shows as locked here, so that
    // the reveal has something to turn over.
    card->SetIsLocked(skin.isLocked() || waitsForReveal(skin.ID));
    // A reveal cut short by closing the screen can leave a card edge-on with no width, so each
    // card is set upright at full size again.
    setTurn(*card, 1.0f, 0.0f);
    if (skin.ID == current && !currentCard) currentCard = card;
  }
  if (currentCard) {
    showSkinDetails(*currentCard->GetSkin());
    // Turned on before bindCards attaches the listeners. With them attached, merely opening the
    // screen would count as a choice, start the celebration and resume the game.
    currentCard->SetIsOn(true);
    if (UIManager* ui = UIManager::instance.get()) ui->SetFirstSelected(currentCard);
  }
  bindCards();
  if (UIManager* ui = UIManager::instance.get()) ui->ToggleSkinReminder(false);
  // Must come after the loop above, which reads the list of waiting skins that this call empties.
  playUnlockAnimations();
  // Undoes the lock that onToggleClicked puts on the screen once a skin is chosen.
  setInteractable(true);
}

void SkinsScreen::OnDisable() {
  unbindCards();
  for (const engine::Ref<ToggleSkinButton>& ref : allToggles) {
    // No card stays on while the screen is closed; the next opening turns on the one for the skin
    // the hero wears then.
    if (ToggleSkinButton* card = ref.get()) card->SetIsOnWithoutNotify(false);
  }
  // A celebration cut short (the game resumed by the pause button) must not finish at the next
  // opening and close every menu then.
  forgetCelebration();
  reveal_.Kill();
}

void SkinsScreen::OnDestroy() {
  reveal_.Kill();
  unbindCards();
  forgetCelebration();
}

void SkinsScreen::bindCards() {
  // Removing the old listeners first keeps a second call from attaching two to one card, which
  // would handle each click twice.
  unbindCards();
  for (const engine::Ref<ToggleSkinButton>& ref : allToggles) {
    ToggleSkinButton* card = ref.get();
    engine::Ref<SkinsScreen> self(this);
    // A missing card still gets an entry, 0, so that entry i keeps belonging to allToggles[i].
    // unbindCards skips the zeros.
    cardListeners_.push_back(card ? card->onValueChanged.AddListener([self](bool on) {
      if (self) self->onToggleClicked(on);
    })
                                  : 0u);
  }
}

void SkinsScreen::unbindCards() {
  for (std::size_t i = 0; i < cardListeners_.size() && i < allToggles.size(); ++i) {
    if (ToggleSkinButton* card = allToggles[i].get(); card && cardListeners_[i] != 0u) {
      card->onValueChanged.RemoveListener(cardListeners_[i]);
    }
  }
  cardListeners_.clear();
}

void SkinsScreen::setInteractable(bool interactable) {
  if (engine::CanvasGroup* group = canvasGroup.get()) group->interactable = interactable;
}

// Imitates a turn around the upright axis by narrowing the card: at scale 1, 60 degrees gives a
// width of 0.5 and 90 degrees gives 0, while the height stays 1.
void SkinsScreen::setTurn(ToggleSkinButton& card, float scale, float degrees) {
  card.transform().SetLocalScale({scale * std::cos(degrees * k_Degrees), scale, 1.0f});
}

void SkinsScreen::playUnlockAnimations() {
  reveal_.Kill();
  reveal_ = engine::Tweens::NewSequence();
  reveal_.AppendInterval(k_RevealPause);
  // Everything is appended to one sequence, so the cards turn over one after another in card
  // order.
  for (const engine::Ref<ToggleSkinButton>& ref : allToggles) {
    ToggleSkinButton* card = ref.get();
    if (!card || !card->GetSkin() || !waitsForReveal(card->GetSkin()->ID)) continue;
    engine::Ref<ToggleSkinButton> target(card);
    // Shared by both tweens of this card and kept alive by their callbacks, which run long after
    // this loop has ended.
    auto progress = std::make_shared<float>(0.0f);
    std::string sound = unlockSound;
    reveal_.AppendCallback([sound] {
      if (!sound.empty()) engine::Audio::PlayOneShot(sound);
    });
    // Grows while turning edge-on...
    reveal_.Append(engine::Tweens::To([progress] { return *progress; },
                                      [progress, target](float t) {
                                        *progress = t;
                                        // At t = 0.5 the card is turned by 45 degrees and halfway
                                        // to k_RevealScale; at t = 1 it is edge-on and has no
                                        // width.
                                        if (ToggleSkinButton* c = target.get()) setTurn(*c, 1.0f + (k_RevealScale - 1.0f) * t, 90.0f * t);
                                      },
                                      1.0f, k_RevealTurn)
                       .SetEase(engine::Ease::InSine));
    // ... shows its face unlocked from the other side ...
    reveal_.AppendCallback([target, progress] {
      if (ToggleSkinButton* c = target.get()) {
        c->SetIsLocked(false);
        // The jump from 90 to -90 degrees and the change of face go unseen, since the card has no
        // width at either angle.
        setTurn(*c, k_RevealScale, -90.0f);
      }
      *progress = 0.0f;
    });
    // ... and turns back to face the player.
    reveal_.Append(engine::Tweens::To([progress] { return *progress; },
                                      [progress, target](float t) {
                                        *progress = t;
                                        if (ToggleSkinButton* c = target.get()) {
                                          // Goes from k_RevealScale at -90 degrees to scale 1 at 0
                                          // degrees, the same state that OnEnable gives a card at
                                          // rest.
                                          setTurn(*c, k_RevealScale + (1.0f - k_RevealScale) * t, -90.0f * (1.0f - t));
                                        }
                                      },
                                      1.0f, k_RevealTurn)
                       .SetEase(engine::Ease::OutSine));
    reveal_.AppendInterval(k_RevealPause);
  }
  reveal_.SetUpdate(engine::UpdateMode::Unscaled, true).SetOwner(gameObject());
  // Built: the reveal plays once, and the pause badge and the hub's reminder clear.
  DefinedSkins::SkinsToAnimateUnlock.clear();
}

void SkinsScreen::showSkinDetails(const Skin& skin) {
  // Goes by the skin's own lock, not the card's, so a skin still waiting for its reveal already
  // shows its name and colours.
  const bool locked = skin.isLocked();
  const engine::Color tint = locked ? engine::Color{0.0f, 0.0f, 0.0f, 1.0f} : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
  // Serves as both the preview's skin name and the stem of the text keys: an id named Abc uses
  // Abc_Name and Abc_Desc, or Abc_Req for the description while locked.
  const std::string name = idName(skin.ID);
  if (engine::SkeletonAnimation* preview = heroPreview.get()) {
    if (preview->SetSkin(name)) {
      // Resets the slots so that they take their attachments from the new skin rather than keep
      // those of the last one.
      if (engine::Skeleton* skeleton = preview->skeleton()) skeleton->SetSlotsToSetupPose();
    }
    if (auto* graphic = preview->GetComponent<SkinPreviewGraphic>()) graphic->color = tint;
  }
  if (engine::GameObject* effect = mekraHoverEffect.get()) {
    const bool mekra = skin.ID == DefinedSkins::ID::TwinItMekra;
    effect->SetActive(mekra);
    if (auto* graphic = effect->GetComponent<engine::Graphic>()) graphic->color = tint;
  }
  if (engine::LocalizedText* title = titleLocalized.get()) {
    if (locked) {
      title->SetStringReference(lockedLocalizedString);
    } else {
      title->SetEntry(k_Table, name + "_Name");
    }
  }
  if (engine::LocalizedText* description = descriptionLocalized.get()) {
    description->SetEntry(k_Table, name + (locked ? "_Req" : "_Desc"));
  }
}

void SkinsScreen::OnSelect(engine::BaseEventData* /*eventData*/) {
  engine::EventSystem* events = engine::EventSystem::current();
  engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  if (!selected) return;
  ToggleSkinButton* card = selected->GetComponent<ToggleSkinButton>();
  // Selecting something that is not a card, such as the back button, leaves the details of the
  // last card in place.
  if (!card || !card->GetSkin()) return;
  showSkinDetails(*card->GetSkin());
  if (UIManager* ui = UIManager::instance.get()) {
    ui->ScrollRectToTarget(card->GetComponent<engine::RectTransform>(), contentPanel.get(), scrollRect.get());
  }
}

void SkinsScreen::OnCancel(engine::BaseEventData* /*eventData*/) { Close(); }

void SkinsScreen::Close() {
  engine::EventSystem* events = engine::EventSystem::current();
  for (const engine::Ref<ToggleSkinButton>& ref : allToggles) {
    if (ToggleSkinButton* card = ref.get()) card->OnDeselect(nullptr);
  }
  // Cleared before the menus switch; done afterwards, it could wipe out a selection made by the
  // pause menu.
  if (events) events->SetSelectedGameObject(nullptr);
  UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  ui->ToggleSkinsMenu(false);
  ui->TogglePauseMenu(true);
}

void SkinsScreen::onToggleClicked(bool isSelected) {
  // The cards share a group, so choosing one can also turn another off, and that event must not
  // count as a choice.
  if (!isSelected) return;
  engine::ToggleGroup* group = toggleGroup.get();
  // The event says just on or off, not which card, so the group is asked for the one that is on.
  const std::vector<engine::Toggle*> on = group ? group->ActiveToggles() : std::vector<engine::Toggle*>{};
  auto* card = on.empty() ? nullptr : dynamic_cast<ToggleSkinButton*>(on.front());
  // A locked card can be turned on, but the hero keeps the present skin and the game stays paused.
  if (!card || card->isLocked() || !card->GetSkin()) return;
  for (const engine::Ref<ToggleSkinButton>& ref : allToggles) {
    if (ToggleSkinButton* other = ref.get()) other->OnDeselect(nullptr);
  }
  // Blocks a second choice while the celebration plays; OnEnable lifts this at the next opening.
  setInteractable(false);
  if (GameManager* manager = GameManager::instance.get()) {
    if (Hero* hero = manager->hero.get()) hero->SetSkin(card->GetSkin());
  }
  engine::SkeletonAnimation* preview = heroPreview.get();
  engine::AnimationState* state = preview ? preview->state() : nullptr;
  if (!state) {
    // With no animation to wait for, nothing would ever report its end, so the game resumes at
    // once.
    if (GameManager* manager = GameManager::instance.get()) manager->TogglePause(false);
    return;
  }
  // Drops the listener and entry of an earlier celebration before new ones are set, so one ending
  // cannot be handled twice.
  forgetCelebration();
  celebration_ = state->SetAnimation(0, "Celebrate", false);
  // Queued behind the celebration on the same track, so the preview goes on to a looping idle by
  // itself.
  state->AddAnimation(0, "Idle", true, 0.0f);
  if (!celebration_) {
    if (GameManager* manager = GameManager::instance.get()) manager->TogglePause(false);
    return;
  }
  engine::Ref<SkinsScreen> self(this);
  state->Complete.Add(this, [self](engine::TrackEntry& entry) {
    // Complete is raised for other animations on this state too, the looping idle among them, so
    // just the entry started above may resume the game.
    if (!self || &entry != self->celebration_.get()) return;
    // Done before the game resumes, because resuming can close this screen, and OnDisable then
    // finds no celebration left to cut short.
    self->forgetCelebration();
    if (GameManager* manager = GameManager::instance.get()) manager->TogglePause(false);
  });
}

void SkinsScreen::forgetCelebration() {
  engine::SkeletonAnimation* preview = heroPreview.get();
  engine::AnimationState* state = preview ? preview->state() : nullptr;
  if (state) {
    state->Complete.Remove(this);
    // Only a celebration still on record is replaced by the idle, so calling this with none leaves
    // the preview's animation alone.
    if (celebration_) state->SetAnimation(0, "Idle", true);
  }
  // Cleared even when the preview is gone, so no old entry can match later.
  celebration_.reset();
}
