#pragma once

#include "platform/http/request_options.h"

#include <QString>

namespace quellory {

// POST, PUT, PATCH and DELETE: the methods that change something on the service.
bool isWriteMethod(HttpMethod method);

// The path a request addresses: its own path before any "?", or the path of a full URL.
QString requestPathOf(const RequestOptions &request);

// Whether a write to `path` may wait in the outbox and be sent again later: writes to the synced
// collections, and the few account settings the outbox knows how to replay.
bool isReplayableEndpoint(const QString &method, const QString &path);

// The outbox's operation kind: "create_tasks" for POST "/tasks", "patch_notes" for PATCH "/notes/1?x=1".
QString operationKindFor(const QString &endpoint, const QString &method);

// A random UUID v4 without dashes: 32 lower-case hexadecimal characters.
QString newIdempotencyKey();

} // namespace quellory
