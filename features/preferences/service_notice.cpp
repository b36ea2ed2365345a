/*
 * Shows a service notice from a local cache at once and refreshes it in the background, after each
 * build and whenever the app resumes. m_cached and m_dismissed are the only inputs to
 * visibleNotice(), which decides what the state holds; refresh(), dismiss() and the end timer
 * change or wait on those inputs and then publish its result. Both values are also written to the
 * preference store, so the next build starts from them.
 */
#include "features/preferences/service_notice.h"

#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_task.h"
#include "features/preferences/public/preference_scope.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "platform/async/detach.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

const QString kCacheKey = QString::fromLatin1(kServiceNoticeCacheKey);
const QString kDismissedKey = QString::fromLatin1(kServiceNoticeDismissedKey);

std::optional<ServiceNotice> noticeOf(const Response &response)
{
    const Json body = response.json();
    return decodeApiObject(
        body,
        [](const Json &object) -> std::optional<ServiceNotice> {
            // An absent or null "notice" is a valid answer meaning there is none, and refresh()
            // then clears the cache. A malformed one goes through decodeApiObject() instead.
            if (!object.contains("notice") || object["notice"].is_null())
                return std::nullopt;
            return decodeApiObject(object["notice"], [](const Json &notice) { return fromJson<ServiceNotice>(notice); },
                                   QStringLiteral("service notice"));
        },
        QStringLiteral("service notice"));
}

QCoro::Task<std::optional<ServiceNotice>> sendGet(std::shared_ptr<HttpClient> client)
{
    const Response response = co_await client->get(QString::fromLatin1(kServiceNoticePath));
    co_return noticeOf(response);
}

// The cached notice; an unreadable one is dropped from the store.
std::optional<ServiceNotice> readCachedServiceNotice(PreferenceStore &store)
{
    std::optional<QString> text;
    try {
        text = store.getString(kCacheKey);
        if (!text)
            return std::nullopt;
        const Json object = parseJson(*text);
        if (!object.is_object())
            throw std::invalid_argument("the cached notice is not a JSON object");
        return fromJson<ServiceNotice>(object);
    } catch (...) {
        logLine(QStringLiteral("[ServiceNotice] dropping unreadable cache: ") + exceptionMessage(std::current_exception()));
        // build() calls this synchronously and cannot wait for the removal, so it runs detached.
        detach(store.removeKey(kCacheKey), QStringLiteral("ServiceNotice.dropCache"));
        return std::nullopt;
    }
}

std::optional<QString> readDismissed(PreferenceStore &store)
{
    try {
        return store.getString(kDismissedKey);
    } catch (...) {
        // An unreadable id counts as nothing dismissed: the notice may show again, but it is not
        // lost.
        return std::nullopt;
    }
}

} // namespace

QCoro::Task<std::optional<ServiceNotice>> ServiceNoticeRepository::getNotice()
{
    auto notice = co_await withApiErrors(sendGet(m_client));
    co_return notice;
}

const Provider<std::shared_ptr<ServiceNoticeRepository>> serviceNoticeRepositoryProvider(
    QStringLiteral("serviceNoticeRepositoryProvider"),
    [](Ref &ref) { return std::make_shared<ServiceNoticeRepository>(ref.watch(apiClientProvider)); });

std::optional<ServiceNotice> ServiceNoticeController::build(Ref &ref)
{
    const auto store = ref.read(sharedPreferencesProvider);
    m_cached = readCachedServiceNotice(*store);
    m_dismissed = readDismissed(*store);
    ref.listen(appLifecycleStateProvider, [this](const std::optional<AppLifecycleState> &previous,
                                                 const AppLifecycleState &next) {
        // Only the change into resumed counts; a repeated resumed event starts no fetch.
        if (next == AppLifecycleState::resumed && previous != AppLifecycleState::resumed)
            (void)refreshOnce();
    });
    ref.onDispose([this] { m_endTimer.cancel(); });
    // Runs after build() has returned, so the cached notice is the first state and the refresh
    // only replaces it. The token covers a disposal in between.
    ref.scheduler().microtask([this, alive = ref.aliveToken()] {
        if (alive.isAlive())
            (void)refreshOnce();
    });
    return visibleNotice();
}

// Has a side effect besides its answer: it replaces the end timer. Cancelling first means at most
// one timer is armed, and none remains for a notice that is gone or dismissed.
std::optional<ServiceNotice> ServiceNoticeController::visibleNotice()
{
    m_endTimer.cancel();
    if (!m_cached || m_cached->id == m_dismissed)
        return std::nullopt;
    if (m_cached->endsAt) {
        const TimePoint now = ref().scheduler().now();
        const TimePoint end = m_cached->endsAt->toTimePoint();
        if (now >= end)
            return std::nullopt;
        // The timer runs this method again instead of clearing the state outright. With an end at
        // 12:00 and a call at 11:58 it fires after two minutes and finds now >= end; should it
        // fire a little early, it arms itself again for the rest.
        m_endTimer = ref().scheduler().singleShot(
            std::chrono::duration_cast<Duration>(end - now), [this, alive = aliveToken()] {
                if (alive.isAlive())
                    setState(visibleNotice());
            });
    }
    return m_cached;
}

SharedFuture<> ServiceNoticeController::refreshOnce()
{
    // Callers that arrive during a fetch share its future, so a resume right after the build sends
    // no second request.
    if (m_inFlight && !m_inFlight->isReady())
        return *m_inFlight;
    m_inFlight = SharedFuture<>(refresh(this, aliveToken()));
    return *m_inFlight;
}

QCoro::Task<> ServiceNoticeController::refresh(ServiceNoticeController *self, ProviderAliveToken alive)
{
    std::optional<ServiceNotice> answer;
    try {
        const auto repository = self->ref().read(serviceNoticeRepositoryProvider);
        answer = co_await repository->getNotice();
    } catch (const ApiError &error) {
        // Only API errors are absorbed here; other exceptions end up in the shared future.
        logLine(QStringLiteral("[ServiceNotice] fetch failed, keeping cached copy: ") +
                exceptionMessage(std::current_exception()));
        co_return;
    }
    // self may be gone after the wait, so the token is asked before any member is touched.
    if (!alive.isAlive())
        co_return;
    self->m_cached = answer;
    const auto store = self->ref().read(sharedPreferencesProvider);
    if (!answer) {
        // With no notice left, the dismissal is forgotten too, so a later notice with the same id
        // would show again. When a notice does arrive the dismissed id stays: with "n1" dismissed,
        // "n1" remains hidden and "n2" shows.
        self->m_dismissed.reset();
        co_await store->removeKey(kCacheKey);
        co_await store->removeKey(kDismissedKey);
    } else {
        co_await store->setValue(kCacheKey, dumpJsonString(toJson(*answer)));
    }
    // The store writes are waits as well, so the token is checked once more.
    if (alive.isAlive())
        self->setState(self->visibleNotice());
}

QCoro::Task<> ServiceNoticeController::dismiss()
{
    const auto visible = state();
    if (!visible)
        co_return;
    // Set before visibleNotice() runs, because that compares the cached id with it and would
    // otherwise return the same notice. The screen changes first and the store write follows.
    m_dismissed = visible->id;
    setState(visibleNotice());
    const auto store = ref().read(sharedPreferencesProvider);
    co_await store->setValue(kDismissedKey, visible->id);
}

const NotifierProvider<ServiceNoticeController> serviceNoticeControllerProvider(
    QStringLiteral("serviceNoticeControllerProvider"), KeepAlive::yes);

} // namespace quellory
