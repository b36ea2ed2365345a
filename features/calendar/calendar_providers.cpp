#include "features/calendar/calendar_providers.h"

#include "core/api/api_error.h"
#include "core/store/collections/collection_descriptor.h"
#include "core/store/entity_cache.h"
#include "features/calendar/calendar_event_cache.h"
#include "features/calendar/google_calendar_repository.h"
#include "features/reminders/public/event_reminders.h"
#include "features/tasks/public/calendar_day_providers.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

#include <algorithm>

namespace quellory {

namespace {

QCoro::Task<GoogleAccountsResult> fetchAccountsResult(Ref ref)
{
    const auto repository = ref.watch(googleCalendarEventsRepositoryProvider);
    GoogleAccountsResult result;
    try {
        result.accounts = co_await repository->listAccounts();
    } catch (...) {
        result.error = std::current_exception();
        logLine(QStringLiteral("[GoogleAccounts] Failed to fetch accounts: ") + failureText(result.error));
    }
    co_return result;
}

QCoro::Task<GoogleSyncStatus> fetchSyncStatus(Ref ref)
{
    const GoogleAccountsResult result = co_await ref.watchFuture(googleAccountsResultProvider);
    co_return syncStatusOf(result);
}

QCoro::Task<std::vector<GoogleAccount>> connectedAccounts(Ref ref)
{
    const GoogleAccountsResult result = co_await ref.watchFuture(googleAccountsResultProvider);
    co_return result.accounts;
}

QCoro::Task<std::vector<GoogleAccount>> settingsAccounts(Ref ref)
{
    const auto repository = ref.watch(googleCalendarRepositoryProvider);
    try {
        std::vector<GoogleAccount> accounts = co_await repository->listAccounts();
        co_return accounts;
    } catch (...) {
        logLine(QStringLiteral("[GoogleCalendarSettingsAccounts] Failed to fetch accounts: ") +
                failureText(std::current_exception()));
    }
    co_return std::vector<GoogleAccount>{};
}

QCoro::Task<std::vector<GoogleCalendar>> calendarsList(Ref ref)
{
    const auto repository = ref.watch(googleCalendarEventsRepositoryProvider);
    try {
        std::vector<GoogleCalendar> calendars = co_await repository->listCalendars();
        co_return calendars;
    } catch (...) {
        logLine(QStringLiteral("[GoogleCalendarsList] Failed to fetch calendars: ") +
                failureText(std::current_exception()));
    }
    co_return std::vector<GoogleCalendar>{};
}

// Cached copy first, then the fetched one; see googleCalendarEventsProvider.
QCoro::Task<> runWindow(Stream<CalendarEvents> stream, ProviderAliveToken alive, std::shared_ptr<CalendarEventCache> cache,
                        quint64 generation, ProviderFuture<bool> connected,
                        std::shared_ptr<GoogleCalendarEventsRepository> repository, EventWindow window)
{
    const auto live = [&] { return alive.isAlive() && !stream.isClosed(); };
    const std::optional<CalendarEvents> cached = co_await cache->read(window.start, window.end);
    if (!live())
        co_return;
    if (cached)
        stream.add(*cached);
    bool isConnected = false;
    try {
        isConnected = co_await connected;
    } catch (...) {
        isConnected = false;
    }
    if (!live())
        co_return;
    if (!isConnected) {
        if (!cached)
            stream.add(CalendarEvents{});
        co_return;
    }
    std::exception_ptr failure;
    try {
        CalendarEvents fetched = co_await repository->fetchWindow(window.start, window.end);
        co_await cache->write(window.start, window.end, fetched, generation);
        if (live())
            stream.add(fetched);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !live())
        co_return;
    if (cached)
        logLine(QStringLiteral("[GoogleCalendarEvents] Refresh failed; serving cached: ") + failureText(failure));
    else
        stream.addError(failure);
}

Stream<CalendarEvents> watchWindow(Ref &ref, const EventWindow &window)
{
    Stream<CalendarEvents> stream;
    auto cache = ref.watch(calendarEventCacheProvider);
    // The store's generation before any wait: a write for an earlier user never lands in the next one's.
    const quint64 generation = cache->store() ? cache->store()->generation() : 0;
    auto connected = ref.watchFuture(googleCalendarConnectedProvider);
    auto repository = ref.watch(googleCalendarEventsRepositoryProvider);
    ref.onDispose([stream] { stream.close(); });
    // After the build, so the element listens before the first value arrives.
    ref.scheduler().microtask([stream, alive = ref.aliveToken(), cache, generation, connected, repository, window] {
        if (alive.isAlive())
            detach(runWindow(stream, alive, cache, generation, connected, repository, window),
                   QStringLiteral("GoogleCalendarEvents"));
    });
    return stream;
}

QCoro::Task<CalendarEvents> eventsOfDays(Ref ref, int fromToday, int days, QString tag)
{
    const QDate today = ref.watch(todayAnchorProvider);
    try {
        CalendarEvents events =
            co_await ref.watchFuture(googleCalendarEventsProvider(localDaysWindow(today.addDays(fromToday), days)));
        co_return events;
    } catch (...) {
        logLine(QStringLiteral("[") + tag + QStringLiteral("] Failed to fetch events: ") +
                failureText(std::current_exception()));
    }
    co_return CalendarEvents{};
}

QCoro::Task<std::map<QDate, CalendarEvents>> upcomingByDay(Ref ref)
{
    const QDate today = ref.watch(todayAnchorProvider);
    try {
        const CalendarEvents events = co_await ref.watchFuture(googleCalendarEventsProvider(localDaysWindow(today, 7)));
        co_return daysWithin(groupEventsByDay(events), today, 7);
    } catch (...) {
        logLine(QStringLiteral("[UpcomingEvents] Failed to fetch events: ") + failureText(std::current_exception()));
    }
    co_return std::map<QDate, CalendarEvents>{};
}

QCoro::Task<CalendarEvents> eventsBetween(ProviderContainer *container, QDate from, QDate to)
{
    CalendarEvents events =
        co_await container->readFuture(googleCalendarEventsProvider(localDaysWindow(from, int(from.daysTo(to)))));
    co_return events;
}

DateTime localMidnight(QDate day)
{
    return DateTime::local(day.year(), day.month(), day.day());
}

} // namespace

bool EventWindow::operator==(const EventWindow &other) const
{
    return start.isAtSameMomentAs(other.start) && start.isUtc() == other.start.isUtc() &&
           end.isAtSameMomentAs(other.end) && end.isUtc() == other.end.isUtc();
}

std::size_t hashValue(const EventWindow &window)
{
    return std::hash<std::int64_t>()(window.start.microsecondsSinceEpoch()) * 31 +
           std::hash<std::int64_t>()(window.end.microsecondsSinceEpoch()) + (window.start.isUtc() ? 1 : 0);
}

QString providerArgText(const EventWindow &window)
{
    return window.start.toIso8601String() + u'/' + window.end.toIso8601String();
}

EventWindow localDaysWindow(QDate first, int days)
{
    return EventWindow{localMidnight(first), localMidnight(first.addDays(days))};
}

GoogleSyncStatus syncStatusOf(const GoogleAccountsResult &result)
{
    if (result.error) {
        try {
            std::rethrow_exception(result.error);
        } catch (const ApiError &error) {
            if (error.isNetworkFailure || error.isCircuitOpen)
                return GoogleSyncStatus{GoogleSyncState::offline, std::nullopt};
        } catch (...) {
        }
        return GoogleSyncStatus{GoogleSyncState::failed, std::nullopt};
    }
    if (result.accounts.empty())
        return GoogleSyncStatus{GoogleSyncState::notConnected, std::nullopt};
    const auto reauth = std::ranges::find_if(result.accounts, &GoogleAccount::needsReauth);
    if (reauth != result.accounts.end())
        return GoogleSyncStatus{GoogleSyncState::needsReauth, reauth->email};
    return GoogleSyncStatus{GoogleSyncState::ok, std::nullopt};
}

QCoro::Task<bool> isGoogleCalendarConnected(Ref ref)
{
    try {
        const std::vector<GoogleAccount> accounts = co_await ref.watchFuture(googleCalendarAccountsProvider);
        co_return !accounts.empty();
    } catch (...) {
        logLine(QStringLiteral("[GoogleCalendarConnected] Failed to check connection: ") +
                failureText(std::current_exception()));
    }
    co_return false;
}

const FutureProvider<GoogleAccountsResult> googleAccountsResultProvider(QStringLiteral("googleAccountsResultProvider"),
                                                                        [](Ref &ref) { return fetchAccountsResult(ref); });
const FutureProvider<GoogleSyncStatus> googleSyncStatusProvider(QStringLiteral("googleSyncStatusProvider"),
                                                                [](Ref &ref) { return fetchSyncStatus(ref); });
const FutureProvider<std::vector<GoogleAccount>>
    googleCalendarAccountsProvider(QStringLiteral("googleCalendarAccountsProvider"),
                                   [](Ref &ref) { return connectedAccounts(ref); });
const FutureProvider<std::vector<GoogleAccount>>
    googleCalendarSettingsAccountsProvider(QStringLiteral("googleCalendarSettingsAccountsProvider"),
                                           [](Ref &ref) { return settingsAccounts(ref); });
const FutureProvider<std::vector<GoogleCalendar>>
    googleCalendarsListProvider(QStringLiteral("googleCalendarsListProvider"),
                                [](Ref &ref) { return calendarsList(ref); });

const CalendarPreference *preferenceFor(const std::vector<CalendarPreference> &preferences, const QString &accountId,
                                        const QString &calendarId)
{
    const auto found = std::ranges::find_if(preferences, [&](const CalendarPreference &preference) {
        return preference.accountId == accountId && preference.calendarId == calendarId;
    });
    return found == preferences.end() ? nullptr : &*found;
}

AsyncValue<std::vector<CalendarPreference>> CalendarPreferences::build(Ref &ref)
{
    auto repository = ref.watch(googleCalendarEventsRepositoryProvider);
    ref.scheduler().microtask([this, alive = ref.aliveToken(), repository] {
        if (alive.isAlive())
            detach(load(this, alive, repository), QStringLiteral("CalendarPreferences"));
    });
    return AsyncValue<std::vector<CalendarPreference>>::loading();
}

QCoro::Task<> CalendarPreferences::load(CalendarPreferences *self, ProviderAliveToken alive,
                                        std::shared_ptr<GoogleCalendarEventsRepository> repository)
{
    AsyncValue<std::vector<CalendarPreference>> loaded;
    try {
        loaded = AsyncValue<std::vector<CalendarPreference>>::data(co_await repository->listPreferences());
    } catch (...) {
        loaded = AsyncValue<std::vector<CalendarPreference>>::fromError(std::current_exception());
    }
    if (alive.isAlive())
        self->setState(std::move(loaded));
}

std::vector<CalendarPreference> CalendarPreferences::current() const
{
    const auto *list = state().valueOrNull();
    return list ? *list : std::vector<CalendarPreference>{};
}

QCoro::Task<> CalendarPreferences::toggleVisibility(QString accountId, QString calendarId)
{
    const std::vector<CalendarPreference> list = current();
    const CalendarPreference *existing = preferenceFor(list, accountId, calendarId);
    co_await write(CalendarPreference{accountId, calendarId, !(existing ? existing->visible : true),
                                      existing ? existing->color : std::nullopt});
}

QCoro::Task<> CalendarPreferences::setColor(QString accountId, QString calendarId, std::optional<QString> color)
{
    const std::vector<CalendarPreference> list = current();
    const CalendarPreference *existing = preferenceFor(list, accountId, calendarId);
    co_await write(CalendarPreference{accountId, calendarId, existing ? existing->visible : true, std::move(color)});
}

QCoro::Task<> CalendarPreferences::write(CalendarPreference preference)
{
    const AsyncValue<std::vector<CalendarPreference>> before = state();
    std::vector<CalendarPreference> list = current();
    const auto same = std::ranges::find_if(list, [&](const CalendarPreference &existing) {
        return existing.accountId == preference.accountId && existing.calendarId == preference.calendarId;
    });
    if (same != list.end())
        *same = preference;
    else
        list.push_back(preference);
    setState(AsyncValue<std::vector<CalendarPreference>>::data(std::move(list)));
    const auto repository = ref().read(googleCalendarEventsRepositoryProvider);
    const ProviderAliveToken alive = aliveToken();
    std::exception_ptr failure;
    try {
        co_await repository->savePreference(preference);
    } catch (...) {
        failure = std::current_exception();
    }
    // Kept in the outbox: the change stays and is delivered later.
    if (!failure || ApiError::isOfflineQueued(failure))
        co_return;
    logLine(QStringLiteral("[CalendarPreferences] Failed to update preference: ") + failureText(failure));
    if (alive.isAlive())
        setState(before);
    std::rethrow_exception(failure);
}

const NotifierProvider<CalendarPreferences> calendarPreferencesProvider(QStringLiteral("calendarPreferencesProvider"),
                                                                        KeepAlive::yes);

const StreamProviderFamily<CalendarEvents, EventWindow>
    googleCalendarEventsProvider(QStringLiteral("googleCalendarEventsProvider"), watchWindow);

QCoro::Task<CalendarEvents> todayEvents(Ref ref)
{
    return eventsOfDays(ref, 0, 1, QStringLiteral("TodayEvents"));
}

QCoro::Task<CalendarEvents> tomorrowEvents(Ref ref)
{
    return eventsOfDays(ref, 1, 1, QStringLiteral("TomorrowEvents"));
}

const FutureProvider<std::map<QDate, CalendarEvents>>
    upcomingEventsByDayProvider(QStringLiteral("upcomingEventsByDayProvider"), [](Ref &ref) { return upcomingByDay(ref); });

std::map<QDate, CalendarEvents> daysWithin(std::map<QDate, CalendarEvents> byDay, QDate first, int days)
{
    const QDate last = first.addDays(days);
    std::erase_if(byDay, [&](const auto &entry) { return entry.first < first || entry.first >= last; });
    return byDay;
}

void refreshCalendarConnections(ProviderContainer &container)
{
    container.invalidate(googleAccountsResultProvider);
    container.invalidate(googleSyncStatusProvider);
    container.invalidate(googleCalendarAccountsProvider);
}

std::vector<Override> calendarSeamOverrides()
{
    std::vector<Override> overrides;
    overrides.push_back(googleCalendarConnectedProvider.overrideWith([](Ref &ref) { return isGoogleCalendarConnected(ref); }));
    overrides.push_back(todayEventsProvider.overrideWith([](Ref &ref) { return todayEvents(ref); }));
    overrides.push_back(tomorrowEventsProvider.overrideWith([](Ref &ref) { return tomorrowEvents(ref); }));
    overrides.push_back(upcomingEventsProvider.overrideWith([](Ref &ref) {
        const auto byDay = ref.watch(upcomingEventsByDayProvider);
        const auto *value = byDay.valueOrNull();
        return value ? *value : std::map<QDate, CalendarEvents>{};
    }));
    overrides.push_back(weekEventsProvider.overrideWith([](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return WeekEventsFetch([container](QDate from, QDate to) { return eventsBetween(container, from, to); });
    }));
    return overrides;
}

} // namespace quellory
