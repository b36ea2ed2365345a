#include "core/session/refresh/token_refresh_coordinator.h"

#include "core/api/api_error.h"
#include "core/session/shell_session_mirror.h"
#include "platform/async/detach.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"

#include <algorithm>

namespace quellory {

namespace {

const QString kLogTag = QStringLiteral("[TokenRefreshCoordinator] ");

void logCoordinator(const QString &text)
{
    logLine(kLogTag + text);
}

std::optional<TokenPair> tokensOfAnswer(const Response &response)
{
    if (response.statusCode != 200)
        return std::nullopt;
    const Json &body = response.json();
    if (!body.is_object())
        return std::nullopt;
    const auto access = body.find("access_token");
    const auto refresh = body.find("refresh_token");
    if (access == body.end() || refresh == body.end() || !access->is_string() || !refresh->is_string())
        return std::nullopt;
    return TokenPair{QString::fromStdString(access->get<std::string>()),
                     QString::fromStdString(refresh->get<std::string>())};
}

QString outcomeName(TokenPersistOutcome outcome)
{
    switch (outcome) {
    case TokenPersistOutcome::saved:
        return QStringLiteral("saved");
    case TokenPersistOutcome::patched:
        return QStringLiteral("patched");
    case TokenPersistOutcome::replacedForeign:
        return QStringLiteral("replacedForeign");
    case TokenPersistOutcome::rewroteFromFallback:
        return QStringLiteral("rewroteFromFallback");
    case TokenPersistOutcome::rebuiltAfterCorruption:
        return QStringLiteral("rebuiltAfterCorruption");
    case TokenPersistOutcome::savedWhenMissing:
        return QStringLiteral("savedWhenMissing");
    case TokenPersistOutcome::declinedNoSession:
        return QStringLiteral("declinedNoSession");
    case TokenPersistOutcome::declinedStaleSession:
        break;
    }
    return QStringLiteral("declinedStaleSession");
}

bool succeeded(TokenPersistOutcome outcome)
{
    return outcome != TokenPersistOutcome::declinedNoSession &&
           outcome != TokenPersistOutcome::declinedStaleSession;
}

bool reloadsWidgets(TokenPersistOutcome outcome)
{
    return outcome == TokenPersistOutcome::saved || outcome == TokenPersistOutcome::savedWhenMissing ||
           outcome == TokenPersistOutcome::replacedForeign;
}

} // namespace

TokenRefreshCoordinator::TokenRefreshCoordinator(Dependencies dependencies) : m_deps(std::move(dependencies))
{
    if (!m_deps.client || !m_deps.storage || !m_deps.scheduler)
        throw std::invalid_argument("TokenRefreshCoordinator needs a client, a storage and a scheduler");
}

TokenRefreshCoordinator::~TokenRefreshCoordinator()
{
    // Background retries wake up, see the cancellation and end without touching us.
    m_shutdown.cancel();
}

QCoro::Task<RefreshResult> TokenRefreshCoordinator::refresh(std::optional<QString> refreshToken,
                                                            std::optional<User> user)
{
    if (!isRefreshing())
        m_inFlight = SharedFuture<RefreshResult>(runRefresh(std::move(refreshToken), std::move(user)));
    return m_inFlight.task();
}

QCoro::Task<> TokenRefreshCoordinator::startSession(QString accessToken, QString refreshToken, User user)
{
    ++m_epoch;
    m_gate.reset();
    m_closed = false;
    PersistRequest request{TokenPair{accessToken, refreshToken}, std::nullopt, user};
    co_await persistTokens(m_epoch, std::move(request));
}

void TokenRefreshCoordinator::endSession()
{
    ++m_epoch;
    m_closed = true;
    m_gate.reset();
}

QCoro::Task<RefreshResult> TokenRefreshCoordinator::runRefresh(std::optional<QString> givenToken,
                                                               std::optional<User> user)
{
    if (m_closed || m_gate.isClosed(now()))
        co_return RefreshResult::transient();
    const auto alive = m_alive.token();
    const std::int64_t epoch = m_epoch;

    auto stored = co_await readStoredSession();
    if (!alive)
        co_return RefreshResult::transient();
    if (stored && user && stored->user.id != user->id)
        stored.reset();

    const std::optional<QString> storedToken =
        stored ? std::optional<QString>(stored->tokens.refreshToken) : std::nullopt;
    const QString presented = storedToken.value_or(givenToken.value_or(QString()));
    if (presented.isEmpty())
        co_return RefreshResult::rejected();

    const RefreshRequest request{epoch, stored ? std::optional<User>(stored->user) : user, givenToken};
    const QString userId = request.fallbackUser ? request.fallbackUser->id : QString();

    const auto shell = co_await readShellPair();
    if (!alive)
        co_return RefreshResult::transient();
    const TokenPair ours{stored ? stored->tokens.accessToken : QString(), presented};
    const auto rotation = outOfProcessRotation(ours, userId, shell);
    if (m_epoch != epoch)
        co_return RefreshResult::transient();

    const std::optional<QString> rotated =
        rotation ? std::optional<QString>(rotation->refreshToken) : std::nullopt;
    const std::optional<QString> primary = storedToken ? storedToken : givenToken;
    // The store missed our last rotation: its token is older than the caller's, and presenting a
    // rotated-away token may make the service end the whole session.
    const bool storeBehind = m_storeBehindEpoch == epoch && givenToken && primary != givenToken;
    const auto chosen =
        storeBehind
            ? firstUsable({rotated, givenToken, primary, shellCandidate(shell, request.fallbackUser)})
            : firstUsable({rotated, primary, givenToken, shellCandidate(shell, request.fallbackUser)});
    if (!chosen)
        co_return RefreshResult::rejected();
    if (rotated && *chosen == *rotated)
        logCoordinator(QStringLiteral("presenting out-of-process rotation"));

    auto result = co_await exchange(*chosen, request, true);
    if (!alive || m_epoch != epoch)
        co_return RefreshResult::transient();
    if (result.outcome == RefreshOutcome::refreshed)
        m_rejected.clear();
    co_return result;
}

QCoro::Task<RefreshResult> TokenRefreshCoordinator::exchange(QString token, RefreshRequest request,
                                                             bool fallbackAllowed)
{
    const auto alive = m_alive.token();
    const auto client = m_deps.client;
    Json json = Json::object();
    json["refresh_token"] = token.toStdString();
    // Built before the co_await: g++ 12 frees aggregate temporaries inside one twice.
    const RequestBody body = JsonBody{json};

    std::optional<Response> answer;
    std::optional<HttpError> failure;
    std::exception_ptr otherFailure;
    try {
        answer.emplace(co_await client->post(QString::fromLatin1(refreshPath), body));
    } catch (const HttpError &error) {
        failure.emplace(error);
    } catch (...) {
        otherFailure = std::current_exception();
    }
    if (!alive)
        co_return RefreshResult::transient();

    if (otherFailure) {
        logCoordinator(QStringLiteral("refresh failed: ") + exceptionMessage(otherFailure));
        co_return RefreshResult::transient();
    }
    if (answer) {
        const auto tokens = tokensOfAnswer(*answer);
        if (!tokens) {
            m_gate.failure(now());
            co_return RefreshResult::transient();
        }
        m_gate.reset();
        PersistRequest persist{*tokens, request.fallbackUser, std::nullopt};
        co_await persistTokens(request.epoch, std::move(persist));
        if (!alive)
            co_return RefreshResult::transient();
        if (m_epoch == request.epoch && !m_tokenStream.isClosed())
            m_tokenStream.add(*tokens);
        co_return RefreshResult::refreshed(*tokens);
    }

    const int status = failure->statusCode();
    if (status == 401) {
        m_gate.reset();
        m_rejected.remember(token, now());
        if (!fallbackAllowed)
            co_return RefreshResult::rejected();
        auto result = co_await tryOtherCandidates(token, request);
        co_return result;
    }
    if (!failure->response())
        co_return RefreshResult::transient();
    if (failure->response()->extras.flag(QStringLiteral("rateLimitGateAnswer")))
        co_return RefreshResult::transient();
    const auto hint = ApiError::fromHttpFailure(*failure).retryAfter;
    m_gate.failure(now(), hint ? std::optional<Duration>(*hint) : std::nullopt);
    co_return RefreshResult::transient();
}

QCoro::Task<RefreshResult> TokenRefreshCoordinator::tryOtherCandidates(QString rejectedToken,
                                                                       RefreshRequest request)
{
    if (m_epoch != request.epoch)
        co_return RefreshResult::rejected();
    const auto alive = m_alive.token();
    const auto shell = co_await readShellPair();
    if (!alive || m_epoch != request.epoch)
        co_return RefreshResult::rejected();

    std::vector<QString> others;
    for (const auto &candidate : {shellCandidate(shell, request.fallbackUser), request.givenToken}) {
        if (candidate && *candidate != rejectedToken && std::ranges::find(others, *candidate) == others.end())
            others.push_back(*candidate);
    }
    for (const QString &token : others) {
        if (m_rejected.isRecent(token, now()))
            continue;
        logCoordinator(QStringLiteral("rejection: trying another token"));
        auto result = co_await exchange(token, request, false);
        if (!alive)
            co_return RefreshResult::transient();
        if (result.outcome != RefreshOutcome::rejected)
            co_return result;
        if (m_epoch != request.epoch)
            break;
    }
    co_return RefreshResult::rejected();
}

QCoro::Task<std::optional<TokenRefreshCoordinator::StoredSession>>
TokenRefreshCoordinator::readStoredSession()
{
    const auto storage = m_deps.storage;
    std::optional<AuthBlobRead> read;
    try {
        read.emplace(co_await storage->readAuthBlob());
    } catch (...) {
        logCoordinator(QStringLiteral("storage read failed: ") + exceptionMessage(std::current_exception()));
    }
    if (!read || read->status != AuthBlobRead::Status::present || !read->blob)
        co_return std::nullopt;
    co_return StoredSession{TokenPair{read->blob->accessToken, read->blob->refreshToken}, read->blob->user};
}

QCoro::Task<std::optional<TokenPair>> TokenRefreshCoordinator::readShellPair()
{
    const auto mirror = m_deps.shellMirror;
    if (!mirror)
        co_return std::nullopt;
    std::optional<ShellTokens> shell;
    try {
        shell = co_await mirror->readShellTokens();
    } catch (...) {
        logCoordinator(QStringLiteral("shell token read failed: ") +
                       exceptionMessage(std::current_exception()));
    }
    if (!shell)
        co_return std::nullopt;
    co_return TokenPair{shell->accessToken, shell->refreshToken};
}

std::optional<QString> TokenRefreshCoordinator::shellCandidate(const std::optional<TokenPair> &shell,
                                                               const std::optional<User> &user) const
{
    if (!shell || !user || !jwtExpiryForSubject(*shell, user->id))
        return std::nullopt;
    return shell->refreshToken;
}

std::optional<QString>
TokenRefreshCoordinator::firstUsable(const std::vector<std::optional<QString>> &candidates) const
{
    for (const auto &candidate : candidates) {
        if (candidate && !candidate->isEmpty() && !m_rejected.isRecent(*candidate, now()))
            return candidate;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<TokenPersistOutcome>> TokenRefreshCoordinator::persistTokens(std::int64_t epoch,
                                                                                       PersistRequest request)
{
    const auto alive = m_alive.token();
    const std::uint64_t sequence = ++m_persistSequence;
    std::optional<TokenPersistOutcome> outcome;
    std::exception_ptr error;
    try {
        outcome = co_await attemptPersist(epoch, request);
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive || !error)
        co_return outcome;

    logCoordinator(QStringLiteral("token persist failed: ") + exceptionMessage(error));
    if (m_epoch == epoch) {
        if (request.sessionUser)
            m_pendingBlobEpoch = epoch;
        m_storeBehindEpoch = epoch;
    }
    detach(retryPersist(epoch, sequence, request), QString::fromLatin1(lockName));
    co_return std::nullopt;
}

QCoro::Task<TokenPersistOutcome> TokenRefreshCoordinator::attemptPersist(std::int64_t epoch,
                                                                         PersistRequest request)
{
    return m_lock.enqueue([this, epoch, request] { return attemptPersistLocked(epoch, request); });
}

QCoro::Task<TokenPersistOutcome> TokenRefreshCoordinator::attemptPersistLocked(std::int64_t epoch,
                                                                               PersistRequest request)
{
    if (m_epoch != epoch)
        co_return TokenPersistOutcome::declinedStaleSession;
    const auto alive = m_alive.token();
    const auto storage = m_deps.storage;
    const auto &tokens = request.tokens;

    TokenPersistOutcome outcome = TokenPersistOutcome::declinedStaleSession;
    if (request.sessionUser) {
        co_await storage->saveAuthData(tokens.accessToken, tokens.refreshToken, *request.sessionUser);
        outcome = TokenPersistOutcome::saved;
    } else {
        const bool writeMissing = m_pendingBlobEpoch == epoch;
        auto isCurrent = [alive, this, epoch] { return alive && m_epoch == epoch; };
        outcome = co_await storage->updateTokens(tokens.accessToken, writeMissing, request.fallbackUser,
                                                 isCurrent, tokens.refreshToken);
    }
    if (!alive)
        co_return outcome;

    if (succeeded(outcome) && m_epoch == epoch) {
        if (m_pendingBlobEpoch == epoch)
            m_pendingBlobEpoch.reset();
        if (m_storeBehindEpoch == epoch)
            m_storeBehindEpoch.reset();
        co_await mirrorToShell(tokens);
        if (alive && reloadsWidgets(outcome) && m_deps.reloadAllWidgetsNow)
            m_deps.reloadAllWidgetsNow();
        co_return outcome;
    }
    logCoordinator(QStringLiteral("token persist declined: TokenPersistOutcome.") + outcomeName(outcome));
    co_return outcome;
}

QCoro::Task<> TokenRefreshCoordinator::mirrorToShell(TokenPair tokens)
{
    const auto mirror = m_deps.shellMirror;
    if (!mirror)
        co_return;
    try {
        co_await mirror->syncTokens(tokens.accessToken, tokens.refreshToken);
    } catch (...) {
        logCoordinator(QStringLiteral("shell token sync failed: ") +
                       exceptionMessage(std::current_exception()));
    }
}

QCoro::Task<> TokenRefreshCoordinator::retryPersist(std::int64_t epoch, std::uint64_t sequence,
                                                    PersistRequest request)
{
    const auto alive = m_alive.token();
    Scheduler *scheduler = m_deps.scheduler;
    const CancelToken shutdown = m_shutdown.token();
    Duration delay = kFirstRetryDelay;
    for (int attempt = 1; attempt <= kPersistRetries; ++attempt) {
        try {
            co_await scheduler->sleep(delay, shutdown);
        } catch (const OperationCancelled &) {
            co_return;
        }
        if (!alive || m_persistSequence != sequence || m_epoch != epoch)
            co_return;
        std::exception_ptr error;
        try {
            co_await attemptPersist(epoch, request);
        } catch (...) {
            error = std::current_exception();
        }
        if (!alive || !error)
            co_return;
        logCoordinator(QStringLiteral("token persist retry failed: ") + exceptionMessage(error));
        delay = std::min(delay * 2, kMaxRetryDelay);
    }
    logCoordinator(
        QStringLiteral("token persist abandoned after 15 attempts; session is memory-only until restart"));
}

} // namespace quellory
