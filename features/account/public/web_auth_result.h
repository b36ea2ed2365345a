#pragma once

#include <QCoro/QCoroTask>
#include <QUrl>

#include <functional>

namespace quellory {

// The answer of opening a provider's page for a browser sign-in.
struct WebAuthResult {
    enum class Kind {
        completed,       // the flow reached the application's scheme; `callbackUrl` holds it
        cancelled,       // the user closed the page, or it was cancelled
        alreadyOpen,     // another sign-in page is open
        failed,          // the page could not be shown, failed, or its time limit passed
        openedInBrowser, // the default browser shows it; the callback arrives later as an application link
    };

    Kind kind = Kind::failed;
    QUrl callbackUrl;

    static WebAuthResult completed(QUrl url) { return {Kind::completed, std::move(url)}; }
    static WebAuthResult of(Kind kind) { return {kind, {}}; }
    bool operator==(const WebAuthResult &) const = default;
};

// Opens a page (the value of "oauthSessionProvider") and closes the open one
// ("oauthSessionCloseProvider").
using OpenWebAuthFunction = std::function<QCoro::Task<WebAuthResult>(QUrl url)>;
using CloseWebAuthFunction = std::function<QCoro::Task<>()>;

} // namespace quellory
