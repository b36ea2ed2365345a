#pragma once

// The current sidebar configuration. It starts from the signed-in user's local copy, is replaced by
// the service's copy when that arrives, and applies changes at once: a change the service refuses is
// put back silently while the same user is signed in.

#include "features/preferences/public/change_rollback.h"
#include "features/sidebar/public/sidebar_config.h"
#include "platform/async/alive_flag.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace quellory {

class LocalPreferences;

// The service's "sidebar_config" object, as the preferences document offers it.
class SidebarConfigDocument {
public:
    virtual ~SidebarConfigDocument() = default;
    // The object, or none (signed out, no object, the user changed meanwhile, or a logged failure).
    // `caller` is the asking notifier's ref: an answer that arrives after it went away is dropped.
    virtual QCoro::Task<std::optional<Json>> fetch(Ref caller) = 0;
    // Writes the entries into the object; true when written, queued or signed out, false after a
    // logged failure. Never throws.
    virtual QCoro::Task<bool> patch(Ref caller, Json entries) = 0;
};

// Seams. The scope is the signed-in user's identifier (none when nobody is signed in; an empty
// identifier counts as none); by default it follows authStateProvider. The store defaults to
// sessionPreferencesProvider; without one nothing is kept locally. Without a document nothing is
// fetched and every patch counts as written.
extern const Provider<std::optional<QString>> sidebarConfigScopeProvider;
extern const Provider<std::shared_ptr<LocalPreferences>> sidebarPreferencesProvider;
extern const Provider<std::shared_ptr<SidebarConfigDocument>> sidebarConfigDocumentProvider;

// "sidebar_cfg_u_" + user id + "_config"; none without a scope.
std::optional<QString> sidebarConfigCacheKey(const std::optional<QString> &scope);

class SidebarConfigNotifier final : public Notifier<SidebarConfig> {
public:
    SidebarConfig build(Ref &ref) override;

    // Nothing when the section already holds exactly that value.
    QCoro::Task<> setSectionCollapsed(SidebarSection section, bool collapsed);
    // Flips the item's visibility (its default when it has no override).
    QCoro::Task<> toggleItem(SidebarItem item);
    // Back to the defaults; the service's item values are cleared too.
    QCoro::Task<> resetItems();
    // Nothing when the node already is (or is not) collapsed.
    QCoro::Task<> setNodeCollapsed(QString nodeId, bool collapsed);
    // Shows `next`, keeps it locally, then patches the service with `patch` plus "items_schema" 2.
    // Completes after the patch; never throws.
    QCoro::Task<> applyChange(SidebarConfig next, Json patch);

private:
    struct FirstLoad {
        std::optional<SidebarConfig> config;
        bool pending = false;
    };
    struct Sources {
        std::optional<QString> scope;
        std::shared_ptr<LocalPreferences> store;
        std::shared_ptr<SidebarConfigDocument> document;
    };

    static QCoro::Task<> loadThenSync(SidebarConfigNotifier *self, AliveToken alive, quint64 generation,
                                      Sources sources, std::shared_ptr<FirstLoad> outcome);
    static QCoro::Task<std::optional<SidebarConfig>> loadCached(Sources sources);
    static QCoro::Task<> saveCached(Sources sources, SidebarConfig config);
    // Publishes through `outcome` while build() has not returned yet.
    void deliver(SidebarConfig config, const std::shared_ptr<FirstLoad> &outcome);
    std::optional<QString> currentScope() const;
    // The current configuration with the refused change's keys put back where it still owns them.
    SidebarConfig rolledBack(std::uint64_t change, const QStringList &keys, const SidebarConfig &before,
                             const SidebarConfig &applied) const;
    bool current(const AliveToken &alive, quint64 generation) const
    {
        return alive && mounted() && generation == m_generation;
    }

    Sources m_sources;
    quint64 m_generation = 0;
    // A change made since the last build: the local copy it wrote is newer than the one being read.
    bool m_changedSinceBuild = false;
    PreferenceChanges m_changes;
    AliveFlag m_alive;
};

// Kept while the container lives; rebuilt when the scope changes.
extern const NotifierProvider<SidebarConfigNotifier> sidebarConfigProvider;

} // namespace quellory
