#include "features/import/todoist/todoist_api.h"

#include "core/api/api_providers.h"
#include "core/model/failures.h"
#include "core/time/date_time.h"
#include "features/import/todoist/todoist_records.h"
#include "platform/async/scheduler.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "platform/http/response.h"

#include <QUrl>

#include <algorithm>
#include <set>

namespace quellory {

namespace {

constexpr int maxAttempts = 5;
constexpr std::chrono::seconds slowDownReported{10};

// 2, 4, 8, 16 s after attempts 1 to 4; never more than a minute.
Duration plainBackOff(int attempt)
{
    return std::chrono::seconds(std::min(1 << attempt, 60));
}

QByteArray formBody(const TodoistForm &form)
{
    QByteArray body;
    for (const auto &[name, value] : form) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

std::optional<QString> errorTagOf(const Json &body)
{
    const auto tag = body.is_object() ? body.find("error_tag") : body.end();
    if (!body.is_object() || tag == body.end() || !tag->is_string())
        return std::nullopt;
    return jsonString(*tag);
}

std::optional<qint64> wholeSeconds(const QString &text)
{
    bool ok = false;
    const qint64 seconds = text.trimmed().toLongLong(&ok);
    return ok && !text.trimmed().startsWith(QLatin1Char('+')) ? std::optional<qint64>(seconds) : std::nullopt;
}

} // namespace

void TodoistReadContext::throwIfCancelled() const
{
    if (cancel.isCancelled())
        throw TodoistException(TodoistFailure::cancelled);
}

QString todoistFailureText(TodoistFailure failure)
{
    switch (failure) {
    case TodoistFailure::couldNotOpen:
        return QStringLiteral("Quellory couldn't open Todoist to connect. Try again.");
    case TodoistFailure::connectFailed:
        return QStringLiteral("Todoist didn't connect. Try again.");
    case TodoistFailure::unauthorized:
        return QStringLiteral(
            "Todoist ended the connection before Quellory finished reading. Connect again.");
    case TodoistFailure::cancelled:
        return QStringLiteral("The import was stopped.");
    case TodoistFailure::rateLimited:
        return QStringLiteral(
            "Todoist asked Quellory to slow down, so the read stopped. Wait a few minutes, then "
            "connect again.");
    case TodoistFailure::unavailable:
        return QStringLiteral("Todoist isn't responding right now. Try again in a few minutes.");
    case TodoistFailure::network:
        return QStringLiteral("Quellory couldn't reach Todoist. Check your connection, then connect again.");
    case TodoistFailure::unexpected:
        break;
    }
    return QStringLiteral("Todoist sent something Quellory couldn't read. Try again in a few minutes.");
}

std::optional<std::chrono::seconds> retryAfterOf(const Response &response)
{
    std::optional<qint64> seconds;
    if (const auto header = response.headers.value(QStringLiteral("retry-after")))
        seconds = wholeSeconds(*header);
    if (!seconds) {
        const Json &body = response.json();
        const Json *extra = body.is_object() && body.contains("error_extra") ? &body["error_extra"] : nullptr;
        if (extra && extra->is_object() && extra->contains("retry_after") &&
            (*extra)["retry_after"].is_number_integer())
            seconds = (*extra)["retry_after"].is_number_unsigned()
                          ? qint64(std::min<quint64>((*extra)["retry_after"].get<quint64>(), 900))
                          : (*extra)["retry_after"].get<qint64>();
    }
    if (!seconds)
        return std::nullopt;
    return std::chrono::seconds(std::clamp<qint64>(*seconds, 1, 900));
}

QString formatTodoistTime(const DateTime &time)
{
    const DateFields f = time.toUtc().fields();
    return QStringLiteral("%1-%2-%3T%4:%5:%6Z")
        .arg(f.year, 4, 10, QLatin1Char('0'))
        .arg(f.month, 2, 10, QLatin1Char('0'))
        .arg(f.day, 2, 10, QLatin1Char('0'))
        .arg(f.hour, 2, 10, QLatin1Char('0'))
        .arg(f.minute, 2, 10, QLatin1Char('0'))
        .arg(f.second, 2, 10, QLatin1Char('0'));
}

TodoistApi::TodoistApi(std::shared_ptr<HttpClient> httpClient, Sleep sleep)
    : m_httpClient(std::move(httpClient)), m_sleep(std::move(sleep))
{
}

QCoro::Task<> TodoistApi::waitBeforeRetry(const TodoistReadContext &context, Duration delay, bool serverAsked)
{
    const bool reported = serverAsked && delay >= slowDownReported;
    if (reported && context.onSlowDown)
        context.onSlowDown(delay);
    co_await m_sleep(delay, context.cancel);
    context.throwIfCancelled();
    if (reported && context.onSlowDown)
        context.onSlowDown(std::nullopt);
}

QCoro::Task<Json> TodoistApi::request(TodoistReadContext context, QString path, QueryParameters query,
                                      std::optional<TodoistForm> form)
{
    const std::shared_ptr<HttpClient> client = m_httpClient;
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        context.throwIfCancelled();
        RequestOptions options;
        options.method = form ? HttpMethod::post : HttpMethod::get;
        options.path = path;
        options.query = query;
        options.headers.set(QStringLiteral("Authorization"),
                            QStringLiteral("Bearer ") + context.token.accessToken);
        if (form) {
            // The shared Todoist client's default content type is JSON; a form says what it is.
            const QString formType = QStringLiteral("application/x-www-form-urlencoded");
            options.headers.set(QStringLiteral("Content-Type"), formType);
            options.body = RawBody{formBody(*form), formType};
        }
        options.cancelToken = context.cancel;
        // The sync answers with every open task of the account at once; the list pages hold 200 each.
        options.responseKind = ResponseKind::feedPage;

        std::optional<Response> answer;
        try {
            answer = co_await client->request(std::move(options));
        } catch (const HttpError &error) {
            // A body that is no JSON still came with its status.
            if (error.response())
                answer = *error.response();
        } catch (...) {
        }
        if (!answer) {
            context.throwIfCancelled();
            if (attempt == maxAttempts)
                throw TodoistException(TodoistFailure::network);
            co_await waitBeforeRetry(context, plainBackOff(attempt), false);
            continue;
        }
        const int status = answer->statusCode;
        if (status == 200 && std::holds_alternative<Json>(answer->data)) {
            Json body = answer->json();
            co_return body;
        }
        const std::optional<QString> tag = errorTagOf(answer->json());
        if (status == 401 || status == 403)
            throw TodoistException(TodoistFailure::unauthorized, status, tag);
        const bool retryable = status == 429 || status >= 500;
        if (!retryable || status == 200)
            throw TodoistException(TodoistFailure::unexpected, status, tag);
        if (attempt == maxAttempts)
            throw TodoistException(status == 429 ? TodoistFailure::rateLimited : TodoistFailure::unavailable,
                                   status, tag);
        if (const auto serverDelay = retryAfterOf(*answer))
            co_await waitBeforeRetry(context, *serverDelay, true);
        else
            co_await waitBeforeRetry(context, plainBackOff(attempt), false);
    }
    throw TodoistException(TodoistFailure::unexpected);
}

QCoro::Task<Json> TodoistApi::pageElements(TodoistReadContext context, QString path, QueryParameters query,
                                           QString resultKey)
{
    Json elements = Json::array();
    std::optional<QString> cursor;
    std::set<QString> seen;
    const std::string key = resultKey.toStdString();
    while (true) {
        QueryParameters page = query;
        page.set(QStringLiteral("limit"), QStringLiteral("200"));
        if (cursor)
            page.set(QStringLiteral("cursor"), *cursor);
        const Json body = co_await request(context, path, page);
        if (!body.is_object() || !body.contains(key) || !body[key].is_array())
            throw TodoistException(TodoistFailure::unexpected, 200);
        for (const Json &element : body[key])
            elements.push_back(element);
        const auto next = body.find("next_cursor");
        if (next == body.end() || !next->is_string())
            break;
        const QString nextCursor = jsonString(*next);
        if (nextCursor.isEmpty() || !seen.insert(nextCursor).second)
            break;
        cursor = nextCursor;
    }
    co_return elements;
}

template <typename T>
QCoro::Task<std::vector<T>> TodoistApi::paginate(TodoistReadContext context, QString path,
                                                 TodoistRecordReader<T> reader, QueryParameters query,
                                                 QString resultKey)
{
    const Json elements =
        co_await pageElements(std::move(context), std::move(path), std::move(query), std::move(resultKey));
    co_return parseRecordList(reader, elements);
}

template QCoro::Task<std::vector<TodoistItem>>
    TodoistApi::paginate<TodoistItem>(TodoistReadContext, QString, TodoistRecordReader<TodoistItem>,
                                      QueryParameters, QString);
template QCoro::Task<std::vector<TodoistProject>>
    TodoistApi::paginate<TodoistProject>(TodoistReadContext, QString, TodoistRecordReader<TodoistProject>,
                                         QueryParameters, QString);
template QCoro::Task<std::vector<TodoistSection>>
    TodoistApi::paginate<TodoistSection>(TodoistReadContext, QString, TodoistRecordReader<TodoistSection>,
                                         QueryParameters, QString);

const Provider<std::shared_ptr<TodoistApi>> todoistApiProvider(
    QStringLiteral("todoistApiProvider"),
    [](Ref &ref) {
        Scheduler *scheduler = &ref.scheduler();
        return std::make_shared<TodoistApi>(ref.watch(todoistClientProvider),
                                            [scheduler](Duration delay, CancelToken cancel) {
                                                return scheduler->sleep(delay, std::move(cancel));
                                            });
    },
    KeepAlive::yes);

} // namespace quellory
