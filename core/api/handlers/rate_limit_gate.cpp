/*
 * Answers requests locally while a rate limit reported by the service is still running. onError
 * records a hold for a 429 that names its scope; onRequest works out the keys a request falls
 * under and rejects it with a 429 built here if one of them is held. Both sides get their keys
 * from holdKeyFor and requestKey, so a change to the key format must reach both. The epoch stamped
 * on the way out ties an answer to the session it was sent in, so after reset a late 429 leaves no
 * hold.
 */
#include "core/api/handlers/rate_limit_gate.h"

#include "core/api/handlers/path_group.h"
#include "platform/http/retry_after.h"
#include "platform/log/log.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace quellory {

namespace {

const QString kEpochKey = QStringLiteral("rateLimitSessionEpoch");
const QString kGateAnswer = QStringLiteral("rateLimitGateAnswer");
const char *const kLocalBody = "Too many requests. Wait a moment and try again.";

// A scope missing from this list is held under the request's own key, so it blocks only the same
// method and path on that origin.
const QStringList &knownScopes()
{
    static const QStringList scopes = {"api",
                                       "ai",
                                       "ai_daily",
                                       "auth",
                                       "upload",
                                       "oauth",
                                       "import",
                                       "import_batch",
                                       "graph_click",
                                       "graph_feedback",
                                       "delete_code",
                                       "resend_ver",
                                       "email",
                                       "email_send",
                                       "email_change",
                                       "session",
                                       "apple_signup_confirm",
                                       "google_signin_confirm",
                                       "verify_link",
                                       "reset_form",
                                       "oauth_page"};
    return scopes;
}

// These paths count under "session" and are kept out of "auth", so a hold on one of these two
// scopes does not block the other's paths.
const QStringList &sessionPaths()
{
    static const QStringList paths = {"/auth/refresh",
                                      "/auth/logout",
                                      "/auth/admin/session",
                                      "/auth/admin/refresh",
                                      "/auth/admin/logout",
                                      "/auth/apple/link",
                                      "/auth/apple/web/link",
                                      "/auth/verify-email-link",
                                      "/auth/reset-password-form",
                                      "/auth/forgot-password-form"};
    return paths;
}

// The code points with Unicode's White_Space property. All of them fit in one UTF-16 unit, so
// testing unit by unit is enough.
bool isUnicodeBlank(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

struct RequestParts {
    QString origin;
    QString method;
    QString path;
};

RequestParts partsOf(const RequestOptions &request)
{
    const QUrl url = request.url();
    RequestParts parts;
    // What remains is scheme, host and port, so a hold taken on one server does not block requests
    // to another.
    if (!url.authority().isEmpty())
        parts.origin = url.toString(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                                    QUrl::RemoveFragment | QUrl::StripTrailingSlash);
    parts.method = methodName(request.method).toUpper();
    parts.path = url.path();
    // With one trailing slash dropped, "/attachments/" matches the same rules and shares the same
    // hold as "/attachments".
    if (parts.path.endsWith(QLatin1Char('/')))
        parts.path.chop(1);
    return parts;
}

// Only the first path segment is logged, which leaves out ids further down the path.
QString logGroup(const RequestOptions &request)
{
    return QStringLiteral("/") + pathGroupOf(request.path);
}

// Which body field names the subject of a scope, whether it is read as a canonical address, and the
// suffix that keeps one path's e-mail limit apart from another's.
struct SubjectRule {
    const char *field;
    // Wins over `normalised` in subjectText; canonicalEmail does the normalising itself.
    bool canonical;
    bool normalised;
    bool pathSuffix;
};

std::optional<SubjectRule> subjectRuleOf(const QString &scope, const QString &path)
{
    if (scope == u"apple_signup_confirm" || scope == u"google_signin_confirm")
        return SubjectRule{"pending_token", false, false, false};
    // Must stand before the general "email_send" rule: this path carries the address in
    // "new_email", and a search for "email" would find no subject.
    if (scope == u"email_send" && path == u"/users/me/email")
        return SubjectRule{"new_email", false, true, true};
    if (scope == u"email_send")
        return SubjectRule{"email", true, true, true};
    if (scope == u"email_change")
        return SubjectRule{"new_email", false, true, false};
    if (scope == u"email")
        return SubjectRule{"email", false, true, false};
    return std::nullopt;
}

// Gives nothing unless the body is a JSON object with a string in the rule's field; holdKeyFor
// then falls back to the request's own key.
std::optional<QString> subjectText(const RequestOptions &request, const SubjectRule &rule)
{
    const auto *body = std::get_if<JsonBody>(&request.body);
    if (!body || !body->value.is_object())
        return std::nullopt;
    const auto field = body->value.find(rule.field);
    if (field == body->value.end() || !field->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(field->get<std::string>());
    if (rule.canonical)
        return canonicalEmail(text);
    return rule.normalised ? normalizeEmailText(text) : text;
}

// Subjects enter a hold key as this digest, so neither the address nor the pending token is itself
// part of the key.
QString sha256Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Retry-After as a whole number of seconds; absent, unreadable, zero or negative gives the default.
Duration holdTimeOf(const Response &response)
{
    const auto header = response.headers.value(QStringLiteral("retry-after"));
    const auto seconds = header ? parseRetryAfterSeconds(*header) : std::nullopt;
    if (!seconds || seconds->count() <= 0)
        return RateLimitGate::kDefaultHold;
    // A longer wait is cut to kMaxHold, so a single answer cannot block requests beyond that.
    return std::min<Duration>(*seconds, RateLimitGate::kMaxHold);
}

} // namespace

// Trims Unicode blanks at both ends and lowers A to Z only. Other letters stay as they are, which
// QString::toLower would not ensure.
QString normalizeEmailText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isUnicodeBlank(text.at(begin).unicode()))
        ++begin;
    while (end > begin && isUnicodeBlank(text.at(end - 1).unicode()))
        --end;
    QString result = text.mid(begin, end - begin);
    for (auto &c : result) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return result;
}

QString canonicalEmail(const QString &text)
{
    const QString address = normalizeEmailText(text);
    // The last "@" is the separator, because a quoted local part may contain one itself. Text
    // without any is returned merely normalised.
    const auto at = address.lastIndexOf(QLatin1Char('@'));
    if (at < 0)
        return address;
    QString local = address.left(at);
    QString domain = address.mid(at + 1);
    if (const auto plus = local.indexOf(QLatin1Char('+')); plus >= 0)
        local.truncate(plus);
    if (domain == u"gmail.com" || domain == u"googlemail.com") {
        local.remove(QLatin1Char('.'));
        domain = QStringLiteral("gmail.com");
    }
    return local + QLatin1Char('@') + domain;
}

RateLimitGate::RateLimitGate(Scheduler &scheduler) : m_scheduler(scheduler) {}

// The query is not part of the key, so calls that differ only in parameters share a hold. The
// "|request:" mark keeps these keys apart from the "|scope:" ones in the same map.
QString RateLimitGate::requestKey(const RequestOptions &request)
{
    const auto parts = partsOf(request);
    return parts.origin + QStringLiteral("|request:") + parts.method + QLatin1Char(':') + parts.path;
}

// The client's own table of which limits count a request; several can apply at once. A POST to
// "/auth/login" gives "api", "auth" and "email", while a POST to "/users/me/import" gives "import"
// alone.
QStringList RateLimitGate::scopeNamesFor(const RequestOptions &request)
{
    static const QRegularExpression chat(QStringLiteral("^/chat/sessions/[^/]+/(messages|continue)$"));
    static const QRegularExpression feedback(QStringLiteral("^/graph/relationships/[^/]+/feedback$"));
    const auto parts = partsOf(request);
    const QString &path = parts.path;
    const bool post = request.method == HttpMethod::post;
    const bool get = request.method == HttpMethod::get;
    const auto postTo = [&](std::initializer_list<const char *> paths) {
        return post && std::any_of(paths.begin(), paths.end(),
                                   [&](const char *p) { return path == QLatin1String(p); });
    };

    QStringList scopes;
    const auto add = [&](bool condition, std::initializer_list<const char *> names) {
        if (condition) {
            for (const char *name : names)
                scopes.append(QString::fromLatin1(name));
        }
    };
    const bool authPath = path.startsWith(QLatin1String("/auth/"));
    const bool sessionPath = authPath && sessionPaths().contains(path);
    const bool healthPath = path == u"/auth/apple/health" || path == u"/auth/google/health";
    add(!postTo({"/users/me/import"}), {"api"});
    add(sessionPath, {"session"});
    // The two health paths are left out here and so fall under "api" alone.
    add(authPath && !sessionPath && !healthPath, {"auth"});
    add(path.startsWith(QLatin1String("/oauth/")), {"oauth"});
    add(post && chat.match(path).hasMatch(), {"ai", "ai_daily"});
    add(postTo({"/attachments"}), {"upload"});
    add(postTo({"/users/me/import"}), {"import"});
    add(postTo({"/imports/batch", "/imports/runs"}), {"import_batch"});
    add(postTo({"/graph/clicks/batch"}), {"graph_click"});
    add(post && feedback.match(path).hasMatch(), {"graph_feedback"});
    add(postTo({"/users/me/delete/code"}), {"delete_code"});
    add(postTo({"/users/me/resend-verification"}), {"resend_ver"});
    add(postTo({"/auth/login", "/auth/admin/login"}), {"email"});
    add(postTo({"/auth/register", "/auth/forgot-password", "/auth/apple/signup/code",
                "/auth/google/signup/code"}),
        {"email_send"});
    // Both scopes read "new_email", but their keys differ: the "email_send" key also carries the
    // path.
    add(postTo({"/users/me/email"}), {"email_change", "email_send"});
    add(postTo({"/auth/apple/signup/confirm"}), {"apple_signup_confirm"});
    add(postTo({"/auth/google/signup/confirm"}), {"google_signin_confirm"});
    add(get && path == u"/imports/external-ids", {"import_batch"});
    add(get && path == u"/search/hybrid", {"ai"});
    add(get && path == u"/auth/verify-email-link", {"verify_link"});
    add(get && path == u"/auth/reset-password-form", {"reset_form"});
    add(get && path == u"/oauth/authorize", {"oauth_page"});
    return scopes;
}

// Chooses how wide a hold is: the whole scope on that origin when no subject rule applies, one
// subject within the scope when the body names it, and otherwise just this method and path.
QString RateLimitGate::holdKeyFor(const RequestOptions &request, const QString &scope)
{
    if (!knownScopes().contains(scope))
        return requestKey(request);
    const auto parts = partsOf(request);
    const QString scopeKey = parts.origin + QStringLiteral("|scope:") + scope;
    const auto rule = subjectRuleOf(scope, parts.path);
    if (!rule)
        return scopeKey;
    const auto subject = subjectText(request, *rule);
    // Without a subject, the plain scope key would also block requests about other addresses or
    // tokens, so the hold is narrowed to the request.
    if (!subject)
        return requestKey(request);
    // With the suffix, a hold on "/auth/register" does not block "/auth/forgot-password" for the
    // same address.
    const QString suffix = rule->pathSuffix ? QStringLiteral("@") + parts.path : QString();
    return scopeKey + suffix + QLatin1Char(':') + sha256Hex(*subject);
}

// The request's own key is always included, since onError stores holds there when a scope is
// unknown, has no subject or is not listed for the path. It can come back from holdKeyFor as well,
// hence the check for duplicates.
QStringList RateLimitGate::scopesForRequest(const RequestOptions &request)
{
    QStringList keys{requestKey(request)};
    for (const auto &scope : scopeNamesFor(request)) {
        const QString key = holdKeyFor(request, scope);
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}

// The scope comes from a response header, so only short text of the expected shape is logged as it
// stands.
QString RateLimitGate::displayScope(const std::optional<QString> &scope)
{
    static const QRegularExpression shape(QStringLiteral("^[a-z0-9_-]{1,64}$"));
    if (scope && shape.match(*scope).hasMatch())
        return *scope;
    return QStringLiteral("unrecognised");
}

// Picks the hold that ends last, because a request may pass only when every hold covering it is
// over. With 5 s left on "api" and 30 s on "email", a login is told to wait 30 s.
std::optional<RateLimitGate::ActiveHold> RateLimitGate::latestHold(const RequestOptions &options)
{
    const TimePoint now = m_scheduler.now();
    std::optional<ActiveHold> latest;
    std::optional<TimePoint> latestEnd;
    for (const auto &key : scopesForRequest(options)) {
        const auto found = m_holds.find(key);
        if (found == m_holds.end())
            continue;
        // Ended holds are removed when a request looks them up. Erasing is fine inside this loop
        // because it walks the list of keys, not the map.
        if (found->second.end - now < Duration(1)) {
            m_holds.erase(found);
            continue;
        }
        if (!latestEnd || found->second.end > *latestEnd) {
            latestEnd = found->second.end;
            latest = ActiveHold{found->second.end - now, found->second.scope};
        }
    }
    return latest;
}

Interceptor::Reject RateLimitGate::localAnswer(const RequestOptions &options, const ActiveHold &hold) const
{
    // The cast drops the fraction, so 2.9 s left is reported as 2. Anything below one second is
    // raised to 1, because holdTimeOf reads a zero as no usable value and would take the default.
    const auto seconds =
        std::max<std::int64_t>(1, std::chrono::duration_cast<std::chrono::seconds>(hold.left).count());
    logLine(QStringLiteral("[RateLimitGate] locally blocking %1: scope=%2")
                .arg(logGroup(options), displayScope(hold.scope)));
    Response answer;
    answer.statusCode = 429;
    answer.statusMessage = QStringLiteral("Too Many Requests");
    answer.data = QString::fromLatin1(kLocalBody);
    answer.headers.set(QStringLiteral("retry-after"), QString::number(seconds));
    if (hold.scope)
        answer.headers.set(QStringLiteral("x-ratelimit-scope"), *hold.scope);
    answer.request = options;
    // Marks the response as built here rather than received.
    answer.extras.set(kGateAnswer, true);
    return Reject(HttpError(HttpErrorKind::badResponse,
                            QStringLiteral("Rate limited (client gate): retry in %1s").arg(seconds), options,
                            std::move(answer)));
}

QCoro::Task<Interceptor::RequestResult> RateLimitGate::onRequest(RequestOptions options)
{
    // onError compares this stamp with the current epoch; a request without it would have its 429
    // ignored there.
    options.extras.set(kEpochKey, m_epoch);
    if (const auto hold = latestHold(options))
        co_return localAnswer(options, *hold);
    co_return Next<RequestOptions>{std::move(options)};
}

void RateLimitGate::hold(const QString &key, TimePoint end, const QString &scope)
{
    auto &entry = m_holds[key];
    // An end only moves later: if 60 s are left and a new 429 asks for 10 s, the 60 s stay. The
    // scope is replaced even then.
    entry.end = std::max(entry.end, end);
    entry.scope = scope;
}

QCoro::Task<Interceptor::ErrorResult> RateLimitGate::onError(HttpError error)
{
    // This reference and `response` below point into `error`, so `error` may be moved only in a
    // return.
    const auto &request = error.request();
    if (error.statusCode() != 429 || request.extras.integer(kEpochKey) != m_epoch)
        co_return Next<HttpError>{std::move(error)};

    const Response &response = *error.response();
    const Duration holdTime = holdTimeOf(response);
    // Lower case is needed because the scope list and the subject rules compare exactly; a missing
    // header becomes an empty scope.
    const QString scope =
        response.headers.value(QStringLiteral("x-ratelimit-scope")).value_or(QString()).trimmed().toLower();
    if (scope.isEmpty()) {
        logLine(
            QStringLiteral("[RateLimitGate] scope-less 429 on %1: server busy, not a lockout; no hold taken")
                .arg(logGroup(request)));
        co_return Next<HttpError>{std::move(error)};
    }

    const QString key = holdKeyFor(request, scope);
    const TimePoint end = m_scheduler.now() + holdTime;
    hold(key, end, scope);
    // The service may name a scope the table does not list for this path. After a 429 with
    // "upload" on a GET of "/tasks", a repeat would not look under the "upload" key, so the hold
    // is also stored under the request's own key, where it will.
    if (!scopesForRequest(request).contains(key))
        hold(requestKey(request), end, scope);
    logLine(QStringLiteral("[RateLimitGate] 429 scope=%1 on %2, holding for %3s")
                .arg(displayScope(scope), logGroup(request))
                .arg(std::chrono::duration_cast<std::chrono::seconds>(holdTime).count()));
    // The gate only records the hold; the caller still receives the service's own 429.
    co_return Next<HttpError>{std::move(error)};
}

// Clearing the holds alone would not be enough: a 429 for a request sent before the reset could
// still arrive and put a hold back. The raised epoch makes onError pass it by.
void RateLimitGate::reset()
{
    ++m_epoch;
    m_holds.clear();
}

} // namespace quellory
