/*
 * Speaks to the service's account endpoints and turns answers into the program's types. Each call
 * builds its options and JSON body and goes through send(), which maps HTTP failures to ApiError;
 * the answer is then decoded or, where success is all that matters, ignored. Calls that may yield
 * new tokens take their options from sessionOptions(), which also reads the device key and so
 * suspends before the request. Those calls copy the client into a local first, so that they need
 * no member afterwards.
 */
#include "features/account/public/account_auth_repository.h"

#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/model/record_json.h"
#include "core/session/secure_storage.h"
#include "features/account/auth/sign_in_device_key.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"

#include <QUrl>

namespace quellory {

namespace {

// A health check is asked again by the next page that needs it, so it is not retried: a retry
// waiting on a timer would outlive the window that asked.
RequestOptions healthOptions(CancelToken cancel)
{
    RequestOptions options;
    options.cancelToken = std::move(cancel);
    options.extras.set(QStringLiteral("skipRetry"), true);
    return options;
}

// Failures of the HTTP client become ApiError; any other failure (a decoding one) passes unchanged.
QCoro::Task<Response> send(std::shared_ptr<HttpClient> client, HttpMethod method, QString path, Json body,
                           RequestOptions options, std::optional<OAuthProvider> emailStepProvider = std::nullopt)
{
    // Holds the error past the handler, so that the decision about what to throw is made outside
    // the catch block. Code after the try is reached just when this is set.
    std::optional<HttpError> failure;
    try {
        // A null Json means no body at all, which is what the callers with an empty `const Json
        // body` rely on. An empty object is not null and is sent as "{}".
        if (!body.is_null())
            options.body = JsonBody{std::move(body)};
        options.method = method;
        options.path = path;
        Response response = co_await client->request(std::move(options));
        co_return response;
    } catch (const HttpError &error) {
        failure = error;
    }
    // Considered when the caller named a provider and the service did answer; a failure without a
    // response has no body to read. A recognised step is thrown as itself, not as an ApiError, so
    // such callers must expect both.
    if (emailStepProvider && failure->response()) {
        if (auto step = PendingEmailStep::fromFailureBody(*emailStepProvider, failure->response()->json()))
            throw *step;
    }
    throw ApiError::fromHttpFailure(*failure);
}

template <typename Reader> auto decodeAnswer(const Json &body, Reader reader, const char *label)
{
    return decodeApiObject(body, std::move(reader), QString::fromLatin1(label));
}

// The health checks treat this one status as an answer and not as a failure.
bool isNotFound(const ApiError &error)
{
    return error.statusCode == 404;
}

} // namespace

QString signupCodePath(OAuthProvider provider)
{
    return QStringLiteral("/auth/%1/signup/code").arg(oauthProviderWord(provider));
}

QString signupConfirmPath(OAuthProvider provider)
{
    return QStringLiteral("/auth/%1/signup/confirm").arg(oauthProviderWord(provider));
}

// The base class is initialised before the members, so `client` is copied there first and can then
// be moved into m_client.
AccountAuthRepository::AccountAuthRepository(std::shared_ptr<HttpClient> client,
                                             std::shared_ptr<SignInDeviceKey> deviceKey)
    : AuthRepository(client), m_client(std::move(client)), m_deviceKey(std::move(deviceKey))
{
}

// Used for requesting a signup code, requesting a deletion code and deleting the account; the
// other calls here do not set this mark.
RequestOptions AccountAuthRepository::neverQueueOptions()
{
    RequestOptions options;
    options.extras.set(QStringLiteral("neverOfflineQueue"), true);
    return options;
}

// Shared by password sign-in, signup confirmation, provider sign-in and password change. The key
// pointer is copied first because reading the key suspends.
QCoro::Task<RequestOptions> AccountAuthRepository::sessionOptions()
{
    const std::shared_ptr<SignInDeviceKey> deviceKey = m_deviceKey;
    RequestOptions options;
    options.extras.set(QString::fromLatin1("issuesSession"), true);
    if (deviceKey) {
        const std::optional<QString> key = co_await deviceKey->read();
        // With a key reader but no stored key the header is still sent, with an empty value.
        // Without a reader the header is left out altogether.
        options.headers.set(QString::fromLatin1(deviceHeader), key.value_or(QString()));
    }
    co_return options;
}

QCoro::Task<LoginResponse> AccountAuthRepository::signIn(QString email, QString password)
{
    const auto client = m_client;
    RequestOptions options = co_await sessionOptions();
    Json body = {{"email", email.toStdString()}, {"password", password.toStdString()}};
    const QString path = QString::fromLatin1(loginPath);
    const Response response = co_await send(client, HttpMethod::post, path, std::move(body), std::move(options));
    co_return decodeAnswer(response.json(), &LoginResponse::fromJson, "AuthRepository.login");
}

// Runs the same request as signIn() and keeps the two tokens and the user from its answer.
QCoro::Task<AuthBlob> AccountAuthRepository::login(QString email, QString password)
{
    LoginResponse response = co_await signIn(std::move(email), std::move(password));
    co_return AuthBlob{std::move(response.accessToken), std::move(response.refreshToken), std::move(response.user)};
}

// Uses plain options without the session mark, because no tokens are read from the answer. The
// body of the answer is ignored: returning without an exception is the success.
QCoro::Task<> AccountAuthRepository::registerUser(QString email, QString password, QString displayName)
{
    Json body = {{"email", email.toStdString()},
                 {"password", password.toStdString()},
                 {"display_name", displayName.toStdString()}};
    const QString path = QString::fromLatin1(registerPath);
    const RequestOptions options;
    co_await send(m_client, HttpMethod::post, path, std::move(body), options);
}

QCoro::Task<> AccountAuthRepository::forgotPassword(QString email)
{
    Json body = {{"email", email.toStdString()}};
    const QString path = QString::fromLatin1(forgotPasswordPath);
    const RequestOptions options;
    co_await send(m_client, HttpMethod::post, path, std::move(body), options);
}

QCoro::Task<> AccountAuthRepository::resendVerification()
{
    const QString path = QString::fromLatin1(resendVerificationPath);
    const RequestOptions options;
    // Stays null, so send() attaches no body to this POST.
    const Json body;
    co_await send(m_client, HttpMethod::post, path, body, options);
}

QCoro::Task<> AccountAuthRepository::requestSignupCode(OAuthProvider provider, QString pendingToken, QString email)
{
    Json body = {{"pending_token", pendingToken.toStdString()}, {"email", email.toStdString()}};
    const QString path = signupCodePath(provider);
    const RequestOptions options = neverQueueOptions();
    co_await send(m_client, HttpMethod::post, path, std::move(body), options);
}

// The pending token ties this code to the earlier requestSignupCode(); the e-mail address is not
// sent again. No provider is passed to send(), so a failure here is not read as another e-mail
// step.
QCoro::Task<FederatedSignInResult> AccountAuthRepository::confirmSignupCode(OAuthProvider provider, QString pendingToken,
                                                                   QString code)
{
    const auto client = m_client;
    RequestOptions options = co_await sessionOptions();
    Json body = {{"pending_token", pendingToken.toStdString()}, {"code", code.toStdString()}};
    const QString path = signupConfirmPath(provider);
    const Response response = co_await send(client, HttpMethod::post, path, std::move(body), std::move(options));
    co_return decodeAnswer(response.json(), &authResponseFromJson, "AuthRepository.confirmSignupCode");
}

// The one call that gives send() a provider, and thus the one that can end in a thrown
// PendingEmailStep. The path and body come from the caller, so one method serves different
// providers.
QCoro::Task<FederatedSignInResult> AccountAuthRepository::completeProviderSignIn(QString path, Json body,
                                                                        OAuthProvider provider)
{
    const auto client = m_client;
    RequestOptions options = co_await sessionOptions();
    const std::optional<OAuthProvider> stepProvider = provider;
    const Response response =
        co_await send(client, HttpMethod::post, std::move(path), std::move(body), std::move(options), stepProvider);
    co_return decodeAnswer(response.json(), &authResponseFromJson, "AuthRepository.completeProviderSignIn");
}

QCoro::Task<SignInMethods> AccountAuthRepository::sendForSignInMethods(HttpMethod method, QString path, Json body,
                                                                       RequestOptions options)
{
    const Response response = co_await send(m_client, method, std::move(path), std::move(body), std::move(options));
    co_return decodeAnswer(response.json(), &SignInMethods::fromJson, "AuthRepository.signInMethods");
}

// Not a coroutine: it hands on the task of sendForSignInMethods(), which takes its arguments by
// value, so the temporaries made here may go.
QCoro::Task<SignInMethods> AccountAuthRepository::signInMethods()
{
    return sendForSignInMethods(HttpMethod::get, QString::fromLatin1(signInMethodsPath), Json(), RequestOptions());
}

QCoro::Task<std::vector<SessionSummary>> AccountAuthRepository::listSessions(std::optional<QString> refreshToken)
{
    RequestOptions options;
    // Without a token the header is omitted, and the service has nothing in this request to
    // recognise the present session by.
    if (refreshToken)
        options.headers.set(QString::fromLatin1(refreshTokenHeader), *refreshToken);
    const Json body;
    const Response response =
        co_await send(m_client, HttpMethod::get, QString::fromLatin1(sessionsPath), body, std::move(options));
    const Json answer = response.json();
    // Tested before the loop because iterating a JSON object would walk its values, and a wrong
    // answer could pass for a list of sessions.
    if (!answer.is_array())
        throw ApiError::unreadableResponse(QStringLiteral("AuthRepository.listSessions: expected a list, got ") +
                                           jsonKindPhrase(answer));
    std::vector<SessionSummary> sessions;
    // An element that cannot be decoded throws out of the whole call, so the caller gets the full
    // list or an error, never a shortened list.
    for (const Json &element : answer)
        sessions.push_back(decodeAnswer(element, &fromJson<SessionSummary>, "AuthRepository.listSessions"));
    co_return sessions;
}

QCoro::Task<> AccountAuthRepository::revokeSession(QString sessionId)
{
    // Percent-encoding keeps the id a single path segment: "a/b" becomes "a%2Fb" and does not add
    // a level to the path.
    const QString path = QString::fromLatin1(sessionsPath) + QLatin1Char('/') +
                         QString::fromLatin1(QUrl::toPercentEncoding(sessionId));
    const Json body;
    co_await send(m_client, HttpMethod::del, path, body, RequestOptions());
}

// Sends DELETE to the collection's own path; revokeSession() differs from it by the id appended to
// that path.
QCoro::Task<> AccountAuthRepository::revokeAllSessions()
{
    const Json body;
    co_await send(m_client, HttpMethod::del, QString::fromLatin1(sessionsPath), body, RequestOptions());
}

QCoro::Task<std::optional<TokenPair>> AccountAuthRepository::changePassword(QString newPassword,
                                                                            QString currentPassword)
{
    const auto client = m_client;
    RequestOptions options = co_await sessionOptions();
    // Asks for a new session along with the change, so the answer can carry the token pair that
    // AccountActions::changePassword adopts or revokes.
    Json body = {{"old_password", currentPassword.toStdString()},
                 {"new_password", newPassword.toStdString()},
                 {"issue_session", true}};
    const Response response =
        co_await send(client, HttpMethod::post, QString::fromLatin1(passwordPath), std::move(body), std::move(options));
    const Json answer = response.json();
    std::optional<TokenPair> pair;
    // Both tokens must be present and be strings; otherwise no pair is returned. This does not
    // throw, because the service has already accepted the new password and an error would suggest
    // that it had not.
    if (answer.is_object() && answer.contains("access_token") && answer["access_token"].is_string() &&
        answer.contains("refresh_token") && answer["refresh_token"].is_string())
        pair = TokenPair{QString::fromStdString(answer["access_token"].get<std::string>()),
                         QString::fromStdString(answer["refresh_token"].get<std::string>())};
    co_return pair;
}

QCoro::Task<bool> AccountAuthRepository::requestDeletionCode()
{
    const Json body;
    const Response response =
        co_await send(m_client, HttpMethod::post, QString::fromLatin1(deletionCodePath), body, neverQueueOptions());
    const Json answer = response.json();
    // Just a JSON true counts: a missing field, the string "true" or an answer that is not an
    // object all give false.
    co_return answer.is_object() && answer.contains("sent") && answer["sent"] == true;
}

QCoro::Task<> AccountAuthRepository::deleteAccount(std::optional<QString> code, std::optional<QString> password)
{
    // Starts as an object and not as null, so a body is sent even with neither proof given. Each
    // proof is added when present, and a missing one leaves its key out instead of sending null.
    Json body = Json::object();
    if (password)
        body["password"] = password->toStdString();
    if (code)
        body["code"] = code->toStdString();
    co_await send(m_client, HttpMethod::del, QStringLiteral("/users/me"), std::move(body), neverQueueOptions());
}

// A 404 gives a default ProviderHealth, so a service without this endpoint does not look broken.
// Other ApiErrors are thrown again unchanged, and the caller sees them.
QCoro::Task<ProviderHealth> AccountAuthRepository::appleHealth(CancelToken cancel)
{
    std::optional<ApiError> failure;
    try {
        const QString path = QString::fromLatin1(appleHealthPath);
        RequestOptions options = healthOptions(cancel);
        const Json body;
        const Response response = co_await send(m_client, HttpMethod::get, path, body, options);
        co_return ProviderHealth::fromJson(response.json());
    } catch (const ApiError &error) {
        failure = error;
    }
    if (isNotFound(*failure))
        co_return ProviderHealth{};
    throw *failure;
}

// Follows appleHealth() but reduces the answer to its enabled flag. Here a 404 means false, while
// a server error still throws, so "not offered" and "could not be asked" stay distinct.
QCoro::Task<bool> AccountAuthRepository::googleHealth(CancelToken cancel)
{
    std::optional<ApiError> failure;
    try {
        const QString path = QString::fromLatin1(googleHealthPath);
        RequestOptions options = healthOptions(cancel);
        const Json body;
        const Response response = co_await send(m_client, HttpMethod::get, path, body, options);
        co_return ProviderHealth::fromJson(response.json()).enabled;
    } catch (const ApiError &error) {
        failure = error;
    }
    if (isNotFound(*failure))
        co_return false;
    throw *failure;
}

} // namespace quellory
