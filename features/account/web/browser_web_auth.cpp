#include "features/account/web/browser_web_auth.h"

#include "platform/log/log.h"

#include <QDesktopServices>

namespace quellory {

namespace {

QCoro::Task<WebAuthResult> openInBrowser(std::shared_ptr<UrlOpener> opener, QUrl url)
{
    const bool opened = opener->openUrl(url);
    if (!opened)
        logLine(QString::fromLatin1("[OAuthSession] no browser took the sign-in page"));
    co_return WebAuthResult::of(opened ? WebAuthResult::Kind::openedInBrowser : WebAuthResult::Kind::failed);
}

QCoro::Task<> nothingToClose()
{
    co_return;
}

} // namespace

bool DesktopUrlOpener::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

OpenWebAuthFunction browserWebAuthOpener(std::shared_ptr<UrlOpener> opener)
{
    return [opener](QUrl url) { return openInBrowser(opener, std::move(url)); };
}

CloseWebAuthFunction browserWebAuthCloser()
{
    return [] { return nothingToClose(); };
}

} // namespace quellory
