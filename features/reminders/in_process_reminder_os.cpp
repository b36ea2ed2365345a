/*
 * Shows reminders from inside the running program, using a single timer. schedule() puts a
 * reminder in m_pending; onTick() copies what has come due to m_due and starts show(), which asks
 * confirm(), consults the shared history, records the showing in m_shown and then calls the show
 * callback. A reminder must still be in m_due once its confirmation ends, so erasing it there is
 * how a cancellation or dismissal calls back one that is under way. After a change to m_pending
 * the timer has to be set again through scheduleTick(), or it keeps the old due time.
 */
#include "features/reminders/in_process_reminder_os.h"

#include "features/reminders/reminder_failure_reporter.h"
#include "platform/async/detach.h"
#include "platform/async/shared_future.h"
#include "platform/log/log.h"

#include <QDateTime>

namespace quellory {

namespace {

Duration distance(const DateTime &a, const DateTime &b)
{
    const Duration d = a - b;
    return d < Duration::zero() ? -d : d;
}

QString historyKey(const QString &kindWord, const QString &key)
{
    return kindWord + u':' + key;
}

QString kindWordOf(const ScheduledReminder &reminder)
{
    return reminderKindWord(reminder.kind().value_or(ReminderKind::task));
}

} // namespace

bool ShownReminderHistory::add(const QString &kindWord, const QString &key, const DateTime &fireAt)
{
    prune();
    if (findNear(kindWord, key, fireAt))
        return false;
    m_showings[historyKey(kindWord, key)].push_back(Showing{fireAt.toUtc(), m_clock.now()});
    return true;
}

std::optional<DateTime> ShownReminderHistory::findNear(const QString &kindWord, const QString &key,
                                                       const DateTime &fireAt) const
{
    const auto found = m_showings.find(historyKey(kindWord, key));
    if (found == m_showings.end())
        return std::nullopt;
    for (const Showing &showing : found->second) {
        // Strictly under 60 s: next to a showing for 09:00:00, a fire time of 09:00:59 matches and
        // 09:01:00 does not.
        if (distance(showing.fireAt, fireAt) < kNear)
            return showing.fireAt;
    }
    return std::nullopt;
}

void ShownReminderHistory::prune()
{
    const TimePoint now = m_clock.now();
    for (auto it = m_showings.begin(); it != m_showings.end();) {
        // Age counts from the moment of showing, not from the fire time, so a reminder shown four
        // minutes late is still remembered for a full hour.
        std::erase_if(it->second, [now](const Showing &showing) { return now - showing.shownAt > kWindow; });
        it = it->second.empty() ? m_showings.erase(it) : std::next(it);
    }
}

InProcessReminderOs::InProcessReminderOs(Scheduler &scheduler, ShownReminderHistory &history,
                                         ReminderFailureReporter &reporter, Callbacks callbacks)
    : m_scheduler(scheduler), m_history(history), m_reporter(reporter), m_callbacks(std::move(callbacks))
{
}

InProcessReminderOs::~InProcessReminderOs() = default;

DateTime InProcessReminderOs::now() const
{
    return DateTime::now(m_scheduler.clock());
}

QCoro::Task<bool> InProcessReminderOs::schedule(ScheduledReminder reminder)
{
    if (m_stopped || !reminder.fireAt.isAfter(now()))
        co_return false;
    const qint64 id = reminder.id;
    const DateTime fireAt = reminder.fireAt;
    m_pending.insert_or_assign(id, Due{fireAt, std::move(reminder)});
    scheduleTick();
    co_return true;
}

QCoro::Task<> InProcessReminderOs::cancel(qint64 id)
{
    m_pending.erase(id);
    // Withdraws a reminder still waiting for its confirmation; a notification already recorded in
    // m_shown is not dismissed.
    m_due.erase(id);
    scheduleTick();
    co_return;
}

QCoro::Task<QList<qint64>> InProcessReminderOs::pendingIds()
{
    QList<qint64> ids;
    for (const auto &entry : m_pending)
        ids.append(entry.first);
    co_return ids;
}

QString InProcessReminderOs::zoneName() const
{
    return QString::fromUtf8(m_callbacks.zone().id());
}

QCoro::Task<> InProcessReminderOs::cancelAll()
{
    m_pending.clear();
    m_due.clear();
    scheduleTick();
    m_shown.clear();
    co_return;
}

// Ends this backend for good: m_stopped makes later schedule() calls return false, and emptying
// m_due stops reminders that still await confirmation.
void InProcessReminderOs::dispose()
{
    m_stopped = true;
    m_pending.clear();
    m_due.clear();
    m_timer.cancel();
}

bool InProcessReminderOs::anyShownEvent() const
{
    return std::ranges::any_of(
        m_shown, [](const auto &entry) { return entry.second.reminder.kind() == ReminderKind::event; });
}

void InProcessReminderOs::scheduleTick()
{
    m_timer.cancel();
    if (m_pending.empty())
        return;
    DateTime earliest = m_pending.begin()->second.fireAt;
    for (const auto &entry : m_pending) {
        if (entry.second.fireAt.isBefore(earliest))
            earliest = entry.second.fireAt;
    }
    // A reminder three hours away gives a 60 s wait, after which onTick() finds nothing due and
    // sets the timer again; one 10 s away gives 10 s, and an overdue one gives zero.
    const Duration delay = std::clamp(earliest - now(), Duration::zero(), kMaxWait);
    m_timer = m_scheduler.singleShot(delay, [this] { onTick(); });
}

void InProcessReminderOs::onTick()
{
    const DateTime current = now();
    // Due entries are copied out first because the loop below inserts into and erases from
    // m_pending, which must not happen while iterating over it.
    std::vector<Due> collected;
    for (const auto &entry : m_pending) {
        if (!entry.second.fireAt.isAfter(current))
            collected.push_back(entry.second);
    }
    for (Due &due : collected) {
        const qint64 id = due.reminder.id;
        // Only Due::fireAt moves on to the next repetition. The reminder inside keeps the fire
        // time it was scheduled with, which is why show() takes the time of this showing
        // separately.
        if (due.reminder.repeat)
            m_pending.insert_or_assign(
                id, Due{nextOccurrence(due.fireAt, current, *due.reminder.repeat, m_callbacks.zone()), due.reminder});
        else
            m_pending.erase(id);
        // The repetition has already moved on here, so lateness costs one showing only: a daily
        // 09:00 reminder noticed at 09:06 is skipped today and waits for tomorrow.
        if (current - due.fireAt <= kLateLimit) {
            m_due.insert_or_assign(id, due);
            detach(show(due.reminder, due.fireAt), QStringLiteral("InProcessReminderOs"));
        }
    }
    scheduleTick();
}

DateTime InProcessReminderOs::nextOccurrence(const DateTime &fireAt, const DateTime &now, ReminderRepeat repeat,
                                             const QTimeZone &zone)
{
    const QDateTime zoned = fireAt.toQDateTime().toTimeZone(zone);
    const QDate date = zoned.date();
    const QTime time = zoned.time();
    for (int n = 1;; ++n) {
        QDate candidate;
        switch (repeat) {
        case ReminderRepeat::daily:
            candidate = date.addDays(n);
            break;
        case ReminderRepeat::weekly:
            candidate = date.addDays(7 * n);
            break;
        case ReminderRepeat::monthly:
            // Counting from the first of the month lets a missing day spill over, which the check
            // below detects. From 31 January, n = 1 gives 1 February plus 30 days, a date in
            // March, and is skipped; n = 2 gives 31 March. Yearly repeats of 29 February wait for
            // a leap year in the same way.
            candidate = QDate(date.year(), date.month(), 1).addMonths(n).addDays(date.day() - 1);
            break;
        case ReminderRepeat::yearly:
            candidate = QDate(date.year() + n, date.month(), 1).addDays(date.day() - 1);
            break;
        }
        const bool byMonth = repeat == ReminderRepeat::monthly || repeat == ReminderRepeat::yearly;
        if (byMonth && candidate.day() != date.day())
            continue;
        const DateTime next = wallClockInstant(candidate, time, zone);
        if (next.isAfter(now))
            return next;
    }
}

// Only an explicit no holds a reminder back: other kinds, a missing callback, a failed check, no
// decision and no answer within 5 s all give true.
QCoro::Task<bool> InProcessReminderOs::confirm(ScheduledReminder reminder, DateTime fireAt)
{
    const auto kind = reminder.kind();
    if (kind != ReminderKind::task && kind != ReminderKind::snooze)
        co_return true;
    if (!m_callbacks.confirm)
        co_return true;
    // The time limit and settleConfirm() race to complete this, so both test isCompleted() first;
    // the later one does nothing.
    Completer<std::optional<bool>> answer;
    Timer limit = m_scheduler.singleShot(kConfirmWait, [answer]() mutable {
        if (!answer.isCompleted())
            answer.complete(std::nullopt);
    });
    detach(settleConfirm(m_callbacks.confirm, reminder, fireAt, answer), QStringLiteral("InProcessReminderOs"));
    const std::optional<bool> decided = co_await answer.future();
    co_return decided.value_or(true);
}

// Static, with its arguments taken by value, because the check may outlast both the time limit and
// the object that started it.
QCoro::Task<> InProcessReminderOs::settleConfirm(ConfirmCallback confirm, ScheduledReminder reminder,
                                                 DateTime fireAt, Completer<std::optional<bool>> answer)
{
    std::optional<bool> decided;
    try {
        decided = co_await confirm(reminder, fireAt);
    } catch (...) {
        logLine(QStringLiteral("[InProcessReminderOs] check failed for ") + QString::number(reminder.id) +
                QStringLiteral(": ") + reminderErrorText(std::current_exception()));
    }
    if (!answer.isCompleted())
        answer.complete(decided);
}

QCoro::Task<> InProcessReminderOs::show(ScheduledReminder reminder, DateTime fireAt)
{
    const auto alive = m_alive.token();
    const bool wanted = co_await confirm(reminder, fireAt);
    if (!alive)
        co_return;
    // The erase comes first in the condition so that a refused reminder leaves m_due too.
    if (m_due.erase(reminder.id) == 0 || !wanted)
        co_return;
    const QString word = kindWordOf(reminder);
    if (!m_history.add(word, reminder.key, fireAt)) {
        // A showing near this time is already remembered. Its fire time is recorded instead of
        // this one, because the notification id is computed from a reminder carrying that time and
        // dismissShown() needs the matching id.
        recordShown(reminder, m_history.findNear(word, reminder.key, fireAt).value_or(fireAt));
        co_return;
    }
    ScheduledReminder shownReminder = reminder;
    shownReminder.fireAt = fireAt;
    const qint64 shownId = shownNotificationId(shownReminderKey(shownReminder));
    // Recorded before the callback is awaited, so that a dismissShown() arriving meanwhile finds
    // the entry.
    recordShown(reminder, fireAt);
    try {
        co_await m_callbacks.show(shownId, shownReminder);
    } catch (...) {
        if (alive)
            m_reporter.report(QStringLiteral("show in-process reminder"), std::current_exception());
        co_return;
    }
    if (!alive)
        co_return;
    // If the record vanished while the callback ran, the showing was withdrawn, perhaps before the
    // notification was up, so it is dismissed here once more.
    const auto entry = m_shown.find(reminder.id);
    if (entry != m_shown.end() && entry->second.shownIds.contains(shownId))
        co_return;
    try {
        co_await m_callbacks.dismiss(shownId);
    } catch (...) {
        logLine(QStringLiteral("[InProcessReminderOs] failed to dismiss ") + QString::number(reminder.id) +
                QStringLiteral(": ") + reminderErrorText(std::current_exception()));
    }
}

void InProcessReminderOs::recordShown(const ScheduledReminder &reminder, const DateTime &fireAt)
{
    // Old showings are dropped whenever a new one is recorded; no timer does it.
    const DateTime cutoff = now().subtract(kShownMemory);
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        std::erase_if(it->second.shownIds, [&cutoff](const auto &shown) { return shown.second.isBefore(cutoff); });
        it = it->second.shownIds.empty() ? m_shown.erase(it) : std::next(it);
    }
    ScheduledReminder atFire = reminder;
    atFire.fireAt = fireAt;
    Shown &shown = m_shown[reminder.id];
    shown.reminder = reminder;
    shown.shownIds[shownNotificationId(shownReminderKey(atFire))] = fireAt;
}

QCoro::Task<> InProcessReminderOs::dismissShown(std::set<ReminderKind> kinds, std::optional<QString> key,
                                                ShownKeepTest keep)
{
    const auto matches = [&](const ScheduledReminder &reminder, const DateTime &fireAt) {
        const auto kind = reminder.kind();
        // A reminder without a kind never matches, a missing key matches any key, and without a
        // keep test nothing is spared.
        return kind && kinds.contains(*kind) && (!key || *key == reminder.key) && !(keep && keep(reminder, fireAt));
    };
    std::erase_if(m_due, [&](const auto &entry) { return matches(entry.second.reminder, entry.second.fireAt); });
    // The ids are gathered before the first dismissal because m_shown can change while one is
    // awaited, which could invalidate an iterator into it.
    std::vector<std::pair<qint64, qint64>> withdrawn;
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        std::erase_if(it->second.shownIds, [&](const auto &shown) {
            if (!matches(it->second.reminder, shown.second))
                return false;
            withdrawn.emplace_back(it->first, shown.first);
            return true;
        });
        it = it->second.shownIds.empty() ? m_shown.erase(it) : std::next(it);
    }
    for (const auto &[reminderId, shownId] : withdrawn) {
        try {
            co_await m_callbacks.dismiss(shownId);
        } catch (...) {
            logLine(QStringLiteral("[InProcessReminderOs] failed to dismiss ") + QString::number(reminderId) +
                    QStringLiteral(": ") + reminderErrorText(std::current_exception()));
        }
    }
}

} // namespace quellory
