#pragma once

#include "platform/async/alive_flag.h"
#include "platform/async/shared_future.h"
#include "platform/http/http_client.h"
#include "platform/http/interceptor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace quellory {

// The answer or the failure of one fetch shared by several identical GETs.
using CoalescedResult = std::variant<Response, HttpError>;

namespace detail {
struct CoalescedAnswer;
}

// The text that identical GETs share, or none for requests that must go out on their own (not a GET,
// "skipCoalesce", a streamed answer, a cancellation token, a body). The status rule is not part of
// it: HttpClient applies one rule to every request.
std::optional<std::string> coalesceKey(const RequestOptions &options);

// Makes identical GETs that overlap in time share one fetch: the first starts it through the whole
// client, the others wait, and each caller gets the answer or failure bound to its own request: the
// last caller still waiting takes the fetched answer itself, the ones before it a copy, so a lone GET
// (the usual case) never copies its body. The client must outlive the interceptor's requests.
class GetCoalescingInterceptor : public Interceptor {
public:
    explicit GetCoalescingInterceptor(HttpClient &client);

    QCoro::Task<RequestResult> onRequest(RequestOptions options) override;

    std::size_t fetchesInFlight() const { return m_inFlight.size(); }

private:
    struct Fetch {
        std::uint64_t id;
        std::shared_ptr<detail::CoalescedAnswer> answer;
        SharedFuture<> done;
    };

    HttpClient &m_client;
    std::map<std::string, Fetch> m_inFlight;
    std::uint64_t m_nextId = 1;
    AliveFlag m_alive;
};

} // namespace quellory
