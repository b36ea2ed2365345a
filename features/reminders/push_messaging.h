#pragma once

// The library's side of remote notifications: it registers the push token the shell delivers with
// the service for the signed-in session, keeps whether the service promised to deliver reminders
// to this device by push (while it does, the application schedules no task or habit reminders and
// shows no announced ones), answers the shell's calls on the push channel, and takes the token off
// the service at sign-out. On a desktop without a push service no token ever comes, so nothing is
// registered and delivery stays local.

#include "platform/async/alive_flag.h"
#include "platform/async/shared_future.h"

#include <QCborValue>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class HttpClient;
class MethodChannelRegistry;
class Scheduler;

enum class PushRegistrationState { none, pending, accepted, confirmed };

inline constexpr auto kPushDevicesPath = "/users/me/devices";

class PushMessaging {
public:
    struct Dependencies {
        // The signed-in session's client; none while there is none.
        std::function<std::shared_ptr<HttpClient>()> client;
        // The installation's device identifier, when there is one.
        std::function<std::optional<QString>()> deviceId;
        // Told each time whether delivery is confirmed changes.
        std::function<void(bool)> deliveryConfirmedChanged;
        // One headless sync run; "sync" calls share the one in progress.
        std::function<QCoro::Task<>()> runHeadlessSync;
        // A clicked push: its page, or the daily note of a daily-note reminder.
        std::function<void(const QHash<QString, QString> &data)> openTapped;
        // A button of a task's push ("COMPLETE_TASK"), carried out as for a local reminder.
        std::function<void(const QString &action, const QString &taskId)> runTaskAction;
        // Whether a push arriving while the window is in front belongs to the account here.
        std::function<bool(const QHash<QString, QString> &data)> presentsFor;
    };

    explicit PushMessaging(Dependencies dependencies);

    void setToken(const QString &token);
    // The signed-in session's epoch, or none while signed out.
    void setSessionEpoch(std::optional<int> epoch);
    // Takes the held token off the service; never fails (sign-out goes on either way).
    QCoro::Task<> unregisterCurrentToken();

    // The push the user clicked while the application was not running: asks the shell on the push
    // channel ("getInitialResponse"; no handler or a platform error counts as none) and, 500 ms after
    // a readable answer, handles it as a response from the channel.
    QCoro::Task<> handleColdStart(MethodChannelRegistry *shell, Scheduler &scheduler);
    static constexpr auto kColdStartDelay = std::chrono::milliseconds(500);

    PushRegistrationState state() const { return m_state; }
    bool deliveryConfirmed() const { return m_confirmed; }

    // The shell's calls: "onToken" (text), "sync" (true once the run ended), "onNotificationResponse"
    // ({"data", "action"?}), "shouldPresent" (the push's texts: whether to show it); others answer
    // nothing.
    QCoro::Task<QCborValue> handleChannelCall(QString method, QCborValue argument);

    // POST "/users/me/devices": whether the answer's "push_delivery" is exactly true.
    static QCoro::Task<bool> postDevice(std::shared_ptr<HttpClient> client, std::optional<QString> deviceId,
                                        bool syncPush, QString token);

    // The text entries of a push's data; none unless `value` is a map whose "data" is a map.
    static std::optional<QHash<QString, QString>> pushData(const QCborValue &value, const char *key);

private:
    void handleResponse(const QCborValue &response);
    void setState(PushRegistrationState state);
    void publish();
    void tryRegister();
    QCoro::Task<> registerAndSettle(QString token, int generation);
    QCoro::Task<PushRegistrationState> registerDeviceToken(QString token);
    QCoro::Task<> sharedSync();

    Dependencies m_deps;
    std::optional<QString> m_token;
    PushRegistrationState m_state = PushRegistrationState::none;
    int m_generation = 0;
    std::optional<int> m_epoch;
    bool m_confirmed = false;
    std::optional<SharedFuture<>> m_syncRun;
    AliveFlag m_alive;
};

} // namespace quellory
