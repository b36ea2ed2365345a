/*
 * Judges a finished or running tool call and words its outcome. A result's "result_type" selects a
 * row of a static traits table, and the row's shape decides how the payload is found, summed up in
 * one line and checked for details worth opening. Errors are settled apart from the table:
 * toolCallError finds the effective one, and the status, skip and success checks build on it. The
 * payload checks use the result readers, so that details are promised only where those can read
 * something. All functions are free of state besides constant tables.
 */
#include "features/chat/tools/tool_outcomes.h"

#include "core/types/count_format.h"
#include "features/chat/tools/result_readers.h"

#include <QHash>

namespace quellory {

namespace {

// One row per known result type. The rows are positional: shape, payload key, card, noun,
// irregular plural, reference kind and, last, the summary label, so a change in the order of the
// struct's fields must be made here too. A null payload key makes the whole result the payload.
// Lists and versions have no label because their summary is a count.
const QHash<QString, ResultTypeTraits> &traitsTable()
{
    static const QHash<QString, ResultTypeTraits> table{
        {QStringLiteral("task_list"),
         {ResultTypeTraits::Shape::list, "tasks", ResultTypeTraits::Card::task, "task", nullptr, nullptr,
          nullptr}},
        {QStringLiteral("task_detail"),
         {ResultTypeTraits::Shape::single, "task", ResultTypeTraits::Card::task, nullptr, nullptr, nullptr,
          "Task"}},
        {QStringLiteral("task_created"),
         {ResultTypeTraits::Shape::single, "task", ResultTypeTraits::Card::task, nullptr, nullptr, nullptr,
          "Task created"}},
        {QStringLiteral("task_updated"),
         {ResultTypeTraits::Shape::single, "task", ResultTypeTraits::Card::task, nullptr, nullptr, nullptr,
          "Task updated"}},
        {QStringLiteral("task_completed"),
         {ResultTypeTraits::Shape::single, "task", ResultTypeTraits::Card::task, nullptr, nullptr, nullptr,
          "Task completed"}},
        {QStringLiteral("task_moved"),
         {ResultTypeTraits::Shape::single, "task", ResultTypeTraits::Card::task, nullptr, nullptr, nullptr,
          "Task moved"}},
        {QStringLiteral("task_restored"),
         {ResultTypeTraits::Shape::single, "task", ResultTypeTraits::Card::task, nullptr, nullptr, nullptr,
          "Earlier version restored"}},
        {QStringLiteral("recurrence_set"),
         {ResultTypeTraits::Shape::single, "task", ResultTypeTraits::Card::task, nullptr, nullptr, nullptr,
          "Repeat set"}},
        {QStringLiteral("recurrence_cleared"),
         {ResultTypeTraits::Shape::single, "task", ResultTypeTraits::Card::task, nullptr, nullptr, nullptr,
          "Repeat removed"}},
        {QStringLiteral("task_deleted"),
         {ResultTypeTraits::Shape::confirmation, nullptr, std::nullopt, nullptr, nullptr, nullptr,
          "Task deleted"}},
        {QStringLiteral("task_versions"),
         {ResultTypeTraits::Shape::versions, "versions", std::nullopt, "version", nullptr, nullptr, nullptr}},
        {QStringLiteral("note_list"),
         {ResultTypeTraits::Shape::list, "notes", ResultTypeTraits::Card::note, "note", nullptr, nullptr,
          nullptr}},
        {QStringLiteral("note_detail"),
         {ResultTypeTraits::Shape::single, "note", ResultTypeTraits::Card::note, nullptr, nullptr, nullptr,
          "Note"}},
        {QStringLiteral("note_created"),
         {ResultTypeTraits::Shape::single, "note", ResultTypeTraits::Card::note, nullptr, nullptr, nullptr,
          "Note created"}},
        {QStringLiteral("note_updated"),
         {ResultTypeTraits::Shape::single, "note", ResultTypeTraits::Card::note, nullptr, nullptr, nullptr,
          "Note updated"}},
        {QStringLiteral("note_restored"),
         {ResultTypeTraits::Shape::single, "note", ResultTypeTraits::Card::note, nullptr, nullptr, nullptr,
          "Earlier version restored"}},
        {QStringLiteral("note_deleted"),
         {ResultTypeTraits::Shape::confirmation, nullptr, std::nullopt, nullptr, nullptr, nullptr,
          "Note deleted"}},
        {QStringLiteral("note_versions"),
         {ResultTypeTraits::Shape::versions, "versions", std::nullopt, "version", nullptr, nullptr, nullptr}},
        {QStringLiteral("project_list"),
         {ResultTypeTraits::Shape::list, "projects", ResultTypeTraits::Card::project, "project", nullptr,
          nullptr, nullptr}},
        {QStringLiteral("project_created"),
         {ResultTypeTraits::Shape::single, "project", ResultTypeTraits::Card::project, nullptr, nullptr,
          nullptr, "Project created"}},
        {QStringLiteral("project_updated"),
         {ResultTypeTraits::Shape::single, "project", ResultTypeTraits::Card::project, nullptr, nullptr,
          nullptr, "Project updated"}},
        {QStringLiteral("area_list"),
         {ResultTypeTraits::Shape::list, "areas", ResultTypeTraits::Card::area, "area", nullptr, nullptr,
          nullptr}},
        {QStringLiteral("area_created"),
         {ResultTypeTraits::Shape::single, "area", ResultTypeTraits::Card::area, nullptr, nullptr, nullptr,
          "Area created"}},
        {QStringLiteral("section_list"),
         {ResultTypeTraits::Shape::list, "sections", ResultTypeTraits::Card::reference, "section", nullptr,
          "section", nullptr}},
        {QStringLiteral("section_created"),
         {ResultTypeTraits::Shape::single, "section", ResultTypeTraits::Card::reference, nullptr, nullptr,
          "section", "Section created"}},
        {QStringLiteral("section_updated"),
         {ResultTypeTraits::Shape::single, "section", ResultTypeTraits::Card::reference, nullptr, nullptr,
          "section", "Section updated"}},
        {QStringLiteral("section_deleted"),
         {ResultTypeTraits::Shape::confirmation, nullptr, std::nullopt, nullptr, nullptr, nullptr,
          "Section deleted"}},
        {QStringLiteral("person_list"),
         {ResultTypeTraits::Shape::list, "people", ResultTypeTraits::Card::person, "contact", "contacts",
          nullptr, nullptr}},
        {QStringLiteral("person_detail"),
         {ResultTypeTraits::Shape::single, "person", ResultTypeTraits::Card::person, nullptr, nullptr,
          nullptr, "Contact"}},
        {QStringLiteral("goal_list"),
         {ResultTypeTraits::Shape::list, "goals", ResultTypeTraits::Card::goal, "goal", nullptr, nullptr,
          nullptr}},
        {QStringLiteral("goal_detail"),
         {ResultTypeTraits::Shape::single, "goal", ResultTypeTraits::Card::goal, nullptr, nullptr, nullptr,
          "Goal"}},
        {QStringLiteral("goal_created"),
         {ResultTypeTraits::Shape::single, "goal", ResultTypeTraits::Card::goal, nullptr, nullptr, nullptr,
          "Goal created"}},
        {QStringLiteral("goal_updated"),
         {ResultTypeTraits::Shape::single, "goal", ResultTypeTraits::Card::goal, nullptr, nullptr, nullptr,
          "Progress updated"}},
        {QStringLiteral("calendar_events"),
         {ResultTypeTraits::Shape::list, "events", ResultTypeTraits::Card::event, "event", nullptr, nullptr,
          nullptr}},
        {QStringLiteral("calendar_event_created"),
         {ResultTypeTraits::Shape::single, "event", ResultTypeTraits::Card::event, nullptr, nullptr, nullptr,
          "Event created"}},
        {QStringLiteral("calendar_event_updated"),
         {ResultTypeTraits::Shape::single, "event", ResultTypeTraits::Card::event, nullptr, nullptr, nullptr,
          "Event updated"}},
        {QStringLiteral("calendar_event_deleted"),
         {ResultTypeTraits::Shape::confirmation, nullptr, std::nullopt, nullptr, nullptr, nullptr,
          "Event removed"}},
        {QStringLiteral("tag_list"),
         {ResultTypeTraits::Shape::list, "tags", ResultTypeTraits::Card::reference, "tag", nullptr, "tag",
          nullptr}},
        {QStringLiteral("tag_created"),
         {ResultTypeTraits::Shape::single, "tag", ResultTypeTraits::Card::reference, nullptr, nullptr, "tag",
          "Tag created"}},
        {QStringLiteral("tag_added"),
         {ResultTypeTraits::Shape::confirmation, nullptr, std::nullopt, nullptr, nullptr, nullptr,
          "Tag added"}},
        {QStringLiteral("tag_removed"),
         {ResultTypeTraits::Shape::confirmation, nullptr, std::nullopt, nullptr, nullptr, nullptr,
          "Tag removed"}},
        {QStringLiteral("memory_list"),
         {ResultTypeTraits::Shape::list, "memories", ResultTypeTraits::Card::memory, "memory", "memories",
          nullptr, nullptr}},
        {QStringLiteral("memory_saved"),
         {ResultTypeTraits::Shape::single, "memory", ResultTypeTraits::Card::memory, nullptr, nullptr,
          nullptr, "Saved to memory"}},
        {QStringLiteral("memory_merged"),
         {ResultTypeTraits::Shape::single, "memory", ResultTypeTraits::Card::memory, nullptr, nullptr,
          nullptr, "Memory updated"}},
        {QStringLiteral("memory_updated"),
         {ResultTypeTraits::Shape::single, "memory", ResultTypeTraits::Card::memory, nullptr, nullptr,
          nullptr, "Memory updated"}},
        {QStringLiteral("memory_deleted"),
         {ResultTypeTraits::Shape::confirmation, nullptr, std::nullopt, nullptr, nullptr, nullptr,
          "Memory forgotten"}},
        {QStringLiteral("entity_search"),
         {ResultTypeTraits::Shape::list, "results", ResultTypeTraits::Card::reference, "match", "matches",
          nullptr, nullptr}},
        {QStringLiteral("connections"),
         {ResultTypeTraits::Shape::list, "connections", ResultTypeTraits::Card::reference, "connection",
          nullptr, nullptr, nullptr}},
        {QStringLiteral("related_entities"),
         {ResultTypeTraits::Shape::list, "related", ResultTypeTraits::Card::reference, "item", nullptr,
          nullptr, nullptr}},
        {QStringLiteral("hub_entities"),
         {ResultTypeTraits::Shape::list, "hubs", ResultTypeTraits::Card::reference, "item", nullptr, nullptr,
          nullptr}},
        {QStringLiteral("connection_explanation"),
         {ResultTypeTraits::Shape::figures, "narrative", std::nullopt, nullptr, nullptr, nullptr,
          "How they connect"}},
        {QStringLiteral("productivity_stats"),
         {ResultTypeTraits::Shape::figures, "stats", std::nullopt, nullptr, nullptr, nullptr,
          "Completions, streak and backlog"}},
        {QStringLiteral("time_patterns"),
         {ResultTypeTraits::Shape::figures, "patterns", std::nullopt, nullptr, nullptr, nullptr,
          "Your best hours and days"}},
        {QStringLiteral("productivity_insights"),
         {ResultTypeTraits::Shape::figures, "insights", std::nullopt, nullptr, nullptr, nullptr,
          "What it noticed"}},
        {QStringLiteral("project_analytics"),
         {ResultTypeTraits::Shape::figures, "projects", std::nullopt, nullptr, nullptr, nullptr,
          "Activity by project"}},
        {QStringLiteral("yearly_summary"),
         {ResultTypeTraits::Shape::figures, "summary", std::nullopt, nullptr, nullptr, nullptr,
          "The year in numbers"}},
        {QStringLiteral("weather"),
         {ResultTypeTraits::Shape::single, nullptr, ResultTypeTraits::Card::weather, nullptr, nullptr,
          nullptr, nullptr}},
    };
    return table;
}

// Gives an empty string for an absent or non-text value. Callers that must tell that apart from a
// present but empty text ask hasText as well.
QString textOf(const Json &object, const char *key)
{
    return object.is_object() && object.contains(key) && object.at(key).is_string()
               ? jsonString(object.at(key))
               : QString();
}

// The object test comes first because a result may be any JSON value, and at() throws on one that
// is not an object. An empty string counts as text here; nonBlankText is the stricter check.
bool hasText(const Json &object, const char *key)
{
    return object.is_object() && object.contains(key) && object.at(key).is_string();
}

// The effective error as a code: trimmed and lower-cased.
QString skipCode(const ToolCallState &call)
{
    // A call without an error gives an empty code, which equals none of the skip codes. "
    // Permission_Denied " and "permission_denied" give the same one.
    return toolCallError(call).value_or(QString()).trimmed().toLower();
}

bool hasFiguresToShow(const Json &payload)
{
    // Asks the reader itself instead of testing the JSON type, so an object holding only nulls or
    // identifiers counts as nothing to show.
    return !readFigureBlocks(payload).empty();
}

bool looksLikeCode(const QString &text)
{
    // "rate_limited" counts as a code. A sentence has spaces and does not, and neither does a
    // single word without an underscore.
    return !text.contains(QLatin1Char(' ')) && text.contains(QLatin1Char('_'));
}

} // namespace

const ResultTypeTraits *resultTypeTraitsFor(const std::optional<QString> &resultType)
{
    if (!resultType)
        return nullptr;
    const auto found = traitsTable().constFind(*resultType);
    // The pointer leads into the static table, which is never changed after it is built, so
    // callers may keep it. Null means an absent or unknown type.
    return found == traitsTable().constEnd() ? nullptr : &*found;
}

std::optional<QString> resultTypeOf(const std::optional<Json> &result)
{
    // Without a text "result_type" there is no type, and whatever depends on the traits then takes
    // its path for unknown types.
    if (!result || !hasText(*result, "result_type"))
        return std::nullopt;
    return jsonString(result->at("result_type"));
}

std::optional<QString> toolCallError(const ToolCallState &call)
{
    // The call's own error wins and is returned as it stands, without the blank check that the
    // result's "error" text gets below.
    if (call.error)
        return call.error;
    if (call.result && hasText(*call.result, "error")) {
        const QString error = jsonString(call.result->at("error"));
        if (!error.trimmed().isEmpty())
            return error;
    }
    // Only an explicit boolean false is a failure; an absent "success" or one of another type says
    // nothing. {"success": false} alone gives "Operation failed".
    if (call.result && call.result->is_object() && call.result->contains("success") &&
        call.result->at("success").is_boolean() && !call.result->at("success").get<bool>())
        return QStringLiteral("Operation failed");
    return std::nullopt;
}

bool isSkippedToolCall(const ToolCallState &call)
{
    const QString code = skipCode(call);
    // These codes mean that the tool was kept from running, not that it ran and broke. They arrive
    // as ordinary errors, so toolCallError reports them as well.
    return code == u"permission_denied" || code == u"approval_timeout" || code == u"excluded_by_ai_privacy";
}

ToolCallStatus toolCallStatus(const ToolCallState &call)
{
    // Must come before the error check: a skipped call has an error too and would otherwise show
    // as failed.
    if (isSkippedToolCall(call))
        return ToolCallStatus::declined;
    if (toolCallError(call))
        return ToolCallStatus::failed;
    // Completion matters only once no error is found, so a call that has failed counts as failed
    // even before it is marked complete.
    return call.isComplete ? ToolCallStatus::success : ToolCallStatus::running;
}

bool toolCallSucceeded(const ToolCallState &call)
{
    if (toolCallError(call))
        return false;
    // Without a result, completion decides. With one, the result is enough, so a call can have
    // succeeded here while toolCallStatus still says running.
    if (!call.result)
        return call.isComplete;
    const Json &result = *call.result;
    return !(result.is_object() && result.contains("success") && result.at("success").is_boolean() &&
             !result.at("success").get<bool>());
}

QString toolSkipReasonText(const ToolCallState &call)
{
    const QString code = skipCode(call);
    // The same code covers a standing block in the settings and a refusal on the spot; the
    // permission level tells them apart.
    if (call.permissionLevel == u"always_deny" && code == u"permission_denied")
        return QStringLiteral("Blocked in your settings, so nothing was done");
    if (code == u"approval_timeout")
        return QStringLiteral("No answer in time, so nothing was done");
    // Every other code ends here, even an empty one, so the text is right only for calls that
    // isSkippedToolCall accepts.
    if (code != u"excluded_by_ai_privacy")
        return QStringLiteral("You said no, so nothing was done");
    // Maps the service's category names to the words the user sees. They are not always alike:
    // "memories" reads "Knowledge".
    static const QHash<QString, QString> categories{
        {QStringLiteral("tasks"), QStringLiteral("Tasks")},
        {QStringLiteral("notes"), QStringLiteral("Notes")},
        {QStringLiteral("memories"), QStringLiteral("Knowledge")},
        {QStringLiteral("people"), QStringLiteral("People")},
        {QStringLiteral("calendar"), QStringLiteral("Calendar")},
    };
    const QString category = call.result ? textOf(*call.result, "category") : QString();
    // An absent or unlisted category falls to the general sentence below instead of showing a raw
    // name. {"category": "notes"} gives "Notes is off in your AI privacy settings, so nothing was
    // done".
    if (categories.contains(category))
        return categories.value(category) +
               QStringLiteral(" is off in your AI privacy settings, so nothing was done");
    return QStringLiteral("Off in your AI privacy settings, so nothing was done");
}

QString toolErrorText(const ToolCallState &call)
{
    // Shown whenever there is no text fit for the user. The call's own `error` is never shown,
    // only the one inside the result.
    const QString fallback = QStringLiteral("It did not go through");
    if (!call.result)
        return fallback;
    const std::optional<QString> type = resultTypeOf(call.result);
    // An "error" text inside a result of some other type is not used. A result without a type
    // passes and is read on.
    if (type && *type != u"error")
        return fallback;
    if (!hasText(*call.result, "error"))
        return fallback;
    const QString error = jsonString(call.result->at("error")).trimmed();
    // Codes are kept from the user: "rate_limited" gives the fallback, while "The task is gone" is
    // shown as it is.
    return error.isEmpty() || looksLikeCode(error) ? fallback : error;
}

QString resultItemNoun(const ResultTypeTraits &traits, qint64 count)
{
    const QString singular =
        traits.itemNoun ? QString::fromLatin1(traits.itemNoun) : QStringLiteral("result");
    if (count == 1)
        return singular;
    // The table stores only plurals that an added "s" would get wrong, such as "matches" and
    // "memories". Zero takes the plural too, as in "No tasks found".
    return traits.itemPluralNoun ? QString::fromLatin1(traits.itemPluralNoun) : singular + QLatin1Char('s');
}

Json resultPayloadValue(const Json &result, const ResultTypeTraits &traits)
{
    if (!traits.payloadKey)
        return result;
    // An absent payload comes back as null JSON, which every later type test rejects, so callers
    // need no separate check for the key.
    return result.is_object() && result.contains(traits.payloadKey) ? result.at(traits.payloadKey) : Json();
}

QString resultCountText(const Json &result, const ResultTypeTraits &traits)
{
    qint64 count = 0;
    const Json payload = resultPayloadValue(result, traits);
    // The result's own count goes before the length of the list, which may hold only a part: a
    // count of 40 beside 10 tasks reads "40 tasks found". Without an integer count the list is
    // measured, and without a list the count stays 0.
    if (result.is_object() && result.contains("count") && result.at("count").is_number_integer())
        count = result.at("count").get<qint64>();
    else if (payload.is_array())
        count = qint64(payload.size());
    const QString filterText = textOf(result, "filter");
    // "all" narrows nothing and is dropped. A count of 3 with the filter "overdue" reads "3
    // overdue tasks found", and a count of 0 "No overdue tasks found".
    const QString filter =
        hasText(result, "filter") && filterText != u"all" ? filterText + QLatin1Char(' ') : QString();
    const QString noun = resultItemNoun(traits, count);
    if (count != 0)
        return formatThousands(count) + QLatin1Char(' ') + filter + noun + QStringLiteral(" found");
    return QStringLiteral("No ") + filter + noun + QStringLiteral(" found");
}

std::optional<Json> resultPayload(const Json &result, const ResultTypeTraits &traits)
{
    if (!traits.payloadKey)
        return result;
    const Json value = resultPayloadValue(result, traits);
    // Stricter than resultPayloadValue: a value under the key must be an object. A type without a
    // payload key gives back the whole result unchecked.
    return value.is_object() ? std::optional<Json>(value) : std::nullopt;
}

QString toolResultSummary(const std::optional<Json> &result)
{
    const QString done = QStringLiteral("Done");
    if (!result)
        return done;
    const std::optional<QString> type = resultTypeOf(result);
    // Both error types are handled before the lookup because the table has no row for them; they
    // would otherwise pass as unknown types and could read "Done".
    if (type == u"validation_error")
        return QStringLiteral("It did not go through");
    if (type == u"error")
        return hasText(*result, "error") ? jsonString(result->at("error"))
                                         : QStringLiteral("It did not go through");
    const QString message = textOf(*result, "message");
    const bool hasMessage = hasText(*result, "message");
    const ResultTypeTraits *traits = resultTypeTraitsFor(type);
    // A type this table does not know still gets a sensible line, from the message if there is
    // one.
    if (!traits)
        return hasMessage ? message : done;
    // Types without a label, such as weather, fall back to "Done".
    const QString label = traits->summaryLabel ? QString::fromUtf8(traits->summaryLabel) : done;
    switch (traits->shape) {
    case ResultTypeTraits::Shape::list:
        return resultCountText(*result, *traits);
    case ResultTypeTraits::Shape::single:
        // Weather is worded from its location and ignores any message, unlike the other single
        // items.
        if (traits->card == ResultTypeTraits::Card::weather)
            return hasText(*result, "location") ? QStringLiteral("Weather for ") + textOf(*result, "location")
                                                : QStringLiteral("Weather");
        return hasMessage ? message : label;
    case ResultTypeTraits::Shape::figures:
        // The label introduces the figures, so it is used only when there are some. Otherwise the
        // message, if there is one, explains why.
        if (hasFiguresToShow(resultPayloadValue(*result, *traits)))
            return label;
        return hasMessage ? message : label;
    case ResultTypeTraits::Shape::versions:
        // One readable version is enough to prefer the count. With none, a message is preferred,
        // and the count text is the last resort.
        if (!readVersions(resultPayloadValue(*result, *traits), 1).empty())
            return resultCountText(*result, *traits);
        return hasMessage ? message : resultCountText(*result, *traits);
    case ResultTypeTraits::Shape::confirmation:
        return hasMessage ? message : label;
    }
    // Each case returns, so this is reached only by a shape value that no case names.
    return done;
}

bool resultItemCanShow(const Json &item, const ResultTypeTraits &traits)
{
    // Only reference rows depend on a title: readReferenceItem gives nothing without a non-blank
    // "title" or "name", and the same test is made here. Other cards are taken to be showable.
    if (traits.card != ResultTypeTraits::Card::reference)
        return true;
    return nonBlankText(item, "title").has_value() || nonBlankText(item, "name").has_value();
}

bool toolResultHasDetails(const std::optional<Json> &result)
{
    const ResultTypeTraits *traits = resultTypeTraitsFor(resultTypeOf(result));
    // Found traits also prove that `result` holds a value, since the type was read from it; the
    // dereference below relies on that.
    if (!traits)
        return false;
    const Json payload = resultPayloadValue(*result, *traits);
    switch (traits->shape) {
    case ResultTypeTraits::Shape::list:
        // One showable object is enough. A list of plain values, or of references without titles,
        // has a summary but nothing to open.
        return payload.is_array() && std::ranges::any_of(payload, [&](const Json &item) {
                   return item.is_object() && resultItemCanShow(item, *traits);
               });
    case ResultTypeTraits::Shape::single: {
        const std::optional<Json> single = resultPayload(*result, *traits);
        if (!single)
            return false;
        // Weather has no payload key, so `single` is the whole result here and would always count
        // as present. The current temperature decides instead, and a null one counts as absent.
        if (traits->card == ResultTypeTraits::Card::weather)
            return single->contains("current_temp") && !single->at("current_temp").is_null();
        return resultItemCanShow(*single, *traits);
    }
    case ResultTypeTraits::Shape::figures:
        return hasFiguresToShow(payload);
    case ResultTypeTraits::Shape::versions:
        // A limit of 1 stops the reading at the first version that can be read.
        return !readVersions(payload, 1).empty();
    case ResultTypeTraits::Shape::confirmation:
        // The summary line already says all there is about a confirmation.
        return false;
    }
    return false;
}

QString humanizeKey(const QString &key)
{
    QStringList pieces = key.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    // A key of underscores only, or an empty one, has no pieces and is returned unchanged, so
    // `first()` below always has an element.
    if (pieces.isEmpty())
        return key;
    // Whole pieces are replaced, never parts of words: "avg_tasks_per_day" reads "Average tasks
    // per day", while "number" stays as it is.
    for (QString &piece : pieces) {
        if (piece == u"avg")
            piece = QStringLiteral("average");
        else if (piece == u"pct")
            piece = QStringLiteral("percent");
        else if (piece == u"num")
            piece = QStringLiteral("number");
    }
    // A leading "is" goes only when something follows it: "is_archived" reads "Archived", but a
    // bare "is" reads "Is".
    if (pieces.size() >= 2 && pieces.first() == u"is")
        pieces.removeFirst();
    const QString joined = pieces.join(QLatin1Char(' '));
    // Only the first letter changes; capitals later in the key are kept.
    return joined.left(1).toUpper() + joined.mid(1);
}

std::optional<QString> nonBlankText(const Json &object, const char *key)
{
    if (!hasText(object, key))
        return std::nullopt;
    const QString text = jsonString(object.at(key)).trimmed();
    // The text is returned trimmed, so callers can show or compare it directly. Blank text, a
    // value of another type and a non-object all give none.
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace quellory
