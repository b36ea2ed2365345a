#pragma once

#include "platform/async/scheduler.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/platform/http/test_support.h"
#include "tests/support/run_task.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <memory>

namespace quellory::testing {

// A client over a fake transport on virtual time. Tests add the handlers they exercise, usually with
// a ScriptedInterceptor around them to see which hooks ran.
class ChainFixture : public ::testing::Test {
protected:
    void use(std::shared_ptr<Interceptor> interceptor) { client.addInterceptor(std::move(interceptor)); }

    std::shared_ptr<ScriptedInterceptor> recorder(const char *name)
    {
        return std::make_shared<ScriptedInterceptor>(QString::fromLatin1(name), hookLog);
    }

    // Starts a request; it runs until it first waits (held answer, virtual timer).
    QCoro::Task<Outcome> start(QCoro::Task<Response> request) { return capture(std::move(request)); }

    static Outcome finish(QCoro::Task<Outcome> &pending) { return QCoro::waitFor(pending); }

    RequestOptions withExtra(const char *key, bool value)
    {
        RequestOptions options;
        options.extras.set(QString::fromLatin1(key), value);
        return options;
    }

    VirtualScheduler scheduler;
    std::shared_ptr<QStringList> hookLog = std::make_shared<QStringList>();
    std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
    HttpClient client{fake, BaseOptions{.baseUrl = QStringLiteral("https://api.test")}};
};

} // namespace quellory::testing
