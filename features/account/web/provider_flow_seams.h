#pragma once

#include "features/account/auth/auth_records.h"
#include "features/account/auth/complete_sign_in.h"
#include "features/account/web/web_sign_in_flow.h"

#include <functional>
#include <memory>
#include <vector>

namespace quellory {

// The Apple modes this platform offers: there is no native Sign in with Apple on Linux, so only
// the web mode (the service's Apple page in the browser, then the "auth/apple/callback" link).
std::vector<AppleSignInMode> availableAppleSignInModes();
inline AppleSignInMode appleSignInMode()
{
    return AppleSignInMode::browser;
}

// The service call that exchanges a taken callback for a session (GoogleSignIn.complete or
// AppleSignIn.completeWeb with the code, the state and the request's secrets).
using ProviderCompletionRequest = std::function<QCoro::Task<FederatedSignInResult>(OAuthCallback callback)>;

// The flow's completion through completeSignIn: true when the session was adopted; a session that
// comes back for a flow that is no longer current is revoked there.
std::function<QCoro::Task<bool>(OAuthCallback, std::function<bool()>)>
completeThroughHandOff(std::shared_ptr<SessionHandOff> handOff, ProviderCompletionRequest request);

// oauthFailureMessage with the provider's words.
std::function<QString(std::exception_ptr, QString)> providerFailureText(OAuthProvider provider);

// Starts the sign-up e-mail step when the failure is a PendingEmailStep.
std::function<bool(std::exception_ptr)> emailStepStarter(std::function<void(PendingEmailStep)> start);

} // namespace quellory
