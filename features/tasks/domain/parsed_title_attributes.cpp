/*
 * Takes back attributes that a quick-add title filled in, either one chosen kind or the first one
 * still standing. dismissFirstParsedAttribute picks a kind and hands it to dismissTitleKind, which
 * records it and lets withoutTitleKind work out the new attributes on a copy. The parse itself is
 * left as it was; highlightedSpans filters it by the dismissed list, so that list and the
 * attributes have to change together.
 */
#include "features/tasks/domain/parsed_title_attributes.h"

#include <algorithm>
#include <array>

namespace quellory {

namespace {

bool parseHasKind(const TitleParseResult &parse, NaturalLanguageTokenType kind)
{
    return std::any_of(parse.spans.begin(), parse.spans.end(),
                       [kind](const NaturalLanguageToken &span) { return span.kind == kind; });
}

} // namespace

ParsedTitleAttributes withoutTitleKind(const ParsedTitleAttributes &attributes, NaturalLanguageTokenType kind)
{
    ParsedTitleAttributes result = attributes;
    switch (kind) {
    case NaturalLanguageTokenType::date:
    case NaturalLanguageTokenType::start:
        // The saved slot is moved back and then emptied, so date and start share one undo:
        // dismissing the second of them finds no saved slot and leaves the schedule alone.
        if (result.schedule.beforeTitle) {
            result.schedule.value = *result.schedule.beforeTitle;
            result.schedule.beforeTitle.reset();
        }
        result.extraDates.clear();
        break;
    case NaturalLanguageTokenType::deadline:
        if (result.deadlineFromTitle) {
            result.deadline.reset();
            result.deadlineFromTitle = false;
        }
        break;
    case NaturalLanguageTokenType::recurrenceBound:
        // ruleFromTitle stays true, so a later dismissal of the recurrence can still drop the
        // whole rule.
        if (result.ruleFromTitle && result.rule) {
            result.rule->endDate.reset(); // the repeat and its count stay
        }
        break;
    case NaturalLanguageTokenType::recurrence:
        if (result.ruleFromTitle) {
            result.rule.reset();
            result.ruleFromTitle = false;
        }
        break;
    case NaturalLanguageTokenType::priority:
        // Unlike the schedule, no earlier priority is stored, so taking it back ends at none.
        if (result.priorityFromTitle) {
            result.priority = TaskPriority::none;
            result.priorityFromTitle = false;
        }
        break;
    }
    return result;
}

void dismissTitleKind(ComposerTitleState &state, NaturalLanguageTokenType kind)
{
    if (!state.dismissed.contains(kind)) {
        state.dismissed.append(kind);
    }
    state.attributes = withoutTitleKind(state.attributes, kind);
}

bool dismissFirstParsedAttribute(ComposerTitleState &state)
{
    if (state.mode != QuickAddRow::task || !state.parse) {
        return false;
    }
    using enum NaturalLanguageTokenType;
    // The bound comes before the recurrence: for a repeat with a last day, one key press removes
    // only the end date and a later one the rule.
    constexpr std::array order{date, deadline, start, recurrenceBound, recurrence, priority};
    for (const auto kind : order) {
        if (!state.dismissed.contains(kind) && parseHasKind(*state.parse, kind)) {
            dismissTitleKind(state, kind);
            return true;
        }
    }
    return false;
}

std::vector<NaturalLanguageToken> highlightedSpans(const ComposerTitleState &state)
{
    std::vector<NaturalLanguageToken> spans;
    if (!state.parse) {
        return spans;
    }
    std::copy_if(state.parse->spans.begin(), state.parse->spans.end(), std::back_inserter(spans),
                 [&state](const NaturalLanguageToken &span) { return !state.dismissed.contains(span.kind); });
    return spans;
}

} // namespace quellory
