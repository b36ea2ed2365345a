#pragma once

#include <QLoggingCategory>

// Diagnostics categories. Debug output is off unless enabled by rules such as
// QT_LOGGING_RULES="quellory.sync.debug=true"; info and above are on.
//   header: QUELLORY_DECLARE_LOGGING_CATEGORY(lcHabits)
//   source: QUELLORY_LOGGING_CATEGORY(lcHabits, "quellory.habits")
#define QUELLORY_DECLARE_LOGGING_CATEGORY(name) Q_DECLARE_LOGGING_CATEGORY(name)
#define QUELLORY_LOGGING_CATEGORY(name, id) Q_LOGGING_CATEGORY(name, id, QtInfoMsg)

namespace quellory {

QUELLORY_DECLARE_LOGGING_CATEGORY(lcApp)  // "quellory.app": start-up, windows, shutdown
QUELLORY_DECLARE_LOGGING_CATEGORY(lcNet)  // "quellory.net": HTTP and the realtime stream
QUELLORY_DECLARE_LOGGING_CATEGORY(lcSync) // "quellory.sync": change feed and offline queue
QUELLORY_DECLARE_LOGGING_CATEGORY(lcDb)   // "quellory.db": the local database
QUELLORY_DECLARE_LOGGING_CATEGORY(lcUi)   // "quellory.ui": screens and QML

} // namespace quellory
