#pragma once

#include <string>

#include "engine/gameservices/InMemoryGameServices.h"

namespace engine {

// The game services of a desktop, which has none of its own: one local player whose account
// (whether it remembers the sign-in, saved games, achievements, leaderboard rows and names)
// lives in memory, or in one document of the data directory so that it survives a restart.
// Nothing reaches the network.
//
// It starts signed out. The silent sign-in succeeds only for an account that remembers an
// earlier sign-in; the interactive one succeeds when the person at the desktop said yes to
// signing in (SignIn::Accepted, the --sign-in flag) and is canceled otherwise. While signed
// out every request is refused on a later pump, so the game keeps local files and shows its
// own toasts; the internet reads as reachable only while signed in.
class DesktopGameServices final : public InMemoryGameServices {
 public:
  enum class SignIn { Refused, Accepted };

  static constexpr const char* k_DocumentName = "gameservices.json";

  // The account lives in memory until the process ends.
  explicit DesktopGameServices(SignIn signIn = SignIn::Refused);
  // The account is read from the document at that path (none there: a new account) and the
  // document is written, atomically, after every change. A document that cannot be read is
  // renamed to its name plus ".corrupt", logged, and a new account starts, signed out.
  DesktopGameServices(SignIn signIn, std::string documentPath);

  Reachability InternetReachability() const override;
  // The account as it stands.
  using InMemoryGameServices::account;

  const std::string& documentPath() const { return documentPath_; }

 protected:
  void OnAccountChanged() override;

 private:
  void setUp(SignIn signIn);
  void load();

  std::string documentPath_;
  std::string written_;  // the document's text as last written or read
};

}  // namespace engine
