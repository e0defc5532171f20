#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gameservices/GameServices.h"
#include "engine/gameservices/GameServicesAccount.h"

namespace engine {

// Game services whose account lives in memory for the process: saved games, achievements,
// leaderboard rows and profiles. Every answer is posted to the main thread and arrives on a
// later pump, never inside the request. While signed out every request but sign-in is
// refused: saved games with AuthenticationError, no achievement list, no scores, no profiles,
// failed reports, and unlocks leave the account as it was.
// The desktop stand-in and the test fake both build on it; the behaviour switches are
// protected, and the fake opens them up.
class InMemoryGameServices : public GameServices,
                             public SavedGames,
                             public Achievements,
                             public Leaderboards {
 public:
  enum class Request {
    Open,
    Read,
    Commit,
    FetchAll,
    Delete,
    SignInSilent,
    SignInInteractive,
    LoadAchievements,
    ReportScore,
    LoadScores,
    LoadUsers,
  };
  // How the answers to one kind of request arrive.
  enum class Delivery { Once, Never, Twice };

  struct Commit {
    std::string fileName;
    SavedGameMetadataUpdate update;
    Bytes data;
  };
  struct ScoreReport {
    std::int64_t value = 0;
    std::string boardId;
  };

  InMemoryGameServices();
  ~InMemoryGameServices() override;
  InMemoryGameServices(const InMemoryGameServices&) = delete;
  InMemoryGameServices& operator=(const InMemoryGameServices&) = delete;

  void SetDebugLogEnabled(bool enabled) override { debugLogEnabled_ = enabled; }
  void Activate() override { activated_ = true; }
  bool IsSignedIn() const override { return session_->signedIn; }
  void AuthenticateSilent(SignInCallback callback) override;
  void AuthenticateInteractive(SignInCallback callback) override;
  std::string LocalUserId() const override;
  Reachability InternetReachability() const override { return reachability_; }
  SavedGames& savedGames() override { return *this; }
  Achievements& achievements() override { return *this; }
  Leaderboards& leaderboards() override { return *this; }

  void OpenWithAutomaticConflictResolution(const std::string& fileName, DataSource source,
                                           ConflictResolution strategy, MetadataCallback callback) override;
  void ReadBinaryData(const SavedGameMetadata& game, DataCallback callback) override;
  void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, Bytes data,
                    MetadataCallback callback) override;
  void FetchAllSavedGames(DataSource source, ListCallback callback) override;
  void Delete(const SavedGameMetadata& game, StatusCallback callback) override;

  void LoadAchievements(LoadCallback callback) override;
  void Unlock(const std::string& serviceId) override;

  void ReportScore(std::int64_t value, const std::string& boardId, ReportCallback callback) override;
  void LoadScores(const std::string& boardId, Start start, int rowCount, Collection collection, TimeSpan span,
                  ScoresCallback callback) override;
  void LoadUsers(const std::vector<std::string>& userIds, UsersCallback callback) override;

 protected:
  void SetSignedIn(bool signedIn) { session_->signedIn = signedIn; }
  // The status that sign-in answers. Unset: Success while signed in (or, for the silent kind,
  // when the account remembers the player); otherwise InternalError for the silent kind and
  // Canceled for the interactive one. A Success answer signs in, and the account remembers it.
  void SetSilentSignInStatus(SignInStatus status) { silentStatus_ = status; }
  void SetInteractiveSignInStatus(SignInStatus status) { interactiveStatus_ = status; }
  void SetLocalPlayer(std::string id, std::string userName);
  void SetReachability(Reachability reachability) { reachability_ = reachability; }

  // Every later saved-game request of that kind answers this status (Success by default)
  // and, unless it is Success, changes nothing.
  void SetStatus(Request request, Status status);
  void SetDelivery(Request request, Delivery delivery) { deliveries_[request] = delivery; }
  // How many pumps an answer waits; at least one.
  void SetLatency(int frames);

  // The account's achievement store.
  void SetAchievement(const std::string& serviceId, bool completed);
  bool IsAchievementCompleted(const std::string& serviceId) const;
  // Achievement loads answer no list at all.
  void SetNullAchievementList(bool null) { nullAchievementList_ = null; }

  // Puts a row on a board as it stands, whether or not it beats the user's earlier one.
  void SetScore(const std::string& boardId, const std::string& userId, std::int64_t value);
  void SetProfile(const std::string& id, const std::string& userName);
  // Score loads answer no rows; score reports fail.
  void SetNoScores(bool none) { noScores_ = none; }
  void SetReportsFail(bool fail) { reportsFail_ = fail; }

  // The stored bytes as text; none when no saved game has that name.
  std::optional<std::string> Text(const std::string& fileName) const;
  // Creates or replaces a saved game without a commit record.
  void Put(const std::string& fileName, std::string_view text);

  // The account as it stands, and a whole account put in its place (signed out).
  const GameServicesAccount& account() const { return account_; }
  void SetAccount(GameServicesAccount account);
  // Runs after every change to the account (not to the switches above).
  virtual void OnAccountChanged() {}

  const std::vector<Commit>& commits() const { return commits_; }
  // Every unlock and score report made, signed in or not, in call order.
  const std::vector<std::string>& unlocks() const { return unlocks_; }
  const std::vector<ScoreReport>& scoreReports() const { return scoreReports_; }
  int RequestCount(Request request) const;
  bool debugLogEnabled() const { return debugLogEnabled_; }
  bool activated() const { return activated_; }

 private:
  using BoardRow = GameServicesAccount::BoardRow;
  // Shared with the answers in flight: a sign-in answer signs in when it arrives, and tells
  // the services it came from while they are still there.
  struct Session {
    bool signedIn = false;
    InMemoryGameServices* owner = nullptr;
  };

  // Counts the request and posts its answer as its delivery says.
  void answer(Request request, std::function<void()> reply);
  // The saved-game status this request answers, counted as made.
  Status savedGameStatus(Request request);
  void signIn(Request request, std::optional<SignInStatus> configured, SignInStatus failure,
              SignInCallback callback);
  void placeRow(std::vector<BoardRow>& rows, BoardRow row);
  LeaderboardScoreData scoresOf(const std::string& boardId, Start start, int rowCount) const;

  void signedInByAnswer();

  std::shared_ptr<Session> session_;
  std::optional<SignInStatus> silentStatus_;
  std::optional<SignInStatus> interactiveStatus_;
  std::string localPlayerId_;
  Reachability reachability_ = Reachability::ReachableViaLocalAreaNetwork;
  bool debugLogEnabled_ = true;
  bool activated_ = false;

  std::map<Request, Status> statuses_;
  std::map<Request, Delivery> deliveries_;
  std::map<Request, int> requests_;
  int latency_ = 1;

  GameServicesAccount account_;
  std::vector<Commit> commits_;

  bool nullAchievementList_ = false;
  std::vector<std::string> unlocks_;

  bool noScores_ = false;
  bool reportsFail_ = false;
  std::vector<ScoreReport> scoreReports_;
};

}  // namespace engine
