/*
 * Loads the account's sessions into cards and revokes one or all of them. Each load carries a
 * generation number, and only the newest may write the state, the error text and the list. Revokes
 * ask through the confirm seam first, then call the service. Revoking another device's session
 * ends in a reload, while revoking this device's session, or all of them, ends in a sign-out
 * request. After each wait the coroutines check that the model still exists before touching it.
 */
#include "features/account/profile/sessions_screen_model.h"

#include "core/model/statistics_account.h"
#include "core/session/auth/auth_state.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/time/date_labels.h"
#include "features/account/auth/account_actions.h"
#include "features/account/public/auth_providers.h"
#include "features/account/profile/account_texts.h"
#include "platform/async/detach.h"

#include <QPointer>
#include <QVariantMap>

namespace quellory {

// A session with no recorded use shows its creation time as the last use. "id" and "current" are
// not only for display: revoke() reads them back from the card, so their keys must stay in step
// with it.
QVariantMap sessionCardOf(const SessionSummary &session)
{
    return {{QStringLiteral("id"), session.id},
            {QStringLiteral("device"), sessionDeviceName(session.userAgent)},
            {QStringLiteral("current"), session.isCurrent},
            {QStringLiteral("ip"), QStringLiteral("IP ") + session.ipAddress.value_or(QStringLiteral("Unknown IP"))},
            {QStringLiteral("lastUsed"),
             QStringLiteral("Last used ") + relativeTimeLong(session.lastUsedAt.value_or(session.createdAt))},
            {QStringLiteral("expires"), QStringLiteral("Expires ") + relativeTimeLong(session.expiresAt)}};
}

SessionsScreenModel::SessionsScreenModel(ProviderContainer &providers, SessionsScreenSeams seams, QObject *parent)
    : QObject(parent), m_providers(providers), m_seams(std::move(seams))
{
    reload();
}

SessionsScreenModel::~SessionsScreenModel() = default;

void SessionsScreenModel::reload()
{
    // Outdates the loads still running. The constructor's load is 1 and a "Refresh" makes it 2, so
    // an answer to load 1 finds 1 != 2 and is dropped, even when it arrives last.
    const int generation = ++m_generation;
    m_state = QStringLiteral("loading");
    emit changed();
    detach(runLoad(generation), QStringLiteral("ActiveSessions.load"));
}

QCoro::Task<> SessionsScreenModel::runLoad(int generation)
{
    const QPointer<SessionsScreenModel> self(this);
    const std::shared_ptr<AccountActions> actions = m_providers.read(accountActionsProvider);
    // Lets the service mark which of the listed sessions belongs to this device.
    const std::optional<QString> refreshToken = m_providers.read(authStateProvider).refreshToken;
    std::vector<SessionSummary> sessions;
    std::exception_ptr failure;
    try {
        sessions = co_await actions->listSessions(refreshToken);
    } catch (...) {
        failure = std::current_exception();
    }
    // The order matters: m_generation may be read only once the model is known to be alive.
    if (!self || generation != m_generation)
        co_return;
    // The old cards stay in the list during a load and go only now, so a failed load leaves no
    // cards behind its error text.
    m_sessions.clear();
    if (failure) {
        m_state = QStringLiteral("failed");
        m_errorText =
            apiFailureText(failure, QStringLiteral("Failed to load sessions. Check your connection and try again."));
    } else {
        for (const SessionSummary &session : sessions)
            m_sessions.append(sessionCardOf(session));
        m_state = m_sessions.isEmpty() ? QStringLiteral("empty") : QStringLiteral("ready");
    }
    emit changed();
}

void SessionsScreenModel::revoke(int index)
{
    // The index comes from the view and may be stale after a reload, so one outside the list is
    // ignored.
    if (index < 0 || index >= m_sessions.size())
        return;
    // The id and the mark are copied out now, so a reload while the question is open can't change
    // which session gets revoked.
    const QVariantMap card = m_sessions.at(index).toMap();
    detach(runRevoke(card.value(QStringLiteral("id")).toString(), card.value(QStringLiteral("current")).toBool()),
           QStringLiteral("ActiveSessions.revoke"));
}

QCoro::Task<> SessionsScreenModel::runRevoke(QString id, bool current)
{
    const QPointer<SessionsScreenModel> self(this);
    const QString message = current ? QStringLiteral("This is the session on this device. Revoking it will sign you out.")
                                    : QStringLiteral("This will sign out whichever device is using this session.");
    // Without a confirm seam the answer counts as no, so nothing is revoked unasked.
    const bool confirmed = m_seams.confirm && co_await m_seams.confirm(QStringLiteral("Revoke session?"), message,
                                                                      QStringLiteral("Revoke"));
    if (!self || !confirmed)
        co_return;
    const std::shared_ptr<AccountActions> actions = m_providers.read(accountActionsProvider);
    std::exception_ptr failure;
    try {
        co_await actions->revokeSession(id);
        // The sign-out follows only a successful revoke, as a failed one throws past it. self is
        // checked again because m_providers belongs to the model, which may have gone during the
        // request.
        if (current && self)
            co_await m_providers.notifier(authStateProvider).requestSignOut();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A failure leaves the list as it was. This device's own session needs no reload, since the
    // sign-out has been requested instead.
    if (failure)
        showFailure(failure);
    else if (!current)
        reload();
}

void SessionsScreenModel::signOutEverywhere()
{
    detach(runSignOutEverywhere(), QStringLiteral("ActiveSessions.signOutEverywhere"));
}

QCoro::Task<> SessionsScreenModel::runSignOutEverywhere()
{
    const QPointer<SessionsScreenModel> self(this);
    const bool confirmed =
        m_seams.confirm &&
        co_await m_seams.confirm(QStringLiteral("Sign out everywhere?"),
                                 QStringLiteral("This revokes every session, including this device. You will need to "
                                                "sign in again."),
                                 QStringLiteral("Sign out everywhere"));
    if (!self || !confirmed)
        co_return;
    const std::shared_ptr<AccountActions> actions = m_providers.read(accountActionsProvider);
    std::exception_ptr failure;
    try {
        co_await actions->signOutEverywhere();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // If the service refused, this device stays signed in and the user sees the failure, rather
    // than losing the session while the others live on.
    if (failure) {
        showFailure(failure);
        co_return;
    }
    // Comes last on purpose: the model may be gone after this wait, and nothing below touches it.
    co_await m_providers.notifier(authStateProvider).requestSignOut();
}

void SessionsScreenModel::showFailure(std::exception_ptr failure)
{
    if (m_seams.showErrorToastFor)
        m_seams.showErrorToastFor(failure);
}

void SessionsScreenModel::back()
{
    if (m_seams.go)
        m_seams.go(QStringLiteral("/profile"));
}

} // namespace quellory
