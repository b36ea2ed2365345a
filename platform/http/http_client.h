#pragma once

#include "platform/http/http_error.h"
#include "platform/http/interceptor.h"
#include "platform/http/request_options.h"
#include "platform/http/response.h"
#include "platform/http/transport.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace quellory {

// Defaults every request starts from; a request's own values win.
struct BaseOptions {
    QString baseUrl;
    HttpHeaders headers;
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds sendTimeout{0};
    std::chrono::milliseconds receiveTimeout{0};
    ResponseType responseType = ResponseType::json;
    // Every status is an answer: nothing outside 200-299 becomes a failure (for clients that judge
    // statuses themselves).
    bool acceptAnyStatus = false;
};

// An HTTP client that runs every request through an ordered chain of interceptors:
//   request hooks 1..n, then the transport;
//   an answer with status 200-299 goes through response hooks 1..n, then to the caller;
//   any failure (transport failure, time-out, other status with its response) goes through error
//   hooks 1..n, then to the caller.
// A request hook's Resolve skips the remaining request hooks, the transport and every response hook.
// A request hook's Reject skips the rest too, including the error hooks unless it asks for them (then
// they all run from the first). A response hook's Reject runs the error hooks from the first; its
// Resolve ends the response pass. An error hook's Resolve or Reject ends the error pass.
// Interceptors that send a request again call request(options.copyForResend()), which runs every
// hook from the first.
class HttpClient {
public:
    explicit HttpClient(std::shared_ptr<Transport> transport, BaseOptions options = {});
    // Aborts requests still in flight (they fail as cancelled). Requests already started keep
    // what they need; interceptors must not use the client after this.
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    const BaseOptions &options() const;
    void setOptions(BaseOptions options);

    // Appends to the chain; requests already started keep the chain they started with.
    void addInterceptor(std::shared_ptr<Interceptor> interceptor);
    const std::vector<std::shared_ptr<Interceptor>> &interceptors() const;
    Transport &transport() const;

    // Throws HttpError.
    QCoro::Task<Response> request(RequestOptions options);
    QCoro::Task<Response> get(QString path, QueryParameters query = {}, RequestOptions options = {});
    QCoro::Task<Response> post(QString path, RequestBody body = {}, RequestOptions options = {});
    QCoro::Task<Response> put(QString path, RequestBody body = {}, RequestOptions options = {});
    QCoro::Task<Response> patch(QString path, RequestBody body = {}, RequestOptions options = {});
    QCoro::Task<Response> del(QString path, RequestBody body = {}, RequestOptions options = {});

    // Refuses new requests from now on ("The client is closed."). `force` also aborts the requests
    // in flight (they fail as cancelled); otherwise they finish normally.
    // Either way, waits inside interceptors (retry pauses and the like) end at once.
    void close(bool force = false);
    bool isClosed() const;
    std::size_t requestsInFlight() const;
    // Cancelled when the client is closed or destroyed. It outlives the client, so an interceptor
    // that waits can tell whether the client is still there before using it again.
    CancelToken closedToken() const;
    // Runs `callback` once no request is in flight (at once when none is). Callbacks still waiting
    // when the client is destroyed run when its last request settles.
    void whenSettled(std::function<void()> callback);

    struct State;

private:
    QCoro::Task<Response> send(HttpMethod method, QString path, RequestBody body, RequestOptions options);

    std::shared_ptr<State> m_state;
};

} // namespace quellory
