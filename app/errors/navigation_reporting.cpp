/*
 * Connects the router to the error reporter: startErrorReporting yields a working reporter or
 * null, and errorReportingObservers turns null into an empty list, so an observer made there has a
 * reporter to call.
 */
#include "app/errors/navigation_reporting.h"

#include "app/errors/error_reporter.h"

namespace quellory {

namespace {

std::optional<QString> nameOf(const Page *page)
{
    return page ? page->name : std::nullopt;
}

} // namespace

std::shared_ptr<ErrorReporter> startErrorReporting(const QString &endpoint, std::shared_ptr<Transport> transport)
{
    if (endpoint.trimmed().isEmpty())
        return nullptr;
    ErrorReportingOptions options;
    options.endpoint = endpoint;
    auto reporter = std::make_shared<ErrorReporter>(std::move(options),
                                                    ErrorReporter::Dependencies{std::move(transport), {}, {}});
    // A text that is present but unusable gets this far: the uploader logs it and stays off, and
    // the caller sees null as for an empty one.
    return reporter->isEnabled() ? reporter : nullptr;
}

ErrorReportingNavigationObserver::ErrorReportingNavigationObserver(std::shared_ptr<ErrorReporter> reporter)
    : m_reporter(std::move(reporter))
{
}

void ErrorReportingNavigationObserver::didPush(const Page &page, const Page *previous)
{
    m_reporter->recordNavigation(nameOf(previous), page.name);
}

void ErrorReportingNavigationObserver::didPop(const Page &page, const Page *previous)
{
    // The popped page is the origin here. Without a previous page the target has no name, and
    // nothing is recorded.
    m_reporter->recordNavigation(page.name, nameOf(previous));
}

std::vector<std::shared_ptr<RouterObserver>> errorReportingObservers(std::shared_ptr<ErrorReporter> reporter)
{
    if (!reporter)
        return {};
    return {std::make_shared<ErrorReportingNavigationObserver>(std::move(reporter))};
}

} // namespace quellory
