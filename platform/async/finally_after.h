#pragma once

#include <QCoro/QCoroTask>

#include <functional>

namespace quellory {

// Awaits `task`, then runs `after` whether it succeeded or failed, and passes its failure on: a busy
// flag that clears itself once a load ends, done or not.
QCoro::Task<> finallyAfter(QCoro::Task<> task, std::function<void()> after);

} // namespace quellory
