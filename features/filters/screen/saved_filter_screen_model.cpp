/*
 * Works out what one filter's page shows by rereading the container on each change. The
 * constructor sets watches whose callbacks run rebuild, which finds the filter, settles the page
 * state, reads the matching tasks and notes, and refills the row models, drag group, selection
 * order and empty states before it emits changed. Most getters then answer from the members
 * rebuild stored, while the sort and the older-pages flag are read live. User actions go out
 * through the window's seams or change a provider, and a watched provider leads back to rebuild.
 */
#include "features/filters/screen/saved_filter_screen_model.h"

#include "core/store/collections/collection_providers.h"
#include "core/types/count_format.h"
#include "features/filters/public/filter_description.h"
#include "features/filters/public/filter_draft.h"
#include "features/tasks/public/pinned_filters_notifier.h"
#include "features/tasks/public/multi_select.h"
#include "features/tasks/public/task_list_drag.h"
#include "features/tasks/public/completed_tasks.h"
#include "features/tasks/public/list_preferences.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/async/detach.h"

#include <QVariantMap>

namespace quellory {

namespace {

// Erases the value type so that subscriptions of different kinds fit in one vector. A
// shared_ptr<void> made from make_shared keeps the right deleter, so dropping it still runs the
// ProviderSubscription destructor.
template <class V> std::shared_ptr<void> hold(ProviderSubscription<V> subscription)
{
    return std::make_shared<ProviderSubscription<V>>(std::move(subscription));
}

// An empty type list means no restriction: with {} both "task" and "note" are included, with
// {"task"} a note is not.
bool includes(const FilterCriteria &criteria, const char *kind)
{
    return criteria.entityTypes.isEmpty() || criteria.entityTypes.contains(QString::fromLatin1(kind));
}

// The single item type when the filter names exactly one of tasks or notes, else "result".
QString resultNoun(const FilterCriteria &criteria)
{
    if (criteria.entityTypes.size() == 1 &&
        (criteria.entityTypes.front() == u"task" || criteria.entityTypes.front() == u"note"))
        return criteria.entityTypes.front();
    return QStringLiteral("result");
}

// Trims before cutting at the first line break, so leading blank lines do not yield an empty
// preview: "\n Milk\nEggs" gives "Milk". A note without content gives an empty string.
QString notePreview(const Note &note)
{
    const QString text = note.content.value_or(QString()).toString().trimmed();
    return text.section(QLatin1Char('\n'), 0, 0);
}

// The task list is there to match, or its load failed (the page then shows what it has).
bool taskListCame(const AsyncValue<DecodedList<Task>> &tasks)
{
    return tasks.hasValue() || tasks.hasError();
}

// The predicate is taken by value so that the coroutine owns it after the caller has returned. The
// container is only a pointer and has to outlive the load.
QCoro::Task<> loadOlderCompleted(ProviderContainer *container, CompletedTaskFilter predicate)
{
    co_await container->notifier(completedTasksProvider).loadMore(std::move(predicate));
}

} // namespace

SavedFilterScreenModel::SavedFilterScreenModel(ProviderContainer &container, QString filterId,
                                               SavedFilterScreenSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_filterId(std::move(filterId)), m_seams(std::move(seams)),
      m_rows(new TaskRowHost(container, this)),
      m_selection(new MultiSelectScaffold(container, filterViewKey(m_filterId), false, this)),
      m_drag(new TaskListDragController(container, filterViewKey(m_filterId), this)),
      m_openRows({{RowRole, QByteArrayLiteral("row")}}), m_completedRows({{RowRole, QByteArrayLiteral("row")}}),
      m_pageEmpty(new EmptyStateView(container.scheduler().clock(), false, this)),
      m_notesEmpty(new EmptyStateView(container.scheduler().clock(), false, this))
{
    // These three are members by value that also have a parent. Members are destroyed before the
    // QObject base, and a dying child leaves its parent's list, so the base does not delete them a
    // second time.
    m_openRows.setParent(this);
    m_completedRows.setParent(this);
    m_errorState.setParent(this);
    m_errorState.setRetry([this] { retry(); });
    for (KeyedListModel *rows : {&m_openRows, &m_completedRows})
        rows->setRoleSource(RowRole, taskRowRole(m_rows, [](const KeyedItem &) { return true; }));
    // The row host and the selection are both children of this model, so the callback holds a
    // QPointer and does nothing once the selection is gone.
    m_rows->setSelect([selection = QPointer<MultiSelectScaffold>(m_selection)](const QString &taskId) {
        if (selection)
            selection->select(taskId);
    });
    // Takes the old and new value of whichever provider changed and ignores both, since rebuild
    // reads everything again.
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    if (unsaved()) {
        // While the page is shown the unsaved filter stays; leaving the page lets it go.
        m_watches.push_back(hold(m_container.watch(unsavedFilterKeeperProvider)));
        m_watches.push_back(hold(m_container.listen(unsavedFilterProvider, changedAny)));
    } else {
        m_watches.push_back(hold(m_container.listen(pinnedFiltersProvider, changedAny)));
    }
    // Listens only to whether the list has come, not to its contents. Changes to single tasks
    // reach the page through the result watches instead.
    m_watches.push_back(hold(m_container.listen(select(tasksProvider, taskListCame), changedAny)));
    rebuild();
}

void SavedFilterScreenModel::setPaletteSource(std::function<const AppPalette *()> source)
{
    // The selection gets a copy first and the rows get the moved original; the other order would
    // hand the selection a moved-from function.
    m_selection->setPaletteSource(source);
    m_rows->setPaletteSource(std::move(source));
}

SavedFilterScreenModel::~SavedFilterScreenModel()
{
    // Every listener's callback captures this and runs rebuild, so the watches are dropped first,
    // while the members and child objects that rebuild uses still exist.
    m_resultWatches.clear();
    m_watches.clear();
}

// Safe to repeat for any change, because it derives the whole page anew. The order matters: state
// and filter first, then the criteria, then the results read with them, and last the rows and
// texts built from those results.
void SavedFilterScreenModel::rebuild()
{
    std::optional<PinnedFilter> filter;
    QString state = QStringLiteral("results");
    if (unsaved()) {
        filter = m_container.read(unsavedFilterProvider);
        if (!filter)
            state = QStringLiteral("noUnsaved");
    } else {
        const auto filters = m_container.read(pinnedFiltersProvider);
        if (const PinnedFilterList *list = filters.valueOrNull()) {
            // List entries may be null and are skipped. A list that came without this id means
            // "notFound"; an error counts only when there is no list to fall back on.
            for (const auto &candidate : *list) {
                if (candidate && candidate->id == m_filterId)
                    filter = *candidate;
            }
            if (!filter)
                state = QStringLiteral("notFound");
        } else if (filters.hasError()) {
            state = QStringLiteral("error");
            // The same error is not set again when some other change causes a rebuild.
            if (m_errorState.error() != filters.error())
                m_errorState.setError(filters.error());
        } else {
            state = QStringLiteral("loading");
        }
    }
    // Until the task list first comes nothing can be said to match: the page shows it is loading.
    if (state == u"results" && !taskListCame(m_container.read(tasksProvider)))
        state = QStringLiteral("loading");
    // Only "results" can have been turned back into "loading" just above, so "notFound",
    // "noUnsaved" and "error" show without waiting for the tasks.
    showLoadingSkeleton(state == u"loading");
    m_filter = filter;
    m_state = state;
    const std::optional<FilterCriteria> criteria =
        filter ? std::optional<FilterCriteria>(filter->criteria) : std::nullopt;
    // A new name or colour also brings a rebuild but leaves the criteria equal, so the result
    // watches are renewed only when what the filter matches has changed.
    if (criteria != m_criteria) {
        m_criteria = criteria;
        watchResults();
    }
    if (m_criteria) {
        m_shown = m_container.read(displayedFilterTasksProvider({*m_criteria, viewKey()}));
        m_completedMatches = m_container.read(filterCompletedTasksProvider(*m_criteria));
        m_notes = m_container.read(filterResultsNotesProvider(*m_criteria));
    } else {
        // Without criteria the former results are emptied, so the counts and rows of a filter that
        // is gone do not linger.
        m_shown = {};
        m_completedMatches = {};
        m_notes.clear();
    }
    // The pass brackets all listRow calls, open and completed alike. Tasks are listed with the
    // host before setItems, because the models' row role is served from that host.
    m_rows->beginPass();
    DragListGroup open{viewKey(), {}, std::nullopt};
    QStringList selectable;
    std::vector<KeyedItem> openItems;
    openItems.reserve(m_shown.open.tasks.size());
    for (const TaskRef &task : m_shown.open.tasks) {
        m_rows->listRow(task, false, {});
        openItems.push_back({task->id, {}});
        open.tasks.push_back(task);
        selectable << task->id;
    }
    std::vector<KeyedItem> completedItems;
    for (const TaskRef &task : m_shown.completed.tasks) {
        m_rows->listRow(task, true, {});
        completedItems.push_back({task->id, {}});
        selectable << task->id;
    }
    m_openRows.setItems(std::move(openItems));
    m_completedRows.setItems(std::move(completedItems));
    m_rows->endPass();
    m_drag->setGroups({std::move(open)});
    // Open tasks come before completed ones, so open a, b and completed c give the selection order
    // a, b, c. The drag group above holds only a and b.
    m_selection->setOrderedIds(selectable);
    setEmptyStates();
    // Emitted once at the end, when the filter, state, results and models agree, since QML rereads
    // the getters in answer.
    emit changed();
}

// The results of the current criteria, watched while they are the page's.
void SavedFilterScreenModel::watchResults()
{
    // The former criteria's watches go first, so their results can no longer cause a rebuild. When
    // the filter is gone none replace them.
    m_resultWatches.clear();
    if (!m_criteria)
        return;
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    const FilterCriteria &criteria = *m_criteria;
    m_resultWatches.push_back(hold(m_container.listen(displayedFilterTasksProvider({criteria, viewKey()}), changedAny)));
    m_resultWatches.push_back(hold(m_container.listen(filterCompletedTasksProvider(criteria), changedAny)));
    m_resultWatches.push_back(hold(m_container.listen(filterResultsNotesProvider(criteria), changedAny)));
    // The older-pages flag and the sort are not stored by rebuild; their getters read the
    // container. These two watches are what makes QML ask those getters again.
    m_resultWatches.push_back(hold(m_container.listen(completedHasOlderPagesProvider, changedAny)));
    m_resultWatches.push_back(hold(m_container.listen(taskSortOptionProvider(viewKey()), changedAny)));
}

void SavedFilterScreenModel::showLoadingSkeleton(bool shown)
{
    showSkeletonLoader(this, m_loadingSkeleton, shown, m_container.scheduler(), QStringLiteral("this filter"),
                       [this] { emit loadingSkeletonChanged(); });
}

// Reads m_state and, through notesLimitation, m_criteria, so it has to run after rebuild has set
// both. Texts are written in every state, even when no empty state is due; the last branch fits a
// layout of "nothing".
void SavedFilterScreenModel::setEmptyStates()
{
    if (m_state == u"notFound") {
        m_pageEmpty->setTitle(QStringLiteral("Filter not found"));
        m_pageEmpty->setSubtitle(QStringLiteral("It may have been deleted."));
    } else if (m_state == u"noUnsaved") {
        m_pageEmpty->setTitle(QStringLiteral("No filter applied"));
        m_pageEmpty->setSubtitle(QStringLiteral("Build one and apply it to try it here before saving."));
    } else {
        m_pageEmpty->setTitle(QStringLiteral("Nothing to show"));
        m_pageEmpty->setSubtitle(
            QStringLiteral("This filter only includes people or organizations. Edit it to add tasks or notes."));
    }
    m_notesEmpty->setIcon(QStringLiteral("note"));
    m_notesEmpty->setTitle(notesLimitation());
    m_notesEmpty->setSubtitle(QStringLiteral("This filter applies to tasks only."));
}

QString SavedFilterScreenModel::title() const
{
    return m_filter ? m_filter->name : QString();
}

QString SavedFilterScreenModel::color() const
{
    return m_filter ? m_filter->color.value_or(QString()) : QString();
}

// With 3 open tasks, 2 shown completed ones and 4 notes, a filter for both kinds counts 9 and one
// for tasks alone counts 5.
int SavedFilterScreenModel::resultCount() const
{
    if (!m_criteria)
        return 0;
    int count = 0;
    if (includes(*m_criteria, "task"))
        count += int(m_shown.open.tasks.size() + m_shown.completed.tasks.size());
    if (includes(*m_criteria, "note"))
        count += int(m_notes.size());
    return count;
}

// Shows the criteria in words unless the name already says the same, ignoring case and outer
// spaces in the name. In that case the count takes its place, or "Nothing matches" at zero.
QString SavedFilterScreenModel::subtitle() const
{
    if (!m_filter)
        return {};
    const QString described = describeFilterCriteria(m_filter->criteria);
    if (described.compare(m_filter->name.trimmed(), Qt::CaseInsensitive) != 0)
        return described;
    const int count = resultCount();
    return count > 0 ? formatCountNoun(count, resultNoun(m_filter->criteria)) : QStringLiteral("Nothing matches");
}

// An empty type list takes both kinds and gives "tabs"; a list with neither tasks nor notes gives
// "nothing", as does a missing filter.
QString SavedFilterScreenModel::layout() const
{
    if (!m_criteria)
        return QStringLiteral("nothing");
    const bool tasks = includes(*m_criteria, "task");
    const bool notes = includes(*m_criteria, "note");
    if (tasks && notes)
        return QStringLiteral("tabs");
    if (tasks)
        return QStringLiteral("tasks");
    return notes ? QStringLiteral("notes") : QStringLiteral("nothing");
}

QString SavedFilterScreenModel::tasksTabLabel() const
{
    return QStringLiteral("Tasks (%1)").arg(m_shown.open.tasks.size() + m_shown.completed.tasks.size());
}

QString SavedFilterScreenModel::notesTabLabel() const
{
    return QStringLiteral("Notes (%1)").arg(m_notes.size());
}

void SavedFilterScreenModel::setCurrentTab(int tab)
{
    // Stopping on an equal value keeps a two-way QML binding from emitting changed in a loop.
    if (tab == m_currentTab)
        return;
    m_currentTab = tab;
    emit changed();
}

// Older pages are offered only while completed tasks are on show, since otherwise loading them
// would change nothing visible in the list.
bool SavedFilterScreenModel::offersShowOlder() const
{
    return m_criteria && m_shown.completedShown && m_container.read(completedHasOlderPagesProvider);
}

QVariantList SavedFilterScreenModel::notes() const
{
    QVariantList rows;
    int position = 0;
    for (const auto &note : m_notes) {
        // The delay grows by 50 for each row: 0, 50, 100 for the first three notes.
        rows << QVariantMap{{QStringLiteral("id"), note->id},
                            {QStringLiteral("title"), mentionTokensToPlainText(note->title)},
                            {QStringLiteral("preview"), notePreview(*note)},
                            {QStringLiteral("entranceDelay"), 50 * position++}};
    }
    return rows;
}

QString SavedFilterScreenModel::notesLimitation() const
{
    return m_criteria ? notesFilterLimitation(*m_criteria).value_or(QString()) : QString();
}

// The name is the enum's own, which chooseSort turns back into an option; the label is for display
// only.
QVariantList SavedFilterScreenModel::sortChoices()
{
    QVariantList choices;
    for (const auto option : enumValues<TaskSortOption>())
        choices << QVariantMap{{QStringLiteral("name"), enumName(option)},
                               {QStringLiteral("label"), sortOptionLabel(option)}};
    return choices;
}

QString SavedFilterScreenModel::sortName() const
{
    return enumName(m_container.read(taskSortOptionProvider(viewKey())));
}

QString SavedFilterScreenModel::sortLabel() const
{
    return sortOptionLabel(m_container.read(taskSortOptionProvider(viewKey())));
}

bool SavedFilterScreenModel::offersShowCompleted() const
{
    return m_criteria && m_criteria->completionStatus == CompletionStatus::active;
}

void SavedFilterScreenModel::setNarrowWindow(bool narrow)
{
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    emit changed();
}

// Only a failed load of the saved filters puts the page in "error", so that is the provider to
// invalidate. The constructor's watch brings the outcome back through rebuild.
void SavedFilterScreenModel::retry()
{
    m_container.invalidate(pinnedFiltersProvider);
}

void SavedFilterScreenModel::runEmptyStateAction()
{
    // A seam may be left unset, and calling an empty std::function throws, so each one is tested
    // before use. In other states the button does nothing.
    if (m_state == u"notFound" && m_seams.go)
        m_seams.go(QStringLiteral("/tasks/today"));
    else if (m_state == u"noUnsaved" && m_seams.openUnsavedEditor)
        m_seams.openUnsavedEditor(false);
}

// Clears nothing itself. The unsaved filter is let go when the page is destroyed and its keeper
// watch with it.
void SavedFilterScreenModel::discard()
{
    if (m_seams.popOrGoToday)
        m_seams.popOrGoToday();
}

void SavedFilterScreenModel::edit()
{
    if (m_seams.openUnsavedEditor)
        m_seams.openUnsavedEditor(false);
}

void SavedFilterScreenModel::saveFilter()
{
    if (m_seams.openUnsavedEditor)
        m_seams.openUnsavedEditor(true);
}

void SavedFilterScreenModel::chooseSort(const QString &name)
{
    // A name that matches no option is ignored. The choice is stored under the view key, and the
    // sort watch then rebuilds the page.
    if (const auto option = enumFromName<TaskSortOption>(name))
        setTaskSort(m_container, viewKey(), *option);
}

void SavedFilterScreenModel::toggleShowCompleted()
{
    // The namespace is needed because this member's name hides the free function of the same name.
    if (offersShowCompleted())
        quellory::toggleShowCompleted(m_container, viewKey());
}

void SavedFilterScreenModel::showOlderCompleted()
{
    if (!m_criteria)
        return;
    // The scope comes from the current criteria, so the load asks for completed tasks this filter
    // can use. The call returns at once, and what the load brings arrives through the result
    // watches.
    const CompletedViewScope scope = m_container.read(filterCompletedScopeProvider(*m_criteria));
    detach(loadOlderCompleted(&m_container, scope.predicate), QStringLiteral("CompletedTasks"));
}

void SavedFilterScreenModel::openFilterActions(double x, double y, double width, double height)
{
    // Does nothing for the unsaved filter or while the saved one has not been found.
    if (offersActions() && m_seams.openFilterMenu)
        m_seams.openFilterMenu(m_filterId, QRectF(x, y, width, height));
}

void SavedFilterScreenModel::goBack()
{
    if (m_seams.popOrGoToday)
        m_seams.popOrGoToday();
}

} // namespace quellory
