/*
 * Turns failures into type and text, and breadcrumbs and events into the JSON that is uploaded.
 * Failures arrive as exception pointers, so they are inspected by rethrowing them and catching by
 * type. The JSON is built field by field, which keeps out whatever is not named here, such as the
 * carried failure or a request's query string and fragment.
 */
#include "app/errors/report_event.h"

#include "core/api/api_error.h"
#include "platform/http/http_error.h"

namespace quellory {

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// An unset value leaves the key out altogether; a set but empty text is still written.
void putOptional(Json &json, const char *key, const std::optional<QString> &value)
{
    if (value)
        json[key] = utf8(*value);
}

std::string isoTime(const QDateTime &time)
{
    // Times are converted to UTC with milliseconds; an invalid one becomes an empty text.
    return time.isValid() ? utf8(time.toUTC().toString(Qt::ISODateWithMs)) : std::string();
}

} // namespace

CapturedFailure::CapturedFailure(std::exception_ptr inner, QString context)
    : m_inner(std::move(inner)), m_context(std::move(context))
{
}

// Takes off one layer only: a wrapper held inside another comes back still wrapped. The result is
// null when the wrapper holds a null pointer, which describeFailure accepts.
std::exception_ptr unwrapCapturedFailure(const std::exception_ptr &error)
{
    if (!error)
        return error;
    try {
        std::rethrow_exception(error);
    } catch (const CapturedFailure &captured) {
        return captured.inner();
    } catch (...) {
        return error;
    }
}

ReportException describeFailure(const std::exception_ptr &error)
{
    if (!error)
        return {QStringLiteral("Unknown"), QString()};
    // The first matching handler wins, so specific types must stand above std::exception; a type
    // derived from it and listed below would be reported as "Exception". Something thrown that is
    // no std::exception ends as "Unknown" with no text.
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &apiError) {
        return {QStringLiteral("ApiError"), apiError.toString()};
    } catch (const HttpError &httpError) {
        return {QStringLiteral("HttpError"), httpError.toString()};
    } catch (const std::exception &exception) {
        return {QStringLiteral("Exception"), QString::fromUtf8(exception.what())};
    } catch (...) {
        return {QStringLiteral("Unknown"), QString()};
    }
}

Json toJson(const ReportBreadcrumb &breadcrumb)
{
    Json json = {{"type", utf8(breadcrumb.type)},
                 {"category", utf8(breadcrumb.category)},
                 {"level", utf8(breadcrumb.level)},
                 {"timestamp", isoTime(breadcrumb.timestamp)}};
    putOptional(json, "message", breadcrumb.message);
    if (!breadcrumb.data.empty())
        json["data"] = breadcrumb.data;
    return json;
}

Json toJson(const ReportEvent &event)
{
    Json json = {{"event_id", utf8(event.eventId)},
                 {"timestamp", isoTime(event.timestamp)},
                 {"level", utf8(event.level)},
                 {"environment", utf8(event.environment)},
                 {"type", event.isTransaction ? "transaction" : "event"}};
    putOptional(json, "message", event.message);
    putOptional(json, "transaction", event.transaction);
    if (!event.exceptions.empty()) {
        Json values = Json::array();
        for (const auto &exception : event.exceptions)
            values.push_back({{"type", utf8(exception.type)}, {"value", utf8(exception.value)}});
        json["exception"] = {{"values", values}};
    }
    if (event.request)
        json["request"] = {{"url", utf8(event.request->url)}};
    if (event.trace) {
        Json trace = {{"op", utf8(event.trace->op)}, {"data", event.trace->data}};
        putOptional(trace, "description", event.trace->description);
        // This assigns the whole "contexts" object, so it has to come before the loop that adds
        // the event's own contexts, or it would wipe them out.
        json["contexts"] = {{"trace", trace}};
    }
    // Adds to the trace block or creates "contexts" on first use. A context itself named "trace"
    // replaces the block above.
    for (const auto &[name, value] : event.contexts.items())
        json["contexts"][name] = value;
    for (const auto &[name, value] : event.tags)
        json["tags"][utf8(name)] = utf8(value);
    // Written even when empty, unlike the optional parts above; "spans" is treated the same way
    // for transactions.
    Json breadcrumbs = Json::array();
    for (const auto &breadcrumb : event.breadcrumbs)
        breadcrumbs.push_back(toJson(breadcrumb));
    json["breadcrumbs"] = breadcrumbs;
    if (event.isTransaction) {
        Json spans = Json::array();
        for (const auto &span : event.spans) {
            Json item = {{"op", utf8(span.op)}, {"data", span.data}};
            putOptional(item, "description", span.description);
            spans.push_back(item);
        }
        json["spans"] = spans;
    }
    if (event.userId)
        json["user"] = {{"id", utf8(*event.userId)}};
    return json;
}

} // namespace quellory
