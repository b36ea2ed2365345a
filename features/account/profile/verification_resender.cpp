/*
 * Sends the verification e-mail again, one request at a time. resend() raises m_sending and starts
 * run(), which reports the outcome through a toast and lowers the flag again.
 */
#include "features/account/public/verification_resender.h"

#include "features/account/auth/account_actions.h"
#include "features/account/public/auth_providers.h"
#include "platform/async/detach.h"
#include "platform/providers/providers.h"

#include <QPointer>

namespace quellory {

VerificationResender::VerificationResender(ProviderContainer &providers, Seams seams, QObject *parent)
    : QObject(parent), m_providers(providers), m_seams(std::move(seams))
{
}

void VerificationResender::resend()
{
    // A second tap during a request is dropped, not queued.
    if (m_sending)
        return;
    m_sending = true;
    emit sendingChanged();
    detach(run(), QStringLiteral("VerifyEmailCard.resend"));
}

QCoro::Task<> VerificationResender::run()
{
    const QPointer<VerificationResender> self(this);
    const std::shared_ptr<AccountActions> actions = m_providers.read(accountActionsProvider);
    std::exception_ptr failure;
    try {
        co_await actions->resendVerification();
    } catch (...) {
        // Kept for later, so that success and failure both pass the check that the resender still
        // exists.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        if (m_seams.showErrorToastFor)
            m_seams.showErrorToastFor(failure);
    } else if (m_seams.showToast) {
        m_seams.showToast(QStringLiteral("Verification email sent"));
    }
    // Reached after a failure too, and also when no toast seam is set; otherwise resend() would
    // stay blocked.
    m_sending = false;
    emit sendingChanged();
}

} // namespace quellory
