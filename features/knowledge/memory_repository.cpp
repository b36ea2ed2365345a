/*
 * Speaks to the service's memory endpoints and turns the answers into records. Each request method
 * of MemoryRepository only builds the arguments and passes a copy of the client to a free
 * coroutine, so a request under way does not depend on the repository object. Answers that matter
 * to the screen are read strictly and throw when their shape is wrong, the two settings lists skip
 * rows that are not objects, and for several writes the answer is not read at all.
 */
#include "features/knowledge/memory_repository.h"

#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/model/record_json.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

constexpr int kHistoryPageSize = 20;

QString memoryPath(const QString &id, const QString &suffix = {})
{
    // Only the id is encoded; the suffix brings its own slash, so "m1" with "/seen" gives
    // "/memories/m1/seen".
    return QStringLiteral("/memories/") + encodePathSegment(id) + suffix;
}

RequestOptions freshAnswer(HttpMethod method, QString path, std::optional<Json> body = std::nullopt)
{
    RequestOptions options = apiRequest(method, std::move(path), std::move(body));
    // Set on the two feedback requests alone. Their answer has to be the updated memory itself,
    // since sendFeedback reads it as one.
    options.extras.set(QStringLiteral("declineAppliedAnswer"), true);
    return options;
}

QCoro::Task<Json> send(std::shared_ptr<HttpClient> client, RequestOptions options)
{
    Json answer = co_await sendApiRequestForJson(std::move(client), std::move(options));
    co_return answer;
}

QCoro::Task<> sendIgnored(std::shared_ptr<HttpClient> client, HttpMethod method, QString path)
{
    // The answer is dropped but a failure is not: it is thrown to whoever awaits the task, which
    // is how a refused delete reaches the history's rollback.
    co_await sendApiRequest(std::move(client), apiRequest(method, std::move(path)));
}

// The object elements of the list under `key`; anything else reads as no elements.
std::vector<Json> lenientList(const Json &answer, const char *key)
{
    std::vector<Json> rows;
    // The order matters: contains() is asked only of an object, and at() on a const value throws
    // when the key is missing.
    if (!answer.is_object() || !answer.contains(key) || !answer.at(key).is_array())
        return rows;
    for (const Json &element : answer.at(key)) {
        if (element.is_object())
            rows.push_back(element);
    }
    return rows;
}

QCoro::Task<TodayMemoryResponse> readToday(std::shared_ptr<HttpClient> client)
{
    const Json answer = co_await send(std::move(client), apiRequest(HttpMethod::get, QStringLiteral("/memories/today")));
    if (!answer.is_object())
        throw RecordReadError("TodayMemoryResponse: the answer is not an object");
    TodayMemoryResponse response;
    // A missing "memory" and a null one both mean that there is none today. Anything else goes to
    // readMemory.
    if (answer.contains("memory") && !answer.at("memory").is_null())
        response.memory = readMemory(answer.at("memory"));
    co_return response;
}

QCoro::Task<MemoryHistoryResponse> readHistory(std::shared_ptr<HttpClient> client, std::optional<QString> cursor)
{
    RequestOptions options = apiRequest(HttpMethod::get, QStringLiteral("/memories"));
    options.query.add(QStringLiteral("limit"), QString::number(kHistoryPageSize));
    // The first page is asked for without a cursor.
    if (cursor)
        options.query.add(QStringLiteral("cursor"), *cursor);
    const Json answer = co_await send(std::move(client), std::move(options));
    if (!answer.is_object())
        throw RecordReadError("MemoryHistoryResponse: the answer is not an object");
    MemoryHistoryResponse response;
    if (answer.contains("memories") && answer.at("memories").is_array()) {
        // Unlike lenientList, elements are not filtered here, so one that readMemory throws on
        // fails the whole page.
        for (const Json &memory : answer.at("memories"))
            response.memories.append(std::make_shared<const Memory>(readMemory(memory)));
    } else if (answer.contains("memories") && !answer.at("memories").is_null()) {
        // A missing or null list reads as an empty page, while a string or an object under
        // "memories" is an error.
        throw RecordReadError("MemoryHistoryResponse: \"memories\" is not a list");
    }
    // A null, missing or otherwise non-string cursor leaves nextCursor empty, which loadMore takes
    // as the end of the history.
    if (answer.contains("next_cursor") && answer.at("next_cursor").is_string())
        response.nextCursor = QString::fromStdString(answer.at("next_cursor").get<std::string>());
    co_return response;
}

QCoro::Task<Memory> sendFeedback(std::shared_ptr<HttpClient> client, RequestOptions options)
{
    const Json answer = co_await send(std::move(client), std::move(options));
    co_return readMemory(answer);
}

QCoro::Task<std::vector<SuppressedItem>> readSuppressions(std::shared_ptr<HttpClient> client)
{
    const Json answer =
        co_await send(std::move(client), apiRequest(HttpMethod::get, QStringLiteral("/memories/suppressions")));
    std::vector<SuppressedItem> items;
    // An answer without an "items" list gives an empty result, not an error. Rows that are objects
    // must still convert, as a throw from fromJson is not caught here.
    for (const Json &row : lenientList(answer, "items"))
        items.push_back(fromJson<SuppressedItem>(row));
    co_return items;
}

QCoro::Task<std::vector<HiddenDate>> readHiddenDates(std::shared_ptr<HttpClient> client)
{
    const Json answer =
        co_await send(std::move(client), apiRequest(HttpMethod::get, QStringLiteral("/memories/hidden-dates")));
    std::vector<HiddenDate> dates;
    for (const Json &row : lenientList(answer, "dates"))
        dates.push_back(fromJson<HiddenDate>(row));
    co_return dates;
}

QCoro::Task<qint64> sendClearAll(std::shared_ptr<HttpClient> client)
{
    const Json answer = co_await send(std::move(client), apiRequest(HttpMethod::del, QStringLiteral("/memories")));
    // A count that is missing or not an integer, even 3.0, reads as 0. So 0 does not prove that
    // nothing was removed; a refusal arrives as an exception instead.
    if (answer.is_object() && answer.contains("removed") && answer.at("removed").is_number_integer())
        co_return answer.at("removed").get<qint64>();
    co_return 0;
}

} // namespace

QString hiddenDateKey(const HiddenDate &date)
{
    // Month 3 and day 5 give "2000-03-05". The year is fixed, so the same day has one key whatever
    // the year, and as 2000 is a leap year February 29 still forms a real date.
    return QStringLiteral("2000-%1-%2").arg(date.month, 2, 10, QLatin1Char('0')).arg(date.day, 2, 10, QLatin1Char('0'));
}

MemoryRepository::MemoryRepository(std::shared_ptr<HttpClient> client) : m_client(std::move(client))
{
    // The sink is shared beyond this object, so one already set stays in place. The lambda
    // captures nothing and remains usable after this repository is gone.
    if (!hasMemoryWarningSink())
        setMemoryWarningSink([](const QString &warning) { logLine(QStringLiteral("[LookingBack] ") + warning); });
}

QCoro::Task<TodayMemoryResponse> MemoryRepository::today() const
{
    return readToday(m_client);
}

QCoro::Task<MemoryHistoryResponse> MemoryRepository::history(std::optional<QString> cursor) const
{
    return readHistory(m_client, std::move(cursor));
}

QCoro::Task<> MemoryRepository::markSeen(QString id) const
{
    return sendIgnored(m_client, HttpMethod::post, memoryPath(id, QStringLiteral("/seen")));
}

QCoro::Task<Memory> MemoryRepository::setFeedback(QString id, MemoryFeedbackValue value,
                                                  std::optional<MemoryFeedbackReason> reason) const
{
    // The body is the same MemoryFeedback record that the local copies carry, turned to JSON.
    const Json body = toJson(MemoryFeedback{value, reason});
    return sendFeedback(m_client, freshAnswer(HttpMethod::put, memoryPath(id, QStringLiteral("/feedback")), body));
}

QCoro::Task<Memory> MemoryRepository::clearFeedback(QString id) const
{
    return sendFeedback(m_client, freshAnswer(HttpMethod::del, memoryPath(id, QStringLiteral("/feedback"))));
}

QCoro::Task<> MemoryRepository::dismiss(QString id) const
{
    return sendIgnored(m_client, HttpMethod::post, memoryPath(id, QStringLiteral("/dismiss")));
}

QCoro::Task<> MemoryRepository::hideDate(QString localDate) const
{
    // The date is encoded as one segment between the fixed parts; unhideDate sends a delete to a
    // path of the same form.
    return sendIgnored(m_client, HttpMethod::post,
                       QStringLiteral("/memories/dates/") + encodePathSegment(localDate) + QStringLiteral("/hide"));
}

QCoro::Task<> MemoryRepository::unhideDate(QString key) const
{
    return sendIgnored(m_client, HttpMethod::del,
                       QStringLiteral("/memories/dates/") + encodePathSegment(key) + QStringLiteral("/hide"));
}

QCoro::Task<std::vector<SuppressedItem>> MemoryRepository::suppressions() const
{
    return readSuppressions(m_client);
}

QCoro::Task<std::vector<HiddenDate>> MemoryRepository::hiddenDates() const
{
    return readHiddenDates(m_client);
}

QCoro::Task<> MemoryRepository::restoreSuppression(QString entityType, QString entityId) const
{
    // Type and id are encoded one by one, so that the slash between them stays a separator.
    return sendIgnored(m_client, HttpMethod::del,
                       QStringLiteral("/memories/suppressions/") + encodePathSegment(entityType) + QLatin1Char('/') +
                           encodePathSegment(entityId));
}

QCoro::Task<> MemoryRepository::deleteMemory(QString id) const
{
    // The same path without a suffix names the memory itself.
    return sendIgnored(m_client, HttpMethod::del, memoryPath(id));
}

QCoro::Task<qint64> MemoryRepository::clearAll() const
{
    return sendClearAll(m_client);
}

// The client is watched, so a new one makes a new repository, and with it the history, which
// watches this provider, starts again from its first page.
const Provider<std::shared_ptr<MemoryRepository>> memoryRepositoryProvider(
    QStringLiteral("memoryRepositoryProvider"),
    [](Ref &ref) { return std::make_shared<MemoryRepository>(ref.watch(apiClientProvider)); });

} // namespace quellory
