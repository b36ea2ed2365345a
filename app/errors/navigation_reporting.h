#pragma once

// Error reporting as the window starts it: a reporter only when a reporting endpoint is built in,
// and the router observer that turns entered routes into navigation breadcrumbs and transactions.

#include "platform/router/router.h"

#include <memory>
#include <vector>

namespace quellory {

class ErrorReporter;
class Transport;

// Null when `endpoint` is empty (reporting is off, as in every build without one).
std::shared_ptr<ErrorReporter> startErrorReporting(const QString &endpoint, std::shared_ptr<Transport> transport);

// A push records the entered page; a pop records the page it returns to. Unnamed pages (shells,
// dialogs, the not-found page) are left out by the reporter.
class ErrorReportingNavigationObserver final : public RouterObserver {
public:
    explicit ErrorReportingNavigationObserver(std::shared_ptr<ErrorReporter> reporter);

    void didPush(const Page &page, const Page *previous) override;
    void didPop(const Page &page, const Page *previous) override;

private:
    std::shared_ptr<ErrorReporter> m_reporter;
};

// The router's observers for `reporter`: none without one.
std::vector<std::shared_ptr<RouterObserver>> errorReportingObservers(std::shared_ptr<ErrorReporter> reporter);

} // namespace quellory
