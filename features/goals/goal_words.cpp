/*
 * Maps the words for goal types and statuses to the labels, icons and colour names shown to the
 * user, and builds the JSON bodies of goal requests. Two constant tables drive the word lists and
 * label lookups, and a word missing from them is shown as it came instead of being rejected. A
 * create body names every field, with null for the absent ones, while an update body holds just
 * the fields being set or cleared. Dates in both are first cut to the local calendar day.
 */
#include "features/goals/public/goal_words.h"

#include "core/model/record_json.h"

#include <array>

namespace quellory {

namespace {

struct TypeRow {
    const char *word;
    const char *label;
    const char *shortLabel;
    uint icon;
};

// goalTypeWords returns the words in this row order. The array size is written by hand: a new row
// needs a higher count, and a count above the number of rows would leave a row of null pointers.
constexpr std::array<TypeRow, 5> kTypes{{
    {"binary", "Yes / No", "Y/N", 0xE15A},
    {"currency", "Money", "Amount", 0xE0B2},
    {"numeric", "Count", "Count", 0xE640},
    {"percentage", "Percentage", "Percent", 0xF0547},
    {"deadline", "Deadline", "Date", 0xE23E},
}};
constexpr uint kUnlistedTypeIcon = 0xF07B;

// The match is exact and case-sensitive, so "Binary" finds nothing. The returned pointer refers to
// the constant table and stays valid; callers must handle null for unlisted words.
const TypeRow *typeRow(const QString &type)
{
    for (const TypeRow &row : kTypes) {
        if (type == QLatin1String(row.word))
            return &row;
    }
    return nullptr;
}

struct StatusRow {
    const char *word;
    const char *label;
    // Used by goalStatusPickerEntry only. goalStatusColor has its own mapping, and the two differ:
    // "not_started" is "inkSecondary" here and "inkMuted" there.
    const char *pickerColor;
};

constexpr std::array<StatusRow, 5> kStatuses{{
    {"not_started", "Not started", "inkSecondary"},
    {"active", "Active", "info"},
    {"on_hold", "On hold", "warning"},
    {"completed", "Completed", "success"},
    {"abandoned", "Abandoned", "inkMuted"},
}};

const StatusRow *statusRow(const QString &status)
{
    for (const StatusRow &row : kStatuses) {
        if (status == QLatin1String(row.word))
            return &row;
    }
    return nullptr;
}

Json text(const QString &value)
{
    return value.toStdString();
}

Json optionalText(const std::optional<QString> &value)
{
    return value ? text(*value) : Json();
}

// Tests for presence, not value, so a stored 0 is sent as a number and only an absent one becomes
// null.
Json optionalNumber(const std::optional<double> &value)
{
    return value ? Json(*value) : Json();
}

Json optionalDay(const std::optional<DateTime> &value)
{
    return value ? goalDayJson(*value) : Json();
}

} // namespace

const QStringList &goalTypeWords()
{
    // Built once, on the first call; later calls return a reference to the same list.
    static const QStringList words = [] {
        QStringList list;
        for (const TypeRow &row : kTypes)
            list.append(QString::fromLatin1(row.word));
        return list;
    }();
    return words;
}

const QStringList &goalStatusWords()
{
    static const QStringList words = [] {
        QStringList list;
        for (const StatusRow &row : kStatuses)
            list.append(QString::fromLatin1(row.word));
        return list;
    }();
    return words;
}

GoalTypeLabel goalTypeLabel(const QString &type)
{
    if (const TypeRow *row = typeRow(type))
        return {row->icon, QString::fromLatin1(row->label)};
    // An unlisted type serves as its own label, so a word this table does not know still shows up
    // as text.
    return {kUnlistedTypeIcon, type};
}

QString goalTypeShortLabel(const QString &type)
{
    const TypeRow *row = typeRow(type);
    return row ? QString::fromLatin1(row->shortLabel) : type;
}

uint goalTypeIcon(const QString &type)
{
    return goalTypeLabel(type).icon;
}

QString goalStatusColor(const QString &status, bool completed)
{
    // The flag outranks the status word: an "active" goal flagged as completed gets "success", not
    // "info".
    if (completed)
        return QStringLiteral("success");
    if (status == QLatin1String("active"))
        return QStringLiteral("info");
    if (status == QLatin1String("on_hold"))
        return QStringLiteral("warning");
    if (status == QLatin1String("not_started") || status == QLatin1String("abandoned"))
        return QStringLiteral("inkMuted");
    return QStringLiteral("inkSecondary");
}

GoalStatusLabel goalStatusLabel(const Goal &goal)
{
    const bool completed = isGoalCompleted(goal);
    if (completed)
        return {QStringLiteral("Completed"), goalStatusColor(goal.status, true)};
    const StatusRow *row = statusRow(goal.status);
    // The "Completed" label is kept for goals that isGoalCompleted accepts. If it refuses a goal
    // whose status is "completed", the goal shows the raw word "completed", and goalStatusColor
    // falls through to "inkSecondary".
    const bool listed = row && goal.status != QLatin1String("completed");
    return {listed ? QString::fromLatin1(row->label) : goal.status, goalStatusColor(goal.status, false)};
}

GoalStatusLabel goalStatusPickerEntry(const QString &status)
{
    if (const StatusRow *row = statusRow(status))
        return {QString::fromLatin1(row->label), QString::fromLatin1(row->pickerColor)};
    return {status, QStringLiteral("inkSecondary")};
}

bool isGoalClosed(const Goal &goal)
{
    // The status word "completed" does not count here by itself; completedAt has to be set.
    return goal.completedAt.has_value() || goal.status == QLatin1String("abandoned");
}

// A key is written only when its field is set, so an empty request gives {}.
Json goalUpdateBody(const UpdateGoalRequest &request)
{
    Json body = Json::object();
    if (request.title)
        body["title"] = text(*request.title);
    if (request.description)
        body["description"] = text(*request.description);
    if (request.goalType)
        body["goal_type"] = text(*request.goalType);
    if (request.status)
        body["status"] = text(*request.status);
    if (request.targetValue)
        body["target_value"] = *request.targetValue;
    if (request.unit)
        body["unit"] = text(*request.unit);
    if (request.targetDate)
        body["target_date"] = goalDayJson(*request.targetDate);
    if (request.coverImageUrl)
        body["cover_image_url"] = text(*request.coverImageUrl);
    if (request.expectedVersion)
        body["expected_version"] = *request.expectedVersion;
    // The clear flags come after the values, so a clear wins when both are given: unit "km" with
    // clearUnit true sends "unit": null. An unset flag counts as false.
    if (request.clearDescription.value_or(false))
        body["description"] = nullptr;
    if (request.clearUnit.value_or(false))
        body["unit"] = nullptr;
    if (request.clearTargetDate.value_or(false))
        body["target_date"] = nullptr;
    if (request.clearCoverImageUrl.value_or(false))
        body["cover_image_url"] = nullptr;
    return body;
}

DateTime goalCalendarDay(const DateTime &value)
{
    // The conversion must precede reading the day: 23:30 UTC on 10 March is 01:30 on the 11th at
    // UTC+2, so the result there is local midnight of 11 March.
    const DateTime local = value.toLocal();
    return DateTime::local(local.year(), local.month(), local.day());
}

Json goalDayJson(const DateTime &value)
{
    return goalCalendarDay(value).toIso8601String().toStdString();
}

Json goalCreateBody(const CreateGoalRequest &request)
{
    Json body = Json::object();
    body["id"] = optionalText(request.id);
    body["title"] = text(request.title);
    body["description"] = optionalText(request.description);
    body["goal_type"] = text(request.goalType);
    body["status"] = text(request.status);
    body["current_value"] = optionalNumber(request.currentValue);
    body["target_value"] = optionalNumber(request.targetValue);
    body["unit"] = optionalText(request.unit);
    body["target_date"] = optionalDay(request.targetDate);
    body["start_date"] = optionalDay(request.startDate);
    body["parent_goal_id"] = optionalText(request.parentGoalId);
    body["color"] = optionalText(request.color);
    body["cover_image_url"] = optionalText(request.coverImageUrl);
    return body;
}

Json goalProgressBody(const GoalProgressRequest &request)
{
    return Json{{"value", request.value}, {"note", optionalText(request.note)}};
}

// Keeps the goal's own identifier, so the request names the same goal again. completedAt is not
// carried over.
CreateGoalRequest createRequestFrom(const Goal &goal)
{
    CreateGoalRequest request;
    request.id = goal.id;
    request.title = goal.title;
    request.description = goal.description;
    request.goalType = goal.goalType;
    request.status = goal.status;
    request.currentValue = goal.currentValue;
    request.targetValue = goal.targetValue;
    request.unit = goal.unit;
    request.targetDate = goal.targetDate;
    request.startDate = goal.startDate;
    request.parentGoalId = goal.parentGoalId;
    request.color = goal.color;
    request.coverImageUrl = goal.coverImageUrl;
    return request;
}

} // namespace quellory
