#pragma once

#include "core/sync/connectivity/connectivity_service.h"
#include "core/sync/realtime/realtime_event.h"
#include "platform/async/alive_flag.h"
#include "platform/async/cancel_token.h"
#include "platform/async/scheduler.h"
#include "platform/http/http_client.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace quellory {

// Where realtime invalidations go: the sync service asks for a sync of the named collections, or
// catches up on everything when the set is empty.
class RealtimeSyncTarget {
public:
    virtual ~RealtimeSyncTarget() = default;
    virtual void onRealtimeInvalidation(std::set<QString> names) = 0;
};

// What the other events do; each lies with another part of the application.
class RealtimeEffects {
public:
    virtual ~RealtimeEffects() = default;
    virtual void onReminder(const RealtimeReminder &reminder) = 0;
    virtual void onUpdateAvailable() = 0;
    virtual void onNoticeChanged() = 0;
    virtual void onPreferencesChanged() = 0;
    // A stream opened again after the previous one dropped: changes to links and server preferences
    // may have been missed.
    virtual void onStreamReopened() = 0;
};

// What a signed-in session gives the client.
struct RealtimeSession {
    std::shared_ptr<HttpClient> client;
    QString deviceId;
    // Whether the user is still signed in; unset means yes.
    std::function<bool()> isSignedIn;
    std::shared_ptr<RealtimeSyncTarget> sync;
    std::shared_ptr<RealtimeEffects> effects;
};

// Keeps one server-sent-events request open while a user is signed in, the application is not
// paused and the device is online. Reconnects with an exponential back-off, reopens a stream that
// has been silent for 45 s and replaces every stream after 600 s. One instance per window; the
// scheduler and the connectivity service must outlive it.
class RealtimeClient {
public:
    static constexpr Duration idleTimeout = std::chrono::seconds(45);
    static constexpr Duration recycleAfter = std::chrono::seconds(600);
    static constexpr Duration waitStep = std::chrono::seconds(2);
    static constexpr Duration invalidationDelay = std::chrono::milliseconds(300);
    static constexpr Duration healthyStream = std::chrono::seconds(30);

    // `random` gives values in [0, 1) for the back-off jitter.
    RealtimeClient(Scheduler &scheduler, std::shared_ptr<ConnectivityService> connectivity,
                   std::function<double()> random = {});
    ~RealtimeClient();
    RealtimeClient(const RealtimeClient &) = delete;
    RealtimeClient &operator=(const RealtimeClient &) = delete;

    void start(RealtimeSession session);
    void stop();
    // The application was paused or hidden: close the stream and wait until resume.
    void pause();
    void resume();
    // Ends the reconnect loop's current wait early.
    void wake();

    bool isStarted() const { return m_started; }
    bool isPaused() const { return m_paused; }
    bool isStreamOpen() const { return m_streamOpen; }

    void dispatch(const RealtimeEvent &event);

    // About 1, 2, 4, 8, 16, 30, 30 ... seconds for attempts 0, 1, 2 ..., each within +/-20 % by `r`
    // in [0, 1).
    static Duration backoffDelay(int attempt, double r);

private:
    QCoro::Task<> run();
    QCoro::Task<> connect();
    bool mayConnect() const;
    void cancelStream(const QString &reason);
    void stopStreamTimers();
    void onChunk();
    void addInvalidation(const RealtimeSyncInvalidation &event);
    void flushInvalidation();
    void discardInvalidation();

    Scheduler &m_scheduler;
    std::shared_ptr<ConnectivityService> m_connectivity;
    std::function<double()> m_random;
    RealtimeSession m_session;
    bool m_started = false;
    bool m_paused = false;
    bool m_loopRunning = false;
    bool m_connectedBefore = false;
    bool m_recycling = false;
    bool m_streamOpen = false;
    std::optional<CancelSource> m_streamCancel;
    QString m_cancelReason;
    std::optional<CancelSource> m_wake;
    Timer m_idleTimer;
    Timer m_recycleTimer;
    bool m_invalidateEverything = false;
    std::set<QString> m_pendingNames;
    Timer m_invalidationTimer;
    StreamSubscription m_connectivitySubscription;
    AliveFlag m_alive;
};

} // namespace quellory
