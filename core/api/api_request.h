#pragma once

// One request to the service through a client, its failures in the application's own terms.

#include "platform/http/http_client.h"
#include "platform/json/json.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>

namespace quellory {

// Sends `options` through `client`; a transport or status failure becomes the ApiError it stands for.
QCoro::Task<Response> sendApiRequest(std::shared_ptr<HttpClient> client, RequestOptions options);

// `method` on `path`, with `body` as its JSON body when one is given.
RequestOptions apiRequest(HttpMethod method, QString path, std::optional<Json> body = std::nullopt);
// sendApiRequest, answering the reply's JSON body.
QCoro::Task<Json> sendApiRequestForJson(std::shared_ptr<HttpClient> client, RequestOptions options);

// What a write came to: its failure, none when it went through or waits in the outbox.
struct WriteOutcome {
    std::exception_ptr failure;
};
QCoro::Task<WriteOutcome> failureUnlessQueued(QCoro::Task<> call);

} // namespace quellory
