#include "shell/channels/shared_state_channel.h"

#include "platform/channels/method_channel.h"
#include "shell/channels/serial_worker.h"
#include "shell/channels/shell_channel_codec.h"

namespace quellory::shared_state_channel {

namespace {

// A reply made on the worker and turned into a value or an error back on the caller's thread.
struct WorkerReply {
    QCborValue value;
    QString keychainFailure; // the failed method's name; empty on success
};

// What the jobs use on the worker. Jobs never hold the worker itself, so its last owner is
// always on the registry's thread and never has to wait for its own thread to end.
struct Backend {
    std::shared_ptr<SharedStateStore> store;
    OnChanged onChanged;

    void changed() const
    {
        if (onChanged)
            onChanged();
    }
};

struct ChannelState {
    std::shared_ptr<const Backend> backend;
    QObject replyContext; // on the registering thread, where replies are handed back
    SerialWorker worker{QString::fromLatin1(workerName)};
};

using Job = std::function<WorkerReply()>;

WorkerReply keychainResult(bool succeeded, const char *method)
{
    WorkerReply reply;
    if (!succeeded)
        reply.keychainFailure = QString::fromLatin1(method);
    return reply;
}

Job syncTokensJob(std::shared_ptr<const Backend> state, const QCborValue &arguments)
{
    const auto map = stringOnlyMap(arguments);
    const auto access = map ? stringEntry(*map, "accessToken") : std::nullopt;
    const auto refresh = map ? stringEntry(*map, "refreshToken") : std::nullopt;
    if (!access || !refresh)
        throw shellError(shell_error_codes::invalidArgs, QStringLiteral("Missing token arguments"));
    return [state, access = *access, refresh = *refresh] {
        const bool saved = state->store->saveTokens(access, refresh);
        state->changed();
        return keychainResult(saved, "syncTokens");
    };
}

Job syncServerUrlJob(std::shared_ptr<const Backend> state, const QCborValue &arguments)
{
    const auto map = stringOnlyMap(arguments);
    const auto url = map ? stringEntry(*map, "url") : std::nullopt;
    if (!url)
        throw shellError(shell_error_codes::invalidArgs, QStringLiteral("Missing url argument"));
    return [state, url = *url] {
        state->store->setServerUrl(url);
        state->changed();
        return WorkerReply{};
    };
}

Job clearTokensJob(std::shared_ptr<const Backend> state)
{
    return [state] {
        const bool cleared = state->store->clearTokens();
        state->changed();
        return keychainResult(cleared, "clearTokens");
    };
}

Job getTokensJob(std::shared_ptr<const Backend> state)
{
    return [state] {
        WorkerReply reply;
        if (const auto tokens = state->store->loadTokens()) {
            QCborMap map;
            map.insert(QStringLiteral("accessToken"), tokens->accessToken);
            map.insert(QStringLiteral("refreshToken"), tokens->refreshToken);
            reply.value = map;
        }
        return reply;
    };
}

// The job for a call; throws the argument error or the not-implemented reply at once.
Job jobFor(const std::shared_ptr<const Backend> &state, const QString &method, const QCborValue &arguments)
{
    if (method == QLatin1String("syncTokens"))
        return syncTokensJob(state, arguments);
    if (method == QLatin1String("syncServerUrl"))
        return syncServerUrlJob(state, arguments);
    if (method == QLatin1String("clearTokens"))
        return clearTokensJob(state);
    if (method == QLatin1String("getTokens"))
        return getTokensJob(state);
    throw notImplementedReply();
}

QCborValue valueOrThrow(const WorkerReply &reply)
{
    if (!reply.keychainFailure.isEmpty())
        throw shellError(shell_error_codes::keychain, reply.keychainFailure + QStringLiteral(" failed"));
    return reply.value;
}

QCoro::Task<QCborValue> answer(std::shared_ptr<ChannelState> state, QString method, QCborValue arguments)
{
    Job job = jobFor(state->backend, method, arguments);
    QObject *context = &state->replyContext;
    auto pending = state->worker.call(context, std::move(job));
    const WorkerReply reply = co_await pending;
    QCborValue value = valueOrThrow(reply);
    co_return value;
}

} // namespace

void registerOn(MethodChannelRegistry &registry, std::shared_ptr<SharedStateStore> store, OnChanged onChanged)
{
    auto backend = std::make_shared<Backend>();
    backend->store = std::move(store);
    backend->onChanged = std::move(onChanged);
    auto state = std::make_shared<ChannelState>();
    state->backend = std::move(backend);
    registry.setHandler(QString::fromLatin1(shell_channels::sharedState),
                        [state](QString method, QCborValue arguments) {
                            return answer(state, std::move(method), std::move(arguments));
                        });
}

} // namespace quellory::shared_state_channel
