/*
 * Runs the scripted entity cache step, then deletes the store's files if it succeeded.
 */
#include "teardown_test_support.h"

#include "core/session/teardown/store_scope_files.h"

namespace quellory::testing {

QCoro::Task<> ScriptedEntityStore::signOutClear()
{
    co_await script.perform(QStringLiteral("entity cache"));
    deleteScope(storeFile);
}

} // namespace quellory::testing
