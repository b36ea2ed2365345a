/*
 * Defines the categories that Qt's logging macros filter by, each enabled from info level up.
 */
#include "platform/log/log_categories.h"

namespace quellory {

QUELLORY_LOGGING_CATEGORY(lcApp, "quellory.app")
QUELLORY_LOGGING_CATEGORY(lcNet, "quellory.net")
QUELLORY_LOGGING_CATEGORY(lcSync, "quellory.sync")
QUELLORY_LOGGING_CATEGORY(lcDb, "quellory.db")
QUELLORY_LOGGING_CATEGORY(lcUi, "quellory.ui")

} // namespace quellory
