#pragma once

// Todoist's REST API (version 1) as the import reads it: one request operation with the bearer
// token, up to five attempts with back-off and the server's Retry-After, cancellation, and cursor
// paging over list endpoints. Failures are TodoistException (core/model/failures.h).
#include "core/model/statistics_account.h"
#include "core/types/enums.h"
#include "platform/async/cancel_token.h"
#include "platform/async/clock.h"
#include "platform/http/http_headers.h"
#include "platform/json/json.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quellory {

class DateTime;
class HttpClient;
struct Response;

// Form fields in the order they are sent.
using TodoistForm = std::vector<std::pair<QString, QString>>;

// One account read: the token, the slow-down report (a duration while Todoist asked for a pause,
// nothing when it ends) and the read's cancel handle, which aborts the request in flight and ends
// any wait at once.
struct TodoistReadContext {
    TodoistToken token;
    std::function<void(std::optional<Duration>)> onSlowDown;
    CancelToken cancel;

    void throwIfCancelled() const;
};

template <typename T> using TodoistRecordReader = std::optional<T> (*)(const Json &);

// The elements of a JSON list read by `reader`, without those it rejects; empty for a non-list.
template <typename T> std::vector<T> parseRecordList(TodoistRecordReader<T> reader, const Json &value)
{
    std::vector<T> records;
    if (!value.is_array())
        return records;
    for (const Json &element : value)
        if (auto record = reader(element))
            records.push_back(std::move(*record));
    return records;
}

// The text the user sees for a failure.
QString todoistFailureText(TodoistFailure failure);

// The server's delay of an answer: "retry-after" in whole seconds, else the body's
// "error_extra"."retry_after"; clamped to 1 to 900 s.
std::optional<std::chrono::seconds> retryAfterOf(const Response &response);

// "2024-06-01T09:00:00Z": UTC, seconds precision.
QString formatTodoistTime(const DateTime &time);

class TodoistApi {
public:
    // Waits `delay` or until `cancel` is cancelled, whichever comes first.
    using Sleep = std::function<QCoro::Task<>(Duration delay, CancelToken cancel)>;

    TodoistApi(std::shared_ptr<HttpClient> httpClient, Sleep sleep);

    // GET, or POST with the form: the body of a 200 answer. Throws TodoistException.
    QCoro::Task<Json> request(TodoistReadContext context, QString path, QueryParameters query = {},
                              std::optional<TodoistForm> form = std::nullopt);
    // Every page of a list endpoint (200 records a page, following "next_cursor"), in page order.
    // Made for the item, project and section records.
    template <typename T>
    QCoro::Task<std::vector<T>> paginate(TodoistReadContext context, QString path,
                                         TodoistRecordReader<T> reader, QueryParameters query = {},
                                         QString resultKey = QStringLiteral("results"));

    const std::shared_ptr<HttpClient> &httpClient() const { return m_httpClient; }

private:
    // The elements of every page's result list, as one JSON list.
    QCoro::Task<Json> pageElements(TodoistReadContext context, QString path, QueryParameters query,
                                   QString resultKey);
    QCoro::Task<> waitBeforeRetry(const TodoistReadContext &context, Duration delay, bool serverAsked);

    std::shared_ptr<HttpClient> m_httpClient;
    Sleep m_sleep;
};

// The window's Todoist API over todoistClientProvider, waiting on the window's scheduler.
extern const Provider<std::shared_ptr<TodoistApi>> todoistApiProvider;

} // namespace quellory
