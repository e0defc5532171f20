#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class CanvasGroup;
class LocalizedText;
class RectTransform;
class Selectable;
}  // namespace engine

namespace Velmora {
class ILeaderboard;
class ILeaderboardSystem;
}  // namespace Velmora

class LeaderBoardEntryUI;

// One level's leaderboard: up to eight rows of the board, or what stands in their way (not
// signed in, loading, offline, no entries). It asks the service again every 2 s of real time,
// so it keeps up while the game is paused.
class LeaderboardUI : public engine::Component {
 public:
  static constexpr int LEADERBOARD_MAX_ENTRIES = 8;
  static constexpr int LEADERBOARD_TOP_ENTRIES = 5;
  static constexpr int LEADERBOARD_NEAR_ENTRIES = 3;
  static constexpr float refreshLeaderboardTime = 2.0f;
  static constexpr float k_GroupFadeSeconds = 0.5f;

  engine::Ref<engine::Selectable> fallbackSelectable;
  engine::Ref<engine::CanvasGroup> leaderboardLoadingGroup;
  engine::Ref<engine::CanvasGroup> leaderboardOnlineGroup;
  engine::Ref<engine::CanvasGroup> leaderboardOfflineGroup;
  engine::Ref<engine::CanvasGroup> leaderboardAccountDisconnectedGroup;
  engine::Ref<engine::CanvasGroup> noEntriesGroup;
  engine::Ref<engine::CanvasGroup> headerLoader;
  engine::Ref<engine::Button> connectAccountButton;
  engine::Ref<engine::RectTransform> leaderboardEntriesContainer;
  engine::Template dividerThickTemplate;
  engine::Template dividerThinTemplate;
  engine::Ref<engine::LocalizedText> leaderboardTotalEntries;
  engine::Template leaderboardEntryTemplate;

  // Run time.
  std::vector<engine::Ref<LeaderBoardEntryUI>> leaderboardEntries;
  engine::Ref<engine::RectTransform> dividerThickInstance;
  engine::Ref<engine::RectTransform> dividerThinInstance;
  bool leaderboardsInitialized = false;
  std::optional<std::pair<std::string, std::string>> currentWorldLevel;
  // The board of the last refresh. The service owns it and may replace it, so it is asked for
  // again at every refresh and never used after one.
  Velmora::ILeaderboard* leaderboard = nullptr;
  float refreshLeaderboardTimer = 0.0f;

  // Where the boards come from: the game manager's service unless told otherwise.
  std::function<Velmora::ILeaderboardSystem*()> serviceSource;

  void Fields(engine::FieldIO& io) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void SetWorldAndLevel(std::pair<std::string, std::string> worldAndLevel);
  void UpdateEntries();
  // The sign-in button: asks the player to sign in, then shows the board.
  void ConnectAccount();

 private:
  Velmora::ILeaderboardSystem* service() const;
  void fillEntries(const Velmora::ILeaderboard& board);
  // The total is what the entries state's count shows, when it is the group shown.
  void showGroup(engine::CanvasGroup* group, std::uint32_t totalEntries = 0);
  void hideAllGroups();
  void setHeaderLoader(bool shown);
  std::vector<engine::CanvasGroup*> stateGroups() const;

  std::map<const engine::CanvasGroup*, engine::TweenHandle> fades_;
};
