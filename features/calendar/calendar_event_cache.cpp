#include "features/calendar/calendar_event_cache.h"

#include "core/store/collections/collection_descriptor.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "core/store/local_database.h"
#include "features/preferences/public/preference_scope.h"
#include "platform/json/json.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

QString encodeEvents(const std::vector<GoogleCalendarEvent> &events)
{
    Json list = Json::array();
    for (const GoogleCalendarEvent &event : events)
        list.push_back(toJson(event));
    return dumpJsonString(list);
}

std::vector<GoogleCalendarEvent> decodeEvents(const QString &text)
{
    const Json list = parseJson(text.toStdString());
    if (!list.is_array())
        throw RecordReadError("cached window: not a JSON array");
    std::vector<GoogleCalendarEvent> events;
    for (const Json &item : list)
        events.push_back(fromJson<GoogleCalendarEvent>(item));
    return events;
}

QCoro::Task<> writeWindow(std::shared_ptr<LocalDatabase> database, QString key, QString events)
{
    co_await database->writeCalendarWindow(std::move(key), std::move(events));
}

QCoro::Task<> clearWindows(std::shared_ptr<LocalDatabase> database)
{
    co_await database->clearCalendarWindows();
}

} // namespace

CalendarEventCache::CalendarEventCache(QPointer<EntityCache> store, std::optional<QString> scope)
    : m_store(std::move(store)), m_scope(std::move(scope))
{
}

QString CalendarEventCache::windowKey(const DateTime &start, const DateTime &end)
{
    return QString::number(start.millisecondsSinceEpoch()) + u'_' + QString::number(end.millisecondsSinceEpoch());
}

EntityCache *CalendarEventCache::store() const
{
    return m_store.data();
}

bool CalendarEventCache::isEnabled() const
{
    return m_store && m_scope && !m_scope->isEmpty() && m_store->userId() == m_scope;
}

QCoro::Task<std::optional<std::vector<GoogleCalendarEvent>>> CalendarEventCache::read(DateTime start, DateTime end)
{
    if (!isEnabled())
        co_return std::nullopt;
    try {
        QPointer<EntityCache> store = m_store;
        const auto database = store->databaseForGeneration(store->generation());
        if (!database)
            co_return std::nullopt;
        co_await store->pendingWrites();
        const std::optional<QString> text = co_await database->readCalendarWindow(windowKey(start, end));
        if (!text)
            co_return std::nullopt;
        co_return decodeEvents(*text);
    } catch (...) {
        logLine(QStringLiteral("[CalendarEventCache] read failed: ") + failureText(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<> CalendarEventCache::write(DateTime start, DateTime end, std::vector<GoogleCalendarEvent> events,
                                        quint64 generation)
{
    if (!isEnabled())
        co_return;
    QPointer<EntityCache> store = m_store;
    const QString key = windowKey(start, end);
    QString text = encodeEvents(events);
    store->ensureServerScope();
    co_await store->runGuardedWrite(
        [key, text](std::shared_ptr<LocalDatabase> database) { return writeWindow(std::move(database), key, text); },
        generation);
}

QCoro::Task<> CalendarEventCache::clear()
{
    QPointer<EntityCache> store = m_store;
    if (!store)
        co_return;
    store->ensureServerScope();
    co_await store->runGuardedWrite([](std::shared_ptr<LocalDatabase> database) { return clearWindows(std::move(database)); },
                                    store->generation());
}

const Provider<std::shared_ptr<CalendarEventCache>> calendarEventCacheProvider(
    QStringLiteral("calendarEventCacheProvider"), [](Ref &ref) {
        const CollectionReadContext context = ref.watch(collectionReadContextProvider);
        return std::make_shared<CalendarEventCache>(context.cache, PreferenceScope::resolve(ref));
    });

} // namespace quellory
