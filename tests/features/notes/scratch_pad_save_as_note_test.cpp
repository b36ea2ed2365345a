// Saving the scratch pad as a note: the proposed title, the note created where the sheet said with
// the pad emptied after it, the confirmation for 3 s, and a failure that keeps the text and retries
// under the first attempt's identifier.

#include "features/notes/public/note_repository.h"
#include "features/notes/scratch_pad/scratch_pad_save_as_note.h"
#include "core/store/entity_cache.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "tests/features/notes/note_test_rows.h"
#include "tests/support/run_task.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Tests turning the scratch pad into a note, from the proposed title to the finished save. The
// fixture loads a two-line pad through a fake transport and gives the saver a create function, the
// pad and a virtual clock. A save posts the note first, then empties the pad and puts it, and only
// then shows the confirmation. Since answers arrive asynchronously, tests wait on the saver's
// status before looking at the requests or the pad, while message timing is driven by advancing
// the scheduler.
TEST(SaveAsNotePrefillTest, TheFirstLineIsTheTitleOnlyWhenItFits)
{
    // A day of this year: the short date leaves the year out.
    const QDate today(QDate::currentDate().year(), 5, 1);
    struct Case {
        const char *what;
        QString text;
        SaveAsNotePrefill prefill;
    };
    // One character past the limit: 50 still makes a title, while 51 leaves the whole text in the
    // body under the dated title.
    const QString longLine(51, u'x');
    const QString scratchTitle = QStringLiteral("Scratch note, May 1");
    // The last field tells whether the title was taken out of the text. A single line is never
    // taken, however short, as that would leave the body empty.
    const Case cases[] = {
        {"three lines", QStringLiteral("Shopping\nmilk\neggs"), {QStringLiteral("Shopping"), QStringLiteral("milk\neggs"), true}},
        {"one line", QStringLiteral("call mum"), {scratchTitle, QStringLiteral("call mum"), false}},
        {"a first line over 50", longLine + QStringLiteral("\nrest"), {scratchTitle, longLine + QStringLiteral("\nrest"), false}},
        {"exactly 50", QString(50, u'y') + QStringLiteral("\nrest"), {QString(50, u'y'), QStringLiteral("rest"), true}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(saveAsNotePrefill(c.text, today), c.prefill) << c.what;
    // Without arguments copyWith carries over only the saved count. Busy, message and failed
    // request fall back to their empty state, so an update has to pass again whatever it wants to
    // keep.
    const SaveAsNoteStatus status{true, QStringLiteral("m"), SaveAsNoteRequest{QStringLiteral("t")}, 4};
    EXPECT_EQ(status.copyWith(), (SaveAsNoteStatus{false, std::nullopt, std::nullopt, 4}));
}

class SaveAsNoteTest : public ::testing::Test {
protected:
    SaveAsNoteTest()
    {
        m_client = std::make_shared<HttpClient>(m_transport, BaseOptions{.baseUrl = "https://service.test"});
        auto repository = std::make_shared<NoteRepository>(m_client);
        m_pad = ScratchPadNotifier::create(repository, m_scheduler);
        m_transport->once(HttpMethod::get, "/notes/scratch-pad",
                          FakeTransport::Answer::json(padRow(2, QStringLiteral("Shopping\nmilk"))));
        // The pad must be loaded before a test runs, since the tests dereference m_pad->pad() and
        // compare it with this text.
        runToEnd(m_pad->fetch());
        m_transport->on(HttpMethod::put, "/notes/pad", FakeTransport::Answer::json(padRow(3, QString())));
        m_saver = std::make_unique<ScratchPadSaveAsNote>(
            [repository](CreateNoteRequest request) { return repository->createNote(std::move(request)); },
            m_pad, m_scheduler);
    }

    static Json created(const char *title)
    {
        // Starts from a pad row and overrides what differs, so the answer reads as an ordinary
        // note with its own identifier.
        Json note = padRow(1, QStringLiteral("milk"));
        note["id"] = "n1";
        note["title"] = title;
        note["is_scratch_pad"] = false;
        return note;
    }
    std::vector<Json> posts() const
    {
        // Collects the bodies of create attempts in the order sent, failed ones included; the
        // pad's own GET and PUT requests are left out.
        std::vector<Json> bodies;
        for (const RequestOptions &request : m_transport->requests())
            if (request.method == HttpMethod::post)
                bodies.push_back(std::get<JsonBody>(request.body).value);
        return bodies;
    }
    Json document() const { return parseJson(scratchPadStoredText(QStringLiteral("Shopping\nmilk"))); }

    // Members are destroyed in reverse order, so the saver goes first and the scheduler that it
    // and the pad were given goes last.
    VirtualScheduler m_scheduler;
    std::shared_ptr<FakeTransport> m_transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> m_client;
    std::shared_ptr<ScratchPadNotifier> m_pad;
    std::unique_ptr<ScratchPadSaveAsNote> m_saver;
};

TEST_F(SaveAsNoteTest, TheNoteIsCreatedThereThePadEmptiedAndTheConfirmationGoesAfter3s)
{
    // Holding the answer keeps the first save in flight, so the busy flag and the ignored second
    // start can be observed before releaseNext.
    m_transport->once(HttpMethod::post, "/notes", FakeTransport::Answer::json(created("Shopping")).held());
    // The area's identifier goes into the request body, while its name, Home, is used only for the
    // confirmation. The retry test gives neither and reads Inbox instead.
    const SaveAsNoteRequest request{QStringLiteral("Shopping"), QStringLiteral("a1"), std::nullopt, QStringLiteral("Home")};
    m_saver->start(request, document());
    EXPECT_TRUE(m_saver->status().busy);
    m_saver->start({QStringLiteral("again")}, document());
    m_transport->releaseNext();
    ASSERT_TRUE(waitUntil([&] { return m_saver->status().message.has_value(); }));
    ASSERT_EQ(posts().size(), 1u) << "a second request while busy is ignored";
    const Json body = posts().front();
    EXPECT_EQ(body["title"], "Shopping");
    EXPECT_EQ(body["area_id"], "a1");
    EXPECT_EQ(body["content"], "milk") << "the title's block is not repeated in the body";
    EXPECT_EQ(m_saver->status().message, QStringLiteral("Saved to Home: \"Shopping\""));
    EXPECT_EQ(m_saver->status().savedCount, 1);
    // The last request being the pad's PUT, not the note's POST, proves the order: the text is
    // cleared only after the note exists.
    EXPECT_EQ(std::get<JsonBody>(m_transport->lastRequest().body).value["content_delta"], "")
        << "the emptied pad is saved";
    EXPECT_EQ(scratchPadPlainText(*m_pad->pad()), QString());
    EXPECT_FALSE(m_pad->isDirty()) << "and saved";

    m_scheduler.advance(std::chrono::milliseconds(2999));
    EXPECT_TRUE(m_saver->status().message.has_value());
    m_scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(m_saver->status().message.has_value());

    // A line that replaced the confirmation stays when the confirmation's time is up.
    m_saver->showMessage(QStringLiteral("first"));
    m_scheduler.advance(std::chrono::seconds(2));
    m_saver->showMessage(QStringLiteral("second"));
    // Four seconds after "first" its 3 s are over, but "second" is only 2 s old, so an old timer
    // that cleared any message would be caught here.
    m_scheduler.advance(std::chrono::seconds(2));
    EXPECT_EQ(m_saver->status().message, QStringLiteral("second"));
}

TEST_F(SaveAsNoteTest, AFailureKeepsTheTextAndTheRetryUsesTheSameIdentifier)
{
    LogCapture log;
    m_transport->once(HttpMethod::post, "/notes", FakeTransport::Answer::fail(HttpErrorKind::connectionError, "offline"));
    const SaveAsNoteRequest request{QStringLiteral("Shopping")};
    m_saver->start(request, document());
    ASSERT_TRUE(waitUntil([&] { return m_saver->status().failedRequest.has_value(); }));
    EXPECT_EQ(m_saver->status().message, QStringLiteral("Couldn't save the note. Your text is still here."));
    EXPECT_FALSE(m_saver->status().busy);
    EXPECT_TRUE(log.contains(QStringLiteral("ScratchPadSaveAsNote: save failed: ")));
    EXPECT_EQ(scratchPadPlainText(*m_pad->pad()), QStringLiteral("Shopping\nmilk")) << "the pad keeps its text";
    // Longer than the 3 s of a confirmation, so a failure line on the same timer would be gone by
    // now.
    m_scheduler.advance(std::chrono::seconds(5));
    EXPECT_TRUE(m_saver->status().message.has_value()) << "a failure line has no timer";

    m_transport->once(HttpMethod::post, "/notes", FakeTransport::Answer::json(created("Shopping")));
    // Only the document is passed: the title and destination come from the failed request kept in
    // the status.
    m_saver->retry(document());
    ASSERT_TRUE(waitUntil([&] { return m_saver->status().savedCount == 1; }));
    ASSERT_EQ(posts().size(), 2u);
    EXPECT_EQ(posts()[0]["id"], posts()[1]["id"]);
    // A message alone proves nothing here, as the failure line is also one. Waiting for the failed
    // request to clear as well makes sure the text read next is the confirmation.
    ASSERT_TRUE(waitUntil([&] { return !m_saver->status().failedRequest && m_saver->status().message; }));
    EXPECT_EQ(m_saver->status().message, QStringLiteral("Saved to Inbox: \"Shopping\""));
}

} // namespace
} // namespace quellory::testing
