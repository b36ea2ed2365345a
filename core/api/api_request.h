#pragma once

// One request to the service through a client, its failures in the application's own terms.

#include "platform/http/http_client.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace quellory {

// Sends `options` through `client`; a transport or status failure becomes the ApiError it stands for.
QCoro::Task<Response> sendApiRequest(std::shared_ptr<HttpClient> client, RequestOptions options);

} // namespace quellory
