#pragma once

// Ada's heavy account served by a stand-in service in a process of its own, so that what a window
// benchmark measures is the window's work alone: a service in the window's process answers on the
// window's own thread, and its answers (every row of a list, as JSON) would count as the screen's.
// The benchmark program is its own service: started with "--serve-account TASKS", it serves and
// does nothing else.

#include "tools/stand-in-service/heavy_account.h"

#include <QProcess>
#include <QUrl>

#include <optional>

namespace quellory::bench {

// The heavy account's size scaled to `tasks` tasks, its other counts alike.
HeavyAccountSize heavyAccountSize(int tasks);

// The service process's main: Ada's account of `tasks` tasks (none for 0) on a stand-in service,
// until this process is stopped or the process that started it ends. Prints "serving URL" once it
// listens.
int serveHeavyAccount(int tasks);

// Starts this program as the account's service in `service`; its address, or none when it did not
// come up.
std::optional<QUrl> startHeavyAccountService(QProcess &service, int tasks);

} // namespace quellory::bench
