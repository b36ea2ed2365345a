/*
 * Keeps the signed-in user's preferences document by laying local patches over the last answer
 * from the service. build() starts the first GET and follows the outbox; putPatch(), refetch() and
 * outbox changes then update the base and the overlays, and publishComposed() merges them into the
 * state. Two counters guard the coroutines: m_buildCount drops answers that belong to an earlier
 * build, and m_generation reveals that a patch started or ended while a GET was under way. The
 * free functions at the end let synced settings read, follow and write the document.
 */
#include "features/preferences/public/server_preferences.h"

#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_task.h"
#include "core/session/auth/auth_state.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/sync/outbox/offline_queue_service.h"
#include "core/sync/outbox/queued_operation.h"
#include "core/sync/wiring/sync_overrides.h"
#include "features/preferences/public/preference_scope.h"
#include "platform/async/detach.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "platform/log/log.h"

#include <QUrl>

#include <utility>

namespace quellory {

const NotifierProvider<ServerPreferences> serverPreferencesProvider(QStringLiteral("serverPreferencesProvider"),
                                                                    KeepAlive::yes);

// Works on a copy; a document that is not an object counts as empty, and a patch that is not an
// object changes nothing. Example: {"sidebar_config":{"a":1,"b":{"x":1}}} patched with
// {"sidebar_config":{"b":{"y":2}}} keeps "a" but replaces "b" as a whole, giving
// {"a":1,"b":{"y":2}}.
Json mergePreferencePatch(const Json &document, const Json &patch)
{
    Json merged = document.is_object() ? document : Json::object();
    if (!patch.is_object())
        return merged;
    for (const auto &[key, value] : patch.items()) {
        if (key == kSidebarConfigKey && merged.contains(key) && merged[key].is_object() && value.is_object()) {
            Json &config = merged[key];
            for (const auto &[entry, entryValue] : value.items())
                config[entry] = entryValue;
        } else {
            merged[key] = value;
        }
    }
    return merged;
}

namespace {

// A known id keeps its place and only gets the new body. The order matters because compose()
// applies the entries front to back and a later one wins.
void putOverlay(PatchOverlay &overlay, const QString &id, const Json &body)
{
    for (auto &entry : overlay) {
        if (entry.first == id) {
            entry.second = body;
            return;
        }
    }
    overlay.emplace_back(id, body);
}

bool holdsOverlay(const PatchOverlay &overlay, const QString &id)
{
    for (const auto &entry : overlay) {
        if (entry.first == id)
            return true;
    }
    return false;
}

bool isPreferencesPut(const QueuedOperation &operation)
{
    if (operation.method.toUpper() != QLatin1String("PUT") || !operation.body)
        return false;
    // Only the path is compared, so a query string on the endpoint does not keep the operation
    // from matching.
    const QUrl url(operation.endpoint, QUrl::StrictMode);
    return url.isValid() && url.path() == QLatin1String(kPreferencesPath);
}

Json documentOf(const Response &response)
{
    // The answer becomes the new base document, so anything but an object is raised as an error
    // here instead of being merged later.
    Json body = response.json();
    if (!body.is_object())
        throw ApiError::unreadableResponse(QStringLiteral("preferences: the answer is not a JSON object"));
    return body;
}

QCoro::Task<Json> sendGet(std::shared_ptr<HttpClient> client)
{
    const Response response = co_await client->get(QString::fromLatin1(kPreferencesPath));
    co_return documentOf(response);
}

QCoro::Task<Json> sendPut(std::shared_ptr<HttpClient> client, Json patch)
{
    RequestOptions options;
    options.extras.set(QStringLiteral("declineAppliedAnswer"), true);
    RequestBody body = JsonBody{std::move(patch)};
    const Response response = co_await client->put(QString::fromLatin1(kPreferencesPath), std::move(body), options);
    co_return documentOf(response);
}

bool isSignedIn(Ref &ref)
{
    return ref.read(authStateProvider).isSignedIn();
}

QString patchKeys(const Json &patch)
{
    QStringList keys;
    if (patch.is_object()) {
        for (const auto &[key, value] : patch.items())
            keys.append(QString::fromStdString(key));
    }
    return keys.join(QStringLiteral(", "));
}

// None when saved, kept in the outbox or signed out; the failure's text otherwise.
QCoro::Task<std::optional<QString>> putThroughDocument(Ref ref, Json patch)
{
    std::optional<QString> failure;
    try {
        if (!isSignedIn(ref))
            co_return failure;
        // A sign-out or a failed PUT ends up as a return value, never as an exception: the two
        // callers only log the text and answer false.
        co_await ref.notifier(serverPreferencesProvider).putPatch(std::move(patch));
    } catch (...) {
        failure = exceptionMessage(std::current_exception());
    }
    co_return failure;
}

} // namespace

PatchOverlay queuedPreferencePatches(const std::vector<QueuedOperation> &queue, bool loaded)
{
    PatchOverlay overlay;
    // Before the outbox has loaded, its list says nothing about what is waiting, so no patch is
    // taken from it.
    if (!loaded)
        return overlay;
    for (const QueuedOperation &operation : queue) {
        if (isPreferencesPut(operation))
            putOverlay(overlay, operation.opId, *operation.body);
    }
    return overlay;
}

PatchOverlay queuedPreferencePatches(const OfflineQueueService *queue)
{
    if (!queue)
        return {};
    return queuedPreferencePatches(queue->queue(), queue->isLoaded());
}

QCoro::Task<Json> getUserPreferences(std::shared_ptr<HttpClient> client)
{
    Json document = co_await withApiErrors(sendGet(std::move(client)));
    co_return document;
}

QCoro::Task<Json> putUserPreferences(std::shared_ptr<HttpClient> client, Json patch)
{
    Json document = co_await withApiErrors(sendPut(std::move(client), std::move(patch)));
    co_return document;
}

AsyncValue<Json> ServerPreferences::build(Ref &ref)
{
    ++m_generation;
    // Coroutines started by the previous build compare their own copy of this number after each
    // wait and give up when it differs.
    ++m_buildCount;
    m_pending.clear();
    m_refetchWanted = false;
    m_replayed.clear();
    // A reader still waiting for the previous user's document gets an empty one and sees the change.
    if (!m_first.isCompleted())
        m_first.complete(Json::object());
    m_first = Completer<Json>();
    // So does one still waiting when the container lets the document go: a reader left waiting
    // for good would keep its coroutine, and all it holds, to the end of the process.
    ref.onDispose([first = m_first]() mutable {
        if (!first.isCompleted())
            first.complete(Json::object());
    });
    // The stream listener of the previous build stays registered; clearing its flag is what
    // silences it.
    if (m_followAlive)
        *m_followAlive = false;
    m_followAlive.reset();
    m_queue = nullptr;
    m_outbox.clear();

    // Watches only the user picked out of the auth state, so the document is rebuilt when that
    // value changes and not on other auth updates.
    const auto user = ref.watch(select(authStateProvider, signedInPreferenceUser));
    if (!user) {
        m_base = Json::object();
        // Signed out, the document is empty and complete at once: readers of firstDocument() do
        // not wait and no request is sent.
        m_first.complete(m_base);
        return AsyncValue<Json>::data(m_base);
    }
    m_client = ref.read(apiClientProvider);
    followOutbox(ref);
    detach(load(m_client, m_buildCount), QStringLiteral("ServerPreferences.build"));
    return AsyncValue<Json>::loading();
}

void ServerPreferences::followOutbox(Ref &ref)
{
    try {
        m_queue = ref.read(offlineQueueServiceProvider).get();
    } catch (...) {
        // Without an outbox the document still works; it just has no queued patches to lay over
        // the base.
        m_queue = nullptr;
    }
    m_outbox = queuedPreferencePatches(m_queue);
    if (!m_queue)
        return;
    auto alive = std::make_shared<bool>(true);
    m_followAlive = alive;
    ref.onDispose([alive] { *alive = false; });
    OfflineQueueService *queue = m_queue;
    queue->queueStream().listen([this, alive, queue](const std::vector<QueuedOperation> &operations) {
        if (*alive)
            onOutboxChanged(operations, queue->isLoaded());
    });
}

QCoro::Task<> ServerPreferences::load(std::shared_ptr<HttpClient> client, int build)
{
    const auto alive = aliveToken();
    co_await ref().scheduler().yield(); // out of build()
    if (!alive.isAlive() || build != m_buildCount)
        co_return;
    std::optional<Json> document;
    std::exception_ptr failure;
    try {
        document = co_await getUserPreferences(std::move(client));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive.isAlive() || build != m_buildCount)
        co_return;
    if (failure) {
        // The error goes both to the state and to firstDocument(), so a reader waiting on the
        // future is released as well.
        setState(AsyncValue<Json>::fromError(failure));
        if (!m_first.isCompleted())
            m_first.completeError(failure);
        co_return;
    }
    m_base = std::move(*document);
    publishComposed();
}

// The overlays go on from oldest to newest: replayed, then still queued, then in flight. With a
// base of {"a":1}, a queued {"a":2} and a pending {"a":3}, the result holds 3; if the pending
// patch fails, it falls back to 2.
Json ServerPreferences::compose() const
{
    Json document = m_base;
    for (const auto &entry : m_replayed)
        document = mergePreferencePatch(document, entry.second);
    for (const auto &entry : m_outbox)
        document = mergePreferencePatch(document, entry.second);
    for (const auto &entry : m_pending)
        document = mergePreferencePatch(document, entry.second);
    return document;
}

void ServerPreferences::publishComposed()
{
    Json document = compose();
    setState(AsyncValue<Json>::data(document));
    if (!m_first.isCompleted())
        m_first.complete(std::move(document));
}

void ServerPreferences::onOutboxChanged(const std::vector<QueuedOperation> &queue, bool loaded)
{
    if (!mounted())
        return;
    PatchOverlay next = queuedPreferencePatches(queue, loaded);
    PatchOverlay left;
    // A missing id means the operation left the outbox only if the list is loaded. An unloaded
    // list is read as empty and would make all the queued patches look replayed.
    if (loaded) {
        for (const auto &entry : m_outbox) {
            if (!holdsOverlay(next, entry.first))
                left.push_back(entry);
        }
    }
    m_outbox = std::move(next);
    if (!left.empty()) {
        // The base does not contain these patches yet. Keeping them in m_replayed stops the values
        // from jumping back until a fetched document or a PUT's answer takes over.
        for (const auto &entry : left)
            putOverlay(m_replayed, entry.first, entry.second);
        detach(refetch(), QStringLiteral("ServerPreferences.refetch"));
    }
    if (state().hasValue())
        publishComposed();
}

QCoro::Task<> ServerPreferences::putPatch(Json patch)
{
    // A GET already under way sees the changed generation when it returns and does not overwrite
    // the document with an answer that may lack this patch.
    ++m_generation;
    // Sequence numbers go on across builds, so a late answer from an earlier build cannot match a
    // patch of the current one.
    const int sequence = m_nextSequence++;
    const int build = m_buildCount;
    // Entered before the PUT is sent, so that a refetch() called during the request finds it and
    // waits.
    m_pending.emplace(sequence, patch);
    const auto alive = aliveToken();
    std::optional<Json> document;
    std::exception_ptr failure;
    try {
        document = co_await putUserPreferences(m_client, std::move(patch));
    } catch (...) {
        failure = std::current_exception();
    }
    // The token is tested first: once the notifier is gone, m_buildCount must not be read.
    const bool current = alive.isAlive() && build == m_buildCount;
    if (!failure) {
        if (current)
            completePatch(sequence, std::move(document));
        co_return;
    }
    // Being kept in the outbox arrives as an exception but counts as success for the caller, so it
    // is not raised again.
    if (ApiError::isOfflineQueued(failure)) {
        if (current)
            abandonPatch(sequence);
        co_return;
    }
    if (current)
        completePatch(sequence, std::nullopt);
    // The caller hears of the failure even when a rebuild or disposal has made the document's own
    // bookkeeping pointless.
    std::rethrow_exception(failure);
}

// Ends a patch in flight. With a document, the PUT was answered and that answer becomes the base;
// without one, the patch failed or moved to the outbox, and only its pending entry goes.
void ServerPreferences::completePatch(int sequence, std::optional<Json> document)
{
    if (!mounted() || m_pending.erase(sequence) == 0)
        return; // a late answer: a build emptied the pending patches
    ++m_generation;
    if (document) {
        // The answer stands for the whole document, so the replayed patches are no longer laid
        // over it. Queued and other pending ones still are.
        m_replayed.clear();
        m_base = std::move(*document);
        publishComposed();
    } else if (state().hasValue()) {
        publishComposed();
    }
    refetchIfWanted();
}

void ServerPreferences::refetchIfWanted()
{
    // The pending patches are tested first, so the flag survives while one is out. With two in
    // flight and a refetch wanted, the first return does nothing and the second starts a single
    // GET, however often it was asked for.
    if (m_pending.empty() && std::exchange(m_refetchWanted, false))
        detach(refetch(), QStringLiteral("ServerPreferences.refetch"));
}

void ServerPreferences::abandonPatch(int sequence)
{
    if (!mounted())
        return;
    // Reads the outbox again before the pending entry is erased. Otherwise the patch would be in
    // neither overlay until the stream reports the change, and the old value would show for a
    // moment.
    m_outbox = queuedPreferencePatches(m_queue);
    completePatch(sequence, std::nullopt);
}

QCoro::Task<> ServerPreferences::refetch()
{
    const auto alive = aliveToken();
    if (!alive.isAlive() || !ref().read(authStateProvider).isSignedIn() || !m_client)
        co_return;
    // A patch's answer may predate the change this GET is asked for, and would replace the document
    // the GET brought: fetch once the patches in flight have come back.
    if (!m_pending.empty()) {
        m_refetchWanted = true;
        co_return;
    }
    // Both counters are noted before the wait, to be compared with their values afterwards.
    const int generation = m_generation;
    const int build = m_buildCount;
    std::optional<Json> document;
    std::exception_ptr failure;
    try {
        document = co_await getUserPreferences(m_client);
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed refetch leaves the published document and its overlays as they were. This branch
    // touches no member, so it can come before the alive check.
    if (failure) {
        logLine(QStringLiteral("[Preferences] Refetch failed: ") + exceptionMessage(failure));
        co_return;
    }
    if (!alive.isAlive() || build != m_buildCount)
        co_return; // the rebuild fetches the document itself
    if (generation != m_generation) {
        // A patch went out or came back meanwhile: either answer may be the older one. Fetch again
        // once the patches are back.
        m_refetchWanted = true;
        refetchIfWanted();
        co_return;
    }
    m_replayed.clear();
    m_base = std::move(*document);
    publishComposed();
}

QCoro::Task<bool> PreferencesSync::saveServerPreferences(Ref ref, Json patch)
{
    // Collected before the patch is moved away, since the log line needs the keys afterwards.
    const QString keys = patchKeys(patch);
    const std::optional<QString> failure = co_await putThroughDocument(std::move(ref), std::move(patch));
    if (!failure)
        co_return true;
    logLine(QStringLiteral("[Preferences] Saving ") + keys + QStringLiteral(" failed: ") + *failure);
    co_return false;
}

void followServerDocument(Ref &ref, std::function<void(Ref ref, const Json &document)> onDocument)
{
    ref.listen(
        serverPreferencesProvider,
        [ref, onDocument = std::move(onDocument)](const std::optional<AsyncValue<Json>> &, const AsyncValue<Json> &next) {
            // A reloading or failed state may still carry an earlier value, so having a value is
            // not enough to pass it on.
            if (next.isLoading() || !next.hasValue() || next.hasError())
                return;
            if (ref.read(authStateProvider).isSignedIn())
                onDocument(ref, next.value());
        },
        ListenOptions{true, {}});
}

QCoro::Task<bool> patchSidebarConfigDocument(Ref ref, Json entries, QString label)
{
    Json patch = Json::object();
    // Wrapping the entries under this key lets the merge keep the other sidebar entries: {"a":1}
    // goes out as {"sidebar_config":{"a":1}}.
    patch[kSidebarConfigKey] = std::move(entries);
    const std::optional<QString> failure = co_await putThroughDocument(std::move(ref), std::move(patch));
    if (!failure)
        co_return true;
    logLine(label + QStringLiteral(": server sync failed: ") + *failure);
    co_return false;
}

QCoro::Task<std::optional<Json>> fetchSidebarConfigDocument(Ref ref, QString label)
{
    std::optional<Json> config;
    try {
        const auto user = signedInPreferenceUser(ref.read(authStateProvider));
        if (!user)
            co_return config;
        const SharedFuture<Json> first = ref.notifier(serverPreferencesProvider).firstDocument();
        const Json document = co_await first;
        // build() completes a waiting future with an empty object when the user changes, so a
        // finished wait does not prove the document is this user's. Comparing the user before and
        // after tells the two apart.
        if (!ref.mounted() || signedInPreferenceUser(ref.read(authStateProvider)) != user)
            co_return config;
        if (document.contains(kSidebarConfigKey) && document[kSidebarConfigKey].is_object())
            config = document[kSidebarConfigKey];
    } catch (...) {
        logLine(label + QStringLiteral(": server fetch failed: ") + exceptionMessage(std::current_exception()));
    }
    co_return config;
}

} // namespace quellory
