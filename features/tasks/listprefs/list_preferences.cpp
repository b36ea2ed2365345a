/*
 * Keeps the choices made per list view (view mode, sort, priority filter, completed tasks shown)
 * as one flat map of string and boolean entries, and derives typed lookups from it. The map starts
 * empty for each user, is filled from the local cache and is then replaced by the service's copy.
 * A choice goes the other way: into the state at once, then to the cache, then to the service, and
 * it is taken back if the service does not save it. m_changes numbers the choices, so that neither
 * a late load nor a late failure overwrites a newer one.
 */
#include "features/tasks/public/list_preferences.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/session/local_preferences.h"
#include "features/preferences/public/server_preferences.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

const QString kLabel = QStringLiteral("ListPreferences");

// Also the test for removal: an invalid QVariant is not storable, and withEntries and cacheEntry
// treat such a value as "delete this key".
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
        // An unknown name is skipped rather than failing the whole map, so that view falls back to
        // its default.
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

constexpr QStringView kServerPrefix = u"list_";

// A removed entry is sent as JSON null, so its key still appears in the patch.
Json jsonOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString)
        return value.toString().toStdString();
    return nullptr;
}

// The "list_" entries of the service's "sidebar_config" object that hold a string or a boolean.
ListPreferenceMap serverEntries(const Json &config)
{
    ListPreferenceMap map;
    for (const auto &[key, value] : config.items()) {
        const QString name = QString::fromStdString(key);
        // The prefix is cut off here and put back in setAll: "list_task_view_today" on the service
        // is "task_view_today" in the map. Other keys of the object are not touched.
        if (!name.startsWith(kServerPrefix))
            continue;
        if (value.is_string())
            map[name.mid(kServerPrefix.size())] = QString::fromStdString(value.get<std::string>());
        else if (value.is_boolean())
            map[name.mid(kServerPrefix.size())] = value.get<bool>();
    }
    return map;
}

std::optional<QVariant> entryOf(const ListPreferenceMap &map, const QString &key)
{
    const auto found = map.find(key);
    if (found == map.end())
        return std::nullopt;
    return found->second;
}

// Does not wait for the save. QCoro tasks start running at once, so the new value is already in
// the state when this returns; only the cache and service work goes on afterwards.
void setDetached(ProviderContainer &container, QString key, QVariant value)
{
    detach(container.notifier(listPreferencesProvider).set(std::move(key), std::move(value)), kLabel);
}

// Takes its arguments by value because it suspends. A failed write is only logged, so the choice
// still goes on to the service.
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

// For user "42" and a sort of view "project_7" the cache key is
// "list_pref_u_42_task_sort_project_7". The closing underscore keeps user "4" from matching the
// keys of user "42".
QString listPreferencePrefix(const QString &userId)
{
    return QStringLiteral("list_pref_u_") + userId + QLatin1Char('_');
}

ListPreferenceMap ListPreferences::build(Ref &ref)
{
    // Watched, so a change of user builds the map anew under that user's prefix.
    const auto user = ref.watch(listPreferenceUserProvider);
    m_user = user;
    m_prefix = user ? std::optional<QString>(listPreferencePrefix(*user)) : std::nullopt;
    if (m_prefix) {
        // Deferred so that build returns its empty map before the load sets a state. The change
        // number is taken now, which lets the later sync recognise every choice made since this
        // point.
        ref.scheduler().microtask([this, alive = ref.aliveToken(), since = m_changes.latest()] {
            if (alive.isAlive())
                detach(loadCached(this, alive, since), kLabel);
        });
    }
    return {};
}

QCoro::Task<> ListPreferences::loadCached(ListPreferences *self, ProviderAliveToken alive, std::uint64_t since)
{
    // Prefix and store are copied into locals, so the awaits below do not need the notifier; it is
    // used again only after the alive check.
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
            // Drops a partly read cache instead of showing half of it; the service's copy is still
            // fetched afterwards.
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
    co_await syncFromServer(self, std::move(alive), store, since);
}

QCoro::Task<> ListPreferences::syncFromServer(ListPreferences *self, ProviderAliveToken alive,
                                              std::shared_ptr<LocalPreferences> store, std::uint64_t since)
{
    const auto config = co_await fetchSidebarConfigDocument(self->ref(), kLabel);
    if (!alive.isAlive() || !config)
        co_return;
    // The service's copy replaces the whole map; entries kept only locally drop out of it. The
    // document may have been read before a choice made since this session's preferences were built
    // reached the service, so such choices stay as they are (their own save carries them).
    ListPreferenceMap adopted = serverEntries(*config);
    ListPreferenceMap chosenMeanwhile;
    // A key removed meanwhile is no longer in the state, so it gets an invalid QVariant here and
    // withEntries erases the service's value for it.
    for (const QString &key : self->m_changes.keysSetAfter(since))
        chosenMeanwhile[key] = entryOf(self->state(), key).value_or(QVariant());
    adopted = withEntries(std::move(adopted), chosenMeanwhile);
    // Set before the cache is written, so a slow or failing store does not hold back the display.
    self->setState(adopted);
    if (!store)
        co_return;
    const QString prefix = *self->m_prefix;
    try {
        for (const auto &[key, value] : adopted)
            co_await store->set(prefix + key, value);
    } catch (const std::exception &error) {
        logLine(kLabel + QStringLiteral(": cache-all write failed: ") + QString::fromUtf8(error.what()));
    }
}

// The bool from setAll is dropped: a caller notices a failed save only by the value going back.
QCoro::Task<> ListPreferences::set(QString key, QVariant value)
{
    ListPreferenceMap entry;
    entry.emplace(std::move(key), std::move(value));
    co_await setAll(std::move(entry));
}

// Works on its own copy of the map, so a caller can keep the earlier state for a rollback.
ListPreferenceMap ListPreferences::withEntries(ListPreferenceMap map, const ListPreferenceMap &entries)
{
    for (const auto &[key, value] : entries) {
        if (storable(value))
            map[key] = value;
        else
            map.erase(key);
    }
    return map;
}

// Answers true when nothing differs, when signed out, or when the service saved the change; false
// when the save failed or the notifier went away before the request.
QCoro::Task<bool> ListPreferences::setAll(ListPreferenceMap entries)
{
    ListPreferenceMap changed;
    for (auto &[key, value] : entries) {
        // Values equal to the present ones are left out, so choosing the current option again
        // causes no write and no request.
        const auto found = state().find(key);
        if (found == state().end() || found->second != value)
            changed.emplace(key, value);
    }
    if (changed.empty())
        co_return true;
    Ref own = ref();
    const auto alive = own.aliveToken();
    // A copy rather than a reference, since the rollback needs the values from before setState.
    const ListPreferenceMap before = state();
    QStringList keys;
    for (const auto &[key, value] : changed)
        keys.append(key);
    // Registered before the first await, so a service document that arrives during the save finds
    // these keys in keysSetAfter and leaves them alone.
    const std::uint64_t change = m_changes.begin(keys);
    const ListPreferenceMap applied = withEntries(before, changed);
    setState(applied);
    // Copied because the cache writes below suspend, and the member may change or go away
    // meanwhile.
    const std::optional<QString> prefix = m_prefix;
    if (!prefix)
        co_return true; // signed out: kept in memory only
    const auto store = own.read(sessionPreferencesProvider);
    if (store) {
        for (const auto &[key, value] : changed)
            co_await cacheEntry(store, *prefix + key, value);
    }
    // The cache already holds the choice here, but nothing has been sent to the service.
    if (!alive.isAlive())
        co_return false;
    Json patch = Json::object();
    for (const auto &[key, value] : changed)
        patch[(kServerPrefix.toString() + key).toStdString()] = jsonOf(value);
    const bool saved = co_await patchSidebarConfigDocument(own, std::move(patch), kLabel);
    // Nothing is taken back once the notifier is gone or the user differs from the one this map
    // was built for; otherwise old values could land in another user's map.
    if (saved || !alive.isAlive() || own.read(listPreferenceUserProvider) != m_user)
        co_return saved;
    // Only the keys this change still owns go back, each to what it held before.
    ListPreferenceMap restore;
    for (const QString &key : keys) {
        if (m_changes.takesBack(change, key, entryOf(state(), key), entryOf(applied, key)))
            restore[key] = entryOf(before, key).value_or(QVariant());
    }
    // Applied to the present state, not to the copy from before, so choices made for other keys
    // during the request survive.
    setState(withEntries(state(), restore));
    if (store) {
        // The cache goes back as well, or the next start would load the refused value from it.
        for (const auto &[key, value] : restore)
            co_await cacheEntry(store, *prefix + key, value);
    }
    co_return false;
}

const NotifierProvider<ListPreferences> listPreferencesProvider(QStringLiteral("listPreferencesProvider"),
                                                                KeepAlive::yes);

// These maps are keyed by view alone: "task_view_today" with the value "board" becomes "today"
// with TaskViewMode::board.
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
            // Only real booleans count; a string such as "true" is ignored and the view keeps the
            // default.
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
        // The fallback depends on the view: without a stored sort, "project_7" uses manual order
        // and "today" uses priority.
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
    // Stored by name, which enumEntries reads back; renaming an enumerator would therefore orphan
    // the saved choices.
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
    // Negates the resolved value, in which a missing entry counts as false, so the first toggle
    // stores true.
    setDetached(container, QStringLiteral("show_completed_") + viewKey,
                !container.read(showCompletedProvider(viewKey)));
}

QString taskViewModeLabel(TaskViewMode mode)
{
    // There is no default label, so a compiler can warn when a new mode is left out; list leaves
    // the switch and shares the final return.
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
    // Throws std::out_of_range for an option without a row, so a new sort option needs one in the
    // table above.
    const auto &[label, direction] = texts.at(option);
    // Manual order has no direction, so it returns before the separator; dueDate, in contrast,
    // gives "Due Date · Earliest first".
    if (option == manual)
        return QString::fromUtf8(label);
    return QString::fromUtf8(label) + QStringLiteral(" · ") + QString::fromUtf8(direction);
}

LayoutOptions::LayoutOptions(ProviderContainer &container, QString viewKey)
    : m_container(container), m_viewKey(std::move(viewKey))
{
}

// Read afresh at each call rather than remembered, so it follows a load, a sync or a rollback.
TaskViewMode LayoutOptions::current() const
{
    return m_container.read(taskViewModeProvider(m_viewKey));
}

void LayoutOptions::choose(TaskViewMode mode) const
{
    setTaskViewMode(m_container, m_viewKey, mode);
}

} // namespace quellory
