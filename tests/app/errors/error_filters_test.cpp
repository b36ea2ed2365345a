/*
 * Checks what is dropped and what is cut out of error reports. Error events, breadcrumbs and
 * transactions go through filters that return a scrubbed copy, or nothing when the item is to be
 * dropped; standalone spans are scrubbed in place instead. In URLs and paths the query and
 * fragment are removed and ids are replaced by :id. Several tests walk through a table whose row
 * name is printed when a check fails.
 */
#include "app/errors/error_filters.h"

#include "core/api/api_error.h"
#include "platform/http/http_error.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// A UUID used as an id within paths; it has to end up as :id, just as plain numbers such as 123
// do.
const std::string lowerId = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

ApiError apiError(std::optional<int> status, const QString &message)
{
    ApiError error(message);
    error.statusCode = status;
    return error;
}

// Carries the outbox hand-off twice, in its text and as the inner exception, so a passing case
// does not tell which of the two the filter went by.
HttpError queuedHandOff()
{
    HttpError error(HttpErrorKind::unknown, QStringLiteral("OFFLINE_QUEUED: Operation queued for sync."));
    error.setInner(std::make_exception_ptr(OfflineQueuedFailure()));
    return error;
}

// Leaves all but the error at its default, so the verdict depends on the error alone.
ReportEvent eventFor(std::exception_ptr error)
{
    ReportEvent event;
    event.error = std::move(error);
    return event;
}

TEST(ErrorFilters, DropsOnlyUnreportedFailures)
{
    struct Case {
        const char *name;
        std::exception_ptr error;
        bool reported;
    };
    // Neighbouring rows show where the line runs. A 409 is dropped and a 500 is reported, unless
    // its message is OFFLINE_QUEUED. The closed-socket text drops a connection error but not an
    // API error with status 502. A CapturedFailure is judged by the failure inside it: around a
    // 409 it is dropped, around a runtime error it is reported. An event without an error passes.
    const Case cases[] = {
        {"conflict", std::make_exception_ptr(apiError(409, "Changed elsewhere")), false},
        {"queued write", std::make_exception_ptr(apiError(500, "OFFLINE_QUEUED")), false},
        {"server error", std::make_exception_ptr(apiError(500, "Boom")), true},
        {"no status", std::make_exception_ptr(apiError(std::nullopt, "Could not reach the server.")), true},
        {"raw outbox hand-off", std::make_exception_ptr(OfflineQueuedFailure()), false},
        {"outbox hand-off inside http", std::make_exception_ptr(queuedHandOff()), false},
        {"closed socket mid-text",
         std::make_exception_ptr(HttpError(HttpErrorKind::connectionError,
                                           "SocketException: Reading from a closed socket (fd 12)")),
         false},
        {"other socket failure",
         std::make_exception_ptr(HttpError(HttpErrorKind::connectionError, "Connection refused")), true},
        {"closed-socket text on an api error",
         std::make_exception_ptr(apiError(502, "Reading from a closed socket")), true},
        {"wrapped conflict",
         std::make_exception_ptr(CapturedFailure(std::make_exception_ptr(apiError(409, "x")), "sync")),
         false},
        {"wrapped runtime error",
         std::make_exception_ptr(CapturedFailure(std::make_exception_ptr(std::runtime_error("x")), "sync")),
         true},
        {"no error", nullptr, true},
    };
    for (const auto &[name, error, reported] : cases)
        EXPECT_EQ(filterErrorEvent(eventFor(error)).has_value(), reported) << name;
}

ReportBreadcrumb breadcrumb(QString type, QString category, Json data, std::optional<QString> message = {})
{
    ReportBreadcrumb crumb;
    crumb.type = std::move(type);
    crumb.category = std::move(category);
    crumb.data = std::move(data);
    crumb.message = std::move(message);
    return crumb;
}

TEST(ErrorFilters, ReducesInteractionBreadcrumbsToElementKinds)
{
    struct Case {
        const char *name;
        ReportBreadcrumb input;
        Json expectedData;
    };
    // The middle entry has no element and must vanish; the first must lose its label, which can
    // hold the user's own words.
    const Json path = Json::array({{{"element", "TextButton"}, {"label", "Delete my task"}},
                                   {{"label", "no element"}},
                                   {{"element", "ListTile"}}});
    // Type "user" is enough to be treated as an interaction, and so is category "ui.tap" with
    // another type. In the second row neither path entry has a text as its element, so the path
    // key is left out rather than kept as an empty list. In the third the view class is a number
    // and the path a text, and both go.
    const Case cases[] = {
        {"user type",
         breadcrumb("user", "click", {{"view.class", "Button"}, {"path", path}, {"label", "Secret"}},
                    "Delete"),
         {{"view.class", "Button"},
          {"path", Json::array({{{"element", "TextButton"}}, {{"element", "ListTile"}}})}}},
        {"ui category, no usable element",
         breadcrumb("default", "ui.tap",
                    {{"view.class", "Row"}, {"path", Json::array({{{"element", 3}}, "x"})}}),
         {{"view.class", "Row"}}},
        {"view class not a text", breadcrumb("user", "c", {{"view.class", 5}, {"path", "x"}}),
         Json::object()},
    };
    for (const auto &[name, input, expectedData] : cases) {
        const auto kept = filterBreadcrumb(input);
        // Stops the test when nothing came back, as the checks below dereference kept.
        ASSERT_TRUE(kept) << name;
        EXPECT_EQ(kept->data, expectedData) << name;
        // Only the first row sets a message, so it is the one that shows the removal.
        EXPECT_FALSE(kept->message) << name;
    }
}

TEST(ErrorFilters, BreadcrumbFilterDropsConsoleAndScrubsTheRest)
{
    // An absent breadcrumb stays absent; the filter must not make one up.
    EXPECT_FALSE(filterBreadcrumb(std::nullopt));
    EXPECT_FALSE(filterBreadcrumb(breadcrumb("default", "console", Json::object(), "log line")));

    // The http.query entry disappears as a whole, while url keeps its key and loses only the
    // query. In the message the address is cleaned in the middle of a sentence, leaving the words
    // around it.
    const auto http = filterBreadcrumb(breadcrumb(
        "http", "http", {{"url", "https://h/tasks/" + lowerId + "?token=t"}, {"http.query", "token=t"}},
        "GET https://h/tasks/12?token=t failed"));
    ASSERT_TRUE(http);
    EXPECT_EQ(http->data, Json({{"url", "https://h/tasks/:id"}}));
    EXPECT_EQ(http->message, QStringLiteral("GET https://h/tasks/:id failed"));
}

TEST(ErrorFilters, ScrubsEveryPartOfAReportedEvent)
{
    ReportEvent event = eventFor(std::make_exception_ptr(std::runtime_error("boom")));
    // The parts filled in from here on carry marker words such as draft, token and secret in
    // places that must be cut; the loop at the end searches for them.
    event.request = ReportRequest{QString::fromStdString("https://h/notes/" + lowerId + "?draft=1#top"),
                                  QStringLiteral("draft=1"), QStringLiteral("top")};
    // The method is in lower case here and must come back as GET.
    event.transaction = QString::fromStdString("get /notes/" + lowerId + "?x=1");
    event.trace = ReportTrace{QStringLiteral("http.client"),
                              QStringLiteral("POST /a/b?c=d"),
                              {{"url.query", "c=d"}, {"url", "/a/b?c=d"}}};
    event.exceptions = {
        {QStringLiteral("HttpError"), QStringLiteral("GET https://x/tasks/123?token=abc#frag failed")}};
    event.message = QStringLiteral("while opening /notes/42?share=secret");
    event.breadcrumbs = {breadcrumb("default", "console", Json::object(), "print"),
                         breadcrumb("user", "ui.click", {{"view.class", "Card"}}, "Card text"),
                         breadcrumb("navigation", "navigation", {{"url", "/x?y=1"}})};

    const auto kept = filterErrorEvent(event);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->request->url, QStringLiteral("https://h/notes/:id"));
    EXPECT_FALSE(kept->request->queryString);
    EXPECT_FALSE(kept->request->fragment);
    EXPECT_EQ(kept->transaction, QStringLiteral("GET /notes/:id"));
    EXPECT_EQ(kept->trace->description, QStringLiteral("POST /a/b"));
    EXPECT_EQ(kept->trace->data, Json({{"url", "/a/b"}}));
    EXPECT_EQ(kept->exceptions.front().value, QStringLiteral("GET https://x/tasks/:id failed"));
    EXPECT_EQ(kept->message, QStringLiteral("while opening /notes/:id"));
    // Three went in. The console one is dropped and the others move up, so index 0 is the click
    // and index 1 the navigation.
    ASSERT_EQ(kept->breadcrumbs.size(), 2u);
    EXPECT_FALSE(kept->breadcrumbs[0].message);
    EXPECT_EQ(kept->breadcrumbs[1].data, Json({{"url", "/x"}}));

    // Searching the serialized event also finds a leftover in a field that the checks above do not
    // compare.
    const std::string sent = toJson(*kept).dump();
    for (const char *secret : {"token", "abc", "frag", "draft", "secret", "Card text", "print"})
        EXPECT_EQ(sent.find(secret), std::string::npos) << secret;
}

TEST(ErrorFilters, TransactionsDropClicksAndScrubHttpSpans)
{
    ReportEvent click;
    // The operation alone marks a click; there is no description to go by.
    click.trace = ReportTrace{QString::fromLatin1(clickOperation), std::nullopt, Json::object()};
    EXPECT_FALSE(filterTransaction(click));

    ReportEvent transaction;
    transaction.trace = ReportTrace{QStringLiteral("navigation"), std::nullopt, Json::object()};
    // The last two spans have the same operation and similar text. Only the third also has a URL
    // in its data, and so only its description is scrubbed, while the second keeps ?x=1. The first
    // has no data, but its http.client operation is enough.
    transaction.spans = {
        {QStringLiteral("http.client"), QString::fromStdString("POST /tasks/" + lowerId + "/complete"),
         Json::object()},
        {QStringLiteral("db"), QStringLiteral("GET /not/http?x=1"), Json::object()},
        {QStringLiteral("db"), QStringLiteral("GET /via/url?x=1"), {{"http.url", "/via/url?x=1"}}},
    };
    const auto kept = filterTransaction(transaction);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->spans[0].description, QStringLiteral("POST /tasks/:id/complete"));
    EXPECT_EQ(kept->spans[1].description, QStringLiteral("GET /not/http?x=1"));
    EXPECT_EQ(kept->spans[2].description, QStringLiteral("GET /via/url"));
    EXPECT_EQ(kept->spans[2].data, Json({{"http.url", "/via/url"}}));
}

TEST(ErrorFilters, ScrubsStandaloneSpans)
{
    struct Case {
        const char *name;
        StandaloneSpan input;
        QString expectedName;
        Json expectedAttributes;
    };
    // url.query is removed with its key, while url.full keeps its key and loses the query. The
    // name of a click span quotes what was clicked, here a task title, so it is replaced by the
    // operation. A span with neither passes unchanged.
    const Case cases[] = {
        {"query attribute",
         {QStringLiteral("GET /a?b=1"), {{"url.query", "b=1"}, {"url.full", "/a?b=1"}}},
         QStringLiteral("GET /a"),
         {{"url.full", "/a"}}},
        {"click",
         {QStringLiteral("click on 'Delete Groceries'"), {{"span.op", "ui.action.click"}}},
         QStringLiteral("ui.action.click"),
         {{"span.op", "ui.action.click"}}},
        {"plain", {QStringLiteral("Sync run"), {{"count", 3}}}, QStringLiteral("Sync run"), {{"count", 3}}},
    };
    // Takes each row by value, because scrubSpanData changes its argument and the table is const.
    for (auto [name, input, expectedName, expectedAttributes] : cases) {
        scrubSpanData(input);
        EXPECT_EQ(input.name, expectedName) << name;
        EXPECT_EQ(input.attributes, expectedAttributes) << name;
    }
}

} // namespace
} // namespace quellory
