#pragma once

// Ada's heavy account served by a stand-in service in a process of its own, so that what a window
// benchmark measures is the window's work alone: a service in the window's process answers on the
// window's own thread, and its answers (every row of a list, as JSON) would count as the screen's.
// The benchmark program is its own service: started with "--serve-account TASKS", it serves and
// does nothing else.

#include "tools/stand-in-service/heavy_account.h"

#include <QProcess>
#include <QUrl>

#include <chrono>
#include <optional>

namespace quellory::testing {
struct ServiceWindow;
}

namespace quellory::bench {

// The heavy account's size scaled to `tasks` tasks, its other counts alike.
HeavyAccountSize heavyAccountSize(int tasks);

// The service process's main: Ada's account of `tasks` tasks (none for 0) on a stand-in service,
// until this process is stopped or the process that started it ends. Prints "serving URL" once it
// listens.
int serveHeavyAccount(int tasks);

// Waits, at most `limit`, until the signed-in window's first download of the tasks has come in whole,
// then prints "cached tasks N of M": the tasks its cache holds of the `accountTasks` the account
// has, and how long that took. True when all of them are in.
bool awaitCachedTasks(testing::ServiceWindow &window, int accountTasks,
                      std::chrono::seconds limit = std::chrono::minutes(10));

// Boots the window, signs Ada in, gives the window 1280×800 and waits for the account's tasks to be
// cached (awaitCachedTasks). False, with a line on the error stream, when the sign-in failed.
bool signInOverHeavyAccount(testing::ServiceWindow &window, int accountTasks);

// Starts this program as the account's service in `service`; its address, or none when it did not
// come up.
std::optional<QUrl> startHeavyAccountService(QProcess &service, int tasks);

} // namespace quellory::bench
