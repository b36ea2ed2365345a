/*
 * Sends habit reads and writes to the service and keeps the local cache in step with the answers.
 * Public methods build the request and mostly hand it to free coroutines, which own their copies
 * of the client, the cache pointer and the id while they wait. An answered habit is decoded first
 * and cached afterwards, so an answer that cannot be read never replaces a good row. Plain reads
 * of a habit, its history, its records and its reminders leave the cache alone. Writes given a
 * queued row carry it along for the offline queue.
 */
#include "features/habits/data/habit_repository.h"

#include "core/api/api_decode.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/api/handlers/idempotency_interceptor.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/model/record_json.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "core/time/date_time.h"
#include "platform/http/http_client.h"

namespace quellory {

namespace {

// Storing and removing must name the same kind, or a deleted habit's row would stay behind.
const QString kHabitKind = QStringLiteral("habit");

// Only the id is encoded here; `rest` is appended as it is, so ids inside it must be encoded by
// the caller. Id "h1" with "/skip" gives "/habits/h1/skip".
QString habitPath(const QString &id, const QString &rest = {})
{
    return QStringLiteral("/habits/") + encodePathSegment(id) + rest;
}

// March 4, 2025 becomes "2025-03-04". An invalid date gives an empty string.
QString dayKey(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

// The offline queue keeps `row` beside a stored write, so the local row shows it until replay.
RequestOptions requestFor(HttpMethod method, QString path,
                          const std::optional<Habit> &queuedRow = std::nullopt)
{
    // The queue options come first because they are a whole options object; method and path are
    // then set on it.
    RequestOptions options =
        queuedRow ? offlineQueueRequestOptions(false, toJson(*queuedRow)) : RequestOptions();
    options.method = method;
    options.path = std::move(path);
    return options;
}

// The pointer turns null when the cache is destroyed, which can happen while a request is under
// way. The row is then dropped and the caller still gets its answer.
void storeRow(const QPointer<EntityCache> &cache, const QString &id, const Json &row)
{
    if (cache)
        cache->putOne(kHabitKind, id, row);
}

void removeRow(const QPointer<EntityCache> &cache, const QString &id)
{
    if (cache)
        cache->removeRow(kHabitKind, id);
}

Habit readHabit(const Json &answer, const QString &label)
{
    return decodeApiObject(
        answer, [](const Json &row) { return fromJson<Habit>(row); }, label);
}

// Parameters are taken by value since a coroutine can outlive its caller's arguments; references
// could dangle across the wait.
QCoro::Task<Json> send(std::shared_ptr<HttpClient> client, RequestOptions options)
{
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    co_return response.json();
}

// A write whose answer is the habit: read, stored under `id`, returned.
Habit keepAnsweredHabit(const QPointer<EntityCache> &cache, const QString &id, const Json &answer,
                        const QString &label)
{
    // Decoding throws before the cache is touched.
    Habit habit = readHabit(answer, label);
    // The row is stored as the service sent it and not encoded again from `habit`, so fields the
    // type does not read are still passed on. A creation has no id yet and passes an empty one, so
    // the answer's id is used.
    storeRow(cache, id.isEmpty() ? habit.id : id, answer);
    return habit;
}

QCoro::Task<Habit> sendForHabit(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                RequestOptions options, QString id, QString label)
{
    const Json answer = co_await send(std::move(client), std::move(options));
    co_return keepAnsweredHabit(cache, id, answer, label);
}

// A check-in's removal. When an earlier delivery of it removed the check-in and that answer was
// lost, the service answers that it was applied already: the habit is read again as it stands.
QCoro::Task<Habit> sendCheckinRemoval(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                      RequestOptions options, QString id)
{
    const QString label = QStringLiteral("HabitRepository.deleteCheckin");
    // The client is copied here and not moved, because the second request below may need it.
    const Response response = co_await sendApiRequest(client, std::move(options));
    if (!responseIdempotencyApplied(response))
        co_return keepAnsweredHabit(cache, id, response.json(), label);
    // `id` is passed as a copy because the same call also builds the path from it, and the order
    // in which arguments are evaluated is not fixed.
    co_return co_await sendForHabit(std::move(client), std::move(cache),
                                    requestFor(HttpMethod::get, habitPath(id)), id, label);
}

QCoro::Task<> sendAndForget(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                            RequestOptions options, QString id)
{
    // A failed deletion throws here, so the cached row stays.
    co_await sendApiRequest(std::move(client), std::move(options));
    removeRow(cache, id);
}

// An archive or restore: the answered habit is stored, or the caller's copy when the answer does not
// read as one, so a restart or a store re-read still shows the habit.
QCoro::Task<std::optional<Habit>> sendAndKeep(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                              RequestOptions options, QString id, std::optional<Habit> local)
{
    // Outside the try block on purpose of the flow: a failed request reaches the caller and the
    // local copy is not stored. Only an answer that cannot be used falls back to that copy.
    const Json answer = co_await send(std::move(client), std::move(options));
    try {
        Habit habit = readHabit(answer, QStringLiteral("HabitRepository.setArchived"));
        // A readable habit with another id is treated like an unreadable answer, so it is never
        // stored under this one.
        if (habit.id == id) {
            storeRow(cache, id, answer);
            co_return habit;
        }
    } catch (const std::exception &) {
        // Not a habit: the caller's copy stands in for it.
    }
    // The empty result tells the caller that the service accepted the request but named no usable
    // habit, whether or not a local copy was stored.
    if (local)
        storeRow(cache, id, toJson(*local));
    co_return std::nullopt;
}

// Steps 1-3 of reading a check-in or skip answer; any failure becomes the unreadable-response ApiError.
CheckinResponse readCheckinAnswer(const QPointer<EntityCache> &cache, const QString &id, Json body,
                                  bool idempotentReplay);

QCoro::Task<CheckinResponse> sendCheckin(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                         RequestOptions options, QString id)
{
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    co_return readCheckinAnswer(cache, id, response.json(), responseIdempotencyApplied(response));
}

// Both ends go into the query as day keys. Their order is not checked here.
QCoro::Task<Json> fetchRange(std::shared_ptr<HttpClient> client, QString path, QDate from, QDate to)
{
    RequestOptions options = requestFor(HttpMethod::get, std::move(path));
    options.query.add(QStringLiteral("from"), dayKey(from));
    options.query.add(QStringLiteral("to"), dayKey(to));
    co_return co_await send(std::move(client), std::move(options));
}

QCoro::Task<HabitHistoryResponse> readHistory(std::shared_ptr<HttpClient> client, QString path, QDate from,
                                              QDate to)
{
    const Json answer = co_await fetchRange(std::move(client), std::move(path), from, to);
    co_return decodeApiObject(
        answer, [](const Json &row) { return fromJson<HabitHistoryResponse>(row); },
        QStringLiteral("HabitRepository.fetchHistory"));
}

QCoro::Task<RecordList<HabitCheckin>> readRecords(std::shared_ptr<HttpClient> client, QString path,
                                                  QDate from, QDate to)
{
    const Json answer = co_await fetchRange(std::move(client), std::move(path), from, to);
    const auto records = decodeApiObject(
        answer, [](const Json &row) { return fromJson<HabitCheckinRecordsResponse>(row); },
        QStringLiteral("HabitRepository.fetchCheckinRecords"));
    co_return records.checkins;
}

// An exception pointer gives its message only by being thrown again. It must not be null, which
// std::rethrow_exception does not allow.
QString describe(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace

// The day comes as a function and not as a date, so a repository that lives past midnight dates
// its next check-in with the new day.
HabitRepository::HabitRepository(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                                 std::function<QDate()> today)
    : m_client(std::move(client)), m_cache(std::move(cache)), m_today(std::move(today))
{
}

// The answer is returned without being cached. A failed request is thrown as it is; the detail
// provider relies on that to recognise a 404.
QCoro::Task<Habit> HabitRepository::getHabit(QString id) const
{
    const Json answer = co_await send(m_client, requestFor(HttpMethod::get, habitPath(id)));
    co_return readHabit(answer, QStringLiteral("HabitRepository.getHabit"));
}

QCoro::Task<Habit> HabitRepository::createHabit(CreateHabitRequest request,
                                                std::optional<Habit> queuedRow) const
{
    RequestOptions options = requestFor(HttpMethod::post, QStringLiteral("/habits"), queuedRow);
    options.body = JsonBody{toJson(request)};
    // The empty id makes the new habit's row go under the id the service gave it.
    return sendForHabit(m_client, m_cache, std::move(options), {},
                        QStringLiteral("HabitRepository.createHabit"));
}

QCoro::Task<Habit> HabitRepository::updateHabit(QString id, UpdateHabitRequest request,
                                                std::optional<Habit> queuedRow) const
{
    // The path is built in its own statement, before `id` is moved into the call below.
    RequestOptions options = requestFor(HttpMethod::put, habitPath(id), queuedRow);
    options.body = JsonBody{habitUpdateBody(request)};
    return sendForHabit(m_client, m_cache, std::move(options), std::move(id),
                        QStringLiteral("HabitRepository.updateHabit"));
}

// `id` is copied, not moved: the same call builds the path from it, and a move evaluated first
// would leave that path without its id.
QCoro::Task<> HabitRepository::deleteHabit(QString id) const
{
    return sendAndForget(m_client, m_cache, requestFor(HttpMethod::del, habitPath(id)), id);
}

QCoro::Task<std::optional<Habit>> HabitRepository::archiveHabit(QString id, std::optional<Habit> local) const
{
    RequestOptions options = requestFor(HttpMethod::post, habitPath(id, QStringLiteral("/archive")), local);
    return sendAndKeep(m_client, m_cache, std::move(options), std::move(id), std::move(local));
}

QCoro::Task<std::optional<Habit>> HabitRepository::unarchiveHabit(QString id,
                                                                  std::optional<Habit> local) const
{
    RequestOptions options = requestFor(HttpMethod::post, habitPath(id, QStringLiteral("/unarchive")), local);
    return sendAndKeep(m_client, m_cache, std::move(options), std::move(id), std::move(local));
}

QCoro::Task<CheckinResponse> HabitRepository::checkIn(QString id, CheckinRequest request,
                                                      std::optional<QDate> date,
                                                      std::optional<Habit> queuedRow) const
{
    Json body = toJson(request);
    // Set after toJson, so this date wins over one the request may have written. Without a given
    // date it is today's: on March 4, 2025 the body says "2025-03-04".
    body["date"] = dayKey(date.value_or(m_today())).toStdString();
    RequestOptions options =
        requestFor(HttpMethod::post, habitPath(id, QStringLiteral("/checkin")), queuedRow);
    options.body = JsonBody{std::move(body)};
    return sendCheckin(m_client, m_cache, std::move(options), std::move(id));
}

// Skips today and no other day. The answer has the same form as a check-in's and is read by the
// same code, including the replay case.
QCoro::Task<CheckinResponse> HabitRepository::skipDay(QString id, std::optional<Habit> queuedRow) const
{
    Json body = Json::object();
    body["date"] = dayKey(m_today()).toStdString();
    RequestOptions options = requestFor(HttpMethod::post, habitPath(id, QStringLiteral("/skip")), queuedRow);
    options.body = JsonBody{std::move(body)};
    return sendCheckin(m_client, m_cache, std::move(options), std::move(id));
}

// Clears by day, where deleteCheckin removes a single record by its id. The day travels in the
// query, and without a given date it is today.
QCoro::Task<Habit> HabitRepository::clearDay(QString id, std::optional<Habit> queuedRow,
                                             std::optional<QDate> date) const
{
    RequestOptions options =
        requestFor(HttpMethod::del, habitPath(id, QStringLiteral("/checkin")), queuedRow);
    options.query.add(QStringLiteral("date"), dayKey(date.value_or(m_today())));
    return sendForHabit(m_client, m_cache, std::move(options), std::move(id),
                        QStringLiteral("HabitRepository.clearDay"));
}

// Takes no queued row, and goes through sendCheckinRemoval because a repeated delivery does not
// answer with the habit.
QCoro::Task<Habit> HabitRepository::deleteCheckin(QString id, QString checkinId) const
{
    RequestOptions options = requestFor(
        HttpMethod::del, habitPath(id, QStringLiteral("/checkins/") + encodePathSegment(checkinId)));
    return sendCheckinRemoval(m_client, m_cache, std::move(options), std::move(id));
}

QCoro::Task<HabitHistoryResponse> HabitRepository::fetchHistory(QString id, QDate from, QDate to) const
{
    return readHistory(m_client, habitPath(id, QStringLiteral("/checkins")), from, to);
}

// Asks for the single check-in records; fetchHistory asks a neighbouring path for one summary per
// day.
QCoro::Task<RecordList<HabitCheckin>> HabitRepository::fetchCheckinRecords(QString id, QDate from,
                                                                           QDate to) const
{
    return readRecords(m_client, habitPath(id, QStringLiteral("/checkins/records")), from, to);
}

QCoro::Task<RecordList<HabitReminder>> HabitRepository::fetchReminders(QString id) const
{
    const Json answer =
        co_await send(m_client, requestFor(HttpMethod::get, habitPath(id, QStringLiteral("/reminders"))));
    RecordList<HabitReminder> reminders;
    for (HabitReminder &reminder : decodeApiList(
             answer, [](const Json &row) { return fromJson<HabitReminder>(row); },
             QStringLiteral("HabitRepository.fetchReminders")))
        reminders.push_back(std::make_shared<const HabitReminder>(std::move(reminder)));
    co_return reminders;
}

// An empty result means the reminder was added by an earlier delivery and this answer does not
// name it; HabitRemindersNotifier::add then loads the whole list.
QCoro::Task<std::optional<HabitReminder>> HabitRepository::addReminder(QString id, QString remindAt) const
{
    RequestOptions options = requestFor(HttpMethod::post, habitPath(id, QStringLiteral("/reminders")));
    options.body = JsonBody{Json{{"remind_at", remindAt.toStdString()}}};
    const Response response = co_await sendApiRequest(m_client, std::move(options));
    // Tested before decoding, since a replayed answer would not read as a reminder and would turn
    // a successful write into an error.
    if (responseIdempotencyApplied(response))
        co_return std::nullopt;
    co_return decodeApiObject(
        response.json(), [](const Json &row) { return fromJson<HabitReminder>(row); },
        QStringLiteral("HabitRepository.addReminder"));
}

// The answer's body is not read: returning without an exception is the success signal.
QCoro::Task<> HabitRepository::removeReminder(QString id, QString reminderId) const
{
    co_await sendApiRequest(
        m_client, requestFor(HttpMethod::del,
                             habitPath(id, QStringLiteral("/reminders/") + encodePathSegment(reminderId))));
}

QCoro::Task<> HabitRepository::reorderHabits(QStringList ids) const
{
    // Starting from an array makes an empty list go out as [] and not as null. The position in the
    // array is the order being sent, so it must follow `ids`.
    Json list = Json::array();
    for (const QString &id : ids)
        list.push_back(id.toStdString());
    RequestOptions options = requestFor(HttpMethod::post, QStringLiteral("/habits/reorder"));
    options.body = JsonBody{Json{{"habit_ids", std::move(list)}}};
    co_await sendApiRequest(m_client, std::move(options));
}

// Lets a caller that already holds a check-in answer have it read and cached exactly as checkIn
// would.
CheckinResponse HabitRepository::readCheckinResponse(QString id, Json body, bool idempotentReplay) const
{
    return readCheckinAnswer(m_cache, id, std::move(body), idempotentReplay);
}

namespace {

// Brings both forms of answer into one: a normal one holds the habit under "habit", a replayed one
// is the habit itself and is wrapped to match. Anything that fails on the way is rethrown as one
// kind of ApiError, which isUnreadableCheckinAnswer recognises.
CheckinResponse readCheckinAnswer(const QPointer<EntityCache> &cache, const QString &id, Json body,
                                  bool idempotentReplay)
{
    try {
        // A replayed key answers the habit as it stands now.
        if (idempotentReplay)
            body = Json{{"habit", std::move(body)}};
        // A wrapped replay always passes this test; a replayed body that is no habit is left to
        // the decoding below.
        if (!body.is_object())
            throw RecordReadError("expected a check-in answer object");
        CheckinResponse answer = fromJson<CheckinResponse>(body);
        // Comes after the decoding, so a broken answer leaves the cached row as it was.
        storeRow(cache, id, body.at("habit"));
        return answer;
    } catch (...) {
        throw ApiError::unreadableResponse(QStringLiteral("HabitRepository.checkIn: ") +
                                           describe(std::current_exception()));
    }
}

} // namespace

// Optional fields have three forms in the body: absent when neither set nor cleared, a value when
// set, null when cleared. Leaving a field out and sending null are therefore different messages,
// and a new optional field needs both its value and its clear flag handled here.
Json habitUpdateBody(const UpdateHabitRequest &request)
{
    // toStdString gives UTF-8, the encoding the JSON library expects of its strings.
    const auto text = [](const QString &value) { return value.toStdString(); };
    Json body = Json::object();
    body["title"] = text(request.title);
    body["habit_kind"] = text(request.habitKind);
    body["schedule_type"] = text(request.scheduleType);
    body["period"] = text(request.period);
    body["period_target"] = request.periodTarget;
    body["goal_direction"] = text(request.goalDirection);
    body["allow_multiple_per_day"] = request.allowMultiplePerDay;
    if (request.scheduleInterval)
        body["schedule_interval"] = *request.scheduleInterval;
    if (request.scheduledWeekdays) {
        // An empty set of weekdays is still sent, as [], and differs from leaving the field out.
        Json days = Json::array();
        for (const qint64 day : *request.scheduledWeekdays)
            days.push_back(day);
        body["scheduled_weekdays"] = std::move(days);
    }
    if (request.unit)
        body["unit"] = text(*request.unit);
    if (request.color)
        body["color"] = text(*request.color);
    if (request.icon)
        body["icon"] = text(*request.icon);
    body["expected_version"] = request.expectedVersion;
    const std::pair<bool, const char *> clears[] = {
        {request.clearScheduleInterval, "schedule_interval"},
        {request.clearScheduledWeekdays, "scheduled_weekdays"},
        {request.clearUnit, "unit"},
        {request.clearColor, "color"},
        {request.clearIcon, "icon"},
    };
    // Runs after the values are written, so clearing wins: a unit of "km" together with clearUnit
    // is sent as null.
    for (const auto &[clear, key] : clears) {
        if (clear)
            body[key] = nullptr;
    }
    return body;
}

// Tells an answer that arrived but could not be read from a request that failed. `error` must hold
// an exception, as rethrowing a null pointer is undefined.
bool isUnreadableCheckinAnswer(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &failure) {
        return failure.isUnreadableResponse;
    } catch (...) {
        return false;
    }
}

const Provider<std::shared_ptr<HabitRepository>> habitRepositoryProvider(
    QStringLiteral("habitRepositoryProvider"),
    [](Ref &ref) {
        // The function below captures the clock and not `ref`, because it is called long after
        // this builder has returned. The clock has to outlive the repository.
        const Clock *clock = &ref.scheduler().clock();
        auto today = [clock] {
            // The day is the local one: 23:30 UTC on March 4 is already March 5 in a zone one hour
            // ahead, and check-ins without a given date are filed under March 5.
            const DateTime now = DateTime::now(*clock).toLocal();
            return QDate(now.year(), now.month(), now.day());
        };
        return std::make_shared<HabitRepository>(
            ref.watch(apiClientProvider), ref.watch(collectionReadContextProvider).cache, std::move(today));
    },
    KeepAlive::yes);

} // namespace quellory
