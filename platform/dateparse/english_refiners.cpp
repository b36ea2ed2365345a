/*
 * Takes the results found in a text and drops, joins or shifts them before they are used. A
 * refiner receives the list by value and returns the new one, and it keeps no state between calls.
 * Joining goes through mergeNeighbours: a merging refiner supplies a pattern for the text between
 * two results and a function that returns the combined result, or nothing to refuse. The passes
 * count on results sorted by index, since a result is compared only with the last one already
 * kept.
 */
#include "platform/dateparse/english_refiners.h"
#include "platform/dateparse/quick_match.h"

#include <algorithm>

namespace quellory::english {

namespace {

using C = DateComponent;

bool isDateOnly(const DateComponents &components)
{
    return components.hasStatedDate() && !components.hasStatedTime();
}

// Asks only that no date is stated, so a result whose hour is merely implied still qualifies.
bool isTimeOnly(const DateComponents &components)
{
    return !components.hasStatedDate();
}

// The first result must end at or before the start of the second, because a negative length would
// make mid() run to the end of the text. The view points into context.text and must not outlive
// it.
QStringView gapBetween(const ParsingContext &context, const ParsedResult &first, const ParsedResult &second)
{
    return QStringView(context.text).mid(first.endIndex(), second.index - first.endIndex());
}

// Runs merge(first, second) over neighbouring results whose gap matches; a merged result may merge again
// with the next one.
template <typename Merge>
std::vector<ParsedResult> mergeNeighbours(const ParsingContext &context, std::vector<ParsedResult> results,
                                          const QRegularExpression &gap, Merge merge)
{
    std::vector<ParsedResult> merged;
    merged.reserve(results.size());
    for (auto &result : results) {
        // The end check comes first, so gapBetween never sees overlapping results.
        if (!merged.empty() && merged.back().endIndex() <= result.index &&
            quickMatches(gap, gapBetween(context, merged.back(), result))) {
            if (auto combined = merge(merged.back(), result)) {
                // The merge functions need not set index and text; both are filled in here, while
                // merged.back() still holds the first part. For "mar 3 - mar 5" at index 0, the
                // second result ends at 13, so the text is 13 characters from 0.
                combined->index = merged.back().index;
                combined->text =
                    context.text.mid(merged.back().index, result.endIndex() - merged.back().index);
                merged.back() = std::move(*combined);
                continue;
            }
        }
        merged.push_back(std::move(result));
    }
    return merged;
}

// The date fields of date with the time fields (stated or implied) of time.
DateComponents withTimeOf(DateComponents date, const DateComponents &time)
{
    // Stated stays stated and implied stays implied, so later passes can still tell them apart. A
    // field that time lacks in both forms keeps the value from date.
    for (C component : {C::Hour, C::Minute, C::Second, C::Millisecond, C::Meridiem, C::TimezoneOffset}) {
        if (const auto value = time.known(component)) {
            date.assign(component, *value);
        } else if (const auto value = time.implied(component)) {
            // The field is cleared first so that nothing date held for it outlives the implied
            // value.
            date.forget(component).imply(component, *value);
        }
    }
    return date;
}

// Accepts the two in either order. The date must be a single one, while the time may be a range,
// whose end then becomes the end of the result.
std::optional<ParsedResult> mergeDateTime(const ParsedResult &first, const ParsedResult &second)
{
    const bool dateFirst = isDateOnly(first.start) && isTimeOnly(second.start) && !first.end;
    const bool timeFirst = isTimeOnly(first.start) && isDateOnly(second.start) && !second.end;
    if (!dateFirst && !timeFirst) {
        return std::nullopt;
    }
    const ParsedResult &date = dateFirst ? first : second;
    const ParsedResult &time = dateFirst ? second : first;
    ParsedResult result{0, {}, withTimeOf(date.start, time.start), std::nullopt};
    if (time.end) {
        // A time range past midnight ends on the following day.
        const qint64 days = time.start.date().daysTo(time.end->date());
        DateComponents end = withTimeOf(date.start, *time.end);
        if (days != 0) {
            // With a time range starting on 3 March and ending on 4 March, days is 1, so a date of
            // 10 March gives an end on 11 March. The new date is worked out before the fields it
            // is read from are forgotten.
            const QDate endDate = end.date().addDays(days);
            end.forget(C::Year).forget(C::Month).forget(C::Day);
            end.implyDate(endDate);
        }
        result.end = std::move(end);
    }
    return result;
}

// The second result is the base, so its time and range end survive and only the weekday is added.
// The stated day wins: the weekday is not used to move it.
std::optional<ParsedResult> mergeWeekday(const ParsedResult &first, const ParsedResult &second)
{
    const bool weekdayOnly = first.start.isCertain(C::Weekday) && !first.start.isCertain(C::Day) &&
                             !first.start.hasStatedTime() && !first.end;
    if (!weekdayOnly || !second.start.isCertain(C::Day) || second.start.isCertain(C::Weekday)) {
        return std::nullopt;
    }
    ParsedResult result = second;
    result.start.assign(C::Weekday, *first.start.known(C::Weekday));
    return result;
}

// Both sides need a stated date and neither may already be a range, so a third date is not
// absorbed into a finished range.
std::optional<ParsedResult> mergeDateRange(const ParsedResult &first, const ParsedResult &second)
{
    if (first.end || second.end || !first.start.hasStatedDate() || !second.start.hasStatedDate()) {
        return std::nullopt;
    }
    ParsedResult result{0, {}, first.start, second.start};
    DateComponents &end = *result.end;
    // An end before the start is moved once, by the part its text left open. For "fri to mon" with
    // Friday 7 March and Monday 3 March, the end becomes 10 March; for "dec 30 - jan 2" with both
    // in 2025, it becomes 2 January 2026.
    if (end.toDateTime() < first.start.toDateTime()) {
        if (end.isCertain(C::Weekday) && !end.isCertain(C::Day)) {
            end.implyDate(end.date().addDays(7));
        } else if (end.isCertain(C::Month) && !end.isCertain(C::Year)) {
            end.imply(C::Year, end.get(C::Year).value_or(0) + 1);
        }
    }
    return result;
}

// Moves date fields that the text left open so the date is not before the reference.
void moveForward(DateComponents &components, const ParsingContext &context)
{
    const QDate today = context.reference.localDate();
    if (components.isCertain(C::Month) && !components.isCertain(C::Year)) {
        // Up to eight years, so that 29 February finds its next leap year.
        for (int step = 0; step < 8 && (!components.date().isValid() || components.date() < today); ++step) {
            // An invalid date also counts as not found yet: 29 February starting from 2025 steps
            // through 2026 and 2027 and stops at 2028. Eight steps cover the widest gap, 2096 to
            // 2104, as 2100 is no leap year.
            components.imply(C::Year, components.get(C::Year).value_or(today.year()) + 1);
        }
    } else if (components.isCertain(C::Weekday) && !components.isCertain(C::Day)) {
        // The comparison is strict, so a weekday that falls on today stays today.
        if (components.date() < today) {
            components.implyDate(components.date().addDays(7));
        }
    } else if (!components.hasStatedDate() && components.hasStatedTime()) {
        if (components.toDateTime() < context.reference.localDateTime()) {
            components.implyDate(components.date().addDays(1));
        }
    }
}

// Words that place a date in the past on purpose. ForwardDateRefiner leaves a result containing
// one alone, so "last friday" is not pushed a week ahead.
const QRegularExpression &backwardWords()
{
    static const QRegularExpression words(QStringLiteral("\\b(?:last|past|previous|ago|yesterday)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return words;
}

// Removes a result that shares even one character with a link, so the digits of a path are not
// read as a date.
class LinkFilterRefiner : public Refiner {
public:
    std::vector<ParsedResult> refine(const ParsingContext &context,
                                     std::vector<ParsedResult> results) const override
    {
        static const QRegularExpression links(
            QStringLiteral("(?:[a-z][a-z0-9+.-]*://|www\\.)\\S+"
                           "|[\\w.+-]+@[\\w-]+(?:\\.[\\w-]+)+"
                           "|(?<![\\w@.])[\\w-]+(?:\\.[\\w-]+)*\\.[a-z]{2,}/\\S*"),
            QRegularExpression::CaseInsensitiveOption);
        // Every link holds a "/", an "@" or a ".".
        const auto linkMark = [](QChar c) { return c == u'/' || c == u'@' || c == u'.'; };
        if (results.empty() || std::none_of(context.text.begin(), context.text.end(), linkMark) ||
            !quickMatches(links, context.text)) {
            return results;
        }
        std::vector<std::pair<qsizetype, qsizetype>> spans;
        for (auto it = links.globalMatch(context.text, 0, QRegularExpression::NormalMatch,
                                         QRegularExpression::DontCheckSubjectStringMatchOption);
             it.hasNext();) {
            const auto match = it.next();
            spans.emplace_back(match.capturedStart(), match.capturedEnd());
        }
        std::erase_if(results, [&spans](const ParsedResult &result) {
            // Both ranges exclude their end, so a result that stops exactly where a link starts is
            // kept.
            return std::any_of(spans.begin(), spans.end(), [&result](const auto &span) {
                return span.first < result.endIndex() && result.index < span.second;
            });
        });
        return results;
    }
};

class OverlapRemovalRefiner : public Refiner {
public:
    std::vector<ParsedResult> refine(const ParsingContext &, std::vector<ParsedResult> results) const override
    {
        std::vector<ParsedResult> kept;
        kept.reserve(results.size());
        for (auto &result : results) {
            // Results that merely touch do not overlap. With input sorted by index, a replacement
            // starts no earlier than the entry it replaces, so it cannot run into the one before
            // that.
            if (!kept.empty() && result.index < kept.back().endIndex()) {
                if (result.text.size() > kept.back().text.size()) {
                    kept.back() = std::move(result);
                }
                continue;
            }
            kept.push_back(std::move(result));
        }
        return kept;
    }
};

class MergeWeekdayRefiner : public Refiner {
public:
    std::vector<ParsedResult> refine(const ParsingContext &context,
                                     std::vector<ParsedResult> results) const override
    {
        static const QRegularExpression gap(QStringLiteral("^\\s*,?\\s*(?:the\\s*)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
        return mergeNeighbours(context, std::move(results), gap, mergeWeekday);
    }
};

class MergeDateTimeRefiner : public Refiner {
public:
    std::vector<ParsedResult> refine(const ParsingContext &context,
                                     std::vector<ParsedResult> results) const override
    {
        static const QRegularExpression gap(QStringLiteral("^\\s*,?\\s*(?:at|on|@|,)?\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
        return mergeNeighbours(context, std::move(results), gap, mergeDateTime);
    }
};

class MergeDateRangeRefiner : public Refiner {
public:
    std::vector<ParsedResult> refine(const ParsingContext &context,
                                     std::vector<ParsedResult> results) const override
    {
        // Unlike the other two gap patterns, this one requires a dash or word, so dates separated
        // only by spaces or a comma stay separate.
        static const QRegularExpression gap(
            QStringLiteral("^\\s*(?:-|\u2013|~|to|until|till|thru|through)\\s*$"),
            QRegularExpression::CaseInsensitiveOption);
        return mergeNeighbours(context, std::move(results), gap, mergeDateRange);
    }
};

class ForwardDateRefiner : public Refiner {
public:
    std::vector<ParsedResult> refine(const ParsingContext &context,
                                     std::vector<ParsedResult> results) const override
    {
        if (!context.options.forwardDate) {
            return results;
        }
        for (auto &result : results) {
            if (quickMatches(backwardWords(), result.text)) {
                continue;
            }
            // The old start date has to be read before moveForward changes it, as the end is moved
            // by the same number of days. A start going from 3 March 2025 to 3 March 2026 shifts
            // by 365, taking an end of 5 March 2025 to 5 March 2026.
            const QDate before = result.start.date();
            moveForward(result.start, context);
            if (result.end && !result.end->isCertain(C::Year)) {
                const qint64 shift = before.daysTo(result.start.date());
                const QDate endDate = result.end->date().addDays(shift);
                if (shift != 0) {
                    result.end->implyDate(endDate);
                }
            }
        }
        return results;
    }
};

} // namespace

std::shared_ptr<const Refiner> linkFilterRefiner()
{
    return std::make_shared<LinkFilterRefiner>();
}
std::shared_ptr<const Refiner> overlapRemovalRefiner()
{
    return std::make_shared<OverlapRemovalRefiner>();
}
std::shared_ptr<const Refiner> mergeWeekdayRefiner()
{
    return std::make_shared<MergeWeekdayRefiner>();
}
std::shared_ptr<const Refiner> mergeDateTimeRefiner()
{
    return std::make_shared<MergeDateTimeRefiner>();
}
std::shared_ptr<const Refiner> mergeDateRangeRefiner()
{
    return std::make_shared<MergeDateRangeRefiner>();
}
std::shared_ptr<const Refiner> forwardDateRefiner()
{
    return std::make_shared<ForwardDateRefiner>();
}

// The order matters. In "3pm friday, march 3" the weekday must join the date first, since
// mergeWeekday refuses a weekday that already has a time. Times must join before ranges form,
// because mergeDateTime refuses a date that has an end. Shifting comes last, so it judges a time
// together with the date it was joined to.
std::vector<std::shared_ptr<const Refiner>> casualRefiners()
{
    return {linkFilterRefiner(),    overlapRemovalRefiner(), mergeWeekdayRefiner(),
            mergeDateTimeRefiner(), mergeDateRangeRefiner(), forwardDateRefiner()};
}

} // namespace quellory::english
