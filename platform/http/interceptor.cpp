/*
 * Default hooks that move their argument on unchanged, so a subclass overrides just the passes it
 * needs.
 */
#include "platform/http/interceptor.h"

namespace quellory {

QCoro::Task<Interceptor::RequestResult> Interceptor::onRequest(RequestOptions options)
{
    co_return Next<RequestOptions>{std::move(options)};
}

QCoro::Task<Interceptor::ResponseResult> Interceptor::onResponse(Response response)
{
    co_return Next<Response>{std::move(response)};
}

QCoro::Task<Interceptor::ErrorResult> Interceptor::onError(HttpError error)
{
    // Still a failure for the next hook; recovering takes a Resolve.
    co_return Next<HttpError>{std::move(error)};
}

} // namespace quellory
