#pragma once

// An outbox stand-in for window-less tests: writes to the given paths are answered as kept in the
// outbox, in the order they came, and their bodies are kept.

#include "core/api/handlers/offline_queue_interceptor.h"
#include "platform/http/interceptor.h"

#include <QStringList>
#include <nlohmann/json.hpp>

#include <vector>

namespace quellory::testing {

class QueueWrites final : public Interceptor {
public:
    QStringList paths;
    QStringList queuedPaths;
    std::vector<nlohmann::ordered_json> queuedBodies;

    QCoro::Task<RequestResult> onRequest(RequestOptions options) override
    {
        if (!paths.contains(options.path))
            co_return pass(std::move(options));
        queuedPaths << options.path;
        if (const auto *json = std::get_if<JsonBody>(&options.body))
            queuedBodies.push_back(json->value);
        co_return queued(options);
    }

private:
    static RequestResult pass(RequestOptions options) { return Next<RequestOptions>{std::move(options)}; }
    static RequestResult queued(const RequestOptions &options)
    {
        HttpError failure(HttpErrorKind::connectionError, offlineQueuedMessage(), options);
        failure.setInner(std::make_exception_ptr(OfflineQueuedFailure()));
        return Reject(std::move(failure));
    }
};

} // namespace quellory::testing
