#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class AccountAuthRepository;
class AuthStateCore;
class SessionRevocations;
class SignInHistory;
struct SessionSummary;

// The account operations of the sign-in screens and the account pages. No state of its own.
class AccountActions {
public:
    explicit AccountActions(std::shared_ptr<AccountAuthRepository> repository);

    // "/auth/forgot-password"; failures are ApiError.
    QCoro::Task<> sendPasswordReset(QString email);
    // "/users/me/resend-verification"; failures are ApiError.
    QCoro::Task<> resendVerification();

    // The account's sessions, this device's marked by its refresh token when one is given.
    QCoro::Task<std::vector<SessionSummary>> listSessions(std::optional<QString> refreshToken);
    QCoro::Task<> revokeSession(QString sessionId);
    QCoro::Task<> signOutEverywhere();

    // Changes the password and swaps this device's session for the pair the service issues. The
    // user is read from `core` before the request; a pair that can no longer be adopted (signed out,
    // another user) goes to `revocations` instead of being left open. Failures are ApiError.
    QCoro::Task<> changePassword(QString newPassword, QString currentPassword, std::shared_ptr<AuthStateCore> core,
                                 std::shared_ptr<SessionRevocations> revocations);

    // True when the service e-mailed a deletion code.
    QCoro::Task<bool> requestDeletionCode();
    // Deletes the account on the service, then forgets that this device saw a sign-in (a failure
    // there is logged as "[AccountActions] sign-in history not cleared: " and ignored).
    QCoro::Task<> deleteAccount(std::optional<QString> code, std::optional<QString> password,
                                std::shared_ptr<SignInHistory> history);

private:
    std::shared_ptr<AccountAuthRepository> m_repository;
};

} // namespace quellory
