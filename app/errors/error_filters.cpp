/*
 * Decides which telemetry is dropped and rewrites what remains. Error events, transactions and
 * breadcrumbs each have a filter that answers nullopt to drop the item or the scrubbed copy to
 * keep it; standalone spans are changed in place. Errors and transactions share
 * scrubReportEvent(), and breadcrumbs get the same treatment whether they arrive alone or inside
 * an event. The drop decisions come first, so discarded items are not scrubbed.
 */
#include "app/errors/error_filters.h"

#include "app/errors/telemetry_scrub.h"
#include "core/api/api_error.h"
#include "platform/http/http_error.h"

namespace quellory {

namespace {

const auto consoleCategory = QStringLiteral("console");

// Matches either HTTP status 409 or the queued-write code carried as the message, whatever the
// status is in that case.
bool isConflictOrQueuedWrite(const ApiError &error)
{
    return error.statusCode == 409 || error.message == QLatin1String(ApiError::offlineQueuedCode);
}

// The exception is rethrown to learn its type. A hand-off may arrive directly or wrapped in an
// HttpError, in which case the inner failure is classified; an HttpError without an inner failure
// does not match.
bool isOfflineQueueHandOff(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const OfflineQueuedException &) {
        return true;
    } catch (const HttpError &httpError) {
        return httpError.inner() &&
               classifyHandlerFailure(httpError.inner()) == HandlerFailure::offlineQueued;
    } catch (...) {
        return false;
    }
}

// Only an HttpError counts; the same text in another exception type is still reported.
bool isClosedSocketNoise(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpError &httpError) {
        return httpError.message().contains(QLatin1String(closedSocketText));
    } catch (...) {
        return false;
    }
}

bool isConflictOrQueuedApiError(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &apiError) {
        return isConflictOrQueuedWrite(apiError);
    } catch (...) {
        return false;
    }
}

bool isUrlKey(const std::string &key)
{
    for (const char *urlKey : telemetryUrlKeys) {
        if (key == urlKey)
            return true;
    }
    return false;
}

// Selects the spans that filterTransaction() rewrites. An op such as "http.client" is enough by
// itself; otherwise one URL key in the data qualifies the span, and data that is not an object
// does not.
bool isHttpSpan(const ReportSpan &span)
{
    if (span.op.startsWith(QLatin1String("http")))
        return true;
    if (!span.data.is_object())
        return false;
    for (const auto &item : span.data.items()) {
        if (isUrlKey(item.key()))
            return true;
    }
    return false;
}

void scrubBreadcrumb(ReportBreadcrumb &breadcrumb)
{
    // UI breadcrumbs are cut down to a few known fields instead of being scrubbed, so they return
    // early.
    if (isUiBreadcrumb(breadcrumb)) {
        reduceUiBreadcrumb(breadcrumb);
        return;
    }
    scrubTelemetryData(&breadcrumb.data);
    if (breadcrumb.message)
        breadcrumb.message = scrubMessageText(*breadcrumb.message);
}

void scrubTrace(ReportTrace &trace)
{
    trace.description = normalizeOperationText(trace.description);
    scrubTelemetryData(&trace.data);
}

} // namespace

bool isUnreportedFailure(const std::exception_ptr &error)
{
    // std::rethrow_exception() must not be given a null pointer, so the check comes before the
    // three helpers. An event without an exception is therefore kept.
    if (!error)
        return false;
    return isConflictOrQueuedApiError(error) || isOfflineQueueHandOff(error) || isClosedSocketNoise(error);
}

bool isUiBreadcrumb(const ReportBreadcrumb &breadcrumb)
{
    return breadcrumb.type == QLatin1String("user") || breadcrumb.category.startsWith(QLatin1String("ui."));
}

void reduceUiBreadcrumb(ReportBreadcrumb &breadcrumb)
{
    // The result is built from an empty object, so a key not copied here is lost. Data
    // {"view.class": "Button", "path": [{"element": "div", "id": 7}, 3]} becomes {"view.class":
    // "Button", "path": [{"element": "div"}]}.
    Json reduced = Json::object();
    const Json &data = breadcrumb.data;
    if (data.is_object()) {
        const auto viewClass = data.find("view.class");
        if (viewClass != data.end() && viewClass->is_string())
            reduced["view.class"] = *viewClass;
        const auto path = data.find("path");
        if (path != data.end() && path->is_array()) {
            Json elements = Json::array();
            for (const auto &entry : *path) {
                const auto element = entry.is_object() ? entry.find("element") : entry.end();
                // An entry that is not an object, or whose element is missing or not a string, is
                // left out of the path.
                if (entry.is_object() && element != entry.end() && element->is_string())
                    elements.push_back({{"element", *element}});
            }
            // When no entry survives, the path key is omitted instead of being stored as an empty
            // array.
            if (!elements.empty())
                reduced["path"] = elements;
        }
    }
    // The message is dropped completely, even when the data was not an object and reduces to {}.
    breadcrumb.message.reset();
    breadcrumb.data = reduced;
}

void scrubReportEvent(ReportEvent &event)
{
    // The URL is kept in normalized form, while query string and fragment are removed outright.
    if (event.request) {
        event.request->url = normalizeRouteForTelemetry(event.request->url);
        event.request->queryString.reset();
        event.request->fragment.reset();
    }
    event.transaction = normalizeOperationText(event.transaction);
    if (event.trace)
        scrubTrace(*event.trace);
    for (auto &exception : event.exceptions)
        exception.value = scrubMessageText(exception.value);
    if (event.message)
        event.message = scrubMessageText(*event.message);
    // Console breadcrumbs are erased before the loop below, which then has only the kept ones to
    // scrub. filterBreadcrumb() applies the same rule to single breadcrumbs.
    std::erase_if(event.breadcrumbs,
                  [](const ReportBreadcrumb &breadcrumb) { return breadcrumb.category == consoleCategory; });
    for (auto &breadcrumb : event.breadcrumbs)
        scrubBreadcrumb(breadcrumb);
}

std::optional<ReportEvent> filterErrorEvent(ReportEvent event)
{
    // The test looks at the unwrapped failure, since the helpers match on exception type and a
    // wrapper would hide it.
    if (isUnreportedFailure(unwrapCapturedFailure(event.error)))
        return std::nullopt;
    scrubReportEvent(event);
    return event;
}

std::optional<ReportEvent> filterTransaction(ReportEvent transaction)
{
    // Click transactions are dropped whole, along with their spans.
    if (transaction.trace && transaction.trace->op == QLatin1String(clickOperation))
        return std::nullopt;
    scrubReportEvent(transaction);
    for (auto &span : transaction.spans) {
        if (!isHttpSpan(span))
            continue;
        span.description = normalizeOperationText(span.description);
        scrubTelemetryData(&span.data);
    }
    return transaction;
}

std::optional<ReportBreadcrumb> filterBreadcrumb(std::optional<ReportBreadcrumb> breadcrumb)
{
    if (!breadcrumb || breadcrumb->category == consoleCategory)
        return std::nullopt;
    scrubBreadcrumb(*breadcrumb);
    return breadcrumb;
}

void scrubSpanData(StandaloneSpan &span)
{
    Json &attributes = span.attributes;
    if (attributes.is_object()) {
        // A click span takes the fixed operation name in place of its own. The attribute is read
        // before the attributes are scrubbed below.
        const auto op = attributes.find(StandaloneSpan::operationAttribute);
        if (op != attributes.end() && op->is_string() && op->get<std::string>() == clickOperation)
            span.name = QLatin1String(clickOperation);
    }
    // Normalizing may yield no text, in which case the span's name becomes an empty string.
    span.name = normalizeOperationText(span.name).value_or(QString());
    scrubTelemetryData(&attributes);
}

} // namespace quellory
