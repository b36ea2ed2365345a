/*
 * Computes the analytics answers by scanning the user's stored rows on each request; no totals are
 * kept between calls. registerRoutes() binds each path to a member function through add(), which
 * resolves the user and wraps the result as JSON. The handlers turn stored text into optional UTC
 * times, then count what falls in a window, a span of days or a year. A missing or unreadable time
 * counts as an event that did not happen, so it does not fail the request. The present moment
 * comes from m_clock, which fixes windows, streaks and the default year.
 */
#include "tools/stand-in-service/analytics_routes.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <array>
#include <map>

namespace quellory {

namespace {

using Json = nlohmann::ordered_json;

// The limit is inclusive: 14 days without activity is neglected, 13 is not.
constexpr qint64 kNeglectedAfterDays = 14;

// The result sets the window's length and also divides the daily average in stats(), so it must
// not be zero. Even "all" has a limit: rows older than 1826 days fall outside it.
int daysOfRange(const ServiceRequest &request)
{
    static const QHash<QString, int> days{{QStringLiteral("week"), 7},
                                          {QStringLiteral("month"), 30},
                                          {QStringLiteral("year"), 365},
                                          {QStringLiteral("all"), 1826}};
    const QString range = request.query.queryItemValue(QStringLiteral("range"));
    // value() would give 0 for an unknown key, so a missing or misspelt range has to be refused
    // first.
    if (!days.contains(range))
        throw ServiceError(422, QStringLiteral("range must be week, month, year or all"));
    return days.value(range);
}

// An absent key, null, other non-text values and unparsable text all give nullopt, so callers need
// no separate case for a task that is not completed.
std::optional<QDateTime> timeAt(const Json &row, const char *key)
{
    if (!row.contains(key) || !row.at(key).is_string())
        return std::nullopt;
    QDateTime time = QDateTime::fromString(QString::fromStdString(row.at(key).get<std::string>()), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    // Callers take date() and time() straight from the result and rely on them being UTC. For
    // example, 2024-03-01T00:30:00+02:00 becomes 22:30 on 29 February and is counted on that day.
    return time.toUTC();
}

std::string textAt(const Json &row, const char *key)
{
    // Null and absent ids both become the empty string, which the per-project and per-area maps
    // use as the key for rows that belong nowhere.
    return row.contains(key) && row.at(key).is_string() ? row.at(key).get<std::string>() : std::string();
}

std::string isoText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODateWithMs).toStdString();
}

std::string dayText(QDate day)
{
    return day.toString(Qt::ISODate).toStdString();
}

struct Window {
    QDateTime start;
    QDateTime end;
    // Both ends count as inside. An absent time is outside, and so is one later than the window's
    // end.
    bool holds(const std::optional<QDateTime> &time) const { return time && *time >= start && *time <= end; }
    Json toJson() const { return Json{{"start", isoText(start)}, {"end", isoText(end)}}; }
};

// The figures of one project or area within the window.
struct Activity {
    qint64 created = 0;
    qint64 completed = 0;
    qint64 notes = 0;
    std::optional<QDateTime> last;

    void note(const std::optional<QDateTime> &time)
    {
        // Keeps the latest time seen, whatever order the rows arrive in; an absent time changes
        // nothing.
        if (time && (!last || *time > *last))
            last = time;
    }
    // A task's creation and completion, counted when they fall in the window.
    void count(const Json &task, const Window &window)
    {
        const auto made = timeAt(task, "created_at");
        const auto done = timeAt(task, "completed_at");
        created += window.holds(made) ? 1 : 0;
        completed += window.holds(done) ? 1 : 0;
        // Noted even when outside the window, so the last activity and the days since it do not
        // depend on the requested range.
        note(made);
        note(done);
    }
    // The two counts are independent, since a task completed in the window may have been created
    // before it. With 2 created and 3 completed the rate is 1.5.
    double completionRate() const { return created > 0 ? double(completed) / double(created) : 0.0; }
    // Counts calendar dates, not spans of 24 hours: from 23:50 to 00:10 the next day is 1. Without
    // any activity the result is -1, which stays below the neglect limit and which callers raise
    // to 0 in their answers.
    qint64 daysSince(const QDateTime &now) const { return last ? last->date().daysTo(now.date()) : -1; }
};

QDate utcDay(const QDateTime &time)
{
    return time.toUTC().date();
}

// Completions per UTC day, over every stored task.
std::map<QDate, qint64> completionsByDay(const std::vector<Json> &tasks)
{
    // The ordered map yields days in ascending order, which the run counting in streaks() depends
    // on. Days without a completion have no entry.
    std::map<QDate, qint64> days;
    for (const Json &task : tasks) {
        if (const auto done = timeAt(task, "completed_at"))
            ++days[utcDay(*done)];
    }
    return days;
}

} // namespace

void AnalyticsRoutes::add(ServiceRouter &router, const char *path, Handler handler)
{
    router.add(QStringLiteral("GET"), QString::fromLatin1(path), [this, handler](const ServiceRequest &request) {
        // requireUser() is evaluated before the handler's body starts, so a request with a bad
        // token and a bad query gets the 401.
        return ServiceResponse::json((this->*handler)(request, m_accounts.requireUser(request)));
    });
}

void AnalyticsRoutes::registerRoutes(ServiceRouter &router)
{
    add(router, "/analytics/stats", &AnalyticsRoutes::stats);
    add(router, "/analytics/streaks", &AnalyticsRoutes::streaks);
    add(router, "/analytics/history/tasks", &AnalyticsRoutes::history);
    add(router, "/analytics/time-patterns", &AnalyticsRoutes::timePatterns);
    add(router, "/analytics/projects", &AnalyticsRoutes::projects);
    add(router, "/analytics/areas", &AnalyticsRoutes::areas);
    add(router, "/analytics/yearly-summary", &AnalyticsRoutes::yearlySummary);
    add(router, "/tasks/completion-counts", &AnalyticsRoutes::completionCounts);
}

namespace {

Window windowOf(const QDateTime &now, int days)
{
    // The window keeps the time of day: at 15:00 on the 8th, 7 days reach back to 15:00 on the
    // 1st.
    return Window{now.addDays(-days), now};
}

} // namespace

namespace {

// "year" as a whole number from 1970 to 9999; `fallback` when the query has none.
int yearOf(const ServiceRequest &request, std::optional<int> fallback)
{
    const QString text = request.query.queryItemValue(QStringLiteral("year"));
    // Without a fallback, empty text goes on to fail toInt() and gets the 422. That makes the year
    // required in completionCounts() and optional in yearlySummary().
    if (text.isEmpty() && fallback)
        return *fallback;
    bool valid = false;
    const int year = text.toInt(&valid);
    if (!valid || year < 1970 || year > 9999)
        throw ServiceError(422, QStringLiteral("year must be a whole number from 1970 to 9999"));
    return year;
}

} // namespace

Json AnalyticsRoutes::stats(const ServiceRequest &request, const QString &userId) const
{
    const int days = daysOfRange(request);
    const Window window = windowOf(m_clock(), days);
    qint64 created = 0, completed = 0, onTime = 0;
    // A set, so a day with several creations or completions counts once. As the window starts in
    // the middle of a day, a week can touch 8 dates.
    QSet<QDate> activeDays;
    for (const Json &task : m_entities.all(QStringLiteral("tasks"), userId)) {
        const auto made = timeAt(task, "created_at");
        const auto done = timeAt(task, "completed_at");
        if (window.holds(made)) {
            ++created;
            activeDays.insert(utcDay(*made));
        }
        if (window.holds(done)) {
            ++completed;
            activeDays.insert(utcDay(*done));
            const auto due = timeAt(task, "due_date");
            // Only dates are compared: due on the 10th at 09:00 and done on the 10th at 22:00 is
            // on time. A task without a due date also counts as on time.
            if (!due || utcDay(*done) <= utcDay(*due))
                ++onTime;
        }
    }
    qint64 notesCreated = 0, notesUpdated = 0;
    for (const Json &note : m_entities.all(QStringLiteral("notes"), userId)) {
        // The two tests are separate, so a note both created and updated in the window adds to
        // both figures.
        notesCreated += window.holds(timeAt(note, "created_at")) ? 1 : 0;
        notesUpdated += window.holds(timeAt(note, "updated_at")) ? 1 : 0;
    }
    // The daily average divides by the length of the range, not by active days: 3 completions in a
    // week give 3/7, about 0.43.
    return Json{{"period", window.toJson()},
                {"tasks",
                 {{"created", created},
                  {"completed", completed},
                  {"completion_rate", created > 0 ? double(completed) / double(created) : 0.0},
                  {"on_time_rate", completed > 0 ? double(onTime) / double(completed) : 0.0},
                  {"avg_per_day", double(completed) / double(days)}}},
                {"notes", {{"created", notesCreated}, {"updated", notesUpdated}}},
                {"engagement", {{"active_days", activeDays.size()}, {"pages_viewed", 0}, {"ai_messages_sent", 0}}}};
}

Json AnalyticsRoutes::streaks(const ServiceRequest &, const QString &userId) const
{
    const auto days = completionsByDay(m_entities.all(QStringLiteral("tasks"), userId));
    qint64 longest = 0, run = 0, bestCount = 0;
    QDate previous, bestDay;
    for (const auto &[day, count] : days) {
        // Completions on 1, 2, 3 and 5 March give runs of 1, 2, 3 and 1. After the loop, run is
        // the streak that ends on the latest completion day, which is what the current streak is
        // read from.
        run = previous.isValid() && previous.daysTo(day) == 1 ? run + 1 : 1;
        longest = std::max(longest, run);
        previous = day;
        // The strict comparison keeps the earliest of days with equal counts.
        if (count > bestCount) {
            bestCount = count;
            bestDay = day;
        }
    }
    // The current streak runs up to today, or to yesterday while today has nothing yet.
    const QDate today = utcDay(m_clock());
    // With the last completion on 4 March, the streak still stands on 5 March (1 day) and is
    // answered as 0 on 6 March (2 days).
    const bool current = previous.isValid() && previous.daysTo(today) <= 1;
    Json answer{{"daily_completion",
                 {{"current", current ? run : 0},
                  {"longest", longest},
                  {"last_activity", previous.isValid() ? Json(dayText(previous)) : Json()}}}};
    answer["best_day_date"] = bestDay.isValid() ? Json(dayText(bestDay)) : Json();
    answer["best_day_count"] = bestCount;
    return answer;
}

Json AnalyticsRoutes::history(const ServiceRequest &request, const QString &userId) const
{
    bool valid = false;
    const int days = request.query.queryItemValue(QStringLiteral("days")).toInt(&valid);
    // A missing "days" fails toInt() and is refused as well; there is no default. The upper limit
    // also bounds the length of the answer.
    if (!valid || days < 1 || days > 3660)
        throw ServiceError(422, QStringLiteral("days must be a whole number from 1 to 3660"));
    const QDate today = utcDay(m_clock());
    // Today is one of the days asked for: 7 days on 10 March start on 4 March.
    const QDate first = today.addDays(1 - days);
    // Here the pair holds created first and completed second, the reverse of the pairs in
    // timePatterns().
    std::map<QDate, std::pair<qint64, qint64>> counts;
    for (const Json &task : m_entities.all(QStringLiteral("tasks"), userId)) {
        if (const auto made = timeAt(task, "created_at"); made && utcDay(*made) >= first)
            ++counts[utcDay(*made)].first;
        if (const auto done = timeAt(task, "completed_at"); done && utcDay(*done) >= first)
            ++counts[utcDay(*done)].second;
    }
    Json data = Json::array();
    for (QDate day = first; day <= today; day = day.addDays(1)) {
        // Indexing the map gives a pair of zeros for a day without tasks, so the series has no
        // gaps and exactly as many entries as days asked for.
        const auto [created, completed] = counts[day];
        data.push_back(Json{{"date", dayText(day)}, {"created", created}, {"completed", completed}});
    }
    return Json{{"data", data}};
}

Json AnalyticsRoutes::timePatterns(const ServiceRequest &request, const QString &userId) const
{
    const Window window = windowOf(m_clock(), daysOfRange(request));
    // Each pair holds completions first and creations second. The busiest lambda compares the
    // first members, so swapping them would rank by creations.
    std::array<std::pair<qint64, qint64>, 24> hourly{};
    std::array<std::pair<qint64, qint64>, 7> daily{}; // index 0 is Sunday
    // Sparse: only cells with at least one completion exist, and they come out by weekday, then
    // hour.
    std::map<std::pair<int, int>, qint64> rhythm;
    for (const Json &task : m_entities.all(QStringLiteral("tasks"), userId)) {
        if (const auto made = timeAt(task, "created_at"); window.holds(made)) {
            ++hourly[std::size_t(made->time().hour())].second;
            ++daily[std::size_t(made->date().dayOfWeek() % 7)].second;
        }
        if (const auto done = timeAt(task, "completed_at"); window.holds(done)) {
            const int hour = done->time().hour();
            // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 and leaves the
            // rest, matching the order of the names below.
            const int weekday = done->date().dayOfWeek() % 7;
            ++hourly[std::size_t(hour)].first;
            ++daily[std::size_t(weekday)].first;
            ++rhythm[{weekday, hour}];
        }
    }
    static const std::array<const char *, 7> names{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};
    Json answer{{"period", window.toJson()}, {"hourly", Json::array()}, {"daily", Json::array()},
                {"rhythm", Json::array()}};
    for (std::size_t hour = 0; hour < hourly.size(); ++hour)
        answer["hourly"].push_back(
            Json{{"hour", hour}, {"tasks_completed", hourly[hour].first}, {"tasks_created", hourly[hour].second}});
    for (std::size_t day = 0; day < daily.size(); ++day)
        answer["daily"].push_back(Json{{"day_of_week", day},
                                       {"day_name", names[day]},
                                       {"tasks_completed", daily[day].first},
                                       {"tasks_created", daily[day].second}});
    for (const auto &[cell, count] : rhythm)
        answer["rhythm"].push_back(Json{{"day_of_week", cell.first}, {"hour", cell.second}, {"tasks_completed", count}});
    const auto busiest = [](const auto &counts) {
        // max_element returns the first of equal maxima, so a tie goes to the earlier hour or
        // weekday. A top count of zero means nothing was completed, and null is answered instead
        // of index 0.
        const auto top = std::max_element(counts.begin(), counts.end(),
                                          [](const auto &a, const auto &b) { return a.first < b.first; });
        return top->first > 0 ? Json(std::distance(counts.begin(), top)) : Json();
    };
    answer["most_productive_hour"] = busiest(hourly);
    answer["most_productive_day"] = busiest(daily);
    // The window is two hours long and wraps at midnight: hour 23 gives "23:00-1:00". Without
    // completions this key is left out, while the two above are present as null.
    if (!answer["most_productive_hour"].is_null()) {
        const int hour = answer["most_productive_hour"].get<int>();
        answer["peak_productivity_window"] = QStringLiteral("%1:00-%2:00").arg(hour).arg((hour + 2) % 24).toStdString();
    }
    return answer;
}

Json AnalyticsRoutes::projects(const ServiceRequest &request, const QString &userId) const
{
    const QDateTime now = m_clock();
    const Window window = windowOf(now, daysOfRange(request));
    // Filled before the projects are read. Tasks and notes without a project gather under the
    // empty id.
    std::map<std::string, Activity> activity;
    for (const Json &task : m_entities.all(QStringLiteral("tasks"), userId)) {
        activity[textAt(task, "project_id")].count(task, window);
    }
    for (const Json &note : m_entities.all(QStringLiteral("notes"), userId)) {
        Activity &project = activity[textAt(note, "project_id")];
        ++project.notes;
        project.note(timeAt(note, "updated_at"));
    }
    Json rows = Json::array();
    qint64 active = 0;
    for (const Json &project : m_entities.all(QStringLiteral("projects"), userId)) {
        // Archived projects are left out of every list and total in this answer.
        if (project.contains("archived_at") && !project.at("archived_at").is_null())
            continue;
        // A project without tasks or notes gets zeroed figures here. Its creation is then noted as
        // activity, so a project made 3 days ago is not neglected even while empty.
        Activity figures = activity[textAt(project, "id")];
        figures.note(timeAt(project, "created_at"));
        const qint64 since = figures.daysSince(now);
        const bool neglected = since >= kNeglectedAfterDays;
        // Only tasks created or completed in the window make a project active; notes do not.
        active += figures.created + figures.completed > 0 ? 1 : 0;
        rows.push_back(Json{{"project_id", textAt(project, "id")},
                            {"project_name", textAt(project, "name")},
                            {"tasks_created", figures.created},
                            {"tasks_completed", figures.completed},
                            {"completion_rate", figures.completionRate()},
                            {"notes_count", figures.notes},
                            {"last_activity_date", figures.last ? Json(isoText(*figures.last)) : Json()},
                            {"is_neglected", neglected},
                            {"days_since_activity", std::max<qint64>(since, 0)}});
    }
    // Sorted as a copy, because "projects" keeps the stored order. The stable sort leaves projects
    // with equal completions in that order too.
    Json top = rows;
    std::stable_sort(top.begin(), top.end(), [](const Json &a, const Json &b) {
        return a["tasks_completed"].get<qint64>() > b["tasks_completed"].get<qint64>();
    });
    Json neglected = Json::array();
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(neglected),
                 [](const Json &row) { return row["is_neglected"].get<bool>(); });
    const std::size_t total = rows.size();
    return Json{{"period", window.toJson()},
                {"projects", rows},
                {"top_by_completions", top},
                {"neglected_projects", neglected},
                {"total_projects", total},
                {"active_projects", active}};
}

Json AnalyticsRoutes::areas(const ServiceRequest &request, const QString &userId) const
{
    const QDateTime now = m_clock();
    const Window window = windowOf(now, daysOfRange(request));
    // Built before the tasks are read, since a task may reach its area only through its project.
    std::map<std::string, std::string> areaOfProject;
    std::map<std::string, qint64> projectCounts;
    for (const Json &project : m_entities.all(QStringLiteral("projects"), userId)) {
        areaOfProject[textAt(project, "id")] = textAt(project, "area_id");
        ++projectCounts[textAt(project, "area_id")];
    }
    std::map<std::string, Activity> activity;
    for (const Json &task : m_entities.all(QStringLiteral("tasks"), userId)) {
        std::string area = textAt(task, "area_id");
        // The task's own area wins over its project's. If neither is known, the lookup gives an
        // empty string and the task is counted under a key for rows without an area.
        if (area.empty())
            area = areaOfProject[textAt(task, "project_id")];
        activity[area].count(task, window);
    }
    Json rows = Json::array();
    for (const Json &area : m_entities.all(QStringLiteral("areas"), userId)) {
        // System areas appear neither in the rows nor in the total.
        if (area.value("is_system", false))
            continue;
        const std::string id = textAt(area, "id");
        // Only tasks feed these figures. An area without any has a null last activity and 0 days
        // since it, so the date has to be read to tell this from activity today.
        const Activity figures = activity[id];
        rows.push_back(Json{{"area_id", id},
                            {"area_name", textAt(area, "name")},
                            {"area_color", area.value("color", Json())},
                            {"area_icon", area.value("icon", Json())},
                            {"tasks_completed", figures.completed},
                            {"tasks_created", figures.created},
                            {"projects_count", projectCounts[id]},
                            {"last_activity_date", figures.last ? Json(isoText(*figures.last)) : Json()},
                            {"days_since_activity", std::max<qint64>(figures.daysSince(now), 0)}});
    }
    const std::size_t total = rows.size();
    return Json{{"period", window.toJson()}, {"areas", rows}, {"total_areas", total}};
}

} // namespace quellory

namespace quellory {

Json AnalyticsRoutes::yearlySummary(const ServiceRequest &request, const QString &userId) const
{
    const QDateTime now = m_clock();
    const int year = yearOf(request, utcDay(now).year());
    // The times are already UTC, so something done at 00:30 on 1 January at +02:00 belongs to the
    // year before.
    const auto inYear = [year](const std::optional<QDateTime> &time) {
        return time && time->date().year() == year;
    };
    qint64 created = 0, completed = 0, onTime = 0, notes = 0;
    QSet<QDate> activeDays;
    std::map<QDate, qint64> byDay;
    // Thirteen slots let month() index directly from 1 to 12. Slot 0 stays zero, so it cannot be
    // chosen when any month has a completion.
    std::array<qint64, 13> byMonth{};
    std::array<qint64, 24> byHour{};
    std::array<qint64, 7> byWeekday{};
    std::map<std::string, qint64> byProject;
    for (const Json &task : m_entities.all(QStringLiteral("tasks"), userId)) {
        if (const auto made = timeAt(task, "created_at"); inYear(made)) {
            ++created;
            activeDays.insert(made->date());
        }
        const auto done = timeAt(task, "completed_at");
        // Creation has been counted by now, so a task created in this year and completed in
        // another adds to the created total alone.
        if (!inYear(done))
            continue;
        ++completed;
        activeDays.insert(done->date());
        ++byDay[done->date()];
        ++byMonth[std::size_t(done->date().month())];
        ++byHour[std::size_t(done->time().hour())];
        ++byWeekday[std::size_t(done->date().dayOfWeek() % 7)];
        if (const std::string project = textAt(task, "project_id"); !project.empty())
            ++byProject[project];
        const auto due = timeAt(task, "due_date");
        onTime += !due || done->date() <= due->date() ? 1 : 0;
    }
    for (const Json &note : m_entities.all(QStringLiteral("notes"), userId))
        notes += inYear(timeAt(note, "created_at")) ? 1 : 0;
    // A year without tasks or notes answers null as a whole, not an object full of zeros.
    if (created == 0 && completed == 0 && notes == 0)
        return Json();
    qint64 longest = 0, run = 0;
    QDate previous, bestDay;
    for (const auto &[day, count] : byDay) {
        // byDay holds this year's days only, so a streak running over from December starts again
        // at 1 in January.
        run = previous.isValid() && previous.daysTo(day) == 1 ? run + 1 : 1;
        longest = std::max(longest, run);
        previous = day;
        // The validity test must come first. After it, bestDay is a key already in the map, so the
        // lookup does not insert an entry during the iteration. Equal counts keep the earlier day.
        if (!bestDay.isValid() || count > byDay[bestDay])
            bestDay = day;
    }
    // The first of equal maxima, as text; null when nothing was completed.
    const auto busiest = [](const auto &counts, auto name) {
        const auto top = std::max_element(counts.begin(), counts.end());
        return *top > 0 ? Json(name(int(std::distance(counts.begin(), top))).toStdString()) : Json();
    };
    Json top = Json::array();
    // Names come from the stored projects, so completions under an id with no project row are not
    // ranked. Archived projects are not skipped here, unlike in projects().
    for (const Json &project : m_entities.all(QStringLiteral("projects"), userId)) {
        const std::string id = textAt(project, "id");
        if (const auto found = byProject.find(id); found != byProject.end())
            top.push_back(Json{{"project_id", id},
                               {"project_name", textAt(project, "name")},
                               {"tasks_completed", found->second}});
    }
    // The sort has to precede the cut to five. Being stable, it settles ties, including one for
    // fifth place, by stored order.
    std::stable_sort(top.begin(), top.end(), [](const Json &a, const Json &b) {
        return a["tasks_completed"].get<qint64>() > b["tasks_completed"].get<qint64>();
    });
    if (top.size() > 5)
        top.erase(top.begin() + 5, top.end());
    static const std::array<const char *, 7> weekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                      "Thursday", "Friday", "Saturday"};
    // The month name comes from the C locale, so it is English whatever the system's language.
    // Hours are padded here, so 9 gives "09:00". When m_assistantMessages is not set, the
    // interactions are answered as 0.
    return Json{
        {"year", year},
        {"total_tasks_completed", completed},
        {"total_tasks_created", created},
        {"total_notes_created", notes},
        {"completion_rate", created > 0 ? double(completed) / double(created) : 0.0},
        {"on_time_rate", completed > 0 ? double(onTime) / double(completed) : 0.0},
        {"best_month", busiest(byMonth, [](int month) { return QLocale::c().monthName(month); })},
        {"best_day",
         bestDay.isValid() ? Json(bestDay.toString(QStringLiteral("MMMM d")).toStdString()) : Json()},
        {"most_productive_hour",
         busiest(byHour,
                 [](int hour) { return QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')); })},
        {"most_productive_day",
         busiest(byWeekday, [](int day) { return QString::fromLatin1(weekdays[std::size_t(day)]); })},
        {"longest_completion_streak", longest},
        {"longest_login_streak", activeDays.isEmpty() ? 0 : 1},
        {"top_projects", top},
        {"total_active_days", activeDays.size()},
        {"total_ai_interactions", m_assistantMessages ? m_assistantMessages(userId, year) : 0},
        {"computed_at", isoText(now)}};
}

Json AnalyticsRoutes::completionCounts(const ServiceRequest &request, const QString &userId) const
{
    const int year = yearOf(request, std::nullopt);
    Json counts = Json::object();
    // The days arrive in ascending order and ordered_json keeps the order of insertion, so the
    // keys are sorted by date. Days without completions are absent, not zero.
    for (const auto &[day, count] : completionsByDay(m_entities.all(QStringLiteral("tasks"), userId))) {
        if (day.year() == year)
            counts[dayText(day)] = count;
    }
    return Json{{"counts", counts}};
}

} // namespace quellory
