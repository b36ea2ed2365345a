#pragma once

#include "features/account/public/web_auth_result.h"
#include "platform/async/scheduler.h"
#include "platform/async/shared_future.h"

#include <chrono>
#include <memory>

namespace quellory {

class MethodChannelRegistry;

// A page left open this long is closed and counts as failed.
inline constexpr std::chrono::seconds webAuthSheetLimit{900};

// One open sign-in page: open until its result is known or it is closed.
class WebAuthSheetHandle {
public:
    bool isOpen() const { return m_open; }
    // The page was closed because its 900 s passed (its result is then `failed`).
    bool timedOut() const { return m_timedOut; }
    // Closes the page if it is still open (the close function runs once, not awaited).
    void close();
    // Known exactly once; a failure of the open function other than a sheet problem is passed on.
    SharedFuture<WebAuthResult> result() const { return m_result.future(); }

private:
    friend std::shared_ptr<WebAuthSheetHandle> openSheet(OpenWebAuthFunction, QUrl, CloseWebAuthFunction,
                                                         Scheduler &);
    void settle(WebAuthResult result);
    void settleError(std::exception_ptr error);

    bool m_open = true;
    bool m_timedOut = false;
    CloseWebAuthFunction m_close;
    Completer<WebAuthResult> m_result;
    Timer m_limit;
};

// Starts `open` with `url` under the 900 s limit and answers the handle at once.
std::shared_ptr<WebAuthSheetHandle> openSheet(OpenWebAuthFunction open, QUrl url, CloseWebAuthFunction close,
                                              Scheduler &scheduler);

// The built-in page functions over the shell's "app.getquellory/web_auth_session" channel. The
// registry must outlive every call.
QCoro::Task<WebAuthResult> openWebAuthSheet(const MethodChannelRegistry *registry, QUrl url);
QCoro::Task<> closeWebAuthSheet(const MethodChannelRegistry *registry);
OpenWebAuthFunction webAuthSheetOpener(const MethodChannelRegistry &registry);
CloseWebAuthFunction webAuthSheetCloser(const MethodChannelRegistry &registry);

} // namespace quellory
