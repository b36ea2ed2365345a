/*
 * Follows the data behind one area's page and turns it into a body state, header values and a
 * keyed item list. Nearly every watched provider leads to rebuild(), which reads the inputs
 * afresh, derives the view, finds the matches, publishes the items and then emits changed(). The
 * find bar takes a lighter path: findStateChanged() patches marks and highlights on the rows
 * already published. Most user actions write to providers or call a seam, and their effect returns
 * through the same subscriptions instead of being set here. Work that may run later holds a
 * QPointer, or a timer owned by the page, because the page can go first.
 */
#include "features/organisation/pages/area_screen_model.h"

#include "core/store/collections/collection_providers.h"
#include "core/store/collections/refresh_groups.h"
#include "features/organisation/areas/area_menu.h"
#include "features/organisation/areas/area_mutations.h"
#include "core/items/organisation/organisation_data.h"
#include "features/organisation/public/page_scopes.h"
#include "features/organisation/public/project_lists.h"
#include "features/organisation/public/entity_tags_cache.h"
#include "features/organisation/public/tag_names.h"
#include "ui/actions/task_action_seams.h"
#include "features/tasks/public/multi_select.h"
#include "features/tasks/public/completed_tasks.h"
#include "features/tasks/public/completed_views.h"
#include "features/tasks/public/task_count_providers.h"
#include "features/tasks/public/list_preferences.h"
#include "core/items/lists/find_in_list.h"
#include "core/items/lists/task_list_providers.h"
#include "features/tasks/public/task_row_host.h"
#include "features/tasks/public/today_screen_model.h"
#include "platform/async/detach.h"
#include "platform/async/finally_after.h"
#include "platform/providers/held_subscription.h"
#include "platform/router/route_location.h"
#include "ui/theme/color_text.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"
#include "ui/widgets/count_segmented_switch.h"

#include <algorithm>

namespace quellory {

namespace {

// Names under which the view reads each role. RowRole is listed here but is never put into an
// item's values: the role source set in the constructor supplies it on demand.
const QHash<int, QByteArray> kItemRoles = {
    {AreaScreenModel::KindRole, "kind"},   {AreaScreenModel::TitleRole, "title"},
    {AreaScreenModel::CountRole, "count"}, {AreaScreenModel::LabelRole, "label"},
    {AreaScreenModel::ColorRole, "color"}, {AreaScreenModel::IdRole, "itemId"},
    {AreaScreenModel::RowRole, "row"},     {AreaScreenModel::FindMarkRole, "findMark"},
};

// Text form of an item's kind for the view. A task is called "row", not "task", and the
// constructor's row source compares against that exact word, so the two must change together.
QString kindName(AreaItemKind kind)
{
    // There is no default branch, so a compiler can warn when a new kind is left out; spacer
    // leaves the switch and takes the last return.
    switch (kind) {
    case AreaItemKind::heading:
        return QStringLiteral("heading");
    case AreaItemKind::project:
        return QStringLiteral("project");
    case AreaItemKind::gap:
        return QStringLiteral("gap");
    case AreaItemKind::task:
        return QStringLiteral("row");
    case AreaItemKind::note:
        return QStringLiteral("note");
    case AreaItemKind::line:
        return QStringLiteral("line");
    case AreaItemKind::footer:
        return QStringLiteral("footer");
    case AreaItemKind::spacer:
        break;
    }
    return QStringLiteral("spacer");
}

// Parses the stored colour and writes it out again, so the view gets one format; a missing or
// unreadable colour becomes an empty string.
QString colorText(const std::optional<QString> &stored)
{
    const auto color = colorFromHex(stored);
    return color ? colorToHex(*color) : QString();
}

// The strings are taken by value because a coroutine keeps its parameters in its own frame, where
// they survive the suspension; a reference could dangle by then.
QCoro::Task<> storeDefaultTab(AreaMutations *mutations, QString areaId, QString tab)
{
    // Just the default tab is filled in; the request's other fields keep their initial state.
    UpdateAreaRequest request;
    request.defaultTab = std::move(tab);
    co_await mutations->updateArea(std::move(areaId), std::move(request));
}

} // namespace

// m_scopeKey is computed from m_areaId, which works because m_areaId is declared, and so
// initialised, before it. Keep that order in the header.
AreaScreenModel::AreaScreenModel(ProviderContainer &container, QString areaId, AreaScreenSeams seams,
                                 QObject *parent)
    : QObject(parent), m_container(container), m_areaId(std::move(areaId)), m_scopeKey(areaScopeKey(m_areaId)),
      m_seams(std::move(seams)), m_rowHost(new TaskRowHost(container, this)), m_items(kItemRoles)
{
    // These two are members with a parent. They are not deleted twice: members are destroyed
    // before the QObject base deletes its children, and each one leaves the child list as it goes.
    m_items.setParent(this);
    m_errorState.setParent(this);
    m_errorState.setRetry([this] { retry(); });
    // A task row's controller is made when a view first draws the row; it marks the find bar's
    // query when the query matches the task.
    m_items.setRoleSource(RowRole, taskRowRole(m_rowHost, [](const KeyedItem &item) {
                              // Other kinds of item have no row controller, so the source applies
                              // to task items alone.
                              return item.values.value(KindRole).toString() == u"row";
                          }));
    // Looked up at call time, so a row sees the current map; an id that is not in it yields an
    // empty string, meaning no highlight.
    m_rowHost->setHighlightSource([this](const QString &taskId) { return m_rowHighlights.value(taskId); });
    m_selection = new MultiSelectScaffold(container, m_scopeKey, false, this);
    // The row host and the selection are both children of the page and one is destroyed before the
    // other, hence the guarded pointer.
    m_rowHost->setSelect([selection = QPointer<MultiSelectScaffold>(m_selection)](const QString &taskId) {
        if (selection)
            selection->select(taskId);
    });
    m_switch = new CountSegmentedSwitchModel(this);
    connect(m_switch, &CountSegmentedSwitchModel::segmentChosen, this, &AreaScreenModel::chooseTab);
    connect(m_switch, &CountSegmentedSwitchModel::reordered, this, &AreaScreenModel::reorderTabs);

    // The changed value is ignored, since rebuild() reads every input again; a new input therefore
    // needs a read in readInputs() and a subscription that covers it.
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(m_container.listen(areasWithProjectsProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(tasksProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(notesProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(projectsByAreaProvider(m_areaId), changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(areaTasksProvider(m_areaId), changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(completedAreaTasksProvider(m_areaId), changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(areaNotesProvider(m_areaId), changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(projectTaskCountsProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(completedHasOlderPagesProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(listPreferencesProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(contentTabChoicesProvider, changedAny)));
    m_watches.push_back(holdSubscription(
        m_container.listen(entityTagsFromCacheProvider({TaggableEntityType::area, m_areaId}), changedAny)));
    // Find state has its own handler so that typing in the bar does not rebuild the whole list.
    m_watches.push_back(holdSubscription(m_container.listen(
        inScreenFindProvider(m_scopeKey),
        [this](const std::optional<InScreenFindState> &previous, const InScreenFindState &next) {
            findStateChanged(previous, next);
        })));
    // Comes last because rebuild() uses the switch, the selection and the row host, which must
    // exist by now.
    rebuild();
}

AreaScreenModel::~AreaScreenModel()
{
    // Dropped before any member is destroyed, so a provider's notification cannot reach rebuild()
    // on a half-destroyed page.
    m_watches.clear();
}

void AreaScreenModel::setPaletteSource(std::function<const AppPalette *()> source)
{
    // The selection gets a copy first; the row host may then take the original by move.
    m_selection->setPaletteSource(source);
    m_rowHost->setPaletteSource(std::move(source));
}

QObject *AreaScreenModel::contentSwitchObject() const
{
    // Defined here because the conversion to QObject needs the complete class, which the header
    // just forward-declares.
    return m_switch;
}

InScreenFind &AreaScreenModel::find() const
{
    return m_container.notifier(inScreenFindProvider(m_scopeKey));
}

// Gathers one snapshot of what the page depends on. It is built in a local and moved into m_inputs
// at the end, so the rest of the class never sees a partly filled set.
void AreaScreenModel::readInputs()
{
    AreaPageInputs inputs;
    const auto &tasks = tasksStateInPlace(m_container);
    // A value wins over an error: when a reload fails but earlier tasks are still held, the page
    // goes on showing them instead of the error state.
    inputs.tasksState = tasks.hasValue()   ? AreaTasksState::data
                        : tasks.hasError() ? AreaTasksState::error
                                           : AreaTasksState::loading;
    // Set just when the error differs, so rebuilds caused by other providers do not set the same
    // error again.
    if (tasks.hasError() && !tasks.hasValue() && m_errorState.error() != tasks.error())
        m_errorState.setError(tasks.error());
    const auto tree = m_container.read(areasWithProjectsProvider);
    if (tree.hasValue()) {
        const auto &areas = tree.value();
        // The tree holds pointers to areas, so the double dereference below copies the area itself
        // into the inputs.
        const auto found = std::find_if(areas.begin(), areas.end(), [this](const auto &area) { return area->id == m_areaId; });
        if (found != areas.end())
            inputs.area = **found;
    }
    inputs.projects = m_container.read(projectsByAreaProvider(m_areaId));
    inputs.tasks = m_container.read(areaTasksProvider(m_areaId)).tasks;
    inputs.completedTasks = m_container.read(completedAreaTasksProvider(m_areaId)).tasks;
    // The notes list of an area the tree does not hold is empty.
    if (inputs.area)
        inputs.notes = m_container.read(areaNotesProvider(m_areaId)).notes;
    inputs.notesLoaded = m_container.read(notesProvider).hasValue();
    inputs.projectTaskCounts = m_container.read(projectTaskCountsProvider).counts;
    inputs.sort = m_container.read(taskSortOptionProvider(m_scopeKey));
    inputs.priorityFilter = m_container.read(taskPriorityFilterProvider(m_scopeKey));
    inputs.showCompleted = m_container.read(showCompletedProvider(m_scopeKey));
    inputs.hasOlderCompleted = m_container.read(completedHasOlderPagesProvider);
    // The area's own default tab is offered as the fallback; while the area is unknown there is
    // none to offer.
    inputs.tab = contentTabFor(m_container.read(contentTabChoicesProvider),
                               {inputs.area ? std::optional<QString>(inputs.area->defaultTab) : std::nullopt, m_scopeKey});
    m_inputs = std::move(inputs);
}

// The order matters: the view needs the inputs, the matches need the view, and publishing needs
// the matches. changed() comes last so that listeners read a finished state.
void AreaScreenModel::rebuild()
{
    readInputs();
    m_view = buildAreaPageView(m_inputs);
    showLoadingSkeleton(m_view.body == AreaBodyState::loading);
    // While the area is not in the tree, the last icon and colour stay as they were; the header is
    // hidden then.
    if (m_inputs.area) {
        const auto glyph = iconForStoredCodePoint(m_inputs.area->icon);
        m_iconText = glyph.text();
        m_iconFont = glyph.fontFamily;
        m_color = colorText(m_inputs.area->color);
    }
    m_tagChips = tagChipEntries(m_container.read(entityTagsFromCacheProvider({TaggableEntityType::area, m_areaId})));
    m_switch->setTaskCount(m_view.taskCount);
    m_switch->setNoteCount(m_view.noteCount);
    m_switch->setFirstSegment(m_view.notesFirst ? QStringLiteral("notes") : QStringLiteral("tasks"));
    // tab() reads the inputs just taken. Should the switch report this selection back, chooseTab()
    // ignores it as the tab already shown.
    m_switch->setSelected(tab());

    const InScreenFindState state = m_container.read(inScreenFindProvider(m_scopeKey));
    // Must precede publishItems(), which reads the matches and the current match to mark each
    // item.
    findFor(state);
    publishItems();
    prepareFindTextsWhenIdle();
    queueRecount(state);
    emit changed();
}

void AreaScreenModel::findFor(const InScreenFindState &state)
{
    // A closed bar matches nothing, even if its state still carries a query.
    m_findMatches =
        state.isOpen ? areaFindMatches(m_inputs, m_view, state.query, m_findTexts) : AreaFindMatches();
    // Remembers which query the stored matches answer, for findMatchesFor(); a closed bar leaves
    // it unset, which equals no query.
    m_findHitsQuery = state.isOpen ? std::optional<QString>(state.query) : std::nullopt;
    // The index is clamped because the list may have shrunk since it was set: index 7 with 3
    // matches gives 2, the last one. The zero test comes first since the clamp needs an upper
    // bound of at least 0.
    m_currentMatch =
        m_findMatches.count == 0
            ? QString()
            : m_findMatches.idAt(m_inputs, m_view,
                                 std::clamp<qsizetype>(state.currentMatchIndex, 0, m_findMatches.count - 1));
}

void AreaScreenModel::queueRecount(const InScreenFindState &state)
{
    // The recount waits for the build to finish; a page gone by then counts nothing. The matches of
    // the last build stand for the query they were found for: the inputs only change in a build.
    if (state.isOpen && state.matchCount != m_findMatches.count && !m_recountQueued) {
        // One queued recount is enough, as it reads the state when it runs; later requests before
        // then are dropped.
        m_recountQueued = true;
        m_container.scheduler().microtask([self = QPointer<AreaScreenModel>(this)] {
            if (!self)
                return;
            // Lowered before setCount(), whose change can come back through refreshFind() and may
            // need to queue again. With a stored count of 0 and 3 matches, one recount sets 3; the
            // next comparison is equal and the cycle ends.
            self->m_recountQueued = false;
            // Read again because the query may have changed, or the bar closed, since the recount
            // was queued.
            const InScreenFindState now = self->m_container.read(inScreenFindProvider(self->m_scopeKey));
            if (now.isOpen)
                self->find().setCount(self->findMatchesFor(now.query).count);
        });
    }
}

// Recomputes the matches over the existing view, then walks the items beside m_findShown, which
// publishItems() filled index for index.
void AreaScreenModel::refreshFind()
{
    const InScreenFindState state = m_container.read(inScreenFindProvider(m_scopeKey));
    findFor(state);
    const QString highlight = state.isOpen ? state.query.trimmed() : QString();
    for (std::size_t i = 0; i < m_view.items.size() && i < m_findShown.size(); ++i) {
        const AreaPageItem &item = m_view.items[i];
        FindShown &shown = m_findShown[i];
        const bool matched = m_findMatches.matches(item);
        if (item.kind == AreaItemKind::task || item.kind == AreaItemKind::note) {
            // The current match also counts as matched, so it is tested first.
            const FindMark mark = item.id == m_currentMatch ? FindMark::current
                                  : matched                 ? FindMark::match
                                                            : FindMark::none;
            // Comparing with what was last published limits model updates to real changes:
            // stepping from one match to the next touches two rows.
            if (mark != shown.mark) {
                shown.mark = mark;
                m_items.updateValue(item.key, FindMarkRole, enumName(mark));
            }
        }
        // Every task's entry is refreshed, not just those with a new mark, because the query text
        // can change while the row still matches.
        if (item.kind == AreaItemKind::task)
            setRowHighlight(item.id, matched ? highlight : QString());
    }
    // The map is complete by now; this makes the existing rows read their highlight from it again.
    m_rowHost->refreshHighlights();
    queueRecount(state);
    emit changed();
}

void AreaScreenModel::setRowHighlight(const QString &taskId, const QString &text)
{
    // A row the query does not match shows no part of it, so only matched rows are highlighted.
    if (text.isEmpty())
        m_rowHighlights.remove(taskId);
    else
        m_rowHighlights.insert(taskId, text);
}

// Runs as a chain of single-shot timers, each slice starting the next until the texts are ready.
// With 10,000 tasks and a budget of 4,000 that takes three slices.
void AreaScreenModel::prepareFindTextsWhenIdle()
{
    // One chain is enough even across rebuilds, since each slice reads the inputs and view as they
    // are when it runs.
    if (m_findPreparation.isActive())
        return;
    // The timer goes with the page, so the slice never outlives it.
    m_findPreparation = m_container.scheduler().singleShot(Duration::zero(), [this] {
        // False means texts are still outstanding, so another slice is scheduled and other events
        // get a turn in between.
        if (!prepareAreaFindTexts(m_inputs, m_view, m_findTexts, kAreaFindTextsPerSlice))
            prepareFindTextsWhenIdle();
    });
}

AreaFindMatches AreaScreenModel::findMatchesFor(const QString &query)
{
    // The stored matches are reused when they answer this very query; an unset query compares
    // unequal to any string, so a closed bar falls through.
    if (m_findHitsQuery == query)
        return m_findMatches;
    // Returned without being stored, so the marks on the page still belong to the bar's own state.
    return areaFindMatches(m_inputs, m_view, query, m_findTexts);
}

void AreaScreenModel::publishItems()
{
    const InScreenFindState state = m_container.read(inScreenFindProvider(m_scopeKey));
    std::vector<KeyedItem> items;
    QStringList selectable;
    // The listRow() calls below belong between beginPass() and endPass(), which tell the row host
    // where a full listing starts and stops.
    m_rowHost->beginPass();
    TaskRowListContext context;
    context.areaId = m_areaId;
    // One fresh entry per item; refreshFind() relies on both vectors sharing indexes.
    m_findShown.assign(m_view.items.size(), FindShown());
    m_rowHighlights.clear();
    const QString highlight = state.isOpen ? state.query.trimmed() : QString();
    for (std::size_t i = 0; i < m_view.items.size(); ++i) {
        const AreaPageItem &item = m_view.items[i];
        FindShown &shown = m_findShown[i];
        const bool matched = m_findMatches.matches(item);
        // RowRole is left out on purpose, as a controller per task would be costly in a long list.
        KeyedItem keyed{item.key,
                        {{KindRole, kindName(item.kind)},
                         {TitleRole, item.title},
                         {CountRole, item.count},
                         {LabelRole, item.label},
                         {ColorRole, colorText(item.color)},
                         {IdRole, item.id},
                         {FindMarkRole, QStringLiteral("none")}}};
        // With no match m_currentMatch is empty, and an item without an id would compare equal to
        // it; the id test keeps such an item unmarked.
        if (!item.id.isEmpty() && (item.kind == AreaItemKind::task || item.kind == AreaItemKind::note)) {
            shown.mark = item.id == m_currentMatch ? FindMark::current
                         : matched                 ? FindMark::match
                                                   : FindMark::none;
            keyed.values.insert(FindMarkRole, enumName(shown.mark));
        }
        if (item.kind == AreaItemKind::task) {
            // Listed only: the row is made when the view draws it (see the row role's source).
            setRowHighlight(item.id, matched ? highlight : QString());
            m_rowHost->listRow(item.task, item.completed, context);
        }
        items.push_back(std::move(keyed));
    }
    // The bar selects among the area's own tasks, unsorted, and its notes as listed.
    for (const auto &task : m_inputs.tasks)
        selectable << task->id;
    // Taken from the inputs, not the view, so a task hidden by the priority filter is still in
    // this list; completed tasks are not.
    m_selection->setOrderedIds(selectable);
    QStringList notes;
    for (const AreaPageItem &item : m_view.items)
        if (item.kind == AreaItemKind::note && !item.id.isEmpty())
            notes << item.id;
    m_selection->setOrderedNoteIds(notes);
    // Published once each task has been listed with the row host, so a view that asks for a row
    // right away finds it known there.
    m_items.setItems(std::move(items));
    m_rowHost->endPass();
}

void AreaScreenModel::findStateChanged(const std::optional<InScreenFindState> &previous, const InScreenFindState &next)
{
    // Goes first so that the stored matches already answer the new query when they are looked up
    // below.
    refreshFind();
    emit findChanged();
    if (!next.isOpen || next.query.trimmed().isEmpty())
        return;
    // Only a new query or a step moves the list; a recount or an open does not.
    if (previous && previous->currentMatchIndex == next.currentMatchIndex && previous->query == next.query)
        return;
    const AreaFindMatches matches = findMatchesFor(next.query);
    if (matches.count == 0)
        return;
    // An id is kept rather than a position, because a rebuild before the microtask runs could move
    // the item.
    const QString match =
        matches.idAt(m_inputs, m_view, std::clamp<qsizetype>(next.currentMatchIndex, 0, matches.count - 1));
    m_container.scheduler().microtask([self = QPointer<AreaScreenModel>(this), match] {
        if (!self)
            return;
        // The position is looked up at the last moment; if the item has left the list by then,
        // nothing scrolls.
        if (const int index = self->indexOfItem(match); index >= 0)
            emit self->scrollToMatch(index);
    });
}

int AreaScreenModel::indexOfItem(const QString &id) const
{
    const auto &items = m_view.items;
    const auto found = std::find_if(items.begin(), items.end(), [&id](const AreaPageItem &item) {
        // Headings and similar items have empty ids, so an empty search must match nothing.
        // Projects are skipped because the find bar does not search them.
        return !id.isEmpty() && item.id == id && item.kind != AreaItemKind::project;
    });
    return found == items.end() ? -1 : int(found - items.begin());
}

QString AreaScreenModel::bodyState() const
{
    // The strings are what the view tests against; note that emptyArea is published as "empty".
    switch (m_view.body) {
    case AreaBodyState::loading:
        return QStringLiteral("loading");
    case AreaBodyState::error:
        return QStringLiteral("error");
    case AreaBodyState::notFound:
        return QStringLiteral("notFound");
    case AreaBodyState::emptyArea:
        return QStringLiteral("empty");
    case AreaBodyState::content:
        break;
    }
    return QStringLiteral("content");
}

void AreaScreenModel::showLoadingSkeleton(bool shown)
{
    // Uses the title of the view just built, so call it after m_view is replaced. The callback
    // announces a change of the loader object held in m_loadingSkeleton.
    showSkeletonLoader(this, m_loadingSkeleton, shown, m_container.scheduler(), m_view.loadingTitle,
                       [this] { emit loadingSkeletonChanged(); });
}

void AreaScreenModel::setNarrowWindow(bool narrow)
{
    if (m_narrow == narrow)
        return;
    // rowHeight() follows from this flag: 44 when narrow, 28 otherwise.
    m_narrow = narrow;
    emit changed();
}

bool AreaScreenModel::findOpen() const
{
    // The find getters read the provider directly instead of a copy from the last build, which is
    // why they have a change signal of their own.
    return m_container.read(inScreenFindProvider(m_scopeKey)).isOpen;
}

QString AreaScreenModel::findQuery() const
{
    return m_container.read(inScreenFindProvider(m_scopeKey)).query;
}

int AreaScreenModel::findCount() const
{
    // Can briefly differ from m_findMatches.count after a rebuild, until the queued recount stores
    // the new number.
    return int(m_container.read(inScreenFindProvider(m_scopeKey)).matchCount);
}

int AreaScreenModel::findIndex() const
{
    return int(m_container.read(inScreenFindProvider(m_scopeKey)).currentMatchIndex);
}

QVariantList AreaScreenModel::sortChoices()
{
    return TodayScreenModel::sortChoices();
}

QVariantList AreaScreenModel::priorityFilterChoices()
{
    return TodayScreenModel::priorityFilterChoices();
}

int AreaScreenModel::completedCount() const
{
    // On the Tasks tab 0 means there are no completed tasks; -1 tells the view that the number
    // does not apply.
    return m_inputs.tab == ContentTab::tasks ? int(m_inputs.completedTasks.size()) : -1;
}

bool AreaScreenModel::optionsActive() const
{
    // The sort is compared with the default of this scope, so choosing that default explicitly
    // does not count as an active option.
    return m_inputs.priorityFilter != TaskPriorityFilter::all || m_inputs.sort != defaultTaskSortFor(m_scopeKey) ||
           m_inputs.showCompleted;
}

TaskRowController *AreaScreenModel::rowFor(const QString &taskId) const
{
    return m_rowHost->rowFor(taskId);
}

void AreaScreenModel::chooseTab(const QString &tab)
{
    // An unknown name is ignored. The choice is stored under the scope key, and the watch on the
    // choices then rebuilds the page with the new tab.
    const auto chosen = enumFromName<ContentTab>(tab);
    if (!chosen || *chosen == m_inputs.tab)
        return;
    m_container.notifier(contentTabChoicesProvider).choose(m_scopeKey, *chosen);
}

void AreaScreenModel::reorderTabs(const QString &first)
{
    if (!m_inputs.area || !enumFromName<ContentTab>(first))
        return;
    // The shown content stays put while the default tab changes under it.
    m_container.notifier(contentTabChoicesProvider).choose(m_scopeKey, m_inputs.tab);
    // The toasts and mutations belong to the container, so the action captures them directly and
    // does not need the page to stay alive.
    ToastController *toasts = &m_container.notifier(toastControllerProvider);
    AreaMutations *mutations = &m_container.notifier(areaMutationsProvider);
    const QPointer<AreaScreenModel> self(this);
    // Holds copies of the id and tab, because the action can run after this call has returned.
    GuardedAction action = [mutations, id = m_areaId, first] { return storeDefaultTab(mutations, id, first); };
    detach(ErrorSnackbar::guard(rowMenuSnackbarTargets([self] { return bool(self); }, toasts), std::move(action)),
           QStringLiteral("AreaScreen"));
}

void AreaScreenModel::openFind()
{
    find().open();
    // Deferred so that the opened state can reach the view before focus is asked for. It is sent
    // for a bar that was already open too.
    m_container.scheduler().microtask([self = QPointer<AreaScreenModel>(this)] {
        if (self)
            emit self->findFocusRequested();
    });
}

void AreaScreenModel::setFindQuery(const QString &query)
{
    find().setQuery(query);
}

void AreaScreenModel::findNext()
{
    find().next();
}

void AreaScreenModel::findPrevious()
{
    find().previous();
}

void AreaScreenModel::closeFind()
{
    find().reset();
}

void AreaScreenModel::chooseSort(const QString &name)
{
    // Names come from the view as text; one that matches no option leaves the sort unchanged.
    if (const auto option = enumFromName<TaskSortOption>(name))
        setTaskSort(m_container, m_scopeKey, *option);
}

void AreaScreenModel::choosePriorityFilter(const QString &name)
{
    if (const auto filter = enumFromName<TaskPriorityFilter>(name))
        setTaskPriorityFilter(m_container, m_scopeKey, *filter);
}

void AreaScreenModel::toggleShowCompleted()
{
    // The qualification is needed: unqualified, the name would find this member, which takes no
    // arguments, and the call would not compile.
    quellory::toggleShowCompleted(m_container, m_scopeKey);
}

void AreaScreenModel::openProject(const QString &projectId)
{
    // The provider holds a function, which is read first and then called with the path.
    m_container.read(pushRouteProvider)(projectRoutePath(projectId));
}

void AreaScreenModel::openNote(const QString &noteId)
{
    m_container.read(pushRouteProvider)(itemRoutePath(u"/notes", noteId));
}

void AreaScreenModel::openTask(const QString &taskId)
{
    m_container.read(openTaskProvider)(taskId);
}

void AreaScreenModel::showAreaMenu(QRectF anchor)
{
    // Besides the seam, the area must be in the tree: there is no menu for an area still loading
    // or already gone.
    if (m_seams.openAreaMenu && m_inputs.area)
        m_seams.openAreaMenu(m_areaId, anchor);
}

void AreaScreenModel::openTagPicker(QRectF anchor)
{
    detach(m_container.read(showTagPickerProvider)(anchor, m_areaId, TaggableEntityType::area),
           QStringLiteral("AreaScreen"));
}

void AreaScreenModel::back()
{
    if (m_seams.back)
        m_seams.back();
}

void AreaScreenModel::retry()
{
    // Drops the task list's current state so that it loads again; the watch on it then moves the
    // page out of the error state.
    m_container.invalidate(tasksProvider);
}

void AreaScreenModel::pullToRefresh()
{
    // One refresh at a time: a second pull while one runs is ignored.
    if (m_refreshing)
        return;
    m_refreshing = true;
    emit changed();
    detach(clearWhenDone(QPointer<AreaScreenModel>(this), m_container.read(globalRefreshProvider)(),
                         &AreaScreenModel::m_refreshing),
           QStringLiteral("AreaScreen"));
}

QCoro::Task<> AreaScreenModel::clearWhenDone(QPointer<AreaScreenModel> self, QCoro::Task<> running,
                                             bool AreaScreenModel::*busy)
{
    // Static and working through a guarded pointer, so the awaited work can outlast the page. The
    // pointer to member lets refreshing and the footer share this one routine.
    return finallyAfter(std::move(running), [self, busy] {
        // Done or failed, the control comes back.
        if (self) {
            // data() is needed because QPointer does not offer the ->* operator.
            self.data()->*busy = false;
            emit self->changed();
        }
    });
}

void AreaScreenModel::showOlder()
{
    if (m_footerLoading)
        return;
    m_footerLoading = true;
    emit changed();
    // The filter copies the id instead of capturing the page, since loading may still call it
    // after the page has closed.
    CompletedTaskFilter inArea = [id = m_areaId](const Task &task) { return task.areaId == id; };
    detach(clearWhenDone(QPointer<AreaScreenModel>(this), m_container.notifier(completedTasksProvider).loadMore(inArea),
                         &AreaScreenModel::m_footerLoading),
           QStringLiteral("CompletedTasks"));
}

} // namespace quellory
