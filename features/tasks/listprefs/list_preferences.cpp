#include "features/tasks/listprefs/list_preferences.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/session/local_preferences.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

const QString kLabel = QStringLiteral("ListPreferences");

bool storable(const QVariant &value)
{
    const auto type = value.typeId();
    return type == QMetaType::QString || type == QMetaType::Bool;
}

// Entries under `prefix` whose string value names a member of E.
template <class E> std::map<QString, E> enumEntries(const ListPreferenceMap &map, QStringView prefix)
{
    std::map<QString, E> entries;
    for (const auto &[key, value] : map) {
        if (!key.startsWith(prefix) || value.typeId() != QMetaType::QString)
            continue;
        if (const auto member = enumFromName<E>(value.toString()))
            entries.emplace(key.mid(prefix.size()), *member);
    }
    return entries;
}

template <class V> V entryOr(const std::map<QString, V> &map, const QString &key, V fallback)
{
    const auto found = map.find(key);
    return found == map.end() ? fallback : found->second;
}

void setDetached(ProviderContainer &container, QString key, QVariant value)
{
    detach(container.notifier(listPreferencesProvider).set(std::move(key), std::move(value)), kLabel);
}

QCoro::Task<> cacheEntry(std::shared_ptr<LocalPreferences> store, QString key, QVariant value)
{
    try {
        if (storable(value))
            co_await store->set(key, value);
        else
            co_await store->remove(key);
    } catch (const std::exception &error) {
        logLine(kLabel + QStringLiteral(": cache write failed: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

const Provider<std::optional<QString>>
    listPreferenceUserProvider(QStringLiteral("listPreferenceUserProvider"),
                               [](Ref &) { return std::optional<QString>(); });

QString listPreferencePrefix(const QString &userId)
{
    return QStringLiteral("list_pref_u_") + userId + QLatin1Char('_');
}

ListPreferenceMap ListPreferences::build(Ref &ref)
{
    const auto user = ref.watch(listPreferenceUserProvider);
    m_prefix = user ? std::optional<QString>(listPreferencePrefix(*user)) : std::nullopt;
    if (m_prefix) {
        ref.scheduler().microtask([this, alive = ref.aliveToken()] {
            if (alive.isAlive())
                detach(loadCached(this, alive), kLabel);
        });
    }
    return {};
}

QCoro::Task<> ListPreferences::loadCached(ListPreferences *self, ProviderAliveToken alive)
{
    const QString prefix = *self->m_prefix;
    const auto store = self->ref().read(sessionPreferencesProvider);
    ListPreferenceMap cached;
    if (store) {
        try {
            for (const QString &key : co_await store->keys()) {
                if (!key.startsWith(prefix))
                    continue;
                const auto value = co_await store->get(key);
                if (value && storable(*value))
                    cached[key.mid(prefix.size())] = *value;
            }
        } catch (const std::exception &error) {
            logLine(kLabel + QStringLiteral(": local cache parse failed: ") +
                    QString::fromUtf8(error.what()));
            cached.clear();
        }
    }
    if (!alive.isAlive())
        co_return;
    // Choices made while the cache was read win over the cached ones.
    ListPreferenceMap merged = std::move(cached);
    for (const auto &[key, value] : self->state())
        merged[key] = value;
    self->setState(std::move(merged));
}

QCoro::Task<> ListPreferences::set(QString key, QVariant value)
{
    ListPreferenceMap entry;
    entry.emplace(std::move(key), std::move(value));
    co_await setAll(std::move(entry));
}

QCoro::Task<> ListPreferences::setAll(ListPreferenceMap entries)
{
    ListPreferenceMap changed;
    for (auto &[key, value] : entries) {
        const auto found = state().find(key);
        if (found == state().end() || found->second != value)
            changed.emplace(key, value);
    }
    if (changed.empty())
        co_return;
    updateState([&](ListPreferenceMap map) {
        for (const auto &[key, value] : changed) {
            if (storable(value))
                map[key] = value;
            else
                map.erase(key);
        }
        return map;
    });
    const auto store = m_prefix ? ref().read(sessionPreferencesProvider) : nullptr;
    if (!store)
        co_return;
    const QString prefix = *m_prefix;
    for (const auto &[key, value] : changed)
        co_await cacheEntry(store, prefix + key, value);
}

const NotifierProvider<ListPreferences> listPreferencesProvider(QStringLiteral("listPreferencesProvider"),
                                                                KeepAlive::yes);

const Provider<std::map<QString, TaskViewMode>>
    taskViewModesProvider(QStringLiteral("taskViewModesProvider"), [](Ref &ref) {
        return enumEntries<TaskViewMode>(ref.watch(listPreferencesProvider), u"task_view_");
    });
const Provider<std::map<QString, TaskSortOption>>
    taskSortOptionsProvider(QStringLiteral("taskSortOptionsProvider"), [](Ref &ref) {
        return enumEntries<TaskSortOption>(ref.watch(listPreferencesProvider), u"task_sort_");
    });
const Provider<std::map<QString, TaskPriorityFilter>>
    taskPriorityFiltersProvider(QStringLiteral("taskPriorityFiltersProvider"), [](Ref &ref) {
        return enumEntries<TaskPriorityFilter>(ref.watch(listPreferencesProvider), u"task_priority_filter_");
    });
const Provider<std::map<QString, bool>>
    showCompletedListsProvider(QStringLiteral("showCompletedListsProvider"), [](Ref &ref) {
        const QStringView prefix = u"show_completed_";
        std::map<QString, bool> lists;
        for (const auto &[key, value] : ref.watch(listPreferencesProvider)) {
            if (key.startsWith(prefix) && value.typeId() == QMetaType::Bool)
                lists.emplace(key.mid(prefix.size()), value.toBool());
        }
        return lists;
    });

const ProviderFamily<TaskViewMode, QString>
    taskViewModeProvider(QStringLiteral("taskViewModeProvider"), [](Ref &ref, QString key) {
        return entryOr(ref.watch(taskViewModesProvider), key, TaskViewMode::list);
    });
const ProviderFamily<TaskSortOption, QString>
    taskSortOptionProvider(QStringLiteral("taskSortOptionProvider"), [](Ref &ref, QString key) {
        return entryOr(ref.watch(taskSortOptionsProvider), key, defaultTaskSortFor(key));
    });
const ProviderFamily<TaskPriorityFilter, QString>
    taskPriorityFilterProvider(QStringLiteral("taskPriorityFilterProvider"), [](Ref &ref, QString key) {
        return entryOr(ref.watch(taskPriorityFiltersProvider), key, TaskPriorityFilter::all);
    });
const ProviderFamily<bool, QString>
    showCompletedProvider(QStringLiteral("showCompletedProvider"), [](Ref &ref, QString key) {
        return entryOr(ref.watch(showCompletedListsProvider), key, false);
    });

TaskSortOption defaultTaskSortFor(const QString &viewKey)
{
    return viewKey.startsWith(u"project_") ? TaskSortOption::manual : TaskSortOption::priority;
}

void setTaskViewMode(ProviderContainer &container, const QString &viewKey, TaskViewMode mode)
{
    setDetached(container, QStringLiteral("task_view_") + viewKey, enumName(mode));
}

void setTaskSort(ProviderContainer &container, const QString &viewKey, TaskSortOption option)
{
    setDetached(container, QStringLiteral("task_sort_") + viewKey, enumName(option));
}

void setTaskPriorityFilter(ProviderContainer &container, const QString &viewKey, TaskPriorityFilter filter)
{
    setDetached(container, QStringLiteral("task_priority_filter_") + viewKey, enumName(filter));
}

void toggleShowCompleted(ProviderContainer &container, const QString &viewKey)
{
    setDetached(container, QStringLiteral("show_completed_") + viewKey,
                !container.read(showCompletedProvider(viewKey)));
}

QString taskViewModeLabel(TaskViewMode mode)
{
    switch (mode) {
    case TaskViewMode::board:
        return QStringLiteral("Board");
    case TaskViewMode::calendar:
        return QStringLiteral("Calendar");
    case TaskViewMode::list:
        break;
    }
    return QStringLiteral("List");
}

QString priorityFilterLabel(TaskPriorityFilter filter)
{
    switch (filter) {
    case TaskPriorityFilter::high:
        return QStringLiteral("High");
    case TaskPriorityFilter::medium:
        return QStringLiteral("Medium");
    case TaskPriorityFilter::low:
        return QStringLiteral("Low");
    case TaskPriorityFilter::all:
        break;
    }
    return QStringLiteral("All");
}

QString sortOptionLabel(TaskSortOption option)
{
    using enum TaskSortOption;
    static const std::map<TaskSortOption, std::pair<const char *, const char *>> texts = {
        {manual, {"Manual", ""}},
        {dueDate, {"Due Date", "Earliest first"}},
        {dueDateDesc, {"Due Date", "Latest first"}},
        {priority, {"Priority", "High to low"}},
        {priorityAsc, {"Priority", "Low to high"}},
        {alphabetical, {"Name", "A to Z"}},
        {alphabeticalDesc, {"Name", "Z to A"}},
        {dateCreated, {"Created", "Newest first"}},
        {dateCreatedAsc, {"Created", "Oldest first"}},
    };
    const auto &[label, direction] = texts.at(option);
    if (option == manual)
        return QString::fromUtf8(label);
    return QString::fromUtf8(label) + QStringLiteral(" · ") + QString::fromUtf8(direction);
}

LayoutOptions::LayoutOptions(ProviderContainer &container, QString viewKey)
    : m_container(container), m_viewKey(std::move(viewKey))
{
}

TaskViewMode LayoutOptions::current() const
{
    return m_container.read(taskViewModeProvider(m_viewKey));
}

void LayoutOptions::choose(TaskViewMode mode) const
{
    setTaskViewMode(m_container, m_viewKey, mode);
}

} // namespace quellory
