#pragma once

#include "platform/http/request_options.h"
#include "platform/http/response.h"

#include <QCoro/QCoroTask>

namespace quellory {

// Sends one request and returns the answer whatever its status (HttpClient judges the status).
// Throws HttpError for failures to get an answer; honours the options' cancel token and time-outs.
class Transport {
public:
    virtual ~Transport() = default;
    virtual QCoro::Task<Response> send(RequestOptions options) = 0;
};

} // namespace quellory
