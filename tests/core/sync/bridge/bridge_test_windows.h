#pragma once

// Windows of one process over a real bus, and a started sync service over fakes in virtual time.
#include "core/sync/connectivity/connectivity_service.h"
#include "core/sync/service/sync_service.h"
#include "platform/async/scheduler.h"
#include "platform/channels/window_bus.h"
#include "tests/support/run_task.h"
#include "tests/core/sync/fake_connectivity_probe.h"

#include <QCoreApplication>
#include <QStringList>

#include <memory>

namespace quellory::testing {

inline const QString kMain = QStringLiteral("main");
inline const QString kPopOut = QStringLiteral("pop-out-1");

// Lets queued bus deliveries and the scheduler's microtasks run.
inline void settle(VirtualScheduler &scheduler)
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        scheduler.runMicrotasks();
    }
}

// Counts replays: each sync cycle starts with one.
class CountingOutbox final : public SyncOutbox {
public:
    int replays = 0;
    QCoro::Task<> replay(ReplayWait) override
    {
        ++replays;
        co_return;
    }
    std::map<QString, QString> pendingAreaMoves() const override { return {}; }
};

struct StartedSyncService {
    VirtualScheduler scheduler;
    std::shared_ptr<FakeProbe> probe = std::make_shared<FakeProbe>();
    std::shared_ptr<ConnectivityService> connectivity =
        std::make_shared<ConnectivityService>(probe, scheduler);
    std::shared_ptr<CountingOutbox> outbox = std::make_shared<CountingOutbox>();
    SyncService service{scheduler};

    void start()
    {
        runToEnd(connectivity->init());
        SyncContext context;
        context.connectivity = connectivity;
        context.outbox = outbox;
        service.attach(context);
        settle(scheduler);
    }
};

} // namespace quellory::testing
