/*
 * Runs one browser sign-in at a time. authenticate() opens the page and returns a task waiting on
 * the session's reply; deliverLink(), cancel() or a failed start settles that reply later. Each of
 * these ends the session before it answers, so a caller resumed by the answer finds the channel
 * idle and can start again.
 */
#include "shell/webauth/web_auth_session_channel.h"

#include "platform/channels/channel_error.h"
#include "platform/channels/method_channel.h"
#include "platform/log/log.h"

#include <QCborMap>
#include <QDesktopServices>
#include <QUrlQuery>

namespace quellory {

namespace {

constexpr auto invalidArgs = "INVALID_ARGS";
constexpr auto inProgress = "IN_PROGRESS";
constexpr auto canceled = "CANCELED";
constexpr auto failed = "FAILED";

MethodChannelError shellError(const char *code, const QString &message = {})
{
    return MethodChannelError(QString::fromLatin1(code), message);
}

struct AuthenticateArguments {
    QUrl url;
    QString callbackScheme;
};

// A missing key reads as an undefined value and fails the string test, like a value of the wrong
// type. A relative URL such as "login" is refused for having no scheme.
std::optional<AuthenticateArguments> readArguments(const QCborValue &arguments)
{
    if (!arguments.isMap())
        return std::nullopt;
    const QCborMap map = arguments.toMap();
    const QCborValue url = map.value(QStringLiteral("url"));
    const QCborValue scheme = map.value(QStringLiteral("callbackScheme"));
    if (!url.isString() || !scheme.isString())
        return std::nullopt;
    const QUrl parsed(url.toString(), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return std::nullopt;
    return AuthenticateArguments{parsed, scheme.toString()};
}

// Decoded fully, so that the page's and the link's values compare equal even when they were
// escaped differently. Empty when the URL names no state.
QString stateOf(const QUrl &url)
{
    return QUrlQuery(url).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
}

QCoro::Task<QCborValue> failing(MethodChannelError error)
{
    // The co_return below is never reached but makes this function a coroutine. Without it the
    // exception would leave at the call, not when the task is awaited.
    throw error;
    co_return QCborValue();
}

QCoro::Task<QCborValue> answered(QCborValue value)
{
    co_return value;
}

// Holds its own copy of the future and does not touch the channel. An error set through
// OnceReply::fail is thrown at the co_await.
QCoro::Task<QCborValue> awaitCallback(SharedFuture<QString> callback)
{
    const QString url = co_await callback;
    co_return QCborValue(url);
}

} // namespace

bool DesktopBrowser::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

void WebAuthSessionChannel::OnceReply::answer(const QString &url)
{
    if (!m_completer.isCompleted())
        m_completer.complete(url);
}

void WebAuthSessionChannel::OnceReply::fail(const char *code, const QString &message)
{
    if (!m_completer.isCompleted())
        m_completer.completeError(std::make_exception_ptr(shellError(code, message)));
}

WebAuthSessionChannel::WebAuthSessionChannel(std::shared_ptr<SystemBrowser> browser)
    : m_browser(std::move(browser))
{
}

// Not a coroutine itself: the session is open and the browser has been asked by the time the call
// returns its task.
QCoro::Task<QCborValue> WebAuthSessionChannel::authenticate(QCborValue arguments)
{
    const auto parsed = readArguments(arguments);
    if (!parsed)
        return failing(shellError(invalidArgs, QStringLiteral("authenticate needs url and callbackScheme")));
    if (m_session)
        return failing(shellError(inProgress, QStringLiteral("A sign-in sheet is already open")));

    // The generation rises at each start and each end, so the token matches only while this
    // session is open: start gives 1, cancel 2, the next start 3.
    const qint64 token = ++m_generation;
    // Assigned whole: clang cannot default-construct a nested struct with member initialisers
    // from inside std::optional before its enclosing class is complete.
    m_session = Session{token, parsed->callbackScheme, stateOf(parsed->url), {}};
    // Copied before the browser is called, as the session may be ended during that call and its
    // own reply destroyed. Copies settle the same future.
    const OnceReply reply = m_session->reply;
    logLine(QStringLiteral("[WebAuth] opening the sign-in page in the browser"));
    if (!m_browser->openUrl(parsed->url)) {
        // If the session was already ended meanwhile, the numbers differ and a newer session is
        // left alone; the fail below then has no effect on a reply already answered.
        if (m_generation == token)
            endSession();
        OnceReply(reply).fail(failed, QStringLiteral("The sign-in sheet could not start"));
    }
    return awaitCallback(reply.future());
}

void WebAuthSessionChannel::cancel()
{
    if (!m_session)
        return;
    OnceReply reply = m_session->reply;
    endSession();
    reply.fail(canceled);
}

// A refused link leaves the session open and waiting. Schemes are compared without regard to case.
bool WebAuthSessionChannel::deliverLink(const QUrl &link)
{
    if (!m_session || link.scheme().compare(m_session->callbackScheme, Qt::CaseInsensitive) != 0)
        return false;
    if (!m_session->expectedState.isEmpty() && stateOf(link) != m_session->expectedState)
        return false;
    // Taken out first, because endSession() destroys the session that holds it.
    OnceReply reply = m_session->reply;
    endSession();
    reply.answer(link.toString(QUrl::FullyEncoded));
    return true;
}

void WebAuthSessionChannel::endSession()
{
    ++m_generation;
    m_session.reset();
}

void registerWebAuthSessionChannel(MethodChannelRegistry &registry,
                                   std::shared_ptr<WebAuthSessionChannel> channel)
{
    // The lambda is no coroutine, it only passes on tasks made elsewhere, so a pending call does
    // not rely on its captures. "cancel" is answered with an undefined value even when no session
    // is open.
    registry.setHandler(QString::fromLatin1(WebAuthSessionChannel::channelName),
                        [channel](QString method, QCborValue arguments) -> QCoro::Task<QCborValue> {
                            if (method == QLatin1String("authenticate"))
                                return channel->authenticate(std::move(arguments));
                            if (method == QLatin1String("cancel")) {
                                channel->cancel();
                                return answered(QCborValue());
                            }
                            return failing(MethodChannelError::notImplemented());
                        });
}

} // namespace quellory
