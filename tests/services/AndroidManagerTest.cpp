/*
 * Runs the start-up sign-in against a fake game service, with the engine stepped by hand so that
 * each answer arrives at a known frame. The tests first make the fake current and set the answers
 * it will give, then start the sign-in and let Engine::Frame deliver them. A table of status pairs
 * covers the silent attempt and its interactive fallback, and a separate test covers answers that
 * come late.
 */
#include "services/AndroidManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/gameservices/FakeGameServices.h"
#include "tests/support/CaseNames.h"

namespace {

using engine::FakeGameServices;
using engine::GameServices;
using Request = FakeGameServices::Request;
using SignInStatus = GameServices::SignInStatus;

// Declare it after the services it points at: locals are destroyed in reverse, so the current
// pointer is cleared before the fake goes away.
class ScopedServices {
 public:
  explicit ScopedServices(GameServices& services) { GameServices::SetCurrent(&services); }
  ~ScopedServices() { GameServices::SetCurrent(nullptr); }
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;
};

struct SignInCase {
  const char* name;
  SignInStatus silent;
  // Set in the silent-success row too, as Canceled, so that an interactive attempt made by mistake
  // would show in the result.
  SignInStatus interactive;
  SignInStatus result;
  int interactiveRequests;
  bool signedIn;
};

class AndroidManagerSignIn : public ::testing::TestWithParam<SignInCase> {};

TEST_P(AndroidManagerSignIn, TriesTheSilentSignInThenTheInteractiveOneAndAnswersOnce) {
  const SignInCase& c = GetParam();
  engine::Engine engine;
  FakeGameServices fake;
  ScopedServices scope(fake);
  fake.SetSilentSignInStatus(c.silent);
  fake.SetInteractiveSignInStatus(c.interactive);
  // The repeated delivery is what gives the completion count below its meaning: a second answer
  // must not finish the task again.
  fake.SetDelivery(Request::SignInInteractive, FakeGameServices::Delivery::Twice);
  engine::LogCapture log;

  engine::Task<SignInStatus> signIn = Velmora::AndroidManager::Initialize();
  EXPECT_FALSE(fake.debugLogEnabled());
  EXPECT_TRUE(fake.activated());
  EXPECT_FALSE(signIn.IsDone()) << "answered inside the call";
  int completions = 0;
  // Registered before the first frame, so no completion can slip by uncounted.
  signIn.OnDone([&] { ++completions; });
  for (int i = 0; i < 4; ++i) engine.Frame(1.0 / 60.0);

  ASSERT_TRUE(signIn.IsDone());
  EXPECT_EQ(signIn.Get(), c.result);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(fake.RequestCount(Request::SignInSilent), 1);
  EXPECT_EQ(fake.RequestCount(Request::SignInInteractive), c.interactiveRequests);
  EXPECT_EQ(fake.IsSignedIn(), c.signedIn);
  // Both log lines concern the silent attempt alone. In the second row the player does sign in,
  // yet the log must hold no success line and one failure line.
  const bool silentWorked = c.silent == SignInStatus::Success;
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "Sign in Success!!"), silentWorked ? 1 : 0)
      << "no success line for the interactive sign-in";
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "Sign in Failed! Try manual sign in."), silentWorked ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, AndroidManagerSignIn,
    ::testing::Values(
        SignInCase{"silent success is enough", SignInStatus::Success, SignInStatus::Canceled, SignInStatus::Success, 0, true},
        SignInCase{"silent refusal then the player signs in", SignInStatus::InternalError, SignInStatus::Success,
                   SignInStatus::Success, 1, true},
        SignInCase{"silent refusal then the player cancels", SignInStatus::InternalError, SignInStatus::Canceled,
                   SignInStatus::Canceled, 1, false},
        SignInCase{"canceled silently then an internal error", SignInStatus::Canceled, SignInStatus::InternalError,
                   SignInStatus::InternalError, 1, false}),
    [](const ::testing::TestParamInfo<SignInCase>& named) { return testsupport::CaseName(named.param.name); });

TEST(AndroidManager, StartUpWaitsForAnAnswerThatIsLate) {
  engine::Engine engine;
  FakeGameServices fake;
  ScopedServices scope(fake);
  // The latency applies to each request, so the silent refusal and the interactive answer take 5 +
  // 5 = 10 frames. After nine the task must still be waiting, and the tenth completes it.
  fake.SetLatency(5);
  fake.SetInteractiveSignInStatus(SignInStatus::Success);
  engine::Task<SignInStatus> signIn = Velmora::AndroidManager::AuthenticateAsync();
  for (int i = 0; i < 9; ++i) engine.Frame(1.0 / 60.0);
  EXPECT_FALSE(signIn.IsDone()) << "no time-out of its own";
  engine.Frame(1.0 / 60.0);
  ASSERT_TRUE(signIn.IsDone());
  EXPECT_EQ(signIn.Get(), SignInStatus::Success);
}

}  // namespace
