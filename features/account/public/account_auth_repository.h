#pragma once

// Every authentication endpoint of the service, over the session core's AuthRepository (which the
// auth state's own sign-in uses): it adds the session options to "/auth/login" and the rest.
#include "core/session/auth/user_repository.h"
#include "features/account/auth/auth_records.h"
#include "core/session/refresh/jwt_claims.h"
#include "platform/http/request_options.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class HttpClient;
class SignInDeviceKey;

class AccountAuthRepository : public AuthRepository {
public:
    static constexpr auto deviceHeader = "X-Sign-In-Device";
    static constexpr auto forgotPasswordPath = "/auth/forgot-password";
    static constexpr auto resendVerificationPath = "/users/me/resend-verification";
    static constexpr auto signInMethodsPath = "/users/me/sign-in-methods";
    static constexpr auto appleHealthPath = "/auth/apple/health";
    static constexpr auto googleHealthPath = "/auth/google/health";
    static constexpr auto sessionsPath = "/users/me/sessions";
    static constexpr auto passwordPath = "/users/me/password";
    static constexpr auto deletionCodePath = "/users/me/delete/code";
    static constexpr auto refreshTokenHeader = "X-Refresh-Token";

    // `deviceKey` none: session requests go without the header.
    AccountAuthRepository(std::shared_ptr<HttpClient> client, std::shared_ptr<SignInDeviceKey> deviceKey);

    // POST "/auth/login" with the session options. A 401 stays an ApiError with status 401.
    QCoro::Task<LoginResponse> signIn(QString email, QString password);
    // The auth state's sign-in goes through the same request.
    QCoro::Task<AuthBlob> login(QString email, QString password) override;
    // POST "/auth/register"; the answer is not read (the caller signs in next).
    QCoro::Task<> registerUser(QString email, QString password, QString displayName);
    QCoro::Task<> forgotPassword(QString email);
    QCoro::Task<> resendVerification();
    // POST "/auth/<provider>/signup/code", never kept in the outbox.
    QCoro::Task<> requestSignupCode(OAuthProvider provider, QString pendingToken, QString email);
    // POST "/auth/<provider>/signup/confirm" with the session options.
    QCoro::Task<FederatedSignInResult> confirmSignupCode(OAuthProvider provider, QString pendingToken, QString code);
    QCoro::Task<SignInMethods> signInMethods();
    // A 404 means the provider is not offered: (false, false) / false. `cancel` ends a request that
    // is still running (or waiting to be sent again) when its asker goes away.
    QCoro::Task<ProviderHealth> appleHealth(CancelToken cancel = {});
    QCoro::Task<bool> googleHealth(CancelToken cancel = {});

    // GET "/users/me/sessions", marking this device's session with "X-Refresh-Token" when a token is
    // given; the array's objects in the service's order. Any other answer fails.
    QCoro::Task<std::vector<SessionSummary>> listSessions(std::optional<QString> refreshToken);
    // DELETE "/users/me/sessions/<id>" and DELETE "/users/me/sessions"; the answers are not read.
    QCoro::Task<> revokeSession(QString sessionId);
    QCoro::Task<> revokeAllSessions();
    // POST "/users/me/password" with "issue_session" and the session options: the pair the service
    // issues for this device, none when its answer carries no pair (the change still happened).
    QCoro::Task<std::optional<TokenPair>> changePassword(QString newPassword, QString currentPassword);
    // POST "/users/me/delete/code", never queued: true only for {"sent": true}.
    QCoro::Task<bool> requestDeletionCode();
    // DELETE "/users/me" with {"password"} or {"code"}, never queued; the answer is not read.
    QCoro::Task<> deleteAccount(std::optional<QString> code, std::optional<QString> password);

    // For the provider flows: "issuesSession" and the device header (empty when no key could be had;
    // absent without a SignInDeviceKey). Reads or creates the key each time.
    QCoro::Task<RequestOptions> sessionOptions();
    static RequestOptions neverQueueOptions();
    // A provider completion: POST with the session options; a failure whose body asks for the e-mail
    // step throws PendingEmailStep for `provider`; otherwise failures become ApiError.
    QCoro::Task<FederatedSignInResult> completeProviderSignIn(QString path, Json body, OAuthProvider provider);
    // A request answering SignInMethods (link and unlink of providers).
    QCoro::Task<SignInMethods> sendForSignInMethods(HttpMethod method, QString path, Json body,
                                                    RequestOptions options);

    const std::shared_ptr<HttpClient> &client() const { return m_client; }

private:
    std::shared_ptr<HttpClient> m_client;
    std::shared_ptr<SignInDeviceKey> m_deviceKey;
};

QString signupCodePath(OAuthProvider provider);
QString signupConfirmPath(OAuthProvider provider);

} // namespace quellory
