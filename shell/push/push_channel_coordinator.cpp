/*
 * Moves push traffic between the notification centre and the library's channel, holding it back
 * until the library calls in. A response enters through handleIfRemote and is either snoozed
 * natively or delivered as an event; a notification enters through presentIfRemote and becomes a
 * question with a time limit. m_libraryReady, set in handleLibraryCall, decides whether these are
 * sent or parked: one response slot, emptied by getInitialResponse, and a queue of questions,
 * emptied after requestToken. attach has to run before tokens or responses can reach the library.
 */
#include "shell/push/push_channel_coordinator.h"

#include "platform/channels/channel_error.h"
#include "platform/channels/method_channel.h"
#include "shared-native/quellory_api_client.h"
#include "shared-native/native_log.h"
#include "platform/async/detach.h"

#include <QRegularExpression>

#include <algorithm>
#include <mutex>

namespace quellory {

namespace {

void pushLog(const QString &text)
{
    NativeLog::write(QStringLiteral("[Push] ") + text);
}

// Sends one call to the library and forgets it; a library that is not listening is no failure.
QCoro::Task<> sendToLibrary(MethodChannelRegistry *library, QString method, QCborValue argument)
{
    try {
        co_await library->invokeMethod(QString::fromLatin1(pushChannelName), method, argument);
    } catch (...) {
    }
}

} // namespace

// The once-only decision of one presentation question: the first of the library's answer and the
// time limit reaches the system.
struct PushChannelCoordinator::Decision {
    std::mutex lock;
    bool done = false;
    PresentationCompletion completion;

    void decide(bool shown)
    {
        // The completion is moved out under the lock and run after its release: a completion that
        // led back into decide would otherwise lock a non-recursive mutex twice.
        PresentationCompletion run;
        {
            const std::lock_guard guard(lock);
            if (done)
                return;
            done = true;
            run = std::move(completion);
        }
        if (run)
            run(shown ? PushPresentation::shown : PushPresentation::hidden);
    }
};

PushChannelCoordinator::PushChannelCoordinator(Scheduler &scheduler, Snooze snooze)
    : m_scheduler(scheduler), m_snooze(std::move(snooze))
{
}

PushChannelCoordinator::~PushChannelCoordinator()
{
    if (m_shellChannels)
        m_shellChannels->removeHandler(QString::fromLatin1(pushChannelName));
}

const std::map<QString, int> &PushChannelCoordinator::snoozeMinutes()
{
    static const std::map<QString, int> table{
        {QStringLiteral("SNOOZE_15_MIN"), 15},
        {QStringLiteral("SNOOZE_30_MIN"), 30},
        {QStringLiteral("SNOOZE_1_HOUR"), 60},
    };
    // The same static map on every call, which lets handleIfRemote compare an iterator from one
    // call with end() from another.
    return table;
}

QCborMap PushChannelCoordinator::pushData(const QVariantMap &userInfo)
{
    QCborMap data;
    for (auto it = userInfo.begin(); it != userInfo.end(); ++it) {
        if (it.value().typeId() == QMetaType::QString)
            data.insert(it.key(), it.value().toString());
    }
    return data;
}

bool PushChannelCoordinator::isUuid(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return pattern.match(text).hasMatch();
}

PushChannelCoordinator::Snooze PushChannelCoordinator::nativeSnooze()
{
    return [](QString taskId, int minutes, SnoozeDone done) {
        QuelloryAPIClient::snoozeTaskReminder(taskId, minutes, [done = std::move(done)](std::optional<APIError> error) {
            done(error ? std::optional<QString>(toString(*error)) : std::nullopt);
        });
    };
}

void PushChannelCoordinator::attach(MethodChannelRegistry &shellChannels, MethodChannelRegistry &libraryChannels,
                                    RegisterAction registerForRemote)
{
    m_shellChannels = &shellChannels;
    m_libraryChannels = &libraryChannels;
    m_registerForRemote = std::move(registerForRemote);
    // The handler holds the coordinator weakly: a call after it is gone only gets the reply.
    shellChannels.setSyncHandler(QString::fromLatin1(pushChannelName),
                                 [this, alive = m_alive.token()](const QString &method, const QCborValue &) {
                                     if (!alive)
                                         return QCborValue();
                                     return handleLibraryCall(method);
                                 });
}

QCborValue PushChannelCoordinator::handleLibraryCall(const QString &method)
{
    if (method == QStringLiteral("requestToken")) {
        m_libraryReady = true;
        // The registration and the queued questions follow the reply.
        m_scheduler.microtask([this, alive = m_alive.token(), action = m_registerForRemote] {
            if (action)
                action();
            // The action is a copy and runs regardless, while the queue belongs to the coordinator
            // and is touched only if that still exists.
            if (alive)
                flushPresentations();
        });
        return QCborValue();
    }
    if (method == QStringLiteral("getInitialResponse")) {
        m_libraryReady = true;
        // Taking the parked response empties the slot, so a second call gets an undefined value
        // instead of the same response again.
        const std::optional<QCborMap> parked = std::exchange(m_pendingResponse, std::nullopt);
        return parked ? QCborValue(*parked) : QCborValue();
    }
    throw MethodChannelError::notImplemented();
}

void PushChannelCoordinator::deliverToken(const QByteArray &token)
{
    if (!m_libraryChannels)
        return;
    send(QStringLiteral("onToken"), QString::fromLatin1(token.toHex()));
}

bool PushChannelCoordinator::handleIfRemote(const PushResponse &response, ResponseCompletion completion)
{
    if (!response.notification.remote)
        return false;
    const QCborMap payload = pushData(response.notification.userInfo);
    const auto snoozeEntry = snoozeMinutes().find(response.actionIdentifier);
    // A snooze button is settled here and the library hears nothing of it: SNOOZE_1_HOUR leads to
    // snooze with 60, and the completion goes along to run when that finishes.
    if (snoozeEntry != snoozeMinutes().end()) {
        snooze(payload, snoozeEntry->second, std::move(completion));
        return true;
    }
    QCborMap delivered{{QStringLiteral("data"), payload}};
    // A plain tap is recognised by the missing action key; closing the notification adds "action":
    // "dismiss" beside the data.
    if (response.actionIdentifier != QLatin1String(pushDefaultAction))
        delivered.insert(QStringLiteral("action"), response.actionIdentifier);
    deliver(std::move(delivered));
    if (completion)
        completion();
    return true;
}

void PushChannelCoordinator::deliver(QCborMap response)
{
    if (!m_libraryReady) {
        m_pendingResponse = std::move(response); // the latest one wins
        return;
    }
    send(QStringLiteral("onNotificationResponse"), std::move(response));
}

void PushChannelCoordinator::snooze(const QCborMap &payload, int minutes, ResponseCompletion completion)
{
    auto finish = [completion = std::move(completion)] {
        if (completion)
            completion();
    };
    // A payload without a text entity_type counts as a task, and entity_id goes before task_id
    // when both are filled.
    const QString entityType = payload.value(QStringLiteral("entity_type")).toString(QStringLiteral("task"));
    QString id = payload.value(QStringLiteral("entity_id")).toString();
    if (id.isEmpty())
        id = payload.value(QStringLiteral("task_id")).toString();
    // Anything but a task with a well-formed id ends without a request, yet the response still
    // counts as taken over.
    if (entityType != QStringLiteral("task") || id.isEmpty() || !isUuid(id) || !m_snooze) {
        finish();
        return;
    }
    // The callback holds copies of id and finish and not the coordinator, so it does not depend on
    // the coordinator still existing. A failure is logged and still completes the response.
    m_snooze(id, minutes, [id, finish](std::optional<QString> error) {
        if (error)
            pushLog(QStringLiteral("snooze of task %1 failed: %2").arg(id, *error));
        finish();
    });
}

bool PushChannelCoordinator::presentIfRemote(const PushNotification &notification, PresentationCompletion completion)
{
    if (!notification.remote)
        return false;
    // Shared by the timer and the question, since either may come last and still needs it to
    // exist.
    auto decision = std::make_shared<Decision>();
    decision->completion = std::move(completion);
    // Inactive limits are dropped at each new push, which keeps the list from growing for the
    // whole run.
    std::erase_if(m_presentationLimits, [](const Timer &timer) { return !timer.isActive(); });
    // The limit starts before the readiness check, so time spent in the queue counts: if the
    // library gets ready after 6 s, the push was already hidden at 5 s and the later answer
    // changes nothing.
    m_presentationLimits.push_back(m_scheduler.singleShot(presentationLimit, [decision] { decision->decide(false); }));

    QCborMap payload = pushData(notification.userInfo);
    if (m_libraryReady)
        askLibrary(std::move(payload), decision);
    else
        m_pendingPresentations.push_back({std::move(payload), decision});
    return true;
}

void PushChannelCoordinator::askLibrary(QCborMap payload, std::shared_ptr<Decision> decision)
{
    if (!m_libraryChannels) {
        decision->decide(false);
        return;
    }
    // A static function with parameters by value keeps payload and decision in the coroutine's
    // frame across the co_await; captures of a coroutine lambda would vanish with the lambda
    // object.
    struct Ask {
        static QCoro::Task<> run(MethodChannelRegistry *library, QCborMap payload, std::shared_ptr<Decision> decision)
        {
            bool shown = false;
            try {
                const QCborValue answer = co_await library->invokeMethod(
                    QString::fromLatin1(pushChannelName), QStringLiteral("shouldPresent"), payload);
                // Only a boolean true shows the push; null, undefined or the number 1 hide it, as
                // does a call that throws.
                shown = answer.isTrue();
            } catch (...) {
            }
            decision->decide(shown);
        }
    };
    detach(Ask::run(m_libraryChannels, std::move(payload), std::move(decision)), QStringLiteral("Push"));
}

void PushChannelCoordinator::flushPresentations()
{
    // The queue is emptied before the loop, so a repeated requestToken does not ask the same
    // questions again.
    std::vector<PendingPresentation> queued = std::exchange(m_pendingPresentations, {});
    for (PendingPresentation &entry : queued)
        askLibrary(std::move(entry.payload), std::move(entry.decision));
}

void PushChannelCoordinator::send(const QString &method, QCborValue argument)
{
    detach(sendToLibrary(m_libraryChannels, method, std::move(argument)), QStringLiteral("Push"));
}

void connectNotificationCenter(NotificationCenter &center, PushChannelCoordinator &coordinator,
                               LocalNotificationHandlers passOn)
{
    NotificationCenter::Handlers handlers;
    // Both handlers keep a reference to the coordinator, so it has to live as long as the centre
    // may call them; passOn is copied into each.
    handlers.onResponse = [&coordinator, passOn](PushResponse response, ResponseCompletion completion) {
        // The completion is passed as a copy, because a false return leaves it to be handed on or
        // run below.
        if (coordinator.handleIfRemote(response, completion))
            return;
        if (passOn.onResponse)
            passOn.onResponse(std::move(response), std::move(completion));
        else if (completion)
            completion();
    };
    handlers.onWillPresent = [&coordinator, passOn](PushNotification notification,
                                                    PresentationCompletion completion) {
        if (coordinator.presentIfRemote(notification, completion))
            return;
        if (passOn.onWillPresent)
            passOn.onWillPresent(std::move(notification), std::move(completion));
        else if (completion)
            completion(PushPresentation::hidden);
    };
    center.setHandlers(std::move(handlers));
}

} // namespace quellory
