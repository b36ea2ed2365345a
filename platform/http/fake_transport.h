#pragma once

#include "platform/http/body_stream.h"
#include "platform/http/completion.h"
#include "platform/http/http_error.h"
#include "platform/http/transport.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace quellory {

// A scripted transport for tests. Answers are matched by method and path (the request's `path`, any
// query stripped, a leading '/' ignored): one-shot answers first, in the order given, then standing
// ones, then the handler. A request nothing matches fails with HttpError (unknown) naming it.
// Every request is recorded as the transport received it (after the request hooks).
class FakeTransport final : public Transport {
public:
    struct Answer {
        int status = 200;
        HttpHeaders headers;
        std::variant<std::monostate, nlohmann::ordered_json, QByteArray> body;
        // Fail instead of answering.
        std::optional<HttpErrorKind> failure;
        QString failureMessage;
        // Wait until the test calls releaseNext()/releaseAll() (or the request is cancelled).
        bool hold = false;
        // Deliver a BodyStream that the test feeds through streams().
        bool streamed = false;

        static Answer json(nlohmann::ordered_json body, int status = 200);
        static Answer bytes(QByteArray body, QString contentType = QStringLiteral("application/octet-stream"),
                            int status = 200);
        static Answer empty(int status);
        static Answer fail(HttpErrorKind kind, QString message = {});
        static Answer stream(int status = 200);
        Answer held() &&;
    };
    using Handler = std::function<Answer(const RequestOptions &)>;

    // Answers every matching request (replaces an earlier standing answer for the same key).
    void on(HttpMethod method, const QString &path, Answer answer);
    // Answers the next matching request only.
    void once(HttpMethod method, const QString &path, Answer answer);
    void setHandler(Handler handler);

    QCoro::Task<Response> send(RequestOptions options) override;

    const std::vector<RequestOptions> &requests() const { return m_requests; }
    std::size_t requestCount(HttpMethod method, const QString &path) const;
    const RequestOptions &lastRequest() const { return m_requests.back(); }
    void clearRequests() { m_requests.clear(); }

    std::size_t heldCount() const { return m_held.size(); }
    // Lets the oldest held request answer; false when none is held.
    bool releaseNext();
    void releaseAll();

    // The body streams handed out by streamed answers, oldest first.
    const std::vector<std::shared_ptr<BodyStream>> &streams() const { return m_streams; }

private:
    struct Scripted {
        HttpMethod method;
        QString path;
        Answer answer;
    };
    struct Held {
        std::uint64_t id;
        detail::Completion<bool> release;
    };

    // An answer's response with its body still to decode.
    struct Prepared {
        Response response;
        QByteArray body;
    };

    Answer answerFor(const RequestOptions &options);
    std::variant<Prepared, HttpError> prepare(const Answer &answer, const RequestOptions &options);
    detail::Completion<bool> hold(const RequestOptions &options, CancelRegistration &registration);

    std::deque<Scripted> m_once;
    std::vector<Scripted> m_standing;
    Handler m_handler;
    std::vector<RequestOptions> m_requests;
    std::deque<Held> m_held;
    std::uint64_t m_nextHeldId = 1;
    std::vector<std::shared_ptr<BodyStream>> m_streams;
};

} // namespace quellory
