/*
 * Lets overlapping identical GETs share a single fetch. onRequest derives a key from everything
 * that could change the answer, starts a fetch or joins the one filed under that key, and waits.
 * The fetch leaves its answer or failure in a shared object, from which each caller takes a result
 * and rebinds it to its own request. The map entry lives only until the first waiting caller
 * resumes, so this joins requests in flight and is not a cache.
 */
#include "core/api/handlers/get_coalescing_interceptor.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace quellory {

// A fetch's result, once it has one, and how many callers still wait for it. No caller joins once
// the first has resumed: that one retires the fetch.
struct detail::CoalescedAnswer {
    std::optional<CoalescedResult> result;
    int waiting = 0;
};

namespace {

const QString kSkipCoalesce = QStringLiteral("skipCoalesce");
const QString kSkipRetry = QStringLiteral("skipRetry");

const char *responseTypeName(ResponseType type)
{
    switch (type) {
    case ResponseType::json:
        return "json";
    case ResponseType::jsonText:
        return "jsonText";
    case ResponseType::bytes:
        return "bytes";
    case ResponseType::plain:
        return "plain";
    case ResponseType::stream:
        return "stream";
    }
    return "json";
}

nlohmann::json microsecondsOrNull(const std::optional<std::chrono::milliseconds> &timeout)
{
    // Null keeps "no timeout set" apart from a timeout of zero; 30 s becomes 30000000.
    if (!timeout)
        return nullptr;
    return std::chrono::duration_cast<std::chrono::microseconds>(*timeout).count();
}

nlohmann::json sortedHeaders(const HttpHeaders &headers)
{
    std::vector<HttpHeaders::Entry> entries(headers.begin(), headers.end());
    // Headers set in a different order give the same text. The sort must be stable because it
    // compares names only: values under a repeated name keep their order, which may matter.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    auto list = nlohmann::json::array();
    for (const auto &[name, value] : entries)
        list.push_back({name.toStdString(), value.toStdString()});
    return list;
}

QCoro::Task<> fetchInto(HttpClient *client, RequestOptions options,
                        std::shared_ptr<detail::CoalescedAnswer> answer)
{
    // The fetch passes through the whole client and so comes back to this interceptor. Without the
    // flag it would be taken for another shareable GET instead of going out.
    options.extras.set(kSkipCoalesce, true);
    try {
        Response response = co_await client->request(options);
        answer->result.emplace(std::move(response));
    } catch (...) {
        // Failures are stored and not thrown, so `done` completes normally and callers find a
        // result in either case.
        answer->result.emplace(HttpError::fromException(std::current_exception(), options));
    }
}

// One caller's claim on a fetch's result, from before it waits until it takes the result, so the
// last claim standing may take the result itself.
class WaitingCaller {
public:
    explicit WaitingCaller(std::shared_ptr<detail::CoalescedAnswer> answer) : m_answer(std::move(answer))
    {
        ++m_answer->waiting;
    }
    WaitingCaller(const WaitingCaller &) = delete;
    WaitingCaller &operator=(const WaitingCaller &) = delete;
    ~WaitingCaller()
    {
        if (m_answer)
            --m_answer->waiting;
    }

    CoalescedResult take()
    {
        // Emptying m_answer keeps the destructor from counting this caller off a second time. With
        // three callers the count falls to 2 and 1, which copy, then to 0, which moves. A caller
        // destroyed while waiting is counted off by the destructor, so a later one can still be
        // the last.
        const auto answer = std::exchange(m_answer, nullptr);
        if (--answer->waiting > 0)
            return *answer->result;
        return std::move(*answer->result);
    }

private:
    std::shared_ptr<detail::CoalescedAnswer> m_answer;
};

// Each waiting caller gets the shared result as if its own request had produced it.
Interceptor::RequestResult boundTo(CoalescedResult result, const RequestOptions &options)
{
    if (auto *response = std::get_if<Response>(&result)) {
        response->request = options;
        return Interceptor::Resolve{std::move(*response)};
    }
    auto error = std::get<HttpError>(std::move(result));
    error.setRequest(options);
    // The response inside an error holds a request of its own, which has to be rebound as well.
    if (auto response = error.response()) {
        response->request = options;
        error.setResponse(std::move(response));
    }
    return Interceptor::Reject(std::move(error));
}

} // namespace

std::optional<std::string> coalesceKey(const RequestOptions &options)
{
    // The fetch is sent with the first caller's options, so a cancellable token there would let
    // one caller end the wait of all the others.
    if (options.method != HttpMethod::get || options.extras.flag(kSkipCoalesce) ||
        options.effectiveResponseType() == ResponseType::stream || options.cancelToken.canBeCancelled() ||
        !std::holds_alternative<NoBody>(options.body))
        return std::nullopt;
    // An absent flag is written as null and thus does not share a key with an explicit false.
    const auto skipRetry = options.extras.contains(kSkipRetry)
                               ? nlohmann::json(options.extras.flag(kSkipRetry))
                               : nlohmann::json(nullptr);
    // A JSON array quotes and separates its parts, so two different requests cannot run together
    // into the same text.
    const nlohmann::json key = {
        options.url().toString(QUrl::FullyEncoded).toStdString(),
        responseTypeName(options.effectiveResponseType()),
        microsecondsOrNull(options.connectTimeout),
        microsecondsOrNull(options.receiveTimeout),
        sortedHeaders(options.headers),
        skipRetry,
    };
    return key.dump();
}

GetCoalescingInterceptor::GetCoalescingInterceptor(HttpClient &client) : m_client(client) {}

QCoro::Task<Interceptor::RequestResult> GetCoalescingInterceptor::onRequest(RequestOptions options)
{
    const auto key = coalesceKey(options);
    if (!key)
        co_return Next<RequestOptions>{std::move(options)};

    auto found = m_inFlight.find(*key);
    if (found == m_inFlight.end()) {
        auto answer = std::make_shared<detail::CoalescedAnswer>();
        SharedFuture<> done(fetchInto(&m_client, options, answer));
        found = m_inFlight.emplace(*key, Fetch{m_nextId++, std::move(answer), std::move(done)}).first;
    }
    // Copied, because another caller may erase the map entry during the wait and leave `found`
    // dangling.
    const Fetch fetch = found->second;
    // The claim must be registered before the wait; otherwise an earlier caller could see itself
    // as the last and move the result away.
    WaitingCaller caller(fetch.answer);

    // The interceptor may be destroyed during the wait. The result is taken through local objects
    // only, and m_inFlight is touched only if the token still holds.
    const auto alive = m_alive.token();
    co_await fetch.done;
    CoalescedResult result = caller.take();
    if (alive) {
        // The first caller to resume retires the fetch; a later identical GET starts a new one.
        if (const auto current = m_inFlight.find(*key);
            current != m_inFlight.end() && current->second.id == fetch.id)
            m_inFlight.erase(current);
    }
    co_return boundTo(std::move(result), options);
}

} // namespace quellory
