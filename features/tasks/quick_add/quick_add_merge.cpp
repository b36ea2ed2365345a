/*
 * Folds one parse of the title into the composer's attributes. mergeParsedAttributes copies the
 * current values, then updates schedule, repeat, priority, deadline and further dates, honouring
 * the kinds the user dismissed. A from-title flag marks a value that came from the text and so may
 * be replaced or withdrawn by a later parse; the schedule instead carries the user's own slot
 * along in beforeTitle. Nothing is remembered between calls, so the result of one parse must be
 * passed in as the current value for the next.
 */
#include "features/tasks/quick_add/quick_add_merge.h"

#include "features/tasks/domain/recurrence_rule.h"

#include <algorithm>
#include <set>

namespace quellory {

namespace {

// A place's default date does not count as the user's choice, so a date in the title may replace
// it.
bool hasUserDate(const QuickAddDateSlot &slot) { return slot.value && !slot.isDefault; }

DateTime localOf(const QDateTime &value) { return DateTime::fromQDateTime(value).toLocal(); }

DateTime midnightOf(const DateTime &value) { return DateTime::local(value.year(), value.month(), value.day()); }

// The base is stored as beforeTitle, so that the next parse starts from it again and not from the
// slot this parse produced.
ComposerSchedule parsed(QuickAddDateSlot slot, const QuickAddDateSlot &base) { return {std::move(slot), base}; }

std::optional<TaskPriority> priorityOf(const std::optional<PriorityHint> &hint)
{
    if (!hint)
        return std::nullopt;
    switch (*hint) {
    case PriorityHint::high:
        return TaskPriority::high;
    case PriorityHint::medium:
        return TaskPriority::medium;
    case PriorityHint::low:
        return TaskPriority::low;
    }
    return std::nullopt;
}

} // namespace

QuickAddDateSlot defaultDateSlot(const std::optional<DateTime> &date)
{
    if (!date)
        return {};
    QuickAddDateSlot slot;
    slot.value = date;
    slot.hasTime = date->hour() != 0 || date->minute() != 0;
    slot.isDefault = true;
    return slot;
}

DateTime combineDateAndTime(const DateTime &day, const DateTime &clock)
{
    return DateTime::local(day.year(), day.month(), day.day(), clock.hour(), clock.minute());
}

ComposerSchedule mergeParsedSchedule(const ComposerSchedule &schedule, const TitleParseResult &result,
                                     const QDateTime &now)
{
    // With no date chosen, typing "tomorrow" stores an empty base beside the parsed slot; once the
    // word is deleted, that empty base comes back as the value.
    const QuickAddDateSlot base = schedule.beforeTitle.value_or(schedule.value);
    const ComposerSchedule unchanged{base, std::nullopt};
    if (!result.date) {
        // A repeat phrase without a date still needs a day to start from: today at midnight,
        // unless the base already has a date, be it a default or the user's.
        if (!result.recurrence || base.value)
            return unchanged;
        return parsed({midnightOf(localOf(now)), false, false, false}, base);
    }
    const DateTime date = localOf(*result.date);
    if (result.hasDate) {
        if (hasUserDate(base))
            return unchanged;
        if (result.hasTime)
            return parsed({date, true, false, false}, base);
        // A day without a time keeps the clock of the default date: a default of 5 March 09:00 and
        // a parsed 7 March give 7 March 09:00.
        if (base.hasTime && base.value)
            return parsed({combineDateAndTime(date, *base.value), true, false, false}, base);
        return parsed({midnightOf(date), false, false, false}, base);
    }
    if (result.hasTime) {
        if (!base.value) {
            const DateTime reference = localOf(now);
            // A time alone means its next occurrence: at 15:00, a parsed 09:00 of today moves to
            // tomorrow, while 18:00 stays today.
            return parsed({date.isBefore(reference) ? date.addDays(1) : date, true, false, false}, base);
        }
        // Only the clock comes from the title; the day is still the base's, so it stays marked as
        // a default if it was one.
        return parsed({combineDateAndTime(*base.value, date), true, base.isDefault, false}, base);
    }
    if (base.value)
        return unchanged;
    return parsed({midnightOf(date), false, false, false}, base);
}

std::optional<SetRecurrenceRequest> recurrenceRuleFromParse(const RecurrenceHint &hint)
{
    SetRecurrenceRequest rule = recurrenceFromHint(hint);
    // Keeps the interval in range: 0 becomes 1 and 400 becomes 365.
    rule.interval = std::clamp(hint.interval, 1, 365);
    // Cleared so that only the values checked below reach the rule.
    rule.weekdays.reset();
    rule.monthDay.reset();
    rule.monthWeek.reset();
    if (rule.frequency == RecurrenceFrequency::weekly && hint.weekdays && !hint.weekdays->empty()) {
        // The set sorts the days and drops duplicates: 3, 1, 3, 9 becomes 1, 3, with 9 out of
        // range.
        std::set<qint64> kept;
        for (int day : *hint.weekdays)
            if (day >= 0 && day <= 6)
                kept.insert(day);
        rule.weekdays = QList<qint64>(kept.begin(), kept.end());
    }
    if (rule.frequency == RecurrenceFrequency::monthly && hint.dayOfMonth && *hint.dayOfMonth >= 1 &&
        *hint.dayOfMonth <= 31)
        rule.monthDay = *hint.dayOfMonth;
    // A monthly hint with ordinal 2 and the single weekday 4 gives monthWeek 2 and weekdays {4}.
    // Ordinal 5, two weekdays or a day of the month already set give no rule at all, not a looser
    // one that would repeat on other days.
    if (hint.weekOrdinal) {
        const int ordinal = *hint.weekOrdinal;
        const bool oneWeekday = hint.weekdays && hint.weekdays->size() == 1 && hint.weekdays->front() >= 0 &&
                                hint.weekdays->front() <= 6;
        const bool knownOrdinal = (ordinal >= 1 && ordinal <= 4) || ordinal == -1;
        if (rule.frequency != RecurrenceFrequency::monthly || rule.monthDay || !oneWeekday || !knownOrdinal)
            return std::nullopt;
        rule.monthWeek = ordinal;
        rule.weekdays = QList<qint64>{hint.weekdays->front()};
    }
    return rule;
}

ParsedTitleAttributes mergeParsedAttributes(const TitleParseResult &result, const ParsedTitleAttributes &current,
                                            const QList<NaturalLanguageTokenType> &dismissed,
                                            const QDateTime &now)
{
    using enum NaturalLanguageTokenType;
    ParsedTitleAttributes merged = current;
    if (!dismissed.contains(date))
        merged.schedule = mergeParsedSchedule(current.schedule, result, now);

    const std::optional<SetRecurrenceRequest> rule =
        result.recurrence ? recurrenceRuleFromParse(*result.recurrence) : std::nullopt;
    // A hint that gives no rule counts as no repeat phrase: a rule taken from an earlier title is
    // withdrawn, one the user set stays.
    std::tie(merged.ruleFromTitle, merged.rule) =
        mergeParsedField(current.rule, dismissed.contains(recurrence), current.ruleFromTitle, rule);

    // Priority marks "unset" with its own none value, not an empty optional, so mergeParsedField
    // does not fit and its steps are spelled out here. A high taken from the title returns to none
    // when the phrase goes; a low picked by the user stays whatever the title says.
    if (!dismissed.contains(priority)) {
        const std::optional<TaskPriority> parsedPriority = priorityOf(result.priority);
        if (!parsedPriority && current.priorityFromTitle) {
            merged.priority = TaskPriority::none;
            merged.priorityFromTitle = false;
        } else if (parsedPriority && (current.priority == TaskPriority::none || current.priorityFromTitle)) {
            merged.priority = *parsedPriority;
            merged.priorityFromTitle = true;
        }
    }

    const std::optional<DateTime> parsedDeadline =
        result.deadline ? std::optional<DateTime>(midnightOf(localOf(*result.deadline))) : std::nullopt;
    std::tie(merged.deadlineFromTitle, merged.deadline) =
        mergeParsedField(current.deadline, dismissed.contains(deadline), current.deadlineFromTitle, parsedDeadline);

    // Rebuilt on each parse, so a date whose phrase was deleted disappears; when dates are
    // dismissed the list stays empty.
    merged.extraDates.clear();
    if (!dismissed.contains(date))
        for (const QDateTime &further : result.dates)
            merged.extraDates.append(result.hasTime ? localOf(further) : midnightOf(localOf(further)));
    return merged;
}

} // namespace quellory
