#pragma once

// A wired main window of the task features signed in against the stand-in service on 127.0.0.1,
// for the benchmarks that measure a whole task change, and the median of their repetitions.

#include "tests/features/tasks/integration/tasks_window.h"

#include "tools/stand-in-service/stand_in_service.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace quellory::testing {

// The median of the per-repetition times, in microseconds.
inline double medianMicros(std::vector<qint64> nanos)
{
    if (nanos.empty())
        return 0;
    std::nth_element(nanos.begin(), nanos.begin() + nanos.size() / 2, nanos.end());
    return double(nanos[nanos.size() / 2]) / 1000.0;
}

struct StandInBenchWindow {
    // A new account each time, its first sync done and the window mounted.
    StandInBenchWindow()
    {
        service.start();
        config = std::make_shared<ApiConfig>(ApiConfig::Dependencies{}, service.baseUrl().toString());
        window = std::make_unique<TasksWindow>(scheduler, config, QStringLiteral("bench"));
        runToEnd(window->auth().registerAccount(QStringLiteral("bench%1@example.com").arg(++s_accounts),
                                                QStringLiteral("correct horse"), QStringLiteral("Ada")));
        spinUntil([&] { return window->sync()->completedCycles() >= 1; }, std::chrono::seconds(5));
        window->mount();
    }
    ~StandInBenchWindow()
    {
        window.reset();
        service.stop();
    }
    // After seeding through the service: the window syncs and reloads its task list.
    void reload()
    {
        runToEnd(window->sync()->syncNowForced());
        runToEnd(window->container().notifier(tasksProvider).refresh());
    }

    static inline int s_accounts = 0;
    StandInService service;
    SystemScheduler scheduler;
    std::shared_ptr<ApiConfig> config;
    std::unique_ptr<TasksWindow> window;
};

} // namespace quellory::testing
