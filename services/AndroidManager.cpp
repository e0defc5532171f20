/*
 * Bridges the callback-style sign-in to an awaitable task. A silent attempt that succeeds
 * completes the task itself; any other status leads to an interactive attempt, whose status is
 * passed on whatever it is.
 */
#include "services/AndroidManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace Velmora {

using SignInStatus = engine::GameServices::SignInStatus;

engine::Task<SignInStatus> AndroidManager::Initialize() {
  engine::GameServices& services = engine::GameServices::Current();
  services.SetDebugLogEnabled(false);
  services.Activate();
  return AuthenticateAsync();
}

engine::Task<SignInStatus> AndroidManager::AuthenticateAsync() {
  engine::TaskCompletionSource<SignInStatus> signIn;
  engine::GameServices::Current().AuthenticateSilent([signIn](SignInStatus status) mutable {
    if (status == SignInStatus::Success) {
      engine::Log::Info("Sign in Success!!");
      signIn.SetResult(status);
      // Leaving here keeps the interactive attempt from running after a success and setting the
      // result a second time.
      return;
    }
    engine::Log::Info("Sign in Failed! Try manual sign in.");
    engine::GameServices::Current().AuthenticateInteractive(
        [signIn](SignInStatus manual) mutable { signIn.SetResult(manual); });
  });
  return signIn.GetTask();
}

ENGINE_REGISTER_COMPONENT(AndroidManager);

}  // namespace Velmora
