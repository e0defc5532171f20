#include "engine/gameservices/DesktopGameServices.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/gameservices/GameServicesDocument.h"

namespace engine {
namespace {
constexpr const char* k_LocalPlayerId = "desktop-player";
constexpr const char* k_LocalPlayerName = "Desktop Player";
}  // namespace

DesktopGameServices::DesktopGameServices(SignIn signIn) { setUp(signIn); }

DesktopGameServices::DesktopGameServices(SignIn signIn, std::string documentPath)
    : documentPath_(std::move(documentPath)) {
  load();
  setUp(signIn);
}

void DesktopGameServices::setUp(SignIn signIn) {
  SetLocalPlayer(k_LocalPlayerId, k_LocalPlayerName);
  // The silent sign-in is left to the account: it succeeds once the account remembers one.
  SetInteractiveSignInStatus(signIn == SignIn::Accepted ? SignInStatus::Success : SignInStatus::Canceled);
}

GameServices::Reachability DesktopGameServices::InternetReachability() const {
  // The account is on this machine: within reach exactly when there is a player to reach it.
  return IsSignedIn() ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable;
}

void DesktopGameServices::load() {
  const std::filesystem::path path(documentPath_);
  // Only temporaries of this document, left by a write that a crash interrupted.
  const std::string name = path.filename().string();
  Files::RemoveStaleTemporaries(path.parent_path().string(),
                                [&name](std::string_view document) { return document == name; });

  const Files::ReadResult read = Files::Read(documentPath_);
  if (read.status == Files::ReadResult::Status::Missing) return;
  std::string reason;
  std::optional<GameServicesAccount> account;
  if (read.status == Files::ReadResult::Status::Ok) {
    account = GameServicesDocument::Read(read.text, &reason);
  } else {
    reason = read.error;
  }
  if (account) {
    SetAccount(std::move(*account));
    written_ = read.text;
    return;
  }
  const std::string kept = documentPath_ + ".corrupt";
  if (Files::Rename(documentPath_, kept)) {
    Log::Error("Game services document " + documentPath_ + " could not be read (" + reason + "); kept as " + kept +
               "; starting signed out with a new account");
  } else {
    Log::Error("Game services document " + documentPath_ + " could not be read (" + reason +
               ") and could not be kept aside; starting signed out with a new account, which is not written "
               "over it");
    documentPath_.clear();
  }
}

void DesktopGameServices::OnAccountChanged() {
  if (documentPath_.empty()) return;
  std::string text = GameServicesDocument::Write(account());
  if (text == written_) return;
  std::string error;
  if (!Files::WriteAtomic(documentPath_, text, &error)) {
    Log::Error("Game services document " + documentPath_ + " could not be written: " + error);
    return;
  }
  written_ = std::move(text);
}

}  // namespace engine
