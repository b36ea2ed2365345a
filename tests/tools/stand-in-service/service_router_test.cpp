#include "tools/stand-in-service/service_router.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using nlohmann::ordered_json;

ServiceRequest makeRequest(const char *method, const char *path, QByteArray body = {})
{
    ServiceRequest request;
    request.method = QString::fromLatin1(method);
    request.path = QString::fromLatin1(path);
    request.body = std::move(body);
    return request;
}

ordered_json bodyOf(const ServiceResponse &response)
{
    return ordered_json::parse(response.body.toStdString());
}

class ServiceRouterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registered before the literal route on purpose: specificity, not order, decides.
        router.add(QStringLiteral("GET"), QStringLiteral("/items/:id"), [](const ServiceRequest &r) {
            return ServiceResponse::json({{"id", r.params.value(QStringLiteral("id")).toStdString()}});
        });
        router.add(QStringLiteral("GET"), QStringLiteral("/items/today"), [](const ServiceRequest &) {
            return ServiceResponse::json({{"today", true}});
        });
        router.add(QStringLiteral("post"), QStringLiteral("/items"), [](const ServiceRequest &r) {
            return ServiceResponse::json({{"echo", r.json()}}, 201);
        });
        router.add(QStringLiteral("DELETE"), QStringLiteral("/items/:id"),
                   [](const ServiceRequest &r) -> ServiceResponse {
                       if (r.params.value(QStringLiteral("id")) == QStringLiteral("locked"))
                           throw ServiceError(409, QStringLiteral("item is locked"));
                       throw std::runtime_error("storage broke");
                   });
    }
    ServiceRouter router;
};

TEST_F(ServiceRouterTest, DispatchesByMethodAndPattern)
{
    struct Case {
        const char *method;
        const char *path;
        QByteArray body;
        int status;
        ordered_json expected;
    };
    const Case cases[] = {
        {"GET", "/items/42", {}, 200, {{"id", "42"}}},
        {"GET", "/items/a%20b%2Fc", {}, 200, {{"id", "a b/c"}}},
        {"GET", "/items/today", {}, 200, {{"today", true}}},
        {"GET", "/items/42/", {}, 200, {{"id", "42"}}},
        {"POST", "/items", R"({"b":1,"a":2})", 201, ordered_json::parse(R"({"echo":{"b":1,"a":2}})")},
        {"POST", "/items", "{not json", 400, {{"error", "invalid JSON body"}}},
        {"DELETE", "/items/locked", {}, 409, {{"error", "item is locked"}}},
        {"DELETE", "/items/7", {}, 500, {{"error", "storage broke"}}},
        {"PUT", "/items/7", {}, 405, {{"error", "method not allowed"}}},
        {"GET", "/items/7/parts", {}, 404, {{"error", "not found"}}},
        {"GET", "/", {}, 404, {{"error", "not found"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        const ServiceResponse response = router.dispatch(makeRequest(c.method, c.path, c.body));
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.contentType, QByteArray("application/json"));
        EXPECT_EQ(bodyOf(response).dump(), c.expected.dump()); // key order matters
    }
}

TEST_F(ServiceRouterTest, RefusesDuplicateAndMalformedPatterns)
{
    const auto handler = [](const ServiceRequest &) { return ServiceResponse::noContent(); };
    EXPECT_THROW(router.add(QStringLiteral("GET"), QStringLiteral("/items/:id"), handler),
                 std::invalid_argument);
    EXPECT_THROW(router.add(QStringLiteral("get"), QStringLiteral("/items/today/"), handler),
                 std::invalid_argument);
    EXPECT_THROW(router.add(QStringLiteral("GET"), QStringLiteral("items"), handler), std::invalid_argument);
    EXPECT_NO_THROW(router.add(QStringLiteral("PUT"), QStringLiteral("/items/:id"), handler));
}

TEST(ServiceRequestTest, HeadersAreFoundWhateverTheirCase)
{
    ServiceRequest request;
    request.headers = {{"Content-Type", "application/json"}, {"X-Trace", "1"}, {"x-trace", "2"}};
    EXPECT_EQ(request.header("content-type"), QByteArray("application/json"));
    EXPECT_EQ(request.header("X-TRACE"), QByteArray("1"));
    EXPECT_TRUE(request.header("Authorization").isEmpty());
}

} // namespace
} // namespace quellory
