/*
 * Joins the providers of one habit into the values a page draws, and turns the page's taps into
 * habit actions. A change in a watched provider calls rebuild(), which reads them again, refills
 * the members and emits changed(); the getters work from those members and read no provider
 * themselves. No action writes m_habit: a new value shows once a provider has changed. Work that
 * waits runs in detached coroutines on copies of the habit. Where such a coroutine returns to the
 * model it holds it by QPointer and checks it after the co_await, since the page may be closed
 * meanwhile.
 */
#include "features/habits/screen/habit_detail_model.h"

#include "core/api/error_presentation.h"
#include "core/store/collections/collection_providers.h"
#include "core/time/date_labels.h"
#include "features/habits/data/habit_editor_rules.h"
#include "features/habits/public/habit_mutations.h"
#include "features/habits/data/habit_page_rules.h"
#include "features/habits/data/habit_progress.h"
#include "features/habits/public/habit_providers.h"
#include "features/habits/public/habit_rules.h"
#include "features/habits/screen/habit_view_values.h"
#include "features/tasks/public/task_detail_actions.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "ui/widgets/skeleton_loader.h"

#include <algorithm>
#include <array>
#include <ranges>

namespace quellory {

namespace {

// The result goes out through a shared flag because Task<> carries none. A plain function fits
// better here than a coroutine lambda: its by-value arguments are kept in the coroutine frame,
// while a lambda's captures would end with the lambda object.
QCoro::Task<> deleteInto(ProviderContainer *container, Habit habit, std::shared_ptr<bool> deleted)
{
    *deleted = co_await deleteHabitAction(container, std::move(habit));
}

QString streakText(qint64 count, const QString &periodWord)
{
    // The suffix is dropped for exactly 1, so 1 gives "1 day", while 0 and 3 give "0 days" and "3
    // days".
    return QStringLiteral("%1 %2%3").arg(count).arg(periodWord, count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

HabitDetailModel::HabitDetailModel(ProviderContainer &container, QString habitId, HabitDetailSeams seams,
                                   std::optional<QDate> reminderDay, QObject *parent)
    : QObject(parent), m_container(container), m_habitId(std::move(habitId)), m_seams(std::move(seams)),
      m_days(std::make_shared<std::vector<HabitStripDay>>()), m_reminderDay(reminderDay)
{
    // Ignores the old and new values: what is shown depends on several providers at once, so any
    // change reads them all again.
    const auto changedAny = [this](const auto &, const auto &) { rebuild(); };
    m_watches.push_back(holdSubscription(m_container.listen(habitsProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(habitDetailProvider(m_habitId), changedAny)));
    m_watches.push_back(
        holdSubscription(m_container.listen(habitDetailFallbackProvider(m_habitId), changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(habitHistoryProvider(m_habitId), changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(habitCheckinsProvider(m_habitId), changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(todayAnchorProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(habitRemindersProvider(m_habitId), changedAny)));
    m_watches.push_back(holdSubscription(m_container.listen(pendingDeleteIdsProvider, changedAny)));
    // Fills the members before the constructor returns, so the first reader gets the present state
    // without waiting for a provider to change.
    rebuild();
}

HabitDetailModel::~HabitDetailModel()
{
    // The callbacks capture a bare `this`, so the subscriptions are let go first, while the other
    // members still exist.
    m_watches.clear();
}

void HabitDetailModel::rebuild()
{
    // `listed` is kept apart from m_habit because the late reminder's offer below accepts the
    // listed habit but not the fallback copy.
    const std::optional<Habit> listed = m_container.read(habitDetailProvider(m_habitId));
    m_habit = listed;
    const auto fallback = m_container.read(habitDetailFallbackProvider(m_habitId));
    // The fallback's value is itself optional: a loaded answer of "none" leaves m_habit empty,
    // which later reads as "missing" and not as "loading".
    if (!m_habit && fallback.hasValue())
        m_habit = fallback.value();
    const auto history = m_container.read(habitHistoryProvider(m_habitId));
    const auto records = m_container.read(habitCheckinsProvider(m_habitId));
    // The flags tell an empty list from one that has not arrived. The lists are emptied while
    // nothing is loaded, so the code that counts or loops over them needs no check of its own.
    m_historyLoaded = history.hasValue();
    m_historyFailed = history.hasError();
    m_recordsLoaded = records.hasValue();
    m_recordsFailed = records.hasError();
    m_summaries = m_historyLoaded ? history.value() : RecordList<HabitDaySummary>{};
    m_records = m_recordsLoaded ? records.value() : RecordList<HabitCheckin>{};
    m_today = m_container.read(todayAnchorProvider);
    m_reminders = m_container.read(habitRemindersProvider(m_habitId));
    // Must come after the record flags are set, since checkinsState() is derived from them. One
    // loader is kept for as long as loading lasts, so repeated rebuilds hand QML the same object.
    // It has both a parent and a unique_ptr, which is sound because the member is destroyed before
    // QObject deletes its remaining children.
    if (checkinsState() != u"loading")
        m_checkinsLoader.reset();
    else if (!m_checkinsLoader)
        m_checkinsLoader = std::make_unique<SkeletonLoader>(m_container.scheduler(),
                                                            QStringLiteral("check-ins"), false, this);
    // Cleared on every pass, so an offer goes away as soon as the habit, the histories or the day
    // no longer support it.
    m_promptDay.reset();
    if (m_habit) {
        m_state = QStringLiteral("data");
        // Needs m_summaries, m_records and m_today from this same pass, so the strip matches the
        // other values that changed() announces.
        m_values = habitViewValues(*m_habit);
        *m_days = habitWeekStrip(*m_habit, m_summaries, skippedDaysOf(m_records), m_today);
        // The offer waits for the listed habit and both its histories, so it never flickers.
        if (listed && m_historyLoaded && m_recordsLoaded)
            m_promptDay = habitPromptDay(*listed, m_reminderDay, m_today, m_summaries, m_records);
    } else {
        // The order of the cases below matters: a running deletion hides an error, and an error is
        // looked at before the loaded answer. What remains is "missing" when the fallback has
        // answered with none, else "loading".
        m_error = fallback.hasError() ? toUserFacingError(fallback.error()).message : QString();
        // A habit whose deletion runs shows nothing rather than "Habit not found".
        if (m_container.read(pendingDeleteIdsProvider).contains(m_habitId))
            m_state = QStringLiteral("deleting");
        else if (fallback.hasError())
            m_state = QStringLiteral("error");
        else
            m_state = fallback.hasValue() ? QStringLiteral("missing") : QStringLiteral("loading");
        // Drops what was drawn for a habit that is gone; days() and stripDays() would otherwise
        // keep its strip.
        m_values.clear();
        m_days->clear();
    }
    // One signal serves all the notifying properties, so it comes last, when every member belongs
    // to the same pass.
    emit changed();
}

QString HabitDetailModel::promptText() const
{
    return m_promptDay ? QStringLiteral("This reminder was for ") +
                             formatWeekdayLong(m_promptDay->dayOfWeek()) + QLatin1Char('.')
                       : QString();
}

QString HabitDetailModel::promptAction() const
{
    return m_promptDay ? QStringLiteral("Check in for ") + formatWeekdayLong(m_promptDay->dayOfWeek())
                       : QString();
}

void HabitDetailModel::checkInForPromptDay()
{
    // The button may be pressed after a rebuild has withdrawn the offer, or again while the first
    // check-in still runs; both presses are dropped.
    if (!m_habit || !m_promptDay || m_promptBusy)
        return;
    // Set before the coroutine starts. A run that finished without suspending would otherwise
    // clear the flag first and leave it set for good.
    m_promptBusy = true;
    emit changed();
    playHabitCompletion(m_container);
    // Worked out from the total of the offered day, not from today's progress, because the
    // check-in is booked on that day.
    const std::optional<double> amount =
        habitAmountStillNeeded(*m_habit, habitDayTotal(m_summaries, *m_promptDay));
    // The habit and the day go in as copies, since a rebuild during the wait may replace m_habit
    // or empty m_promptDay.
    detach(runPrompt(this, &m_container, *m_habit, *m_promptDay, amount),
           QStringLiteral("checkInForPromptDay"));
}

QCoro::Task<> HabitDetailModel::runPrompt(QPointer<HabitDetailModel> self, ProviderContainer *container,
                                          Habit habit, QDate day, std::optional<double> amount)
{
    // The action needs the container but not the page, so closing the page does not drop the
    // check-in; only the busy flag is then left alone.
    co_await checkInAction(container, std::move(habit), amount, day);
    if (!self)
        co_return;
    self->m_promptBusy = false;
    emit self->changed();
}

QVariantList HabitDetailModel::stats() const
{
    if (!m_habit)
        return {};
    const auto plural = [](qint64 count, const QString &word) {
        return QString::number(count) + QLatin1Char(' ') + word +
               (count == 1 ? QString() : QStringLiteral("s"));
    };
    const QString period = habitPeriodWord(*m_habit);
    // A streak the habit does not carry is shown as 0.
    const qint64 current = m_habit->currentStreak.value_or(0);
    const qint64 longest = m_habit->longestStreak.value_or(0);
    // Counted over an empty list until the history has loaded, so the figure can change when it
    // arrives.
    const int recent = habitCompletionsInLast30Days(m_summaries, m_today);
    const auto unitWord = [](qint64 count, const QString &word) {
        return word + (count == 1 ? QString() : QStringLiteral("s"));
    };
    // The icon is a design code point: a flame, a trophy and a calendar.
    const auto stat = [&](const char *name, int icon, qint64 count, const QString &word, const char *label,
                          const QString &spoken) {
        // The same figure is given whole and in parts, so the page can style number and unit
        // apart: a streak of 5 on a daily habit has "value" "5 days", "number" "5" and "unit"
        // "days".
        return QVariantMap{{QStringLiteral("name"), QString::fromLatin1(name)},
                           {QStringLiteral("icon"), icon},
                           {QStringLiteral("value"), plural(count, word)},
                           {QStringLiteral("number"), QString::number(count)},
                           {QStringLiteral("unit"), unitWord(count, word)},
                           {QStringLiteral("label"), QString::fromLatin1(label)},
                           {QStringLiteral("spoken"), spoken}};
    };
    // The last figure counts completions, so its word is "time" whatever the period; the two
    // streaks count in the habit's own period.
    const QString time = QStringLiteral("time");
    return {stat("habitCurrentStreak", 0xE392, current, period, "Current streak",
                 QStringLiteral("Current streak, ") + plural(current, period)),
            stat("habitLongestStreak", 0xF01A, longest, period, "Longest streak",
                 QStringLiteral("Longest streak, ") + plural(longest, period)),
            stat("habitLast30", 0xF051F, recent, time, "Last 30 days",
                 QStringLiteral("Last 30 days, completed ") + plural(recent, time))};
}

QString HabitDetailModel::addText() const
{
    // This check also proves that m_habit is set, which the lines below rely on.
    if (!showsLogAmount())
        return {};
    const QString unit = m_habit->unit.value_or(QString());
    // A limit is logged and not added to, since more is not progress there. With the unit
    // "glasses" a measured habit reads "Add glasses" and a limit "Log glasses"; without a unit
    // they read "Add one" and "Log one".
    return (habitIsLimit(*m_habit) ? QStringLiteral("Log ") : QStringLiteral("Add ")) +
           (unit.isEmpty() ? QStringLiteral("one") : unit);
}

QString HabitDetailModel::stateLine() const
{
    if (!m_habit)
        return {};
    // A skip takes the place of the progress text; a habit that does not say whether today is
    // skipped counts as not skipped.
    return m_habit->todaySkipped.value_or(false) ? QStringLiteral("Skipped today")
                                                 : habitProgressLabel(*m_habit);
}

QString HabitDetailModel::stateColor() const
{
    if (!m_habit)
        return {};
    // Being over the limit is tested first, so its warning colour wins even when the period is
    // marked complete. An empty string means that the line has no colour of its own.
    if (habitIsOverLimit(*m_habit))
        return QString::fromLatin1(kOverLimitColor);
    return m_habit->periodComplete.value_or(false) ? habitColorOrDefault(*m_habit).name() : QString();
}

bool HabitDetailModel::showsLogAmount() const
{
    return m_habit && (habitIsMeasurable(*m_habit) || habitIsLimit(*m_habit));
}

bool HabitDetailModel::showsSkip() const
{
    // Hidden once today is skipped or done. showsUndoSkip() asks for the skip that this rules out,
    // so the two buttons are not offered together.
    return m_habit && habitIsDailyToggle(*m_habit) && !m_habit->todaySkipped.value_or(false) &&
           !habitIsDone(*m_habit);
}

bool HabitDetailModel::showsUndoSkip() const
{
    return m_habit && m_habit->todaySkipped.value_or(false);
}

QString HabitDetailModel::logTitle() const
{
    const QString unit = m_habit ? m_habit->unit.value_or(QString()) : QString();
    return unit.isEmpty() ? QStringLiteral("Log amount") : QStringLiteral("Log ") + unit;
}

void HabitDetailModel::addOne()
{
    if (m_habit)
        detach(checkInAction(&m_container, *m_habit), QStringLiteral("checkInAction"));
}

void HabitDetailModel::openLogSheet()
{
    // askAmount is tested here because runLogSheet() calls it unchecked, and calling an empty
    // std::function throws.
    if (m_habit && m_seams.askAmount)
        detach(runLogSheet(this, m_seams, logTitle(), m_habit->unit.value_or(QString())),
               QStringLiteral("openLogSheet"));
}

// Takes the seams by value, so the function that opened the sheet stays alive in the coroutine
// frame even if the page closes while the sheet is open.
QCoro::Task<> HabitDetailModel::runLogSheet(QPointer<HabitDetailModel> self, HabitDetailSeams seams,
                                            QString title, QString unit)
{
    const std::optional<QString> text = co_await seams.askAmount(std::move(title), std::move(unit));
    // A cancelled sheet gives no text. The amount goes to the habit as it stands when the sheet
    // closes, because logAmount() reads m_habit anew.
    if (self && text)
        self->logAmount(*text);
}

void HabitDetailModel::logAmount(const QString &text)
{
    const std::optional<double> amount = parsedHabitTarget(text);
    if (m_habit && amount && *amount > 0)
        detach(checkInAction(&m_container, *m_habit, amount), QStringLiteral("checkInAction"));
}

void HabitDetailModel::skipToday()
{
    if (m_habit)
        skipTodayWithUndo(&m_container, *m_habit);
}

QString HabitDetailModel::checkinsState() const
{
    // Loaded records win over an error, so a list that is there stays visible even if an error
    // comes with it.
    if (m_recordsLoaded)
        return QStringLiteral("data");
    return m_recordsFailed ? QStringLiteral("error") : QStringLiteral("loading");
}

QObject *HabitDetailModel::checkinsLoader() const
{
    return m_checkinsLoader.get();
}

QVariantList HabitDetailModel::checkins() const
{
    QVariantList rows;
    if (!m_habit)
        return rows;
    // The records arrive newest first, so taking from the front keeps the latest; a shorter list
    // is simply shown whole.
    for (const auto &record : m_records | std::views::take(kHabitLogRows)) {
        rows << QVariantMap{{QStringLiteral("id"), record->id},
                            {QStringLiteral("text"), habitCheckinText(*m_habit, *record)},
                            {QStringLiteral("dateText"), habitCheckinDateText(*record)},
                            {QStringLiteral("skipped"), record->skipped}};
    }
    return rows;
}

QString HabitDetailModel::checkinsNote() const
{
    // The comparison is strict: with 12 rows shown, 12 records give no note and 13 give "Showing
    // the last 12", while checkinCount() still says 13.
    return m_records.size() > kHabitLogRows ? QStringLiteral("Showing the last %1").arg(kHabitLogRows)
                                            : QString();
}

void HabitDetailModel::undoCheckin(const QString &checkinId)
{
    if (m_habit)
        detach(undoCheckinAction(&m_container, *m_habit, checkinId), QStringLiteral("undoCheckinAction"));
}

QString HabitDetailModel::remindersState() const
{
    if (m_reminders.hasValue())
        return QStringLiteral("data");
    return m_reminders.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
}

QVariantList HabitDetailModel::reminders() const
{
    QVariantList chips;
    if (!m_reminders.hasValue())
        return chips;
    for (const auto &reminder : m_reminders.value()) {
        // The text serves the chip and its spoken label alike: "07:05" gives "Remove 07:05
        // reminder".
        const QString text = habitReminderTimeText(reminder->remindAt);
        chips << QVariantMap{
            {QStringLiteral("id"), reminder->id},
            {QStringLiteral("text"), text},
            {QStringLiteral("removeLabel"), QStringLiteral("Remove ") + text + QStringLiteral(" reminder")}};
    }
    return chips;
}

void HabitDetailModel::addReminder()
{
    // Needs the id alone, so unlike most actions here it does not wait for m_habit.
    detach(addHabitReminderAction(&m_container, m_habitId, m_seams.pickTime),
           QStringLiteral("addHabitReminderAction"));
}

void HabitDetailModel::removeReminder(const QString &reminderId, const QString &timeText)
{
    detach(removeHabitReminderAction(&m_container, m_habitId, reminderId, timeText),
           QStringLiteral("removeHabitReminderAction"));
}

void HabitDetailModel::setHistoryWidth(double width)
{
    // changed() makes QML read every notifying property again, the history grid included, so
    // writing the same width again must stay silent.
    if (qFuzzyCompare(width, m_historyWidth))
        return;
    m_historyWidth = width;
    emit changed();
}

QString HabitDetailModel::historyState() const
{
    if (m_historyLoaded)
        return QStringLiteral("data");
    return m_historyFailed ? QStringLiteral("error") : QStringLiteral("loading");
}

QVariantList HabitDetailModel::historyWeeks() const
{
    QVariantList weeks;
    if (!m_habit || !m_historyLoaded)
        return weeks;
    // The grid is laid out anew on each read for the current width, which is why setHistoryWidth()
    // has nothing to do but store and announce it.
    for (const auto &column : habitHistoryGrid(m_summaries, m_habit->periodTarget, m_today, m_historyWidth)) {
        QVariantList cells;
        for (const HabitHistoryCell &cell : column)
            cells << QVariantMap{
                {QStringLiteral("key"), QStringLiteral("history-") + cell.date.toString(Qt::ISODate)},
                {QStringLiteral("step"), cell.step},
                {QStringLiteral("isToday"), cell.isToday},
                {QStringLiteral("future"), cell.future},
                {QStringLiteral("tooltip"), cell.tooltip}};
        // The QVariant wrapper keeps each week as one entry. Without it, << would join the two
        // lists, and two weeks would come out as 14 cells instead of 2 lists of 7.
        weeks << QVariant(cells);
    }
    return weeks;
}

QColor HabitDetailModel::sageStep(int step, bool dark) const
{
    // Lightest to the complete day's; on a dark background the scale climbs towards a light sage.
    static const std::array<QColor, 4> light{QColor(0xDCE6D5), QColor(0xB5CBA8), QColor(0x8CAA7C),
                                             QColor(0x5E7F4F)};
    static const std::array<QColor, 4> darkScale{QColor(0x2F3D2B), QColor(0x46603D), QColor(0x6A8B5B),
                                                 QColor(0x9DBE8C)};
    // Steps outside the scale take the nearest end: 0 and 1 both give index 0, the lightest of the
    // light palette, and 4 or more gives index 3.
    const int index = std::clamp(step, 1, 4) - 1;
    return dark ? darkScale[index] : light[index];
}

void HabitDetailModel::openMore(double x, double y)
{
    // runMore() calls showMenu without testing it, so a page that was given no menu stops here.
    if (m_habit && m_seams.screen.showMenu)
        detach(runMore(this, &m_container, *m_habit, QPointF(x, y)), QStringLiteral("habitActionsMenu"));
}

QCoro::Task<> HabitDetailModel::runMore(QPointer<HabitDetailModel> self, ProviderContainer *container,
                                        Habit habit, QPointF at)
{
    QList<ChoiceMenuItem> entries;
    if (habitHasTodayValue(habit))
        entries << ChoiceMenuItem{QStringLiteral("resetToday"), QStringLiteral("Reset today")};
    entries << (habit.archivedAt ? ChoiceMenuItem{QStringLiteral("unarchive"), QStringLiteral("Unarchive")}
                                 : ChoiceMenuItem{QStringLiteral("archive"), QStringLiteral("Archive")});
    ChoiceMenuItem remove{QStringLiteral("delete"), QStringLiteral("Delete")};
    remove.destructive = true;
    entries << remove;
    const std::optional<QString> choice = co_await self->m_seams.screen.showMenu(at, std::move(entries));
    // The page may have closed while the menu was open, or the menu was left without a choice.
    if (!self || !choice)
        co_return;
    // The reset uses the habit as it was when the menu opened, while the other two go back through
    // the model and its current habit. "archive" and "unarchive" share the last branch because
    // toggleArchived() picks the direction from archivedAt.
    if (*choice == u"resetToday")
        co_await resetTodayAction(container, std::move(habit));
    else if (*choice == u"delete")
        self->deleteHabit();
    else
        self->toggleArchived();
}

QString HabitDetailModel::currentStreakText() const
{
    return m_habit ? streakText(m_habit->currentStreak.value_or(0), habitPeriodWord(*m_habit)) : QString();
}

QString HabitDetailModel::longestStreakText() const
{
    return m_habit ? streakText(m_habit->longestStreak.value_or(0), habitPeriodWord(*m_habit)) : QString();
}

bool HabitDetailModel::showsStrip() const
{
    return m_habit && !habitIsLimit(*m_habit);
}

const std::vector<HabitStripDay> &HabitDetailModel::stripDays() const
{
    // rebuild() refills this vector in place, so the reference lasts as long as the model, but
    // references to single days do not survive a rebuild.
    return *m_days;
}

QVariantList HabitDetailModel::days() const
{
    // Starts on Monday to match QDate::dayOfWeek(), which counts from 1: Thursday is 4 and takes
    // index 3, "T". The strip's dates must be valid, since an invalid one answers 0.
    static const std::array<const char *, 7> letters{"M", "T", "W", "T", "F", "S", "S"};
    QVariantList list;
    if (!m_habit)
        return list;
    for (const HabitStripDay &day : *m_days) {
        list << QVariantMap{
            {QStringLiteral("key"), habitDayCellKey(day.date)},
            {QStringLiteral("letter"), QString::fromLatin1(letters[day.date.dayOfWeek() - 1])},
            {QStringLiteral("label"), habitDayCellLabel(day)},
            {QStringLiteral("isToday"), day.isToday},
            {QStringLiteral("done"), day.done},
            {QStringLiteral("skipped"), day.skipped},
            {QStringLiteral("value"), day.value},
            {QStringLiteral("fillOpacity"), habitDayFillOpacity(day.value, m_habit->periodTarget)},
            {QStringLiteral("beforeCreation"), day.beforeCreation},
            {QStringLiteral("notScheduled"), day.notScheduled},
            {QStringLiteral("inFlight"), m_inFlight.contains(day.date)},
        };
    }
    return list;
}

QString HabitDetailModel::label(const QString &key) const
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("back"), QStringLiteral("Back")},
        {QStringLiteral("edit"), QStringLiteral("Edit")},
        {QStringLiteral("editHint"), QStringLiteral("Edit habit")},
        {QStringLiteral("more"), QStringLiteral("More")},
        {QStringLiteral("moreHint"), QStringLiteral("More habit actions")},
        {QStringLiteral("reminders"), QStringLiteral("Reminders")},
        {QStringLiteral("addReminder"), QStringLiteral("Add reminder")},
        {QStringLiteral("checkinsHeading"), QStringLiteral("Check-ins")},
        {QStringLiteral("noCheckins"), QStringLiteral("No check-ins yet")},
        {QStringLiteral("undoCheckin"), QStringLiteral("Undo this check-in")},
        {QStringLiteral("logAmount"), QStringLiteral("Log amount…")},
        {QStringLiteral("skipToday"), QStringLiteral("Skip today")},
        {QStringLiteral("undoSkip"), QStringLiteral("Undo skip")},
        {QStringLiteral("amount"), QStringLiteral("Amount")},
        {QStringLiteral("cancel"), QStringLiteral("Cancel")},
        {QStringLiteral("log"), QStringLiteral("Log")},
        {QStringLiteral("resetToday"), QStringLiteral("Reset today")},
        {QStringLiteral("archive"), QStringLiteral("Archive")},
        {QStringLiteral("unarchive"), QStringLiteral("Unarchive")},
        {QStringLiteral("delete"), QStringLiteral("Delete")},
        {QStringLiteral("activity"), QStringLiteral("Activity")},
        {QStringLiteral("current"), QStringLiteral("Current streak")},
        {QStringLiteral("longest"), QStringLiteral("Longest streak")},
        {QStringLiteral("missingTitle"), QStringLiteral("Habit not found")},
        {QStringLiteral("missingMessage"), QStringLiteral("This habit may have been deleted")},
        {QStringLiteral("retry"), QStringLiteral("Retry")},
    };
    // An unknown key gives an empty string.
    return labels.value(key);
}

void HabitDetailModel::tapRing()
{
    if (m_habit)
        tapHabitRing(m_container, *m_habit);
}

void HabitDetailModel::resetToday()
{
    if (m_habit)
        resetHabitToday(m_container, *m_habit);
}

void HabitDetailModel::openRingMenu(double x, double y)
{
    if (m_habit)
        openHabitRingMenu(m_container, m_seams.screen, *m_habit, QPointF(x, y));
}

void HabitDetailModel::tapDay(int index)
{
    // The index comes from the strip QML last drew, and the list may have been emptied since; with
    // seven days 0 to 6 are accepted.
    if (!m_habit || index < 0 || index >= int(m_days->size()))
        return;
    // A copy, because a rebuild overwrites the vector that this element lives in.
    const HabitStripDay day = (*m_days)[index];
    // A day whose change is still running takes no second tap, which would be judged by the same
    // old value; the other days stay open to taps.
    if (day.beforeCreation || m_inFlight.contains(day.date))
        return;
    const HabitDayTap tap = habitDayTap(*m_habit, day);
    if (tap.completionSound)
        playHabitCompletion(m_container);
    // Marked before runDay() starts, because a run that ended without suspending would remove the
    // mark before it was set and the day would stay blocked.
    m_inFlight.insert(day.date);
    emit changed();
    detach(runDay(this, &m_container, *m_habit, day.date, tap.kind == HabitDayTap::Kind::clear, tap.amount),
           QStringLiteral("HabitWeekStrip"));
}

QCoro::Task<> HabitDetailModel::runDay(QPointer<HabitDetailModel> self, ProviderContainer *container,
                                       Habit habit, QDate day, bool clear, std::optional<double> amount)
{
    // `amount` counts for a check-in alone; clearing a day ignores it.
    if (clear)
        co_await clearDayAction(container, std::move(habit), day);
    else
        co_await checkInAction(container, std::move(habit), amount, day);
    if (!self)
        co_return;
    self->m_inFlight.remove(day);
    emit self->changed();
}

void HabitDetailModel::edit()
{
    if (m_habit)
        detach(runEdit(m_seams, *m_habit), QStringLiteral("openHabitEditor"));
}

// Needs no model pointer, as nothing follows the editor; the copied seams keep the opening
// function alive while it runs.
QCoro::Task<> HabitDetailModel::runEdit(HabitDetailSeams seams, Habit habit)
{
    if (seams.screen.openEditor)
        co_await seams.screen.openEditor(std::move(habit));
}

void HabitDetailModel::toggleArchived()
{
    if (!m_habit)
        return;
    // Restoring leaves the page open, so it needs no follow-up; archiving goes through
    // runArchive(), which leaves the page.
    if (m_habit->archivedAt)
        detach(restoreHabitAction(&m_container, *m_habit), QStringLiteral("restoreHabitAction"));
    else
        detach(runArchive(this, &m_container, *m_habit), QStringLiteral("archiveHabitAction"));
}

QCoro::Task<> HabitDetailModel::runArchive(QPointer<HabitDetailModel> self, ProviderContainer *container,
                                           Habit habit)
{
    const bool archived = co_await archiveHabitAction(container, std::move(habit));
    // Leaves the page only if the habit was in fact archived. `self` is tested before m_seams is
    // reached through it.
    if (archived && self && self->m_seams.back)
        self->m_seams.back();
}

void HabitDetailModel::deleteHabit()
{
    if (m_habit)
        detach(runDelete(this, &m_container, m_seams, *m_habit), QStringLiteral("confirmDeleteHabit"));
}

QCoro::Task<> HabitDetailModel::runDelete(QPointer<HabitDetailModel> self, ProviderContainer *container,
                                          HabitDetailSeams seams, Habit habit)
{
    // Without a way to ask, nothing is deleted.
    if (!seams.confirm)
        co_return;
    const bool confirmed = co_await seams.confirm(
        QStringLiteral("Delete habit?"),
        QStringLiteral("This permanently removes the habit and all its check-in history."),
        QStringLiteral("Delete"));
    // Closing the page during the question calls the deletion off, even if it is then confirmed.
    if (!confirmed || !self)
        co_return;
    // Starts as false, so the page stays open unless deleteInto() reports success.
    auto deleted = std::make_shared<bool>(false);
    const QString id = habit.id;
    // The id goes with pendingDeleteIdsProvider, the same set rebuild() looks into to show
    // "deleting" once the habit has left the list. The callback captures by value, as it must not
    // depend on this frame's locals.
    co_await runWhilePending(container, pendingDeleteIdsProvider, id,
                             [container, habit, deleted] { return deleteInto(container, habit, deleted); });
    if (*deleted && self && seams.back)
        seams.back();
}

void HabitDetailModel::retry()
{
    // Fetches the fallback copy again and leaves the habit list alone; the watch set in the
    // constructor brings the answer to rebuild().
    m_container.invalidate(habitDetailFallbackProvider(m_habitId));
}

void HabitDetailModel::back()
{
    if (m_seams.back)
        m_seams.back();
}

} // namespace quellory
