/*
 * Converts repeat rules between a task's flattened fields, a title's hint and two JSON bodies.
 * Both bodies share writeRuleHead but treat unset fields differently: the nested one writes null
 * for all but the month week, the replacing one leaves the key out. Tasks are read through
 * recurrenceRuleOfTask, whose result scheduleRecurrenceOfTask narrows for relative rules.
 */
#include "features/tasks/domain/recurrence_rule.h"

#include "core/model/record_json.h"
#include "features/tasks/public/task_json.h"

namespace quellory {

namespace {

void writeRuleHead(Json &body, const SetRecurrenceRequest &rule)
{
    body["frequency"] = enumToJson(rule.frequency);
    body["interval"] = rule.interval;
    body["schedule_type"] = enumToJson(rule.scheduleType);
}

// An unset value adds no key at all, where writeValue on the optional itself would write null.
template <typename T> void writeWhenSet(Json &body, const char *key, const std::optional<T> &value)
{
    if (value) {
        body[key] = writeValue(*value);
    }
}

RecurrenceFrequency frequencyOfHint(RecurrenceFrequencyHint hint)
{
    switch (hint) {
    case RecurrenceFrequencyHint::daily:
        return RecurrenceFrequency::daily;
    case RecurrenceFrequencyHint::weekly:
        return RecurrenceFrequency::weekly;
    case RecurrenceFrequencyHint::monthly:
        return RecurrenceFrequency::monthly;
    case RecurrenceFrequencyHint::yearly:
        return RecurrenceFrequency::yearly;
    }
    // Reached only if the hint holds a value outside the four enumerators. The switch has no
    // default, so a compiler can warn when an enumerator is added.
    return RecurrenceFrequency::daily;
}

} // namespace

Json recurrenceNestedJson(const SetRecurrenceRequest &rule)
{
    Json body = Json::object();
    writeRuleHead(body, rule);
    body["weekdays"] = writeValue(rule.weekdays);
    body["month_day"] = writeValue(rule.monthDay);
    writeWhenSet(body, "month_week", rule.monthWeek);
    body["end_date"] = writeValue(rule.endDate);
    body["end_count"] = writeValue(rule.endCount);
    return body;
}

Json recurrenceReplaceJson(const SetRecurrenceRequest &rule)
{
    Json body = Json::object();
    writeRuleHead(body, rule);
    writeWhenSet(body, "weekdays", rule.weekdays);
    writeWhenSet(body, "month_day", rule.monthDay);
    writeWhenSet(body, "month_week", rule.monthWeek);
    // The date fields are read, not the instant: an end date held as 31 March 00:00 in a zone two
    // hours ahead of UTC goes out as 31 March 00:00 UTC, where converting the instant would give
    // 30 March 22:00.
    if (rule.endDate) {
        body["end_date"] = writeValue(utcMidnightOf(*rule.endDate));
    }
    writeWhenSet(body, "end_count", rule.endCount);
    return body;
}

std::optional<SetRecurrenceRequest> recurrenceRuleOfTask(const Task &task)
{
    if (!task.isRecurring || !task.repeat->recurrenceFrequency) {
        return std::nullopt;
    }
    SetRecurrenceRequest rule;
    rule.frequency = *task.repeat->recurrenceFrequency;
    // A task stored without an interval or schedule type reads as a fixed rule with interval 1,
    // which is also how recurrenceSummary words it.
    rule.interval = task.repeat->recurrenceInterval.value_or(1);
    rule.scheduleType = task.repeat->recurrenceScheduleType.value_or(RecurrenceScheduleType::fixed);
    rule.weekdays = task.repeat->recurrenceWeekdays;
    rule.monthDay = task.repeat->recurrenceMonthDay;
    rule.monthWeek = task.repeat->recurrenceMonthWeek;
    rule.endDate = task.repeat->recurrenceEndDate;
    rule.endCount = task.repeat->recurrenceEndCount;
    return rule;
}

std::optional<SetRecurrenceRequest> scheduleRecurrenceOfTask(const Task &task)
{
    std::optional<SetRecurrenceRequest> rule = recurrenceRuleOfTask(task);
    // The end date and end count stay, so a relative series keeps its limits.
    if (rule && rule->scheduleType != RecurrenceScheduleType::fixed) {
        rule->weekdays.reset();
        rule->monthDay.reset();
        rule->monthWeek.reset();
    }
    return rule;
}

SetRecurrenceRequest recurrenceFromHint(const RecurrenceHint &hint)
{
    // Parts the hint leaves out keep the defaults of SetRecurrenceRequest, and no end count is
    // taken from it.
    SetRecurrenceRequest rule;
    rule.frequency = frequencyOfHint(hint.frequency);
    rule.interval = hint.interval;
    rule.scheduleType = RecurrenceScheduleType::fixed;
    if (hint.weekdays) {
        rule.weekdays = QList<qint64>(hint.weekdays->begin(), hint.weekdays->end());
    }
    if (hint.dayOfMonth) {
        rule.monthDay = *hint.dayOfMonth;
    }
    if (hint.weekOrdinal) {
        rule.monthWeek = *hint.weekOrdinal;
    }
    if (hint.until) {
        rule.endDate = DateTime::local(hint.until->year(), hint.until->month(), hint.until->day());
    }
    return rule;
}

} // namespace quellory
