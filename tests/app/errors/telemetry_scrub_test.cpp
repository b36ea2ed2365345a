/*
 * Feeds fixed texts and maps to the scrubbing functions and compares the results exactly. Routes,
 * operation names, data maps and free messages each have their own function with its own idea of
 * where a URL may stand, so similar inputs can give different results in different tests. Each
 * function except the map one returns a new text; scrubTelemetryData edits through its pointer.
 */
#include "app/errors/telemetry_scrub.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

const QString upperId = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
const QString lowerId = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");

struct TextCase {
    QString input;
    QString expected;
};

TEST(TelemetryScrub, NormalizesRoutes)
{
    // An id turns into :id only when it fills a whole segment, so x- before it or x after it keeps
    // it as it is. The cut falls at whichever of ? and # comes first: /a/b#frag?x=1 and
    // /a/b?x=1#frag both give /a/b.
    const TextCase cases[] = {
        {"/tasks/" + upperId + "/edit?x=1", "/tasks/:id/edit"},
        {"/notes/abc#section", "/notes/abc"},
        {"/a/b#frag?x=1", "/a/b"},
        {"/a/b?x=1#frag", "/a/b"},
        {"/notes/x-" + lowerId, "/notes/x-" + lowerId},
        {"/notes/" + lowerId + "x", "/notes/" + lowerId + "x"},
        {lowerId + "/edit", ":id/edit"},
        {"/a/" + lowerId + "/" + upperId, "/a/:id/:id"},
        {"https://host/tasks/" + lowerId + "?token=s", "https://host/tasks/:id"},
        {"/plain/path", "/plain/path"},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(normalizeRouteForTelemetry(input), expected) << input.toStdString();
}

TEST(TelemetryScrub, NormalizesOperationTexts)
{
    // A known method must stand at the very start: get becomes GET, while FETCH or a leading space
    // leaves the text unchanged, query included.
    const TextCase cases[] = {
        {"GET /notes/" + lowerId + "?draft=1", "GET /notes/:id"},
        {"get /x", "GET /x"},
        {"post https://h/tasks/" + lowerId + "/complete", "POST https://h/tasks/:id/complete"},
        {"Sync failed", "Sync failed"},
        {"FETCH /x?y=1", "FETCH /x?y=1"},
        {" GET /x?y=1", " GET /x?y=1"},
        {"/notes/abc#section", "/notes/abc"},
        {"see https://h/p?q=1", "see https://h/p"},
        {"https://h/p?q=1", "https://h/p"},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(normalizeOperationText(input), expected) << input.toStdString();
    EXPECT_EQ(normalizeOperationText(std::nullopt), std::nullopt);
}

TEST(TelemetryScrub, ScrubsDataMaps)
{
    // Keys that hold just a query or fragment are removed. URL keys are normalised when their
    // value is a string, so the number 42 stays, and the key other keeps its query.
    Json data = {{"http.query", "a=1"},
                 {"http.fragment", "f"},
                 {"url.query", "a"},
                 {"url.fragment", "f"},
                 {"query_string", "q"},
                 {"request.query_string", "q"},
                 {"url", "/t/" + lowerId.toStdString() + "?s=1"},
                 {"http.url", "https://h/x#f"},
                 {"url.full", 42},
                 {"other", "/keep?this=1"}};
    scrubTelemetryData(&data);
    const Json expected = {
        {"url", "/t/:id"}, {"http.url", "https://h/x"}, {"url.full", 42}, {"other", "/keep?this=1"}};
    EXPECT_EQ(data, expected);

    Json notAMap = Json::array({"/x?y=1"});
    scrubTelemetryData(&notAMap);
    EXPECT_EQ(notAMap, Json::array({"/x?y=1"}));
    scrubTelemetryData(nullptr);
}

TEST(TelemetryScrub, ScrubsUrlsInsideMessages)
{
    // In messages a segment of digits becomes :id too, while v2 and the port 8443 stay. Closing
    // brackets, quotes and commas are not part of the URL, and 3/4 is left alone because it does
    // not begin with a slash.
    const TextCase cases[] = {
        {"GET https://x/tasks/123?token=abc#frag failed", "GET https://x/tasks/:id failed"},
        {"Request to /notes/" + lowerId + "#h timed out.", "Request to /notes/:id timed out."},
        {"Failed (https://h:8443/api/v2/items/77?key=secret).", "Failed (https://h:8443/api/v2/items/:id)."},
        {"Bad answer from \"https://h/p/1?a=b\", giving up",
         "Bad answer from \"https://h/p/:id\", giving up"},
        {"path /a/b and /c/9, done", "path /a/b and /c/:id, done"},
        {"and/or 3/4 stays", "and/or 3/4 stays"},
        {"no urls here", "no urls here"},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(scrubMessageText(input), expected) << input.toStdString();
}

} // namespace
} // namespace quellory
