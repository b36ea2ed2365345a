#pragma once

#include "platform/http/http_client.h"
#include "platform/http/interceptor.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace quellory::testing {

// What a request ended with. QCoro::waitFor never returns when the task throws, so tests await
// through this.
struct Outcome {
    std::optional<Response> response;
    std::optional<HttpError> error;
};

inline QCoro::Task<Outcome> capture(QCoro::Task<Response> task)
{
    Outcome outcome;
    try {
        outcome.response = co_await std::move(task);
    } catch (const HttpError &error) {
        outcome.error = error;
    }
    co_return outcome;
}

inline Outcome await(QCoro::Task<Response> task)
{
    return QCoro::waitFor(capture(std::move(task)));
}

// An interceptor that logs each hook as "<name>:request|response|error" and answers as scripted
// (Next by default).
class ScriptedInterceptor : public Interceptor {
public:
    ScriptedInterceptor(QString name, std::shared_ptr<QStringList> log)
        : m_name(std::move(name)), m_log(std::move(log))
    {
    }

    std::function<RequestResult(RequestOptions)> requestScript;
    std::function<ResponseResult(Response)> responseScript;
    std::function<ErrorResult(HttpError)> errorScript;

    QCoro::Task<RequestResult> onRequest(RequestOptions options) override
    {
        m_log->append(m_name + QStringLiteral(":request"));
        if (requestScript)
            co_return requestScript(std::move(options));
        co_return Next<RequestOptions>{std::move(options)};
    }

    QCoro::Task<ResponseResult> onResponse(Response response) override
    {
        m_log->append(m_name + QStringLiteral(":response"));
        if (responseScript)
            co_return responseScript(std::move(response));
        co_return Next<Response>{std::move(response)};
    }

    QCoro::Task<ErrorResult> onError(HttpError error) override
    {
        m_log->append(m_name + QStringLiteral(":error"));
        if (errorScript)
            co_return errorScript(std::move(error));
        co_return Next<HttpError>{std::move(error)};
    }

private:
    QString m_name;
    std::shared_ptr<QStringList> m_log;
};

} // namespace quellory::testing
