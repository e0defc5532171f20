/*
 * Plays the part of a game service against an account held in memory. A request first works out
 * its result, and except for sign-in also makes its change, during the call; answer() then counts
 * it and posts the reply through the task scheduler, so replies carry copies of the result rather
 * than look at the account again. Sign-in takes effect when its reply arrives, through a Session
 * shared with the replies in flight. Changes to the account end in OnAccountChanged, where a
 * subclass can react, while SetAccount replaces it without that call.
 */
#include "engine/gameservices/InMemoryGameServices.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TaskScheduler.h"

namespace engine {
namespace {
constexpr const char* k_DefaultPlayerId = "local-player";
constexpr const char* k_DefaultPlayerName = "Player";

// Posts work that runs on the pump `frames` pumps from now (one: the next).
void postAfter(int frames, std::function<void()> work) {
  // Each pump runs one hop, which posts the next with one frame less: with 3, two hops only repost
  // and the third runs the work. The lambda is mutable so that work can be moved onward instead of
  // copied.
  TaskScheduler::Get().Post([frames, work = std::move(work)]() mutable {
    if (frames <= 1) {
      work();
    } else {
      postAfter(frames - 1, std::move(work));
    }
  });
}

// These are the kinds that consult statuses_; SetStatus uses this to turn the others away.
bool isSavedGameRequest(InMemoryGameServices::Request request) {
  using Request = InMemoryGameServices::Request;
  return request == Request::Open || request == Request::Read || request == Request::Commit ||
         request == Request::FetchAll || request == Request::Delete;
}
}  // namespace

// The default player gets a profile at once, so LoadUsers can name it before SetLocalPlayer is
// called.
InMemoryGameServices::InMemoryGameServices() : session_(std::make_shared<Session>()) {
  session_->owner = this;
  localPlayerId_ = k_DefaultPlayerId;
  account_.profiles[localPlayerId_] = k_DefaultPlayerName;
}

// Replies still queued hold the Session, not this object. Clearing owner tells them it is gone;
// their callbacks run all the same.
InMemoryGameServices::~InMemoryGameServices() { session_->owner = nullptr; }

// Leaves the local player id, the switches and the recorded calls as they were, and doesn't call
// OnAccountChanged: the caller supplied this state itself.
void InMemoryGameServices::SetAccount(GameServicesAccount account) {
  account_ = std::move(account);
  session_->signedIn = false;
}

void InMemoryGameServices::signedInByAnswer() {
  // Repeated sign-ins, or one answer delivered twice, report a change only the first time.
  if (account_.remembersSignIn) return;
  account_.remembersSignIn = true;
  OnAccountChanged();
}

// The request is counted before the delivery is looked up, so one that is never answered still
// shows in RequestCount. Delivery and latency are read now; changing them later doesn't affect
// replies already posted. Twice runs the reply two times in a row on the same pump.
void InMemoryGameServices::answer(Request request, std::function<void()> reply) {
  ++requests_[request];
  auto it = deliveries_.find(request);
  const Delivery delivery = it == deliveries_.end() ? Delivery::Once : it->second;
  if (delivery == Delivery::Never) return;
  const int times = delivery == Delivery::Twice ? 2 : 1;
  postAfter(latency_, [times, reply = std::move(reply)] {
    for (int i = 0; i < times; ++i) reply();
  });
}

void InMemoryGameServices::SetLatency(int frames) {
  if (frames < 1) {
    Log::Warning("Game services latency of " + std::to_string(frames) +
                 " frames would answer inside the call; using 1");
    frames = 1;
  }
  latency_ = frames;
}

void InMemoryGameServices::SetLocalPlayer(std::string id, std::string userName) {
  // The player it replaces was only a placeholder of this account, unless it has a score.
  if (id != localPlayerId_) {
    // Searches every board for a row of the outgoing player. With a score, its profile stays so
    // that LoadUsers can still name that row. This must run before localPlayerId_ is overwritten;
    // passing the current id only renames the player.
    const bool scored = std::any_of(account_.boards.begin(), account_.boards.end(), [&](const auto& board) {
      return std::any_of(board.second.begin(), board.second.end(),
                         [&](const BoardRow& row) { return row.userId == localPlayerId_; });
    });
    if (!scored) account_.profiles.erase(localPlayerId_);
  }
  localPlayerId_ = std::move(id);
  account_.profiles[localPlayerId_] = std::move(userName);
  OnAccountChanged();
}

std::string InMemoryGameServices::LocalUserId() const { return IsSignedIn() ? localPlayerId_ : std::string(); }

// ---- sign-in

void InMemoryGameServices::signIn(Request request, std::optional<SignInStatus> configured, SignInStatus failure,
                                  SignInCallback callback) {
  // The status is settled at the time of the call: a configured one wins, then being known, then
  // the failure given by the caller. A sign-in or sign-out before the reply arrives doesn't alter
  // it.
  const bool known = IsSignedIn() || (request == Request::SignInSilent && account_.remembersSignIn);
  const SignInStatus status = configured ? *configured : (known ? SignInStatus::Success : failure);
  answer(request, [session = session_, status, callback = std::move(callback)] {
    // Signing in comes before the callback, so code in the callback already sees IsSignedIn() as
    // true and can send requests. Other statuses leave the session as it is, without signing out.
    if (status == SignInStatus::Success) {
      session->signedIn = true;
      if (session->owner) session->owner->signedInByAnswer();
    }
    callback(status);
  });
}

void InMemoryGameServices::AuthenticateSilent(SignInCallback callback) {
  signIn(Request::SignInSilent, silentStatus_, SignInStatus::InternalError, std::move(callback));
}

void InMemoryGameServices::AuthenticateInteractive(SignInCallback callback) {
  signIn(Request::SignInInteractive, interactiveStatus_, SignInStatus::Canceled, std::move(callback));
}

// ---- saved games

void InMemoryGameServices::SetStatus(Request request, Status status) {
  if (!isSavedGameRequest(request)) {
    Log::Warning("Game services status " + std::string(StatusName(status)) +
                 " set for a request that is not a saved-game request; ignored");
    return;
  }
  statuses_[request] = status;
}

// No value means no such saved game; an empty string means it exists but holds no bytes.
std::optional<std::string> InMemoryGameServices::Text(const std::string& fileName) const {
  auto it = account_.savedGames.find(fileName);
  if (it == account_.savedGames.end()) return std::nullopt;
  return std::string(it->second.data.begin(), it->second.data.end());
}

void InMemoryGameServices::Put(const std::string& fileName, std::string_view text) {
  // Indexing creates a missing entry. An existing one keeps its description and played time; only
  // the bytes are replaced.
  GameServicesAccount::SavedGame& stored = account_.savedGames[fileName];
  stored.metadata.fileName = fileName;
  stored.data.assign(text.begin(), text.end());
  OnAccountChanged();
}

int InMemoryGameServices::RequestCount(Request request) const {
  auto it = requests_.find(request);
  return it == requests_.end() ? 0 : it->second;
}

SavedGames::Status InMemoryGameServices::savedGameStatus(Request request) {
  // Being signed out outranks a configured status, so SetStatus shows only while signed in.
  if (!IsSignedIn()) return Status::AuthenticationError;
  auto it = statuses_.find(request);
  return it == statuses_.end() ? Status::Success : it->second;
}

// Opening a name that doesn't exist creates an empty saved game and answers Success. The source
// and strategy go unused: the account holds one copy of each game, so there is nothing to resolve.
void InMemoryGameServices::OpenWithAutomaticConflictResolution(const std::string& fileName, DataSource /*source*/,
                                                               ConflictResolution /*strategy*/,
                                                               MetadataCallback callback) {
  const Status status = savedGameStatus(Request::Open);
  SavedGameMetadata metadata;
  if (status == Status::Success) {
    const bool created = account_.savedGames.count(fileName) == 0;
    GameServicesAccount::SavedGame& stored = account_.savedGames[fileName];
    stored.metadata.fileName = fileName;
    metadata = stored.metadata;
    // Opening an existing game changes nothing worth reporting.
    if (created) OnAccountChanged();
  }
  answer(Request::Open, [callback = std::move(callback), status, metadata] { callback(status, metadata); });
}

// Only the file name of the given metadata is used. The bytes are copied during the call, so a
// commit made before the reply arrives doesn't show in it. A name the account lacks, for instance
// after Delete, gives BadInputError.
void InMemoryGameServices::ReadBinaryData(const SavedGameMetadata& game, DataCallback callback) {
  Status status = savedGameStatus(Request::Read);
  Bytes data;
  if (status == Status::Success) {
    auto it = account_.savedGames.find(game.fileName);
    if (it == account_.savedGames.end()) {
      status = Status::BadInputError;
    } else {
      data = it->second.data;
    }
  }
  answer(Request::Read, [callback = std::move(callback), status, data = std::move(data)] { callback(status, data); });
}

// The account is updated during the call, so even a commit whose answer is never delivered is
// stored. No earlier open is needed: an unknown name is created here.
void InMemoryGameServices::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                        Bytes data, MetadataCallback callback) {
  const Status status = savedGameStatus(Request::Commit);
  SavedGameMetadata metadata;
  if (status == Status::Success) {
    GameServicesAccount::SavedGame& stored = account_.savedGames[game.fileName];
    stored.metadata.fileName = game.fileName;
    stored.metadata.description = update.description;
    stored.metadata.totalTimePlayed = update.playedTime;
    // Copied here because the commit record below moves data away; the order of the two matters.
    stored.data = data;
    metadata = stored.metadata;
    commits_.push_back(Commit{game.fileName, update, std::move(data)});
    OnAccountChanged();
  }
  answer(Request::Commit, [callback = std::move(callback), status, metadata] { callback(status, metadata); });
}

void InMemoryGameServices::FetchAllSavedGames(DataSource /*source*/, ListCallback callback) {
  const Status status = savedGameStatus(Request::FetchAll);
  std::vector<SavedGameMetadata> list;
  if (status == Status::Success) {
    // The map yields the games sorted by name, not by time of saving.
    for (const auto& [name, stored] : account_.savedGames) list.push_back(stored.metadata);
  }
  answer(Request::FetchAll, [callback = std::move(callback), status, list = std::move(list)] { callback(status, list); });
}

void InMemoryGameServices::Delete(const SavedGameMetadata& game, StatusCallback callback) {
  const Status status = savedGameStatus(Request::Delete);
  // Deleting a name that isn't there still answers Success, but reports no change.
  if (status == Status::Success && account_.savedGames.erase(game.fileName) > 0) OnAccountChanged();
  answer(Request::Delete, [callback = std::move(callback), status] { callback(status); });
}

// ---- achievements

void InMemoryGameServices::SetAchievement(const std::string& serviceId, bool completed) {
  std::vector<ServiceAchievement>& store = account_.achievements;
  // An unknown id is added even with completed false. Setting the value it already has returns
  // early, so OnAccountChanged runs for real changes only.
  auto it = std::find_if(store.begin(), store.end(), [&](const ServiceAchievement& a) { return a.id == serviceId; });
  if (it == store.end()) {
    store.push_back(ServiceAchievement{serviceId, completed});
  } else if (it->completed == completed) {
    return;
  } else {
    it->completed = completed;
  }
  OnAccountChanged();
}

bool InMemoryGameServices::IsAchievementCompleted(const std::string& serviceId) const {
  return std::any_of(account_.achievements.begin(), account_.achievements.end(),
                     [&](const ServiceAchievement& a) { return a.id == serviceId && a.completed; });
}

void InMemoryGameServices::LoadAchievements(LoadCallback callback) {
  std::optional<List> list;
  // An unset list stands for a failed load and differs from an empty one, which means there are no
  // achievements.
  if (IsSignedIn() && !nullAchievementList_) list = account_.achievements;
  answer(Request::LoadAchievements, [callback = std::move(callback), list = std::move(list)] { callback(list); });
}

void InMemoryGameServices::Unlock(const std::string& serviceId) {
  // Recorded ahead of the checks, so unlocks() also shows those that had no effect. There is no
  // callback, hence no answer() and no request count.
  unlocks_.push_back(serviceId);
  if (serviceId.empty()) {
    Log::Warning("Achievement unlock reported without a service id; ignored");
    return;
  }
  if (IsSignedIn()) SetAchievement(serviceId, true);
}

// ---- leaderboards

void InMemoryGameServices::placeRow(std::vector<BoardRow>& rows, BoardRow row) {
  // After the rows of equal value: the earlier score keeps the better place.
  auto at = std::upper_bound(rows.begin(), rows.end(), row.value,
                             [](std::int64_t value, const BoardRow& r) { return value < r.value; });
  rows.insert(at, std::move(row));
}

void InMemoryGameServices::SetScore(const std::string& boardId, const std::string& userId, std::int64_t value) {
  std::vector<BoardRow>& rows = account_.boards[boardId];
  // The user's old row goes first, which keeps one row per user. Even with an unchanged value the
  // row is placed anew, behind others of equal value.
  std::erase_if(rows, [&](const BoardRow& r) { return r.userId == userId; });
  placeRow(rows, BoardRow{userId, value});
  OnAccountChanged();
}

void InMemoryGameServices::SetProfile(const std::string& id, const std::string& userName) {
  account_.profiles[id] = userName;
  OnAccountChanged();
}

// Success says the report was accepted, not that the board changed: a time slower than the stored
// one answers true as well. The report is recorded whatever the outcome.
void InMemoryGameServices::ReportScore(std::int64_t value, const std::string& boardId, ReportCallback callback) {
  scoreReports_.push_back(ScoreReport{value, boardId});
  bool success = IsSignedIn() && !reportsFail_;
  if (success && boardId.empty()) {
    Log::Warning("Score " + std::to_string(value) + " reported without a board id; refused");
    success = false;
  }
  if (success) {
    std::vector<BoardRow>& rows = account_.boards[boardId];
    auto mine = std::find_if(rows.begin(), rows.end(), [&](const BoardRow& r) { return r.userId == localPlayerId_; });
    // A board keeps each player's best (lowest) time only.
    if (mine == rows.end() || value < mine->value) SetScore(boardId, localPlayerId_, value);
  }
  answer(Request::ReportScore, [callback = std::move(callback), success] { callback(success); });
}

// Needs rowCount of at least 1, which LoadScores ensures; a negative one would become a huge count
// in the cast. approxCount is set before the player is looked up, so a player without a row still
// learns the size of the board.
LeaderboardScoreData InMemoryGameServices::scoresOf(const std::string& boardId, Start start, int rowCount) const {
  LeaderboardScoreData data;
  auto board = account_.boards.find(boardId);
  if (board == account_.boards.end()) return data;
  const std::vector<BoardRow>& rows = board->second;
  data.approxCount = rows.size();
  const std::size_t count = static_cast<std::size_t>(rowCount);
  std::size_t first = 0;
  if (start == Start::PlayerCentered) {
    auto mine = std::find_if(rows.begin(), rows.end(), [&](const BoardRow& r) { return r.userId == localPlayerId_; });
    // A player without a score has nothing to centre on.
    if (mine == rows.end()) return data;
    const std::size_t index = static_cast<std::size_t>(mine - rows.begin());
    // Puts the player in the middle, then shifts the window to stay full at either end. With 10
    // rows and a count of 5, index 8 gives 8 - 2 = 6, pulled back to 10 - 5 = 5, so ranks 6 to 10
    // are returned. Index 1 starts at 0, which also avoids unsigned wrap-around.
    first = index > count / 2 ? index - count / 2 : 0;
    if (rows.size() > count) first = std::min(first, rows.size() - count);
  }
  for (std::size_t i = first; i < rows.size() && i < first + count; ++i) {
    // The rank is the position on the whole board, not in the window, so rows of equal value get
    // different ranks.
    data.scores.push_back(LeaderboardScore{rows[i].userId, static_cast<std::uint32_t>(i + 1), rows[i].value});
  }
  return data;
}

void InMemoryGameServices::LoadScores(const std::string& boardId, Start start, int rowCount, Collection /*collection*/,
                                      TimeSpan /*span*/, ScoresCallback callback) {
  LeaderboardScoreData data;
  // Even a refused row count goes on to answer(), so the caller still gets its callback, with
  // empty data.
  if (rowCount < 1) {
    Log::Warning("Scores of board " + boardId + " asked for " + std::to_string(rowCount) + " rows; none given");
  } else if (IsSignedIn() && !noScores_) {
    data = scoresOf(boardId, start, rowCount);
  }
  answer(Request::LoadScores, [callback = std::move(callback), data = std::move(data)] { callback(data); });
}

void InMemoryGameServices::LoadUsers(const std::vector<std::string>& userIds, UsersCallback callback) {
  std::vector<UserProfile> users;
  if (IsSignedIn()) {
    // Profiles come back in the order asked for, and ids without one are skipped. The result can
    // be shorter than userIds, so match by id rather than by index.
    for (const std::string& id : userIds) {
      auto it = account_.profiles.find(id);
      if (it != account_.profiles.end()) users.push_back(UserProfile{id, it->second});
    }
  }
  answer(Request::LoadUsers, [callback = std::move(callback), users = std::move(users)] { callback(users); });
}

}  // namespace engine
