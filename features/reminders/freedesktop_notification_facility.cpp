/*
 * Shows notifications through the desktop's notification server over the session bus and reports
 * clicks on them. Showing sends a call and, once the reply brings the server's id, records it in
 * two maps, one from our id to the server's and one back. The click and close signals look up the
 * second map, and closing or cancelling removes the entry from both. Calls are coroutines, so
 * signals can arrive while one waits; clicks for ids not yet known are held until the reply is
 * read. Initialization must come first, since it connects the signals and stores the callback and
 * the button categories.
 */
#include "features/reminders/freedesktop_notification_facility.h"

#include <QCoro/QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QPointer>

#include <exception>
#include <stdexcept>

namespace quellory {

namespace {

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

// "Quellory" shows as the sender; the desktop entry lets the server find our icon and name.
const QString kAppName = QStringLiteral("Quellory");

} // namespace

FreedesktopNotificationFacility::FreedesktopNotificationFacility(QObject *parent) : QObject(parent) {}

// The ampersand must be replaced first. Otherwise the one in a fresh "&lt;" would be escaped
// again, and "a<b" would end up as "a&amp;lt;b".
QString FreedesktopNotificationFacility::escapeBodyMarkup(const QString &body)
{
    QString escaped = body;
    escaped.replace(u'&', QStringLiteral("&amp;"));
    escaped.replace(u'<', QStringLiteral("&lt;"));
    escaped.replace(u'>', QStringLiteral("&gt;"));
    return escaped;
}

QCoro::Task<QDBusMessage> FreedesktopNotificationFacility::call(QString method, QList<QVariant> arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(text(kService), text(kPath), text(kService), method);
    message.setArguments(arguments);
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(message));
    // A call that has already finished, for instance because it could not be sent, is not waited
    // for.
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusMessage reply = watcher.reply();
    // An error reply becomes an exception that names the method, so callers need to handle just
    // one form of failure.
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error((method + QStringLiteral(": ") + reply.errorMessage()).toStdString());
    co_return reply;
}

QCoro::Task<> FreedesktopNotificationFacility::initialize(QList<NotificationCategory> categories,
                                                          ResponseCallback onResponse)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        throw std::runtime_error("the session bus is not reachable");
    // Stored before the signals are connected, so a response finds its callback in place.
    m_categories = std::move(categories);
    m_onResponse = std::move(onResponse);
    bus.connect(text(kService), text(kPath), text(kService), QStringLiteral("ActionInvoked"), this,
                SLOT(onActionInvoked(uint, QString)));
    bus.connect(text(kService), text(kPath), text(kService), QStringLiteral("NotificationClosed"), this,
                SLOT(onNotificationClosed(uint, uint)));
    // No server yet is no failure: the permission check says so, and a server may start later.
    try {
        // The object may be destroyed while the call waits, so the member is written only if the
        // guard still holds.
        const QPointer<FreedesktopNotificationFacility> self(this);
        const QDBusMessage capabilities = co_await call(QStringLiteral("GetCapabilities"), {});
        if (self)
            m_bodyMarkup = capabilities.arguments().value(0).toStringList().contains(QStringLiteral("body-markup"));
    } catch (const std::exception &) {
    }
}

QCoro::Task<> FreedesktopNotificationFacility::show(ShownNotification notification)
{
    // The list alternates action keys and labels. The "default" key stands for a click on the
    // notification itself, so its label stays empty.
    QStringList actions{QStringLiteral("default"), QString()};
    for (const NotificationCategory &category : m_categories) {
        if (category.id != notification.category)
            continue;
        for (const NotificationButton &button : category.actions)
            actions << button.id << button.title;
    }
    const auto existing = m_serverIds.find(notification.id);
    // Zero asks the server for a new notification; another number replaces the one with that id.
    const uint replaces = existing == m_serverIds.end() ? 0 : existing->second;
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("quellory")}};
    const QString body = m_bodyMarkup ? escapeBodyMarkup(notification.body) : notification.body;
    const QPointer<FreedesktopNotificationFacility> self(this);
    // Raised before the call is sent, so that a click arriving ahead of the reply is kept instead
    // of dropped.
    ++m_notifying;
    QDBusMessage reply;
    std::exception_ptr failure;
    try {
        reply = co_await call(QStringLiteral("Notify"), {kAppName, QVariant::fromValue(replaces), QString(),
                                                         notification.title, body, actions, hints,
                                                         QVariant::fromValue(-1)});
    } catch (...) {
        // Held back rather than thrown here, so the counter is lowered and the early responses are
        // tidied on failure too.
        failure = std::current_exception();
    }
    // No member may be touched from here on if the object has gone.
    if (!self)
        co_return;
    --m_notifying;
    QStringList early; // the action keys of this notification's early responses
    if (!failure) {
        const uint serverId = reply.arguments().value(0).toUInt();
        // The server may answer with a new id although a replacement was asked for. The old entry
        // has to go, or a late close signal for the old id would also erase the mapping to the new
        // one.
        if (replaces != 0 && replaces != serverId)
            m_shown.erase(replaces);
        m_serverIds[notification.id] = serverId;
        m_shown[serverId] = Shown{notification.id, notification.payload};
        // Takes out this notification's responses and leaves the others for calls still waiting.
        // With 7 and 9 held and 7 as the reply, 7 is moved and 9 stays.
        for (auto it = m_early.begin(); it != m_early.end();) {
            if (it->first != serverId) {
                ++it;
                continue;
            }
            early << it->second;
            it = m_early.erase(it);
        }
    }
    // Once no answer is awaited, what is left answered none of ours.
    if (m_notifying == 0)
        m_early.clear();
    if (failure)
        std::rethrow_exception(failure);
    // Responses to this notification that came before its id, in the order they came.
    const Shown shown{notification.id, notification.payload};
    // Delivered last, when both maps are up to date, so a callback that cancels this notification
    // finds it.
    for (const QString &actionKey : early)
        deliver(shown, actionKey);
}

QCoro::Task<> FreedesktopNotificationFacility::cancel(qint64 id)
{
    const auto found = m_serverIds.find(id);
    if (found == m_serverIds.end())
        co_return;
    const uint serverId = found->second;
    // Forgotten before the call, so the close signal that follows finds no entry, and a failed
    // call leaves none behind.
    m_serverIds.erase(found);
    m_shown.erase(serverId);
    co_await call(QStringLiteral("CloseNotification"), {QVariant::fromValue(serverId)});
}

QCoro::Task<> FreedesktopNotificationFacility::cancelAll()
{
    // The ids are copied first because each cancel erases from the map that would otherwise be
    // iterated.
    std::vector<qint64> ids;
    for (const auto &entry : m_serverIds)
        ids.push_back(entry.first);
    for (const qint64 id : ids)
        co_await cancel(id);
}

QCoro::Task<QList<qint64>> FreedesktopNotificationFacility::pendingIds()
{
    co_return QList<qint64>();
}

QCoro::Task<std::optional<bool>> FreedesktopNotificationFacility::permissionEnabled()
{
    // A server that answers shows what it is sent; there is nothing to grant.
    try {
        co_await call(QStringLiteral("GetServerInformation"), {});
    } catch (const std::exception &) {
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> FreedesktopNotificationFacility::requestPermission()
{
    // There is no prompt to show, so the request is the same probe of the server, and its answer
    // is the result.
    const std::optional<bool> enabled = co_await permissionEnabled();
    co_return enabled.value_or(false);
}

// The signal reaches every listener on the bus, so an unknown id may belong to another
// application. It is kept only while one of our own calls still awaits its id.
void FreedesktopNotificationFacility::onActionInvoked(uint serverId, const QString &actionKey)
{
    const auto found = m_shown.find(serverId);
    if (found != m_shown.end())
        deliver(found->second, actionKey);
    else if (m_notifying > 0)
        m_early.emplace_back(serverId, actionKey);
}

void FreedesktopNotificationFacility::deliver(const Shown &shown, const QString &actionKey) const
{
    if (!m_onResponse)
        return;
    // The response is filled with copies before the callback runs, because the callback may cancel
    // the notification and so erase the entry passed in.
    NotificationResponse response;
    response.notificationId = shown.id;
    response.payload = shown.payload;
    // A click on the notification itself leaves the action id unset; a button sets it to its own
    // key.
    if (actionKey != QLatin1String("default"))
        response.actionId = actionKey;
    m_onResponse(response);
}

void FreedesktopNotificationFacility::onNotificationClosed(uint serverId, uint)
{
    const auto found = m_shown.find(serverId);
    if (found == m_shown.end())
        return;
    // Both directions are erased, so showing the same id later starts a new notification instead
    // of replacing a closed one.
    m_serverIds.erase(found->second.id);
    m_shown.erase(found);
}

} // namespace quellory
