#pragma once

#include "core/services/usage/event_batcher.h"
#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace quellory::testing {

using Json = nlohmann::ordered_json;

// A client over a scripted transport, virtual time and the diagnostic lines a batcher wrote.
struct UsageFixture {
    VirtualScheduler scheduler;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client = std::make_shared<HttpClient>(transport);
    QStringList diagnostics;

    UsageDiagnostics sink()
    {
        return [this](const QString &label, DiagnosticLevel, const QString &line) {
            diagnostics << label + QStringLiteral(": ") + line;
        };
    }

    // The events of each POST to `path`, in order.
    std::vector<Json> uploads(const QString &path, const char *key) const
    {
        std::vector<Json> batches;
        for (const auto &request : transport->requests()) {
            if (request.path == path)
                batches.push_back(std::get<JsonBody>(request.body).value.at(key));
        }
        return batches;
    }
};

} // namespace quellory::testing
