#include "core/api/api_request.h"

#include "core/api/api_error.h"

namespace quellory {

QCoro::Task<Response> sendApiRequest(std::shared_ptr<HttpClient> client, RequestOptions options)
{
    std::optional<ApiError> mapped;
    try {
        Response response = co_await client->request(std::move(options));
        co_return response;
    } catch (const HttpError &failure) {
        mapped = ApiError::fromHttpFailure(failure);
    }
    throw *mapped;
}

RequestOptions apiRequest(HttpMethod method, QString path, std::optional<Json> body)
{
    RequestOptions options;
    options.method = method;
    options.path = std::move(path);
    if (body)
        options.body = JsonBody{std::move(*body)};
    return options;
}

QCoro::Task<Json> sendApiRequestForJson(std::shared_ptr<HttpClient> client, RequestOptions options)
{
    const Response response = co_await sendApiRequest(std::move(client), std::move(options));
    co_return response.json();
}

QCoro::Task<WriteOutcome> failureUnlessQueued(QCoro::Task<> call)
{
    std::exception_ptr failure;
    try {
        co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return WriteOutcome{ApiError::isOfflineQueued(failure) ? nullptr : failure};
}

} // namespace quellory
