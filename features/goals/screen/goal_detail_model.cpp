/*
 * Reads the goal, its sub-goals, tasks, progress history and tags from providers and shapes them
 * into the strings, lists and maps the view binds to. A change in a watched provider runs
 * rebuild(), which reads them all again, refills the members and emits changed(). Edits travel the
 * other way: a method checks m_goal, builds a request and detaches a static coroutine that awaits
 * a dialog or a goal mutation. Only rebuild() assigns m_goal, so an edit becomes visible when the
 * providers report it. The coroutines hold a QPointer to the page, which has to be tested again
 * after a co_await because the page may be gone by then.
 */
#include "features/goals/screen/goal_detail_model.h"

#include "core/api/error_presentation.h"
#include "core/time/date_labels.h"
#include "features/goals/public/goal_format.h"
#include "features/goals/public/goal_words.h"
#include "features/goals/public/goals_screen_model.h"
#include "features/organisation/public/entity_tags_cache.h"
#include "features/organisation/public/tag_names.h"
#include "ui/actions/task_action_seams.h"
#include "features/tasks/public/task_detail_actions.h"
#include "platform/async/clock.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "ui/errors/error_state_view_model.h"
#include "ui/surfaces/surfaces.h"
#include "ui/theme/material_icons.h"
#include "ui/toast/failure_toast.h"
#include "ui/toast/toast_controller.h"

#include <QUuid>

#include <algorithm>

namespace quellory {

namespace {

// How long the undo toasts of archiving and of deleting without a question stay open.
constexpr auto kUndoDuration = std::chrono::seconds(6);
// The first day the date picker offers; runPickDate() computes the last one from today.
const QDate kFirstTargetDay(2020, 1, 1);

// The comparison is exact and case-sensitive, so the word must be spelled as goalType stores it.
bool isType(const Goal &goal, const char *word)
{
    return goal.goalType == QLatin1String(word);
}

QString quoted(const QString &title)
{
    return QLatin1Char('"') + title + QLatin1Char('"');
}

// Awaits a goal change; a failure is shown as a toast (the mutation has put the goal back already).
template <typename T>
QCoro::Task<bool> succeeded(QCoro::Task<T> change, std::function<void(std::exception_ptr)> showFailure)
{
    // The exception is kept so that the callback runs after the handler has ended.
    std::exception_ptr failure;
    try {
        // The mutation's own result is dropped; callers learn only whether it threw, and the page
        // gets the new goal through its watches.
        co_await std::move(change);
    } catch (...) {
        failure = std::current_exception();
    }
    // Without a callback the failure is still reported as false, so callers such as runArchive()
    // stop before their success toast.
    if (failure && showFailure)
        showFailure(failure);
    co_return !failure;
}

// The undo action of an archive toast. It may run after the page has closed, so it works from the
// container and the id alone, and the container must outlive the toast.
QCoro::Task<> restoreArchived(ProviderContainer *container, QString id)
{
    co_await container->notifier(goalMutationsProvider).setArchived(std::move(id), false);
}

// The undo action of a deletion: it creates a goal from the saved request, as there is no stored
// goal left to restore.
QCoro::Task<> createAgain(ProviderContainer *container, CreateGoalRequest request)
{
    co_await container->notifier(goalMutationsProvider).createGoal(std::move(request));
}

// Catches the error itself, so the awaited task ends normally; runDelete() looks into the shared
// pointer once the pending phase is over. A null pointer there means the deletion succeeded.
QCoro::Task<> deleteInto(ProviderContainer *container, QString id, std::shared_ptr<std::exception_ptr> failure)
{
    try {
        co_await container->notifier(goalMutationsProvider).deleteGoal(std::move(id));
    } catch (...) {
        *failure = std::current_exception();
    }
}

// Takes the day from the application's DateTime clock and the local time zone, so near midnight it
// can differ from the UTC day.
QDate todayLocal()
{
    const DateTime now = DateTime::now(SystemClock::instance()).toLocal();
    return QDate(now.year(), now.month(), now.day());
}

DateTime calendarDay(QDate day)
{
    return DateTime::local(day.year(), day.month(), day.day());
}

// The haptic callback is optional; calling an empty std::function would throw.
void haptic(const GoalDetailSeams &seams)
{
    if (seams.feedback.haptic)
        seams.feedback.haptic();
}

// The sub-goal bar and its line: the share that has a completion time.
void putSubgoals(QVariantMap &values, const std::vector<Goal> &subgoals)
{
    QVariantList rows;
    qsizetype done = 0;
    for (const Goal &child : subgoals) {
        const bool completed = isGoalCompleted(child);
        done += completed ? 1 : 0;
        rows << QVariantMap{{QStringLiteral("id"), child.id},
                            {QStringLiteral("title"), child.title},
                            {QStringLiteral("statusLine"), goalStatusLine(child)},
                            {QStringLiteral("completed"), completed}};
    }
    // Without sub-goals the share is 0 instead of a division by zero, and the summary reads "0 of
    // 0 completed". With 3 of 4 completed it is 0.75.
    const double share = subgoals.empty() ? 0 : double(done) / double(subgoals.size());
    values.insert(QStringLiteral("subgoals"), rows);
    values.insert(QStringLiteral("subgoalShare"), share);
    values.insert(QStringLiteral("subgoalStep"), goalProgressStep(share));
    values.insert(QStringLiteral("subgoalSummary"),
                  QStringLiteral("%1 of %2 completed").arg(done).arg(subgoals.size()));
}

QVariantList dateRows(const Goal &goal)
{
    QVariantList rows;
    // These are moments in time, so they are shown in local time: 23:30 UTC on 4 May reads as 5
    // May at UTC+2. The target date in buildValues() is a calendar day and is treated differently.
    const auto row = [&rows](const char *label, const DateTime &when) {
        rows << QVariantMap{{QStringLiteral("label"), QString::fromLatin1(label)},
                            {QStringLiteral("text"), formatMonthDayYear(when.toLocal())}};
    };
    row("CREATED", goal.createdAt);
    // Start and completion appear only when set; the creation row is there for each goal, so the
    // list is not empty.
    if (goal.startDate)
        row("START DATE", *goal.startDate);
    if (goal.completedAt)
        row("COMPLETED", *goal.completedAt);
    return rows;
}

} // namespace

GoalDetailModel::GoalDetailModel(ProviderContainer &container, QString goalId, GoalDetailSeams seams, QObject *parent)
    : QObject(parent), m_container(container), m_goalId(std::move(goalId)), m_seams(std::move(seams)),
      m_errorState(new ErrorStateViewModel(this))
{
    // The error view's retry button ends in the same retry() that the view can invoke directly.
    m_errorState->setRetry([this] { retry(); });
    // A generic lambda, because the providers deliver different types. The old and new values are
    // ignored, since rebuild() reads the current ones itself.
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(m_container.listen(goalsProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(goalDetailProvider(m_goalId), changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(goalDetailFallbackProvider(m_goalId), changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(subgoalsProvider(m_goalId), changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(goalTasksProvider(m_goalId), changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(goalProgressHistoryProvider(m_goalId), changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(pendingDeleteIdsProvider, changedAny)));
    m_watches.push_back(holdSubscription(
        m_container.listen(entityTagsFromCacheProvider({TaggableEntityType::goal, m_goalId}), changedAny)));
    // Fills the properties from what the providers already hold, so a cached goal is there at once
    // instead of the "loading" default.
    rebuild();
}

GoalDetailModel::~GoalDetailModel()
{
    // The callbacks capture a raw this, so the subscriptions are released while the other members
    // still exist.
    m_watches.clear();
}

QObject *GoalDetailModel::errorState() const
{
    return m_errorState;
}

void GoalDetailModel::rebuild()
{
    // The detail provider comes first; the fallback's goal is used only when it has none.
    std::optional<Goal> goal = m_container.read(goalDetailProvider(m_goalId));
    const auto fallback = m_container.read(goalDetailFallbackProvider(m_goalId));
    if (!goal && fallback.hasValue())
        goal = fallback.value();
    // Tested before the goal itself, because the providers may still hold the goal while its
    // deletion runs.
    if (m_container.read(pendingDeleteIdsProvider).contains(m_goalId)) {
        // A goal being deleted never flashes back.
        m_state = QStringLiteral("pending");
    } else if (goal) {
        // A goal at hand outranks a fallback error, so the error page appears only when there is
        // nothing to show.
        m_state = QStringLiteral("ready");
    } else if (fallback.hasError()) {
        m_state = QStringLiteral("failed");
        m_failureText = toUserFacingError(fallback.error()).message;
        m_errorState->setError(fallback.error());
    } else {
        // A fallback that answered with no goal means "missing"; one with neither a value nor an
        // error is still on its way.
        m_state = fallback.hasValue() ? QStringLiteral("missing") : QStringLiteral("loading");
    }
    // When no goal is found, m_goal and the built values keep their last content and only the
    // state, with its error text, changes.
    if (goal) {
        const GoalFieldTexts before = m_fields;
        // The first goal fills both fields. Later ones are merged from the previous goal, the new
        // goal, the present texts and the focus flags, so this has to run before m_goal is
        // replaced below.
        m_fields = m_goal ? followGoalFields(*m_goal, *goal, m_fields, m_titleFocused, m_descriptionFocused)
                          : GoalFieldTexts{goal->title, goal->description.value_or(QString())};
        m_goal = goal;
        buildValues(*goal);
        buildLog(*goal);
        buildTasks();
        m_tagChips =
            tagChipEntries(m_container.read(entityTagsFromCacheProvider({TaggableEntityType::goal, m_goalId})));
        // Sent only when a text differs, so that an unrelated provider change does not push the
        // texts back into the fields.
        if (!(before == m_fields))
            emit fieldsChanged();
    }
    // Emitted on each rebuild, even when nothing differs; one signal covers all properties except
    // the two field texts and the constants.
    emit changed();
}

void GoalDetailModel::buildValues(const Goal &goal)
{
    const bool completed = isGoalCompleted(goal);
    const GoalStatusLabel status = goalStatusLabel(goal);
    const GoalTypeLabel type = goalTypeLabel(goal.goalType);
    // A deadline goal shows the date row even without a date, and its row offers no clearing.
    // Another type shows the row only once a date is set, and can clear it there.
    const bool deadline = isType(goal, "deadline");
    QVariantMap values{
        {QStringLiteral("title"), goal.title},
        {QStringLiteral("coverUrl"), goal.coverImageUrl.value_or(QString())},
        {QStringLiteral("statusLabel"), completed ? QStringLiteral("Completed") : status.label},
        {QStringLiteral("statusColor"), goalStatusColor(goal.status, completed)},
        {QStringLiteral("typeLabel"), type.label},
        {QStringLiteral("typeIcon"), materialIconText(int(type.icon))},
        {QStringLiteral("showsPanel"), !isType(goal, "binary")},
        {QStringLiteral("showsLog"), goalLogsProgress(goal)},
        {QStringLiteral("showsDateRow"), deadline || goal.targetDate.has_value()},
        {QStringLiteral("dateRowSet"), goal.targetDate.has_value()},
        {QStringLiteral("dateRowClears"), goal.targetDate.has_value() && !deadline},
        {QStringLiteral("completed"), completed},
        {QStringLiteral("archived"), goal.archivedAt.has_value()},
        {QStringLiteral("dates"), dateRows(goal)},
    };
    if (goal.targetDate) {
        // The target is a calendar day; its UTC fields name it.
        const DateTime utc = goal.targetDate->toUtc();
        // The UTC day is repacked as a local date so that formatting cannot move it. A target of
        // 10 March 00:00 UTC stays 10 March in New York, where toLocal() would give 9 March.
        const QString day = formatMonthDayYear(DateTime::local(utc.year(), utc.month(), utc.day()));
        values.insert(QStringLiteral("dateRowText"), QStringLiteral("Target date · ") + day);
        values.insert(QStringLiteral("dateRowLabel"), QStringLiteral("Target date: ") + day);
    } else {
        values.insert(QStringLiteral("dateRowText"), QStringLiteral("Set a target date"));
        values.insert(QStringLiteral("dateRowLabel"), QStringLiteral("Set a target date"));
    }
    QString parentTitle;
    if (goal.parentGoalId) {
        // The parent is read but has no watch of its own, so its title is as recent as the last
        // rebuild.
        if (const auto parent = m_container.read(goalDetailProvider(*goal.parentGoalId)))
            parentTitle = parent->title;
    }
    // The id is withheld while the parent's title is unknown or empty, so the view never gets a
    // parent link without a text.
    values.insert(QStringLiteral("parentId"), parentTitle.isEmpty() ? QString() : goal.parentGoalId.value_or(QString()));
    values.insert(QStringLiteral("parentTitle"), parentTitle);
    putSubgoals(values, m_container.read(subgoalsProvider(goal.id)));
    m_values = values;

    // The fraction depends on the current time as well as on the goal, and is computed again only
    // when a rebuild runs.
    const double fraction = goalProgressFraction(goal, DateTime::now(SystemClock::instance()));
    const GoalProgressHeadline headline = goalProgressHeadline(goal);
    const QString panelColor = fraction >= 1 ? QStringLiteral("success") : QStringLiteral("accent");
    // The headline uses "headline" as a placeholder for the panel's own colour: "success" from a
    // fraction of 1 upwards, "accent" below. Other colour names pass through unchanged.
    const auto colorOf = [&panelColor](const QString &name) {
        return name == QLatin1String("headline") ? panelColor : name;
    };
    // Only the bar's "fraction" is clamped here; the percentage and the step are worked out from
    // the raw value. A fraction of 1.25 gives a full bar of 1.0.
    m_panel = QVariantMap{
        {QStringLiteral("percentText"), QString::number(goalProgressPercent(fraction)) + QStringLiteral("% complete")},
        {QStringLiteral("fraction"), std::clamp(fraction, 0.0, 1.0)},
        {QStringLiteral("step"), goalProgressStep(fraction)},
        {QStringLiteral("number"), headline.number},
        {QStringLiteral("suffix"), headline.suffix},
        {QStringLiteral("numberColor"), colorOf(headline.numberColor)},
        {QStringLiteral("suffixColor"), colorOf(headline.suffixColor)},
        {QStringLiteral("suffixBold"), headline.suffixBold},
        {QStringLiteral("textOnly"), headline.textOnly},
        {QStringLiteral("showsUpdate"), goalLogsProgress(goal)},
    };
}

void GoalDetailModel::buildLog(const Goal &goal)
{
    // Cleared before the early return, so a hidden log leaves no old rows or chart points behind.
    m_logRows.clear();
    m_chartPoints.clear();
    const auto history = m_container.read(goalProgressHistoryProvider(goal.id));
    // Only the value counts, not the error: a history that still holds a value after a failed
    // refresh stays visible.
    if (!history.hasValue() || !goalLogsProgress(goal)) {
        m_logState = QStringLiteral("hidden");
        return;
    }
    std::vector<GoalProgressEntry> entries = history.value();
    m_logState = entries.empty() ? QStringLiteral("empty") : QStringLiteral("entries");
    // Puts the oldest entry first, as the chart needs it. The sort is stable, so entries with the
    // same time keep the order they came in.
    std::ranges::stable_sort(entries, {}, [](const GoalProgressEntry &entry) { return entry.recordedAt.microsecondsSinceEpoch(); });
    const double top = progressChartMax(entries, goal);
    // A line needs two points, so a single entry is listed in the log but leaves the chart empty.
    if (entries.size() >= 2) {
        // Each value becomes a share of the chart's top, held within 0 and 1: with a top of 200,
        // an entry of 50 lands at 0.25.
        for (const GoalProgressEntry &entry : entries)
            m_chartPoints << std::clamp(entry.value / top, 0.0, 1.0);
    }
    // Walks the same sorted list backwards, which gives the rows newest first without a second
    // sort.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const DateTime local = it->recordedAt.toLocal();
        // The time of day is dropped after the change to local time, so the label is chosen by the
        // user's calendar day.
        m_logRows << QVariantMap{
            {QStringLiteral("value"), progressLogValueText(goal, it->value)},
            {QStringLiteral("note"), it->note.value_or(QString())},
            {QStringLiteral("day"), relativeDayLabel(DateTime::local(local.year(), local.month(), local.day()))},
        };
    }
}

void GoalDetailModel::buildTasks()
{
    const auto response = m_container.read(goalTasksProvider(m_goalId));
    m_tasks.clear();
    // An error counts as failed only when no value is left; a failed refresh that kept its value
    // still shows the tasks.
    if (response.hasError() && !response.hasValue()) {
        m_tasksState = QStringLiteral("failed");
        return;
    }
    if (!response.hasValue()) {
        m_tasksState = QStringLiteral("loading");
        return;
    }
    const GoalTasksResponse &value = response.value();
    // The total in the response decides whether the section is empty, not the number of rows
    // delivered.
    if (value.progress.total == 0) {
        m_tasksState = QStringLiteral("empty");
        return;
    }
    m_tasksState = QStringLiteral("tasks");
    // Zero has returned above, so the test here only keeps a negative total from producing a
    // fraction. With 2 of 8 completed the result is 0.25.
    const double fraction =
        value.progress.total < 1 ? 0 : double(value.progress.completed) / double(value.progress.total);
    QVariantList rows;
    for (const auto &task : value.tasks) {
        rows << QVariantMap{{QStringLiteral("id"), task->id},
                            {QStringLiteral("title"), task->title},
                            {QStringLiteral("done"), task->completedAt.has_value()}};
    }
    m_tasks = QVariantMap{{QStringLiteral("rows"), rows},
                          {QStringLiteral("summary"),
                           QStringLiteral("%1 of %2").arg(value.progress.completed).arg(value.progress.total)},
                          {QStringLiteral("fraction"), fraction},
                          {QStringLiteral("step"), goalProgressStep(fraction)}};
}

void GoalDetailModel::setTitleText(const QString &text)
{
    // No signal is emitted, because the text comes from the field itself. It stays local until
    // saveTitle() sends it.
    m_fields.title = text;
}

void GoalDetailModel::setDescriptionText(const QString &text)
{
    m_fields.description = text;
}

void GoalDetailModel::setTitleFocused(bool focused)
{
    // The flag only steers the merge in rebuild(); losing focus does not by itself bring the
    // stored title back.
    m_titleFocused = focused;
}

void GoalDetailModel::setDescriptionFocused(bool focused)
{
    m_descriptionFocused = focused;
}

void GoalDetailModel::saveTitle()
{
    if (!m_goal)
        return;
    const QString title = m_fields.title.trimmed();
    // A blank or unchanged title sends nothing, and the typed text stays as it is. " Run " is
    // compared and sent as "Run".
    if (title.isEmpty() || title == m_goal->title)
        return;
    UpdateGoalRequest request;
    request.title = title;
    sendUpdate(std::move(request));
}

void GoalDetailModel::revertTitle()
{
    if (!m_goal || m_fields.title == m_goal->title)
        return;
    // Written whatever the focus flag says, since the user asked for the stored title while
    // typing; the signal then updates the field.
    m_fields.title = m_goal->title;
    emit fieldsChanged();
}

void GoalDetailModel::saveDescription()
{
    if (!m_goal)
        return;
    const QString description = m_fields.description.trimmed();
    // A goal without a description equals an empty text here, so leaving a blank field blank sends
    // no request.
    if (description == m_goal->description.value_or(QString()))
        return;
    UpdateGoalRequest request;
    // Unlike the title, the description may be emptied. Removal has its own flag, because an unset
    // description is also what requests about other fields carry.
    if (description.isEmpty())
        request.clearDescription = true;
    else
        request.description = description;
    sendUpdate(std::move(request));
}

void GoalDetailModel::sendUpdate(UpdateGoalRequest request)
{
    // The container, the id and the failure callback are handed over separately, so the write does
    // not need the page once it has started.
    detach(runUpdate(this, &m_container, m_goalId, std::move(request), m_seams.showFailure),
           QStringLiteral("GoalDetailScreen"));
}

// Never reads self, so an edit sent just before the page closes still runs to its end and can
// still report a failure. The container has to outlive it.
QCoro::Task<> GoalDetailModel::runUpdate(QPointer<GoalDetailModel> self, ProviderContainer *container, QString id,
                                         UpdateGoalRequest request, std::function<void(std::exception_ptr)> showFailure)
{
    // A write kept in the outbox counts as done: the mutation answers the local goal then.
    co_await succeeded(container->notifier(goalMutationsProvider).updateGoal(std::move(id), std::move(request)),
                       std::move(showFailure));
    (void)self;
}

void GoalDetailModel::openMenu(QRectF anchor, QList<ChoiceMenuItem> items, std::optional<QString> selected,
                               std::optional<QString> title,
                               std::function<void(QPointer<GoalDetailModel>, QString)> chosen)
{
    detach(runMenu(this, anchor, std::move(items), std::move(selected), std::move(title), std::move(chosen)),
           QStringLiteral("GoalDetailScreen"));
}

QCoro::Task<> GoalDetailModel::runMenu(QPointer<GoalDetailModel> self, QRectF anchor, QList<ChoiceMenuItem> items,
                                       std::optional<QString> selected, std::optional<QString> title,
                                       std::function<void(QPointer<GoalDetailModel>, QString)> chosen)
{
    if (!self || !self->m_seams.showMenu)
        co_return;
    const std::optional<QString> choice =
        co_await self->m_seams.showMenu(anchor, std::move(items), std::move(selected), std::move(title));
    // A menu closed without a choice, or a page destroyed while it was open, ends here. The
    // callbacks rely on this test and use self unchecked.
    if (self && choice)
        chosen(self, *choice);
}

void GoalDetailModel::openStatusMenu(double x, double y, double width, double height)
{
    if (!m_goal)
        return;
    QList<ChoiceMenuItem> items;
    for (const QString &status : goalStatusWords()) {
        const GoalStatusLabel entry = goalStatusPickerEntry(status);
        ChoiceMenuItem item;
        item.value = status;
        item.label = entry.label;
        item.icon = materialIconText(int(kGoalStatusDotIcon));
        item.iconColor = entry.color;
        items << item;
    }
    // Completion is judged by isGoalCompleted(), so a completed goal has "completed" marked even
    // when its status word is another one.
    const QString current = isGoalCompleted(*m_goal) ? QStringLiteral("completed") : m_goal->status;
    openMenu(QRectF(x, y, width, height), items, current, QStringLiteral("Status"),
             [](QPointer<GoalDetailModel> self, QString status) { self->changeStatus(status); });
}

void GoalDetailModel::openTypeMenu(double x, double y, double width, double height)
{
    if (!m_goal)
        return;
    QList<ChoiceMenuItem> items;
    for (const QString &type : goalTypeWords()) {
        const GoalTypeLabel label = goalTypeLabel(type);
        ChoiceMenuItem item;
        item.value = type;
        item.label = label.label;
        item.icon = materialIconText(int(label.icon));
        items << item;
    }
    openMenu(QRectF(x, y, width, height), items, m_goal->goalType, QStringLiteral("Goal type"),
             [](QPointer<GoalDetailModel> self, QString type) { self->changeType(type); });
}

void GoalDetailModel::openOverflowMenu(double x, double y, double width, double height)
{
    if (!m_goal)
        return;
    const Goal &goal = *m_goal;
    QList<ChoiceMenuItem> items;
    const auto add = [&items](const char *key, QString label, int icon) {
        ChoiceMenuItem item;
        item.value = QString::fromLatin1(key);
        item.label = std::move(label);
        item.icon = materialIconText(icon);
        items << item;
    };
    // Only these two types get the entry for editing a target value.
    if (isType(goal, "currency") || isType(goal, "numeric"))
        add("edit_target", QStringLiteral("Edit target"), 0xE3C9);
    add("set_date", goal.targetDate ? QStringLiteral("Change target date") : QStringLiteral("Set target date"), 0xE916);
    if (goal.targetDate)
        add("clear_date", QStringLiteral("Clear target date"), 0xE14C);
    add("cover_image", goal.coverImageUrl ? QStringLiteral("Change cover image") : QStringLiteral("Add cover image"),
        0xE3F4);
    // The key is the same for both directions; runArchive() decides from the goal whether to
    // archive or restore.
    add("archive", goal.archivedAt ? QStringLiteral("Unarchive") : QStringLiteral("Archive"),
        goal.archivedAt ? 0xE169 : 0xE149);
    ChoiceMenuItem divider;
    divider.divider = true;
    items << divider;
    add("delete", QStringLiteral("Delete"), 0xE872);
    // Marks the entry added last, so it has to follow the "delete" entry directly.
    items.back().destructive = true;
    openMenu(QRectF(x, y, width, height), items, std::nullopt, std::nullopt,
             [](QPointer<GoalDetailModel> self, QString key) { self->runMenuEntry(key); });
}

// The keys must match those given in openOverflowMenu(); an unknown key does nothing.
void GoalDetailModel::runMenuEntry(const QString &key)
{
    if (key == u"edit_target")
        editTarget();
    else if (key == u"set_date")
        setTargetDate();
    else if (key == u"clear_date")
        clearTargetDate();
    else if (key == u"cover_image")
        changeCover();
    else if (key == u"archive")
        toggleArchive();
    else if (key == u"delete")
        deleteGoal();
}

void GoalDetailModel::changeStatus(const QString &status)
{
    if (!m_goal || status == m_goal->status)
        return;
    // Completing has its own mutation, which receives the feedback callbacks, so the haptic call
    // below is left out for it.
    if (status == u"completed") {
        complete();
        return;
    }
    haptic(m_seams);
    // Going from completed to active uses the uncomplete mutation rather than a plain status
    // write; other changes are sent as an ordinary update.
    if (status == u"active" && isGoalCompleted(*m_goal)) {
        detach(runUncomplete(this, &m_container, m_goalId, m_seams.showFailure), QStringLiteral("GoalDetailScreen"));
        return;
    }
    UpdateGoalRequest request;
    request.status = status;
    sendUpdate(std::move(request));
}

void GoalDetailModel::changeType(const QString &type)
{
    if (!m_goal || type == m_goal->goalType)
        return;
    haptic(m_seams);
    UpdateGoalRequest request;
    request.goalType = type;
    sendUpdate(std::move(request));
}

void GoalDetailModel::complete()
{
    if (m_goal)
        detach(m_container.notifier(goalMutationsProvider).completeWithCelebration(*m_goal, m_seams.feedback),
               QStringLiteral("GoalCompletionBar"));
}

void GoalDetailModel::markActiveAgain()
{
    if (!m_goal)
        return;
    haptic(m_seams);
    detach(runUncomplete(this, &m_container, m_goalId, m_seams.showFailure), QStringLiteral("GoalCompletionBar"));
}

QCoro::Task<> GoalDetailModel::runUncomplete(QPointer<GoalDetailModel> self, ProviderContainer *container, QString id,
                                             std::function<void(std::exception_ptr)> showFailure)
{
    co_await succeeded(container->notifier(goalMutationsProvider).uncompleteGoal(std::move(id)), std::move(showFailure));
    (void)self;
}

void GoalDetailModel::setTargetDate()
{
    if (m_goal)
        detach(runPickDate(this, *m_goal), QStringLiteral("GoalDetailScreen"));
}

QCoro::Task<> GoalDetailModel::runPickDate(QPointer<GoalDetailModel> self, Goal goal)
{
    // self needs no test yet: a QCoro task runs at once up to its first suspension, while the
    // calling page is still alive.
    if (!self->m_seams.pickDate)
        co_return;
    const QDate today = todayLocal();
    // Without a target the picker opens 30 days ahead: on 1 June it proposes 1 July.
    QDate initial = today.addDays(30);
    // An existing target is read by its UTC fields, as in buildValues(), so the picker opens on
    // the day the page shows.
    if (goal.targetDate) {
        const DateTime utc = goal.targetDate->toUtc();
        initial = QDate(utc.year(), utc.month(), utc.day());
    }
    const std::optional<QDate> picked = co_await self->m_seams.pickDate(initial, kFirstTargetDay, today.addDays(3650));
    // Covers both a cancelled picker and a page closed while it was open; sendUpdate() is a member
    // and needs a live page.
    if (!self || !picked)
        co_return;
    UpdateGoalRequest request;
    request.targetDate = calendarDay(*picked);
    self->sendUpdate(std::move(request));
}

void GoalDetailModel::clearTargetDate()
{
    // Without a date there is nothing to remove, so neither the haptic nor a request is triggered.
    if (!m_goal || !m_goal->targetDate)
        return;
    haptic(m_seams);
    UpdateGoalRequest request;
    request.clearTargetDate = true;
    sendUpdate(std::move(request));
}

void GoalDetailModel::editTarget()
{
    if (m_goal)
        detach(runEditTarget(this, *m_goal), QStringLiteral("GoalDetailScreen"));
}

QCoro::Task<> GoalDetailModel::runEditTarget(QPointer<GoalDetailModel> self, Goal goal)
{
    if (!self->m_seams.valueDialog)
        co_return;
    const std::optional<GoalValueAnswer> answer = co_await self->m_seams.valueDialog(editTargetDialogConfig(goal));
    if (!self || !answer)
        co_return;
    UpdateGoalRequest request;
    request.targetValue = answer->value;
    // The dialog's text is the unit here. A text sets it; no text clears a unit the goal had; and
    // when there was none before, the request leaves the unit out. A goal in "km" answered without
    // a text therefore loses its unit.
    if (answer->text)
        request.unit = *answer->text;
    else if (goal.unit)
        request.clearUnit = true;
    self->sendUpdate(std::move(request));
}

void GoalDetailModel::changeCover()
{
    if (m_goal)
        detach(runCover(this, *m_goal), QStringLiteral("GoalDetailScreen"));
}

QCoro::Task<> GoalDetailModel::runCover(QPointer<GoalDetailModel> self, Goal goal)
{
    if (!self->m_seams.coverDialog)
        co_return;
    const std::optional<QString> address = co_await self->m_seams.coverDialog(goal.coverImageUrl);
    // No answer means cancelled and changes nothing, while an empty answer is a decision to remove
    // the image.
    if (!self || !address)
        co_return;
    UpdateGoalRequest request;
    if (address->isEmpty())
        request.clearCoverImageUrl = true;
    else
        request.coverImageUrl = *address;
    self->sendUpdate(std::move(request));
}

void GoalDetailModel::toggleArchive()
{
    if (m_goal)
        detach(runArchive(this, &m_container, m_seams, *m_goal), QStringLiteral("GoalDetailScreen.toggleArchive"));
}

QCoro::Task<> GoalDetailModel::runArchive(QPointer<GoalDetailModel> self, ProviderContainer *container,
                                          GoalDetailSeams seams, Goal goal)
{
    haptic(seams);
    // The direction comes from the goal as it was when the action began, not from a later rebuild.
    const bool archive = !goal.archivedAt.has_value();
    if (!co_await succeeded(container->notifier(goalMutationsProvider).setArchived(goal.id, archive), seams.showFailure))
        co_return;
    ToastController &toasts = container->notifier(toastControllerProvider);
    // Restoring keeps the page open and offers no undo; only archiving goes on to the undo toast
    // and leaves the page.
    if (!archive) {
        toasts.show(QStringLiteral("Restored ") + quoted(goal.title), ToastTone::success);
        co_return;
    }
    // The undo callback outlives this coroutine, so it captures its own copy of the id.
    const QString id = goal.id;
    toasts.showUndo(
        QStringLiteral("Archived ") + quoted(goal.title),
        [container, id] { return restoreArchived(container, id); },
        ToastTone::success, kUndoDuration);
    // Goes back only if this page still exists; otherwise the call could leave a page the user has
    // opened since.
    if (self && seams.back)
        seams.back();
}

void GoalDetailModel::deleteGoal()
{
    if (!m_goal)
        return;
    // Counts only from what is already loaded; neither starts a request.
    std::optional<int> subgoals;
    // An empty sub-goal list could also mean that the goals are not loaded, so the count stays
    // unset, not 0, until goalsProvider has a value.
    if (m_container.read(goalsProvider).hasValue())
        subgoals = int(m_container.read(subgoalsProvider(m_goalId)).size());
    std::optional<int> linkedTasks;
    if (const auto tasks = m_container.read(goalTasksProvider(m_goalId)); tasks.hasValue())
        linkedTasks = int(tasks.value().progress.total);
    detach(runDelete(this, &m_container, m_seams, *m_goal, subgoals, linkedTasks),
           QStringLiteral("GoalDetailScreen.deleteGoal"));
}

QCoro::Task<> GoalDetailModel::runDelete(QPointer<GoalDetailModel> self, ProviderContainer *container,
                                         GoalDetailSeams seams, Goal goal, std::optional<int> subgoals,
                                         std::optional<int> linkedTasks)
{
    const std::optional<GoalDeleteConfirmation> confirmation = goalDeleteConfirmation(linkedTasks, subgoals);
    // The counts decide whether a question is needed. With one, the user must agree and gets no
    // undo; without one, the goal is deleted directly and the toast offers undo.
    if (confirmation) {
        // When a question is due but there is no dialog to ask it, the goal is kept.
        if (!seams.confirmDelete || !co_await seams.confirmDelete(confirmation->title, confirmation->message))
            co_return;
    }
    // Shared, because the deletion runs in a separate coroutine that reports its error through
    // this pointer.
    auto failure = std::make_shared<std::exception_ptr>();
    const QString id = goal.id;
    // rebuild() checks this same set of ids, which is how the page shows "pending" instead of the
    // goal during the deletion.
    co_await runWhilePending(container, pendingDeleteIdsProvider, id,
                             [container, id, failure] { return deleteInto(container, id, failure); });
    // A failed deletion leaves the page open, with neither an undo toast nor a step back.
    if (*failure) {
        showFailureToast(container->notifier(toastControllerProvider), *failure);
        co_return;
    }
    // The request is built from the goal copied before the deletion, so undo does not depend on
    // the goal still being stored.
    if (!confirmation) {
        const CreateGoalRequest again = createRequestFrom(goal);
        container->notifier(toastControllerProvider)
            .showUndo(
                QStringLiteral("Goal ") + quoted(goal.title) + QStringLiteral(" deleted"),
                [container, again] { return createAgain(container, again); },
                ToastTone::destructive, kUndoDuration);
    }
    if (self && seams.back)
        seams.back();
}

void GoalDetailModel::logProgress()
{
    if (m_goal)
        detach(runLogProgress(this, &m_container, m_seams, *m_goal), QStringLiteral("GoalMutations.logProgress"));
}

QCoro::Task<> GoalDetailModel::runLogProgress(QPointer<GoalDetailModel> self, ProviderContainer *container,
                                              GoalDetailSeams seams, Goal goal)
{
    if (!seams.valueDialog)
        co_return;
    // self is not tested after the dialog: the work goes on with the container and the copied
    // seams, so the entered progress is saved even if the page has closed.
    const std::optional<GoalValueAnswer> answer = co_await seams.valueDialog(updateProgressDialogConfig(goal));
    if (!answer)
        co_return;
    haptic(seams);
    GoalProgressRequest request;
    request.value = answer->value;
    // The same answer type as in runEditTarget(), but here its text is the note of the entry.
    request.note = answer->text;
    if (!co_await succeeded(container->notifier(goalMutationsProvider).updateProgress(goal.id, request),
                            seams.showFailure))
        co_return;
    ToastController &toasts = container->notifier(toastControllerProvider);
    toasts.show(QStringLiteral("Progress updated"), ToastTone::success);
    // The reload below serves only this page's log, so a closed page skips it.
    if (!self)
        co_return;
    // The log is read again from the service; when that fails it keeps what it had.
    bool reloaded = true;
    // The fetched history is not used; the call only tests whether a reload can work. The provider
    // is invalidated after a success, so a lost connection does not cost the page the log it
    // shows.
    try {
        co_await container->read(goalRepositoryProvider)->getProgressHistory(goal.id);
    } catch (...) {
        reloaded = false;
    }
    if (reloaded)
        container->invalidate(goalProgressHistoryProvider(goal.id));
    else
        toasts.show(QStringLiteral("Progress saved. The log will catch up when the connection is back."),
                    ToastTone::error);
}

void GoalDetailModel::addSubgoal()
{
    if (m_goal)
        detach(runAddSubgoal(m_seams, m_goalId), QStringLiteral("GoalDetailScreen"));
}

QCoro::Task<> GoalDetailModel::runAddSubgoal(GoalDetailSeams seams, QString parentId)
{
    // The seams are held by value, so the editor callback stays alive while it is awaited. The
    // returned goal is ignored, as the page takes its sub-goals from subgoalsProvider.
    if (seams.openEditor)
        co_await seams.openEditor(std::move(parentId));
}

void GoalDetailModel::openGoal(const QString &id)
{
    // The empty test matters for the parent link, whose id buildValues() leaves empty when no
    // parent title is known.
    if (m_seams.push && !id.isEmpty())
        m_seams.push(QStringLiteral("/goals/") + id);
}

void GoalDetailModel::openTask(const QString &id)
{
    if (m_seams.push && !id.isEmpty())
        m_seams.push(QStringLiteral("/tasks/") + id);
}

void GoalDetailModel::openTagPicker(QRectF anchor)
{
    detach(m_container.read(showTagPickerProvider)(anchor, m_goalId, TaggableEntityType::goal),
           QStringLiteral("GoalDetailScreen"));
}

void GoalDetailModel::back()
{
    if (m_seams.back)
        m_seams.back();
}

void GoalDetailModel::retry()
{
    // Only the fallback is loaded again; its watch then runs rebuild(), which moves the state on.
    m_container.invalidate(goalDetailFallbackProvider(m_goalId));
}

void GoalDetailModel::retryTasks()
{
    // Affects the task section alone; the goal and its state are not loaded again.
    m_container.invalidate(goalTasksProvider(m_goalId));
}

} // namespace quellory
