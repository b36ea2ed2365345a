#include "platform/http/http_error.h"
#include "platform/http/request_options.h"
#include "platform/http/response.h"

#include <gtest/gtest.h>

using namespace quellory;
using Json = nlohmann::ordered_json;

namespace {

TEST(RequestOptionsTest, urlJoinsBasePathAndEncodedQuery)
{
    struct Case {
        const char *base;
        const char *path;
        QueryParameters query;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {"https://api.test/v1", "tasks", {}, "https://api.test/v1/tasks"},
        {"https://api.test/v1/", "/tasks", {}, "https://api.test/v1/tasks"},
        {"https://api.test/v1", "", {}, "https://api.test/v1"},
        {"https://api.test/v1", "https://other.test/x", {}, "https://other.test/x"},
        {"https://api.test",
         "search",
         {{"q", "a+b&c=d é"}, {"tag", "x"}, {"tag", "y"}},
         "https://api.test/search?q=a%2Bb%26c%3Dd%20%C3%A9&tag=x&tag=y"},
        {"https://api.test", "list?page=2", {{"size", "10"}}, "https://api.test/list?page=2&size=10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        RequestOptions options;
        options.baseUrl = QString::fromUtf8(c.base);
        options.path = QString::fromUtf8(c.path);
        options.query = c.query;
        EXPECT_EQ(options.url().toEncoded(), QByteArray(c.expected));
    }
}

TEST(RequestOptionsTest, pathThatCouldEscapeTheBaseIsRefused)
{
    for (const QString &segment : {QStringLiteral(".."), QStringLiteral(".")}) {
        RequestOptions options;
        options.baseUrl = QStringLiteral("https://api.test/v1/notes");
        // Encoded or not: QUrl turns %2E back into '.', so the URL itself is refused.
        for (const QString &path :
             {segment + QStringLiteral("/admin"), encodePathSegment(segment) + "/admin"}) {
            SCOPED_TRACE(path.toStdString());
            options.path = path;
            EXPECT_THROW(options.url(), HttpError);
        }
    }
}

TEST(RequestOptionsTest, encodePathSegmentKeepsTheSegmentOneSegment)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"plain-id_1.txt~", "plain-id_1.txt~"},
        {"a/b", "a%2Fb"},
        {"what?x=1", "what%3Fx%3D1"},
        {"tag#1", "tag%231"},
        {"50%", "50%25"},
        {"two words", "two%20words"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"é", "%C3%A9"},
    };
    for (const auto &[segment, expected] : cases)
        EXPECT_EQ(encodePathSegment(segment), expected) << segment.toStdString();

    RequestOptions options;
    options.baseUrl = QStringLiteral("https://api.test/v1");
    options.path = QStringLiteral("notes/") + encodePathSegment(QStringLiteral("a/../b?c#d"));
    EXPECT_EQ(options.url().path(QUrl::FullyEncoded), QStringLiteral("/v1/notes/a%2F..%2Fb%3Fc%23d"));
}

TEST(HttpHeadersTest, lookupIgnoresCaseAndSetKeepsThePosition)
{
    HttpHeaders headers{{"Accept", "a"}, {"X-Trace", "1"}, {"x-trace", "2"}, {"Authorization", "b"}};
    EXPECT_EQ(headers.value("ACCEPT"), QStringLiteral("a"));
    EXPECT_EQ(headers.values("X-TRACE"), (QStringList{"1", "2"}));
    headers.set("X-Trace", "3");
    const std::vector<HttpHeaders::Entry> expected = {
        {"Accept", "a"}, {"X-Trace", "3"}, {"Authorization", "b"}};
    EXPECT_EQ(headers.entries(), expected);
    headers.remove("authorization");
    EXPECT_FALSE(headers.contains("Authorization"));
    EXPECT_FALSE(headers.value("Missing").has_value());

    QueryParameters query{{"Tag", "x"}};
    EXPECT_FALSE(query.contains("tag"));
}

TEST(RequestExtrasTest, typedGettersReadAbsentOrMistypedKeysAsNone)
{
    RequestExtras extras;
    extras.set("skipRetry", true);
    extras.set("retryCount", 2);
    extras.set("ratio", 0.5);
    extras.set("label", "queued");
    extras.set("queuedRow", Json{{"id", 1}, {"op", "create"}});

    EXPECT_TRUE(extras.flag("skipRetry"));
    EXPECT_FALSE(extras.flag("missing"));
    EXPECT_FALSE(extras.flag("retryCount"));
    EXPECT_EQ(extras.integer("retryCount"), 2);
    EXPECT_FALSE(extras.integer("ratio").has_value());
    EXPECT_EQ(extras.number("retryCount"), 2.0);
    EXPECT_EQ(extras.number("ratio"), 0.5);
    EXPECT_EQ(extras.text("label"), QStringLiteral("queued"));
    EXPECT_EQ(extras.json("queuedRow")->dump(), R"({"id":1,"op":"create"})");
    EXPECT_FALSE(extras.json("label").has_value());

    RequestOptions options;
    options.extras = extras;
    EXPECT_EQ(options.copyForResend().extras, extras);
}

TEST(ResponseDecodingTest, jsonKeepsKeyOrderAndNumberKinds)
{
    Response response;
    response.statusCode = 200;
    decodeResponseBody(response, R"({"z":40,"a":40.0,"m":[1,2.5]})", ResponseType::json);
    EXPECT_EQ(response.json().dump(), R"({"z":40,"a":40.0,"m":[1,2.5]})");
    EXPECT_TRUE(response.json()["z"].is_number_integer());
    EXPECT_TRUE(response.json()["a"].is_number_float());

    decodeResponseBody(response, "", ResponseType::json);
    EXPECT_TRUE(std::holds_alternative<Json>(response.data));
    EXPECT_TRUE(response.json().is_null());

    decodeResponseBody(response, "raw", ResponseType::bytes);
    EXPECT_EQ(std::get<QByteArray>(response.data), QByteArray("raw"));
    decodeResponseBody(response, "h\xC3\xA9", ResponseType::plain);
    EXPECT_EQ(std::get<QString>(response.data), QStringLiteral("hé"));
}

TEST(ResponseDecodingTest, undecodableJsonFailsOnlyForSuccessfulAnswers)
{
    Response ok;
    ok.statusCode = 200;
    try {
        decodeResponseBody(ok, "<html>", ResponseType::json);
        FAIL() << "no failure for an undecodable body";
    } catch (const HttpError &error) {
        EXPECT_EQ(error.kind(), HttpErrorKind::badResponse);
        ASSERT_TRUE(error.response());
        EXPECT_EQ(error.response()->text(), QStringLiteral("<html>"));
    }

    Response failed;
    failed.statusCode = 502;
    decodeResponseBody(failed, "<html>", ResponseType::json);
    EXPECT_EQ(failed.text(), QStringLiteral("<html>"));
}

// A body its caller reads itself stays bytes on success, undecoded even when it is no JSON; a failed
// answer's body is decoded as JSON, so that its error reads as any other's.
TEST(ResponseDecodingTest, jsonTextKeepsASuccessfulBodyAndDecodesAFailedOne)
{
    Response ok;
    ok.statusCode = 200;
    decodeResponseBody(ok, R"({"a":1.0})", ResponseType::jsonText);
    EXPECT_EQ(std::get<QByteArray>(ok.data), QByteArray(R"({"a":1.0})"));
    decodeResponseBody(ok, "<html>", ResponseType::jsonText);
    EXPECT_EQ(std::get<QByteArray>(ok.data), QByteArray("<html>"));

    Response failed;
    failed.statusCode = 409;
    decodeResponseBody(failed, R"({"error":"conflict"})", ResponseType::jsonText);
    EXPECT_EQ(failed.json()["error"], "conflict");
    decodeResponseBody(failed, "<html>", ResponseType::jsonText);
    EXPECT_EQ(failed.text(), QStringLiteral("<html>"));
}

TEST(HttpErrorTest, fromExceptionKeepsOrWrapsTheFailure)
{
    RequestOptions request;
    request.path = "/x";
    const auto wrap = [&](auto exception) {
        return HttpError::fromException(std::make_exception_ptr(exception), request);
    };

    EXPECT_EQ(wrap(HttpError(HttpErrorKind::sendTimeout, "slow")).kind(), HttpErrorKind::sendTimeout);
    EXPECT_EQ(wrap(OperationCancelled()).kind(), HttpErrorKind::cancelled);
    const HttpError other = wrap(std::runtime_error("disk full"));
    EXPECT_EQ(other.kind(), HttpErrorKind::other);
    EXPECT_EQ(other.message(), QStringLiteral("disk full"));
    EXPECT_TRUE(other.inner());
    EXPECT_EQ(other.request().path, QStringLiteral("/x"));
    EXPECT_STREQ(other.what(), "HttpError [unknown]: disk full");
}

} // namespace
