/*
 * Checks two halves of page-change reporting: whether startErrorReporting yields a reporter for an
 * endpoint, and what the navigation observer then records in it. The reporter is shared: the
 * observer adds breadcrumbs and the test reads them back from the same object. A fake transport
 * takes the place of the network throughout.
 */
#include "app/errors/navigation_reporting.h"

#include "app/errors/error_reporter.h"
#include "platform/http/fake_transport.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

const QString endpoint = QStringLiteral("https://0123456789abcdef0123456789ABCDEF@reports.example.org/4242");

Page namedPage(std::optional<QString> name)
{
    Page page;
    page.name = std::move(name);
    return page;
}

TEST(NavigationReportingTest, OffWithoutABuiltInEndpoint)
{
    const auto transport = std::make_shared<FakeTransport>();
    EXPECT_EQ(startErrorReporting(QString(), transport), nullptr);
    EXPECT_EQ(startErrorReporting(QStringLiteral("  "), transport), nullptr);
    EXPECT_EQ(startErrorReporting(QStringLiteral("https://nokey.example/1"), transport), nullptr);
    EXPECT_TRUE(errorReportingObservers(nullptr).empty());
    ASSERT_NE(startErrorReporting(endpoint, transport), nullptr);
    EXPECT_EQ(errorReportingObservers(startErrorReporting(endpoint, transport)).size(), 1u);
}

TEST(NavigationReportingTest, NamedRoutesBecomeBreadcrumbsBothWaysAndUnnamedOnesAreLeftOut)
{
    const auto reporter = startErrorReporting(endpoint, std::make_shared<FakeTransport>());
    // Stops the test here on null, because the breadcrumb checks dereference the reporter.
    ASSERT_NE(reporter, nullptr);
    ErrorReportingNavigationObserver observer(reporter);
    const Page today = namedPage(QStringLiteral("/tasks/today"));
    const Page task = namedPage(QStringLiteral("/tasks/:id"));
    const Page shell = namedPage(std::nullopt);

    observer.didPush(task, &today);
    observer.didPush(shell, &task); // a dialog or the not-found page
    // The page left comes first and the page revealed second, so this breadcrumb runs from
    // /tasks/:id to /tasks/today, the reverse of the first.
    observer.didPop(task, &today);

    ASSERT_EQ(reporter->breadcrumbs().size(), 2u);
    EXPECT_EQ(reporter->breadcrumbs()[0].data.value("to", ""), "/tasks/:id");
    EXPECT_EQ(reporter->breadcrumbs()[0].data.value("from", ""), "/tasks/today");
    EXPECT_EQ(reporter->breadcrumbs()[1].data.value("to", ""), "/tasks/today");
    EXPECT_EQ(reporter->breadcrumbs()[1].data.value("from", ""), "/tasks/:id");
}

} // namespace
} // namespace quellory
