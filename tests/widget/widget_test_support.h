/*
 * Turns the widget code's callbacks into plain return values for tests by running the event loop
 * until an answer comes. It also supplies the stored identity and a sample payload.
 */
#pragma once

#include "shared-native/shared_auth_manager.h"
#include "shared-native/shared_config.h"
#include "tests/shared-native/shared_native_fixture.h"
#include "widget/today_provider.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <functional>

namespace quellory {

// Runs the event loop until `done` holds or `timeoutMs` passes; whether it held.
inline bool waitFor(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        // The condition is tested before the deadline, so one that already holds succeeds even
        // with a timeout of 0.
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Works whether the callback comes during start or later from the event loop. An empty result
// means none came before waitFor gave up.
template <typename T> std::optional<T> resultOf(const std::function<void(std::function<void(T)>)> &start)
{
    std::optional<T> result;
    start([&](T value) { result = std::move(value); });
    waitFor([&] { return result.has_value(); });
    return result;
}

inline std::optional<TodayEntry> fetched()
{
    return resultOf<TodayEntry>([](auto done) { TodayProvider::fetchEntry(std::move(done)); });
}

inline std::optional<TodayTimeline> timeline()
{
    return resultOf<TodayTimeline>([](auto done) { TodayProvider::getTimeline(std::move(done)); });
}

inline SharedSessionIdentity storedIdentity()
{
    // Two layers can be empty: the store could not be used, or it holds no identity. Both end as a
    // default identity.
    return SharedAuthManager::withStore([](SharedSessionStore &store) { return store.readIdentity(); })
        .value_or(std::nullopt)
        .value_or(SharedSessionIdentity{});
}

inline const QByteArray twoTasks =
    R"({"date":"2026-03-02","total":5,"tasks":[{"id":"t1","title":"Water the plants","due_time":"9:30","overdue":false},{"id":"t2","title":"Send invoice","overdue":true}]})";

} // namespace quellory
