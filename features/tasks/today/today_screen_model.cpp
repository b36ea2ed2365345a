/*
 * Drives the task screens for Today, Tomorrow, Next 7 Days, Inbox, Someday and Completed with one
 * class. Changes in the watched providers ask for a rebuild, which gathers the inputs for the
 * screen's kind and builds m_view from them. Publishing then turns that view into a flat list of
 * keyed items or into board columns, while calendar columns are filled during the rebuild. A
 * rebuild marks the groups stale, so they are listed again in a row host pass; when just a day
 * section appears or goes, the group items are reused. On screens with a memo, the view and its
 * group items can also be reused when the screen is opened again.
 */
#include "features/tasks/public/today_screen_model.h"

#include "features/tasks/today/calendar_range.h"
#include "features/tasks/today/day_screen_memo.h"

#include "core/store/collections/collection_providers.h"
#include "core/sync/refresh/pending_entity_ids.h"
#include "features/editor/public/plain_text.h"
#include "features/tasks/public/attribute_actions.h"
#include "features/tasks/public/multi_select.h"
#include "features/tasks/public/completed_tasks.h"
#include "features/tasks/public/completed_views.h"
#include "ui/actions/composer_tags.h"
#include "features/tasks/public/task_list_drag.h"
#include "features/tasks/public/list_preferences.h"
#include "features/tasks/public/weather_view_models.h"
#include "features/tasks/row/task_list_item.h"
#include "features/tasks/today/move_to_today.h"
#include "core/items/tokens/title_tokens.h"
#include "features/tasks/public/place_views.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/toast_controller.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRandomGenerator>

namespace quellory {

namespace {

int entryDelayMs(int index)
{
    return int(taskListEntryDelay(index).count());
}

QCoro::Task<> refreshTaskList(ProviderContainer *container)
{
    co_await container->notifier(tasksProvider).refresh();
}

// These are the names delegates use. IndexRole goes out as rowIndex, since a delegate already has
// an index of its own.
const QHash<int, QByteArray> kItemRoles = {
    {TodayScreenModel::KindRole, "kind"},           {TodayScreenModel::TitleRole, "title"},
    {TodayScreenModel::CountRole, "count"},         {TodayScreenModel::CollapsibleRole, "collapsible"},
    {TodayScreenModel::CollapsedRole, "collapsed"}, {TodayScreenModel::DotRole, "dot"},
    {TodayScreenModel::GroupRole, "group"},         {TodayScreenModel::RowRole, "row"},
    {TodayScreenModel::IndexRole, "rowIndex"},      {TodayScreenModel::DateRole, "date"},
    {TodayScreenModel::WeatherRole, "weather"},     {TodayScreenModel::StaggerRole, "stagger"},
    {TodayScreenModel::NoteIdRole, "noteId"},
    {TodayScreenModel::ListKeyRole, "listKey"},     {TodayScreenModel::ListIndexRole, "listIndex"},
    {TodayScreenModel::EntryDelayRole, "entryDelay"},
    {TodayScreenModel::DayEventsRole, "dayEvents"},
    {TodayScreenModel::PendingSyncRole, "pendingSync"},
    {TodayScreenModel::PinnedRole, "pinned"},
};

// Every role has a value of its type, so each delegate's required properties are set; a row holds
// only the roles it sets.
QHash<int, QVariant> itemRoleDefaults()
{
    // RowRole is left out, as its value comes from the role source set in the constructor. The
    // object roles default to a typed null pointer, so that their variants still hold a QObject
    // pointer.
    return {
        {TodayScreenModel::KindRole, QString()},
        {TodayScreenModel::TitleRole, QString()},
        {TodayScreenModel::CountRole, 0},
        {TodayScreenModel::CollapsibleRole, false},
        {TodayScreenModel::CollapsedRole, false},
        {TodayScreenModel::DotRole, false},
        {TodayScreenModel::GroupRole, QString()},
        {TodayScreenModel::IndexRole, 0},
        {TodayScreenModel::DateRole, QString()},
        {TodayScreenModel::WeatherRole, QVariant::fromValue(static_cast<QObject *>(nullptr))},
        {TodayScreenModel::StaggerRole, 0},
        {TodayScreenModel::NoteIdRole, QString()},
        {TodayScreenModel::ListKeyRole, QString()},
        {TodayScreenModel::ListIndexRole, 0},
        {TodayScreenModel::EntryDelayRole, 0},
        {TodayScreenModel::DayEventsRole, QVariant::fromValue(static_cast<QObject *>(nullptr))},
        {TodayScreenModel::PendingSyncRole, false},
        {TodayScreenModel::PinnedRole, false},
    };
}

// Without a default case, a compiler can warn when a new kind has no label. Completed leaves the
// switch and takes the last return.
QString loadingLabel(DayScreenKind kind)
{
    switch (kind) {
    case DayScreenKind::today:
        return QStringLiteral("today's tasks");
    case DayScreenKind::tomorrow:
        return QStringLiteral("tomorrow's tasks");
    case DayScreenKind::next7days:
        return QStringLiteral("upcoming tasks");
    case DayScreenKind::inbox:
        return QStringLiteral("inbox");
    case DayScreenKind::someday:
        return QStringLiteral("someday tasks");
    case DayScreenKind::completed:
        break;
    }
    return QStringLiteral("Completed");
}

std::vector<TaskRef> refsOf(const TaskListSelection &selection)
{
    return selection.tasks;
}

} // namespace

// These defaults do nothing, so the screen can call them whether or not something has been
// supplied.
const Provider<OpenQuickAddComposer>
    openQuickAddComposerProvider(QStringLiteral("openQuickAddComposerProvider"),
                                 [](Ref &) { return OpenQuickAddComposer([](std::optional<QDate>, std::optional<QTime>) {}); });
const Provider<RecordStartChosen>
    recordStartChosenProvider(QStringLiteral("recordStartChosenProvider"),
                              [](Ref &) { return RecordStartChosen([](StartingPoint, StartSurface) {}); });
const Provider<RunStartChoice> runStartChoiceProvider(QStringLiteral("runStartChoiceProvider"), [](Ref &) {
    return RunStartChoice([](StartingPoint) {});
});
const Provider<DrawMessageIndex>
    emptyStateIndexDrawProvider(QStringLiteral("emptyStateIndexDrawProvider"), [](Ref &) {
        // The upper limit is left out, so a draw lies between 0 and 65535.
        return DrawMessageIndex([] { return int(QRandomGenerator::global()->bounded(65536)); });
    });
const Provider<ScreenOpenRefresh>
    todayOpenRefreshProvider(QStringLiteral("todayOpenRefreshProvider"), [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        // The lambda only starts the refresh; the coroutine keeps the container pointer as its own
        // argument, so it does not depend on the lambda while it runs.
        return ScreenOpenRefresh([container] { return refreshTaskList(container); });
    });

// One memo per view key, kept alive after the screen closes. A later model with the same key gets
// the same object, and with it the last view and group items.
const ProviderFamily<std::shared_ptr<DayScreenMemo>, QString> dayScreenMemoProvider(
    QStringLiteral("dayScreenMemoProvider"), [](Ref &, const QString &) { return std::make_shared<DayScreenMemo>(); },
    KeepAlive::yes);

// The order matters: role source, selection, drag controller and watches are in place before the
// first rebuild, because that rebuild publishes through them. The refresh on opening starts last,
// when the screen already shows what is known. The weather label exists on Today and Tomorrow and
// is null elsewhere.
TodayScreenModel::TodayScreenModel(ProviderContainer &container, QObject *parent, DayScreenKind kind)
    : QObject(parent), m_container(container), m_rowHost(new TaskRowHost(container, this)),
      m_weather(kind != DayScreenKind::today && kind != DayScreenKind::tomorrow
                    ? nullptr
                    : WeatherLabelModel::forViewMode(container,
                                                     kind == DayScreenKind::today ? WeatherViewMode::today
                                                                                  : WeatherViewMode::tomorrow,
                                                     this)),
      m_items(kItemRoles, this), m_emptyState(new EmptyStateView(container.scheduler().clock(), false)),
      m_kind(kind)
{
    // Having a parent keeps the QML engine from taking ownership of this object when a view reads
    // it.
    m_errorState.setParent(this);
    m_errorState.setRetry([this] { retry(); });
    // Today and the Inbox, the screens of the longest lists, show what they showed last when
    // opened again over the same inputs.
    if (kind == DayScreenKind::today || kind == DayScreenKind::inbox)
        m_memo = m_container.read(dayScreenMemoProvider(viewKey()));
    m_items.setRoleDefaults(itemRoleDefaults());
    // A task row's controller is made when a view first draws the row.
    m_items.setRoleSource(RowRole, taskRowRole(m_rowHost, [](const KeyedItem &item) {
                              // Only in items of this kind is the key a task id; a header's or a
                              // note's key would name no task.
                              return item.values.value(KindRole).toString() == u"row";
                          }));
    m_selection = new MultiSelectScaffold(container, viewKey(), false, this);
    m_drag = new TaskListDragController(container, viewKey(), this);
    // The host hands copies of this function to menu actions, which may run after the selection
    // has gone, so it is held weakly.
    m_rowHost->setSelect([selection = QPointer<MultiSelectScaffold>(m_selection)](const QString &taskId) {
        if (selection)
            selection->select(taskId);
    });
    // Asks for a rebuild rather than running one inside the callback, so inputs that change
    // together can share it.
    const auto changedAny = [this](const auto &, const auto &) { m_rebuildOnce.request(); };
    if (m_kind == DayScreenKind::today) {
        m_moveToToday = new MoveToTodayAction(container, this);
        watchTodayInputs();
    } else if (m_kind == DayScreenKind::inbox || m_kind == DayScreenKind::someday ||
               m_kind == DayScreenKind::completed) {
        watchPlaceInputs();
    } else if (m_kind == DayScreenKind::next7days) {
        m_watches.push_back(holdSubscription(m_container.listen(next7DaysTasksByDateProvider, changedAny)));
        m_watches.push_back(
            holdSubscription(m_container.listen(completedNext7DaysTasksProvider, changedAny)));
        // A day with an event that is not dismissed is listed even without tasks.
        m_watches.push_back(holdSubscription(m_container.listen(upcomingEventsProvider, changedAny)));
        m_watches.push_back(holdSubscription(m_container.listen(dismissedEventsProvider, changedAny)));
    } else {
        // The section draws its own events; its signal matters here only when the section appears
        // or disappears.
        m_tomorrowEvents =
            std::make_unique<DayEventsSection>(container, DayEventsSection::Day::tomorrow, this);
        connect(m_tomorrowEvents.get(), &DayEventsSection::changed, this,
                [this] { publishIfDaySectionsCameOrWent(); });
        m_watches.push_back(holdSubscription(m_container.listen(tomorrowTasksProvider, changedAny)));
        m_watches.push_back(holdSubscription(m_container.listen(completedTomorrowTasksProvider, changedAny)));
    }
    // Every kind depends on these three: the task list, the current day and the list preferences.
    m_watches.push_back(holdSubscription(m_container.listen(tasksProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(todayAnchorProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(listPreferencesProvider, changedAny)));
    // Fills the model before the constructor returns, so a view never binds to an unbuilt one.
    rebuild();
    startOpenRefresh();
}

// Creates Today's sections and watches the inputs that no other screen uses. It runs before the
// first rebuild, as publishing asks the sections which of them are shown.
void TodayScreenModel::watchTodayInputs()
{
    m_sections = std::make_unique<TodaySectionsModel>(m_container, habitsCollapseStore(), this);
    // The sections decide only whether their own items show; the habits feed the view itself.
    connect(m_sections.get(), &TodaySectionsModel::changed, this,
            [this] { publishIfDaySectionsCameOrWent(); });
    connect(m_sections->events(), &DayEventsSection::changed, this,
            [this] { publishIfDaySectionsCameOrWent(); });
    const auto changedAny = [this](const auto &, const auto &) { m_rebuildOnce.request(); };
    m_watches.push_back(holdSubscription(m_container.listen(habitsAvailableProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(habitsDueTodayProvider, changedAny)));
    // A listener beside the general one on the same preferences: it tells the habits group when
    // its own collapse value changed and leaves other keys alone.
    m_watches.push_back(holdSubscription(
        m_container.listen(listPreferencesProvider, [this](const std::optional<ListPreferenceMap> &previous,
                                                           const ListPreferenceMap &next) {
            const QString key = QString::fromLatin1(kTodayHabitsCollapsedKey);
            const auto valueIn = [&key](const ListPreferenceMap &map) {
                const auto found = map.find(key);
                return found == map.end() ? QVariant() : found->second;
            };
            // The first call has no previous map and counts as a change. A missing key reads as an
            // invalid value, so going from missing to a stored false counts as one too.
            if (!previous || valueIn(*previous) != valueIn(next))
                m_sections->habits()->refreshCollapsed();
        })));
    m_watches.push_back(holdSubscription(m_container.listen(todayTasksProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(overdueTasksProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(completedTodayTasksProvider, changedAny)));
}

TodayScreenModel::~TodayScreenModel()
{
    // The empty state's view may still be drawn while the page leaves: it goes after it.
    m_emptyState->deleteLater();
    // The watches go before the sections, so no provider change can ask for a rebuild while those
    // are being taken down.
    m_watches.clear();
    // The sections go while this model is whole: their last signals must not reach a half-gone one.
    if (m_sections) {
        // The sections and their events object were connected separately, so both connections have
        // to be cut before the reset.
        disconnect(m_sections.get(), nullptr, this, nullptr);
        disconnect(m_sections->events(), nullptr, this, nullptr);
        m_sections.reset();
    }
    if (m_tomorrowEvents) {
        disconnect(m_tomorrowEvents.get(), nullptr, this, nullptr);
        m_tomorrowEvents.reset();
    }
}

// The day that rows and new tasks take from the screen, or an invalid date when it has none. Next
// 7 Days counts as starting tomorrow: on a Monday, it and Tomorrow both give Tuesday.
QDate TodayScreenModel::listDay() const
{
    // The place screens have no day of their own.
    if (m_kind == DayScreenKind::inbox || m_kind == DayScreenKind::someday || m_kind == DayScreenKind::completed)
        return QDate();
    const QDate today = m_container.read(todayAnchorProvider);
    return m_kind == DayScreenKind::today ? today : today.addDays(1);
}

// This key also selects the sort, filter, layout, memo, selection and drag state. Changing a
// string would cut the screen off from the settings kept under the old one.
QString TodayScreenModel::viewKey() const
{
    switch (m_kind) {
    case DayScreenKind::today:
        break;
    case DayScreenKind::tomorrow:
        return QStringLiteral("tomorrow");
    case DayScreenKind::next7days:
        return QStringLiteral("next7days");
    case DayScreenKind::inbox:
        return QStringLiteral("inbox");
    case DayScreenKind::someday:
        return QStringLiteral("someday");
    case DayScreenKind::completed:
        return QStringLiteral("completed");
    }
    return QStringLiteral("today");
}

// Lets the habits group use the same preference map as the task groups. A key that was never
// stored reads as expanded.
TodayHabitsGroup::CollapseStore TodayScreenModel::habitsCollapseStore()
{
    TodayHabitsGroup::CollapseStore store;
    store.isCollapsed = [this](const QString &key) {
        const auto preferences = m_container.read(listPreferencesProvider);
        const auto found = preferences.find(key);
        return found != preferences.end() && found->second.toBool();
    };
    store.toggle = [this](const QString &key) { toggleGroup(key); };
    return store;
}

// Recomputes everything the screen shows, in a fixed order: body state, preferences, view,
// calendar, publish, signal. Each step reads members that the one before it has set.
void TodayScreenModel::rebuild()
{
    // The Completed screen follows its history; every other screen the task list.
    const auto &tasks = tasksStateInPlace(m_container);
    // A value wins over an error: a list that loaded once stays on screen when a later refresh
    // fails. Loading is shown only while there is neither.
    const auto body = m_kind == DayScreenKind::completed ? completedHistoryState()
                      : tasks.hasValue()                  ? AsyncValue<bool>::data(true)
                      : tasks.hasError()                  ? AsyncValue<bool>::fromError(tasks.error())
                                                          : AsyncValue<bool>::loading();
    if (body.hasValue())
        m_bodyState = QStringLiteral("data");
    else
        m_bodyState = body.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
    // The same error is not set twice, so rebuilds for other reasons leave the error view as it
    // is.
    if (body.hasError() && !body.hasValue() && m_errorState.error() != body.error())
        m_errorState.setError(body.error());
    showLoadingSkeleton(m_bodyState == u"loading");

    // Read before the builders run, as these take the three settings from the members.
    m_showCompleted = m_container.read(showCompletedProvider(viewKey()));
    m_sort = m_container.read(taskSortOptionProvider(viewKey()));
    m_filter = m_container.read(taskPriorityFilterProvider(viewKey()));
    const TaskViewMode layout = m_container.read(taskViewModeProvider(viewKey()));
    switch (m_kind) {
    case DayScreenKind::today:
        rebuildToday(layout, tasks.hasValue() && tasks.value().empty());
        break;
    case DayScreenKind::tomorrow:
        rebuildTomorrow(layout);
        break;
    case DayScreenKind::next7days:
        rebuildNext7Days(layout);
        break;
    case DayScreenKind::inbox:
        rebuildInbox();
        break;
    case DayScreenKind::someday:
        rebuildSomeday();
        break;
    case DayScreenKind::completed:
        rebuildCompleted();
        break;
    }
    // Comes after the switch because it reads the layout and day range from the view just built.
    rebuildCalendar();
    // Publishes now, and so meets the publish a section asked for in this turn.
    m_groupsStale = true;
    // The stale flag has to be set by now: the flush publishes at once, and publishItems would
    // otherwise reuse the old group items.
    m_publishOnce.request();
    m_publishOnce.flush();
    // Sent last, so that whoever reads the model on this signal finds the new state complete.
    emit changed();
}

// Events by day for the calendar. It starts from the upcoming events and replaces two days with
// their own lists where these have loaded.
std::map<QDate, EventList> TodayScreenModel::calendarEvents() const
{
    std::map<QDate, EventList> byDay = m_container.read(upcomingEventsProvider);
    // Today's and tomorrow's own lists stand for those days while a calendar is connected.
    const auto connected = m_container.read(googleCalendarConnectedProvider);
    // While the connection state is unknown or says no, the upcoming events are used as they are.
    if (!connected.hasValue() || !connected.value())
        return byDay;
    const QDate today = m_container.read(todayAnchorProvider);
    for (const auto &[day, source] : {std::pair{today, &todayEventsProvider}, std::pair{today.addDays(1), &tomorrowEventsProvider}}) {
        const auto events = m_container.read(*source);
        // A list that is loading or has failed leaves the day's upcoming events in place. A loaded
        // but empty list does replace them, and so clears the day.
        if (events.hasValue() && !events.hasError())
            byDay[day] = events.value();
    }
    return byDay;
}

// Fills the columns of the calendar layout. They are cleared first, so leaving that layout, or
// losing the data, does not leave old columns behind.
void TodayScreenModel::rebuildCalendar()
{
    m_calendarColumns.clear();
    const bool dayScreen =
        m_kind == DayScreenKind::today || m_kind == DayScreenKind::tomorrow || m_kind == DayScreenKind::next7days;
    if (!dayScreen || m_bodyState != u"data" || m_view.layout != TaskViewMode::calendar)
        return;
    // The events are asked for only once the calendar shows.
    if (!m_watchingCalendar) {
        // Set once and never reset: the watches stay after the calendar is left, and coming back
        // must not add them a second time.
        m_watchingCalendar = true;
        const auto changedAny = [this](const auto &, const auto &) { m_rebuildOnce.request(); };
        m_watches.push_back(holdSubscription(m_container.listen(upcomingEventsProvider, changedAny)));
        m_watches.push_back(holdSubscription(m_container.listen(googleCalendarConnectedProvider, changedAny)));
        m_watches.push_back(holdSubscription(m_container.listen(todayEventsProvider, changedAny)));
        m_watches.push_back(holdSubscription(m_container.listen(tomorrowEventsProvider, changedAny)));
    }
    // Today's calendar takes today's tasks without the overdue ones, while Next 7 Days joins the
    // tasks of all its days into one list.
    std::vector<TaskRef> tasks;
    if (m_kind == DayScreenKind::today)
        tasks = m_container.read(todayTasksProvider).tasks;
    else if (m_kind == DayScreenKind::tomorrow)
        tasks = m_container.read(tomorrowTasksProvider).tasks;
    else
        for (const auto &[day, selection] : m_container.read(next7DaysTasksByDateProvider))
            tasks.insert(tasks.end(), selection.tasks.begin(), selection.tasks.end());
    const QDate today = m_container.read(todayAnchorProvider);
    const auto itemMap = [](const CalendarItem &item) {
        return QVariantMap{{QStringLiteral("kind"), item.kind == CalendarItem::Kind::task ? QStringLiteral("task")
                                                                                          : QStringLiteral("event")},
                           {QStringLiteral("id"), item.id},
                           {QStringLiteral("title"), item.title},
                           {QStringLiteral("start"), item.startMinute},
                           {QStringLiteral("length"), item.lengthMinutes},
                           {QStringLiteral("lane"), item.lane}};
    };
    for (const CalendarDayColumn &column :
         buildCalendarColumns(tasks, calendarEvents(), m_view.calendar.startDay, m_view.calendar.dayCount)) {
        // Both lists are handed on even when empty, so a view can read them without checking that
        // they exist.
        QVariantList allDay;
        QVariantList timed;
        for (const CalendarItem &item : column.allDay)
            allDay << itemMap(item);
        for (const CalendarItem &item : column.timed)
            timed << itemMap(item);
        m_calendarColumns << QVariantMap{{QStringLiteral("day"), column.day.toString(Qt::ISODate)},
                                         {QStringLiteral("title"), dayColumnTitle(column.day, today)},
                                         {QStringLiteral("shortDate"), shortDateText(column.day)},
                                         {QStringLiteral("laneCount"), column.laneCount},
                                         {QStringLiteral("allDay"), allDay},
                                         {QStringLiteral("timed"), timed}};
    }
}

// An event that has a note opens it; otherwise the event is looked up by id among the calendar's
// events and a note is created from it. An id found in neither place does nothing.
void TodayScreenModel::openCalendarEvent(const QString &eventId)
{
    const auto notes = m_container.read(eventNoteMapProvider);
    if (const auto note = notes.find(eventId); note != notes.end()) {
        m_container.read(openNoteByIdProvider)(note->second);
        return;
    }
    for (const auto &[day, events] : calendarEvents()) {
        for (const GoogleCalendarEvent &event : events) {
            if (event.id == eventId) {
                m_container.read(createMeetingNoteFromEventProvider)(event);
                return;
            }
        }
    }
}

// Completed tasks by day, or an empty map for layouts other than the board. Tomorrow and Next 7
// Days pass the board value whatever their layout is, since their lists need the map too.
std::map<QDate, std::vector<TaskRef>> TodayScreenModel::completedByDayForBoard(TaskViewMode layout)
{
    std::map<QDate, std::vector<TaskRef>> completedByDay;
    // The completed-by-day map is asked only once the board shows.
    if (layout != TaskViewMode::board)
        return completedByDay;
    // The provider is first watched when the map is first needed, and after that the watch stays.
    if (!m_watchingCompletedByDay) {
        m_watchingCompletedByDay = true;
        m_watches.push_back(holdSubscription(
            m_container.listen(dayScreenCompletedByDateProvider(viewKey()),
                               [this](const auto &, const auto &) { m_rebuildOnce.request(); })));
    }
    for (const auto &[day, selection] : m_container.read(dayScreenCompletedByDateProvider(viewKey())))
        completedByDay[day] = selection.tasks;
    return completedByDay;
}

// Builds the view directly, or through the memo where the screen has one. The serial kept beside
// the view later tells appendGroupItems whether the memo's group items belong to it.
template <class Inputs> void TodayScreenModel::showView(const Inputs &inputs, TodayView (*build)(const Inputs &))
{
    if (!m_memo) {
        m_view = build(inputs);
        return;
    }
    m_view = m_memo->view(inputs, build);
    m_viewSerial = m_memo->serial();
}
// The template's body is in this file, so the version for Inbox inputs is made here for callers
// elsewhere.
template void TodayScreenModel::showView(const InboxInputs &, TodayView (*)(const InboxInputs &));

// Builds Today from its open, overdue and completed tasks and its habits. It may build twice in
// one call, when the empty state has just appeared.
void TodayScreenModel::rebuildToday(TaskViewMode layout, bool noOpenTasks)
{
    TodayInputs inputs;
    inputs.today = m_container.read(todayAnchorProvider);
    inputs.todayTasks = refsOf(m_container.read(todayTasksProvider));
    inputs.overdueTasks = refsOf(m_container.read(overdueTasksProvider));
    const auto completedToday = m_container.read(completedTodayTasksProvider);
    // Left unset until the list has loaded, so that "not known yet" stays apart from "none
    // completed".
    if (completedToday.hasValue())
        inputs.completedToday = completedToday.value().tasks;
    inputs.completedTodayFailed = completedToday.hasError();
    // The count follows the same rule: -1 while unknown, 0 for a loaded list with nothing in it.
    m_completedCount = inputs.completedToday ? int(inputs.completedToday->size()) : -1;
    inputs.showCompleted = m_showCompleted;
    inputs.layout = layout;
    inputs.sort = m_sort;
    inputs.priorityFilter = m_filter;
    inputs.completedByDay = completedByDayForBoard(layout);
    // The whole completed list is asked only when no task is open (it changes with completedToday).
    if (noOpenTasks) {
        if (!m_watchingCompleted) {
            m_watchingCompleted = true;
            m_watches.push_back(holdSubscription(m_container.listen(
                completedTasksProvider, [this](const auto &, const auto &) { m_rebuildOnce.request(); })));
        }
        const auto completedAll = m_container.read(completedTasksProvider);
        // True only once the completed list has loaded and is empty; while it loads, the account
        // does not count as new.
        inputs.brandNewAccount = completedAll.hasValue() && completedAll.value().empty();
    }
    inputs.habitsAvailable = m_container.read(habitsAvailableProvider);
    inputs.habitsDueToday = int(m_container.read(habitsDueTodayProvider).size());
    inputs.narrowWindow = m_narrow;
    inputs.emptyStateIndex = m_emptyIndex;

    showView(inputs, buildTodayView);
    // A new appearance of the empty state draws a new message.
    const bool emptyShown = m_view.status.kind == TodayStatusKind::emptyState;
    // Only the built view tells whether the empty state shows, so the message is drawn afterwards
    // and the view built again with it. While the state stays up, rebuilds keep the index; if
    // tasks appear and then go again, a new one is drawn.
    if (emptyShown && !m_emptyShown) {
        m_emptyIndex = m_container.read(emptyStateIndexDrawProvider)();
        inputs.emptyStateIndex = m_emptyIndex;
        showView(inputs, buildTodayView);
    }
    m_emptyShown = emptyShown;
    const auto overdue = std::find_if(m_view.groups.begin(), m_view.groups.end(),
                                      [](const TodayGroup &group) { return group.kind == TodayGroupKind::overdue; });
    // Taken from the view, so the action covers just the tasks in the Overdue group. Without that
    // group it gets an empty list.
    m_moveToToday->setTasks(overdue == m_view.groups.end() ? std::vector<TaskRef>() : overdue->tasks, inputs.today);
}

// Builds Tomorrow; listDay already gives tomorrow's date for this kind.
void TodayScreenModel::rebuildTomorrow(TaskViewMode layout)
{
    TomorrowInputs inputs;
    inputs.tomorrow = listDay();
    inputs.tomorrowTasks = refsOf(m_container.read(tomorrowTasksProvider));
    inputs.completedTomorrow = m_container.read(completedTomorrowTasksProvider).tasks;
    // Counted from the day's own completed list, because the map below is empty while completed
    // tasks are hidden.
    m_completedCount = int(inputs.completedTomorrow->size());
    inputs.layout = layout;
    inputs.sort = m_sort;
    inputs.priorityFilter = m_filter;
    // The list's Completed group reads the same map as the board; it is empty while "Show
    // completed" is off.
    inputs.completedByDay = completedByDayForBoard(TaskViewMode::board);
    inputs.narrowWindow = m_narrow;
    m_view = buildTomorrowView(inputs);
}

// Builds Next 7 Days from maps keyed by day, in which open tasks, completed tasks and events stay
// separate.
void TodayScreenModel::rebuildNext7Days(TaskViewMode layout)
{
    Next7DaysInputs inputs;
    inputs.today = m_container.read(todayAnchorProvider);
    for (const auto &[day, selection] : m_container.read(next7DaysTasksByDateProvider))
        inputs.tasksByDay[day] = selection.tasks;
    // The completed rows of each day and the board read the same map; it is empty while "Show
    // completed" is off.
    inputs.completedByDay = completedByDayForBoard(TaskViewMode::board);
    m_completedCount = int(m_container.read(completedNext7DaysTasksProvider).tasks.size());
    // A day whose events have all been dismissed does not count as having any.
    inputs.daysWithEvents =
        daysWithUndismissedEvents(m_container.read(upcomingEventsProvider), m_container.read(dismissedEventsProvider));
    inputs.layout = layout;
    inputs.sort = m_sort;
    inputs.priorityFilter = m_filter;
    inputs.narrowWindow = m_narrow;
    m_view = buildNext7DaysView(inputs);
}

// Makes the section for a day on first use and returns the same one later. Published items hold
// its pointer, so it lives as long as the model.
DayEventsSection *TodayScreenModel::dayEvents(QDate day)
{
    auto &section = m_dayEvents[day];
    if (!section)
        section = new DayEventsSection(m_container, day, this);
    return section;
}

// Keeps one label per day in the same way, so listing the groups again does not create new ones.
WeatherLabelModel *TodayScreenModel::dayWeather(QDate day)
{
    auto &model = m_dayWeather[day];
    if (!model)
        model = WeatherLabelModel::forDay(m_container, day, this);
    return model;
}

// Publishes the items and lists the groups again only if a rebuild marked them stale. The row
// host's pass stays open across publishList: the rows it drops may still be named by the old items
// until the new ones are set.
void TodayScreenModel::publishItems()
{
    // A section that came or went leaves the groups as they were listed.
    const bool listing = m_groupsStale;
    if (listing)
        listGroups();
    publishList();
    if (listing)
        m_rowHost->endPass();
}

// Lists the view's tasks in a new row host pass, filling the board columns or the group items.
// publishItems ends that pass later.
void TodayScreenModel::listGroups()
{
    m_groupsStale = false;
    m_groupItems.clear();
    std::vector<DragListGroup> dragGroups;
    m_rowHost->beginPass();
    const QDate screenDay = listDay();
    // Makes the controller at once, since a board column holds row objects themselves, while list
    // items get theirs when drawn. A column without a valid day uses the screen's day.
    const auto keepRow = [&](const TaskRef &task, bool completedList, QDate day) {
        return m_rowHost->ensureRow(task, completedList,
                                    rowContext(completedList, day.isValid() ? day : screenDay));
    };
    m_boardColumns.clear();
    for (const auto &column : m_view.boardColumns) {
        QVariantList rows;
        QVariantList completedRows;
        for (const auto &task : column.tasks)
            rows << QVariant::fromValue(static_cast<QObject *>(keepRow(task, false, column.day)));
        for (const auto &task : column.completed)
            completedRows << QVariant::fromValue(static_cast<QObject *>(keepRow(task, true, column.day)));
        // The overdue column covers many days, so its day and short date are left empty.
        const bool overdue = column.kind == TodayBoardColumnKind::overdue;
        m_boardColumns << QVariantMap{
            {QStringLiteral("kind"), overdue ? QStringLiteral("overdue") : QStringLiteral("day")},
            {QStringLiteral("title"), column.title},
            {QStringLiteral("day"), overdue ? QString() : column.day.toString(Qt::ISODate)},
            {QStringLiteral("rows"), rows},
            {QStringLiteral("completedRows"), completedRows},
            {QStringLiteral("tone"), dayColumnToneName(dayColumnTone(column.day, m_container.read(todayAnchorProvider)))},
            {QStringLiteral("shortDate"), overdue ? QString() : shortDateText(column.day)},
            {QStringLiteral("countLabel"), itemCountLabel(int(column.tasks.size()))}};
    }
    // The list layout's groups; the items around them are publishList's.
    if (m_bodyState == u"data" && m_view.layout == TaskViewMode::list)
        appendGroupItems(dragGroups);
    // Set in every layout: outside the list the groups are empty, which clears what could be
    // dragged before.
    m_drag->setGroups(std::move(dragGroups));
    m_selection->setOrderedIds(m_view.selectionOrder);
    m_selection->setOrderedNoteIds(m_view.noteSelectionOrder);
}

// One flag per group of the view, at the same index. A group is collapsed only if it can be, has a
// key, and true is stored under that key.
std::vector<bool> TodayScreenModel::collapsedGroups() const
{
    const auto preferences = m_container.read(listPreferencesProvider);
    std::vector<bool> collapsed;
    collapsed.reserve(m_view.groups.size());
    for (const auto &group : m_view.groups) {
        const auto found = preferences.find(group.collapseKey);
        collapsed.push_back(group.collapsible && !group.collapseKey.isEmpty() && found != preferences.end() &&
                            found->second.toBool());
    }
    return collapsed;
}

// A group with a completion day holds completed tasks even when its completed flag is not set.
bool TodayScreenModel::listsCompleted(const TodayGroup &group)
{
    return group.completed || group.completionDay.isValid();
}

// A group for one completion day passes on just that day. Other groups use their own day, or the
// screen's day when they have none.
TaskRowListContext TodayScreenModel::groupRowContext(const TodayGroup &group) const
{
    TaskRowListContext context;
    if (group.completionDay.isValid())
        context.completionDay = group.completionDay;
    else
        context = rowContext(listsCompleted(group), group.day.isValid() ? group.day : listDay());
    return context;
}

void TodayScreenModel::listGroupRows(const std::vector<bool> &collapsed)
{
    // The rows are listed only: each is made when the view draws it (see the row role's source).
    qsizetype listed = 0;
    // Collapsed groups add nothing: groups of 5, 12 and 3 tasks with the second collapsed give 8
    // rows to expect.
    for (std::size_t i = 0; i < m_view.groups.size(); ++i)
        listed += collapsed[i] ? 0 : qsizetype(m_view.groups[i].tasks.size());
    m_rowHost->expectRows(listed);
    for (std::size_t i = 0; i < m_view.groups.size(); ++i) {
        const TodayGroup &group = m_view.groups[i];
        if (collapsed[i] || group.tasks.empty())
            continue;
        // Made once per group, so the row host stores a single context for the whole run of rows.
        const TaskRowListContext context = groupRowContext(group);
        for (const auto &task : group.tasks)
            m_rowHost->listRow(task, listsCompleted(group), context);
    }
}

// Turns the view's groups into list items and drag groups. If the memo has items for the same
// view, collapse flags and unsynced notes, they are copied; otherwise they are built and then
// kept.
void TodayScreenModel::appendGroupItems(std::vector<DragListGroup> &dragGroups)
{
    const std::vector<bool> collapsed = collapsedGroups();
    const bool listsNotes =
        std::ranges::any_of(m_view.groups, [](const TodayGroup &group) { return !group.notes.empty(); });
    // The unsynced note ids join the key only when notes are listed, so on other views a note that
    // syncs does not rule out the kept items.
    DayScreenMemo::ItemsKey key{m_viewSerial, collapsed,
                                listsNotes ? m_container.read(pendingEntityIdsProvider(QStringLiteral("notes")))
                                           : std::set<QString>{}};
    // Models with the same view key share a memo, and another one may have moved it on. Only with
    // equal serials do its items belong to the view held here.
    const bool memoised = m_memo && m_memo->serial() == m_viewSerial;
    const DayScreenMemo::GroupItems *kept = memoised ? m_memo->groupItems(key) : nullptr;
    // The tasks have to be listed with the row host in either case, or drawing a row would find no
    // listing. If the host refuses the kept listing, they are listed one by one.
    if (!kept || !m_rowHost->relist(kept->listing))
        listGroupRows(collapsed);
    if (kept) {
        m_groupItems = kept->items;
        dragGroups = kept->dragGroups;
        return;
    }
    std::vector<KeyedItem> &items = m_groupItems;
    for (std::size_t i = 0; i < m_view.groups.size(); ++i) {
        const TodayGroup &group = m_view.groups[i];
        // The Habits group draws its own header and rows, keyed by habit.
        if (group.kind == TodayGroupKind::habits) {
            // A single item stands for the whole group, so the code below adds no header or rows
            // for it.
            items.push_back({QStringLiteral("habits"), {{KindRole, QStringLiteral("habits")}}});
            continue;
        }
        // The Completed screen has one completed group per day.
        const QString groupKey = QStringLiteral("group:") + QString::number(int(group.kind)) +
                                 (group.completionDay.isValid() ? u':' + group.completionDay.toString(Qt::ISODate)
                                                                : QString());
        // Keeps some distance above a Completed group that can collapse; the Completed screen's
        // groups for single days are not affected unless they are of that kind and can collapse.
        if (group.kind == TodayGroupKind::completed && group.collapsible)
            items.push_back({QStringLiteral("gap:completed"), {{KindRole, QStringLiteral("gap")}}});
        // A day group always gets this header with date and weather, whatever its headed flag
        // says.
        if (group.kind == TodayGroupKind::day) {
            items.push_back(
                {QStringLiteral("day:") + group.day.toString(Qt::ISODate),
                 {{KindRole, QStringLiteral("dayHeader")},
                  {TitleRole, group.title},
                  {CountRole, group.count},
                  {DateRole, shortDateText(group.day)},
                  {WeatherRole, QVariant::fromValue(static_cast<QObject *>(dayWeather(group.day)))}}});
            if (DayEventsSection *events = dayEvents(group.day); events->shown())
                items.push_back({QStringLiteral("events:") + group.day.toString(Qt::ISODate),
                                 {{KindRole, QStringLiteral("events")},
                                  {DayEventsRole, QVariant::fromValue(static_cast<QObject *>(events))}}});
        } else if (group.headed)
            items.push_back({groupKey,
                             {{KindRole, group.kind == TodayGroupKind::notes ? QStringLiteral("notesHeader")
                                                                             : QStringLiteral("header")},
                              {TitleRole, group.title},
                              {CountRole, group.count},
                              {CollapsibleRole, group.collapsible},
                              {CollapsedRole, bool(collapsed[i])},
                              {DotRole, group.accentDot},
                              {GroupRole, group.collapseKey}}});
        // The header is already added, so a collapsed group still shows it and can be opened
        // again.
        if (collapsed[i])
            continue;
        int index = group.firstIndex;
        // Row index and entry delay can start at different points. With firstIndex 4 and no
        // firstStagger both run 4, 5, 6; with firstStagger 0 the rows are still 4, 5, 6 but enter
        // as 0, 1, 2.
        int stagger = group.firstStagger.value_or(group.firstIndex);
        // Values in braces are evaluated from left to right, so the delay is worked out before
        // stagger is stepped. Swapping the last two roles would give each row the delay of the
        // next. The task rows below rely on the same order.
        for (const auto &note : group.notes)
            items.push_back({QStringLiteral("note:") + note->id,
                             {{KindRole, QStringLiteral("noteRow")},
                              {TitleRole, mentionTokensToPlainText(noteDisplayTitle(*note))},
                              {NoteIdRole, note->id},
                              {PendingSyncRole, key.pendingNotes.contains(note->id)},
                              {PinnedRole, note->isPinned},
                              {IndexRole, index++},
                              {EntryDelayRole, entryDelayMs(stagger)},
                              {StaggerRole, stagger++}}});
        // Open tasks reorder within their group; completed ones stay where they are.
        const QString listKey = group.completed ? QString() : groupKey + group.day.toString(Qt::ISODate);
        // An empty key marks rows that cannot be reordered, so completed groups are not given to
        // the drag controller.
        if (!listKey.isEmpty())
            dragGroups.push_back({listKey, group.tasks});
        // Counts from 0 in each group, unlike index, which goes on from the notes above.
        int listIndex = 0;
        // No row object is set here: the role source finds it from the task id when a view asks.
        for (const auto &task : group.tasks) {
            items.push_back({task->id,
                             {{KindRole, QStringLiteral("row")},
                              {IndexRole, index++},
                              {EntryDelayRole, entryDelayMs(stagger)},
                              {StaggerRole, stagger++},
                              {ListKeyRole, listKey},
                              {ListIndexRole, listIndex++}}});
        }
    }
    // Reached only when nothing matching was kept. The host's listing is stored along with the
    // items, so that both can be put back together.
    if (memoised)
        m_memo->keepGroupItems(std::move(key), {items, dragGroups, m_rowHost->listing()});
}

// Puts the whole list together around the group items: day sections, section items, footer and
// status, groups, spacer.
void TodayScreenModel::publishList()
{
    std::vector<KeyedItem> items;
    // Reset first: in the other layouts no day section counts as listed.
    m_listedDaySections = {};
    updateEmptyState();
    // The list layout's items, top first. Drag auto-scroll and drop slots come with drag and drop.
    if (m_bodyState == u"data" && m_view.layout == TaskViewMode::list) {
        // The 8 spare places cover what is added around the groups: at most three day sections, a
        // footer, a status and a spacer, which makes 6.
        items.reserve(m_groupItems.size() + m_daySectionItems.size() + 8);
        appendDaySections(items);
        for (const auto &section : m_daySectionItems)
            items.push_back(section);
        // Called from two places with opposite conditions, so the footer goes either above the
        // status or below the groups, and never appears twice.
        const auto addFooter = [&] {
            if (m_view.footer != CompletedFooterKind::none)
                items.push_back({QStringLiteral("footer"), {{KindRole, QStringLiteral("footer")}}});
        };
        if (m_view.status.afterFooter)
            addFooter();
        if (m_view.status.kind != TodayStatusKind::none)
            items.push_back({QStringLiteral("status"), {{KindRole, QStringLiteral("status")}}});
        // Copies share their values with the listed rows: an unchanged row costs no comparison.
        items.insert(items.end(), m_groupItems.begin(), m_groupItems.end());
        if (!m_view.status.afterFooter)
            addFooter();
        if (m_view.bottomSpacer)
            items.push_back({QStringLiteral("spacer"), {{KindRole, QStringLiteral("spacer")}}});
    }
    // Also called with no items, which empties the list while loading, after an error, or in
    // another layout.
    m_items.setItems(std::move(items));
}

// Which sections should be listed now; a screen that lacks a section counts it as not shown.
TodayScreenModel::ListedDaySections TodayScreenModel::daySectionsToList()
{
    // Next 7 Days lists each day's events under that day's header instead.
    const DayEventsSection *section = events();
    return {.events = section && section->shown(),
            .memory = m_sections && m_sections->memoryShown(),
            .dailyNote = m_sections && m_sections->dailyNoteShown()};
}

// Compares with what was listed last and asks for a publish only on a difference. The groups are
// not marked stale, so no task is listed again.
void TodayScreenModel::publishIfDaySectionsCameOrWent()
{
    if (daySectionsToList() != m_listedDaySections)
        m_publishOnce.request();
}

// Records what it lists, which is what publishIfDaySectionsCameOrWent compares with later.
void TodayScreenModel::appendDaySections(std::vector<KeyedItem> &items)
{
    const auto add = [&items](const QString &kind) { items.push_back({kind, {{KindRole, kind}}}); };
    m_listedDaySections = daySectionsToList();
    if (m_listedDaySections.events)
        add(QStringLiteral("events"));
    if (m_listedDaySections.memory)
        add(QStringLiteral("lookingBack"));
    if (m_listedDaySections.dailyNote)
        add(QStringLiteral("dailyNote"));
}

TaskRowListContext TodayScreenModel::rowContext(bool completedList, QDate listDay) const
{
    // The scope tells rows what the list already says: the Inbox, or the day of a day list; the
    // other place screens name neither, so their rows show every location.
    TaskRowListContext context;
    // The Inbox ignores the day it is given. An invalid day, as on Someday, leaves both fields
    // unset.
    if (m_kind == DayScreenKind::inbox)
        context.isInbox = true;
    else if (listDay.isValid())
        context.listDay = listDay;
    // Only Today's completed rows say when they were completed.
    if (completedList && m_kind == DayScreenKind::today)
        context.completionDay = context.listDay;
    return context;
}

bool TodayScreenModel::canAddTask() const
{
    // True for any callable, including the default that does nothing; false only for an empty one.
    return bool(m_container.read(openQuickAddComposerProvider));
}

// The selection gets a copy and the row host takes the original, so the move has to come second.
void TodayScreenModel::setPaletteSource(std::function<const AppPalette *()> source)
{
    m_selection->setPaletteSource(source);
    m_rowHost->setPaletteSource(std::move(source));
}

TaskActionContext TodayScreenModel::actionContext() const
{
    return m_rowHost->actionContext();
}

// Gives text such as "3 of 5". With a total that is missing or below 1 it gives "0 of 0" while the
// progress is pending, and otherwise nothing.
QString TodayScreenModel::progressText() const
{
    if (m_view.progressDone && m_view.progressTotal && *m_view.progressTotal >= 1)
        return QString::number(*m_view.progressDone) + QStringLiteral(" of ") +
               QString::number(*m_view.progressTotal);
    return m_view.progressPending ? QStringLiteral("0 of 0") : QString();
}

// Runs on each publish, even when no status is shown, so the texts match before the item appears.
// Only the filtered and the completed variants show an icon.
void TodayScreenModel::updateEmptyState()
{
    const TodayStatus &status = m_view.status;
    m_emptyState->setTitle(status.title);
    m_emptyState->setSubtitle(status.message);
    const bool filtered = status.kind == TodayStatusKind::noMatchingTasks;
    const bool completed = status.kind == TodayStatusKind::completedEmpty;
    m_emptyState->setShowIcon(filtered || completed);
    m_emptyState->setIcon(materialIconTextNamed(filtered ? QStringLiteral("filter_list") : QStringLiteral("check")));
}

QString TodayScreenModel::emptyStateActionIcon() const
{
    return materialIconTextNamed(m_view.status.clearFilters ? QStringLiteral("filter_list") : QStringLiteral("add"));
}

// An empty list key belongs to a completed row, which has no place to be dropped into.
bool TodayScreenModel::rowReorderable(const QString &listKey, bool selecting) const
{
    return taskListOffersDropSlots(listKey.isEmpty(), selecting);
}

// The name by which a view picks what to draw. The empty state has two names, depending on whether
// it offers the start choices; an empty string means no status item.
QString TodayScreenModel::statusKind() const
{
    switch (m_view.status.kind) {
    case TodayStatusKind::habitsLine:
        return QStringLiteral("habitsLine");
    case TodayStatusKind::emptyState:
        return m_view.status.startChoice ? QStringLiteral("startChoice") : QStringLiteral("emptyState");
    case TodayStatusKind::noMatchingTasks:
        return QStringLiteral("noMatchingTasks");
    case TodayStatusKind::line:
        return QStringLiteral("line");
    case TodayStatusKind::completedEmpty:
        return QStringLiteral("completedEmpty");
    case TodayStatusKind::none:
        break;
    }
    return QString();
}

// A repeated value is ignored, as a rebuild is costly. The sections learn the width first, so the
// rebuild publishes them as they are for the new width.
void TodayScreenModel::setNarrowWindow(bool narrow)
{
    if (m_narrow == narrow)
        return;
    m_narrow = narrow;
    if (m_sections)
        m_sections->setNarrowWindow(narrow);
    rebuild();
}

// Gives null for a task that is not listed, for instance one in a collapsed group.
TaskRowController *TodayScreenModel::rowFor(const QString &taskId)
{
    return m_rowHost->rowFor(taskId);
}

// Stores the opposite of the present state. A missing key, or a value that is not a boolean,
// counts as expanded, so the first toggle stores true.
void TodayScreenModel::toggleGroup(const QString &collapseKey)
{
    const auto preferences = m_container.read(listPreferencesProvider);
    const auto found = preferences.find(collapseKey);
    const bool collapsed =
        found != preferences.end() && found->second.typeId() == QMetaType::Bool && found->second.toBool();
    detach(m_container.notifier(listPreferencesProvider).set(collapseKey, !collapsed),
           QStringLiteral("ListPreferences"));
    // Runs the rebuild that the new preference asked for now, so the group opens or closes in the
    // same turn as the click.
    m_rebuildOnce.flush();
}

// Resets the priority filter alone; sort order and completed tasks stay as chosen.
void TodayScreenModel::clearFilters()
{
    setTaskPriorityFilter(m_container, viewKey(), TaskPriorityFilter::all);
}

void TodayScreenModel::addTask()
{
    // The place screens' tasks get no date.
    const bool dayScreen = m_kind == DayScreenKind::today || m_kind == DayScreenKind::tomorrow ||
                           m_kind == DayScreenKind::next7days;
    // On Next 7 Days the suggested date is tomorrow, as that is what listDay gives there.
    m_container.read(openQuickAddComposerProvider)(dayScreen ? std::optional<QDate>(listDay()) : std::nullopt,
                                                   std::nullopt);
}

void TodayScreenModel::addTaskOn(QDate day, int minutes)
{
    // Minutes are held between 0 and 1439: 570 gives 09:30, -5 gives 00:00 and 1500 gives 23:59.
    // Without the limit, addSecs would wrap past midnight to an early hour of the same day.
    m_container.read(openQuickAddComposerProvider)(day, QTime(0, 0).addSecs(std::clamp(minutes, 0, 24 * 60 - 1) * 60));
}

void TodayScreenModel::openTask(const QString &taskId)
{
    m_container.read(openTaskProvider)(taskId);
}

// Each name has to be one that chooseStart can turn back into a StartingPoint.
QVariantList TodayScreenModel::startChoices()
{
    const auto choice = [](const char *name, const char *title, const char *description) {
        return QVariantMap{{QStringLiteral("name"), QString::fromLatin1(name)},
                           {QStringLiteral("title"), QString::fromUtf8(title)},
                           {QStringLiteral("description"), QString::fromUtf8(description)}};
    };
    return {choice("task", "Add a task", "Something you need to do, today or later."),
            choice("organize", "Organize your work", "An area first, then a project inside it.")};
}

// Accepts just the two starting points offered above and ignores other names. The choice is
// recorded before it runs, so the record does not depend on what running it does.
void TodayScreenModel::chooseStart(const QString &start)
{
    const auto chosen = enumFromName<StartingPoint>(start);
    if (!chosen || (*chosen != StartingPoint::task && *chosen != StartingPoint::organize))
        return;
    m_container.read(recordStartChosenProvider)(*chosen, StartSurface::today);
    m_container.read(runStartChoiceProvider)(*chosen);
}

// The name must be one that layoutNames gives; an unknown one changes nothing.
void TodayScreenModel::chooseLayout(const QString &name)
{
    if (const auto mode = enumFromName<TaskViewMode>(name))
        LayoutOptions(m_container, viewKey()).choose(*mode);
}

void TodayScreenModel::chooseSort(const QString &name)
{
    if (const auto option = enumFromName<TaskSortOption>(name))
        setTaskSort(m_container, viewKey(), *option);
}

void TodayScreenModel::choosePriorityFilter(const QString &name)
{
    if (const auto filter = enumFromName<TaskPriorityFilter>(name))
        setTaskPriorityFilter(m_container, viewKey(), *filter);
}

void TodayScreenModel::toggleShowCompleted()
{
    // The namespace is needed: inside the class the plain name means this method, not the function
    // that does the work.
    quellory::toggleShowCompleted(m_container, viewKey());
}

// The name goes back to chooseSort, while the label is just for display.
QVariantList TodayScreenModel::sortChoices()
{
    QVariantList choices;
    for (const auto option : enumValues<TaskSortOption>())
        choices << QVariantMap{{QStringLiteral("name"), enumName(option)},
                               {QStringLiteral("label"), sortOptionLabel(option)}};
    return choices;
}

QVariantList TodayScreenModel::priorityFilterChoices()
{
    QVariantList choices;
    for (const auto filter : enumValues<TaskPriorityFilter>())
        choices << QVariantMap{{QStringLiteral("name"), enumName(filter)},
                               {QStringLiteral("label"), priorityFilterLabel(filter)}};
    return choices;
}

// The sort read at the last rebuild, so the label matches the list on screen.
QString TodayScreenModel::sortLabel() const
{
    return sortOptionLabel(m_sort);
}

QString TodayScreenModel::priorityFilterText() const
{
    return priorityFilterLabel(m_filter);
}

// Tells whether anything differs from the screen's defaults. A layout other than the list is
// enough by itself; the sort is compared with this view's own default, which may differ between
// screens.
bool TodayScreenModel::optionsActive() const
{
    if (m_view.layout != TaskViewMode::list)
        return true;
    return m_filter != TaskPriorityFilter::all || m_sort != defaultTaskSortFor(viewKey()) || m_showCompleted;
}

// Comes from the built view rather than the stored preference, so it names the layout that is
// actually shown.
QString TodayScreenModel::layout() const
{
    return enumName(m_view.layout);
}

QStringList TodayScreenModel::layoutNames()
{
    QStringList names;
    for (const auto mode : LayoutOptions::choices())
        names << enumName(mode);
    return names;
}

// Goes through the same choices as layoutNames, so the label at an index belongs to the name at
// that index.
QStringList TodayScreenModel::layoutLabels()
{
    QStringList labels;
    for (const auto mode : LayoutOptions::choices())
        labels << taskViewModeLabel(mode);
    return labels;
}

void TodayScreenModel::showCardMenu(const QString &taskId, const QString &section, QRectF anchor)
{
    m_rowHost->showCardMenuAt(taskId, section, anchor);
}

// The columns as last listed; they change only when a rebuild has marked the groups stale.
QVariantList TodayScreenModel::boardColumns() const
{
    return m_boardColumns;
}

// Publishes directly without marking the groups stale, so the new section items go around the
// group items already listed.
void TodayScreenModel::setDaySectionItems(std::vector<KeyedItem> items)
{
    m_daySectionItems = std::move(items);
    publishItems();
}

void TodayScreenModel::showLoadingSkeleton(bool shown)
{
    showSkeletonLoader(this, m_loadingSkeleton, shown, m_container.scheduler(), loadingLabel(m_kind),
                       [this] { emit loadingSkeletonChanged(); });
}

// Invalidates the provider that the body state comes from, so that it loads again. Completed has
// its own: the history from m_anchor if that is set, otherwise the completed list.
void TodayScreenModel::retry()
{
    if (m_kind != DayScreenKind::completed)
        m_container.invalidate(tasksProvider);
    else if (m_anchor)
        m_container.invalidate(completedHistoryProvider(*m_anchor));
    else
        m_container.invalidate(completedTasksProvider);
}

// Starts a refresh unless one is running, and returns before it ends. The flag set here is cleared
// by awaitGlobalRefresh, which then sends refreshFinished.
void TodayScreenModel::pullToRefresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    emit changed();
    // The day screens read the day afresh; Next 7 Days and the place screens only refresh.
    if (m_kind == DayScreenKind::today || m_kind == DayScreenKind::tomorrow)
        m_container.invalidate(todayAnchorProvider);
    // The sections exist only on Today, so other screens have nothing more to refresh here.
    if (m_sections)
        m_sections->pullRefresh();
    detach(awaitGlobalRefresh(QPointer<TodayScreenModel>(this), m_container.read(globalRefreshProvider)),
           QStringLiteral("TodayScreen"));
}

// Holds the model weakly and the refresh function by value, so both last through the wait even if
// the screen closes meanwhile.
QCoro::Task<> TodayScreenModel::awaitGlobalRefresh(QPointer<TodayScreenModel> self, GlobalRefresh refresh)
{
    // An exception must not leave this block, or the lines below would be skipped and m_refreshing
    // would stay set, which blocks each later pull.
    try {
        co_await refresh();
    } catch (...) {
        // Refresh failures are logged where they happen; the indicator simply closes.
    }
    if (!self)
        co_return;
    self->m_refreshing = false;
    emit self->changed();
    emit self->refreshFinished();
}

void TodayScreenModel::runMenuEntry(const QString &taskId, const QString &key)
{
    m_rowHost->runMenuEntry(taskId, key);
}

void TodayScreenModel::showMenu(const Task &task, QPointF windowPosition)
{
    // A point becomes an anchor without size, so the menu opens at that very position.
    m_rowHost->showMenuAt(task, QRectF(windowPosition, QSizeF(0, 0)));
}

void TodayScreenModel::showMenuAt(const Task &task, QRectF anchor)
{
    m_rowHost->showMenuAt(task, anchor);
}

} // namespace quellory
