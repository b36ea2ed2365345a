/*
 * Holds the sidebar config of the current scope and keeps it in step with a local cache and an
 * optional service document. Each build starts a load that delivers the cached copy first and then
 * the service's copy, which is also written to the cache. User changes go through applyChange,
 * which updates the state at once, then the cache, then the service, and takes the change back if
 * the service refuses it. Work that resumes after a wait checks that the notifier and scope still
 * fit before it touches the state.
 */
#include "features/sidebar/public/sidebar_config_notifier.h"

#include "core/model/statistics_account.h"
#include "core/session/auth/auth_state.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/local_preferences.h"
#include "platform/async/detach.h"
#include "platform/json/json.h"
#include "platform/log/log.h"

#include <exception>

namespace quellory {

namespace {

const QString kLabel = QStringLiteral("SidebarConfig");

QString describe(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

// Scope "ab" gives "sidebar_cfg_u_ab_config". A missing or empty scope gives no key, so nothing is
// read from or written to the cache without a signed-in user.
std::optional<QString> sidebarConfigCacheKey(const std::optional<QString> &scope)
{
    if (!scope || scope->isEmpty())
        return std::nullopt;
    return QStringLiteral("sidebar_cfg_u_") + *scope + QStringLiteral("_config");
}

SidebarConfig SidebarConfigNotifier::build(Ref &ref)
{
    // Watched, so a new scope, store or document builds the notifier again. The load gets its own
    // copy and goes on using the sources it started with.
    m_sources = Sources{ref.watch(sidebarConfigScopeProvider), ref.watch(sidebarPreferencesProvider),
                        ref.watch(sidebarConfigDocumentProvider)};
    m_changedSinceBuild = false;
    auto outcome = std::make_shared<FirstLoad>();
    // The load may run some way, or to its end, before detach returns. What it delivers by then
    // lands in the outcome and becomes the return value below; the raised generation number tells
    // this load apart from those of earlier builds.
    detach(loadThenSync(this, m_alive.token(), ++m_generation, m_sources, outcome),
           QStringLiteral("SidebarConfigNotifier"));
    // Must come after detach: from here on build has taken over what arrived early, and later
    // results have to go through setState.
    outcome->pending = true;
    return outcome->config.value_or(SidebarConfig::defaults());
}

void SidebarConfigNotifier::deliver(SidebarConfig config, const std::shared_ptr<FirstLoad> &outcome)
{
    if (outcome->pending)
        setState(std::move(config));
    else
        outcome->config = std::move(config);
}

std::optional<QString> SidebarConfigNotifier::currentScope() const
{
    return ref().read(sidebarConfigScopeProvider);
}

// The arguments are taken by value so they live in the coroutine across its waits. The notifier
// itself may be gone by then, which is why the token and generation are checked after each wait
// before its members are used.
QCoro::Task<> SidebarConfigNotifier::loadThenSync(SidebarConfigNotifier *self, AliveToken alive,
                                                  quint64 generation, Sources sources,
                                                  std::shared_ptr<FirstLoad> outcome)
{
    const auto cached = co_await loadCached(sources);
    if (!self->current(alive, generation))
        co_return;
    // A change the user made while the cache was being read is newer than the cached copy, so that
    // copy must not replace it.
    if (cached && !self->m_changedSinceBuild)
        self->deliver(*cached, outcome);
    if (!sources.document)
        co_return;

    const auto remote = co_await sources.document->fetch(self->ref());
    if (!self->current(alive, generation) || !remote || !remote->is_object())
        co_return;
    // Empty for a copy already on the current schema; otherwise the same changes are applied
    // locally here and sent to the service at the end.
    const Json changes = migrateSidebarItems(*remote, SidebarConfigSource::server);
    const SidebarConfig adopted = SidebarConfig::fromJson(mergeSidebarChanges(*remote, changes));
    // The service's copy wins over the local one entirely.
    self->deliver(adopted, outcome);
    co_await saveCached(sources, adopted);
    if (!self->current(alive, generation))
        co_return;
    // Only a copy below the current schema has changes to push back.
    if (!changes.empty() && self->currentScope() == sources.scope)
        co_await sources.document->patch(self->ref(), changes);
}

// Gives none for a missing key, store or entry and for content that cannot be used, so the caller
// simply goes on to the service. Thrown errors are logged and end here.
QCoro::Task<std::optional<SidebarConfig>> SidebarConfigNotifier::loadCached(Sources sources)
{
    const auto key = sidebarConfigCacheKey(sources.scope);
    if (!key || !sources.store)
        co_return std::nullopt;
    QString text;
    try {
        const auto stored = co_await sources.store->get(*key);
        if (!stored)
            co_return std::nullopt;
        // Thrown on purpose into the catch below, so a value of another type is logged and handled
        // like a failed read.
        if (stored->typeId() != QMetaType::QString)
            throw std::runtime_error("not a string: " + std::string(stored->typeName()));
        text = stored->toString();
    } catch (const std::exception &error) {
        logLine(kLabel + QStringLiteral(": cache read failed: ") + describe(error));
        co_return std::nullopt;
    }
    Json stored;
    try {
        stored = Json::parse(text.toStdString());
    } catch (const std::exception &error) {
        logLine(kLabel + QStringLiteral(": cache parse failed: ") + describe(error));
        co_return std::nullopt;
    }
    // Text such as "[]" parses without an error but holds no config, so it counts as no cached
    // copy.
    if (!stored.is_object())
        co_return std::nullopt;
    co_return readStoredSidebarConfig(stored, SidebarConfigSource::cache);
}

// A failed write is only logged: the state on screen stays, and callers continue with the service
// as if it had succeeded.
QCoro::Task<> SidebarConfigNotifier::saveCached(Sources sources, SidebarConfig config)
{
    const auto key = sidebarConfigCacheKey(sources.scope);
    if (!key || !sources.store)
        co_return;
    try {
        co_await sources.store->set(*key, dumpJsonString(config.toJson()));
    } catch (const std::exception &error) {
        logLine(kLabel + QStringLiteral(": cache write failed: ") + describe(error));
    }
}

// Works on the JSON form so that single keys can go back while the others keep their present
// values. If collapsing a section is refused after an item was toggled in the meantime, only the
// section's key returns to its old value and the toggle survives.
SidebarConfig SidebarConfigNotifier::rolledBack(std::uint64_t change, const QStringList &keys,
                                                const SidebarConfig &before, const SidebarConfig &applied) const
{
    Json current = state().toJson();
    const Json beforeJson = before.toJson();
    const Json appliedJson = applied.toJson();
    // A missing key compares as null, so an item without an override and a null entry look the
    // same.
    const auto entry = [](const Json &stored, const std::string &key) {
        return stored.contains(key) ? stored[key] : Json();
    };
    for (const QString &name : keys) {
        const std::string key = name.toStdString();
        if (!m_changes.takesBack(change, name, entry(current, key), entry(appliedJson, key)))
            continue;
        // A key that was absent before the change is erased rather than set, so the item falls
        // back to its default again.
        if (beforeJson.contains(key))
            current[key] = beforeJson[key];
        else
            current.erase(key);
    }
    return SidebarConfig::fromJson(current);
}

// The state before the change and the sources are copied up front, because a rebuild or another
// change can replace both during the waits below.
QCoro::Task<> SidebarConfigNotifier::applyChange(SidebarConfig next, Json patch)
{
    const auto alive = m_alive.token();
    const SidebarConfig previous = state();
    const Sources sources = m_sources;
    // Collected from the patch as the caller gave it, before the schema number is added and before
    // the patch is moved away.
    QStringList keys;
    for (const auto &[key, value] : patch.items())
        keys.append(QString::fromStdString(key));
    const std::uint64_t change = m_changes.begin(keys);
    m_changedSinceBuild = true;
    setState(next);
    co_await saveCached(sources, next);
    // The token is a local copy, so it can be tested even if the notifier is gone; it has to come
    // before mounted, which needs the object.
    if (!alive || !mounted())
        co_return;

    patch["items_schema"] = 2;
    // Without a document there is nothing to refuse the change, so it counts as saved.
    const bool saved = sources.document ? co_await sources.document->patch(ref(), std::move(patch)) : true;
    // After a change of scope the state belongs to another user, and rolling back would mix the
    // two configs.
    if (saved || !alive || !mounted() || currentScope() != sources.scope)
        co_return;
    // Only this change's keys go back, and only where nothing changed them since.
    const SidebarConfig restored = rolledBack(change, keys, previous, next);
    if (restored == state())
        co_return;
    setState(restored);
    co_await saveCached(sources, restored);
}

// Setting the value a section already has does nothing, so no cache write or request follows.
QCoro::Task<> SidebarConfigNotifier::setSectionCollapsed(SidebarSection section, bool collapsed)
{
    const SidebarConfig &config = state();
    const auto found = config.collapsedSections.find(section);
    if (found != config.collapsedSections.end() && found->second == collapsed)
        co_return;
    SidebarConfig next = config;
    next.collapsedSections[section] = collapsed;
    Json patch = Json::object();
    patch["section_" + sidebarSectionName(section).toStdString()] = collapsed;
    co_await applyChange(std::move(next), std::move(patch));
}

// Flips what the user sees, default included, and stores the result as an explicit choice even
// where it equals the default.
QCoro::Task<> SidebarConfigNotifier::toggleItem(SidebarItem item)
{
    const bool visible = !isSidebarItemVisible(state(), item);
    Json patch = Json::object();
    patch["item_" + sidebarItemName(item).toStdString()] = visible;
    co_await applyChange(state().withItemOverride(item, visible), std::move(patch));
}

// Also expands the sections and empties the collapsed nodes, since the default config is laid over
// the patch. Default items have no keys there, so their nulls remain and tell the service to drop
// the stored choices.
QCoro::Task<> SidebarConfigNotifier::resetItems()
{
    const SidebarConfig fresh = SidebarConfig::defaults();
    Json patch = Json::object();
    for (SidebarItem item : kSidebarItems)
        patch["item_" + sidebarItemName(item).toStdString()] = nullptr;
    const Json freshStored = fresh.toJson();
    for (const auto &[key, value] : freshStored.items())
        patch[key] = value;
    co_await applyChange(fresh, std::move(patch));
}

QCoro::Task<> SidebarConfigNotifier::setNodeCollapsed(QString nodeId, bool collapsed)
{
    if (state().isNodeCollapsed(nodeId) == collapsed)
        co_return;
    SidebarConfig next = state();
    if (collapsed)
        next.collapsedNodes.insert(nodeId);
    else
        next.collapsedNodes.erase(nodeId);
    // The node list travels as one value under one key, so a rollback puts back the whole list,
    // not single nodes.
    Json nodes = Json::array();
    for (const QString &node : next.collapsedNodes)
        nodes.push_back(node.toStdString());
    Json patch = Json::object();
    patch["collapsed_nodes"] = std::move(nodes);
    co_await applyChange(std::move(next), std::move(patch));
}

// An empty user id counts as no user. Watching the auth state makes the notifier build again when
// the user changes.
const Provider<std::optional<QString>>
    sidebarConfigScopeProvider(QStringLiteral("sidebarConfigScopeProvider"),
                               [](Ref &ref) -> std::optional<QString> {
                                   const AuthState &auth = ref.watch(authStateProvider);
                                   if (auth.user && !auth.user->id.isEmpty())
                                       return auth.user->id;
                                   return std::nullopt;
                               });

const Provider<std::shared_ptr<LocalPreferences>>
    sidebarPreferencesProvider(QStringLiteral("sidebarPreferencesProvider"),
                               [](Ref &ref) { return ref.watch(sessionPreferencesProvider); });

// Yields no document by itself, and the notifier then works with the local cache alone.
const Provider<std::shared_ptr<SidebarConfigDocument>>
    sidebarConfigDocumentProvider(QStringLiteral("sidebarConfigDocumentProvider"),
                                  [](Ref &) { return std::shared_ptr<SidebarConfigDocument>(); });

const NotifierProvider<SidebarConfigNotifier> sidebarConfigProvider(QStringLiteral("sidebarConfigProvider"),
                                                                    KeepAlive::yes);

} // namespace quellory
