#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace quellory {

class AccountAuthRepository;

// The account operations of the sign-in screens (the account pages add theirs). No state of its own.
class AccountActions {
public:
    explicit AccountActions(std::shared_ptr<AccountAuthRepository> repository);

    // "/auth/forgot-password"; failures are ApiError.
    QCoro::Task<> sendPasswordReset(QString email);
    // "/users/me/resend-verification"; failures are ApiError.
    QCoro::Task<> resendVerification();

private:
    std::shared_ptr<AccountAuthRepository> m_repository;
};

} // namespace quellory
