/*
 * Shows the leaderboard of one level as one of five state groups: loading, entries, offline,
 * account disconnected or no entries. Awake builds a fixed set of rows and dividers once, and
 * SetWorldAndLevel picks the board. UpdateEntries then reads the service, fills the rows through
 * LeaderboardLayout and lets showGroup fade in the group that fits. It runs again on a timer,
 * after a sign-in and when called from outside, and does nothing until Awake has succeeded and a
 * level is set.
 */
#include "ui/Results/LeaderboardUI.h"

#include <cstdint>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/gameservices/GameServices.h"
#include "engine/locale/LocalizedText.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "flow/Managers/GameManager.h"
#include "services/LeaderboardSystem/ILeaderboard.h"
#include "services/LeaderboardSystem/ILeaderboardSystem.h"
#include "ui/Results/LeaderBoardEntryUI.h"
#include "ui/Results/LeaderboardLayout.h"
#include "ui/UIManager.h"

ENGINE_REGISTER_COMPONENT(LeaderboardUI);

namespace {

// Makes a copy of the template under the container, at the origin and unrotated.
engine::GameObject* instantiateUnder(const engine::Template& source, engine::RectTransform& container) {
  if (!source.valid()) return nullptr;
  engine::GameObject* made = engine::World::Instantiate(source, &container.gameObject());
  if (made) {
    made->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    made->transform().SetLocalRotation(0.0f);
  }
  return made;
}

void setActive(engine::Component* component, bool active) {
  if (component) component->gameObject().SetActive(active);
}

}  // namespace

void LeaderboardUI::Fields(engine::FieldIO& io) {
  io.Field("fallbackSelectable", fallbackSelectable);
  io.Field("leaderboardLoadingGroup", leaderboardLoadingGroup);
  io.Field("leaderboardOnlineGroup", leaderboardOnlineGroup);
  io.Field("leaderboardOfflineGroup", leaderboardOfflineGroup);
  io.Field("leaderboardAccountDisconnectedGroup", leaderboardAccountDisconnectedGroup);
  io.Field("noEntriesGroup", noEntriesGroup);
  io.Field("headerLoader", headerLoader);
  io.Field("connectAccountButton", connectAccountButton);
  io.Field("leaderboardEntriesContainer", leaderboardEntriesContainer);
  io.Field("dividerThickTemplate", dividerThickTemplate);
  io.Field("dividerThinTemplate", dividerThinTemplate);
  io.Field("leaderboardTotalEntries", leaderboardTotalEntries);
  io.Field("leaderboardEntryTemplate", leaderboardEntryTemplate);
}

void LeaderboardUI::Awake() {
  engine::RectTransform* container = leaderboardEntriesContainer.get();
  if (!container) {
    engine::Log::Error("[LeaderboardUI] has no entries container; the board cannot be shown", this);
    return;
  }
  // Rows are created inactive and reused from then on. If the template yields no usable row, Awake
  // returns before leaderboardsInitialized is set, which keeps UpdateEntries from ever running on
  // a half-built board.
  for (int i = 0; i < LEADERBOARD_MAX_ENTRIES; ++i) {
    engine::GameObject* row = instantiateUnder(leaderboardEntryTemplate, *container);
    LeaderBoardEntryUI* entry = row ? row->GetComponent<LeaderBoardEntryUI>() : nullptr;
    if (!entry) {
      engine::Log::Error("[LeaderboardUI] the entry template has no LeaderBoardEntryUI", this);
      if (row) engine::World::Destroy(row);
      return;
    }
    row->SetActive(false);
    leaderboardEntries.emplace_back(entry);
  }
  // The thin divider has to go in first, because the thick one's index counts it. In a container
  // holding only these rows, index 1 is right after the first row; rows two to five then take 2 to
  // 5, so index 6 falls right after the fifth.
  if (engine::GameObject* thin = instantiateUnder(dividerThinTemplate, *container)) {
    thin->transform().SetSiblingIndex(1);
    dividerThinInstance = thin->GetComponent<engine::RectTransform>();
  }
  if (engine::GameObject* thick = instantiateUnder(dividerThickTemplate, *container)) {
    thick->transform().SetSiblingIndex(6);
    dividerThickInstance = thick->GetComponent<engine::RectTransform>();
  }
  if (engine::Button* button = connectAccountButton.get()) {
    button->onClick.AddListener([this](bool) { ConnectAccount(); });
  }
  leaderboardsInitialized = true;
}

// Counts unscaled time, so the board also refreshes while the game is paused. Calls to
// UpdateEntries from elsewhere do not restart the count.
void LeaderboardUI::Update() {
  refreshLeaderboardTimer += engine::Time::unscaledDeltaTime();
  if (refreshLeaderboardTimer > refreshLeaderboardTime) {
    refreshLeaderboardTimer = 0.0f;
    UpdateEntries();
  }
}

void LeaderboardUI::OnDestroy() {
  for (auto& [group, fade] : fades_) fade.Kill();
  fades_.clear();
  if (engine::Button* button = connectAccountButton.get()) button->onClick.RemoveAllListeners();
}

// A serviceSource, when set, takes the place of the GameManager's system. The result can be null,
// which UpdateEntries treats like a disconnected account.
Velmora::ILeaderboardSystem* LeaderboardUI::service() const {
  if (serviceSource) return serviceSource();
  GameManager* manager = GameManager::instance.get();
  return manager ? manager->leaderboardSystem.get() : nullptr;
}

// Hiding the groups first matters: showGroup skips a group that is already visible, so the total
// of the previous level would otherwise stay on screen.
void LeaderboardUI::SetWorldAndLevel(std::pair<std::string, std::string> worldAndLevel) {
  currentWorldLevel = std::move(worldAndLevel);
  hideAllGroups();
  UpdateEntries();
}

void LeaderboardUI::UpdateEntries() {
  if (!leaderboardsInitialized || !currentWorldLevel) return;
  Velmora::ILeaderboardSystem* system = service();
  if (!system || !system->IsAccountConnected()) {
    showGroup(leaderboardAccountDisconnectedGroup.get());
    setHeaderLoader(false);
    return;
  }
  leaderboard = system->GetLeaderboard(currentWorldLevel->first, currentWorldLevel->second);
  Velmora::ILeaderboard* board = leaderboard;
  if (!board) {
    showGroup(leaderboardOfflineGroup.get());
    return;
  }
  // Set before a group is chosen, because showGroup turns the loader off again when it brings up
  // the offline group.
  setHeaderLoader(board->IsUploading() || board->IsDownloading());
  // Entries win over a running download, so a refresh keeps the known rows on screen and only the
  // header shows activity. Without entries, a download shows loading, an initialized board counts
  // as empty and anything else as offline.
  if (board->HasEntries()) {
    fillEntries(*board);
    showGroup(leaderboardOnlineGroup.get(), board->totalEntries());
  } else if (board->IsDownloading()) {
    showGroup(leaderboardLoadingGroup.get());
  } else if (board->IsInitialized()) {
    showGroup(noEntriesGroup.get());
  } else {
    showGroup(leaderboardOfflineGroup.get());
  }
}

// Lines the layout leaves empty hide their rows, so a board that shrinks from 8 entries to 3
// leaves no old rows behind. A row gets its data before it is activated.
void LeaderboardUI::fillEntries(const Velmora::ILeaderboard& board) {
  const LeaderboardLayout layout = LeaderboardLayout::For(board);
  for (std::size_t i = 0; i < leaderboardEntries.size(); ++i) {
    LeaderBoardEntryUI* row = leaderboardEntries[i].get();
    if (!row) continue;
    const bool shown = i < layout.lines.size() && layout.lines[i].has_value();
    if (shown) row->SetEntryData(*layout.lines[i]);
    row->gameObject().SetActive(shown);
  }
  setActive(dividerThinInstance.get(), layout.thinDivider);
  setActive(dividerThickInstance.get(), layout.thickDivider);
}

// An alpha above 0 means the group is shown or already fading in; returning then keeps the timed
// refresh from restarting the fade. The total is therefore written when the online group comes up,
// not on each refresh.
void LeaderboardUI::showGroup(engine::CanvasGroup* group, std::uint32_t totalEntries) {
  if (!group || group->alpha > 0.0f) return;
  if (group == leaderboardOfflineGroup.get()) setHeaderLoader(false);
  hideAllGroups();
  group->gameObject().SetActive(true);
  if (group == leaderboardOnlineGroup.get()) {
    if (engine::LocalizedText* total = leaderboardTotalEntries.get()) {
      total->SetArguments({std::to_string(totalEntries)});
      total->gameObject().SetActive(true);
    }
  }
  auto running = fades_.find(group);
  if (running != fades_.end()) running->second.Kill();
  engine::Ref<engine::CanvasGroup> target(group);
  // The fade runs on unscaled time to work during a pause, and its Ref makes it harmless once the
  // group is destroyed. Keeping the handle by group lets hideAllGroups stop it, or it would raise
  // alpha again on a hidden group.
  fades_[group] = engine::Tweens::To([target] { return target ? target->alpha : 0.0f; },
                                     [target](float a) {
                                       if (engine::CanvasGroup* g = target.get()) g->alpha = a;
                                     },
                                     1.0f, k_GroupFadeSeconds)
                      .SetUpdate(engine::UpdateMode::Unscaled, true)
                      .SetOwner(*group);
}

void LeaderboardUI::hideAllGroups() {
  for (engine::CanvasGroup* group : stateGroups()) {
    auto running = fades_.find(group);
    if (running != fades_.end()) {
      running->second.Kill();
      fades_.erase(running);
    }
    group->alpha = 0.0f;
    group->gameObject().SetActive(false);
  }
  if (engine::LocalizedText* total = leaderboardTotalEntries.get()) total->gameObject().SetActive(false);
  // If the connect button holds the selection, it passes to fallbackSelectable, so that navigation
  // does not rest on a button that may just have been hidden.
  engine::EventSystem* events = engine::EventSystem::current();
  engine::Button* signIn = connectAccountButton.get();
  if (events && signIn && events->currentSelectedGameObject() == &signIn->gameObject()) {
    if (UIManager* ui = UIManager::instance.get()) ui->SetFirstSelected(fallbackSelectable.get());
  }
}

void LeaderboardUI::setHeaderLoader(bool shown) {
  if (engine::CanvasGroup* loader = headerLoader.get()) loader->alpha = shown ? 1.0f : 0.0f;
}

// Leaves out unassigned groups, so hideAllGroups can use the pointers unchecked. The header loader
// is not a state and is switched separately.
std::vector<engine::CanvasGroup*> LeaderboardUI::stateGroups() const {
  std::vector<engine::CanvasGroup*> groups;
  for (const engine::Ref<engine::CanvasGroup>& group :
       {leaderboardLoadingGroup, leaderboardOnlineGroup, leaderboardOfflineGroup, leaderboardAccountDisconnectedGroup,
        noEntriesGroup}) {
    if (engine::CanvasGroup* g = group.get()) groups.push_back(g);
  }
  return groups;
}

// The sign-in may end after this panel is gone, hence the Ref check in the callback. When it
// fails, nothing is changed here: the loading group stays until the next UpdateEntries chooses
// again.
void LeaderboardUI::ConnectAccount() {
  showGroup(leaderboardLoadingGroup.get());
  engine::Ref<LeaderboardUI> self(this);
  engine::GameServices::Current().AuthenticateInteractive([self](engine::GameServices::SignInStatus status) {
    if (!self) return;
    if (status != engine::GameServices::SignInStatus::Success) return;
    // A fresh start of the service hands out boards that have fetched nothing yet: fetch the
    // one shown, or it would read as offline.
    if (Velmora::ILeaderboardSystem* system = self->service()) {
      system->InitSystem();
      if (self->currentWorldLevel) {
        if (Velmora::ILeaderboard* board =
                system->GetLeaderboard(self->currentWorldLevel->first, self->currentWorldLevel->second)) {
          board->FetchData();
        }
      }
    }
    // Comes after FetchData, so a download that has just begun is seen and shown as loading.
    self->UpdateEntries();
  });
}
