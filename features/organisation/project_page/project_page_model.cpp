/*
 * Turns a project with its sections, tasks, notes and view preferences, all read from providers,
 * into the item lists and texts a page shows. Provider changes request rebuild(), which settles
 * the page's state first and then calls rebuildBody() to fill the list and, through
 * rebuildBoard(), the board columns. Most user actions travel the other way: they write to a
 * notifier or call a seam, and the result comes back as a provider change. Find is different, as
 * its state lives in the model and refreshes the body directly.
 */
#include "features/organisation/project_page/project_page_model.h"

#include "core/store/collections/collection_providers.h"
#include "features/notes/public/note_list_drag.h"
#include "features/notes/public/notes_screen_model.h"
#include "core/items/organisation/organisation_data.h"
#include "features/organisation/public/favorites_notifier.h"
#include "features/organisation/public/page_scopes.h"
#include "features/organisation/project_page/drag_pointer_follower.h"
#include "features/organisation/project_page/project_page_rules.h"
#include "features/organisation/public/project_lists.h"
#include "features/organisation/public/project_mutations.h"
#include "features/organisation/public/sections.h"
#include "features/organisation/public/entity_tags_cache.h"
#include "features/organisation/public/tag_names.h"
#include "ui/actions/task_action_seams.h"
#include "core/items/lookups/item_lookups.h"
#include "features/tasks/public/multi_select.h"
#include "features/tasks/public/completed_tasks.h"
#include "features/tasks/public/completed_views.h"
#include "features/tasks/public/detail_seams.h"
#include "features/tasks/public/task_list_drag.h"
#include "features/tasks/public/list_preferences.h"
#include "features/tasks/public/note_sort.h"
#include "features/tasks/public/task_sort.h"
#include "core/items/lists/find_in_list.h"
#include "core/items/lists/task_list_providers.h"
#include "features/tasks/public/swipe_tracker.h"
#include "features/tasks/public/selection_state.h"
#include "features/tasks/public/place_views.h"
#include "features/tasks/public/task_row_host.h"
#include "features/tasks/public/today_screen_model.h"
#include "features/tasks/public/today_view.h"
#include "platform/async/detach.h"
#include "platform/async/finally_after.h"
#include "platform/providers/held_subscription.h"
#include "ui/audio/audio_providers.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/toast_controller.h"
#include "ui/widgets/count_segmented_switch.h"
#include "ui/widgets/skeleton_loader.h"
#include "ui/widgets/small_widgets.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace quellory {

namespace {

// QML reads an item's values by these names, so a role without an entry here cannot reach a
// delegate, and a renamed one needs the same change in the delegates' required properties.
const QHash<int, QByteArray> kItemRoles = {
    {ProjectPageModel::KindRole, "kind"},         {ProjectPageModel::TitleRole, "title"},
    {ProjectPageModel::CountRole, "count"},       {ProjectPageModel::CollapsedRole, "collapsed"},
    {ProjectPageModel::SectionRole, "sectionId"}, {ProjectPageModel::RowRole, "row"},
    {ProjectPageModel::ListKeyRole, "listKey"},   {ProjectPageModel::ListIndexRole, "listIndex"},
    {ProjectPageModel::DelayRole, "delay"},       {ProjectPageModel::NoteIdRole, "noteId"},
    {ProjectPageModel::FindRole, "find"},         {ProjectPageModel::PinnedRole, "pinned"},
    {ProjectPageModel::NoteRole, "note"},
};

// A board column's one role: its map.
constexpr int kBoardColumnRole = KeyedListModel::KeyRole + 1;
// A board card's roles: its row, and whether it is one of the completed cards (which do not drag).
constexpr int kCardRowRole = KeyedListModel::KeyRole + 1;
constexpr int kCardDoneRole = KeyedListModel::KeyRole + 2;

// Every role has a value of its type, so each delegate's required properties are set; a row holds
// only the roles it sets.
QHash<int, QVariant> itemRoleDefaults()
{
    // KindRole and RowRole have no default: item() writes the kind into each item, and the row
    // comes from the role source that the constructor sets on m_items.
    return {
        {ProjectPageModel::TitleRole, QString()},
        {ProjectPageModel::CountRole, 0},
        {ProjectPageModel::CollapsedRole, false},
        {ProjectPageModel::SectionRole, QString()},
        {ProjectPageModel::ListKeyRole, QString()},
        {ProjectPageModel::ListIndexRole, 0},
        {ProjectPageModel::DelayRole, 0},
        {ProjectPageModel::NoteIdRole, QString()},
        {ProjectPageModel::FindRole, QString()},
        {ProjectPageModel::PinnedRole, false},
        {ProjectPageModel::NoteRole, QVariantMap()},
    };
}

// The kind is inserted last, so it wins over a KindRole that values might already hold. Keys have
// to be unique within the list, which is why gaps, headers and notes carry prefixes; a task row
// uses the bare task id, and the find marks rely on that.
KeyedItem item(QString key, const QString &kind, RoleValues values = {})
{
    values.insert(ProjectPageModel::KindRole, kind);
    return KeyedItem{std::move(key), std::move(values)};
}

// The group key of a section's tasks ("none" for the tasks without one).
QString groupKeyOf(const std::optional<Section> &section)
{
    // A section with the id "s1" gives "section_s1". Drag groups and the ListKeyRole of the rows
    // both take their key from here, so a row and its group can be matched; change the format in
    // this one place only.
    return section ? QStringLiteral("section_") + section->id : QStringLiteral("none");
}

// The arguments are taken by value because a coroutine can outlive the call that started it:
// copies live in its frame, while references could dangle after the first suspension. It works on
// the container alone, so the page may close in the meantime, but the container must live until
// the work ends. The two below follow the same rule.
QCoro::Task<> updateSectionIn(ProviderContainer *container, QString id, UpdateSectionRequest request)
{
    co_await container->notifier(sectionMutationsProvider).updateSection(std::move(id), std::move(request));
}

QCoro::Task<> deleteSectionIn(ProviderContainer *container, QString id)
{
    co_await container->notifier(sectionMutationsProvider).deleteSection(std::move(id));
}

QCoro::Task<> restoreSectionIn(ProviderContainer *container, Section section, std::vector<Task> tasks,
                               QStringList order)
{
    co_await container->notifier(sectionMutationsProvider)
        .restoreDeletedSection(std::move(section), std::move(tasks), std::move(order));
}

// The pointer leads into the state passed in, so that state must stay alive while the pointer is
// used; callers keep it in a local variable. Null means that there is no value, which is not the
// same as an empty list.
template <typename T> const T *listedValue(const AsyncValue<T> &state)
{
    return state.hasValue() ? &state.value() : nullptr;
}

} // namespace

// The container is held by reference and has to outlive the page. Models and controllers are wired
// first, then the subscriptions, and rebuild() comes last because it already uses m_switch,
// m_selection, m_drag and m_noteDrag.
ProjectPageModel::ProjectPageModel(ProviderContainer &container, QString projectId, ProjectPageSeams seams,
                                   QObject *parent)
    : QObject(parent), m_container(container), m_projectId(std::move(projectId)),
      m_scopeKey(projectScopeKey(m_projectId)), m_seams(std::move(seams)),
      m_rowHost(new TaskRowHost(container, this)), m_items(kItemRoles),
      m_boardColumns({{kBoardColumnRole, "column"}})
{
    // These models are members and children at once. Members are destroyed before the QObject base
    // deletes its remaining children, and each one leaves its parent as it goes, so none is
    // deleted twice. The controllers made with new below are plain children and are deleted by
    // that base.
    m_items.setParent(this);
    m_errorState.setParent(this);
    m_sectionsErrorState.setParent(this);
    m_boardColumns.setParent(this);
    m_errorState.setRetry([this] { retry(); });
    m_items.setRoleDefaults(itemRoleDefaults());
    // A task row's controller is made when a view first draws the row.
    m_items.setRoleSource(RowRole, taskRowRole(m_rowHost, [](const KeyedItem &item) {
                              const QString kind = item.values.value(KindRole).toString();
                              return kind == u"row" || kind == u"completedRow";
                          }));
    m_sectionsErrorState.setInline(true);
    // Sections have an error and a retry of their own, shown inline, apart from the full-page
    // error that belongs to the tasks.
    m_sectionsErrorState.setRetry([container = &m_container] {
        detach(container->notifier(sectionsProvider).silentRefresh(), QStringLiteral("SectionRepository"));
    });
    m_switch = new CountSegmentedSwitchModel(this);
    connect(m_switch, &CountSegmentedSwitchModel::segmentChosen, this, &ProjectPageModel::chooseTab);
    connect(m_switch, &CountSegmentedSwitchModel::reordered, this, &ProjectPageModel::makeDefaultTab);
    m_selection = new MultiSelectScaffold(container, m_scopeKey, false, this);
    m_drag = new TaskListDragController(container, m_scopeKey, this);
    m_dragPointer = new DragPointerFollower(container, this);
    // Notes keep their place while a selection is made or find marks matches.
    m_noteDrag = new NoteListDragController(container, m_scopeKey, this);
    // The condition is a callback, so it reads the selection and the find state at the time of
    // asking. The QPointer makes it false once the page is gone.
    m_noteDrag->setEnabledWhen([self = QPointer<ProjectPageModel>(this)] {
        return self && !self->m_selection->selecting() && !self->findActive();
    });
    if (m_seams.addNote) {
        m_addNoteRow = makeAddRow(QStringLiteral("Add note"), [self = QPointer<ProjectPageModel>(this)] {
            if (self)
                self->m_seams.addNote(self->m_projectId);
        });
    }
    m_rowHost->setSelect([selection = QPointer<MultiSelectScaffold>(m_selection)](const QString &taskId) {
        if (selection)
            selection->select(taskId);
    });
    // A change only files a request with m_rebuildOnce and does not run rebuild() inside the
    // notification. A provider that rebuild() reads needs a watch here, directly or through one it
    // derives from; without it the page would stay stale until something else changed.
    const auto changedAny = [this](const auto &, const auto &) { m_rebuildOnce.request(); };
    const auto watch = [&](const auto &provider) {
        m_watches.push_back(holdSubscription(m_container.listen(provider, changedAny)));
    };
    watch(projectsProvider);
    watch(tasksProvider);
    watch(notesProvider);
    watch(sectionsProvider);
    watch(projectSectionsProvider(m_projectId));
    watch(projectSectionsOrEmptyProvider(m_projectId));
    watch(projectTasksProvider(m_projectId));
    watch(unsectionedProjectTasksProvider(m_projectId));
    watch(projectNotesProvider(m_projectId));
    watch(completedProjectTasksProvider(m_projectId));
    watch(projectViewModeProvider(m_projectId));
    watch(contentTabChoicesProvider);
    watch(taskSortOptionProvider(m_scopeKey));
    watch(taskPriorityFilterProvider(m_scopeKey));
    watch(showCompletedProvider(m_scopeKey));
    watch(showCompletedByViewProvider);
    watch(favoritesProvider);
    watch(entityTagsFromCacheProvider({TaggableEntityType::project, m_projectId}));
    watch(listPreferencesProvider);
    watch(completedHasOlderPagesProvider);
    // Selecting changes nothing but the drag groups, so this listener skips the frame and runs
    // rebuildBody() at once.
    m_watches.push_back(holdSubscription(
        m_container.listen(isSelectingProvider(m_scopeKey), [this](const auto &, const auto &) { rebuildBody(); })));
    rebuild();
}

ProjectPageModel::~ProjectPageModel()
{
    // The subscriptions go first: their callbacks use this, and a provider change that arrived
    // while the members were being torn down would otherwise call into them.
    m_watches.clear();
}

void ProjectPageModel::setPaletteSource(std::function<const AppPalette *()> source)
{
    m_rowHost->setPaletteSource(source);
    m_selection->setPaletteSource(std::move(source));
}

// Recomputes everything the page shows, in an order that matters. m_project feeds the frame, the
// colour bar and the tab; m_tab, m_sort, m_filter and m_showCompleted feed the find count and the
// body. changed() is emitted last, so whoever reacts to it finds counts, switch and lists already
// in step.
void ProjectPageModel::rebuild()
{
    const auto projects = m_container.read(projectsProvider);
    // Cleared first, so that a project that has left the list, or a list without a value, ends as
    // unknown and not as the last copy. The match is copied out because the list may be replaced
    // by the next change.
    m_project.reset();
    if (const auto *listed = listedValue(projects)) {
        for (const auto &project : *listed) {
            if (project->id == m_projectId)
                m_project = *project;
        }
    }
    const auto sections = m_container.read(projectSectionsProvider(m_projectId));
    ProjectFrameInputs frame;
    const auto &tasks = tasksStateInPlace(m_container);
    frame.tasksHaveValue = tasks.hasValue();
    frame.tasksFailed = tasks.hasError();
    const std::exception_ptr tasksError = tasks.error();
    frame.projectKnown = m_project.has_value();
    // Only a first load counts: a refresh that still carries the earlier sections has hasValue()
    // true and is not reported as one.
    frame.sectionsFirstLoad = sections.isLoading() && !sections.hasValue();
    const ProjectFrameContent content = projectFrameContent(frame);
    m_content = content == ProjectFrameContent::loading  ? QStringLiteral("loading")
                : content == ProjectFrameContent::error  ? QStringLiteral("error")
                : content == ProjectFrameContent::notFound ? QStringLiteral("notFound")
                                                           : QStringLiteral("page");
    // Set before showLoadingSkeleton(), which hands this title on to the skeleton.
    m_skeletonTitle = projectSkeletonTitle(m_project ? std::optional<QString>(m_project->name) : std::nullopt);
    showLoadingSkeleton(content == ProjectFrameContent::loading);
    if (content == ProjectFrameContent::error)
        m_errorState.setError(tasksError);

    m_board = m_container.read(projectViewModeProvider(m_projectId)) == u"board";
    m_favorite = m_container.notifier(favoritesProvider).isFavorited(m_projectId, FavoriteType::project);
    m_tagChips =
        tagChipEntries(m_container.read(entityTagsFromCacheProvider({TaggableEntityType::project, m_projectId})));
    m_colorBar = m_project ? projectColorBar(*m_project).value_or(QString()) : QString();
    // Without a project the default tab is nullopt, which contentTabFor() turns into tasks unless
    // this run holds a choice for the scope.
    m_tab = contentTabFor(m_container.read(contentTabChoicesProvider),
                          ContentTabKey{m_project ? std::optional(m_project->defaultTab) : std::nullopt, m_scopeKey});
    m_taskCount = int(m_container.read(projectTasksProvider(m_projectId)).tasks.size());
    m_noteCount = int(m_container.read(projectNotesProvider(m_projectId)).notes.size());
    m_completedCount = int(m_container.read(completedProjectTasksProvider(m_projectId)).tasks.size());
    m_sectionsFailed = sections.hasError();
    if (m_sectionsFailed)
        m_sectionsErrorState.setError(sections.error());
    m_showCompleted = m_container.read(showCompletedProvider(m_scopeKey));
    m_sort = m_container.read(taskSortOptionProvider(m_scopeKey));
    m_filter = m_container.read(taskPriorityFilterProvider(m_scopeKey));
    m_noteSort = storedNoteSort(m_container.read(listPreferencesProvider), m_scopeKey);

    ProjectEmptyInputs empty;
    empty.tab = m_tab;
    empty.activeTasks = m_taskCount;
    empty.sections = sections.hasValue() ? int(sections.value().size()) : 0;
    empty.sectionsFailed = m_sectionsFailed;
    empty.showCompleted = m_showCompleted;
    empty.completedCount = m_completedCount;
    empty.notesHaveValue = m_container.read(notesProvider).hasValue();
    empty.notes = m_noteCount;
    // The board stands in for the empty state: it always has its "No Section" and add-section columns.
    m_emptyKind = boardShown() ? int(ProjectEmptyKind::none) : int(projectEmptyKind(empty));
    // findMatches() reads m_tab, m_sort, m_filter and m_showCompleted, so the count can only be
    // taken once those are fresh. While the page itself is not shown, the old count stays.
    if (m_find.isOpen && m_content == u"page")
        m_find = withMatchCount(m_find, findMatches().size());
    m_switch->setTaskCount(m_taskCount);
    m_switch->setNoteCount(m_noteCount);
    m_switch->setFirstSegment(firstTab());
    m_switch->setSelected(tab());
    rebuildBody();
    emit changed();
}

std::vector<TaskRef> ProjectPageModel::sectionTasks(const QString &sectionId) const
{
    // Held while the page lives: a list provider nobody holds would be made again, over every task,
    // on each change of one.
    const SectionTasksKey key{m_projectId, sectionId};
    // The subscription is made once per section id and before the read below, so that the read
    // finds a provider that is already held; later rebuilds reuse it.
    if (!m_sectionLists.contains(sectionId))
        m_sectionLists.emplace(sectionId, holdSubscription(m_container.watch(sectionTasksProvider(key))));
    return m_container.read(sectionTasksProvider(key)).tasks;
}

// Fills m_items for the current tab, then gives the matching groups and ids to the drag and
// selection controllers. beginPass() and endPass() bracket the work, and each listRow() between
// them names a row still in use. It relies on the state that rebuild() settled, so calling it
// alone suits only changes of find or selection.
void ProjectPageModel::rebuildBody()
{
    std::vector<KeyedItem> items;
    m_rowHost->beginPass();
    TaskRowListContext context;
    context.projectId = m_projectId;
    QStringList selectable;
    std::vector<DragListGroup> dragGroups;
    DecodedList<Note> noteGroup;
    const bool selecting = m_selection->selecting();
    if (m_content == u"page" && m_tab == ContentTab::tasks) {
        ProjectGroupInputs inputs;
        inputs.unsectioned = m_container.read(unsectionedProjectTasksProvider(m_projectId)).tasks;
        for (const auto &section : m_container.read(projectSectionsOrEmptyProvider(m_projectId)))
            inputs.sections.emplace_back(*section, sectionTasks(section->id));
        inputs.sort = m_sort;
        inputs.filter = m_filter;
        // The drop coordinator freezes the order on screen, collapsed sections included (the list
        // shows none of their rows).
        const std::vector<ProjectTaskGroup> groups = projectTaskGroups(inputs, true);
        // Drag groups are collected for the list and the board alike. Each carries its own drop
        // destination: a section of the project, or the project without a section.
        for (const ProjectTaskGroup &group : groups)
            dragGroups.push_back(
                {groupKeyOf(group.section), group.tasks,
                 DropDestination::projectSection(m_projectId, group.section ? std::optional(group.section->id)
                                                                            : std::nullopt)});
        int offset = 0;
        std::size_t sectionIndex = 0;
        // The board's cards are listed in this same pass. With the board up, the list branches
        // below are all skipped, so m_items ends empty and gets no spacer either.
        if (boardShown()) {
            rebuildBoard(inputs.sections, inputs.unsectioned);
            inputs.sections.clear();
            inputs.unsectioned.clear();
        }
        if (!boardShown()) {
            // Announces how many open rows will follow. Groups of 3 and 2 tasks around a collapsed
            // section of 4 give 5, as the collapsed one lists none.
            qsizetype listed = 0;
            for (const ProjectTaskGroup &group : groups)
                listed += group.section && group.section->isCollapsed ? 0 : qsizetype(group.tasks.size());
            m_rowHost->expectRows(listed);
        }
        for (const ProjectTaskGroup &group : boardShown() ? std::vector<ProjectTaskGroup>{} : groups) {
            const QString key = groupKeyOf(group.section);
            if (group.section) {
                // sectionIndex walks inputs.sections in step with the groups, so each section must
                // yield exactly one group, in the same order. The count is that of the unfiltered
                // section list, so the header of a collapsed section also counts tasks that the
                // priority filter leaves out.
                const int sectionCount = int(inputs.sections[sectionIndex++].second.size());
                items.push_back(item(QStringLiteral("gap_") + key, QStringLiteral("gap")));
                items.push_back(item(QStringLiteral("header_") + key, QStringLiteral("sectionHeader"),
                                     {{TitleRole, group.section->name},
                                      {CollapsedRole, group.section->isCollapsed},
                                      {CountRole, group.section->isCollapsed ? sectionCount : 0},
                                      {SectionRole, group.section->id},
                                      {ListKeyRole, key}}));
                if (group.section->isCollapsed) {
                    // A collapsed section lists no rows but still takes its places in the entrance
                    // order. If 3 tasks without a section come first and a collapsed section holds
                    // 4, the first row of the next section gets rowEntranceDelay(7).
                    offset += sectionCount;
                    continue;
                }
            }
            for (std::size_t i = 0; i < group.tasks.size(); ++i) {
                const TaskRef &task = group.tasks[i];
                m_rowHost->listRow(task, false, context);
                items.push_back(item(task->id, QStringLiteral("row"),
                                     {{ListKeyRole, key},
                                      {ListIndexRole, int(i)},
                                      {DelayRole, rowEntranceDelay(offset + int(i))}}));
                // Only the open rows of the list join the selection order; completed rows and
                // board cards are not added.
                selectable << task->id;
            }
            offset += group.section ? 0 : int(inputs.unsectioned.size());
            if (group.section)
                offset += int(inputs.sections[sectionIndex - 1].second.size());
        }
        const auto completed = m_container.read(completedProjectTasksProvider(m_projectId)).tasks;
        if (m_showCompleted && !completed.empty() && !boardShown()) {
            items.push_back(item(QStringLiteral("completedHeader"), QStringLiteral("completedHeader"),
                                 {{TitleRole, QStringLiteral("Completed")}, {CountRole, int(completed.size())}}));
            for (const TaskRef &task : completed) {
                m_rowHost->listRow(task, true, context);
                items.push_back(item(task->id, QStringLiteral("completedRow"),
                                     {{DelayRole, rowEntranceDelay(offset++)}}));
            }
        }
        // Older completed tasks of the project stay on the service until asked for.
        if (m_showCompleted && !boardShown() && m_container.read(completedHasOlderPagesProvider))
            items.push_back(item(QStringLiteral("footer"), QStringLiteral("footer")));
    } else if (m_content == u"page") {
        const auto notes = sortNotesByOption(m_container.read(projectNotesProvider(m_projectId)).notes, m_noteSort);
        items.push_back(item(QStringLiteral("notesHeader"), QStringLiteral("notesHeader"),
                             {{TitleRole, QStringLiteral("Notes")}, {CountRole, int(notes.size())}}));
        const QString query = findActive() ? m_find.query : QString();
        for (std::size_t i = 0; i < notes.size(); ++i)
            items.push_back(item(QStringLiteral("note_") + notes[i]->id, QStringLiteral("noteRow"),
                                 {{TitleRole, notes[i]->title},
                                  {NoteIdRole, notes[i]->id},
                                  {PinnedRole, notes[i]->isPinned},
                                  {NoteRole, noteListRowData(m_container, *notes[i], query)},
                                  {ListKeyRole, m_scopeKey},
                                  {ListIndexRole, int(i)},
                                  {DelayRole, rowEntranceDelay(int(i))}}));
        if (m_addNoteRow)
            items.push_back(item(QStringLiteral("addNote"), QStringLiteral("addNote")));
        noteGroup = notes;
    }
    if (m_find.isOpen) {
        const QStringList matches = findMatches();
        const QString current = currentMatchId();
        for (KeyedItem &shown : items) {
            // A note's key has a prefix, so its id is taken from NoteIdRole; a task row has no
            // NoteIdRole and its key is the id. Headers, gaps and the footer have prefixed or
            // fixed keys, so they stay unmarked.
            const QString id = shown.values.value(NoteIdRole).toString().isEmpty()
                                   ? shown.key
                                   : shown.values.value(NoteIdRole).toString();
            if (!matches.contains(id))
                continue;
            shown.values.insert(FindRole, id == current ? QStringLiteral("current") : QStringLiteral("match"));
        }
    }
    if (!items.empty())
        items.push_back(item(QStringLiteral("spacer"), QStringLiteral("spacer")));
    // No gaps while a selection is made.
    if (selecting)
        dragGroups.clear();
    // Both controllers get their groups on each pass, empty ones included, so neither keeps rows
    // of a tab that is no longer shown.
    m_drag->setGroups(std::move(dragGroups));
    m_noteDrag->setGroups({NoteDragGroup{m_scopeKey, std::move(noteGroup)}});
    m_selection->setOrderedIds(selectable);
    // A selection of notes walks the project's notes as the notes list holds them.
    QStringList noteIds;
    if (m_content == u"page")
        for (const auto &note : m_container.read(projectNotesProvider(m_projectId)).notes)
            noteIds << note->id;
    m_selection->setOrderedNoteIds(noteIds);
    // The hidden board holds no cards (its rows go with this pass).
    if (!boardShown()) {
        m_boardColumns.setItems({});
        for (const auto &[key, cards] : m_boardCards)
            cards->setItems({});
    }
    // The items change before endPass() closes the pass, so the list has already let go of the
    // rows that this pass did not name.
    m_items.setItems(std::move(items));
    m_rowHost->endPass();
}

// Has to run inside the pass opened by rebuildBody(), since it lists the cards' rows. Each column
// gets a map in m_boardColumns and a card model of its own; the map only points to that model, so
// the cards themselves change through the model.
void ProjectPageModel::rebuildBoard(const std::vector<std::pair<Section, std::vector<TaskRef>>> &sections,
                                    const std::vector<TaskRef> &unsectioned)
{
    TaskRowListContext context;
    context.projectId = m_projectId;
    // The column's cards keep their delegates across a change: only the cards it moved, added or
    // removed are made or dropped, so a card being dragged stays while others change.
    const auto cardsOf = [&](const std::vector<TaskRef> &open, const std::vector<TaskRef> &completed) {
        std::vector<KeyedItem> cards;
        cards.reserve(open.size() + completed.size());
        // One loop in two rounds: done is false for the open cards, then true for the completed
        // ones, which therefore sit at the end of the column.
        for (const bool done : {false, true}) {
            for (const TaskRef &task : done ? completed : open) {
                m_rowHost->listRow(task, done, context);
                cards.push_back({task->id, {{kCardDoneRole, done}}});
            }
        }
        return cards;
    };
    const auto shown = [&](const std::vector<TaskRef> &tasks) {
        return filterTasksByPriority(sortTasksByOption(tasks, m_sort), m_filter);
    };
    const auto column = [&](const std::optional<Section> &section, const std::vector<TaskRef> &open, int insertIndex) {
        // Completed cards do not pass through shown(), so neither the sort option nor the priority
        // filter is applied to them here. The count and the label cover the open cards that pass
        // the filter; completed ones are counted apart.
        const std::vector<TaskRef> completed =
            m_container.read(boardColumnCompletedTasksProvider(BoardColumnKey{
                                 m_projectId, section ? std::optional(section->id) : std::nullopt}))
                .tasks;
        const QString name = section ? section->name : QStringLiteral("No Section");
        const bool collapsed = section && section->isCollapsed;
        const std::vector<TaskRef> cards = shown(open);
        const QString key = section ? QStringLiteral("board-column-") + section->id
                                    : QStringLiteral("board-column-no-section");
        // operator[] makes an empty slot the first time a key is seen. The model then stays in
        // m_boardCards, so a column that comes back finds the same one and a view holding the
        // pointer keeps it.
        std::unique_ptr<KeyedListModel> &cardModel = m_boardCards[key];
        if (!cardModel) {
            cardModel = std::make_unique<KeyedListModel>(
                QHash<int, QByteArray>{{kCardRowRole, "row"}, {kCardDoneRole, "done"}});
            // A card's controller is made when its column first draws it.
            cardModel->setRoleSource(kCardRowRole,
                                     taskRowRole(m_rowHost, [](const KeyedItem &) { return true; }));
        }
        // For a collapsed column cardsOf() is not called at all, so it also lists no rows in this
        // pass; its count and label still cover the open cards.
        cardModel->setItems(collapsed ? std::vector<KeyedItem>{} : cardsOf(cards, completed));
        // insertIndex and edge together say where a dragged section would land. "No Section"
        // reports index 0 at its trailing edge and the first section index 0 at its leading edge:
        // both mean the place before the first section.
        return QVariantMap{
            {QStringLiteral("key"), key},
            {QStringLiteral("sectionId"), section ? section->id : QString()},
            {QStringLiteral("name"), name},
            {QStringLiteral("collapsed"), collapsed},
            {QStringLiteral("count"), int(cards.size())},
            {QStringLiteral("label"), boardColumnLabel(name, collapsed, int(cards.size()))},
            {QStringLiteral("listKey"), groupKeyOf(section)},
            {QStringLiteral("insertIndex"), insertIndex},
            {QStringLiteral("edge"), section ? QStringLiteral("leading") : QStringLiteral("trailing")},
            {QStringLiteral("completedCount"), collapsed ? 0 : int(completed.size())},
            {QStringLiteral("cards"), QVariant::fromValue(static_cast<QObject *>(cardModel.get()))},
            {QStringLiteral("addRow"),
             QVariant::fromValue(static_cast<QObject *>(addTaskRowFor(section ? section->id : QString())))},
        };
    };
    std::vector<KeyedItem> columns;
    const auto add = [&columns](QVariantMap shown) {
        const QString key = shown.value(QStringLiteral("key")).toString();
        columns.push_back({key, {{kBoardColumnRole, std::move(shown)}}});
    };
    const int unsectionedCompleted =
        int(m_container.read(boardColumnCompletedTasksProvider(BoardColumnKey{m_projectId, std::nullopt})).tasks.size());
    // Decided on the unfiltered open count, so a priority filter that hides the tasks does not by
    // itself take the column away.
    if (boardShowsNoSection(int(unsectioned.size()), unsectionedCompleted, int(sections.size())))
        add(column(std::nullopt, unsectioned, 0));
    for (std::size_t p = 0; p < sections.size(); ++p)
        add(column(sections[p].first, sections[p].second, int(p)));
    m_boardColumns.setItems(std::move(columns));
    // A column that went keeps its (empty) card model: a view may still hold it until it goes too.
    for (const auto &[key, cards] : m_boardCards)
        if (m_boardColumns.rowOf(key) < 0)
            cards->setItems({});
    m_sectionCount = int(sections.size());
}

// Null for a column that is not on the board now, even when its emptied model is still kept in
// m_boardCards.
const KeyedListModel *ProjectPageModel::boardCards(const QString &columnKey) const
{
    const auto found = m_boardCards.find(columnKey);
    return found != m_boardCards.end() && m_boardColumns.rowOf(columnKey) >= 0 ? found->second.get()
                                                                               : nullptr;
}

AddItemRowModel *ProjectPageModel::makeAddRow(const QString &label, std::function<void()> action)
{
    return new AddItemRowModel(
        label, std::move(action),
        [container = &m_container] {
            if (const auto &tick = container->read(hapticsProvider).selection)
                tick();
        },
        this);
}

// One row per section id is made on demand and kept, so a rebuilt board hands out the same object
// again. The empty id stands for the tasks without a section. Null when tasks cannot be added
// here.
AddItemRowModel *ProjectPageModel::addTaskRowFor(const QString &sectionId)
{
    if (!canAddTask())
        return nullptr;
    AddItemRowModel *&row = m_addTaskRows[sectionId];
    if (!row) {
        row = makeAddRow(QStringLiteral("Add task"), [self = QPointer<ProjectPageModel>(this), sectionId] {
            if (self)
                self->addTaskToSection(sectionId);
        });
    }
    return row;
}

QStringList ProjectPageModel::sectionIds() const
{
    QStringList ids;
    for (const auto &section : m_container.read(projectSectionsOrEmptyProvider(m_projectId)))
        ids << section->id;
    return ids;
}

QString ProjectPageModel::draggedSectionId() const
{
    const std::optional<DragPayload> payload = currentDragPayload(m_container);
    const auto *section = payload ? std::get_if<SectionDrag>(&payload->item) : nullptr;
    return section ? section->section.id : QString();
}

void ProjectPageModel::startSectionDrag(const QString &sectionId, qreal width)
{
    const std::optional<Section> section = sectionById(sectionId);
    if (!section)
        return;
    const QSizeF size(width, 0);
    startDragSession(m_container, sectionPayload(*section, size), size);
    emit sectionDragChanged();
}

void ProjectPageModel::endSectionDrag()
{
    // With something other than a section being dragged, draggedSectionId() is empty too, so this
    // call leaves that session running.
    if (draggedSectionId().isEmpty())
        return;
    endDragSession(m_container);
    emit sectionDragChanged();
}

// Asks the drop rules and changes nothing. insertIndex counts the places among this project's
// sections in their present order, so 0 is before the first; a drag of anything but a section is
// refused at once.
bool ProjectPageModel::acceptsSectionAt(int insertIndex) const
{
    const std::optional<DragPayload> payload = currentDragPayload(m_container);
    if (!payload || !std::holds_alternative<SectionDrag>(payload->item))
        return false;
    const QString key = QStringLiteral("project:") + m_projectId + QStringLiteral(".sections");
    return dropActionFor(*payload, ListPositionTarget{key, insertIndex, sectionIds()}).has_value();
}

// Has to run before endSectionDrag(), because the dragged section is read from the running
// session. The place is checked again here, so a drop that is not accepted does nothing, and
// neither does one for which sectionOrderAfterDrop() gives no order.
void ProjectPageModel::dropSectionAt(int insertIndex)
{
    if (!acceptsSectionAt(insertIndex))
        return;
    if (const auto order = sectionOrderAfterDrop(sectionIds(), draggedSectionId(), insertIndex))
        detach(m_container.notifier(sectionMutationsProvider).reorderSections(m_projectId, *order),
               QStringLiteral("SectionMutations"));
}

void ProjectPageModel::showLoadingSkeleton(bool shown)
{
    showSkeletonLoader(this, m_loadingSkeleton, shown, m_container.scheduler(), m_skeletonTitle,
                       [this] { emit loadingSkeletonChanged(); });
}

// Follows the project's default and not the tab on screen: with the default "notes" the switch
// starts with Notes even while a choice in this run shows Tasks.
QString ProjectPageModel::firstTab() const
{
    return m_project && m_project->defaultTab == u"notes" ? QStringLiteral("notes") : QStringLiteral("tasks");
}

QString ProjectPageModel::tasksLabel() const
{
    return QStringLiteral("Tasks (%1)").arg(m_taskCount);
}

QString ProjectPageModel::notesLabel() const
{
    return QStringLiteral("Notes (%1)").arg(m_noteCount);
}

QString ProjectPageModel::emptyKind() const
{
    switch (ProjectEmptyKind(m_emptyKind)) {
    case ProjectEmptyKind::tasks:
        return QStringLiteral("tasks");
    case ProjectEmptyKind::notes:
        return QStringLiteral("notes");
    case ProjectEmptyKind::none:
        break;
    }
    return QString();
}

QString ProjectPageModel::emptyTitle() const
{
    return projectEmptyTexts(ProjectEmptyKind(m_emptyKind)).title;
}

QString ProjectPageModel::emptyMessage() const
{
    return projectEmptyTexts(ProjectEmptyKind(m_emptyKind)).message;
}

// The text is empty when nothing stands behind the button: no addNote seam for notes, or
// canAddTask() false for anything else. The split matches runEmptyAction(), so a change to one
// needs the same change in the other.
QString ProjectPageModel::emptyButton() const
{
    const bool notes = ProjectEmptyKind(m_emptyKind) == ProjectEmptyKind::notes;
    if (notes ? !m_seams.addNote : !canAddTask())
        return QString();
    return projectEmptyTexts(ProjectEmptyKind(m_emptyKind)).button;
}

QVariantList ProjectPageModel::sortChoices()
{
    return TodayScreenModel::sortChoices();
}

int ProjectPageModel::doubleClickInterval()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

QVariantList ProjectPageModel::priorityFilterChoices()
{
    return TodayScreenModel::priorityFilterChoices();
}

// Works the matches out afresh on each call from m_find.query and the current tab. Positions in
// this list are what currentMatchIndex counts. A blank query matches nothing, not everything.
QStringList ProjectPageModel::findMatches() const
{
    QStringList matches;
    if (m_find.query.trimmed().isEmpty())
        return matches;
    if (m_tab == ContentTab::notes) {
        for (const auto &note : m_container.read(projectNotesProvider(m_projectId)).notes)
            if (noteMatchesQuery(*note, m_find.query))
                matches << note->id;
        return matches;
    }
    // The tasks in the order the list or the board shows them.
    const auto consider = [&](const std::vector<TaskRef> &tasks) {
        for (const TaskRef &task : tasks)
            if (taskFindMatch(*task, m_find.query))
                matches << task->id;
    };
    ProjectGroupInputs inputs;
    inputs.unsectioned = m_container.read(unsectionedProjectTasksProvider(m_projectId)).tasks;
    for (const auto &section : m_container.read(projectSectionsOrEmptyProvider(m_projectId)))
        inputs.sections.emplace_back(*section, sectionTasks(section->id));
    inputs.sort = m_sort;
    inputs.filter = m_filter;
    // Here the second argument is false, unlike in rebuildBody(): tasks of collapsed sections are
    // not on screen, so they are not offered as matches.
    for (const ProjectTaskGroup &group : projectTaskGroups(inputs, false)) {
        consider(group.tasks);
        // The board shows completed cards inside their column and the list shows them in one block
        // at the end, so they join the order at different places. For the board m_showCompleted is
        // not asked, just as rebuildBoard() does not ask it.
        if (boardShown())
            consider(m_container
                         .read(boardColumnCompletedTasksProvider(BoardColumnKey{
                             m_projectId, group.section ? std::optional(group.section->id) : std::nullopt}))
                         .tasks);
    }
    if (!boardShown() && m_showCompleted)
        consider(m_container.read(completedProjectTasksProvider(m_projectId)).tasks);
    return matches;
}

// Board cards have no FindRole, so their marks are given as a map from task id to kind; an id that
// is missing from it is no match.
QVariantMap ProjectPageModel::boardFindKinds() const
{
    QVariantMap kinds;
    if (!m_find.isOpen || !boardShown())
        return kinds;
    const QString current = currentMatchId();
    for (const QString &id : findMatches())
        kinds.insert(id, id == current ? QStringLiteral("current") : QStringLiteral("match"));
    return kinds;
}

// A row that is no match has the empty kind from the role defaults and stays transparent. The
// current match gets the same colour as the others but a stronger alpha, 0.13 against 0.05.
QColor ProjectPageModel::findTint(const QString &kind)
{
    if (kind != u"match" && kind != u"current")
        return Qt::transparent;
    QColor accent(0xE2, 0x72, 0x5B);
    accent.setAlphaF(kind == u"current" ? 0.13f : 0.05f);
    return accent;
}

QString ProjectPageModel::currentMatchId() const
{
    const QStringList matches = m_find.isOpen ? findMatches() : QStringList();
    if (matches.isEmpty())
        return QString();
    // The index can be out of date once the matches shrink: index 5 with 3 matches gives the one
    // at 2, and a negative index gives the first. The empty list has to be handled before, since
    // clamp needs an upper bound that is not below the lower one.
    return matches.at(std::clamp<qsizetype>(m_find.currentMatchIndex, 0, matches.size() - 1));
}

void ProjectPageModel::applyFind(InScreenFindState state)
{
    // Compared before the new state replaces the old one; afterwards both would be the same and
    // nothing would count as moved.
    const bool moved = state.query != m_find.query || state.currentMatchIndex != m_find.currentMatchIndex;
    m_find = std::move(state);
    // findMatches() reads the query from m_find, so the new state has to be stored before it can
    // be counted.
    m_find = withMatchCount(m_find, findMatches().size());
    // A moved index or a new query scrolls the current match into view (the board does not scroll).
    rebuildBody();
    emit findChanged();
    // rebuildBody() has run by now, so the key asked for is already in the list. Notes are keyed
    // with the "note_" prefix, tasks by their bare id.
    if (moved && m_find.isOpen && !boardShown()) {
        const QString current = currentMatchId();
        if (!current.isEmpty())
            emit scrollToItem(m_tab == ContentTab::notes ? QStringLiteral("note_") + current : current);
    }
}

void ProjectPageModel::openFind()
{
    applyFind(openedFind(m_find));
}

void ProjectPageModel::setFindQuery(const QString &query)
{
    applyFind(withFindQuery(m_find, query));
}

void ProjectPageModel::findNext()
{
    // Counts again before the step, because tasks or notes may have changed since the last count.
    applyFind(nextMatch(withMatchCount(m_find, findMatches().size())));
}

void ProjectPageModel::findPrevious()
{
    applyFind(previousMatch(withMatchCount(m_find, findMatches().size())));
}

// Goes round applyFind(): there is no match left to count or to scroll to, only marks to take off
// the rows.
void ProjectPageModel::closeFind()
{
    m_find = closedFind();
    rebuildBody();
    emit findChanged();
}

void ProjectPageModel::toggleFavorite()
{
    detach(m_container.notifier(favoritesProvider).toggle(m_projectId, FavoriteType::project),
           QStringLiteral("FavoritesNotifier"));
}

// m_tab is not touched here. The choice goes to the provider, whose watch requests a rebuild, and
// rebuild() reads the tab back. A name that is no ContentTab is ignored.
void ProjectPageModel::chooseTab(const QString &tab)
{
    if (const auto chosen = enumFromName<ContentTab>(tab))
        m_container.notifier(contentTabChoicesProvider).choose(m_scopeKey, *chosen);
}

void ProjectPageModel::updateProject(UpdateProjectRequest request)
{
    // The mutation shows its own failure; the page does not wait for it.
    detach(m_container.notifier(projectMutationsProvider).patchProject(m_projectId, std::move(request)),
           QStringLiteral("ProjectMutations"));
}

// Records the tab on screen as this run's choice before it changes the default. Otherwise a page
// that shows Tasks with no choice made would jump to Notes once "notes" became the default,
// because contentTabFor() falls back on it.
void ProjectPageModel::makeDefaultTab(const QString &tab)
{
    if (!enumFromName<ContentTab>(tab))
        return;
    // The tab on screen stays, whatever the new default.
    m_container.notifier(contentTabChoicesProvider).choose(m_scopeKey, m_tab);
    UpdateProjectRequest request;
    request.defaultTab = tab;
    updateProject(std::move(request));
}

// Also picks the Tasks tab, since the layout applies to tasks and would go unseen from Notes.
// Names other than "list" and "board" are refused before either write, so no unknown view mode is
// sent.
void ProjectPageModel::chooseLayout(const QString &layout)
{
    if (layout != u"list" && layout != u"board")
        return;
    m_container.notifier(contentTabChoicesProvider).choose(m_scopeKey, ContentTab::tasks);
    UpdateProjectRequest request;
    request.viewMode = layout;
    updateProject(std::move(request));
}

void ProjectPageModel::chooseSort(const QString &name)
{
    if (const auto option = enumFromName<TaskSortOption>(name))
        setTaskSort(m_container, m_scopeKey, *option);
}

void ProjectPageModel::choosePriorityFilter(const QString &name)
{
    if (const auto filter = enumFromName<TaskPriorityFilter>(name))
        setTaskPriorityFilter(m_container, m_scopeKey, *filter);
}

void ProjectPageModel::toggleShowCompleted()
{
    // The qualified name is needed: unqualified lookup would stop at this member function, which
    // takes no arguments, and the call would not compile.
    quellory::toggleShowCompleted(m_container, m_scopeKey);
}

QStringList ProjectPageModel::viewOptionRows() const
{
    ViewOptionsPanelInputs inputs;
    inputs.layouts = {QStringLiteral("list"), QStringLiteral("board")};
    inputs.currentLayout = board() ? QStringLiteral("board") : QStringLiteral("list");
    // The Notes tab sorts its notes with its own control.
    const bool notes = m_tab == ContentTab::notes;
    inputs.hideSorting = notes;
    inputs.hidePriority = notes;
    inputs.hideShowCompleted = notes;
    inputs.addSectionProjectId = m_projectId;
    return viewOptionsPanelRows(inputs);
}

QVariantList ProjectPageModel::layoutChoices()
{
    return {QVariantMap{{QStringLiteral("value"), QStringLiteral("list")}, {QStringLiteral("label"), QStringLiteral("List")}},
            QVariantMap{{QStringLiteral("value"), QStringLiteral("board")}, {QStringLiteral("label"), QStringLiteral("Board")}}};
}

void ProjectPageModel::chooseNoteSort(const QString &name)
{
    // The name is stored as text, so it is checked against the enum first; rebuild() reads it back
    // through storedNoteSort().
    if (enumFromName<NoteSortOption>(name))
        detach(m_container.notifier(listPreferencesProvider).set(noteSortKey(m_scopeKey), name),
               QStringLiteral("ListPreferences"));
}

// True means that the request was started, not that the section exists yet; the page shows it once
// the sections change. False is returned for a blank name alone.
bool ProjectPageModel::addSection(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    CreateSectionRequest request;
    request.name = trimmed;
    request.projectId = m_projectId;
    detach(m_container.notifier(sectionMutationsProvider).createSection(std::move(request)),
           QStringLiteral("SectionMutations"));
    return true;
}

std::optional<Section> ProjectPageModel::sectionById(const QString &sectionId) const
{
    for (const auto &section : m_container.read(projectSectionsOrEmptyProvider(m_projectId))) {
        if (section->id == sectionId)
            return *section;
    }
    return std::nullopt;
}

void ProjectPageModel::toggleSection(const QString &sectionId)
{
    detach(m_container.notifier(sectionMutationsProvider).toggleCollapsed(sectionId),
           QStringLiteral("SectionMutations"));
}

void ProjectPageModel::renameSection(const QString &sectionId, const QString &name)
{
    const QString trimmed = name.trimmed();
    const std::optional<Section> section = sectionById(sectionId);
    // Compared after trimming, so " Inbox " for a section called "Inbox" sends nothing.
    if (trimmed.isEmpty() || !section || section->name == trimmed)
        return;
    UpdateSectionRequest request;
    request.name = trimmed;
    // The work captures the container and copies instead of this, so it can finish after the page
    // has closed.
    ProviderContainer *container = &m_container;
    ErrorSnackbarTargets targets;
    targets.context = [container] { return &container->notifier(toastControllerProvider); };
    detach(ErrorSnackbar::guard(targets, [container, sectionId, request] {
               return updateSectionIn(container, sectionId, request);
           }),
           QStringLiteral("SectionMutations"));
}

QList<ChoiceMenuItem> ProjectPageModel::sectionMenuItems()
{
    ChoiceMenuItem rename;
    rename.value = QStringLiteral("rename");
    rename.label = QStringLiteral("Rename");
    ChoiceMenuItem remove;
    remove.value = QStringLiteral("delete");
    remove.label = QStringLiteral("Delete");
    remove.destructive = true;
    return {rename, remove};
}

// Collapse goes in at index 1, between Rename and Delete, so the destructive choice stays last.
QList<ChoiceMenuItem> ProjectPageModel::columnMenuItems()
{
    QList<ChoiceMenuItem> items = sectionMenuItems();
    ChoiceMenuItem collapse;
    collapse.value = QStringLiteral("collapse");
    collapse.label = QStringLiteral("Collapse");
    items.insert(1, collapse);
    return items;
}

void ProjectPageModel::showSectionMenu(const QString &sectionId, QRectF anchor)
{
    if (m_seams.showMenu)
        detach(runMenu(QPointer<ProjectPageModel>(this), sectionId, anchor, sectionMenuItems()),
               QStringLiteral("SectionHeader"));
}

void ProjectPageModel::showColumnMenu(const QString &sectionId, QRectF anchor)
{
    if (m_seams.showMenu)
        detach(runMenu(QPointer<ProjectPageModel>(this), sectionId, anchor, columnMenuItems()),
               QStringLiteral("BoardColumn"));
}

// Works through self, because the page can go while the menu is open, and checks it again after
// the wait. Callers must have tested showMenu first, as it is called here without a test.
// "collapse" is offered by the column menu only and takes the same path as toggling the section
// directly.
QCoro::Task<> ProjectPageModel::runMenu(QPointer<ProjectPageModel> self, QString sectionId, QRectF anchor,
                                        QList<ChoiceMenuItem> items)
{
    const std::optional<QString> chosen = co_await self->m_seams.showMenu(anchor, std::move(items));
    if (!self || !chosen)
        co_return;
    if (*chosen == u"rename")
        emit self->renameRequested(sectionId);
    else if (*chosen == u"collapse")
        self->toggleSection(sectionId);
    else if (*chosen == u"delete")
        co_await self->confirmAndDeleteSection(sectionId);
}

void ProjectPageModel::deleteSection(const QString &sectionId)
{
    detach(confirmAndDeleteSection(sectionId), QStringLiteral("SectionMutations"));
}

// Asks first where a question is needed, deletes, then offers an undo if the whole section can be
// put back. The tasks and the order are copied before the delete, as the providers may no longer
// hold them afterwards. False covers an unknown section, a question refused or not possible, a
// page closed during the question, and a failed delete.
QCoro::Task<bool> ProjectPageModel::confirmAndDeleteSection(QString sectionId)
{
    const QPointer<ProjectPageModel> self(this);
    const std::optional<Section> section = sectionById(sectionId);
    if (!section)
        co_return false;
    ProviderContainer *container = &m_container;
    // The count is known only when every task of the section is loaded, completed ones included.
    const auto active = container->read(tasksProvider);
    const auto completed = container->read(completedTasksProvider);
    // With 3 open and 2 completed tasks and no older pages the count is 5, and an undo hands back
    // those 5. If hasMore() is true, sectionDeleteText() gets no number and the toast has no undo,
    // because tasks that were never loaded could not be restored.
    const bool countKnown =
        active.hasValue() && completed.hasValue() && !container->notifier(completedTasksProvider).hasMore();
    std::vector<Task> tasks;
    for (const auto *list : {listedValue(active), listedValue(completed)}) {
        for (const auto &task : list ? *list : DecodedList<Task>{}) {
            if (task->sectionId == section->id)
                tasks.push_back(*task);
        }
    }
    // Without a text the delete goes ahead unasked. With a text but no confirm seam it is called
    // off, so a question that is needed is not skipped.
    if (const auto text = sectionDeleteText(countKnown ? std::optional<int>(int(tasks.size())) : std::nullopt)) {
        if (!m_seams.confirm)
            co_return false;
        const bool confirmed = co_await m_seams.confirm(text->title, text->message);
        if (!self || !confirmed)
            co_return false;
    }
    // Taken while the section is still listed, so the order given to the undo includes its old
    // place.
    QStringList order;
    for (const auto &shown : container->read(projectSectionsOrEmptyProvider(section->projectId)))
        order << shown->id;
    ToastController &toasts = container->notifier(toastControllerProvider);
    // From here on only the container and local copies are used, not the page, which may close
    // during the delete; the toast for the outcome does not depend on it.
    const bool deleted = co_await ErrorSnackbar::succeededOn(
        toasts, [container, sectionId] { return deleteSectionIn(container, sectionId); });
    if (!deleted)
        co_return false;
    const QString message = sectionDeletedMessage(section->name);
    ToastController &shown = container->notifier(toastControllerProvider);
    if (countKnown) {
        shown.showUndo(
            message,
            [container, restored = *section, tasks, order] { return restoreSectionIn(container, restored, tasks, order); },
            ToastTone::destructive, std::chrono::seconds(6));
    } else {
        ToastQueue::show(shown, Toast{message});
    }
    co_return true;
}

void ProjectPageModel::addTask()
{
    if (m_seams.addTask)
        m_seams.addTask(m_projectId, std::nullopt);
}

void ProjectPageModel::runEmptyAction()
{
    if (ProjectEmptyKind(m_emptyKind) != ProjectEmptyKind::notes)
        addTask();
    else if (m_seams.addNote)
        m_seams.addNote(m_projectId);
}

// The empty id is what the "No Section" column carries; the seam gets nullopt for it.
void ProjectPageModel::addTaskToSection(const QString &sectionId)
{
    if (m_seams.addTask)
        m_seams.addTask(m_projectId, sectionId.isEmpty() ? std::nullopt : std::optional<QString>(sectionId));
}

void ProjectPageModel::openTagPicker(QRectF anchor)
{
    detach(m_container.read(showTagPickerProvider)(anchor, m_projectId, TaggableEntityType::project),
           QStringLiteral("ProjectScreen"));
}

void ProjectPageModel::openTask(const QString &taskId)
{
    m_container.read(openTaskProvider)(taskId);
}

void ProjectPageModel::openNote(const QString &noteId)
{
    m_container.read(pushRouteProvider)(QStringLiteral("/notes/") + noteId);
}

bool ProjectPageModel::hasNoteSwipe() const
{
    return bool(m_container.read(swipeNoteRowProvider));
}

void ProjectPageModel::swipeNote(const QString &noteId, const QString &action)
{
    if (const SwipeNoteRow swipe = m_container.read(swipeNoteRowProvider))
        swipe(noteId, action);
}

void ProjectPageModel::noteSwipeFeedback(bool armed)
{
    playSwipeFeedback(m_container, armed);
}

// The title is looked up by note id at the time of the call. A note that is no longer listed, or
// an index with no route behind it, does nothing.
void ProjectPageModel::openTitleMention(const QString &noteId, int index)
{
    for (const auto &note : m_container.read(projectNotesProvider(m_projectId)).notes) {
        if (note->id != noteId)
            continue;
        if (const QString route = mentionRouteInTitle(note->title, index); !route.isEmpty())
            m_container.read(pushRouteProvider)(route);
        return;
    }
}

ListDragController *ProjectPageModel::noteDragController() const
{
    return m_noteDrag;
}

bool ProjectPageModel::findActive() const
{
    return m_find.isOpen && !m_find.query.trimmed().isEmpty();
}

// One load at a time: the flag turns further calls away until the running one has ended. changed()
// goes out at the start and at the end, so that the footer can follow the flag.
void ProjectPageModel::showOlder()
{
    if (m_footerLoading)
        return;
    m_footerLoading = true;
    emit changed();
    // Holds a copy of the id and not this, since the load can go on after the page is gone.
    CompletedTaskFilter inProject = [id = m_projectId](const Task &task) { return task.projectId == id; };
    const QPointer<ProjectPageModel> self(this);
    detach(finallyAfter(m_container.notifier(completedTasksProvider).loadMore(std::move(inProject)),
                        [self] {
                            // Done or failed, the button comes back.
                            if (self) {
                                self->m_footerLoading = false;
                                emit self->changed();
                            }
                        }),
           QStringLiteral("CompletedTasks"));
}

void ProjectPageModel::goBack()
{
    if (m_seams.go)
        m_seams.go(QStringLiteral("/tasks/today"));
}

// Refreshes the tasks because the full-page error is theirs: rebuild() gives tasks.error() to
// m_errorState. The new state comes back through the watch on tasksProvider.
void ProjectPageModel::retry()
{
    detach(m_container.notifier(tasksProvider).refresh(), QStringLiteral("TasksNotifier"));
}

} // namespace quellory
