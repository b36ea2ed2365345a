#pragma once

// The account's preferences document as this window believes it to be: the service's last answer
// with every unconfirmed change laid over it (PUTs in flight, PUTs waiting in the outbox, PUTs the
// outbox replayed whose result has not been fetched yet).

#include "platform/async/shared_future.h"
#include "platform/json/json.h"
#include "platform/providers/async_value.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quellory {

class HttpClient;
class OfflineQueueService;
struct QueuedOperation;

inline constexpr auto kPreferencesPath = "/users/me/preferences";
inline constexpr auto kSidebarConfigKey = "sidebar_config";

// Top-level keys replace; "sidebar_config" is merged one level deep when both sides are objects.
Json mergePreferencePatch(const Json &document, const Json &patch);

// Operation id → body of the preference PUTs in the outbox, oldest first; empty unless the outbox is
// loaded for the current store.
using PatchOverlay = std::vector<std::pair<QString, Json>>;
PatchOverlay queuedPreferencePatches(const OfflineQueueService *queue);
PatchOverlay queuedPreferencePatches(const std::vector<QueuedOperation> &queue, bool loaded);

QCoro::Task<Json> getUserPreferences(std::shared_ptr<HttpClient> client);
QCoro::Task<Json> putUserPreferences(std::shared_ptr<HttpClient> client, Json patch);

class ServerPreferences final : public Notifier<AsyncValue<Json>> {
public:
    AsyncValue<Json> build(Ref &ref) override;

    // The only write path: completes when the service confirmed the patch or the outbox kept it;
    // raises other failures (the patch then vanishes from the document).
    QCoro::Task<> putPatch(Json patch);
    // GET again; with a patch in flight, once it is back (its answer may predate what the GET is
    // for), and again when a patch went out meanwhile. Never raises.
    QCoro::Task<> refetch();
    // The first document of the current build (a failed first GET fails it).
    SharedFuture<Json> firstDocument() const { return m_first.future(); }

    Json compose() const;

private:
    void followOutbox(Ref &ref);
    void onOutboxChanged(const std::vector<QueuedOperation> &queue, bool loaded);
    QCoro::Task<> load(std::shared_ptr<HttpClient> client, int build);
    void completePatch(int sequence, std::optional<Json> document);
    void abandonPatch(int sequence);
    void refetchIfWanted();
    void publishComposed();
    void settleFirst(std::exception_ptr failure);

    int m_generation = 0;
    int m_buildCount = 0; // a rebuild drops the answers of the previous one
    Json m_base = Json::object();
    PatchOverlay m_outbox;
    PatchOverlay m_replayed;
    std::map<int, Json> m_pending;
    bool m_refetchWanted = false; // a refetch waits for the pending patches
    int m_nextSequence = 0;
    std::shared_ptr<HttpClient> m_client;
    OfflineQueueService *m_queue = nullptr;
    Completer<Json> m_first;
    std::shared_ptr<bool> m_followAlive;
};

extern const NotifierProvider<ServerPreferences> serverPreferencesProvider;

struct PreferencesSync {
    // True when saved, kept in the outbox or signed out (nothing sent); false on failure.
    static QCoro::Task<bool> saveServerPreferences(Ref ref, Json patch);
};

// Calls `onDocument` with every document published while the session is signed in, at once with the
// current one (a synced setting's build reads it there). A signed-out user's empty document never
// reaches it.
void followServerDocument(Ref &ref, std::function<void(Ref ref, const Json &document)> onDocument);

// Writes the given "sidebar_config" keys; as saveServerPreferences, logging under `label`.
QCoro::Task<bool> patchSidebarConfigDocument(Ref ref, Json entries, QString label);
// The document's "sidebar_config" object once loaded; none when signed out, on failure, when the
// caller went away or the user changed meanwhile.
QCoro::Task<std::optional<Json>> fetchSidebarConfigDocument(Ref ref, QString label);

} // namespace quellory
