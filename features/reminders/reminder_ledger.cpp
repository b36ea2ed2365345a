/*
 * Keeps a saved record of the reminders given to the backend, so that a reconcile cancels and
 * schedules only what differs. Operations that need the ledger wrap a body in run(), which queues
 * it; runNow() executes it, saves the entries if m_dirty is set and reports what noteFailure()
 * gathered. A body calls ensureLoaded(), directly or through syncWithBackend(), before it changes
 * m_entries. The private state has no lock and relies on bodies running one at a time on m_chain.
 * The text slots hold the saved record, either in memory or in the preferences.
 */
#include "features/reminders/reminder_ledger.h"

#include "core/session/local_preferences.h"
#include "features/reminders/reminder_failure_reporter.h"
#include "platform/json/json.h"
#include "platform/json/json_read.h"
#include "platform/log/log.h"

#include <QVariant>

#include <stdexcept>

namespace quellory {

// The reload flag has no effect, as m_text is the only copy.
QCoro::Task<std::optional<QString>> MemoryTextSlot::read(bool)
{
    // A copy: QCoro moves from what it is given.
    std::optional<QString> text = m_text;
    co_return text;
}

QCoro::Task<> MemoryTextSlot::write(QString text)
{
    m_text = std::move(text);
    co_return;
}

// m_preferences is called anew for each read and write, so the store may be missing at one call
// and present at the next.
PrefsTextSlot::PrefsTextSlot(Store preferences, QString key)
    : m_preferences(std::move(preferences)), m_key(std::move(key))
{
}

QCoro::Task<std::optional<QString>> PrefsTextSlot::read(bool)
{
    // The preference store of this process is the only writer, so a reload reads the same values.
    const auto store = m_preferences ? m_preferences() : nullptr;
    if (!store)
        co_return std::nullopt;
    const auto value = co_await store->get(m_key);
    // An absent or invalid value reads as nothing stored, which ensureLoaded() answers by
    // cancelling all reminders and starting an empty ledger.
    if (!value || !value->isValid())
        co_return std::nullopt;
    co_return value->toString();
}

QCoro::Task<> PrefsTextSlot::write(QString text)
{
    const auto store = m_preferences ? m_preferences() : nullptr;
    // A missing store and a failing set() both leave this false and end in the same exception,
    // which persist() needs in order to keep m_dirty set.
    bool saved = false;
    if (store) {
        try {
            co_await store->set(m_key, QVariant(text));
            saved = true;
        } catch (...) {
        }
    }
    if (!saved)
        throw std::runtime_error(("preferences refused to save " + m_key).toStdString());
}

// Members are read back by position: lookUpRecorded() takes 0 and 1, repeatOfSignature() takes 3.
// A change of order or text makes stored signatures differ, and the next reconcile then replaces
// the reminders concerned. The zone name is included so that a move to another zone has that
// effect too.
QString reminderSignature(const ScheduledReminder &reminder, const QString &zoneName)
{
    Json signature = Json::array();
    signature.push_back(toJson(reminder.title));
    signature.push_back(toJson(reminder.body));
    signature.push_back(toJson(reminderFireText(reminder.fireAt)));
    signature.push_back(reminder.repeat ? toJson(reminderRepeatWord(*reminder.repeat)) : Json());
    signature.push_back(toJson(zoneName));
    return dumpJsonString(signature);
}

namespace {

// The stored entry has no member of its own for the repeat, so it is recovered from the signature.
// A null at position 3 means no repeat.
std::optional<ReminderRepeat> repeatOfSignature(const QString &signature)
{
    const Json decoded = parseJson(signature);
    if (!decoded.is_array() || decoded.size() < 4 || !decoded[3].is_string())
        return std::nullopt;
    return reminderRepeatOfWord(jsonString(decoded[3]));
}

// Empty, non-numeric and overflowing names all clear ok. The exception makes parseReminderLedger()
// discard the whole text, whereas a malformed value costs only its own entry.
qint64 memberId(const std::string &name)
{
    bool ok = false;
    const qint64 id = QString::fromStdString(name).toLongLong(&ok);
    if (!ok)
        throw std::runtime_error("member name " + name + " is not an integer");
    return id;
}

} // namespace

std::map<qint64, LedgerEntry> parseReminderLedger(const QString &text)
{
    std::map<qint64, LedgerEntry> entries;
    try {
        const Json object = parseJson(text);
        if (!object.is_object())
            throw std::runtime_error("the stored ledger is not a JSON object");
        for (const auto &[name, value] : object.items()) {
            if (!value.is_array() || value.size() != 3 || !value[0].is_string() || !value[1].is_string() ||
                !value[2].is_string())
                continue;
            const qint64 id = memberId(name);
            const QString signature = jsonString(value[1]);
            const DateTime fireAt = DateTime::parse(jsonString(value[2]));
            entries[id] = LedgerEntry{jsonString(value[0]), signature, fireAt, repeatOfSignature(signature)};
        }
        // Derived from the sizes: an object with members 7 and 8, where the value of 8 is not an
        // array, gives 2 - 1 = 1 skipped. Names such as 7 and 07 share one id and would also count
        // as one skipped.
        const auto skipped = object.size() - entries.size();
        if (skipped > 0)
            logLine(QStringLiteral("[ReminderLedger] skipped ") + QString::number(skipped) +
                    QStringLiteral(" unreadable entries"));
    } catch (const std::exception &e) {
        // The caller gets an empty map and no error. Reminders still pending then have no entry,
        // so reconcileBody() replaces the wanted ones.
        logLine(QStringLiteral("[ReminderLedger] discarding unreadable ledger: ") + QString::fromUtf8(e.what()));
        entries.clear();
    }
    return entries;
}

// Must stay in step with parseReminderLedger(): the decimal id names an array of key, signature
// and fire text. The signature is itself JSON text, stored here as a plain string.
QString storedReminderLedger(const std::map<qint64, LedgerEntry> &entries)
{
    Json object = Json::object();
    for (const auto &[id, entry] : entries) {
        Json value = Json::array();
        value.push_back(toJson(entry.key));
        value.push_back(toJson(entry.signature));
        value.push_back(toJson(reminderFireText(entry.fireAt)));
        object[std::to_string(id)] = std::move(value);
    }
    return dumpJsonString(object);
}

ReminderLedger::ReminderLedger(std::shared_ptr<ReminderBackend> backend, std::shared_ptr<TextSlot> slot,
                               ReminderFailureReporter &reporter)
    : m_backend(std::move(backend)), m_slot(std::move(slot)), m_reporter(reporter)
{
}

ReminderLedger::~ReminderLedger() = default;

// A body must use the private helpers and not another public operation that queues, which would
// wait behind the very body awaiting it.
QCoro::Task<> ReminderLedger::run(QString label, Body body, Guard guard)
{
    // runNow() takes its arguments by value, so its coroutine frame keeps them alive across
    // suspensions.
    co_await m_chain.enqueue([this, label, body, guard] { return runNow(label, body, guard); });
}

QCoro::Task<> ReminderLedger::runNow(QString label, Body body, Guard guard)
{
    try {
        if (guard)
            co_await guardedPass(body, guard);
        else
            co_await body();
    } catch (...) {
        noteFailure(std::current_exception());
    }
    // Runs after a failed body too, since entries may have changed before the exception. It comes
    // before the report so that a failed save is counted: three failed cancels and a failed write
    // give one report with 4 failures and the first error.
    co_await persist();
    if (m_failure) {
        m_reporter.report(label, m_failure->first, m_failure->count);
        m_failure.reset();
    }
}

QCoro::Task<> ReminderLedger::guardedPass(Body body, Guard guard)
{
    if (!co_await guard())
        co_return;
    // While this list exists, scheduleOne() adds each id it schedules, which tells the code below
    // what to take back.
    m_passList.emplace();
    std::exception_ptr failure;
    try {
        co_await body();
    } catch (...) {
        // Held rather than passed straight on, so that m_passList is reset on this path too and
        // later passes do not add to it.
        failure = std::current_exception();
    }
    const std::vector<qint64> scheduled = std::move(*m_passList);
    m_passList.reset();
    if (failure)
        std::rethrow_exception(failure);
    // Saved before the guard is asked again, so the stored ledger already names the new reminders
    // while that answer is awaited.
    co_await persist();
    if (co_await guard())
        co_return;
    // The guard now refuses, so the ids scheduled in this pass are cancelled, each in its own try
    // so that one failure does not stop the rest. The whole ledger is then emptied, and m_dirty
    // lets runNow() store the empty form.
    for (const qint64 id : scheduled) {
        try {
            co_await m_backend->cancel(id);
        } catch (...) {
            noteFailure(std::current_exception());
        }
    }
    m_entries.clear();
    m_recordedIds.clear();
    m_dirty = true;
}

// Keeps the first error and counts the rest until runNow() reports them. Alarm refusals are logged
// but do not enter the count.
void ReminderLedger::noteFailure(std::exception_ptr error)
{
    if (isExactAlarmRefusal(error)) {
        logLine(QStringLiteral("[ReminderLedger] ") + reminderErrorText(error));
        return;
    }
    if (!m_failure)
        m_failure = PendingFailure{1, error};
    else
        ++m_failure->count;
}

// m_recordedIds mirrors the keys of m_entries for recordedIds(); code that adds or removes entries
// must update both.
void ReminderLedger::syncRecordedIds()
{
    m_recordedIds.clear();
    for (const auto &entry : m_entries)
        m_recordedIds.insert(entry.first);
}

QCoro::Task<> ReminderLedger::ensureLoaded(bool reload)
{
    if (m_loaded)
        co_return;
    const std::optional<QString> stored = co_await m_slot->read(reload);
    if (!stored) {
        // With no stored text, pending reminders cannot be matched to entries, so they are all
        // cancelled. m_dirty gets an empty ledger written, and once that succeeds a later load
        // finds text and does not cancel again.
        co_await m_backend->cancelAll();
        m_dirty = true;
    } else {
        for (auto &[id, entry] : parseReminderLedger(*stored))
            m_entries[id] = std::move(entry);
        syncRecordedIds();
    }
    // Set last: if the read or the cancel throws, the next operation tries the load again.
    m_loaded = true;
}

QCoro::Task<> ReminderLedger::persist()
{
    if (!m_dirty)
        co_return;
    try {
        co_await m_slot->write(storedReminderLedger(m_entries));
        // Cleared only after a successful write, so a failed one is retried at the end of the next
        // operation.
        m_dirty = false;
    } catch (...) {
        noteFailure(std::current_exception());
    }
}

// The backend's list wins over the ledger. Pending ids 5, 5 and 9 return {5: 2, 9: 1}, and an
// entry for 7 is dropped because it is no longer pending.
QCoro::Task<std::map<qint64, int>> ReminderLedger::syncWithBackend()
{
    co_await ensureLoaded();
    std::map<qint64, int> counts;
    for (const qint64 id : co_await m_backend->pendingIds())
        ++counts[id];
    const auto removed = std::erase_if(m_entries, [&counts](const auto &entry) { return !counts.contains(entry.first); });
    if (removed > 0)
        m_dirty = true;
    syncRecordedIds();
    co_return counts;
}

// Cancels once per pending copy; a count of 0 makes no backend call but still removes the entry.
// On failure the entry stays and false tells the caller not to schedule, which could leave two
// copies.
QCoro::Task<bool> ReminderLedger::cancelId(qint64 id, int count)
{
    try {
        for (int i = 0; i < count; ++i)
            co_await m_backend->cancel(id);
    } catch (...) {
        noteFailure(std::current_exception());
        co_return false;
    }
    if (m_entries.erase(id) > 0)
        m_dirty = true;
    m_recordedIds.erase(id);
    co_return true;
}

QCoro::Task<> ReminderLedger::scheduleOne(ScheduledReminder reminder, QString signature)
{
    bool scheduled = false;
    try {
        scheduled = co_await m_backend->schedule(reminder);
    } catch (...) {
        noteFailure(std::current_exception());
        co_return;
    }
    // A refusal without an exception is not counted as a failure. No entry is written, so a later
    // reconcile tries again.
    if (!scheduled)
        co_return;
    if (m_passList)
        m_passList->push_back(reminder.id);
    m_entries[reminder.id] = LedgerEntry{reminder.key, signature, reminder.fireAt, reminder.repeat};
    m_recordedIds.insert(reminder.id);
    m_dirty = true;
}

QCoro::Task<> ReminderLedger::reconcile(ReminderKind kind, std::vector<ScheduledReminder> wanted, Guard guard,
                                        StillCurrent stillCurrent)
{
    co_await run(
        QStringLiteral("reconcile ") + reminderKindName(kind),
        [this, kind, wanted, stillCurrent] { return reconcileBody(kind, wanted, stillCurrent); }, guard);
}

QCoro::Task<> ReminderLedger::reconcileBody(ReminderKind kind, std::vector<ScheduledReminder> wanted,
                                            StillCurrent stillCurrent)
{
    // An empty predicate counts as current. It is asked again before each cancel or replacement
    // because the session can end during any co_await.
    const auto current = [&stillCurrent] { return !stillCurrent || stillCurrent(); };
    if (!current())
        co_return;
    const std::map<qint64, int> counts = co_await syncWithBackend();
    const QString zone = m_backend->zoneName();
    // The pointers refer to the by-value parameter, which lives in the coroutine frame. emplace
    // keeps the first of several reminders with the same id, and the loop over wanted skips the
    // others by comparing addresses.
    std::map<qint64, const ScheduledReminder *> byId;
    for (const auto &reminder : wanted)
        byId.emplace(reminder.id, &reminder);
    // Walks the pending ids rather than m_entries, so reminders of this kind without an entry are
    // cancelled as well.
    for (const auto &[id, count] : counts) {
        if (reminderKindOfNotificationId(id) != kind || byId.contains(id))
            continue;
        if (!current())
            co_return;
        co_await cancelId(id, count);
    }
    for (const auto &reminder : wanted) {
        if (byId.at(reminder.id) != &reminder)
            continue;
        if (!current())
            co_return;
        const auto pending = counts.find(reminder.id);
        const int count = pending == counts.end() ? 0 : pending->second;
        const QString signature = reminderSignature(reminder, zone);
        const auto entry = m_entries.find(reminder.id);
        // Only a single pending copy with an equal signature is left alone. Two copies are both
        // cancelled and one is scheduled; with none pending, cancelId() makes no backend call and
        // the reminder is scheduled.
        if (count == 1 && entry != m_entries.end() && entry->second.signature == signature)
            continue;
        if (!co_await cancelId(reminder.id, count))
            continue;
        co_await scheduleOne(reminder, signature);
        // The session may have ended while the backend was scheduling, so the reminder just added
        // is taken back.
        if (!current()) {
            co_await cancelId(reminder.id, 1);
            co_return;
        }
    }
}

QCoro::Task<> ReminderLedger::reconcileOne(ReminderKind kind, QString key, std::vector<ScheduledReminder> wanted,
                                           Guard guard)
{
    co_await run(
        QStringLiteral("reconcile one ") + reminderKindName(kind),
        [this, kind, key, wanted] { return reconcileOneBody(kind, key, wanted); }, guard);
}

// Works from the ledger alone, without asking the backend for its pending list, and touches only
// entries with this kind and key or with a wanted id. If ids repeat in wanted, the last one
// counts.
QCoro::Task<> ReminderLedger::reconcileOneBody(ReminderKind kind, QString key, std::vector<ScheduledReminder> wanted)
{
    co_await ensureLoaded();
    const QString zone = m_backend->zoneName();
    std::map<qint64, ScheduledReminder> byId;
    for (const auto &reminder : wanted)
        byId.insert_or_assign(reminder.id, reminder);
    // Collected first because cancelId() erases from m_entries, which would invalidate the
    // iterator of the loop.
    std::vector<qint64> unwanted;
    for (const auto &[id, entry] : m_entries) {
        if (reminderKindOfNotificationId(id) == kind && entry.key == key && !byId.contains(id))
            unwanted.push_back(id);
    }
    for (const qint64 id : unwanted)
        co_await cancelId(id, 1);
    for (const auto &[id, reminder] : byId) {
        const QString signature = reminderSignature(reminder, zone);
        const auto entry = m_entries.find(id);
        if (entry != m_entries.end()) {
            if (entry->second.signature == signature)
                continue;
            if (!co_await cancelId(id, 1))
                continue;
        }
        co_await scheduleOne(reminder, signature);
    }
}

QCoro::Task<std::optional<RecordedReminder>> ReminderLedger::recorded(qint64 id)
{
    std::optional<RecordedReminder> answer;
    // The body writes into this frame's answer, which stays valid because run() is awaited before
    // it is read. An exception in the lookup leaves it empty.
    co_await run(QStringLiteral("recorded"), [this, id, &answer]() -> QCoro::Task<> {
        return lookUpRecorded(id, &answer);
    });
    co_return answer;
}

QCoro::Task<> ReminderLedger::lookUpRecorded(qint64 id, std::optional<RecordedReminder> *answer)
{
    std::map<qint64, LedgerEntry> entries;
    // Before the first load the slot is read directly and the result stays local, so a mere lookup
    // never triggers the cancelAll() in ensureLoaded().
    if (m_loaded) {
        entries = m_entries;
    } else if (const auto stored = co_await m_slot->read(true)) {
        entries = parseReminderLedger(*stored);
    }
    const auto found = entries.find(id);
    if (found == entries.end())
        co_return;
    const Json signature = parseJson(found->second.signature);
    // Title and body exist only inside the signature. The title must be a string and the body a
    // string or null; otherwise there is no answer.
    if (!signature.is_array() || signature.size() < 2 || !signature[0].is_string() ||
        !(signature[1].is_string() || signature[1].is_null()))
        co_return;
    RecordedReminder recorded{jsonString(signature[0]), std::nullopt, found->second.key};
    if (signature[1].is_string())
        recorded.body = jsonString(signature[1]);
    *answer = recorded;
}

QCoro::Task<> ReminderLedger::reload()
{
    co_await run(QStringLiteral("reload"), [this] { return reloadBody(); });
}

QCoro::Task<> ReminderLedger::reloadBody()
{
    // m_loaded must be false or ensureLoaded() would return at once. Clearing m_dirty drops
    // unsaved changes in favour of the stored text.
    m_entries.clear();
    m_recordedIds.clear();
    m_loaded = false;
    m_dirty = false;
    co_await ensureLoaded(true);
}

QCoro::Task<> ReminderLedger::cancelKind(ReminderKind kind)
{
    co_await run(QStringLiteral("cancel ") + reminderKindName(kind), [this, kind] { return cancelKindBody(kind); });
}

QCoro::Task<> ReminderLedger::cancelKindBody(ReminderKind kind)
{
    const std::map<qint64, int> counts = co_await syncWithBackend();
    for (const auto &[id, count] : counts) {
        if (reminderKindOfNotificationId(id) != kind)
            continue;
        try {
            for (int i = 0; i < count; ++i)
                co_await m_backend->cancel(id);
        } catch (...) {
            noteFailure(std::current_exception());
        }
    }
    // Entries go even if their cancel failed. An id still pending then has no entry, and the next
    // reconcileBody() for this kind cancels or replaces it.
    const auto removed =
        std::erase_if(m_entries, [kind](const auto &entry) { return reminderKindOfNotificationId(entry.first) == kind; });
    syncRecordedIds();
    if (removed > 0)
        m_dirty = true;
}

QCoro::Task<> ReminderLedger::dismissShown(std::set<ReminderKind> kinds, std::optional<QString> key,
                                           ShownKeepTest keep)
{
    // Concerns notifications already on screen, so the ledger is neither loaded nor changed.
    const auto backend = m_backend;
    co_await run(QStringLiteral("dismiss shown"),
                 [backend, kinds, key, keep] { return backend->dismissShown(kinds, key, keep); });
}

QCoro::Task<> ReminderLedger::clear()
{
    co_await run(QStringLiteral("clear"), [this] { return clearBody(); });
}

QCoro::Task<> ReminderLedger::clearBody()
{
    // Loading first sets m_loaded, so old entries cannot be read back by the next operation if
    // writing the empty ledger fails.
    co_await ensureLoaded();
    co_await m_backend->cancelAll();
    m_entries.clear();
    m_recordedIds.clear();
    m_dirty = true;
}

QCoro::Task<bool> ReminderLedger::hasEventReminders()
{
    // Goes through the chain so that earlier operations finish first. The answer comes from the
    // ledger, not the backend, and a failed load is reported rather than thrown.
    co_await run(QStringLiteral("load"), [this] { return ensureLoaded(); });
    co_return std::ranges::any_of(m_entries, [](const auto &entry) {
        return reminderKindOfNotificationId(entry.first) == ReminderKind::event;
    });
}

} // namespace quellory
