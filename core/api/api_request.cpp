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

} // namespace quellory
