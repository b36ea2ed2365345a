/*
 * Runs a request as a chain of coroutines: base options are merged in, request hooks run, the
 * transport sends, and response or error hooks settle the outcome. Between stages a failure
 * travels as an HttpError value inside a variant, and it is thrown where it leaves the chain. The
 * client is a thin handle on a shared State that a running request co-owns, so the request can
 * outlast its client. Each request keeps a cancel source registered in that State until it ends,
 * which lets a forced close reach it and tells when settled callbacks may run.
 */
#include "platform/http/http_client.h"

#include <cstdint>
#include <map>

namespace quellory {

struct HttpClient::State {
    std::shared_ptr<Transport> transport;
    BaseOptions base;
    std::vector<std::shared_ptr<Interceptor>> interceptors;
    bool closed = false;
    std::uint64_t nextId = 1;
    // Keyed by request id. InFlightRequest adds the entry and leave() erases it, so the map's size
    // is the number of running requests.
    std::map<std::uint64_t, CancelSource> inFlight;
    CancelSource closing;
    std::vector<std::function<void()>> settledCallbacks;

    // Runs the settled callbacks when the last request goes: with requests 1 and 2 in flight,
    // leave(1) returns early and leave(2) runs them. It is called from a destructor, so a callback
    // must not throw.
    void leave(std::uint64_t id)
    {
        inFlight.erase(id);
        if (!inFlight.empty() || settledCallbacks.empty())
            return;
        // A callback may drop the last owner of the client: run them from a local list.
        auto callbacks = std::move(settledCallbacks);
        // A moved-from vector has unspecified contents; clearing it makes sure no callback is run
        // twice.
        settledCallbacks.clear();
        for (auto &callback : callbacks)
            callback();
    }
};

namespace {

using State = HttpClient::State;
using TransportOutcome = std::variant<Response, HttpError>;

const char *const kClosedMessage = "The client is closed.";
const char *const kNotResendableMessage = "This request body cannot be sent again.";

void applyBaseOptions(RequestOptions &options, const BaseOptions &base)
{
    if (!options.useClientDefaults)
        return;
    // Marks the options as merged, so passing them through here again changes nothing, even if the
    // base options differ by then.
    options.useClientDefaults = false;
    if (options.baseUrl.isEmpty())
        options.baseUrl = base.baseUrl;
    HttpHeaders headers;
    // The check is against the request's own headers, not the list being built, so a name repeated
    // in the base keeps all its values. Base A=1, A=2, B=3 with request B=4 gives A=1, A=2, B=4.
    for (const auto &[name, value] : base.headers) {
        if (!options.headers.contains(name))
            headers.add(name, value);
    }
    for (const auto &[name, value] : options.headers)
        headers.add(name, value);
    options.headers = std::move(headers);
    // Tests whether a value is set, not whether it is zero: a request that sets a zero time-out
    // keeps it.
    if (!options.connectTimeout)
        options.connectTimeout = base.connectTimeout;
    if (!options.sendTimeout)
        options.sendTimeout = base.sendTimeout;
    if (!options.receiveTimeout)
        options.receiveTimeout = base.receiveTimeout;
    if (!options.responseType)
        options.responseType = base.responseType;
}

HttpError cancelledError(const RequestOptions &options)
{
    return HttpError(HttpErrorKind::cancelled, QStringLiteral("The request was cancelled."), options);
}

// Registers a request with its client, so close(force) can abort it, and joins the caller's token.
class InFlightRequest {
public:
    // The id is read through m_state because the parameter has already been moved from; this
    // relies on m_state being declared before m_id.
    InFlightRequest(std::shared_ptr<State> state, const CancelToken &callerToken)
        : m_state(std::move(state)), m_id(m_state->nextId++)
    {
        // The map holds a copy of m_source, and cancelling that copy must reach token();
        // close(true) depends on copies of a source sharing their state.
        m_state->inFlight.emplace(m_id, m_source);
        m_link = callerToken.onCancel([source = m_source]() mutable { source.cancel(); });
    }
    // Tied to the coroutine's lifetime, so the request is unregistered on a normal result and on
    // an exception alike.
    ~InFlightRequest() { m_state->leave(m_id); }
    InFlightRequest(const InFlightRequest &) = delete;
    InFlightRequest &operator=(const InFlightRequest &) = delete;

    CancelToken token() const { return m_source.token(); }
    bool isCancelled() const { return m_source.isCancelled(); }

private:
    std::shared_ptr<State> m_state;
    std::uint64_t m_id;
    CancelSource m_source;
    CancelRegistration m_link;
};

// Runs one hook; an exception escaping it becomes a rejection that asks for the error hooks. The
// request is the caller's, which awaits the hook at once: a body of thousands of values is not copied
// again for each hook.
template <typename Result> QCoro::Task<Result> runHook(QCoro::Task<Result> hook, const RequestOptions &request)
{
    try {
        co_return co_await std::move(hook);
    } catch (...) {
        co_return Interceptor::Reject(HttpError::fromException(std::current_exception(), request), true);
    }
}

// The transport's answer, judged: a status outside 200-299 is a failure carrying the response, unless
// the client accepts every status. The transport sees the joined cancel token; the result refers to
// the caller's options, which it awaits at once.
QCoro::Task<TransportOutcome> sendThroughTransport(std::shared_ptr<Transport> transport,
                                                   const RequestOptions &options, CancelToken abortToken,
                                                   bool acceptAnyStatus)
{
    // The transport gets a copy carrying the joined token, while the caller's options keep the
    // caller's own token for hooks and results.
    RequestOptions sent = options;
    sent.cancelToken = std::move(abortToken);
    // Marked before sending, so a stream body counts as used even when the send fails; runChain
    // refuses a consumed one.
    if (const auto *stream = std::get_if<StreamBody>(&sent.body))
        stream->markConsumed();
    try {
        Response response = co_await transport->send(std::move(sent));
        // Puts the caller's options back in place of the sent copy, so the internal abort token
        // does not leak into the response.
        response.request = options;
        // A 404 becomes a badResponse failure with the response attached, or a plain answer when
        // acceptAnyStatus is set.
        if (acceptAnyStatus || response.isSuccess())
            co_return std::move(response);
        co_return HttpError(HttpErrorKind::badResponse,
                            QStringLiteral("The server answered with status %1.").arg(response.statusCode),
                            options, std::move(response));
    } catch (...) {
        HttpError error = HttpError::fromException(std::current_exception(), options);
        // fromException returns an existing HttpError unchanged, with whatever request it carried,
        // so the request is set explicitly.
        error.setRequest(options);
        // The accessor gives read access, so the attached response is copied, corrected and stored
        // back.
        if (auto response = error.response()) {
            response->request = options;
            error.setResponse(std::move(response));
        }
        co_return error;
    }
}

using Interceptors = std::vector<std::shared_ptr<Interceptor>>;
// Where the request pass left a request: go on to the transport, answered, or failed.
using RequestPassOutcome = std::variant<RequestOptions, Response, HttpError>;

// Interceptors and options are taken by value, so they live in the coroutine frame while hooks
// wait. Each hook sees the options left by the one before; the last version is returned for
// sending.
QCoro::Task<RequestPassOutcome> runRequestHooks(Interceptors interceptors, RequestOptions options,
                                                CancelToken abortToken)
{
    for (const auto &interceptor : interceptors) {
        auto outcome = co_await runHook(interceptor->onRequest(options), options);
        if (auto *resolve = std::get_if<Interceptor::Resolve>(&outcome))
            co_return std::move(resolve->response);
        if (auto *reject = std::get_if<Interceptor::Reject>(&outcome))
            co_return std::move(reject->error);
        options = std::move(std::get<Interceptor::Next<RequestOptions>>(outcome).value);
        // A hook may have waited while the caller cancelled or the client was closed by force.
        if (abortToken.isCancelled()) {
            HttpError cancelled = cancelledError(options);
            // Without this flag runChain would throw the cancellation straight to the caller and
            // skip the error hooks.
            cancelled.setRunErrorHooks(true);
            co_return cancelled;
        }
    }
    co_return options;
}

QCoro::Task<TransportOutcome> runResponseHooks(Interceptors interceptors, Response response,
                                               RequestOptions options)
{
    // Each hook is handed the answer and hands it on: a list of thousands of rows is never copied.
    for (const auto &interceptor : interceptors) {
        auto outcome = co_await runHook(interceptor->onResponse(std::move(response)), options);
        if (auto *resolve = std::get_if<Interceptor::Resolve>(&outcome))
            co_return std::move(resolve->response);
        if (auto *reject = std::get_if<Interceptor::Reject>(&outcome))
            co_return std::move(reject->error);
        response = std::move(std::get<Interceptor::Next<Response>>(outcome).value);
    }
    co_return std::move(response);
}

// Ends with a response only if a hook resolves. Otherwise it throws: the rejecting hook's error at
// once, or the error as the last hook left it. With no interceptors the original error is thrown
// as it came.
QCoro::Task<Response> runErrorHooks(Interceptors interceptors, HttpError error, RequestOptions options)
{
    for (const auto &interceptor : interceptors) {
        auto outcome = co_await runHook(interceptor->onError(std::move(error)), options);
        if (auto *resolve = std::get_if<Interceptor::Resolve>(&outcome))
            co_return std::move(resolve->response);
        if (auto *reject = std::get_if<Interceptor::Reject>(&outcome))
            throw std::move(reject->error);
        error = std::move(std::get<Interceptor::Next<HttpError>>(outcome).value);
    }
    throw error;
}

// Takes the state by shared pointer, not the client, so the request can finish after the client is
// destroyed.
QCoro::Task<Response> runChain(std::shared_ptr<State> state, RequestOptions options)
{
    if (state->closed)
        throw HttpError(HttpErrorKind::unknown, QString::fromLatin1(kClosedMessage), options);
    applyBaseOptions(options, state->base);
    // Checked before registration, so a refused request is not counted as in flight and runs no
    // hooks.
    if (const auto *stream = std::get_if<StreamBody>(&options.body); stream && stream->isConsumed())
        throw HttpError(HttpErrorKind::unknown, QString::fromLatin1(kNotResendableMessage), options);

    // A copy, so an interceptor added while this request waits does not join its chain halfway
    // through.
    const Interceptors interceptors = state->interceptors;
    // Lives to the end of the coroutine, so time spent in response and error hooks also counts as
    // in flight.
    const InFlightRequest inFlight(state, options.cancelToken);

    auto requestPass = co_await runRequestHooks(interceptors, options, inFlight.token());
    if (auto *answered = std::get_if<Response>(&requestPass))
        co_return std::move(*answered);
    if (auto *rejected = std::get_if<HttpError>(&requestPass)) {
        if (!rejected->runErrorHooks())
            throw std::move(*rejected);
        // The request pass worked on a copy, so these options are still the ones from before the
        // hooks.
        co_return co_await runErrorHooks(interceptors, std::move(*rejected), options);
    }
    options = std::get<RequestOptions>(std::move(requestPass));

    // Read after the request hooks, so a setOptions call made while they waited still affects
    // this, unlike the headers and time-outs merged earlier.
    const bool acceptAnyStatus = state->base.acceptAnyStatus;
    auto sent = co_await sendThroughTransport(state->transport, options, inFlight.token(), acceptAnyStatus);
    // A rejection by a response hook replaces the answer in `sent`, so it falls through to the
    // error hooks below just like a transport failure.
    if (auto *response = std::get_if<Response>(&sent))
        sent = co_await runResponseHooks(interceptors, std::move(*response), options);
    if (auto *response = std::get_if<Response>(&sent))
        co_return std::move(*response);
    co_return co_await runErrorHooks(interceptors, std::get<HttpError>(std::move(sent)), options);
}

} // namespace

HttpClient::HttpClient(std::shared_ptr<Transport> transport, BaseOptions options)
    : m_state(std::make_shared<State>())
{
    m_state->transport = std::move(transport);
    m_state->base = std::move(options);
}

HttpClient::~HttpClient()
{
    close(true);
}

const BaseOptions &HttpClient::options() const
{
    return m_state->base;
}

void HttpClient::setOptions(BaseOptions options)
{
    // Assigned in place, so a reference obtained from options() shows the new values.
    m_state->base = std::move(options);
}

void HttpClient::addInterceptor(std::shared_ptr<Interceptor> interceptor)
{
    m_state->interceptors.push_back(std::move(interceptor));
}

const std::vector<std::shared_ptr<Interceptor>> &HttpClient::interceptors() const
{
    return m_state->interceptors;
}

Transport &HttpClient::transport() const
{
    // Requires that the client was constructed with a non-null transport.
    return *m_state->transport;
}

QCoro::Task<Response> HttpClient::request(RequestOptions options)
{
    return runChain(m_state, std::move(options));
}

QCoro::Task<Response> HttpClient::get(QString path, QueryParameters query, RequestOptions options)
{
    // Added to the parameters already in options.query instead of replacing them.
    for (const auto &[name, value] : query)
        options.query.add(name, value);
    return send(HttpMethod::get, std::move(path), NoBody{}, std::move(options));
}

QCoro::Task<Response> HttpClient::post(QString path, RequestBody body, RequestOptions options)
{
    return send(HttpMethod::post, std::move(path), std::move(body), std::move(options));
}

QCoro::Task<Response> HttpClient::put(QString path, RequestBody body, RequestOptions options)
{
    return send(HttpMethod::put, std::move(path), std::move(body), std::move(options));
}

QCoro::Task<Response> HttpClient::patch(QString path, RequestBody body, RequestOptions options)
{
    return send(HttpMethod::patch, std::move(path), std::move(body), std::move(options));
}

QCoro::Task<Response> HttpClient::del(QString path, RequestBody body, RequestOptions options)
{
    return send(HttpMethod::del, std::move(path), std::move(body), std::move(options));
}

QCoro::Task<Response> HttpClient::send(HttpMethod method, QString path, RequestBody body,
                                       RequestOptions options)
{
    options.method = method;
    options.path = std::move(path);
    // A NoBody argument leaves a body set through the options in place; any other body replaces
    // it.
    if (!std::holds_alternative<NoBody>(body))
        options.body = std::move(body);
    return request(std::move(options));
}

void HttpClient::close(bool force)
{
    // Keeps the state while resumed requests finish inside this call.
    const auto state = m_state;
    // Set before cancelling, so a request started by code that a cancellation resumes is already
    // refused.
    state->closed = true;
    if (force) {
        // Cancelling resumes requests, which leave the map: work on a copy.
        std::vector<CancelSource> sources;
        for (const auto &[id, source] : state->inFlight)
            sources.push_back(source);
        for (auto &source : sources)
            source.cancel();
    }
    // Cancelled with or without force, which ends interceptor waits tied to closedToken(). Calling
    // close() and later close(true) still aborts what remains in flight.
    state->closing.cancel();
}

bool HttpClient::isClosed() const
{
    return m_state->closed;
}

std::size_t HttpClient::requestsInFlight() const
{
    return m_state->inFlight.size();
}

CancelToken HttpClient::closedToken() const
{
    return m_state->closing.token();
}

void HttpClient::whenSettled(std::function<void()> callback)
{
    // With nothing in flight no later leave() would trigger the callback, so it runs here, before
    // this call returns.
    if (m_state->inFlight.empty()) {
        callback();
        return;
    }
    m_state->settledCallbacks.push_back(std::move(callback));
}

} // namespace quellory
