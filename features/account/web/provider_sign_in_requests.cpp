#include "features/account/web/provider_sign_in_requests.h"
#include "platform/http/url_safety.h"

#include "core/api/api_error.h"
#include "features/account/public/account_auth_repository.h"
#include "features/account/web/provider_flow_seams.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"

namespace quellory {

namespace {

Json callbackBody(const OAuthCallback &callback)
{
    return Json{{"code", callback.code.toStdString()},
                {"state", callback.state.toStdString()},
                {"client_nonce", callback.clientNonce.toStdString()}};
}

QCoro::Task<Response> postPageRequest(std::shared_ptr<HttpClient> client, QString path, Json body)
{
    std::optional<HttpError> failure;
    try {
        const RequestBody payload = JsonBody{std::move(body)};
        QCoro::Task<Response> posting = client->post(path, payload);
        Response response = co_await posting;
        co_return response;
    } catch (const HttpError &error) {
        failure = error;
    }
    throw ApiError::fromHttpFailure(*failure);
}

} // namespace

QString providerStartPath(OAuthProvider provider)
{
    return provider == OAuthProvider::google ? QStringLiteral("/auth/google/start")
                                             : QStringLiteral("/auth/apple/web/start");
}

QString providerCompletePath(OAuthProvider provider)
{
    return provider == OAuthProvider::google ? QStringLiteral("/auth/google/complete")
                                             : QStringLiteral("/auth/apple/web/complete");
}

QCoro::Task<QUrl> requestProviderPage(std::shared_ptr<AccountAuthRepository> repository, OAuthProvider provider,
                                      OAuthRequest request)
{
    Json body{{"client_nonce", request.clientNonce.toStdString()}};
    QCoro::Task<Response> posting = postPageRequest(repository->client(), providerStartPath(provider), std::move(body));
    const Response response = co_await posting;
    const Json &answer = response.json();
    if (!answer.is_object() || !answer.contains("authorization_url") || !answer["authorization_url"].is_string())
        throw std::runtime_error("the sign-in page's address is missing");
    QUrl page(QString::fromStdString(answer["authorization_url"].get<std::string>()));
    // The browser opens whatever it is given: only a secure page, or one on this machine.
    if (!isSecureOrLoopback(page))
        throw std::runtime_error("the sign-in page's address is not a secure web address");
    co_return page;
}

QCoro::Task<FederatedSignInResult> completeProviderPage(std::shared_ptr<AccountAuthRepository> repository,
                                                        OAuthProvider provider, OAuthCallback callback)
{
    Json body = callbackBody(callback);
    if (provider == OAuthProvider::google)
        body["email_step"] = true;
    QCoro::Task<FederatedSignInResult> completing =
        repository->completeProviderSignIn(providerCompletePath(provider), std::move(body), provider);
    FederatedSignInResult result = co_await completing;
    co_return result;
}

QCoro::Task<SignInMethods> linkAppleWeb(std::shared_ptr<AccountAuthRepository> repository, OAuthCallback callback)
{
    QCoro::Task<SignInMethods> linking =
        repository->sendForSignInMethods(HttpMethod::post, QString::fromLatin1(appleWebLinkPath), callbackBody(callback),
                                         AccountAuthRepository::neverQueueOptions());
    SignInMethods methods = co_await linking;
    co_return methods;
}

QCoro::Task<SignInMethods> unlinkApple(std::shared_ptr<AccountAuthRepository> repository)
{
    QCoro::Task<SignInMethods> unlinking = repository->sendForSignInMethods(
        HttpMethod::del, QString::fromLatin1(appleLinkPath), Json(), AccountAuthRepository::neverQueueOptions());
    SignInMethods methods = co_await unlinking;
    co_return methods;
}

WebSignInSeams providerSignInSeams(OAuthProvider provider, ProviderSignInDeps deps)
{
    const auto repository = deps.repository;
    WebSignInSeams seams;
    seams.authorizationUrl = [repository, provider](OAuthRequest request) {
        return requestProviderPage(repository, provider, std::move(request));
    };
    seams.completeSignIn =
        completeThroughHandOff(deps.handOff, [repository, provider](OAuthCallback callback) {
            return completeProviderPage(repository, provider, std::move(callback));
        });
    seams.failureMessage = providerFailureText(provider);
    seams.startEmailStep = emailStepStarter(std::move(deps.startEmailStep));
    seams.open = std::move(deps.open);
    seams.close = std::move(deps.close);
    seams.pageInBrowser = deps.pageInBrowser;
    return seams;
}

} // namespace quellory
