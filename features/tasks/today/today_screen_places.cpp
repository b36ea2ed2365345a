// The place screens of TodayScreenModel: the Inbox, Someday and Completed lists on the day screens'
// frame, with their completed footers and the Completed screen's day jump.
#include "features/tasks/public/today_screen_model.h"

#include "core/store/collections/collection_providers.h"
#include "core/sync/refresh/pending_entity_ids.h"
#include "core/time/date_labels.h"
#include "features/filters/public/filter_evaluation.h"
#include "features/tasks/public/multi_select.h"
#include "features/tasks/public/completed_tasks.h"
#include "features/tasks/public/completed_views.h"
#include "features/tasks/public/detail_seams.h"
#include "features/tasks/public/list_preferences.h"
#include "features/tasks/public/note_sort.h"
#include "core/items/lists/task_days.h"
#include "features/tasks/public/swipe_tracker.h"
#include "features/tasks/public/place_views.h"
#include "platform/async/detach.h"
#include "platform/async/finally_after.h"
#include "platform/providers/held_subscription.h"

namespace quellory {

namespace {

// Takes a container pointer instead of the model, so the refresh can run on after the screen is
// closed; the container itself has to outlive it.
QCoro::Task<> refreshSilently(ProviderContainer *container)
{
    // Each is skipped while one of its own runs; a failure is only logged, the list stays.
    auto tasks = container->notifier(tasksProvider).silentRefresh();
    auto notes = container->notifier(notesProvider).silentRefresh();
    // Both refreshes are started above before either is awaited, so they overlap. Awaiting the
    // first where it is created would hold the notes back until the tasks are done.
    co_await std::move(tasks);
    co_await std::move(notes);
}

// Picks the completed tasks for the Someday screen: the scope test narrows the candidates first,
// then tasksWithoutIds gets the open list, so a task sitting in both lists is not offered twice.
std::vector<TaskRef> someday(const CompletedViewScope &scope, const TaskListSelection &candidates,
                             const std::vector<TaskRef> &active)
{
    std::vector<TaskRef> inScope;
    std::copy_if(candidates.tasks.begin(), candidates.tasks.end(), std::back_inserter(inScope),
                 [&](const TaskRef &task) { return scope.contains(*task); });
    return tasksWithoutIds(inScope, active);
}

} // namespace

// Subscribes to what the matching rebuild method reads, so a provider newly read there needs a
// watch here too. The callbacks capture the bare model pointer, which is why the subscriptions are
// held in m_watches and must go before the model's other members do.
void TodayScreenModel::watchPlaceInputs()
{
    // Asks for a rebuild instead of running one, because a single change can reach several of
    // these providers.
    const auto changedAny = [this](const auto &, const auto &) { m_rebuildOnce.request(); };
    switch (m_kind) {
    case DayScreenKind::inbox:
        m_watches.push_back(holdSubscription(m_container.listen(inboxTasksProvider, changedAny)));
        m_watches.push_back(holdSubscription(m_container.listen(inboxNotesProvider, changedAny)));
        // The notes' "Not synced yet" markers follow the outbox.
        m_watches.push_back(
            holdSubscription(m_container.listen(pendingEntityIdsProvider(QStringLiteral("notes")), changedAny)));
        m_watches.push_back(holdSubscription(m_container.listen(completedInboxTasksProvider, changedAny)));
        m_watches.push_back(holdSubscription(
            m_container.listen(scopedCompletedHasOlderProvider(CompletedScope::inbox()), changedAny)));
        break;
    case DayScreenKind::someday:
        m_watches.push_back(holdSubscription(m_container.listen(somedayTasksProvider, changedAny)));
        m_watches.push_back(
            holdSubscription(m_container.listen(filteredCompletedTasksProvider(std::nullopt), changedAny)));
        m_watches.push_back(holdSubscription(m_container.listen(somedayCompletedScopeProvider, changedAny)));
        m_watches.push_back(holdSubscription(m_container.listen(completedHasOlderPagesProvider, changedAny)));
        break;
    // Every kind without a case above lands here and is treated as the Completed screen, so a new
    // place screen needs its own case.
    default:
        m_watches.push_back(holdSubscription(m_container.listen(
            completedAnchorProvider, [this](const auto &, const auto &) {
                // The order matters: rebuildCompleted reads m_anchor, which followCompletedHistory
                // updates. Rebuilding first would show the previous day's list once more.
                followCompletedHistory();
                rebuild();
            })));
        // Sets up the first history subscriptions; the callback above replaces them on later
        // anchor changes.
        followCompletedHistory();
        break;
    }
}

// Points the history subscriptions at the list for the current anchor. m_anchor is a copy of the
// provider's value, and the other methods use the copy, so what they read, page and label stays
// the list that is being watched.
void TodayScreenModel::followCompletedHistory()
{
    m_anchor = m_container.read(completedAnchorProvider);
    // Without this, each jump would leave the former day's subscriptions in place, and changes to
    // a list no longer on screen would still request rebuilds.
    m_historyWatches.clear();
    const auto changedAny = [this](const auto &, const auto &) { m_rebuildOnce.request(); };
    if (m_anchor)
        m_historyWatches.push_back(
            holdSubscription(m_container.listen(completedHistoryProvider(*m_anchor), changedAny)));
    else
        m_historyWatches.push_back(holdSubscription(m_container.listen(completedTasksProvider, changedAny)));
    // Watched besides the history itself, since rebuildCompleted takes its rows from this provider
    // and its totals from the history. The empty anchor is a valid key and stands for the undated
    // list.
    m_historyWatches.push_back(
        holdSubscription(m_container.listen(filteredCompletedTasksProvider(m_anchor), changedAny)));
}

// Reduces the history's state to loading, error or data. The bool carries no information; it is
// true whenever there is data.
AsyncValue<bool> TodayScreenModel::completedHistoryState() const
{
    const CompletedState state = m_anchor ? m_container.read(completedHistoryProvider(*m_anchor))
                                          : m_container.read(completedTasksProvider);
    // The value is tested before the error, so a history that holds both a list and a later
    // failure still counts as data and its rows stay on screen.
    if (state.hasValue())
        return AsyncValue<bool>::data(true);
    return state.hasError() ? AsyncValue<bool>::fromError(state.error()) : AsyncValue<bool>::loading();
}

// Queues the refresh that follows opening. The Completed screen has none and leaves before
// anything is queued.
void TodayScreenModel::startOpenRefresh()
{
    if (m_kind == DayScreenKind::completed)
        return;
    // A separate task right after the screen starts. The day screens and Someday go through the task
    // list's throttle (a screen opened twice within 30 s refreshes once); the Inbox asks the task and
    // note lists for a silent refresh each time.
    m_container.scheduler().microtask([self = QPointer<TodayScreenModel>(this)] {
        // The model may be destroyed between queuing and running, so the pointer is checked before
        // any member is touched.
        if (!self)
            return;
        if (self->m_kind == DayScreenKind::inbox) {
            detach(refreshSilently(&self->m_container), QStringLiteral("InboxScreen"));
            return;
        }
        detach(self->m_container.read(todayOpenRefreshProvider)(), QStringLiteral("TasksNotifier"));
        // Reached for the kinds other than Inbox and Completed, and m_sections may be null there.
        if (self->m_sections)
            self->m_sections->refreshOnOpen();
    });
}

// Collects the Inbox inputs and hands them to showView with their builder. m_bodyState has to be
// up to date before this runs, because it decides whether the notes are read at all.
void TodayScreenModel::rebuildInbox()
{
    InboxInputs inputs;
    inputs.tasks = m_container.read(inboxTasksProvider).tasks;
    // Notes, too, wait for the tasks.
    if (m_bodyState == u"data")
        inputs.notes = m_container.read(inboxNotesProvider).notes;
    inputs.completedTasks = m_container.read(completedInboxTasksProvider).tasks;
    // Counted whether or not the completed tasks are shown, so the number is there while they are
    // hidden.
    m_completedCount = int(inputs.completedTasks.size());
    inputs.showCompleted = m_showCompleted;
    inputs.hasOlderCompleted = m_container.read(scopedCompletedHasOlderProvider(CompletedScope::inbox()));
    inputs.sort = m_sort;
    inputs.priorityFilter = m_filter;
    // Kept in a member as well, because noteSortLabel reads it between rebuilds.
    m_noteSort = storedNoteSort(m_container.read(listPreferencesProvider), viewKey());
    inputs.noteSort = m_noteSort;
    inputs.narrowWindow = m_narrow;
    showView(inputs, buildInboxView);
}

void TodayScreenModel::rebuildSomeday()
{
    SomedayInputs inputs;
    inputs.tasks = m_container.read(somedayTasksProvider).tasks;
    // Needs inputs.tasks filled first: the open list is what gets subtracted from the completed
    // candidates.
    inputs.completedTasks = someday(m_container.read(somedayCompletedScopeProvider),
                                    m_container.read(filteredCompletedTasksProvider(std::nullopt)), inputs.tasks);
    m_completedCount = int(inputs.completedTasks.size());
    inputs.showCompleted = m_showCompleted;
    inputs.hasOlderCompleted = m_container.read(completedHasOlderPagesProvider);
    inputs.sort = m_sort;
    inputs.priorityFilter = m_filter;
    inputs.narrowWindow = m_narrow;
    m_view = buildSomedayView(inputs);
}

// Builds the Completed view from two sources that must share one anchor: the rows to list, and the
// paged history behind them.
void TodayScreenModel::rebuildCompleted()
{
    CompletedInputs inputs;
    inputs.listed = m_container.read(filteredCompletedTasksProvider(m_anchor)).tasks;
    if (m_anchor)
        inputs.anchorDay = taskZoneDay(*m_anchor);
    // Reads the notifier, not its state, to reach the paging figures. The two notifiers have
    // different types, so the cast gives the conditional a common base to refer to; nothing is
    // copied.
    const PagedCompletedList &history =
        m_anchor ? static_cast<const PagedCompletedList &>(m_container.notifier(completedHistoryProvider(*m_anchor)))
                 : m_container.notifier(completedTasksProvider);
    inputs.total = history.total();
    // Counts what the history has loaded, which can differ from the number of rows in
    // inputs.listed.
    inputs.loaded = qint64(history.list().size());
    // While the body is loading or failed, older pages are not offered, whatever the history
    // reports.
    inputs.hasOlder = m_bodyState == u"data" && history.hasMore();
    inputs.today = currentDay();
    m_view = buildCompletedView(inputs);
}

// Names the footer for QML. No footer gives an empty string.
QString TodayScreenModel::footerKind() const
{
    switch (m_view.footer) {
    case CompletedFooterKind::none:
        break;
    case CompletedFooterKind::olderCompleted:
        return QStringLiteral("olderCompleted");
    case CompletedFooterKind::showOlder:
        return QStringLiteral("showOlder");
    }
    return QString();
}

// Loads the next page for the footer button. A tap during a running load, or with no footer on
// screen, does nothing.
void TodayScreenModel::showOlder()
{
    if (m_footerLoading || m_view.footer == CompletedFooterKind::none)
        return;
    // The lambda runs at once and is a plain function, not a coroutine: it returns the notifier's
    // task, so its capture is not needed after this statement.
    QCoro::Task<> load = [this]() -> QCoro::Task<> {
        switch (m_kind) {
        case DayScreenKind::inbox:
            return m_container.notifier(scopedCompletedProvider(CompletedScope::inbox())).loadMore();
        case DayScreenKind::someday:
            // Someday has no paged list of its own. It pages the shared completed list and passes
            // the predicate of the same scope that rebuildSomeday filters by.
            return m_container.notifier(completedTasksProvider)
                .loadMore(m_container.read(somedayCompletedScopeProvider).predicate);
        default:
            break;
        }
        if (m_anchor)
            return m_container.notifier(completedHistoryProvider(*m_anchor)).loadMore();
        return m_container.notifier(completedTasksProvider).loadMore();
    }();
    // Set before finallyAfter receives the load. If the load were already finished, setting it
    // afterwards could overwrite the reset and leave the button loading.
    m_footerLoading = true;
    emit changed();
    // The load can outlast the screen, so the callback holds a guarded pointer.
    const QPointer<TodayScreenModel> self(this);
    detach(finallyAfter(std::move(load),
                        [self] {
                            // Done or failed, the button returns.
                            if (self) {
                                self->m_footerLoading = false;
                                emit self->changed();
                            }
                        }),
           QStringLiteral("CompletedTasks"));
}

// Text of the chip for the chosen day, empty without an anchor.
QString TodayScreenModel::anchorChipText() const
{
    if (!m_anchor)
        return QString();
    const QDate day = taskZoneDay(*m_anchor);
    // Rebuilt from year, month and day, so the label shows the day as counted in the task zone.
    // Formatting the anchor's instant directly could name a neighbouring day in another zone.
    return QStringLiteral("Showing ") + formatWeekdayDate(DateTime::local(day.year(), day.month(), day.day()));
}

// The chosen day as yyyy-MM-dd, the format jumpToDay accepts, or an empty string.
QString TodayScreenModel::anchorDate() const
{
    return m_anchor ? taskZoneDay(*m_anchor).toString(Qt::ISODate) : QString();
}

// Unreadable dates and other screens are ignored without feedback. Only the provider is changed
// here: its listener in watchPlaceInputs updates m_anchor, swaps the subscriptions and rebuilds.
void TodayScreenModel::jumpToDay(const QString &isoDate)
{
    const QDate day = QDate::fromString(isoDate, Qt::ISODate);
    if (!day.isValid() || m_kind != DayScreenKind::completed)
        return;
    m_container.read(taskFeedbackProvider)(HapticKind::soft, false);
    m_container.notifier(completedAnchorProvider).setDay(day);
}

// Returns to the undated list by the same road as jumpToDay, through the anchor provider's
// listener.
void TodayScreenModel::clearAnchor()
{
    if (m_kind != DayScreenKind::completed)
        return;
    m_container.read(taskFeedbackProvider)(HapticKind::soft, false);
    m_container.notifier(completedAnchorProvider).clear();
}

QString TodayScreenModel::noteSortLabel() const
{
    return noteSortOptionLabel(m_noteSort);
}

// Each choice carries the enum name, which chooseNoteSort takes back, and the label to display.
QVariantList TodayScreenModel::noteSortChoices()
{
    QVariantList choices;
    for (const auto option : enumValues<NoteSortOption>())
        choices << QVariantMap{{QStringLiteral("name"), enumName(option)},
                               {QStringLiteral("label"), noteSortOptionLabel(option)}};
    return choices;
}

void TodayScreenModel::chooseNoteSort(const QString &name)
{
    // An unknown name is dropped before it can be stored.
    if (!enumFromName<NoteSortOption>(name))
        return;
    // Writes the preference only; m_noteSort follows when rebuildInbox next reads it back for the
    // same view key.
    detach(m_container.notifier(listPreferencesProvider).set(noteSortKey(viewKey()), name),
           QStringLiteral("ListPreferences"));
}

void TodayScreenModel::openNote(const QString &noteId)
{
    m_container.read(pushRouteProvider)(QStringLiteral("/notes/") + noteId);
}

// True when a menu function is bound; an empty function converts to false. QML can ask this before
// offering the menu.
bool TodayScreenModel::hasNoteMenu() const
{
    return bool(m_container.read(showNoteRowMenuProvider));
}

void TodayScreenModel::openNoteMenu(const QString &noteId, const QRectF &anchor)
{
    // Unbound, the call does nothing. The third argument lets the menu start a note selection from
    // this row.
    if (const ShowNoteRowMenu show = m_container.read(showNoteRowMenuProvider))
        show(noteId, anchor, m_selection->noteSelectionStarter(noteId));
}

bool TodayScreenModel::hasNoteSwipe() const
{
    return bool(m_container.read(swipeNoteRowProvider));
}

void TodayScreenModel::swipeNote(const QString &noteId, const QString &action)
{
    // The action text is passed on unchanged; its meaning belongs to the bound function.
    if (const SwipeNoteRow swipe = m_container.read(swipeNoteRowProvider))
        swipe(noteId, action);
}

void TodayScreenModel::noteSwipeFeedback(bool armed)
{
    playSwipeFeedback(m_container, armed);
}

} // namespace quellory
