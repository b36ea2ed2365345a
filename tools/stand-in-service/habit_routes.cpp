/*
 * Serves the habit routes: it stores habits, their check-ins, skips and reminders as rows of the
 * entity store and works out progress and streaks from them. A handler resolves the user first,
 * then reads or changes rows. Handlers whose answer shows a habit finish in refreshed(), which
 * folds that habit's check-ins into Days, derives the figures through the date helpers and writes
 * them back to the habit row if they changed. A plain read can therefore write too. Check-ins are
 * reached by habit through a shared index, while reminders live inside the habit row itself.
 */
#include "tools/stand-in-service/habit_routes.h"

#include "tools/stand-in-service/account_store.h"
#include "tools/stand-in-service/entity_routes.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/row_index.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace quellory {

namespace {

using Json = nlohmann::ordered_json;

const QString kHabits = QStringLiteral("habits");
const QString kCheckins = QStringLiteral("habit_checkins");

// A missing key, a null and a value of another type all give the fallback, so a habit whose
// "period" is null is treated like one without a period.
QString textOf(const Json &row, const char *key, const QString &fallback = {})
{
    const auto found = row.find(key);
    return found != row.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                    : fallback;
}

// As with texts, anything but a JSON number gives the fallback; a number written as text, such as
// "3", is not converted.
double numberOf(const Json &row, const char *key, double fallback)
{
    const auto found = row.find(key);
    return found != row.end() && found->is_number() ? found->get<double>() : fallback;
}

// Cuts the text to its first ten characters, so a full timestamp yields the date as written, with
// no time zone shift. Text that holds no date gives an invalid QDate, which the caller has to
// check for.
QDate dayOf(const QString &text)
{
    return QDate::fromString(text.left(10), Qt::ISODate);
}

// An absent parameter arrives as empty text and is refused like a malformed one; so is a day that
// does not exist, such as 2023-02-30. The name goes into the message, so the client learns which
// parameter failed.
QDate requiredDay(const QString &text, const char *name)
{
    const QDate day = dayOf(text);
    if (!day.isValid())
        throw ServiceError(400, QStringLiteral("%1 must be a date").arg(QLatin1String(name)));
    return day;
}

// What the service knows of one habit's records.
struct Days {
    QHash<QDate, double> totals; // check-ins (not skips), per day
    // Kept apart from the totals: a day can have both check-ins and a skip.
    QSet<QDate> skipped;
    // The greatest "checked_at" text; empty while the habit has no check-in other than skips.
    QString lastCheckinAt;
};

// The first day of the period holding `day`.
QDate periodStart(const Json &habit, const QDate &day)
{
    const QString period = textOf(habit, "period", QStringLiteral("day"));
    if (period == u"week") {
        const int first = textOf(habit, "week_start") == u"sunday" ? 7 : 1;
        // QDate numbers the days from 1 for Monday to 7 for Sunday. A Wednesday (3) goes back (3 -
        // 1 + 7) % 7 = 2 days to Monday, or (3 - 7 + 7) % 7 = 3 days to Sunday. Adding 7 keeps the
        // remainder from going negative.
        return day.addDays(-((day.dayOfWeek() - first + 7) % 7));
    }
    if (period == u"month")
        return QDate(day.year(), day.month(), 1);
    return day;
}

// Gives the exclusive end of a period and expects `start` to come from periodStart(). From the
// first of a month addMonths() lands on the first of the next; from the 31st it could be pulled
// back to a shorter month's last day.
QDate nextPeriod(const Json &habit, const QDate &start)
{
    const QString period = textOf(habit, "period", QStringLiteral("day"));
    if (period == u"week")
        return start.addDays(7);
    if (period == u"month")
        return start.addMonths(1);
    return start.addDays(1);
}

// A yes/no habit counts each day once unless several check-ins a day count.
double periodValue(const Json &habit, const Days &days, const QDate &start)
{
    const bool daysOnly =
        textOf(habit, "habit_kind", QStringLiteral("boolean")) == u"boolean" &&
        !(habit.contains("allow_multiple_per_day") && habit.at("allow_multiple_per_day") == true);
    double value = 0;
    for (QDate day = start; day < nextPeriod(habit, start); day = day.addDays(1)) {
        const double total = days.totals.value(day, 0);
        // With three check-ins of 1 on Monday and one on Tuesday, a weekly yes/no habit gets 1 + 1
        // = 2, while a habit that counts amounts gets 3 + 1 = 4.
        value += daysOnly ? (total > 0 ? 1 : 0) : total;
    }
    return value;
}

// The target itself satisfies both directions: with a target of 3, a value of 3 is met for
// "at_most" as well as for the default. A limit habit with a target of zero or more is thus
// already met in a period without check-ins.
bool meetsTarget(const Json &habit, double value)
{
    const double target = numberOf(habit, "period_target", 1);
    return textOf(habit, "goal_direction") == u"at_most" ? value <= target : value >= target;
}

// Moves the stored instant to the local time zone before taking the date, so 23:30 UTC counts as
// the next day where local time is two hours ahead. A missing or unreadable "created_at" gives an
// invalid date.
QDate createdDay(const Json &habit)
{
    return QDateTime::fromString(textOf(habit, "created_at"), Qt::ISODateWithMs).toLocalTime().date();
}

// Any schedule type other than the two handled here makes the habit due every day. An absent or
// empty weekday list makes it due on none; its numbers follow QDate, 1 for Monday to 7 for Sunday.
bool isDueOn(const Json &habit, const QDate &day)
{
    const QString type = textOf(habit, "schedule_type", QStringLiteral("daily"));
    if (type == u"weekdays") {
        const auto found = habit.find("scheduled_weekdays");
        return found != habit.end() && found->is_array() &&
               std::ranges::any_of(*found, [&](const Json &entry) {
                   return entry.is_number() && entry.get<int>() == day.dayOfWeek();
               });
    }
    if (type == u"interval_fixed") {
        // At least 1, because the value divides below and a stored 0 would be a division by zero.
        const qint64 interval = std::max<qint64>(1, qint64(numberOf(habit, "schedule_interval", 1)));
        const qint64 count = createdDay(habit).daysTo(day);
        // The creation day is day 0, so an interval of 3 is due on days 0, 3, 6 and so on. The
        // sign test matters: three days before creation gives -3 % 3 == 0, which would otherwise
        // pass as due.
        return count >= 0 && count % interval == 0;
    }
    return true;
}

// Completed periods in a row up to today, back to the creation day; the current one counts once it
// is complete. A day period that was skipped, or not due, neither counts nor breaks the run.
qint64 currentStreak(const Json &habit, const Days &days, const QDate &today)
{
    const bool daily = textOf(habit, "period", QStringLiteral("day")) == u"day";
    const QDate created = createdDay(habit);
    const auto complete = [&](const QDate &from) {
        return meetsTarget(habit, periodValue(habit, days, from));
    };
    QDate start = periodStart(habit, today);
    // An unfinished current period does not end the run; counting then begins one period earlier.
    // For a daily habit created on Monday, done Monday, Tuesday and Thursday, skipped on Wednesday
    // and still open on Friday, the walk starts at Thursday, passes over Wednesday and gives 3.
    if (!complete(start))
        start = periodStart(habit, start.addDays(-1));
    qint64 streak = 0;
    // Stepping back one day lands on the last day of the previous period, and periodStart() takes
    // it to that period's first. The period holding the creation day is still included, even if it
    // began earlier. This bound is what ends the walk for a limit habit, whose empty periods all
    // meet the target; without a valid creation day the streak is 0.
    for (; created.isValid() && nextPeriod(habit, start) > created;
         start = periodStart(habit, start.addDays(-1))) {
        // Tested before completeness, so a day that was skipped or not due adds nothing even if it
        // has check-ins. Weekly and monthly periods ignore skips and schedules here.
        if (daily && (days.skipped.contains(start) || !isDueOn(habit, start)))
            continue;
        if (!complete(start))
            break;
        ++streak;
    }
    return streak;
}

} // namespace

// The index holds the check-in rows unchanged and files each under its "habit_id", so the figures
// of one habit need not scan all the user's check-ins.
HabitRoutes::HabitRoutes(EntityStore &entities, AccountStore &accounts, std::function<QDate()> today)
    : m_entities(entities), m_accounts(accounts), m_today(std::move(today)),
      m_checkins(std::make_unique<RowIndex<Json>>(
          entities, [](const Json &record) { return record; },
          [](const Json &record) { return std::vector<QString>{textOf(record, "habit_id")}; }))
{
}

// Defined here, where row_index.h is included: destroying the std::unique_ptr needs the complete
// RowIndex type.
HabitRoutes::~HabitRoutes() = default;

template <typename Visit>
void HabitRoutes::visitCheckins(const QString &userId, const QString &habitId, Visit &&visit) const
{
    m_checkins->visitKey(kCheckins, userId, habitId, [&](const Json &record) {
        // The record's own "habit_id" decides, so a row found under the key but belonging to
        // another habit is not passed on.
        if (textOf(record, "habit_id") == habitId)
            visit(record);
    });
}

void HabitRoutes::registerRoutes(ServiceRouter &router)
{
    // Wraps a member function in a callable for the router. The callable keeps `this`, so this
    // object must live as long as the router may call its routes.
    const auto route = [&router, this](const char *method, const char *pattern,
                                       ServiceResponse (HabitRoutes::*handler)(const ServiceRequest &)
                                           const) {
        router.add(QString::fromLatin1(method), QString::fromLatin1(pattern),
                   [this, handler](const ServiceRequest &request) { return (this->*handler)(request); });
    };
    route("POST", "/habits/reorder", &HabitRoutes::reorder);
    route("GET", "/habits", &HabitRoutes::list);
    route("POST", "/habits", &HabitRoutes::create);
    route("PUT", "/habits/:id", &HabitRoutes::update);
    route("DELETE", "/habits/:id/checkin", &HabitRoutes::clearDay);
    route("DELETE", "/habits/:id/checkins/:checkinId", &HabitRoutes::deleteCheckin);
    route("GET", "/habits/:id/checkins", &HabitRoutes::history);
    route("GET", "/habits/:id/checkins/records", &HabitRoutes::records);
    route("GET", "/habits/:id/reminders", &HabitRoutes::reminders);
    route("POST", "/habits/:id/reminders", &HabitRoutes::addReminder);
    route("DELETE", "/habits/:id/reminders/:reminderId", &HabitRoutes::removeReminder);
    router.add(QStringLiteral("GET"), QStringLiteral("/habits/:id"), [this](const ServiceRequest &request) {
        return ServiceResponse::json(
            refreshed(m_accounts.requireUser(request), request.params.value(QStringLiteral("id"))));
    });
    router.add(QStringLiteral("DELETE"), QStringLiteral("/habits/:id"),
               [this](const ServiceRequest &request) {
                   // Removes the habit row alone; this handler does not touch the habit's
                   // check-ins. The version the request expects goes along with the removal.
                   m_entities.remove(kHabits, m_accounts.requireUser(request),
                                     request.params.value(QStringLiteral("id")), expectedVersionOf(request));
                   return ServiceResponse::noContent();
               });
    router.add(QStringLiteral("POST"), QStringLiteral("/habits/:id/archive"),
               [this](const ServiceRequest &request) { return setArchived(request, true); });
    router.add(QStringLiteral("POST"), QStringLiteral("/habits/:id/unarchive"),
               [this](const ServiceRequest &request) { return setArchived(request, false); });
    router.add(QStringLiteral("POST"), QStringLiteral("/habits/:id/checkin"),
               [this](const ServiceRequest &request) { return checkIn(request, false); });
    router.add(QStringLiteral("POST"), QStringLiteral("/habits/:id/skip"),
               [this](const ServiceRequest &request) { return checkIn(request, true); });
}

// Rebuilds the derived figures from all of the habit's check-ins rather than adjusting them, so
// adding, clearing and deleting need no arithmetic of their own. It must run after the change it
// is to reflect.
Json HabitRoutes::refreshed(const QString &userId, const QString &habitId) const
{
    const Json habit = m_entities.get(kHabits, userId, habitId);
    Days days;
    visitCheckins(userId, habitId, [&](const Json &record) {
        const QDate day = dayOf(textOf(record, "local_date"));
        // A skip only marks its day: it adds no value and does not move "last_checkin_at".
        if (record.value("skipped", false)) {
            days.skipped.insert(day);
            return;
        }
        days.totals[day] += numberOf(record, "value", 1);
        // Compares texts, not times. This works because checkIn() writes UTC timestamps in one
        // fixed ISO layout, where text order is time order.
        days.lastCheckinAt = std::max(days.lastCheckinAt, textOf(record, "checked_at"));
    });
    // Read once, so that the day, period and streak figures agree even if midnight passes during
    // the call.
    const QDate today = m_today();
    const double period = periodValue(habit, days, periodStart(habit, today));
    const bool complete = meetsTarget(habit, period);
    const bool limit = textOf(habit, "goal_direction") == u"at_most";
    const bool skipped = days.skipped.contains(today);
    const qint64 streak = currentStreak(habit, days, today);
    // The record never falls below the stored one: with a streak of 4 and a stored 9 it stays 9,
    // also after check-ins are deleted.
    const qint64 longest = std::max<qint64>(streak, qint64(numberOf(habit, "longest_streak", 0)));
    // "is_expected_today" is false for a limit habit, since there is nothing to do for it, and
    // once the period is complete, even on a day that is due.
    Json figures{
        {"today_value", days.totals.value(today, 0)},
        {"today_skipped", skipped},
        {"period_value", period},
        {"period_complete", complete},
        {"is_expected_today", !limit && !complete && !skipped && isDueOn(habit, today)},
        {"last_checkin_at", days.lastCheckinAt.isEmpty() ? Json() : Json(days.lastCheckinAt.toStdString())},
        {"current_streak", streak},
        {"longest_streak", longest}};
    // The key test comes first because at() throws for an absent key; a new habit has none of
    // these figures and so gets its first write here. When all agree, the row is returned without
    // a write, so repeated reads leave it alone.
    bool same = true;
    for (const auto &[key, value] : figures.items())
        same = same && habit.contains(key) && habit.at(key) == value;
    return same ? habit : m_entities.update(kHabits, userId, habitId, figures);
}

ServiceResponse HabitRoutes::list(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    Json habits = Json::array();
    // Each habit is recomputed, because figures such as "today_value" go stale when the day
    // changes without any request. Archived habits are not filtered out here.
    for (const Json &habit : m_entities.all(kHabits, userId))
        habits.push_back(refreshed(userId, textOf(habit, "id")));
    return ServiceResponse::json(Json{{"habits", std::move(habits)}});
}

// Besides supplying defaults, the keys of this row decide which body fields create() takes over: a
// new habit field has to be added here to be accepted.
nlohmann::ordered_json newHabitRow(const QString &userId, const nlohmann::ordered_json &title,
                                   qint64 sortOrder)
{
    return Json{{"user_id", userId.toStdString()},
                {"title", title},
                {"description", nullptr},
                {"habit_kind", "boolean"},
                {"schedule_type", "daily"},
                {"schedule_interval", nullptr},
                {"scheduled_weekdays", nullptr},
                {"period", "day"},
                {"period_target", 1.0},
                {"goal_direction", "at_least"},
                {"allow_multiple_per_day", false},
                {"unit", nullptr},
                {"week_start", "monday"},
                {"color", nullptr},
                {"icon", nullptr},
                {"sort_order", sortOrder},
                {"archived_at", nullptr},
                {"reminders", Json::array()}};
}

ServiceResponse HabitRoutes::create(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const Json body = request.json();
    if (!body.is_object() || textOf(body, "title").trimmed().isEmpty())
        throw ServiceError(400, QStringLiteral("title is required"));
    // Starting at -1 gives the first habit position 0; with positions 0, 1 and 4 the new one gets
    // 5. A habit without a "sort_order" counts as 0.
    qint64 last = -1;
    for (const Json &habit : m_entities.all(kHabits, userId))
        last = std::max(last, qint64(numberOf(habit, "sort_order", 0)));
    Json fields = newHabitRow(userId, body.at("title"), last + 1);
    for (const auto &[key, value] : body.items()) {
        // Keys the default row lacks are ignored. A null cannot replace a default that has a
        // value, so "period": null leaves "day", while "color": null is simply kept.
        if (key != "id" && fields.contains(key) && !(value.is_null() && !fields.at(key).is_null()))
            fields[key] = value;
    }
    // Lets the client choose the identifier; one that is not a text is ignored.
    if (body.contains("id") && body.at("id").is_string())
        fields["id"] = body.at("id");
    const Json created = m_entities.create(kHabits, userId, fields);
    return ServiceResponse::json(refreshed(userId, textOf(created, "id")), 201);
}

ServiceResponse HabitRoutes::update(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const QString id = request.params.value(QStringLiteral("id"));
    const Json body = request.json();
    if (!body.is_object())
        throw ServiceError(400, QStringLiteral("the body must be an object"));
    Json fields = Json::object();
    // Other keys in the body are ignored without an error, among them the derived figures,
    // "archived_at" and "reminders", which change through their own routes. Unlike in create(), a
    // null is passed on and can clear a field.
    for (const char *key : {"title", "description", "habit_kind", "schedule_type", "schedule_interval",
                            "scheduled_weekdays", "period", "period_target", "goal_direction",
                            "allow_multiple_per_day", "unit", "week_start", "color", "icon", "sort_order"}) {
        if (body.contains(key))
            fields[key] = body.at(key);
    }
    m_entities.update(kHabits, userId, id, fields, expectedVersionOf(request));
    // A new period, target or schedule changes what past check-ins amount to, so the figures are
    // rebuilt after the update.
    return ServiceResponse::json(refreshed(userId, id));
}

ServiceResponse HabitRoutes::setArchived(const ServiceRequest &request, bool archived) const
{
    const QString userId = m_accounts.requireUser(request);
    const QString id = request.params.value(QStringLiteral("id"));
    // Takes the time from the token service's clock, as check-ins do; unarchiving stores null.
    const Json archivedAt =
        archived ? Json(m_accounts.tokens().now().toUTC().toString(Qt::ISODateWithMs).toStdString()) : Json();
    m_entities.update(kHabits, userId, id, Json{{"archived_at", archivedAt}});
    return ServiceResponse::json(refreshed(userId, id));
}

ServiceResponse HabitRoutes::checkIn(const ServiceRequest &request, bool skip) const
{
    const QString userId = m_accounts.requireUser(request);
    const QString id = request.params.value(QStringLiteral("id"));
    // The row itself is not used; fetching it first means a failed lookup ends the request before
    // a check-in is stored.
    m_entities.get(kHabits, userId, id);
    const Json body = request.json();
    if (!body.is_object())
        throw ServiceError(400, QStringLiteral("the body must be an object"));
    // The client names the day, while "checked_at" takes the service's clock. A check-in entered
    // today for yesterday counts towards yesterday but still moves "last_checkin_at" to now.
    const QDate day = requiredDay(textOf(body, "date"), "date");
    // A skip stores 0 whatever value the body carries; a check-in without a value counts as 1.
    // Every call adds a new record, so two check-ins of 2 on one day total 4.
    Json record{{"habit_id", id.toStdString()},
                {"value", skip ? 0.0 : numberOf(body, "value", 1)},
                {"note", body.contains("note") ? body.at("note") : Json()},
                {"skipped", skip},
                {"local_date", day.toString(Qt::ISODate).toStdString()},
                {"checked_at", m_accounts.tokens().now().toUTC().toString(Qt::ISODateWithMs).toStdString()}};
    const Json stored = m_entities.create(kCheckins, userId, record);
    return ServiceResponse::json(
        Json{{"checkin", stored}, {"habit", refreshed(userId, id)}, {"gamification", nullptr}});
}

ServiceResponse HabitRoutes::clearDay(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const QString id = request.params.value(QStringLiteral("id"));
    m_entities.get(kHabits, userId, id);
    const QDate day = requiredDay(request.query.queryItemValue(QStringLiteral("date")), "date");
    // Identifiers are gathered first and removed afterwards, so the check-ins do not change while
    // they are being visited. Skips of that day go as well; a day without records is no error.
    QStringList cleared;
    visitCheckins(userId, id, [&](const Json &record) {
        if (dayOf(textOf(record, "local_date")) == day)
            cleared.push_back(textOf(record, "id"));
    });
    for (const QString &checkin : cleared)
        m_entities.remove(kCheckins, userId, checkin);
    return ServiceResponse::json(refreshed(userId, id));
}

ServiceResponse HabitRoutes::deleteCheckin(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const QString id = request.params.value(QStringLiteral("id"));
    const QString checkinId = request.params.value(QStringLiteral("checkinId"));
    const auto record = m_entities.current(kCheckins, userId, checkinId);
    // The check-in must belong to the habit in the path. Otherwise the record of one habit could
    // be deleted through another, and the figures of the wrong habit would be rebuilt.
    if (!record || textOf(*record, "habit_id") != id)
        throw ServiceError(404, QStringLiteral("check-in not found"));
    m_entities.remove(kCheckins, userId, checkinId);
    return ServiceResponse::json(refreshed(userId, id));
}

ServiceResponse HabitRoutes::history(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const QString id = request.params.value(QStringLiteral("id"));
    const Json habit = refreshed(userId, id);
    const QDate from = requiredDay(request.query.queryItemValue(QStringLiteral("from")), "from");
    const QDate to = requiredDay(request.query.queryItemValue(QStringLiteral("to")), "to");
    // QMap keeps its keys sorted, so the days come out oldest first. Days with no check-in, or
    // with skips only, have no entry; both ends of the range are included, and a "from" after "to"
    // gives an empty list.
    QMap<QDate, double> totals;
    visitCheckins(userId, id, [&](const Json &record) {
        const QDate day = dayOf(textOf(record, "local_date"));
        if (day >= from && day <= to && !record.value("skipped", false))
            totals[day] += numberOf(record, "value", 1);
    });
    const bool measured = textOf(habit, "habit_kind") == u"measurable";
    const double target = measured ? numberOf(habit, "period_target", 1) : 1;
    Json days = Json::array();
    for (auto entry = totals.cbegin(); entry != totals.cend(); ++entry)
        days.push_back(Json{{"day", entry.key().toString(Qt::ISODate).toStdString()},
                            {"total", entry.value()},
                            {"complete", entry.value() >= target}});
    return ServiceResponse::json(Json{{"days", std::move(days)}});
}

ServiceResponse HabitRoutes::records(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const QString id = request.params.value(QStringLiteral("id"));
    m_entities.get(kHabits, userId, id);
    const QDate from = requiredDay(request.query.queryItemValue(QStringLiteral("from")), "from");
    const QDate to = requiredDay(request.query.queryItemValue(QStringLiteral("to")), "to");
    std::vector<Json> found;
    visitCheckins(userId, id, [&](const Json &record) {
        const QDate day = dayOf(textOf(record, "local_date"));
        // Skips are kept here, unlike in history(), which only adds up check-ins.
        if (day >= from && day <= to)
            found.push_back(record);
    });
    // The answer lists the records in the opposite order to the one they were visited in.
    std::ranges::reverse(found);
    return ServiceResponse::json(Json{{"checkins", Json(found)}});
}

// Reads the stored row directly: reminders play no part in the figures, so no refresh is needed
// here or after changing them.
ServiceResponse HabitRoutes::reminders(const ServiceRequest &request) const
{
    const Json habit =
        m_entities.get(kHabits, m_accounts.requireUser(request), request.params.value(QStringLiteral("id")));
    return ServiceResponse::json(habit.value("reminders", Json::array()));
}

ServiceResponse HabitRoutes::addReminder(const ServiceRequest &request) const
{
    // Hours need two digits and seconds are optional: "07:30" and "23:59:59" pass, "7:30" and
    // "24:00" do not. A missing or non-text "remind_at" becomes empty text and is refused too.
    static const QRegularExpression timeOfDay(
        QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9](:[0-5][0-9])?$"));
    const QString userId = m_accounts.requireUser(request);
    const QString id = request.params.value(QStringLiteral("id"));
    // Works on a copy of the whole list, which is then stored back in full; the update replaces
    // the "reminders" field rather than adding to it.
    Json reminders = m_entities.get(kHabits, userId, id).value("reminders", Json::array());
    const Json body = request.json();
    const QString remindAt = body.is_object() ? textOf(body, "remind_at") : QString();
    if (!timeOfDay.match(remindAt).hasMatch())
        throw ServiceError(400, QStringLiteral("remind_at must be a time of day"));
    const Json reminder{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                        {"habit_id", id.toStdString()},
                        {"remind_at", remindAt.toStdString()}};
    reminders.push_back(reminder);
    m_entities.update(kHabits, userId, id, Json{{"reminders", std::move(reminders)}});
    return ServiceResponse::json(reminder, 201);
}

ServiceResponse HabitRoutes::removeReminder(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const QString id = request.params.value(QStringLiteral("id"));
    const std::string reminderId = request.params.value(QStringLiteral("reminderId")).toStdString();
    Json reminders = m_entities.get(kHabits, userId, id).value("reminders", Json::array());
    const auto found = std::ranges::find_if(
        reminders, [&](const Json &entry) { return entry.value("id", "") == reminderId; });
    // Has to come before the erase, which needs an iterator to an actual entry.
    if (found == reminders.end())
        throw ServiceError(404, QStringLiteral("reminder not found"));
    reminders.erase(found);
    m_entities.update(kHabits, userId, id, Json{{"reminders", std::move(reminders)}});
    return ServiceResponse::noContent();
}

ServiceResponse HabitRoutes::reorder(const ServiceRequest &request) const
{
    const QString userId = m_accounts.requireUser(request);
    const Json body = request.json();
    if (!body.is_object() || !body.contains("habit_ids") || !body.at("habit_ids").is_array())
        throw ServiceError(400, QStringLiteral("habit_ids must be a list"));
    qint64 position = 0;
    for (const Json &id : body.at("habit_ids")) {
        if (!id.is_string())
            throw ServiceError(400, QStringLiteral("habit_ids must hold texts"));
        const QString habitId = QString::fromStdString(id.get<std::string>());
        // Unknown habits are passed over instead of failing the request, yet they still use up a
        // position: for "a", an unknown one and "b", the stored values are 0 and 2. The gap keeps
        // the order intact. Habits left out of the list keep their old position.
        if (m_entities.current(kHabits, userId, habitId))
            m_entities.update(kHabits, userId, habitId, Json{{"sort_order", position}});
        ++position;
    }
    return ServiceResponse::noContent();
}

} // namespace quellory
