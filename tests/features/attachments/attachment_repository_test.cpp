// The repository's requests and how it reads the answers, over a scripted transport.
#include "features/attachments/public/attachment_repository.h"
#include "features/attachments/public/attachment_upload.h"

#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::runToEnd;

// Each test gets its own transport: answers are scripted on it, the repository is called through a
// real HttpClient, and the request that went out is read back from the same transport. The
// transport is declared above the repository because members are built in declaration order and
// the repository's initializer passes it on.
struct AttachmentRepositoryTest : ::testing::Test {
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    AttachmentRepository repository{
        std::make_shared<HttpClient>(transport, BaseOptions{QStringLiteral("https://svc.test"), {}})};
};

// A complete record, used whole or with one key erased to make it unreadable. Only the id and the
// path built from it vary: row("b") has "/attachments/b/download". The std::string is needed
// there, since two plain C strings cannot be joined with +.
Json row(const char *id)
{
    return Json{{"id", id}, {"filename", "f"}, {"original_filename", "f.txt"}, {"mime_type", "text/plain"},
                {"size_bytes", 3}, {"created_at", "2026-03-01T10:00:00.000Z"},
                {"download_url", std::string("/attachments/") + id + "/download"}};
}

TEST_F(AttachmentRepositoryTest, LimitsAreNullWhenTheServiceOffersNoneAndOtherFailuresPassOn)
{
    // These three statuses are read as "no limits here", so the call ends normally with an empty
    // optional.
    for (int status : {400, 404, 405}) {
        transport->once(HttpMethod::get, QStringLiteral("/attachments/limits"), FakeTransport::Answer::empty(status));
        EXPECT_FALSE(runToEnd(repository.fetchLimits()).has_value()) << status;
    }
    // A 500 must not look like a service without limits, so it has to leave the call as an
    // exception.
    transport->once(HttpMethod::get, QStringLiteral("/attachments/limits"), FakeTransport::Answer::empty(500));
    EXPECT_THROW(runToEnd(repository.fetchLimits()), std::exception);
}

TEST_F(AttachmentRepositoryTest, AListWithOneUnreadableRecordFailsWhole)
{
    // The good record "a" stands before this one in the answer, so a repository that returned what
    // it had read so far would be caught.
    Json broken = row("b");
    broken.erase("download_url");
    // The id "t 1" is scripted as "t%201": the answer is found only if the repository
    // percent-encodes the id in the path.
    transport->on(HttpMethod::get, QStringLiteral("/attachments/entity/task/t%201"),
                  FakeTransport::Answer::json(Json::array({row("a"), broken})));
    EXPECT_THROW(runToEnd(repository.listForEntity(QStringLiteral("task"), QStringLiteral("t 1"))), std::exception);
    // The same two ids with nothing erased now read well, which pins the failure above on the
    // missing download_url.
    transport->on(HttpMethod::get, QStringLiteral("/attachments/entity/task/t%201"),
                  FakeTransport::Answer::json(Json::array({row("a"), row("b")})));
    const auto list = runToEnd(repository.listForEntity(QStringLiteral("task"), QStringLiteral("t 1")));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].id, QStringLiteral("b"));
}

TEST_F(AttachmentRepositoryTest, AnUploadSendsTheFileAndOnlyTheEntityPartsGiven)
{
    transport->on(HttpMethod::post, QStringLiteral("/attachments"), FakeTransport::Answer::json(row("u"), 201));
    // No content type is given here, so the repository has to find one from the name "notes.txt".
    const PreparedUpload file{QByteArray("abc"), QStringLiteral("notes.txt"), std::nullopt};
    EXPECT_EQ(runToEnd(repository.upload(std::nullopt, std::nullopt, file)).id, QStringLiteral("u"));
    // get_if gives null when the body is not a multipart form, hence the ASSERT before the first
    // use. The pointer looks into the transport's last request, so it is read out before the next
    // upload is made.
    const auto *alone = std::get_if<MultipartForm>(&transport->lastRequest().body);
    ASSERT_TRUE(alone);
    ASSERT_EQ(alone->files().size(), 1u);
    // Without an entity the two parts are left out altogether, not sent with empty values.
    EXPECT_TRUE(alone->fields().empty());
    EXPECT_EQ(alone->files()[0].fieldName, QStringLiteral("file"));
    EXPECT_EQ(alone->files()[0].contentType, QStringLiteral("text/plain")) << "taken from the extension";
    // Uploads carry a send timeout of their own, two minutes.
    EXPECT_EQ(transport->lastRequest().sendTimeout, std::chrono::milliseconds(120000));

    // The entity's id comes first in the call and its type second, while the form holds the type
    // first: ("n1", "note") becomes entity_type=note, then entity_id=n1. The given image/png also
    // has to win over the extension of "x.bin".
    runToEnd(repository.upload(QStringLiteral("n1"), QStringLiteral("note"),
                               PreparedUpload{QByteArray("x"), QStringLiteral("x.bin"), QStringLiteral("image/png")}));
    const auto *tied = std::get_if<MultipartForm>(&transport->lastRequest().body);
    ASSERT_TRUE(tied);
    ASSERT_EQ(tied->fields().size(), 2u);
    EXPECT_EQ(tied->fields()[0].name, QStringLiteral("entity_type"));
    EXPECT_EQ(tied->fields()[0].value, QStringLiteral("note"));
    EXPECT_EQ(tied->fields()[1].name, QStringLiteral("entity_id"));
    EXPECT_EQ(tied->files()[0].contentType, QStringLiteral("image/png"));

    // Counted before the bad call, so the check below holds however many uploads came earlier in
    // the test.
    const std::size_t sent = transport->requests().size();
    // The type is checked before the request is made: the error is a std::invalid_argument, and
    // the transport sees nothing.
    EXPECT_THROW(runToEnd(repository.upload(std::nullopt, std::nullopt,
                                            PreparedUpload{QByteArray("x"), QStringLiteral("x"), QStringLiteral("not a type")})),
                 std::invalid_argument);
    EXPECT_EQ(transport->requests().size(), sent) << "nothing is sent for a type that does not parse";
}

// The controller turns the transport's send reports into fractions of the upload, so the panel's
// bar moves instead of spinning.
TEST_F(AttachmentRepositoryTest, AnUploadReportsTheFractionSent)
{
    transport->on(HttpMethod::post, QStringLiteral("/attachments"),
                  FakeTransport::Answer::json(row("u"), 201));
    // The controller gets a repository and client of its own over the fixture's transport, so the
    // answer scripted above serves it. The empty braces leave it without a reload callback.
    const AttachmentController controller(
        std::make_shared<AttachmentRepository>(
            std::make_shared<HttpClient>(transport, BaseOptions{QStringLiteral("https://svc.test"), {}})),
        {});
    std::vector<std::optional<double>> fractions;
    // The callback writes to a local vector by reference, which holds because runToEnd finishes
    // the upload before the vector goes.
    runToEnd(controller.upload({QByteArray(1000, 'x'), QStringLiteral("notes.txt"), std::nullopt},
                               std::nullopt, std::nullopt,
                               [&](std::optional<double> fraction) { fractions.push_back(fraction); }));
    // Two reports are expected, one about halfway and one at the end; the ASSERT guards the
    // indexing below.
    ASSERT_EQ(fractions.size(), 2u);
    // A report without a fraction becomes -1 here and fails the check. The margin allows for a
    // halfway point that is not exactly half of the body.
    EXPECT_NEAR(fractions[0].value_or(-1), 0.5, 0.01);
    EXPECT_EQ(fractions[1], 1.0);
}

} // namespace
} // namespace quellory
