#pragma once

// Connects push notifications to the library over "app.getquellory/push": hands over device
// tokens, delivers responses (taps and action buttons), asks whether a push arriving while the
// application is in front is shown, and snoozes task reminders itself through the native client.
// The library is not ready at start, so what arrives early is parked until it says it is.
// Everything runs on the application object's thread.

#include "platform/async/alive_flag.h"
#include "platform/async/scheduler.h"
#include "shell/push/push_notifications.h"

#include <QByteArray>
#include <QCborMap>
#include <QCborValue>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class MethodChannelRegistry;

inline constexpr auto pushChannelName = "app.getquellory/push";

class PushChannelCoordinator {
public:
    // Snoozes a task's reminder by some minutes; `done` gets the failure's text, or none.
    using SnoozeDone = std::function<void(std::optional<QString>)>;
    using Snooze = std::function<void(QString taskId, int minutes, SnoozeDone done)>;
    using RegisterAction = std::function<void()>;

    static constexpr std::chrono::milliseconds presentationLimit{5000};

    // `scheduler` must outlive the coordinator. The default snooze is the native service client's.
    explicit PushChannelCoordinator(Scheduler &scheduler, Snooze snooze = nativeSnooze());
    ~PushChannelCoordinator();
    PushChannelCoordinator(const PushChannelCoordinator &) = delete;
    PushChannelCoordinator &operator=(const PushChannelCoordinator &) = delete;

    // Answers the library's calls on `shellChannels` and makes its own calls on `libraryChannels`
    // (where the library registers its handler of this channel). Both must outlive the
    // coordinator. `registerForRemote` runs only when the library asks for a token.
    void attach(MethodChannelRegistry &shellChannels, MethodChannelRegistry &libraryChannels,
                RegisterAction registerForRemote);

    // Sends "onToken" with the token in lower-case hexadecimal; dropped while detached.
    void deliverToken(const QByteArray &token);
    // True when the response belongs to a push and was taken over (`completion` then runs once,
    // here); false for a local notification, which the caller passes on.
    bool handleIfRemote(const PushResponse &response, ResponseCompletion completion);
    // True when the notification is a push whose presentation is decided here: by the library's
    // answer or, after 5 s without one, hidden. `completion` runs exactly once.
    bool presentIfRemote(const PushNotification &notification, PresentationCompletion completion);

    bool libraryReady() const { return m_libraryReady; }
    bool attached() const { return m_libraryChannels != nullptr; }
    std::size_t pendingPresentations() const { return m_pendingPresentations.size(); }

    // "SNOOZE_15_MIN" 15, "SNOOZE_30_MIN" 30, "SNOOZE_1_HOUR" 60.
    static const std::map<QString, int> &snoozeMinutes();
    // The string entries of the user information; every other entry is dropped.
    static QCborMap pushData(const QVariantMap &userInfo);
    // The 36-character form of 32 hexadecimal digits grouped 8-4-4-4-12.
    static bool isUuid(const QString &text);
    static Snooze nativeSnooze();

    // Library calls, public for tests that drive the channel without a registry.
    QCborValue handleLibraryCall(const QString &method);

private:
    struct Decision;
    struct PendingPresentation {
        QCborMap payload;
        std::shared_ptr<Decision> decision;
    };

    void deliver(QCborMap response);
    void snooze(const QCborMap &payload, int minutes, ResponseCompletion completion);
    void askLibrary(QCborMap payload, std::shared_ptr<Decision> decision);
    void flushPresentations();
    void send(const QString &method, QCborValue argument);

    Scheduler &m_scheduler;
    Snooze m_snooze;
    MethodChannelRegistry *m_shellChannels = nullptr;
    MethodChannelRegistry *m_libraryChannels = nullptr;
    RegisterAction m_registerForRemote;
    bool m_libraryReady = false;
    std::optional<QCborMap> m_pendingResponse;
    std::vector<PendingPresentation> m_pendingPresentations;
    std::vector<Timer> m_presentationLimits;
    AliveFlag m_alive;
};

// Routes the notification centre's callbacks: push ones to the coordinator, the others to
// `passOn` (the reminders' own handling), or, without it, completed at once and not shown.
struct LocalNotificationHandlers {
    std::function<void(PushResponse, ResponseCompletion)> onResponse;
    std::function<void(PushNotification, PresentationCompletion)> onWillPresent;
};
void connectNotificationCenter(NotificationCenter &center, PushChannelCoordinator &coordinator,
                               LocalNotificationHandlers passOn = {});

} // namespace quellory
