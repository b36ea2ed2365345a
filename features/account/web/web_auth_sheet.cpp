#include "features/account/web/web_auth_sheet.h"

#include "platform/async/detach.h"
#include "platform/channels/method_channel.h"
#include "platform/log/log.h"

#include <QCborMap>

namespace quellory {

namespace {

constexpr auto channelName = "app.getquellory/web_auth_session";

// The settle functions keep the handle alive until the page answers.
QCoro::Task<> watchOpening(QCoro::Task<WebAuthResult> opening, std::function<void(WebAuthResult)> settle,
                           std::function<void(std::exception_ptr)> settleError)
{
    std::optional<WebAuthResult> result;
    std::exception_ptr error;
    try {
        result = co_await opening;
    } catch (...) {
        error = std::current_exception();
    }
    if (result)
        settle(*result);
    else
        settleError(error);
}

QCborMap authenticateArguments(const QUrl &url)
{
    QCborMap arguments;
    arguments.insert(QStringLiteral("url"), url.toString(QUrl::FullyEncoded));
    arguments.insert(QStringLiteral("callbackScheme"), QStringLiteral("quellory"));
    return arguments;
}

bool isNotImplemented(const MethodChannelError &error)
{
    return error.code() == QLatin1String(channel_error_codes::notImplemented);
}

WebAuthResult resultOfError(const MethodChannelError &error)
{
    if (error.code() == QLatin1String("CANCELED"))
        return WebAuthResult::of(WebAuthResult::Kind::cancelled);
    if (error.code() == QLatin1String("IN_PROGRESS"))
        return WebAuthResult::of(WebAuthResult::Kind::alreadyOpen);
    if (!isNotImplemented(error))
        logLine(QStringLiteral("[OAuthSession] sign-in sheet failed: ") + error.code() + QLatin1Char(' ') +
                error.message());
    return WebAuthResult::of(WebAuthResult::Kind::failed);
}

WebAuthResult resultOfReply(const QCborValue &reply)
{
    if (!reply.isString())
        return WebAuthResult::of(WebAuthResult::Kind::failed);
    return WebAuthResult::completed(QUrl(reply.toString()));
}

void logCloseFailure(const MethodChannelError &error)
{
    if (!isNotImplemented(error))
        logLine(QStringLiteral("[OAuthSession] closing the sign-in sheet failed: ") + error.code());
}

} // namespace

void WebAuthSheetHandle::close()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_close)
        detach(m_close(), QStringLiteral("OAuthSession"));
}

void WebAuthSheetHandle::settle(WebAuthResult result)
{
    if (m_result.isCompleted())
        return;
    m_open = false;
    m_limit.cancel();
    m_result.complete(std::move(result));
}

void WebAuthSheetHandle::settleError(std::exception_ptr error)
{
    if (m_result.isCompleted())
        return;
    m_open = false;
    m_limit.cancel();
    m_result.completeError(std::move(error));
}

std::shared_ptr<WebAuthSheetHandle> openSheet(OpenWebAuthFunction open, QUrl url, CloseWebAuthFunction close,
                                              Scheduler &scheduler)
{
    auto handle = std::shared_ptr<WebAuthSheetHandle>(new WebAuthSheetHandle());
    handle->m_close = std::move(close);
    const std::weak_ptr<WebAuthSheetHandle> weak = handle;
    handle->m_limit = scheduler.singleShot(webAuthSheetLimit, [weak] {
        if (auto sheet = weak.lock()) {
            if (!sheet->m_result.isCompleted())
                sheet->m_timedOut = true;
            sheet->close();
            sheet->settle(WebAuthResult::of(WebAuthResult::Kind::failed));
        }
    });
    auto settle = [handle](WebAuthResult result) { handle->settle(std::move(result)); };
    auto settleError = [handle](std::exception_ptr error) { handle->settleError(std::move(error)); };
    detach(watchOpening(open(std::move(url)), std::move(settle), std::move(settleError)),
           QStringLiteral("OAuthSession"));
    return handle;
}

QCoro::Task<WebAuthResult> openWebAuthSheet(const MethodChannelRegistry *registry, QUrl url)
{
    const QString channel = QString::fromLatin1(channelName);
    const QString method = QString::fromLatin1("authenticate");
    const QCborValue arguments(authenticateArguments(url));
    std::optional<WebAuthResult> result;
    try {
        const QCborValue reply = co_await registry->invokeMethod(channel, method, arguments);
        result = resultOfReply(reply);
    } catch (const MethodChannelError &error) {
        result = resultOfError(error);
    }
    co_return *result;
}

QCoro::Task<> closeWebAuthSheet(const MethodChannelRegistry *registry)
{
    const QString channel = QString::fromLatin1(channelName);
    const QString method = QString::fromLatin1("cancel");
    try {
        co_await registry->invokeMethod(channel, method);
    } catch (const MethodChannelError &error) {
        logCloseFailure(error);
    }
}

OpenWebAuthFunction webAuthSheetOpener(const MethodChannelRegistry &registry)
{
    const MethodChannelRegistry *target = &registry;
    return [target](QUrl url) { return openWebAuthSheet(target, std::move(url)); };
}

CloseWebAuthFunction webAuthSheetCloser(const MethodChannelRegistry &registry)
{
    const MethodChannelRegistry *target = &registry;
    return [target] { return closeWebAuthSheet(target); };
}

} // namespace quellory
