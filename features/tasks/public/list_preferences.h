#pragma once

// The per-user list preference map (string keys to string or boolean values), its local cache and
// the typed views the task lists read: layout, sort, priority filter and "show completed" per view.
// The map starts from the local store under "list_pref_u_<user>_"; signed out it lives in memory.

#include "core/types/enums.h"
#include "features/preferences/public/change_rollback.h"
#include "platform/providers/providers.h"

#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quellory {

class LocalPreferences;

using ListPreferenceMap = std::map<QString, QVariant>;

// Seam: the signed-in user whose map is cached locally; none while signed out.
extern const Provider<std::optional<QString>> listPreferenceUserProvider;

// The local cache's key prefix for a user ("list_pref_u_<user>_").
QString listPreferencePrefix(const QString &userId);

class ListPreferences final : public Notifier<ListPreferenceMap> {
public:
    ListPreferenceMap build(Ref &ref) override;

    // Applies the entries that differ from the map at once, caches them and saves them to the
    // account ("list_" keys of "sidebar_config"). True when nothing changed, when saved (or queued)
    // and when signed out; false when the service refused, and then the change is taken back where
    // nothing changed it since (while the same user is signed in). Never raises.
    QCoro::Task<bool> setAll(ListPreferenceMap entries);
    QCoro::Task<> set(QString key, QVariant value);

private:
    // `since`: the latest change when the map was built; later ones are the user's choices of this
    // session, newer than any copy read meanwhile.
    static QCoro::Task<> loadCached(ListPreferences *self, ProviderAliveToken alive, std::uint64_t since);
    // The service's copy replaces the map once it arrives, but for the choices made since `since`.
    static QCoro::Task<> syncFromServer(ListPreferences *self, ProviderAliveToken alive,
                                        std::shared_ptr<LocalPreferences> store, std::uint64_t since);
    static ListPreferenceMap withEntries(ListPreferenceMap map, const ListPreferenceMap &entries);

    std::optional<QString> m_user;
    std::optional<QString> m_prefix;
    PreferenceChanges m_changes;
};

// Kept alive once read.
extern const NotifierProvider<ListPreferences> listPreferencesProvider;

// Typed views: entries under their prefix whose value names a member; others are skipped.
extern const Provider<std::map<QString, TaskViewMode>> taskViewModesProvider;
extern const Provider<std::map<QString, TaskSortOption>> taskSortOptionsProvider;
extern const Provider<std::map<QString, TaskPriorityFilter>> taskPriorityFiltersProvider;
extern const Provider<std::map<QString, bool>> showCompletedListsProvider;

// One view's option: the stored one, else list / defaultTaskSortFor / all / false.
extern const ProviderFamily<TaskViewMode, QString> taskViewModeProvider;
extern const ProviderFamily<TaskSortOption, QString> taskSortOptionProvider;
extern const ProviderFamily<TaskPriorityFilter, QString> taskPriorityFilterProvider;
extern const ProviderFamily<bool, QString> showCompletedProvider;

// manual for "project_" lists, priority for every other.
TaskSortOption defaultTaskSortFor(const QString &viewKey);

// Writes (not awaited by the controls; the providers follow the map).
void setTaskViewMode(ProviderContainer &container, const QString &viewKey, TaskViewMode mode);
void setTaskSort(ProviderContainer &container, const QString &viewKey, TaskSortOption option);
void setTaskPriorityFilter(ProviderContainer &container, const QString &viewKey, TaskPriorityFilter filter);
void toggleShowCompleted(ProviderContainer &container, const QString &viewKey);

QString taskViewModeLabel(TaskViewMode mode);           // "List", "Board", "Calendar"
QString priorityFilterLabel(TaskPriorityFilter filter); // "All", "High", ...
// "Manual", else label · direction ("Due Date · Earliest first").
QString sortOptionLabel(TaskSortOption option);

// A view's layout choice: the modes it offers, the current one, and the store operation.
class LayoutOptions {
public:
    LayoutOptions(ProviderContainer &container, QString viewKey);

    static std::vector<TaskViewMode> choices()
    {
        return {TaskViewMode::list, TaskViewMode::board, TaskViewMode::calendar};
    }
    TaskViewMode current() const;
    void choose(TaskViewMode mode) const;
    const QString &viewKey() const { return m_viewKey; }

private:
    ProviderContainer &m_container;
    QString m_viewKey;
};

} // namespace quellory
