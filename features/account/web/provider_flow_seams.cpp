#include "features/account/web/provider_flow_seams.h"

#include "features/account/public/sign_in_notices.h"

namespace quellory {

namespace {

QCoro::Task<bool> completeVia(std::shared_ptr<SessionHandOff> handOff, ProviderCompletionRequest request,
                              OAuthCallback callback, std::function<bool()> isCurrent)
{
    SignInRequest send = [request, callback] { return request(callback); };
    QCoro::Task<std::optional<FederatedSignInResult>> completing = completeSignIn(handOff, send, isCurrent);
    const std::optional<FederatedSignInResult> adopted = co_await completing;
    co_return adopted.has_value();
}

} // namespace

std::vector<AppleSignInMode> availableAppleSignInModes()
{
    return {AppleSignInMode::browser};
}

std::function<QCoro::Task<bool>(OAuthCallback, std::function<bool()>)>
completeThroughHandOff(std::shared_ptr<SessionHandOff> handOff, ProviderCompletionRequest request)
{
    return [handOff, request](OAuthCallback callback, std::function<bool()> isCurrent) {
        return completeVia(handOff, request, std::move(callback), std::move(isCurrent));
    };
}

std::function<QString(std::exception_ptr, QString)> providerFailureText(OAuthProvider provider)
{
    return [provider](std::exception_ptr error, QString fallback) {
        return oauthFailureMessage(error, fallback, provider);
    };
}

std::function<bool(std::exception_ptr)> emailStepStarter(std::function<void(PendingEmailStep)> start)
{
    return [start](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const PendingEmailStep &step) {
            start(step);
            return true;
        } catch (...) {
            return false;
        }
    };
}

} // namespace quellory
