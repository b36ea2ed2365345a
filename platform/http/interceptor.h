#pragma once

#include "platform/http/http_error.h"
#include "platform/http/request_options.h"
#include "platform/http/response.h"

#include <QCoro/QCoroTask>

#include <variant>

namespace quellory {

// One link of HttpClient's chain. Each hook returns exactly one outcome:
//   Next     pass the (possibly changed) value to the next hook of the same pass;
//   Resolve  end the request with this response;
//   Reject   end the pass with this failure.
// Hooks may co_await; other requests carry on meanwhile. An exception thrown by a request or response
// hook counts as a rejection that runs the error hooks; one thrown by an error hook reaches the caller.
class Interceptor {
public:
    template <typename T> struct Next {
        T value;
    };
    struct Resolve {
        Response response;
    };
    struct Reject {
        // From a request hook, `runErrorHooks` sends the failure through every error hook; otherwise
        // the caller gets it directly. Response and error hooks ignore the flag.
        Reject(HttpError failure, bool runErrorHooks = false) : error(std::move(failure))
        {
            error.setRunErrorHooks(runErrorHooks);
        }
        HttpError error;
    };

    using RequestResult = std::variant<Next<RequestOptions>, Resolve, Reject>;
    using ResponseResult = std::variant<Next<Response>, Resolve, Reject>;
    using ErrorResult = std::variant<Next<HttpError>, Resolve, Reject>;

    virtual ~Interceptor() = default;

    virtual QCoro::Task<RequestResult> onRequest(RequestOptions options);
    virtual QCoro::Task<ResponseResult> onResponse(Response response);
    virtual QCoro::Task<ErrorResult> onError(HttpError error);
};

} // namespace quellory
