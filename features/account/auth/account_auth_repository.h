#pragma once

// Every authentication endpoint of the service, over the session core's AuthRepository (which the
// auth state's own sign-in uses): it adds the session options to "/auth/login" and the rest.
#include "core/session/auth/user_repository.h"
#include "features/account/auth/auth_records.h"
#include "platform/http/request_options.h"

#include <QCoro/QCoroTask>

#include <memory>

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
