#pragma once

#include "platform/http/http_client.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace quellory {

// Sends `request` again through the whole client: headers and extras copied, "skipCoalesce" set and
// `addExtras` laid on top, "Authorization" replaced when a new token is given. Fails with "This
// request body cannot be sent again." for a streamed body.
QCoro::Task<Response> replayWithToken(HttpClient *client, RequestOptions request, RequestExtras addExtras,
                                      std::optional<QString> accessToken = std::nullopt);

} // namespace quellory
