/*
 * Gives writes a key by which the server can recognise a repeat, and turns the server's "already
 * applied" conflict into a success. The first interceptor adds the key and a header on the way
 * out. The second acts on a 409 that reports the key as applied: it reads the entity's current
 * state and resolves with it, or hands the write to the outbox if that read got no usable reply. A
 * sync is requested whenever the conflict ends as a success.
 */
#include "core/api/handlers/idempotency_interceptor.h"

#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/api/handlers/write_endpoints.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace quellory {

namespace {

const QString kKeyHeader = QStringLiteral("Idempotency-Key");

bool isUnderNoKeyPath(const QString &path)
{
    static const std::array<QLatin1String, 13> paths = {QLatin1String("/auth/login"),
                                                        QLatin1String("/auth/register"),
                                                        QLatin1String("/auth/refresh"),
                                                        QLatin1String("/auth/logout"),
                                                        QLatin1String("/auth/forgot-password"),
                                                        QLatin1String("/auth/google"),
                                                        QLatin1String("/auth/apple"),
                                                        QLatin1String("/health"),
                                                        QLatin1String("/chat"),
                                                        QLatin1String("/attachments"),
                                                        QLatin1String("/users/me/import"),
                                                        QLatin1String("/graph/clicks/batch"),
                                                        QLatin1String("/analytics/events")};
    return std::any_of(paths.begin(), paths.end(), [&path](QLatin1String prefix) {
        // Matches whole path segments: "/chat" and "/chat/5" are covered, "/chats" is not.
        return path == prefix || path.startsWith(prefix + QLatin1Char('/'));
    });
}

bool isEntityCollection(const QString &segment)
{
    static const std::array<QLatin1String, 11> collections = {
        QLatin1String("tasks"),         QLatin1String("notes"),    QLatin1String("projects"),
        QLatin1String("areas"),         QLatin1String("sections"), QLatin1String("tags"),
        QLatin1String("goals"),         QLatin1String("habits"),   QLatin1String("people"),
        QLatin1String("organizations"), QLatin1String("filters")};
    return std::find(collections.begin(), collections.end(), segment) != collections.end();
}

bool isAppliedConflict(const HttpError &error)
{
    // The body is read only after this test, since an error without a response has nothing to
    // dereference.
    if (error.statusCode() != 409)
        return false;
    const auto &body = error.response()->json();
    // The order matters: indexing a const JSON object by a key it lacks is undefined, so
    // `contains` has to come first. A 409 for any other reason is not an applied write.
    return body.is_object() && body.contains("conflict") && body["conflict"] == "idempotency_applied";
}

} // namespace

bool needsIdempotencyKey(const RequestOptions &request)
{
    return isWriteMethod(request.method) && !isUnderNoKeyPath(requestPathOf(request)) &&
           !request.extras.flag(QStringLiteral("issuesSession"));
}

QCoro::Task<Interceptor::RequestResult> IdempotencyInterceptor::onRequest(RequestOptions options)
{
    // A key that is already there is kept, so a write sent again remains recognisable as the same
    // one; a fresh key would make it look new.
    if (needsIdempotencyKey(options) && !options.headers.contains(kKeyHeader))
        options.headers.set(kKeyHeader, newIdempotencyKey());
    // Tests for the key itself and not for needsIdempotencyKey, so a key supplied by the caller
    // gets this header too.
    if (options.headers.contains(kKeyHeader) && !options.extras.flag(QStringLiteral("declineAppliedAnswer")))
        options.headers.set(QStringLiteral("X-Idempotency-Accept-Applied"), QStringLiteral("1"));
    co_return Next<RequestOptions>{std::move(options)};
}

namespace {

// The path of the one entity a write addressed: "/<collection>/<id>", or a create's collection with
// the id its body carries; none for other writes and deletes.
std::optional<QString> addressedEntityPath(const RequestOptions &request)
{
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-fA-F]{8}-?[0-9a-fA-F]{4}-?[0-9a-fA-F]{4}-?[0-9a-fA-F]{4}-?[0-9a-fA-F]{12}$"));
    // The query is cut off and empty parts are dropped, so "/tasks/<id>/move?x=1" splits into
    // "tasks", the id and "move", and yields "/tasks/<id>".
    QStringList segments =
        request.path.section(QLatin1Char('?'), 0, 0).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (request.method == HttpMethod::del || segments.isEmpty() || !isEntityCollection(segments[0]))
        return std::nullopt;
    // A create has no id in its path, so the id from its JSON body is appended and then has to
    // pass the same check as one from a path.
    if (segments.size() == 1 && request.method == HttpMethod::post) {
        const auto *body = std::get_if<JsonBody>(&request.body);
        if (body && body->value.is_object() && body->value.contains("id") && body->value["id"].is_string())
            segments << QString::fromStdString(body->value["id"].get<std::string>());
    }
    // The id must look like a UUID, with or without hyphens. That rules out a path such as
    // "/tasks/batch", which addresses no single entity, and a create whose body gave no id.
    if (segments.size() < 2 || !uuid.match(segments[1]).hasMatch())
        return std::nullopt;
    return QLatin1Char('/') + segments[0] + QLatin1Char('/') + segments[1];
}

// The current state of the one entity a write addressed (its path, or a create's collection with the
// id its body carries), read by a GET through the whole client, never joined with another GET; none
// for other writes and deletes. `unanswered` when the read failed in a way a later try may pass (a
// lost connection, a time-out, a 5xx, 408, 423, 425 or 429), so what the write made is still to be
// learnt.
struct AppliedState {
    // Empty when the write addressed no single entity, when the read failed, or when the answer
    // was not a JSON object.
    std::optional<nlohmann::ordered_json> current;
    bool unanswered = false;
};

QCoro::Task<AppliedState> readAppliedState(HttpClient *client, RequestOptions request)
{
    AppliedState state;
    const std::optional<QString> path = addressedEntityPath(request);
    if (!path)
        co_return state;
    RequestOptions options;
    // A GET already under way may have been sent before the write took effect, and joining it
    // could bring back the older state.
    options.extras.set(QStringLiteral("skipCoalesce"), true);
    try {
        const Response response = co_await client->get(*path, {}, std::move(options));
        if (response.json().is_object())
            state.current = response.json();
    } catch (const HttpError &failure) {
        const int status = failure.statusCode();
        // A 503 leaves the question open and sets the flag. A 404 is a definite reply: the flag
        // stays false and `current` stays empty.
        state.unanswered = isTransportFailure(failure) || status >= 500 || status == 408 || status == 423 ||
                           status == 425 || status == 429;
    }
    co_return state;
}

} // namespace

bool responseIdempotencyApplied(const Response &response)
{
    return response.extras.flag(QStringLiteral("idempotencyApplied"));
}

IdempotencyAppliedInterceptor::IdempotencyAppliedInterceptor(HttpClient &client,
                                                             std::function<void()> requestSync,
                                                             std::shared_ptr<OfflineHandOff> handOff)
    : m_client(client), m_requestSync(std::move(requestSync)), m_handOff(std::move(handOff))
{
}

QCoro::Task<Interceptor::ErrorResult> IdempotencyAppliedInterceptor::onError(HttpError error)
{
    // A replay from the outbox gets the conflict unchanged, without a read or a second hand-off.
    if (!isAppliedConflict(error) || error.request().extras.flag(QStringLiteral("isQueueReplay")))
        co_return Next<HttpError>{std::move(error)};

    // The interceptor may be gone once the read returns, so the hand-off is held by a local copy
    // and m_requestSync is reached only through the token.
    const auto alive = m_alive.token();
    const auto handOff = m_handOff;
    const AppliedState state = co_await readAppliedState(&m_client, error.request());
    // If no hand-off can take the write, the code goes on and reports success without entity data,
    // because the 409 has already said that the write was applied.
    if (state.unanswered && handOff && handOff->isQueueable(error.request())) {
        RequestOptions sent = error.request();
        // The mark goes on before the copy is queued, as the server's reply shows that this write
        // has reached it.
        markMayHaveArrived(sent);
        HttpError queued = co_await handOff->enqueue(std::move(sent));
        co_return Reject(std::move(queued));
    }
    Response applied;
    applied.statusCode = 200;
    applied.request = error.request();
    if (state.current)
        applied.data = *state.current;
    // Lets callers tell this locally built 200 from a real one through responseIdempotencyApplied;
    // its data may be missing.
    applied.extras.set(QStringLiteral("idempotencyApplied"), true);
    if (alive && m_requestSync)
        m_requestSync();
    co_return Resolve{std::move(applied)};
}

} // namespace quellory
