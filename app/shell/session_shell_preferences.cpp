/*
 * Awaits the five panel keys one after another into an in-memory copy, and from then on answers
 * value() from that copy. A read that throws is parked under its key until value() rethrows it or
 * setValue() replaces it. Writes change memory first and then run as detached coroutines, so
 * callers do not wait for the store.
 */
#include "app/shell/session_shell_preferences.h"

#include "core/session/local_preferences.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

// The log line of a failed write, as the panel state words it for a failed synchronous one.
QString writeFailureLine(const QString &key)
{
    if (key == QLatin1String(kSidebarCollapsedKey))
        return QStringLiteral("[Sidebar] Collapsed-state write failed: ");
    if (key == QLatin1String(kDetailPanelVisibleKey))
        return QStringLiteral("[DetailPanel] Visibility write failed: ");
    if (key == QLatin1String(kAiDockOpenKey))
        return QStringLiteral("[AiPanel] Open-state write failed: ");
    return QStringLiteral("[PanelLayout] Width write failed: ");
}

// Takes its arguments by value because the coroutine outlives the call that started it, and its
// frame has to own them across the suspension.
QCoro::Task<> writeThrough(std::shared_ptr<LocalPreferences> store, QString key, QVariant value)
{
    try {
        co_await store->set(key, std::move(value));
    } catch (...) {
        logLine(writeFailureLine(key) + exceptionMessage(std::current_exception()));
    }
}

} // namespace

QCoro::Task<std::shared_ptr<SessionShellPreferences>>
SessionShellPreferences::load(std::shared_ptr<LocalPreferences> store)
{
    std::shared_ptr<SessionShellPreferences> loaded(new SessionShellPreferences(store));
    // With no store, later setValue() calls change memory alone.
    if (!store)
        co_return loaded;
    for (const char *key :
         {kSidebarCollapsedKey, kDetailPanelVisibleKey, kAiDockOpenKey, kDetailPanelWidthKey, kAiChatWidthKey}) {
        const QString name = QString::fromLatin1(key);
        try {
            if (const auto stored = co_await store->get(name))
                loaded->m_loaded.setValue(name, *stored);
        } catch (...) {
            // Caught inside the loop, so one failing key does not stop the remaining reads.
            loaded->m_readFailures[name] = std::current_exception();
        }
    }
    co_return loaded;
}

std::optional<QVariant> SessionShellPreferences::value(const QString &key) const
{
    if (const auto failed = m_readFailures.find(key); failed != m_readFailures.end())
        std::rethrow_exception(failed->second);
    return m_loaded.value(key);
}

void SessionShellPreferences::setValue(const QString &key, const QVariant &value)
{
    m_loaded.setValue(key, value);
    // Without this, value() would go on rethrowing the old read error instead of returning the new
    // value.
    m_readFailures.erase(key);
    if (m_store)
        detach(writeThrough(m_store, key, value), QStringLiteral("PanelLayout.store ") + key);
}

} // namespace quellory
