#pragma once

#include "platform/router/router.h"

#include <memory>

namespace quellory::testing {

// A router over the application's route table, without redirects, starting at `initial`.
std::shared_ptr<Router> makeAppRouter(const QString &initial = QStringLiteral("/tasks/today"));

} // namespace quellory::testing
