#include "features/account/auth/account_actions.h"

#include "features/account/auth/account_auth_repository.h"

namespace quellory {

AccountActions::AccountActions(std::shared_ptr<AccountAuthRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<> AccountActions::sendPasswordReset(QString email)
{
    const auto repository = m_repository;
    co_await repository->forgotPassword(std::move(email));
}

QCoro::Task<> AccountActions::resendVerification()
{
    const auto repository = m_repository;
    co_await repository->resendVerification();
}

} // namespace quellory
