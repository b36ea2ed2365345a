/*
 * Registers the device's push token for the signed-in session and answers the calls that arrive
 * over the push channel. Token and session epoch come in separately, and a registration starts
 * once both are known and none is pending or settled. A generation counter ties each answer to the
 * request that asked for it, and listeners hear only when confirmed delivery changes. Taps and
 * buttons, live or from a cold start, end in the same response handler.
 */
#include "features/reminders/push_messaging.h"
#include "features/reminders/push_session.h"

#include "core/api/api_request.h"
#include "platform/async/detach.h"
#include "platform/async/scheduler.h"
#include "platform/channels/channel_error.h"
#include "platform/channels/method_channel.h"
#include "platform/log/log.h"

#include <QCborMap>

namespace quellory {

PushMessaging::PushMessaging(Dependencies dependencies) : m_deps(std::move(dependencies)) {}

void PushMessaging::setToken(const QString &token)
{
    // The same token again does not disturb a pending or settled registration, but it does retry
    // one that failed, since failure leaves the state at none.
    if (m_token != token) {
        m_token = token;
        setState(PushRegistrationState::none);
    }
    tryRegister();
}

void PushMessaging::setSessionEpoch(std::optional<int> epoch)
{
    const std::optional<int> previous = m_epoch;
    // Stored before the state changes, because publishing reads it. Without an epoch the token is
    // kept, so the next session can register it straight away.
    m_epoch = epoch;
    if (!epoch || epoch != previous)
        setState(PushRegistrationState::none);
    if (epoch)
        tryRegister();
    publish();
}

void PushMessaging::setState(PushRegistrationState state)
{
    m_state = state;
    // Going back to none moves the generation, so a request still under way can no longer settle
    // the state.
    if (state == PushRegistrationState::none)
        ++m_generation;
    publish();
}

void PushMessaging::publish()
{
    // Pending and accepted both count as not confirmed; only the server's yes to push delivery
    // within a session does.
    const bool confirmed = m_epoch.has_value() && m_state == PushRegistrationState::confirmed;
    if (confirmed == m_confirmed)
        return;
    // Updated before the callback, so a nested publish with the same result returns early.
    m_confirmed = confirmed;
    if (m_deps.deliveryConfirmedChanged)
        m_deps.deliveryConfirmedChanged(confirmed);
}

void PushMessaging::tryRegister()
{
    // Accepted is settled too: the server took the token without promising delivery, and asking
    // again waits for a new token or epoch.
    if (m_state != PushRegistrationState::none || !m_token || !m_epoch)
        return;
    setState(PushRegistrationState::pending);
    // Say this request runs as generation 5. A new token resets the state, giving 6, and its own
    // request gets 7, so the late answer for 5 is dropped.
    detach(registerAndSettle(*m_token, ++m_generation), QStringLiteral("PushMessaging"));
}

QCoro::Task<> PushMessaging::registerAndSettle(QString token, int generation)
{
    // Taken before the wait, as the object may be gone afterwards; it is tested before any member
    // is read.
    const AliveToken alive = m_alive.token();
    const PushRegistrationState answer = co_await registerDeviceToken(std::move(token));
    // A token or session that changed meanwhile moved the generation: this answer is stale.
    if (alive && generation == m_generation)
        setState(answer);
}

QCoro::Task<PushRegistrationState> PushMessaging::registerDeviceToken(QString token)
{
    std::exception_ptr failure;
    try {
        const auto client = m_deps.client ? m_deps.client() : nullptr;
        if (!client)
            throw std::runtime_error("no signed-in session");
        const bool delivered =
            co_await postDevice(client, m_deps.deviceId ? m_deps.deviceId() : std::nullopt, false, token);
        logLine(QStringLiteral("[PushMessaging] device token registered (macos, push_delivery=%1, sync_push=false)")
                    .arg(delivered ? QStringLiteral("true") : QStringLiteral("false")));
        co_return delivered ? PushRegistrationState::confirmed : PushRegistrationState::accepted;
    } catch (...) {
        failure = std::current_exception();
    }
    logLine(QStringLiteral("[PushMessaging] token registration failed: ") + exceptionMessage(failure));
    // No retry is timed here; the next token or epoch call starts one.
    co_return PushRegistrationState::none;
}

QCoro::Task<bool> PushMessaging::postDevice(std::shared_ptr<HttpClient> client, std::optional<QString> deviceId,
                                            bool syncPush, QString token)
{
    Json body{{"token", token.toStdString()}, {"platform", "macos"}};
    if (deviceId)
        body["device_id"] = deviceId->toStdString();
    if (syncPush)
        body["sync_push"] = true;
    RequestOptions options = apiRequest(HttpMethod::post, QString::fromLatin1(kPushDevicesPath), body);
    options.extras.set(QStringLiteral("declineAppliedAnswer"), true);
    const Json answer = co_await sendApiRequestForJson(std::move(client), std::move(options));
    // A missing or non-boolean field reads as false, which makes the registration accepted rather
    // than confirmed.
    co_return answer.is_object() && answer.contains("push_delivery") && answer["push_delivery"].is_boolean() &&
        answer["push_delivery"].get<bool>();
}

// Needs a client for the session, so it has to run while one is still available; otherwise it only
// logs. The held token and the registration state stay as they are.
QCoro::Task<> PushMessaging::unregisterCurrentToken()
{
    if (!m_token)
        co_return;
    std::exception_ptr failure;
    try {
        const auto client = m_deps.client ? m_deps.client() : nullptr;
        if (!client)
            throw std::runtime_error("no signed-in session");
        co_await sendApiRequest(client, apiRequest(HttpMethod::del, QString::fromLatin1(kPushDevicesPath),
                                                   Json{{"token", m_token->toStdString()}}));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logLine(QStringLiteral("[PushMessaging] token unregistration failed: ") + exceptionMessage(failure));
}

QCoro::Task<> PushMessaging::handleColdStart(MethodChannelRegistry *shell, Scheduler &scheduler)
{
    if (!shell)
        co_return;
    const AliveToken alive = m_alive.token();
    QCborValue answer;
    try {
        answer = co_await shell->invokeMethod(QString::fromLatin1(kPushChannel), QStringLiteral("getInitialResponse"));
    } catch (const ChannelError &) {
        co_return;
    }
    // A launch without push data ends here, before the delay.
    if (!alive || !pushData(answer, "data"))
        co_return;
    co_await scheduler.sleep(kColdStartDelay);
    // Checked again because the object may have been destroyed during the sleep.
    if (alive)
        handleResponse(answer);
}

// Calls that overlap join one run and share its result, including its failure; a call after it has
// ended starts a new one.
QCoro::Task<> PushMessaging::sharedSync()
{
    if (!m_syncRun) {
        const AliveToken alive = m_alive.token();
        // The object and token are passed as parameters, not captured: captures would die with the
        // temporary lambda while the coroutine is still suspended.
        m_syncRun = SharedFuture<>([](PushMessaging *self, AliveToken alive) -> QCoro::Task<> {
            std::exception_ptr failure;
            try {
                if (self->m_deps.runHeadlessSync)
                    co_await self->m_deps.runHeadlessSync();
            } catch (...) {
                failure = std::current_exception();
            }
            // Cleared before the failure is rethrown, so a failed run does not block the next
            // sync.
            if (alive)
                self->m_syncRun.reset();
            if (failure)
                std::rethrow_exception(failure);
        }(this, alive));
    }
    // A copy, because the finishing run resets the member while callers still wait on it.
    const SharedFuture<> run = *m_syncRun;
    co_await run;
}

QCoro::Task<QCborValue> PushMessaging::handleChannelCall(QString method, QCborValue argument)
{
    if (method == u"onToken") {
        // An absent or empty token is ignored and the current one stays in use.
        if (argument.isUndefined() || argument.isNull() || (argument.isString() && argument.toString().isEmpty()))
            co_return QCborValue();
        if (!argument.isString())
            throw MethodChannelError(QStringLiteral("invalidArgument"), QStringLiteral("the token is not a text"));
        setToken(argument.toString());
        co_return QCborValue();
    }
    if (method == u"sync") {
        // The reply waits for the run to end, and a failed run raises to the caller instead of
        // answering true.
        co_await sharedSync();
        co_return QCborValue(true);
    }
    if (method == u"onNotificationResponse") {
        handleResponse(argument);
        co_return QCborValue();
    }
    if (method == u"shouldPresent") {
        // Here the argument is itself the data map, not wrapped under "data". Without a map or a
        // presentsFor hook the answer is no.
        if (!argument.isMap())
            co_return QCborValue(false);
        QHash<QString, QString> data;
        for (const auto &[key, value] : argument.toMap()) {
            if (key.isString() && value.isString())
                data.insert(key.toString(), value.toString());
        }
        co_return QCborValue(m_deps.presentsFor && m_deps.presentsFor(data));
    }
    co_return QCborValue();
}

std::optional<QHash<QString, QString>> PushMessaging::pushData(const QCborValue &value, const char *key)
{
    if (!value.isMap())
        return std::nullopt;
    const QCborMap map = value.toMap();
    const QCborValue data = map.value(QLatin1String(key));
    if (!data.isMap())
        return std::nullopt;
    QHash<QString, QString> texts;
    for (const auto &[entry, text] : data.toMap()) {
        // Entries that are not text on both sides are dropped, so a map may yield an empty hash,
        // which still differs from none.
        if (entry.isString() && text.isString())
            texts.insert(entry.toString(), text.toString());
    }
    return texts;
}

// A click opens the push's target; a button acts only on a task's push.
void PushMessaging::handleResponse(const QCborValue &response)
{
    const auto data = pushData(response, "data");
    if (!data)
        return;
    const QCborValue action = response.toMap().value(QLatin1String("action"));
    if (!action.isString()) {
        if (m_deps.openTapped)
            m_deps.openTapped(*data);
        return;
    }
    // Tested before the kind, since a push without an entity type is taken for a task below.
    if (data->value(QStringLiteral("type")) == u"daily_note_reminder")
        return;
    const QString kind = data->value(QStringLiteral("entity_type"), QStringLiteral("task"));
    // The older-looking pair works too: data with only task_id "7" gives kind task and id 7. An
    // entity_id that is present but empty does not fall back to task_id, and nothing runs.
    const QString id = data->contains(QStringLiteral("entity_id")) ? data->value(QStringLiteral("entity_id"))
                                                                    : data->value(QStringLiteral("task_id"));
    if (kind == u"task" && !id.isEmpty() && m_deps.runTaskAction)
        m_deps.runTaskAction(action.toString(), id);
}

} // namespace quellory
