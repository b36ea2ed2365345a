#include "features/chat/tools/tool_outcomes.h"

#include "core/types/count_format.h"
#include "features/chat/tools/result_readers.h"

#include <QHash>

namespace quellory {

namespace {

const QHash<QString, ResultTypeSpec> &specTable()
{
    static const QHash<QString, ResultTypeSpec> table{
        {QStringLiteral("task_list"),
         {ResultTypeSpec::Shape::list, "tasks", ResultTypeSpec::Card::task, "task", nullptr, nullptr,
          nullptr}},
        {QStringLiteral("task_detail"),
         {ResultTypeSpec::Shape::single, "task", ResultTypeSpec::Card::task, nullptr, nullptr, nullptr,
          "Task"}},
        {QStringLiteral("task_created"),
         {ResultTypeSpec::Shape::single, "task", ResultTypeSpec::Card::task, nullptr, nullptr, nullptr,
          "Task created"}},
        {QStringLiteral("task_updated"),
         {ResultTypeSpec::Shape::single, "task", ResultTypeSpec::Card::task, nullptr, nullptr, nullptr,
          "Task updated"}},
        {QStringLiteral("task_completed"),
         {ResultTypeSpec::Shape::single, "task", ResultTypeSpec::Card::task, nullptr, nullptr, nullptr,
          "Task completed"}},
        {QStringLiteral("task_moved"),
         {ResultTypeSpec::Shape::single, "task", ResultTypeSpec::Card::task, nullptr, nullptr, nullptr,
          "Task moved"}},
        {QStringLiteral("task_restored"),
         {ResultTypeSpec::Shape::single, "task", ResultTypeSpec::Card::task, nullptr, nullptr, nullptr,
          "Earlier version restored"}},
        {QStringLiteral("recurrence_set"),
         {ResultTypeSpec::Shape::single, "task", ResultTypeSpec::Card::task, nullptr, nullptr, nullptr,
          "Repeat set"}},
        {QStringLiteral("recurrence_cleared"),
         {ResultTypeSpec::Shape::single, "task", ResultTypeSpec::Card::task, nullptr, nullptr, nullptr,
          "Repeat removed"}},
        {QStringLiteral("task_deleted"),
         {ResultTypeSpec::Shape::confirmation, nullptr, std::nullopt, nullptr, nullptr, nullptr,
          "Task deleted"}},
        {QStringLiteral("task_versions"),
         {ResultTypeSpec::Shape::versions, "versions", std::nullopt, "version", nullptr, nullptr, nullptr}},
        {QStringLiteral("note_list"),
         {ResultTypeSpec::Shape::list, "notes", ResultTypeSpec::Card::note, "note", nullptr, nullptr,
          nullptr}},
        {QStringLiteral("note_detail"),
         {ResultTypeSpec::Shape::single, "note", ResultTypeSpec::Card::note, nullptr, nullptr, nullptr,
          "Note"}},
        {QStringLiteral("note_created"),
         {ResultTypeSpec::Shape::single, "note", ResultTypeSpec::Card::note, nullptr, nullptr, nullptr,
          "Note created"}},
        {QStringLiteral("note_updated"),
         {ResultTypeSpec::Shape::single, "note", ResultTypeSpec::Card::note, nullptr, nullptr, nullptr,
          "Note updated"}},
        {QStringLiteral("note_restored"),
         {ResultTypeSpec::Shape::single, "note", ResultTypeSpec::Card::note, nullptr, nullptr, nullptr,
          "Earlier version restored"}},
        {QStringLiteral("note_deleted"),
         {ResultTypeSpec::Shape::confirmation, nullptr, std::nullopt, nullptr, nullptr, nullptr,
          "Note deleted"}},
        {QStringLiteral("note_versions"),
         {ResultTypeSpec::Shape::versions, "versions", std::nullopt, "version", nullptr, nullptr, nullptr}},
        {QStringLiteral("project_list"),
         {ResultTypeSpec::Shape::list, "projects", ResultTypeSpec::Card::project, "project", nullptr, nullptr,
          nullptr}},
        {QStringLiteral("project_created"),
         {ResultTypeSpec::Shape::single, "project", ResultTypeSpec::Card::project, nullptr, nullptr, nullptr,
          "Project created"}},
        {QStringLiteral("project_updated"),
         {ResultTypeSpec::Shape::single, "project", ResultTypeSpec::Card::project, nullptr, nullptr, nullptr,
          "Project updated"}},
        {QStringLiteral("area_list"),
         {ResultTypeSpec::Shape::list, "areas", ResultTypeSpec::Card::area, "area", nullptr, nullptr,
          nullptr}},
        {QStringLiteral("area_created"),
         {ResultTypeSpec::Shape::single, "area", ResultTypeSpec::Card::area, nullptr, nullptr, nullptr,
          "Area created"}},
        {QStringLiteral("section_list"),
         {ResultTypeSpec::Shape::list, "sections", ResultTypeSpec::Card::reference, "section", nullptr,
          "section", nullptr}},
        {QStringLiteral("section_created"),
         {ResultTypeSpec::Shape::single, "section", ResultTypeSpec::Card::reference, nullptr, nullptr,
          "section", "Section created"}},
        {QStringLiteral("section_updated"),
         {ResultTypeSpec::Shape::single, "section", ResultTypeSpec::Card::reference, nullptr, nullptr,
          "section", "Section updated"}},
        {QStringLiteral("section_deleted"),
         {ResultTypeSpec::Shape::confirmation, nullptr, std::nullopt, nullptr, nullptr, nullptr,
          "Section deleted"}},
        {QStringLiteral("person_list"),
         {ResultTypeSpec::Shape::list, "people", ResultTypeSpec::Card::person, "contact", "contacts", nullptr,
          nullptr}},
        {QStringLiteral("person_detail"),
         {ResultTypeSpec::Shape::single, "person", ResultTypeSpec::Card::person, nullptr, nullptr, nullptr,
          "Contact"}},
        {QStringLiteral("goal_list"),
         {ResultTypeSpec::Shape::list, "goals", ResultTypeSpec::Card::goal, "goal", nullptr, nullptr,
          nullptr}},
        {QStringLiteral("goal_detail"),
         {ResultTypeSpec::Shape::single, "goal", ResultTypeSpec::Card::goal, nullptr, nullptr, nullptr,
          "Goal"}},
        {QStringLiteral("goal_created"),
         {ResultTypeSpec::Shape::single, "goal", ResultTypeSpec::Card::goal, nullptr, nullptr, nullptr,
          "Goal created"}},
        {QStringLiteral("goal_updated"),
         {ResultTypeSpec::Shape::single, "goal", ResultTypeSpec::Card::goal, nullptr, nullptr, nullptr,
          "Progress updated"}},
        {QStringLiteral("calendar_events"),
         {ResultTypeSpec::Shape::list, "events", ResultTypeSpec::Card::event, "event", nullptr, nullptr,
          nullptr}},
        {QStringLiteral("calendar_event_created"),
         {ResultTypeSpec::Shape::single, "event", ResultTypeSpec::Card::event, nullptr, nullptr, nullptr,
          "Event created"}},
        {QStringLiteral("calendar_event_updated"),
         {ResultTypeSpec::Shape::single, "event", ResultTypeSpec::Card::event, nullptr, nullptr, nullptr,
          "Event updated"}},
        {QStringLiteral("calendar_event_deleted"),
         {ResultTypeSpec::Shape::confirmation, nullptr, std::nullopt, nullptr, nullptr, nullptr,
          "Event removed"}},
        {QStringLiteral("tag_list"),
         {ResultTypeSpec::Shape::list, "tags", ResultTypeSpec::Card::reference, "tag", nullptr, "tag",
          nullptr}},
        {QStringLiteral("tag_created"),
         {ResultTypeSpec::Shape::single, "tag", ResultTypeSpec::Card::reference, nullptr, nullptr, "tag",
          "Tag created"}},
        {QStringLiteral("tag_added"),
         {ResultTypeSpec::Shape::confirmation, nullptr, std::nullopt, nullptr, nullptr, nullptr,
          "Tag added"}},
        {QStringLiteral("tag_removed"),
         {ResultTypeSpec::Shape::confirmation, nullptr, std::nullopt, nullptr, nullptr, nullptr,
          "Tag removed"}},
        {QStringLiteral("memory_list"),
         {ResultTypeSpec::Shape::list, "memories", ResultTypeSpec::Card::memory, "memory", "memories",
          nullptr, nullptr}},
        {QStringLiteral("memory_saved"),
         {ResultTypeSpec::Shape::single, "memory", ResultTypeSpec::Card::memory, nullptr, nullptr, nullptr,
          "Saved to memory"}},
        {QStringLiteral("memory_merged"),
         {ResultTypeSpec::Shape::single, "memory", ResultTypeSpec::Card::memory, nullptr, nullptr, nullptr,
          "Memory updated"}},
        {QStringLiteral("memory_updated"),
         {ResultTypeSpec::Shape::single, "memory", ResultTypeSpec::Card::memory, nullptr, nullptr, nullptr,
          "Memory updated"}},
        {QStringLiteral("memory_deleted"),
         {ResultTypeSpec::Shape::confirmation, nullptr, std::nullopt, nullptr, nullptr, nullptr,
          "Memory forgotten"}},
        {QStringLiteral("entity_search"),
         {ResultTypeSpec::Shape::list, "results", ResultTypeSpec::Card::reference, "match", "matches",
          nullptr, nullptr}},
        {QStringLiteral("connections"),
         {ResultTypeSpec::Shape::list, "connections", ResultTypeSpec::Card::reference, "connection", nullptr,
          nullptr, nullptr}},
        {QStringLiteral("related_entities"),
         {ResultTypeSpec::Shape::list, "related", ResultTypeSpec::Card::reference, "item", nullptr, nullptr,
          nullptr}},
        {QStringLiteral("hub_entities"),
         {ResultTypeSpec::Shape::list, "hubs", ResultTypeSpec::Card::reference, "item", nullptr, nullptr,
          nullptr}},
        {QStringLiteral("connection_explanation"),
         {ResultTypeSpec::Shape::figures, "narrative", std::nullopt, nullptr, nullptr, nullptr,
          "How they connect"}},
        {QStringLiteral("productivity_stats"),
         {ResultTypeSpec::Shape::figures, "stats", std::nullopt, nullptr, nullptr, nullptr,
          "Completions, streak and backlog"}},
        {QStringLiteral("time_patterns"),
         {ResultTypeSpec::Shape::figures, "patterns", std::nullopt, nullptr, nullptr, nullptr,
          "Your best hours and days"}},
        {QStringLiteral("productivity_insights"),
         {ResultTypeSpec::Shape::figures, "insights", std::nullopt, nullptr, nullptr, nullptr,
          "What it noticed"}},
        {QStringLiteral("project_analytics"),
         {ResultTypeSpec::Shape::figures, "projects", std::nullopt, nullptr, nullptr, nullptr,
          "Activity by project"}},
        {QStringLiteral("yearly_summary"),
         {ResultTypeSpec::Shape::figures, "summary", std::nullopt, nullptr, nullptr, nullptr,
          "The year in numbers"}},
        {QStringLiteral("weather"),
         {ResultTypeSpec::Shape::single, nullptr, ResultTypeSpec::Card::weather, nullptr, nullptr, nullptr,
          nullptr}},
    };
    return table;
}

QString textOf(const Json &object, const char *key)
{
    return object.is_object() && object.contains(key) && object.at(key).is_string()
               ? jsonString(object.at(key))
               : QString();
}

bool hasText(const Json &object, const char *key)
{
    return object.is_object() && object.contains(key) && object.at(key).is_string();
}

// The effective error as a code: trimmed and lower-cased.
QString skipCode(const ToolCallState &call)
{
    return toolCallError(call).value_or(QString()).trimmed().toLower();
}

bool hasFiguresToShow(const Json &payload)
{
    return !readFigureBlocks(payload).empty();
}

bool looksLikeCode(const QString &text)
{
    return !text.contains(QLatin1Char(' ')) && text.contains(QLatin1Char('_'));
}

} // namespace

const ResultTypeSpec *resultTypeSpecFor(const std::optional<QString> &resultType)
{
    if (!resultType)
        return nullptr;
    const auto found = specTable().constFind(*resultType);
    return found == specTable().constEnd() ? nullptr : &*found;
}

std::optional<QString> resultTypeOf(const std::optional<Json> &result)
{
    if (!result || !hasText(*result, "result_type"))
        return std::nullopt;
    return jsonString(result->at("result_type"));
}

std::optional<QString> toolCallError(const ToolCallState &call)
{
    if (call.error)
        return call.error;
    if (call.result && hasText(*call.result, "error")) {
        const QString error = jsonString(call.result->at("error"));
        if (!error.trimmed().isEmpty())
            return error;
    }
    if (call.result && call.result->is_object() && call.result->contains("success") &&
        call.result->at("success").is_boolean() && !call.result->at("success").get<bool>())
        return QStringLiteral("Operation failed");
    return std::nullopt;
}

bool isSkippedToolCall(const ToolCallState &call)
{
    const QString code = skipCode(call);
    return code == u"permission_denied" || code == u"approval_timeout" || code == u"excluded_by_ai_privacy";
}

ToolCallStatus toolCallStatus(const ToolCallState &call)
{
    if (isSkippedToolCall(call))
        return ToolCallStatus::declined;
    if (toolCallError(call))
        return ToolCallStatus::failed;
    return call.isComplete ? ToolCallStatus::success : ToolCallStatus::running;
}

bool toolCallSucceeded(const ToolCallState &call)
{
    if (toolCallError(call))
        return false;
    if (!call.result)
        return call.isComplete;
    const Json &result = *call.result;
    return !(result.is_object() && result.contains("success") && result.at("success").is_boolean() &&
             !result.at("success").get<bool>());
}

QString toolSkipReasonText(const ToolCallState &call)
{
    const QString code = skipCode(call);
    if (call.permissionLevel == u"always_deny" && code == u"permission_denied")
        return QStringLiteral("Blocked in your settings, so nothing was done");
    if (code == u"approval_timeout")
        return QStringLiteral("No answer in time, so nothing was done");
    if (code != u"excluded_by_ai_privacy")
        return QStringLiteral("You said no, so nothing was done");
    static const QHash<QString, QString> categories{
        {QStringLiteral("tasks"), QStringLiteral("Tasks")},
        {QStringLiteral("notes"), QStringLiteral("Notes")},
        {QStringLiteral("memories"), QStringLiteral("Knowledge")},
        {QStringLiteral("people"), QStringLiteral("People")},
        {QStringLiteral("calendar"), QStringLiteral("Calendar")},
    };
    const QString category = call.result ? textOf(*call.result, "category") : QString();
    if (categories.contains(category))
        return categories.value(category) +
               QStringLiteral(" is off in your AI privacy settings, so nothing was done");
    return QStringLiteral("Off in your AI privacy settings, so nothing was done");
}

QString toolErrorText(const ToolCallState &call)
{
    const QString fallback = QStringLiteral("It did not go through");
    if (!call.result)
        return fallback;
    const std::optional<QString> type = resultTypeOf(call.result);
    if (type && *type != u"error")
        return fallback;
    if (!hasText(*call.result, "error"))
        return fallback;
    const QString error = jsonString(call.result->at("error")).trimmed();
    return error.isEmpty() || looksLikeCode(error) ? fallback : error;
}

QString resultItemNoun(const ResultTypeSpec &spec, qint64 count)
{
    const QString singular = spec.itemNoun ? QString::fromLatin1(spec.itemNoun) : QStringLiteral("result");
    if (count == 1)
        return singular;
    return spec.itemPluralNoun ? QString::fromLatin1(spec.itemPluralNoun) : singular + QLatin1Char('s');
}

Json resultPayloadValue(const Json &result, const ResultTypeSpec &spec)
{
    if (!spec.payloadKey)
        return result;
    return result.is_object() && result.contains(spec.payloadKey) ? result.at(spec.payloadKey) : Json();
}

QString resultCountText(const Json &result, const ResultTypeSpec &spec)
{
    qint64 count = 0;
    const Json payload = resultPayloadValue(result, spec);
    if (result.is_object() && result.contains("count") && result.at("count").is_number_integer())
        count = result.at("count").get<qint64>();
    else if (payload.is_array())
        count = qint64(payload.size());
    const QString filterText = textOf(result, "filter");
    const QString filter =
        hasText(result, "filter") && filterText != u"all" ? filterText + QLatin1Char(' ') : QString();
    const QString noun = resultItemNoun(spec, count);
    if (count != 0)
        return formatThousands(count) + QLatin1Char(' ') + filter + noun + QStringLiteral(" found");
    return QStringLiteral("No ") + filter + noun + QStringLiteral(" found");
}

std::optional<Json> resultPayload(const Json &result, const ResultTypeSpec &spec)
{
    if (!spec.payloadKey)
        return result;
    const Json value = resultPayloadValue(result, spec);
    return value.is_object() ? std::optional<Json>(value) : std::nullopt;
}

QString toolResultSummary(const std::optional<Json> &result)
{
    const QString done = QStringLiteral("Done");
    if (!result)
        return done;
    const std::optional<QString> type = resultTypeOf(result);
    if (type == u"validation_error")
        return QStringLiteral("It did not go through");
    if (type == u"error")
        return hasText(*result, "error") ? jsonString(result->at("error"))
                                         : QStringLiteral("It did not go through");
    const QString message = textOf(*result, "message");
    const bool hasMessage = hasText(*result, "message");
    const ResultTypeSpec *spec = resultTypeSpecFor(type);
    if (!spec)
        return hasMessage ? message : done;
    const QString label = spec->summaryLabel ? QString::fromUtf8(spec->summaryLabel) : done;
    switch (spec->shape) {
    case ResultTypeSpec::Shape::list:
        return resultCountText(*result, *spec);
    case ResultTypeSpec::Shape::single:
        if (spec->card == ResultTypeSpec::Card::weather)
            return hasText(*result, "location") ? QStringLiteral("Weather for ") + textOf(*result, "location")
                                                : QStringLiteral("Weather");
        return hasMessage ? message : label;
    case ResultTypeSpec::Shape::figures:
        if (hasFiguresToShow(resultPayloadValue(*result, *spec)))
            return label;
        return hasMessage ? message : label;
    case ResultTypeSpec::Shape::versions:
        if (!readVersions(resultPayloadValue(*result, *spec), 1).empty())
            return resultCountText(*result, *spec);
        return hasMessage ? message : resultCountText(*result, *spec);
    case ResultTypeSpec::Shape::confirmation:
        return hasMessage ? message : label;
    }
    return done;
}

bool resultItemCanShow(const Json &item, const ResultTypeSpec &spec)
{
    if (spec.card != ResultTypeSpec::Card::reference)
        return true;
    return nonBlankText(item, "title").has_value() || nonBlankText(item, "name").has_value();
}

bool toolResultHasDetails(const std::optional<Json> &result)
{
    const ResultTypeSpec *spec = resultTypeSpecFor(resultTypeOf(result));
    if (!spec)
        return false;
    const Json payload = resultPayloadValue(*result, *spec);
    switch (spec->shape) {
    case ResultTypeSpec::Shape::list:
        return payload.is_array() && std::ranges::any_of(payload, [&](const Json &item) {
                   return item.is_object() && resultItemCanShow(item, *spec);
               });
    case ResultTypeSpec::Shape::single: {
        const std::optional<Json> single = resultPayload(*result, *spec);
        if (!single)
            return false;
        if (spec->card == ResultTypeSpec::Card::weather)
            return single->contains("current_temp") && !single->at("current_temp").is_null();
        return resultItemCanShow(*single, *spec);
    }
    case ResultTypeSpec::Shape::figures:
        return hasFiguresToShow(payload);
    case ResultTypeSpec::Shape::versions:
        return !readVersions(payload, 1).empty();
    case ResultTypeSpec::Shape::confirmation:
        return false;
    }
    return false;
}

QString humanizeKey(const QString &key)
{
    QStringList pieces = key.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return key;
    for (QString &piece : pieces) {
        if (piece == u"avg")
            piece = QStringLiteral("average");
        else if (piece == u"pct")
            piece = QStringLiteral("percent");
        else if (piece == u"num")
            piece = QStringLiteral("number");
    }
    if (pieces.size() >= 2 && pieces.first() == u"is")
        pieces.removeFirst();
    const QString joined = pieces.join(QLatin1Char(' '));
    return joined.left(1).toUpper() + joined.mid(1);
}

std::optional<QString> nonBlankText(const Json &object, const char *key)
{
    if (!hasText(object, key))
        return std::nullopt;
    const QString text = jsonString(object.at(key)).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace quellory
