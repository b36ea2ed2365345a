/*
 * Loads, shows and saves on/off privacy settings that live both on the service and in a local
 * copy. Building a notifier answers from the local copy and schedules a fetch, whose result is
 * cached and then shown if it differs. A change runs the other way: shown first, then cached, then
 * sent, and undone when sending fails. The static steps work on copies of the toggle and the Ref,
 * while code that touches the notifier after a suspension first checks its alive token.
 */
#include "features/preferences/public/privacy_toggle.h"

#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_task.h"
#include "core/session/auth/auth_state.h"
#include "core/session/auth/auth_state_notifier.h"
#include "features/preferences/public/preference_scope.h"
#include "platform/async/detach.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "platform/providers/provider_container.h"

namespace quellory {

namespace {

// All or nothing: one value that is not a boolean, null included, rejects the whole answer, so
// callers never see a partly read map. An empty object gives an empty map.
PrivacySettings settingsOf(const Response &response)
{
    const Json body = response.json();
    if (!body.is_object())
        throw ApiError::unreadableResponse(QStringLiteral("privacy settings: the answer is not a JSON object"));
    PrivacySettings settings;
    for (const auto &[key, value] : body.items()) {
        if (!value.is_boolean())
            throw ApiError::unreadableResponse(QStringLiteral("privacy settings: \"") + QString::fromStdString(key) +
                                               QStringLiteral("\" is not a boolean"));
        settings[QString::fromStdString(key)] = value.get<bool>();
    }
    return settings;
}

QCoro::Task<PrivacySettings> sendGet(std::shared_ptr<HttpClient> client)
{
    const Response response = co_await client->get(QString::fromLatin1(kPrivacySettingsPath));
    co_return settingsOf(response);
}

QCoro::Task<PrivacySettings> sendPut(std::shared_ptr<HttpClient> client, PrivacySettings settings)
{
    Json body = Json::object();
    for (const auto &[field, value] : settings)
        body[field.toStdString()] = value;
    RequestOptions options;
    options.extras.set(QStringLiteral("declineAppliedAnswer"), true);
    // A privacy change the user was told failed must not reach the service later from the outbox.
    options.extras.set(QStringLiteral("neverOfflineQueue"), true);
    RequestBody request = JsonBody{std::move(body)};
    const Response response =
        co_await client->put(QString::fromLatin1(kPrivacySettingsPath), std::move(request), options);
    co_return settingsOf(response);
}

QString logTag(const PrivacyToggle &toggle)
{
    return QStringLiteral("[PrivacyToggle:") + toggle.field + QStringLiteral("] ");
}

// The factory captures the toggle by value because it runs later, when this function's locals are
// gone.
PrivacyToggleProvider toggleProvider(const char *name, const char *field, const char *localKey, bool fallback)
{
    PrivacyToggle toggle{QString::fromLatin1(field), QString::fromLatin1(localKey), fallback};
    return PrivacyToggleProvider(
        QString::fromLatin1(name), [toggle] { return std::make_unique<PrivacyToggleNotifier>(toggle); },
        KeepAlive::yes);
}

} // namespace

QCoro::Task<PrivacySettings> getPrivacySettings(std::shared_ptr<HttpClient> client)
{
    PrivacySettings settings = co_await withApiErrors(sendGet(std::move(client)));
    co_return settings;
}

// Both parameters are taken by value so that they live in the coroutine's frame, even when the
// caller passed a temporary map.
QCoro::Task<PrivacySettings> putPrivacySettings(std::shared_ptr<HttpClient> client, PrivacySettings settings)
{
    PrivacySettings answer = co_await withApiErrors(sendPut(std::move(client), std::move(settings)));
    co_return answer;
}

const PrivacyToggleProvider aiIncludeTasksProvider =
    toggleProvider("aiIncludeTasksProvider", "include_tasks", "ai_include_tasks", true);
const PrivacyToggleProvider aiIncludeNotesProvider =
    toggleProvider("aiIncludeNotesProvider", "include_notes", "ai_include_notes", true);
const PrivacyToggleProvider aiIncludeKnowledgeProvider =
    toggleProvider("aiIncludeKnowledgeProvider", "include_knowledge", "ai_include_knowledge", true);
// The one switch here that falls back to off: with no local copy and no such field on the service
// it reads false.
const PrivacyToggleProvider aiIncludePeopleProvider =
    toggleProvider("aiIncludePeopleProvider", "include_people", "ai_include_people", false);
const PrivacyToggleProvider aiIncludeCalendarProvider =
    toggleProvider("aiIncludeCalendarProvider", "include_calendar", "ai_include_calendar", true);

const std::vector<const PrivacyToggleProvider *> &allPrivacyToggles()
{
    static const std::vector<const PrivacyToggleProvider *> all{&aiIncludeTasksProvider, &aiIncludeNotesProvider,
                                                               &aiIncludeKnowledgeProvider, &aiIncludePeopleProvider,
                                                               &aiIncludeCalendarProvider};
    return all;
}

// The listener refetches only on the step from not signed in to signed in. A missing previous
// state counts as not signed in, and a change between two signed-in states fetches nothing.
bool PrivacyToggleNotifier::build(Ref &ref)
{
    const auto alive = ref.aliveToken();
    Scheduler &scheduler = ref.scheduler();
    ref.listen(authStateProvider,
               [this, alive, &scheduler](const std::optional<AuthState> &previous, const AuthState &next) {
                   if (next.isSignedIn() && !(previous && previous->isSignedIn()))
                       refreshLater(scheduler, alive);
               });
    refreshLater(scheduler, alive);
    return readBoolMirror(ref, m_toggle.localKey, m_toggle.defaultValue);
}

void PrivacyToggleNotifier::refreshLater(Scheduler &scheduler, ProviderAliveToken alive)
{
    // Out of build(); started from a microtask, so a window that closes first leaves no frame behind.
    scheduler.microtask([this, alive] {
        if (alive.isAlive())
            detach(refresh(), QStringLiteral("PrivacyToggle.refresh"));
    });
}

QCoro::Task<> PrivacyToggleNotifier::refresh()
{
    const auto alive = aliveToken();
    // The toggle is passed as a copy, so the fetch can finish even if this notifier goes away
    // while it is suspended.
    const auto value = co_await fetch(m_toggle, ref());
    // The alive check must stay before state(), which belongs to the notifier.
    if (value && alive.isAlive() && *value != state())
        setState(*value);
}

QCoro::Task<std::optional<bool>> PrivacyToggleNotifier::fetch(PrivacyToggle toggle, Ref ref)
{
    std::optional<bool> value;
    try {
        if (!ref.read(authStateProvider).isSignedIn())
            co_return value;
        const PrivacySettings settings = co_await getPrivacySettings(ref.read(apiClientProvider));
        const auto found = settings.find(toggle.field);
        // A field missing from the answer yields the default, not the local copy: for
        // {"include_tasks": false} the notes switch becomes true, and that is cached as well.
        const bool fetched = found == settings.end() ? toggle.defaultValue : found->second;
        co_await cacheLocally(toggle, ref, fetched);
        // Assigned last, so a failure at any earlier step returns none and the shown value stays.
        value = fetched;
    } catch (...) {
        logLine(logTag(toggle) + QStringLiteral("Server fetch failed: ") + exceptionMessage(std::current_exception()));
    }
    co_return value;
}

// Failures end here in a log line, so a failed local write neither discards a fetched value nor
// stops a save from reaching the service.
QCoro::Task<> PrivacyToggleNotifier::cacheLocally(PrivacyToggle toggle, Ref ref, bool value)
{
    try {
        const auto store = detail::mirrorStore(ref);
        co_await store->setValue(toggle.localKey, value);
    } catch (...) {
        logLine(logTag(toggle) + QStringLiteral("Cache write failed: ") + exceptionMessage(std::current_exception()));
    }
}

// The local copy is written before the sign-in check, so a signed-out change is kept on the device
// and counts as saved, which spares it the roll-back in set().
QCoro::Task<bool> PrivacyToggleNotifier::save(PrivacyToggle toggle, Ref ref, bool value)
{
    co_await cacheLocally(toggle, ref, value);
    try {
        if (!ref.read(authStateProvider).isSignedIn())
            co_return true;
        // Only the changed field is sent, for example {"include_notes": false}. The returned
        // settings are not used, but an unreadable answer still throws and counts as a failed
        // save.
        co_await putPrivacySettings(ref.read(apiClientProvider), PrivacySettings{{toggle.field, value}});
        co_return true;
    } catch (...) {
        logLine(logTag(toggle) + QStringLiteral("Server save failed: ") + exceptionMessage(std::current_exception()));
    }
    co_return false;
}

QCoro::Task<> PrivacyToggleNotifier::set(bool value)
{
    Ref own = ref();
    const auto alive = own.aliveToken();
    const PrivacyToggle toggle = m_toggle;
    // Must be read before setState(), since it is the value a refused change returns to.
    const bool previous = state();
    // Numbered before the first suspension, so a set() made while this save is pending counts as
    // later. Turning off and then on again leaves the switch on, even if the first save is refused
    // afterwards.
    const std::uint64_t change = m_changes.begin({toggle.localKey});
    setState(value);
    const bool saved = co_await save(toggle, own, value);
    if (saved || !alive.isAlive())
        co_return;
    // The refused value is taken back on screen and in the local copy, unless a later change or a
    // fetch has replaced it meanwhile.
    if (m_changes.takesBack(change, toggle.localKey, state(), value)) {
        setState(previous);
        co_await cacheLocally(toggle, own, previous);
        // The cache write suspended again, so the notifier may be gone by now, and the retry below
        // needs it.
        if (!alive.isAlive())
            co_return;
    }
    offerRetryOfRefusedChange(own, aliveToken(),
                              [this, value] { detach(set(value), QStringLiteral("PrivacyToggle.retry")); });
}

} // namespace quellory
