/*
 * Fetches forecasts and places from the weather service and keeps the forecast in step with the
 * chosen place and unit. A choice is written to the list preferences; the place and unit providers
 * read it back from there, and the forecast notifier, which watches both, builds again. A build
 * may serve the cached entry first while a detached fetch runs, which stores its answer in the
 * cache and then hands it over as new state. The cache is a single preference key, cleared when no
 * place is chosen and at sign-out.
 */
#include "features/tasks/weather/weather_providers.h"

#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/preference_store.h"
#include "features/preferences/public/preference_scope.h"
#include "features/tasks/public/list_preferences.h"
#include "platform/async/detach.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "platform/providers/held_subscription.h"
#include "platform/providers/provider_container.h"

#include <stdexcept>

namespace quellory {

namespace {

const QString kForecastPath = QStringLiteral("/weather/forecast");
const QString kLocationsPath = QStringLiteral("/weather/locations");
const QString kProviderTag = QStringLiteral("[WeatherProvider] ");

QString coordinateText(double value)
{
    // Rounded as stored places are, then padded to two decimals, so 10.5 is sent as "10.50".
    return QString::number(roundCoordinate(value), 'f', 2);
}

void logFailure(const QString &prefix, const std::exception_ptr &error)
{
    logLine(prefix + exceptionMessage(error));
}

QVariant listPreferenceEntry(Ref &ref, const char *key)
{
    // Narrows the watch to one entry of the map instead of the whole map. A missing key gives an
    // invalid QVariant, which isText rejects.
    return ref.watch(select(listPreferencesProvider, [key](const ListPreferenceMap &map) {
        const auto found = map.find(QString::fromLatin1(key));
        return found == map.end() ? QVariant() : found->second;
    }));
}

bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

std::optional<WeatherCacheEntry> readCacheEntry(const PreferenceStore &store)
{
    // An entry that cannot be read or parsed is logged and treated as no entry, so a damaged cache
    // costs only the early display and the fetch still runs.
    try {
        const auto text = store.getString(QString::fromLatin1(kWeatherCacheKey));
        if (!text)
            return std::nullopt;
        return readWeatherCacheEntry(parseJson(*text));
    } catch (...) {
        logFailure(kProviderTag + QStringLiteral("Cache read failed: "), std::current_exception());
        return std::nullopt;
    }
}

// Takes the store by value so the coroutine keeps it alive after the caller has detached the task.
// Errors end in the log here, since no caller awaits the result.
QCoro::Task<> clearCacheLogged(std::shared_ptr<PreferenceStore> store)
{
    try {
        co_await removeWeatherCache(std::move(store));
    } catch (...) {
        logFailure(kProviderTag + QStringLiteral("Cache clear failed: "), std::current_exception());
    }
}

} // namespace

WeatherRepository::WeatherRepository(std::shared_ptr<HttpClient> client, const Clock &clock)
    : m_client(std::move(client)), m_clock(clock)
{
}

QCoro::Task<WeatherSnapshot> WeatherRepository::fetchForecast(WeatherLocation location, WeatherUnit unit,
                                                              CancelToken cancel) const
{
    RequestOptions options;
    options.cancelToken = cancel;
    options.method = HttpMethod::get;
    options.path = kForecastPath;
    options.query = {{QStringLiteral("lat"), coordinateText(location.latitude)},
                     {QStringLiteral("lon"), coordinateText(location.longitude)},
                     {QStringLiteral("unit"), weatherUnitWireValue(unit)}};
    const Response response = co_await sendApiRequest(m_client, std::move(options));
    // A cancelled fetch's owner (and with it the clock) may be gone.
    cancel.throwIfCancelled();
    // A null body becomes an empty object so that the time can be set on it; the reader then fails
    // on the missing "currentTemp".
    Json body = response.json();
    if (body.is_null())
        body = Json::object();
    if (!body.is_object())
        throw std::runtime_error("WeatherSnapshot: not an object");
    // Replaces any "fetchedAt" in the answer, so a forecast's age is measured from the client's
    // clock. It is set in the JSON because readWeatherSnapshot takes the time from there.
    body["fetchedAt"] = toJson(DateTime::fromTimePoint(m_clock.now(), true).toIso8601String());
    WeatherSnapshot snapshot = readWeatherSnapshot(body);
    co_return snapshot;
}

QCoro::Task<std::vector<WeatherLocation>> WeatherRepository::searchLocations(QString query) const
{
    const QString trimmed = query.trimmed();
    std::vector<WeatherLocation> locations;
    if (trimmed.size() < 2)
        co_return locations;
    RequestOptions options;
    options.method = HttpMethod::get;
    options.path = kLocationsPath;
    options.query = {{QStringLiteral("q"), trimmed}};
    const Response response = co_await sendApiRequest(m_client, std::move(options));
    const Json &body = response.json();
    if (body.is_null())
        co_return locations;
    if (!body.is_array())
        throw std::runtime_error("WeatherLocation list: not an array");
    // One unreadable item throws and fails the whole search; no partial list is returned.
    for (const Json &item : body)
        locations.push_back(readWeatherLocation(item));
    co_return locations;
}

const Provider<std::shared_ptr<WeatherRepository>> weatherRepositoryProvider(
    QStringLiteral("weatherRepositoryProvider"),
    [](Ref &ref) {
        return std::make_shared<WeatherRepository>(ref.watch(apiClientProvider), ref.scheduler().clock());
    },
    KeepAlive::yes);

const Provider<std::optional<WeatherLocation>> weatherLocationProvider(
    QStringLiteral("weatherLocationProvider"),
    [](Ref &ref) -> std::optional<WeatherLocation> {
        const QVariant entry = listPreferenceEntry(ref, kWeatherLocationKey);
        // chooseWeatherLocation stores an empty text when the place is cleared, so empty means no
        // place and is not logged as corrupt.
        if (!isText(entry) || entry.toString().isEmpty())
            return std::nullopt;
        try {
            return readWeatherLocation(parseJson(entry.toString()));
        } catch (...) {
            logFailure(QStringLiteral("[WeatherPreferences] Corrupt location JSON: "),
                       std::current_exception());
            return std::nullopt;
        }
    },
    KeepAlive::yes);

const Provider<WeatherUnit> weatherUnitProvider(
    QStringLiteral("weatherUnitProvider"),
    [](Ref &ref) {
        const QVariant entry = listPreferenceEntry(ref, kWeatherUnitKey);
        // Without a stored text the unit follows the locale, through the fallback in
        // weatherUnitFromName.
        return weatherUnitFromName(isText(entry) ? std::optional<QString>(entry.toString()) : std::nullopt);
    },
    KeepAlive::yes);

// One build's request: what it asks for, what it served from the cache, and where its result goes.
struct WeatherForecastNotifier::Run {
    std::shared_ptr<WeatherRepository> repository;
    std::shared_ptr<PreferenceStore> store;
    WeatherLocation location;
    WeatherUnit unit = WeatherUnit::celsius;
    // Kept so that a failed fetch can go on showing what the build already served.
    std::optional<WeatherSnapshot> servedFromCache;
    // Cancelled when the build is superseded or the provider goes.
    CancelSource cancel;
    // Holds the state of a fetch that ends while build is still running, before `deliver` is set;
    // build then returns it directly.
    std::optional<State> result;
    std::function<void(State)> deliver;

    void finish(State state)
    {
        if (deliver)
            deliver(std::move(state));
        else
            result = std::move(state);
    }
};

// Starts one fetch per build and returns what can be shown at once: the fetch's own result if it
// is already there, else the fresh cached snapshot, else loading. Without a place it fetches
// nothing and drops the cache.
WeatherForecastNotifier::State WeatherForecastNotifier::build(Ref &ref)
{
    const auto location = ref.watch(weatherLocationProvider);
    const WeatherUnit unit = ref.watch(weatherUnitProvider);
    auto store = preferencesStoreOrNull(ref, QStringLiteral("WeatherProvider"));
    if (!location) {
        if (store)
            detach(clearCacheLogged(std::move(store)), QStringLiteral("WeatherProvider"));
        return State::data(std::nullopt);
    }
    auto run = std::make_shared<Run>();
    // Taken with read, unlike the place and the unit, which are watched because a change of either
    // must start a new build.
    run->repository = ref.read(weatherRepositoryProvider);
    run->store = store;
    run->location = *location;
    run->unit = unit;
    if (store) {
        const auto cached = readCacheEntry(*store);
        const DateTime now = DateTime::fromTimePoint(ref.scheduler().now(), true);
        // The entry counts only for the same place and unit. Both places have passed through
        // readWeatherLocation, so their coordinates are rounded alike before they are compared.
        if (cached && cached->location == *location && cached->unit == unit &&
            isWeatherSnapshotFresh(cached->snapshot, now))
            run->servedFromCache = cached->snapshot;
    }
    ref.onDispose([cancel = run->cancel]() mutable { cancel.cancel(); });
    // A QCoro task starts running at the call and goes on to its first suspension, so the fetch
    // can already have finished when detach returns. That is why `result` is checked before
    // `deliver` is set.
    detach(fetchAndCache(run), QStringLiteral("WeatherProvider"));
    if (run->result)
        return *run->result;
    // The run belongs to the coroutine and can outlive the notifier, so the token is tested before
    // `this` is used.
    run->deliver = [this, alive = ref.aliveToken()](State state) {
        if (alive)
            setState(std::move(state));
    };
    return run->servedFromCache ? State::data(run->servedFromCache) : State::loading();
}

// Static, so the suspended coroutine holds the run but not the notifier; the way back is
// run->finish.
QCoro::Task<> WeatherForecastNotifier::fetchAndCache(std::shared_ptr<Run> run)
{
    std::optional<WeatherSnapshot> fetched;
    try {
        fetched = co_await run->repository->fetchForecast(run->location, run->unit, run->cancel.token());
    } catch (...) {
        if (!run->cancel.isCancelled())
            logFailure(kProviderTag + QStringLiteral("Forecast fetch failed: "), std::current_exception());
    }
    // A cancelled run neither writes the cache nor reports a state, even if its answer arrived;
    // otherwise an old place could overwrite the entry of a newer build.
    if (run->cancel.isCancelled())
        co_return;
    if (!fetched) {
        // Ends loading without an error state: the cached snapshot stays, or the state becomes
        // data that holds nothing.
        run->finish(State::data(run->servedFromCache));
        co_return;
    }
    if (run->store) {
        // Stored with the place and unit that were asked for, which a later build compares with
        // the current choice.
        const QString entry = dumpJsonString(weatherCacheEntryJson({*fetched, run->location, run->unit}));
        try {
            // The write is awaited before the forecast is handed over, and a failed write is only
            // logged, so the forecast is still shown.
            co_await run->store->setValue(QString::fromLatin1(kWeatherCacheKey), entry);
        } catch (...) {
            logFailure(kProviderTag + QStringLiteral("Cache write failed: "), std::current_exception());
        }
    }
    run->finish(State::data(std::move(fetched)));
}

void WeatherForecastNotifier::refreshIfStale()
{
    if (!ref().read(weatherLocationProvider))
        return;
    const State &current = state();
    if (current.isLoading())
        return;
    // Data that holds no snapshot, as after a failed fetch, skips the age check and fetches again.
    if (const auto *snapshot = current.valueOrNull(); snapshot && *snapshot) {
        const DateTime now = DateTime::fromTimePoint(ref().scheduler().now(), true);
        if (now - (*snapshot)->fetchedAt.toUtc() < kWeatherResumeRefreshAfter)
            return;
    }
    // Building again goes through the cache, so a forecast 40 minutes old can stay visible while
    // the new one is fetched.
    ref().invalidateSelf();
}

const NotifierProvider<WeatherForecastNotifier>
    weatherForecastProvider(QStringLiteral("weatherForecastProvider"), KeepAlive::yes);

WeatherLocationSearch::WeatherLocationSearch(std::shared_ptr<WeatherRepository> repository)
    : m_repository(std::move(repository))
{
}

QCoro::Task<std::vector<WeatherLocation>> WeatherLocationSearch::search(QString query) const
{
    return m_repository->searchLocations(std::move(query));
}

const Provider<std::shared_ptr<WeatherLocationSearch>>
    weatherLocationSearchProvider(QStringLiteral("weatherLocationSearchProvider"), [](Ref &ref) {
        return std::make_shared<WeatherLocationSearch>(ref.watch(weatherRepositoryProvider));
    });

// Only starts the write and does not wait for it. Choosing no place writes an empty text, and the
// forecast's next build then clears the cache.
void chooseWeatherLocation(ProviderContainer &container, const std::optional<WeatherLocation> &location)
{
    const QString text = location ? dumpJsonString(weatherLocationJson(*location)) : QString();
    detach(container.notifier(listPreferencesProvider).set(QString::fromLatin1(kWeatherLocationKey), text),
           QStringLiteral("WeatherPreferences"));
}

void chooseWeatherUnit(ProviderContainer &container, WeatherUnit unit)
{
    // The list preferences skip a value they already hold.
    detach(container.notifier(listPreferencesProvider)
               .set(QString::fromLatin1(kWeatherUnitKey), weatherUnitWireValue(unit)),
           QStringLiteral("WeatherPreferences"));
}

QCoro::Task<> removeWeatherCache(std::shared_ptr<PreferenceStore> store)
{
    // A null store or an absent key makes this a no-op.
    if (store && store->contains(QString::fromLatin1(kWeatherCacheKey)))
        co_await store->removeKey(QString::fromLatin1(kWeatherCacheKey));
}

// The listener keeps a reference to `container`, which must outlive the returned subscription.
std::shared_ptr<void> clearWeatherCacheAtSignOut(ProviderContainer &container)
{
    return holdSubscription(
        container.listen(select(authStateProvider, signedInPreferenceUser),
                         [&container](const std::optional<std::optional<QString>> &previous,
                                      const std::optional<QString> &user) {
                             // Goes on only when a known user becomes none. A first call without a
                             // previous value, a change from none to none and any change that ends
                             // with a user all return here.
                             if (user || !previous || !*previous)
                                 return;
                             std::shared_ptr<PreferenceStore> store;
                             try {
                                 store = container.read(sharedPreferencesProvider);
                             } catch (...) {
                                 // If the store cannot be read there is nothing to remove from, so
                                 // the sign-out goes on without an error.
                                 return;
                             }
                             detach(clearCacheLogged(std::move(store)), QStringLiteral("WeatherProvider"));
                         }));
}

} // namespace quellory
