// A kept upload's row and copy from the moment the file is kept until the service has it, refused
// it, or its copy is found gone at a restart, over a scripted transport and rows held in memory.
#include "features/attachments/public/pending_uploads.h"

#include "core/api/api_error.h"
#include "features/attachments/public/attachment_repository.h"
#include "features/attachments/public/attachment_upload.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::runToEnd;

// The rows are taken by value, so they live in the coroutine's own frame and do not depend on the
// caller's vector while the task is awaited.
QCoro::Task<std::vector<Json>> readStored(std::vector<Json> rows)
{
    co_return rows;
}

// The change to the map is made before this is called; the task only gives the caller something to
// await.
QCoro::Task<> storeNothing()
{
    co_return;
}

// Rows as the store holds them; a second PendingUploads over the same rows is the app after a restart.
struct MemoryRows {
    // Keyed by the upload's id, so putting a row under an id already present replaces it.
    std::map<QString, Json> rows;
    QString folder;

    // The functions capture `this`, so all views work on the same map. That makes a second
    // PendingUploads see what the first left, and it means this object must stay in place for as
    // long as one of them is in use.
    PendingUploadRows view()
    {
        PendingUploadRows view;
        view.readAll = [this] {
            // Only the rows are handed out, without their map keys, so a row has to carry its own
            // id to be read back.
            std::vector<Json> all;
            for (const auto &[id, row] : rows)
                all.push_back(row);
            return readStored(std::move(all));
        };
        // The row is in the map as soon as this is called, not only once the returned task is
        // awaited.
        view.put = [this](QString id, Json row) {
            rows[id] = std::move(row);
            return storeNothing();
        };
        // Erasing an id that is not there does nothing, so removing twice does no harm.
        view.remove = [this](const QString &id) { rows.erase(id); };
        view.folder = [this] { return folder; };
        return view;
    }
};

// The service's record for the file these tests send; size_bytes is 9 because "the plan!" has nine
// characters.
Json attachmentRow()
{
    return Json{{"id", "a1"},
                {"filename", "a1-plan.txt"},
                {"original_filename", "plan.txt"},
                {"mime_type", "text/plain"},
                {"size_bytes", 9},
                {"created_at", "2026-03-01T10:00:00.000Z"},
                {"download_url", "/attachments/a1/download"}};
}

// Only a 201 carries an attachment that can be read back; other statuses come with a small error
// body.
FakeTransport::Answer answerWith(int status)
{
    return status == 201 ? FakeTransport::Answer::json(attachmentRow(), 201)
                         : FakeTransport::Answer::json(Json{{"error", "no"}}, status);
}

// A controller over a scripted transport, and rows held in memory with their copies' folder.
struct Uploads {
    // Declared first because the store's folder is a path inside it, and so also destroyed last,
    // after everything that may still use the copies.
    QTemporaryDir dir;
    // filePath only composes the path; the "uploads" folder is not created here.
    MemoryRows store{.folder = dir.filePath(QStringLiteral("uploads"))};
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<AttachmentController> controller = std::make_shared<AttachmentController>(
        std::make_shared<AttachmentRepository>(
            std::make_shared<HttpClient>(transport, BaseOptions{QStringLiteral("https://svc.test"), {}})),
        AttachmentController::ReloadItem{});
};

// One way an upload can go, over a first run and a restart. The defaults describe an upload
// settled by its first answer, so a case names only what differs.
struct LifecycleCase {
    const char *name;
    int firstAnswer;
    bool copyLostBeforeRestart = false;
    // What the upload sent again after the restart is answered; none: nothing is to be sent.
    std::optional<int> resumeAnswer;
    // Stands for the row and the copy together: after the first answer either both are still there
    // or both are gone.
    bool keptAfterFirst = false;
    // Counted over both runs: a 503 followed by a 201 makes 2.
    int requests = 1;
    // A part of the failure the restarted app tells; empty: none.
    QString toldAtRestart;
};

TEST(PendingUploadLifecycle, TheRowAndTheCopyLastUntilTheServiceHasTheFileOrItCannotBeSent)
{
    // A 413 settles the upload for good, just as a 201 does, while a 503 leaves it to be sent
    // again. The last case has no answer for the restart because without its copy there is nothing
    // to send, so its count stays at 1 and the user is told instead.
    const std::vector<LifecycleCase> cases = {
        {.name = "uploaded", .firstAnswer = 201},
        {.name = "refused for good", .firstAnswer = 413},
        {.name = "unavailable, then sent after the restart",
         .firstAnswer = 503,
         .resumeAnswer = 201,
         .keptAfterFirst = true,
         .requests = 2},
        {.name = "its copy gone at the restart",
         .firstAnswer = 503,
         .copyLostBeforeRestart = true,
         .keptAfterFirst = true,
         .toldAtRestart = QStringLiteral("plan.txt was not uploaded: its copy on this device is gone.")},
    };
    for (const LifecycleCase &c : cases) {
        SCOPED_TRACE(c.name);
        Uploads setup;
        MemoryRows &store = setup.store;
        const auto transport = setup.transport;
        const auto controller = setup.controller;

        // Lives outside the block because the checks after the restart still need its id and copy
        // path.
        std::optional<PendingUpload> kept;
        {
            // This object ends with its block, before the restarted one is built, so only the rows
            // and the files on disk pass from one to the other.
            PendingUploads uploads(store.view(), controller);
            // Keeping comes before sending: the row and the copy are checked while no request has
            // been made, since they are what a restart would have to work from.
            kept = runToEnd(uploads.keep(
                PreparedUpload{QByteArray("the plan!"), QStringLiteral("plan.txt"), std::nullopt},
                EntityReference{QStringLiteral("task"), QStringLiteral("t1")}));
            ASSERT_EQ(store.rows.size(), 1u);
            QFile copy(kept->copyPath);
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), QByteArray("the plan!"));
            EXPECT_TRUE(kept->copyPath.startsWith(store.folder));

            transport->once(HttpMethod::post, QStringLiteral("/attachments"), answerWith(c.firstAnswer));
            // Whether send throws depends on the case, so the outcome is noted in a flag. An
            // exception that is not an ApiError is not caught here and fails the test.
            bool failed = false;
            try {
                runToEnd(uploads.send(*kept));
            } catch (const ApiError &error) {
                failed = true;
                EXPECT_EQ(error.statusCode, c.firstAnswer);
            }
            EXPECT_EQ(failed, c.firstAnswer != 201);
            EXPECT_EQ(store.rows.size(), c.keptAfterFirst ? 1u : 0u);
            EXPECT_EQ(QFile::exists(kept->copyPath), c.keptAfterFirst);
            // Holds after a success and after a failure alike: an upload must not stay listed as
            // running once its send has ended.
            EXPECT_TRUE(uploads.running().empty());
        }

        // The app starts again: a stray copy that no row names (a kill between the copy and its row)
        // goes, and what is kept is sent again.
        const QString stray = store.folder + QStringLiteral("/stray");
        // The stray file below can be opened only if its folder exists; mkpath is content when it
        // already does.
        QDir().mkpath(store.folder);
        {
            // The inner block closes the file before resumeAll has to delete it, as some systems
            // refuse to delete an open file.
            QFile strayFile(stray);
            ASSERT_TRUE(strayFile.open(QIODevice::WriteOnly));
        }
        // Only the file goes; its row stays in the store, so the restart finds a row that names a
        // missing copy.
        if (c.copyLostBeforeRestart)
            QFile::remove(kept->copyPath);
        if (c.resumeAnswer)
            transport->once(HttpMethod::post, QStringLiteral("/attachments"), answerWith(*c.resumeAnswer));
        PendingUploads restarted(store.view(), controller);
        std::vector<QString> done;
        QString told;
        // Set before resumeAll, because the outcomes of resumed uploads are told through these
        // handlers and not by the task itself.
        restarted.setResumeHandlers(
            [&](const PendingUpload &upload, const Attachment &attachment) {
                done.push_back(upload.fileName + QLatin1Char('=') + attachment.id);
            },
            [&](const PendingUpload &, std::exception_ptr failure) {
                told = toUserFacingError(failure).message;
            });
        runToEnd(restarted.resumeAll());
        // An empty resumeAnswer compares unequal to 201, so those cases expect nothing done. In
        // "plan.txt=a1" the name comes from the kept upload and the id from the service's answer.
        EXPECT_EQ(done, c.resumeAnswer == 201 ? std::vector<QString>{QStringLiteral("plan.txt=a1")}
                                              : std::vector<QString>{});
        EXPECT_EQ(told, c.toldAtRestart);
        // Whatever the path, nothing is left after the resume: not the row, not the copy, not the
        // stray file.
        EXPECT_TRUE(store.rows.empty());
        EXPECT_FALSE(QFile::exists(kept->copyPath));
        EXPECT_FALSE(QFile::exists(stray));

        ASSERT_EQ(transport->requests().size(), std::size_t(c.requests));
        // The key is the id given when the file was kept. It is stored with the row, so the
        // attempt after the restart repeats it and does not count as a second upload.
        for (const RequestOptions &request : transport->requests())
            EXPECT_EQ(request.headers.value(QStringLiteral("Idempotency-Key")), kept->id)
                << "every attempt is the same upload to the service";
    }
}

// The kept upload that waits, with the reason shown for it.
std::vector<std::pair<QString, std::optional<QString>>> waitingOf(const PendingUploads &uploads)
{
    // Plain pairs can be compared with ==, so a test can state the whole list, order included, in
    // one line.
    std::vector<std::pair<QString, std::optional<QString>>> shown;
    for (const WaitingUpload &waiting : uploads.waiting())
        shown.emplace_back(waiting.upload.fileName, waiting.reason);
    return shown;
}

// An upload the service may still take waits with its reason; a start finds it waiting without
// one. Retry sends it under its first key and tells the outcome; Remove deletes its row and copy,
// and a resume after it sends nothing.
TEST(PendingUploadLifecycle, AnUploadThatFailedWaitsUntilItIsRetriedOrRemoved)
{
    // Both rounds share the failed first send and the restart, and part only at what is then done
    // with the waiting upload.
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "retried");
        Uploads setup;
        PendingUpload kept;
        QString reason;
        {
            PendingUploads uploads(setup.store.view(), setup.controller);
            kept = runToEnd(uploads.keep(
                PreparedUpload{QByteArray("the plan!"), QStringLiteral("plan.txt"), std::nullopt},
                EntityReference{QStringLiteral("task"), QStringLiteral("t1")}));
            EXPECT_TRUE(uploads.waiting().empty()) << "a file going up does not wait";
            setup.transport->once(HttpMethod::post, QStringLiteral("/attachments"), answerWith(503));
            // The failure reaches the caller of send as well, although the upload stays kept and
            // turns up among those waiting.
            EXPECT_THROW(runToEnd(uploads.send(kept)), ApiError);
            const auto shown = waitingOf(uploads);
            ASSERT_EQ(shown.size(), 1u);
            ASSERT_TRUE(shown.front().second.has_value()) << "the failure gives its reason";
            // Remembered for the retry below, which gets the same 503 answer and so must show the
            // same reason.
            reason = *shown.front().second;
            EXPECT_FALSE(reason.isEmpty());
        }

        PendingUploads restarted(setup.store.view(), setup.controller);
        std::vector<QString> done;
        // The failure handler does nothing because this test reads a failed retry from the waiting
        // list.
        restarted.setResumeHandlers(
            [&](const PendingUpload &upload, const Attachment &) { done.push_back(upload.id); },
            [](const PendingUpload &, std::exception_ptr) {});
        // Lists what the rows hold without sending it: in the "removed" round the transport still
        // counts only the first request at the end.
        runToEnd(restarted.loadWaiting());
        using Shown = std::vector<std::pair<QString, std::optional<QString>>>;
        // The reason is not part of what is stored, so after a restart the upload waits without
        // one.
        EXPECT_EQ(waitingOf(restarted), (Shown{{QStringLiteral("plan.txt"), std::nullopt}}));
        if (removed) {
            // The result tells whether there was something to remove: true the first time, false
            // the second.
            EXPECT_TRUE(restarted.remove(kept.id));
            EXPECT_FALSE(restarted.remove(kept.id)) << "removed once";
            runToEnd(restarted.resumeAll());
            EXPECT_EQ(setup.transport->requests().size(), 1u) << "nothing more is sent";
        } else {
            setup.transport->once(HttpMethod::post, QStringLiteral("/attachments"), answerWith(503));
            // Unlike send, a retry that fails does not throw; the upload goes back to waiting, now
            // with the reason.
            runToEnd(restarted.retry(kept.id));
            EXPECT_EQ(waitingOf(restarted), (Shown{{QStringLiteral("plan.txt"), reason}}));
            setup.transport->once(HttpMethod::post, QStringLiteral("/attachments"), answerWith(201));
            // This time the service takes the file, so the success handler runs with the id the
            // upload has had from the start.
            runToEnd(restarted.retry(kept.id));
            EXPECT_EQ(done, std::vector<QString>{kept.id});
            // One send and two retries.
            ASSERT_EQ(setup.transport->requests().size(), 3u);
            EXPECT_EQ(setup.transport->requests().back().headers.value(QStringLiteral("Idempotency-Key")),
                      kept.id);
        }
        // Removed or delivered, the upload ends the same way: not waiting, no row and no copy.
        EXPECT_TRUE(restarted.waiting().empty());
        EXPECT_TRUE(setup.store.rows.empty());
        EXPECT_FALSE(QFile::exists(kept.copyPath));
    }
}

TEST(PendingUploadLifecycle, ARowReadsBackAsItWasKeptAndAHalfRowIsSkipped)
{
    // The fields hold values that differ from one another and from empty ones, so one lost or
    // swapped on the way through JSON makes the comparison fail.
    const PendingUpload upload{.id = QStringLiteral("p1"),
                               .item = {QStringLiteral("note"), QStringLiteral("n1")},
                               .fileName = QStringLiteral("shot.png"),
                               .sizeBytes = 42,
                               .mimeType = QStringLiteral("image/png"),
                               .copyPath = QStringLiteral("/data/u_1.uploads/p1"),
                               .inlineImage = true,
                               .blockPath = {3, 1}};
    EXPECT_EQ(pendingUploadFromJson(pendingUploadToJson(upload)), upload);
    // An empty path must come back empty and not turn into a position such as {0}.
    PendingUpload atTheEnd = upload;
    atTheEnd.blockPath.clear();
    EXPECT_EQ(pendingUploadFromJson(pendingUploadToJson(atTheEnd)), atTheEnd);
    // A row kept with a top-level position only.
    Json older = pendingUploadToJson(upload);
    // With block_path gone, the single block_index is read as a path of one step: 2 becomes {2}.
    older.erase("block_path");
    older["block_index"] = 2;
    ASSERT_TRUE(pendingUploadFromJson(older));
    EXPECT_EQ(pendingUploadFromJson(older)->blockPath, std::vector<int>{2});
    Json half = pendingUploadToJson(upload);
    // Without copy_path there would be no file to send, so the row gives no upload at all instead
    // of one with an empty path.
    half.erase("copy_path");
    EXPECT_EQ(pendingUploadFromJson(half), std::nullopt);
}

} // namespace
} // namespace quellory
