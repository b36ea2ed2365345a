#pragma once

// One request to the service through a client, its failures in the application's own terms.

#include "platform/http/http_client.h"
#include "platform/json/json.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace quellory {

// Sends `options` through `client`; a transport or status failure becomes the ApiError it stands for.
QCoro::Task<Response> sendApiRequest(std::shared_ptr<HttpClient> client, RequestOptions options);

// `method` on `path`, with `body` as its JSON body when one is given.
RequestOptions apiRequest(HttpMethod method, QString path, std::optional<Json> body = std::nullopt);
// sendApiRequest, answering the reply's JSON body.
QCoro::Task<Json> sendApiRequestForJson(std::shared_ptr<HttpClient> client, RequestOptions options);

} // namespace quellory
