#pragma once

// The only code that talks to the service's habit endpoints. Each call is one request through the
// service client; what an answer says about a habit is written to the local store (kind "habit") once
// the service has answered. Failures are ApiError; an answer that does not read as its record passes
// as the reader's failure, except a check-in's or skip's, which becomes the unreadable-response
// ApiError (the service has applied it).

#include "core/model/habits_goals_calendar.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class EntityCache;
class HttpClient;

class HabitRepository {
public:
    // `today` answers the local calendar day at the moment of a call.
    HabitRepository(std::shared_ptr<HttpClient> client, QPointer<EntityCache> cache,
                    std::function<QDate()> today);

    // GET "/habits/<id>"; nothing stored.
    QCoro::Task<Habit> getHabit(QString id) const;
    // POST "/habits"; `queuedRow` is what the store shows while the create waits in the outbox.
    QCoro::Task<Habit> createHabit(CreateHabitRequest request,
                                   std::optional<Habit> queuedRow = std::nullopt) const;
    // PUT "/habits/<id>" with habitUpdateBody.
    QCoro::Task<Habit> updateHabit(QString id, UpdateHabitRequest request,
                                   std::optional<Habit> queuedRow = std::nullopt) const;
    // DELETE "/habits/<id>"; removes the stored row once answered.
    QCoro::Task<> deleteHabit(QString id) const;
    // POST ".../archive" and ".../unarchive": the answered habit is stored, else `local` (which is
    // also what the store shows while the request waits in the outbox).
    // The service's habit as it answered; none when the answer is no habit (the stored row is then
    // `local`).
    QCoro::Task<std::optional<Habit>> archiveHabit(QString id,
                                                   std::optional<Habit> local = std::nullopt) const;
    QCoro::Task<std::optional<Habit>> unarchiveHabit(QString id,
                                                     std::optional<Habit> local = std::nullopt) const;
    // POST ".../checkin" with the request and "date" (today when none).
    QCoro::Task<CheckinResponse> checkIn(QString id, CheckinRequest request,
                                         std::optional<QDate> date = std::nullopt,
                                         std::optional<Habit> queuedRow = std::nullopt) const;
    // POST ".../skip" for today.
    QCoro::Task<CheckinResponse> skipDay(QString id, std::optional<Habit> queuedRow = std::nullopt) const;
    // DELETE ".../checkin?date=<day>" (today when none).
    QCoro::Task<Habit> clearDay(QString id, std::optional<Habit> queuedRow = std::nullopt,
                                std::optional<QDate> date = std::nullopt) const;
    // DELETE ".../checkins/<checkinId>"; when the service says an earlier delivery removed it, the
    // habit as the service holds it now (GET).
    QCoro::Task<Habit> deleteCheckin(QString id, QString checkinId) const;
    // GET ".../checkins?from=&to=" (the day summaries) and ".../checkins/records?from=&to=".
    QCoro::Task<HabitHistoryResponse> fetchHistory(QString id, QDate from, QDate to) const;
    QCoro::Task<RecordList<HabitCheckin>> fetchCheckinRecords(QString id, QDate from, QDate to) const;
    // GET ".../reminders": the array the service answers.
    QCoro::Task<RecordList<HabitReminder>> fetchReminders(QString id) const;
    // POST ".../reminders" with {"remind_at"}; none when the answer replays an earlier request.
    QCoro::Task<std::optional<HabitReminder>> addReminder(QString id, QString remindAt) const;
    // DELETE ".../reminders/<reminderId>"; the answer is not read.
    QCoro::Task<> removeReminder(QString id, QString reminderId) const;
    // POST "/habits/reorder" with the ids in their new order.
    QCoro::Task<> reorderHabits(QStringList ids) const;

    // A check-in or skip answer (the bare habit when `idempotentReplay`) read and its habit stored under
    // `id`; any failure is the unreadable-response ApiError.
    CheckinResponse readCheckinResponse(QString id, Json body, bool idempotentReplay) const;

private:
    std::shared_ptr<HttpClient> m_client;
    QPointer<EntityCache> m_cache;
    std::function<QDate()> m_today;
};

// The body of PUT "/habits/<id>": the fixed keys, the optional ones that have a value,
// "expected_version", then null for each field to clear.
Json habitUpdateBody(const UpdateHabitRequest &request);
// The unreadable-answer failure of a check-in: the service applied it, its answer did not read.
bool isUnreadableCheckinAnswer(const std::exception_ptr &error);

// Over the service client and the signed-in user's cache.
extern const Provider<std::shared_ptr<HabitRepository>> habitRepositoryProvider;

} // namespace quellory
