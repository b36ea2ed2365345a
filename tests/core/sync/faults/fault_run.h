#pragma once

// What the random write runs share: two main windows of one user over the stand-in service, faults
// armed in turn (every kind in every run), the network switched under the windows, and the settling
// that drains both outboxes once the faults stop. The runs differ in the writes they make and check.

#include "tests/core/sync/faults/listed_rows.h"
#include "tests/features/tasks/integration/tasks_window.h"

#include "core/sync/outbox/outbox_settlement.h"
#include "tools/stand-in-service/fault_injection.h"
#include "tools/stand-in-service/realtime_events.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <sstream>

namespace quellory::testing {

inline const QString kFaultRunPassword = QStringLiteral("correct horse");

inline constexpr std::array kEveryFault = {
    FaultKind::DropBeforeApply, FaultKind::DropAfterApply, FaultKind::Unavailable,    FaultKind::Delay,
    FaultKind::NotHttp,         FaultKind::RequestTimeout, FaultKind::DeliveredTwice, FaultKind::RepeatedFeedPage,
};

inline std::string describe(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return error.what();
    } catch (...) {
        return "unknown failure";
    }
}

// The parameter is the seed.
class FaultRunFixture : public ::testing::TestWithParam<unsigned> {
protected:
    // The least a run must have met to count as a proof.
    static constexpr int kLeastHitsOfEachFault = 1;
    static constexpr int kLeastKeptWrites = 10;
    static constexpr int kLeastRealtimeStreams = 2;

    void SetUp() override
    {
        service.start();
        config = std::make_shared<ApiConfig>(ApiConfig::Dependencies{}, service.baseUrl().toString());
        rng.seed(GetParam());
        elapsed.start();
        QObject::connect(&service.realtime(), &RealtimeEvents::streamOpened, [this] { ++realtimeStreams; });
    }

    int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng); }

    QString newId()
    {
        std::uniform_int_distribution<quint32> word;
        const quint32 a = word(rng), b = word(rng), c = word(rng), d = word(rng);
        return QUuid(a, quint16(b), quint16((b >> 16 & 0x0fff) | 0x4000), uchar(c | 0x80), uchar(c >> 8),
                     uchar(c >> 16), uchar(c >> 24), uchar(d), uchar(d >> 8), uchar(d >> 16), uchar(d >> 24))
            .toString(QUuid::WithoutBraces);
    }

    // Window `w` over its own store, its failures recorded; `options` may name a store to open again.
    void openWindow(int w, TasksWindowOptions options = {})
    {
        options.realtime = true;
        windows[w] = std::make_unique<TasksWindow>(scheduler, config, QStringLiteral("device-%1").arg(w),
                                                   std::move(options));
        windows[w]->queue()->failures().listen(
            [this, w](const QueuedChangeFailure &failure) { failures[w].push_back(failure); });
    }

    // Both windows signed in to one new account and synced once.
    void signInBoth(const QString &email)
    {
        ASSERT_TRUE(runToEnd(windows[0]->auth().registerAccount(email, kFaultRunPassword, QStringLiteral("Ada"))));
        ASSERT_TRUE(runToEnd(windows[1]->auth().signIn(email, kFaultRunPassword)));
        for (auto &window : windows) {
            ASSERT_TRUE(spinUntil([&] { return window->sync()->completedCycles() >= 1; }, std::chrono::seconds(10)));
            window->mount();
        }
    }

    // The kinds come round in turn, so every kind is armed in every run; the seed picks the rest.
    void armNextFault()
    {
        FaultRule rule;
        rule.kind = kEveryFault[armed++ % kEveryFault.size()];
        rule.count = 1 + roll(2);
        // Failures with no real answer of the service never count towards giving a write up: more
        // of them in a row than the outbox's retry budget (3) must not lose the write.
        if (rule.kind == FaultKind::NotHttp)
            rule.count = 1 + roll(4);
        rule.method = faultMethods[roll(int(faultMethods.size()))];
        if (rule.kind == FaultKind::RepeatedFeedPage) {
            rule.method = QStringLiteral("GET");
            rule.path = QStringLiteral("/sync/changes");
        }
        if (rule.kind == FaultKind::Unavailable)
            rule.retryAfterSeconds = roll(2);
        if (rule.kind == FaultKind::Delay)
            rule.delay = std::chrono::milliseconds(100 + roll(300));
        service.faults().arm(rule);
        log << elapsed.elapsed() << "ms arm " << FaultInjection::nameOf(rule.kind) << " x" << rule.count << ' '
            << rule.method.toStdString() << ' ' << rule.path.toStdString() << '\n';
    }

    // Between writes: the network of a window flips now and then, a fault is armed every third step,
    // and the service restarts once, half way through `steps`.
    void disturb(int w, int step, int steps)
    {
        if (roll(7) == 0)
            windows[w]->network->setOnline(!windows[w]->network->isOnline());
        if (step % 3 == 0)
            armNextFault();
        if (step == steps / 2) {
            log << elapsed.elapsed() << "ms restart\n";
            service.restart();
            ++restarts;
        }
    }

    template <typename T> std::exception_ptr attempt(QCoro::Task<T> task)
    {
        try {
            runToEnd(std::move(task));
            return nullptr;
        } catch (...) {
            return std::current_exception();
        }
    }

    void syncOnce(int w)
    {
        windows[w]->reconnect();
        const auto failure = attempt(windows[w]->sync()->syncNowForced());
        log << elapsed.elapsed() << "ms w" << w << " sync " << (failure ? describe(failure) : "done") << '\n';
    }

    // Both windows online, outboxes empty, and each pulled the feed after the other's last replay.
    bool settle()
    {
        service.faults().clear();
        for (auto &window : windows) {
            if (!window->network->isOnline())
                window->setOnline(true);
        }
        // Five failures in a row open a window's circuit breaker for 30 s: a run that met them waits
        // that long before its replay goes on.
        QElapsedTimer settling;
        settling.start();
        for (int round = 0; round < 20 || settling.elapsed() < 40'000; ++round) {
            for (int w : {0, 1})
                syncOnce(w);
            if (windows[0]->queue()->queue().empty() && windows[1]->queue()->queue().empty()) {
                for (int w : {0, 1})
                    syncOnce(w);
                return true;
            }
            if (round >= 3)
                spinUntil([] { return false; }, std::chrono::seconds(1));
        }
        return false;
    }

    // The service's log of the writes naming `id` (an item's id, or a text it carried), for a failure
    // message.
    std::string requestsFor(const QString &id) const
    {
        std::ostringstream out;
        for (const auto &request : service.requestLog()) {
            if (request.method == QLatin1String("GET") || id.isEmpty() ||
                !(request.path.contains(id) || request.body.contains(id.toUtf8())))
                continue;
            out << "  " << request.method.toStdString() << ' ' << request.path.toStdString() << '?'
                << request.query.toStdString() << " key=" << request.header("Idempotency-Key").toStdString()
                << " -> " << request.status << ' ' << request.body.left(300).toStdString() << '\n';
        }
        return out.str();
    }

    // "drop-before=2 drop-after=1 …" for the figures of a run.
    std::string faultCounts()
    {
        std::ostringstream out;
        for (FaultKind kind : kEveryFault)
            out << ' ' << FaultInjection::nameOf(kind) << '=' << service.faults().hitCount(kind);
        return out.str();
    }

    std::string faultsHit()
    {
        std::ostringstream out;
        for (const auto &hit : service.faults().hits())
            out << "  " << FaultInjection::nameOf(hit.kind) << ' ' << hit.method.toStdString() << ' '
                << hit.path.toStdString() << '\n';
        return out.str();
    }

    // Every kind of fault met, the restart made and both realtime streams open.
    void checkTheFaultsWereMet()
    {
        for (FaultKind kind : kEveryFault)
            EXPECT_GE(service.faults().hitCount(kind), kLeastHitsOfEachFault)
                << "the run never met " << FaultInjection::nameOf(kind);
        EXPECT_GE(restarts, 1);
        EXPECT_GE(realtimeStreams, kLeastRealtimeStreams) << "both windows kept a realtime stream open";
    }

    // After the run: its steps and the faults it met when it failed, or when QUELLORY_FAULT_LOG asks.
    void reportTheRun()
    {
        if (HasFailure())
            ADD_FAILURE() << "seed " << GetParam() << ", the run:\n" << log.str() << "faults hit:\n" << faultsHit();
        else if (qEnvironmentVariableIsSet("QUELLORY_FAULT_LOG"))
            std::cerr << "seed " << GetParam() << ", the run:\n" << log.str() << "faults hit:\n" << faultsHit();
    }

    // Steps per window of a run, QUELLORY_FAULT_SOAK=<n> times longer.
    int stepsOf(int perWindow) const
    {
        return 2 * perWindow * std::max(1, qEnvironmentVariableIntValue("QUELLORY_FAULT_SOAK"));
    }

    // The methods a fault may be armed for (any, when empty): those the run's writes use, and reads.
    QStringList faultMethods = {QString(), QStringLiteral("POST"), QStringLiteral("PUT"),
                                QStringLiteral("DELETE"), QStringLiteral("GET")};
    StandInService service;
    SystemScheduler scheduler;
    std::shared_ptr<ApiConfig> config;
    std::mt19937 rng;
    std::unique_ptr<TasksWindow> windows[2];
    std::vector<QueuedChangeFailure> failures[2];
    int restarts = 0;
    int realtimeStreams = 0;
    std::size_t armed = 0;
    std::ostringstream log;
    QElapsedTimer elapsed;
};

} // namespace quellory::testing
