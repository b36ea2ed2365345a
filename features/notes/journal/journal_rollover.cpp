/*
 * Moves daily notes forward through one service request per day and remembers the day for which
 * that was done. rolloverForZone() turns a time zone into a day key, joins a request already
 * running for that key or starts one, and rollOverDailyNotes() returns early when the key is
 * already marked. The mark is kept in memory and in one cache row. getActiveDailyNotes() removes
 * it when a listed note is older than the marked day, which lets the next call send the request
 * again.
 */
#include "features/notes/journal/journal_rollover.h"

#include "features/notes/public/note_repository.h"

#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_request.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/model/record_json.h"
#include "core/store/collections/note_pages.h"
#include "core/store/entity_cache.h"
#include "core/time/calendar_dates.h"
#include "platform/async/clock.h"
#include "platform/async/shared_future.h"
#include "platform/http/http_client.h"

#include <QDateTime>
#include <QTimeZone>

#include <map>

namespace quellory {

// `markedDay` is the last day known to be rolled over, and `inFlight` holds the running requests
// under the same kind of key. It is held by shared pointer so that a coroutine can still update it
// after its caller has gone.
struct JournalRolloverState {
    std::optional<QString> markedDay;
    std::map<QString, SharedFuture<std::vector<Note>>> inFlight;
};

namespace {

const QString kMarkerKind = QStringLiteral("journal_rollover");
const QString kFallbackZone = QStringLiteral("America/New_York");

// A missing row, one that is not an object, or a "day" that is not a string all read as no mark,
// so the roll-over simply runs.
std::optional<QString> storedDay(const std::optional<Json> &row)
{
    if (!row || !row->is_object())
        return std::nullopt;
    const auto day = row->find("day");
    if (day == row->end() || !day->is_string())
        return std::nullopt;
    return QString::fromStdString(day->get<std::string>());
}

// The marked day: the one in memory, else the stored row's (which is then kept in memory).
QCoro::Task<std::optional<QString>> markedDayOf(std::shared_ptr<JournalRolloverState> state,
                                                QPointer<EntityCache> cache)
{
    if (!state->markedDay && cache) {
        const std::optional<Json> row = co_await cache->readOne(kMarkerKind, kMarkerKind);
        // Tested again because markRolledOver() may have set a day while the row was being read;
        // the older stored day must not replace it.
        if (!state->markedDay)
            state->markedDay = storedDay(row);
    }
    std::optional<QString> marked = state->markedDay; // co_return moves from what it is given
    co_return marked;
}

QCoro::Task<std::vector<Json>> fetchDailyNoteRows(std::shared_ptr<HttpClient> client)
{
    return fetchAllNotes(std::move(client), {{QStringLiteral("is_daily_note"), QStringLiteral("true")}});
}

RequestOptions rolloverRequest()
{
    // Never queued: offline the roll-over fails and is tried at the next build or change of day.
    RequestOptions options = offlineQueueRequestOptions(true);
    options.method = HttpMethod::post;
    options.path = QStringLiteral("/notes/daily-rollover");
    return options;
}

// Catches the failure so that the table entry is erased on both outcomes, then throws it on.
// Callers already waiting get the failure, while a later call for the same day starts a new
// request. `day` is taken by value because it is needed after the wait.
QCoro::Task<std::vector<Note>> shareableRollover(std::shared_ptr<JournalRolloverState> state,
                                                 QCoro::Task<std::vector<Note>> rollover, QString day)
{
    std::exception_ptr failure;
    std::vector<Note> moved;
    try {
        moved = co_await std::move(rollover);
    } catch (...) {
        failure = std::current_exception();
    }
    state->inFlight.erase(day);
    if (failure)
        std::rethrow_exception(failure);
    co_return moved;
}

} // namespace

std::shared_ptr<JournalRolloverState> newJournalRolloverState()
{
    return std::make_shared<JournalRolloverState>();
}

// Compared as text, which follows the order of dates when both keys are zero-padded
// year-month-day, as todayInTimeZone() writes them: "2026-03-04" is before "2026-03-05". A note
// dated on the marked day itself does not predate it, nor does one without a date.
bool rolloverMarkerPredates(const Note &note, const QString &markerDay)
{
    return note.dailyNoteDate && formatDateKey(*note.dailyNoteDate) < markerDay;
}

QString todayInTimeZone(const QString &timeZoneName, const Clock &clock)
{
    // An empty name would read as the machine's own zone.
    QTimeZone zone(timeZoneName.toUtf8());
    // Unknown names take the fallback zone too. At 02:00 UTC on March 5, 2026 it is still 21:00 on
    // March 4 there, so the key is "2026-03-04".
    if (timeZoneName.isEmpty() || !zone.isValid())
        zone = QTimeZone(kFallbackZone.toUtf8());
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch());
    const QDate today = QDateTime::fromMSecsSinceEpoch(sinceEpoch.count(), zone).date();
    return today.toString(Qt::ISODate);
}

QCoro::Task<std::vector<Note>> NoteRepository::getActiveDailyNotes() const
{
    // Both are taken before the first wait, and nothing after it goes through `this`.
    const std::shared_ptr<JournalRolloverState> state = m_rollover;
    const QPointer<EntityCache> cache = m_cache;
    const std::vector<Json> rows = co_await fetchDailyNoteRows(m_client);
    std::vector<Note> notes =
        decodeApiList(Json(rows), fromJson<Note>, QStringLiteral("NoteRepository.getActiveDailyNotes"));
    const std::optional<QString> marked = co_await markedDayOf(state, cache);
    const bool predates = marked && std::ranges::any_of(notes, [&](const Note &note) {
        return rolloverMarkerPredates(note, *marked);
    });
    if (predates) {
        // Memory and cache are cleared together: with only the first cleared, markedDayOf() would
        // read the old day back from the row.
        state->markedDay.reset();
        if (cache)
            cache->removeRow(kMarkerKind, kMarkerKind);
    }
    co_return notes;
}

QCoro::Task<std::vector<Note>> NoteRepository::rolloverForZone(QString timeZoneName) const
{
    const QString day = todayInTimeZone(timeZoneName, *m_clock);
    auto running = m_rollover->inFlight.find(day);
    if (running == m_rollover->inFlight.end()) {
        // The work begins within this statement. If it also finishes here, its erase has run
        // before there was an entry, and adding one afterwards would leave a finished result in
        // the table to be handed out for the rest of that day.
        SharedFuture<std::vector<Note>> request(shareableRollover(m_rollover, rollOverDailyNotes(day), day));
        // A request that settled at once has already left the table.
        if (request.isReady())
            co_return co_await request;
        running = m_rollover->inFlight.emplace(day, request).first;
    }
    // A copy, because the entry `running` points at is erased when the request settles.
    SharedFuture<std::vector<Note>> shared = running->second;
    co_return co_await shared;
}

QCoro::Task<std::vector<Note>> NoteRepository::rollOverDailyNotes(QString dayKey) const
{
    // A day already marked gives an empty list without a request: nothing was moved by this call.
    if (co_await rolloverDone(dayKey))
        co_return std::vector<Note>();
    const Response response = co_await sendApiRequest(m_client, rolloverRequest());
    // With this flag set the day counts as done, and the response body is not decoded.
    if (response.extras.flag(QStringLiteral("idempotencyApplied"))) {
        markRolledOver(dayKey);
        co_return std::vector<Note>();
    }
    std::vector<Note> moved =
        decodeApiList(response.json(), fromJson<Note>, QStringLiteral("NoteRepository.rollOverDailyNotes"));
    // Marked only after the request and the decoding have gone through; an exception from either
    // leaves the day unmarked, so it is tried again.
    markRolledOver(dayKey);
    co_return moved;
}

QCoro::Task<bool> NoteRepository::rolloverDone(QString dayKey) const
{
    const std::optional<QString> marked = co_await markedDayOf(m_rollover, m_cache);
    // With no mark the optional is empty and never equals a day key, so the answer is false.
    co_return marked == dayKey;
}

void NoteRepository::markRolledOver(const QString &dayKey) const
{
    // Set in memory first, so the mark holds for this state even without a cache. The row has one
    // fixed key, so a new day takes the place of the previous one.
    m_rollover->markedDay = dayKey;
    if (m_cache) {
        Json row = Json::object();
        row["day"] = dayKey.toStdString();
        m_cache->putOne(kMarkerKind, kMarkerKind, row);
    }
}

} // namespace quellory
