/*
 * Builds the Apple account row from the sign-in mode, the account's sign-in methods, the e-mail
 * verification and the state of the link flow. load() fetches mode and methods asynchronously and
 * stores them; refresh() combines them with the current link state, so a link change updates the
 * row without another fetch. tap() and cancel() act on the row last computed.
 */
#include "features/account/public/apple_account_row.h"

#include "features/account/public/provider_sign_in_controllers.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

#include <QPointer>

namespace quellory {

namespace {

const QString kApple = QStringLiteral("apple");
const QString kConnected = QStringLiteral("Connected");

AppleAccountRow connectRow(AppleSignInMode mode, bool emailVerified, const ProviderFlowState &link)
{
    AppleAccountRow row;
    row.shown = true;
    row.title = QStringLiteral("Connect Apple");
    // Returns before an action is set, so an unverified account sees the row and its hint but gets
    // no connect action.
    if (!emailVerified) {
        row.subtitle = QStringLiteral("Verify your email first.");
        return row;
    }
    if (link.busy && link.waitingInBrowser)
        row.title = QStringLiteral("Continue in your browser");
    row.action = AppleAccountRow::Action::connect;
    row.busy = link.busy;
    // Busy in browser mode without an open sheet gives true; the same state with sheetOpen set, or
    // in another mode, gives false.
    row.cancelShown = link.busy && mode == AppleSignInMode::browser && !link.sheetOpen;
    return row;
}

} // namespace

AppleAccountRow appleAccountRow(std::optional<AppleSignInMode> mode, const std::optional<SignInMethods> &methods,
                                bool emailVerified, const ProviderFlowState &link)
{
    // Both answers are needed; a load that failed also ends here, because at least one of them
    // stayed empty.
    if (!mode || !methods)
        return {};
    if (!methods->providers.contains(kApple))
        return connectRow(*mode, emailVerified, link);
    AppleAccountRow row;
    row.shown = true;
    row.trailing = kConnected;
    // Keeps the last way in: no password and only Apple (size 1) gives no disconnect action, while
    // a second provider (size 2) or a password does.
    const bool otherWayIn = methods->password || methods->providers.size() > 1;
    if (otherWayIn) {
        row.title = QStringLiteral("Disconnect Apple");
        row.action = AppleAccountRow::Action::disconnect;
    } else {
        row.title = QStringLiteral("Sign in with Apple");
    }
    return row;
}

AppleAccountRowModel::AppleAccountRowModel(Sources sources, AppleLinkController &link, QObject *parent)
    : QObject(parent), m_sources(std::move(sources)), m_link(link)
{
    connect(&m_link, &AppleLinkController::stateChanged, this, &AppleAccountRowModel::refresh);
    reload();
}

AppleAccountRowModel::~AppleAccountRowModel() = default;

void AppleAccountRowModel::reload()
{
    // The raised generation makes a load still in flight drop its answer, so the latest reload
    // wins.
    detach(load(++m_generation), QStringLiteral("AppleAccountRow.load"));
}

QCoro::Task<> AppleAccountRowModel::load(int generation)
{
    const QPointer<AppleAccountRowModel> self(this);
    std::optional<AppleSignInMode> mode;
    std::optional<SignInMethods> methods;
    try {
        mode = m_sources.mode ? co_await m_sources.mode() : std::nullopt;
        // The model may be gone after the first await, so its members are read only while self is
        // set.
        if (self && m_sources.methods)
            methods = co_await m_sources.methods();
    } catch (...) {
        // The error ends here, and what was fetched before it is still stored below; empty methods
        // then replace the ones known earlier.
        logLine(QStringLiteral("[AppleAccountRow] sign-in methods unknown: ") +
                exceptionMessage(std::current_exception()));
    }
    // self comes first because m_generation is itself a member of the model.
    if (!self || generation != m_generation)
        co_return;
    m_mode = mode;
    m_methods = std::move(methods);
    refresh();
}

void AppleAccountRowModel::refresh()
{
    const bool verified = m_sources.emailVerified && m_sources.emailVerified();
    const AppleAccountRow next = appleAccountRow(m_mode, m_methods, verified, m_link.state());
    if (next == m_row)
        return;
    m_row = next;
    emit changed();
}

void AppleAccountRowModel::tap()
{
    if (!actionable())
        return;
    if (m_row.action == AppleAccountRow::Action::connect)
        detach(m_link.connect(), QStringLiteral("AppleAccountRow.connect"));
    else
        detach(m_link.disconnect(), QStringLiteral("AppleAccountRow.disconnect"));
}

void AppleAccountRowModel::cancel()
{
    if (m_row.cancelShown)
        m_link.cancel();
}

} // namespace quellory
