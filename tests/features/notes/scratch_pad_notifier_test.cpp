// The scratch pad's state: its first read, saves against its version that share one loop, typing
// during a save, refused saves merged with the service's copy, timed retries and refreshes.

#include "core/store/entity_cache.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/scratch_pad/scratch_pad_notifier.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "tests/features/notes/note_test_rows.h"
#include "tests/support/run_task.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Drives the notifier directly, without providers or an editor. Answers queued with once() are
// used up one per request in order, while those set with on() stand until replaced. Retries run on
// the virtual scheduler, but requests complete on the event loop, so tests combine advance() with
// runToEnd() or waitUntil().
class ScratchPadNotifierTest : public ::testing::Test {
protected:
    ScratchPadNotifierTest()
    {
        m_client = std::make_shared<HttpClient>(m_transport, BaseOptions{.baseUrl = "https://service.test"});
        m_pad = ScratchPadNotifier::create(std::make_shared<NoteRepository>(m_client), m_scheduler);
    }

    // Goes through fetch(), which reads nothing when a pad is already loaded, so it works once per
    // notifier, or again after a failed first read. A failing ASSERT in here leaves this helper
    // but not the calling test.
    void loadPad(qint64 version, const QString &text)
    {
        m_transport->once(HttpMethod::get, "/notes/scratch-pad", FakeTransport::Answer::json(padRow(version, text)));
        runToEnd(m_pad->fetch());
        ASSERT_TRUE(m_pad->hasPad());
    }

    // Passes the plain text and the stored document made from it together, so that the two forms
    // of the edit agree.
    void type(const QString &text) { m_pad->applyLocalEdit(text, scratchPadStoredText(text)); }

    void answerPut(Json body, int status = 200)
    {
        m_transport->once(HttpMethod::put, "/notes/pad", FakeTransport::Answer::json(std::move(body), status));
    }

    // The PUT bodies sent, in order.
    std::vector<Json> puts() const
    {
        std::vector<Json> bodies;
        // std::get throws if a PUT carries anything but a JSON body, so such a request fails the
        // test instead of being skipped.
        for (const RequestOptions &request : m_transport->requests())
            if (request.method == HttpMethod::put)
                bodies.push_back(std::get<JsonBody>(request.body).value);
        return bodies;
    }
    // Counts every GET whatever its path, including the one made by loadPad().
    int gets() const
    {
        int count = 0;
        for (const RequestOptions &request : m_transport->requests())
            count += request.method == HttpMethod::get ? 1 : 0;
        return count;
    }
    // Needs a loaded pad, as it dereferences the notifier's copy.
    QString shownText() const { return scratchPadPlainText(*m_pad->pad()); }

    VirtualScheduler m_scheduler;
    std::shared_ptr<FakeTransport> m_transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> m_client;
    // Declared last and so released first, while the scheduler it was created with still exists.
    std::shared_ptr<ScratchPadNotifier> m_pad;
};

TEST(ScratchPadTextTest, PlainTextBecomesOneParagraphPerLineAndBack)
{
    // Three lines give three paragraphs; the empty one keeps its place with an empty delta, so
    // blank lines survive the way back. Comparing the whole string also pins the order of the keys
    // and the lack of spaces.
    EXPECT_EQ(scratchPadStoredText(QStringLiteral("a\n\nb")),
              QStringLiteral(R"({"document":{"type":"page","children":[)"
                             R"({"type":"paragraph","data":{"delta":[{"insert":"a"}]}},)"
                             R"({"type":"paragraph","data":{"delta":[]}},)"
                             R"({"type":"paragraph","data":{"delta":[{"insert":"b"}]}}]}})"));
    Note pad;
    pad.contentDelta = scratchPadStoredText(QStringLiteral("milk\neggs"));
    // The content disagrees with the body on purpose: the body wins as long as it can be read.
    pad.content = QStringLiteral("stale");
    EXPECT_EQ(scratchPadPlainText(pad), QStringLiteral("milk\neggs"));
    pad.contentDelta = QStringLiteral("not json");
    EXPECT_EQ(scratchPadPlainText(pad), QStringLiteral("stale")) << "a damaged body falls back to the content";
}

TEST_F(ScratchPadNotifierTest, AnEditIsSavedAgainstThePadsVersionAndTheAnswerIsTaken)
{
    loadPad(3, QStringLiteral("first"));
    EXPECT_TRUE(m_pad->isLoaded());
    EXPECT_FALSE(m_pad->isDirty());
    type(QStringLiteral("first\nsecond"));
    EXPECT_TRUE(m_pad->isDirty());
    // Loading a pad does not count as saving it.
    EXPECT_FALSE(m_pad->lastSavedAt()) << "never saved yet";
    answerPut(padRow(4, QStringLiteral("first\nsecond")));
    EXPECT_TRUE(runToEnd(m_pad->flush()));
    // Exact equality holds because the virtual clock does not move while the save runs.
    EXPECT_EQ(m_pad->lastSavedAt(), m_scheduler.now());
    EXPECT_FALSE(m_pad->lastSaveFailed());
    ASSERT_EQ(puts().size(), 1u);
    // A save names the version it was based on, here the loaded 3; the 4 in the answer then
    // becomes the base for the next one.
    EXPECT_EQ(puts()[0]["expected_version"], 3);
    EXPECT_EQ(QString::fromStdString(puts()[0]["content_delta"].get<std::string>()),
              scratchPadStoredText(QStringLiteral("first\nsecond")));
    EXPECT_FALSE(m_pad->isDirty());
    EXPECT_EQ(m_pad->pad()->version, 4);

    // A loaded pad is not read again by fetch, and a dirty one never is.
    runToEnd(m_pad->fetch());
    // The fetch before this met a clean pad, the one after it meets a dirty pad. Neither may reach
    // the service, so the single GET is the one from loadPad().
    type(QStringLiteral("more"));
    runToEnd(m_pad->fetch());
    EXPECT_EQ(gets(), 1);
}

// The answer to a save that carried older text is not applied; the next run is refused for its
// stale version, the pad is read again and merged, and the latest text is what ends up saved.
TEST_F(ScratchPadNotifierTest, TypingDuringASaveKeepsTheLatestText)
{
    loadPad(1, QStringLiteral("one"));
    type(QStringLiteral("one two"));
    // Holding the answer back keeps the save open, so that the next edit surely falls inside it.
    m_transport->once(HttpMethod::put, "/notes/pad",
                      FakeTransport::Answer::json(padRow(2, QStringLiteral("one two"))).held());
    // The future is kept instead of run to its end, which would wait for an answer that is not
    // released yet.
    SharedFuture<bool> saving(m_pad->flush());
    ASSERT_TRUE(waitUntil([&] { return puts().size() == 1; }));
    type(QStringLiteral("one two three"));
    // All later answers are queued before the release, because the loop then runs through without
    // stopping. The first PUT expects 1 and is stored as 2; the second, with the newer text, still
    // expects 1 and gets the 409; the GET brings version 2; the third PUT expects 2 and is stored
    // as 3.
    answerPut(Json{{"message", "version conflict"}}, 409);
    m_transport->once(HttpMethod::get, "/notes/scratch-pad",
                      FakeTransport::Answer::json(padRow(2, QStringLiteral("one two"))));
    answerPut(padRow(3, QStringLiteral("one two three")));
    m_transport->releaseNext();
    ASSERT_TRUE(waitUntil([&] { return saving.isReady(); }));
    EXPECT_TRUE(saving.value());
    ASSERT_EQ(puts().size(), 3u);
    EXPECT_EQ(puts()[1]["expected_version"], 1) << "the held version stayed while the answer was not applied";
    EXPECT_EQ(puts()[2]["expected_version"], 2) << "saved against the re-read copy";
    EXPECT_EQ(shownText(), QStringLiteral("one two three"));
    EXPECT_FALSE(m_pad->isDirty());
}

TEST_F(ScratchPadNotifierTest, AFlushDuringASaveWaitsAndStartsExactlyOneMore)
{
    loadPad(1, QStringLiteral("a"));
    type(QStringLiteral("ab"));
    m_transport->once(HttpMethod::put, "/notes/pad", FakeTransport::Answer::json(padRow(2, QStringLiteral("ab"))).held());
    SharedFuture<bool> first(m_pad->flush());
    ASSERT_TRUE(waitUntil([&] { return puts().size() == 1; }));
    // These two calls meet a running save and wait for it. When it ends the pad is clean, so they
    // finish without a PUT of their own.
    SharedFuture<bool> second(m_pad->flush());
    SharedFuture<bool> third(m_pad->flush());
    m_transport->releaseNext();
    ASSERT_TRUE(waitUntil([&] { return first.isReady() && second.isReady() && third.isReady(); }));
    EXPECT_EQ(puts().size(), 1u) << "nothing new to save: the waiting callers share the first save";

    type(QStringLiteral("abc"));
    m_transport->once(HttpMethod::put, "/notes/pad",
                      FakeTransport::Answer::json(padRow(3, QStringLiteral("abc"))).held());
    SharedFuture<bool> fourth(m_pad->flush());
    ASSERT_TRUE(waitUntil([&] { return puts().size() == 2; }));
    SharedFuture<bool> fifth(m_pad->flush());
    SharedFuture<bool> sixth(m_pad->flush());
    // The pad turns dirty while the save runs, then the running save's answer lands.
    m_pad->applyLocalEdit(std::nullopt, scratchPadStoredText(QStringLiteral("abcd")));
    // Standing answers from here on, since the test does not fix how many requests follow: it
    // looks at the last body sent and at the pad's final state.
    m_transport->on(HttpMethod::put, "/notes/pad", FakeTransport::Answer::json(padRow(4, QStringLiteral("abcd"))));
    m_transport->on(HttpMethod::get, "/notes/scratch-pad", FakeTransport::Answer::json(padRow(3, QStringLiteral("abc"))));
    m_transport->releaseNext();
    ASSERT_TRUE(waitUntil([&] { return fourth.isReady() && fifth.isReady() && sixth.isReady(); }));
    EXPECT_FALSE(m_pad->isDirty());
    EXPECT_EQ(shownText(), QStringLiteral("abcd"));
    // The loop carries the edit made during its own save; the waiting callers find it clean.
    EXPECT_EQ(puts().back()["content_delta"].get<std::string>(),
              scratchPadStoredText(QStringLiteral("abcd")).toStdString());
}

TEST_F(ScratchPadNotifierTest, FourRefusalsInARowGiveThreeRereadsThenTimedRetries)
{
    loadPad(1, QStringLiteral("mine"));
    type(QStringLiteral("mine!"));
    m_transport->on(HttpMethod::put, "/notes/pad", FakeTransport::Answer::json(Json{{"message", "conflict"}}, 409));
    // Each re-read returns the same version and body, so merging changes nothing: the local text
    // stays, the pad stays dirty, and the next PUT is refused like the one before.
    m_transport->on(HttpMethod::get, "/notes/scratch-pad", FakeTransport::Answer::json(padRow(1, QStringLiteral("mine"))));
    EXPECT_FALSE(runToEnd(m_pad->flush()));
    // One PUT from the flush and one after each of the three re-reads. The fourth refusal ends the
    // run with false instead of reading again.
    EXPECT_EQ(puts().size(), 4u);
    EXPECT_EQ(gets(), 1 + 3) << "the first read, then one re-read per refusal up to three";
    EXPECT_TRUE(m_pad->isDirty());
    EXPECT_EQ(shownText(), QStringLiteral("mine!"));

    // The timed retry: 5 s later the pad is saved again.
    m_transport->on(HttpMethod::put, "/notes/pad", FakeTransport::Answer::json(padRow(2, QStringLiteral("mine!"))));
    // The retry is due at exactly 5000 ms, so at 4999 ms there are still four PUTs, and the last
    // millisecond brings the fifth.
    m_scheduler.advance(std::chrono::milliseconds(4999));
    EXPECT_EQ(puts().size(), 4u);
    m_scheduler.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil([&] { return !m_pad->isDirty(); }));
    EXPECT_EQ(puts().size(), 5u);
}

TEST_F(ScratchPadNotifierTest, FailedSavesAreRetriedAtMostThreeTimes)
{
    loadPad(1, QStringLiteral("x"));
    type(QStringLiteral("xy"));
    m_transport->on(HttpMethod::put, "/notes/pad", FakeTransport::Answer::fail(HttpErrorKind::connectionError, "offline"));
    EXPECT_FALSE(runToEnd(m_pad->flush()));
    EXPECT_TRUE(m_pad->lastSaveFailed());
    EXPECT_FALSE(m_pad->lastSavedAt());
    // Four rounds for three retries: the extra one shows that no further attempt is made.
    for (int retry = 1; retry <= 4; ++retry) {
        m_scheduler.advance(ScratchPadNotifier::retryDelay);
        // This wait can end at once if the retry has not begun saving yet, so the short pump after
        // it gives the event loop time to finish the attempt before the clock moves again.
        waitUntil([&] { return !m_pad->isSaving(); }, std::chrono::milliseconds(500));
        pumpEventsFor(std::chrono::milliseconds(20));
    }
    // The flush itself does not use up a retry: one PUT from it plus three timed ones.
    EXPECT_EQ(puts().size(), 1u + 3u);
    EXPECT_TRUE(m_pad->isDirty());
    EXPECT_EQ(shownText(), QStringLiteral("xy")) << "the text stays in memory";
}

TEST_F(ScratchPadNotifierTest, RefreshMergesTakesOrIgnoresTheServicesCopy)
{
    // Another device changed the pad while this one had nothing unsaved: the editor reloads.
    loadPad(2, QStringLiteral("a\nb"));
    m_transport->once(HttpMethod::get, "/notes/scratch-pad", FakeTransport::Answer::json(padRow(3, QStringLiteral("a\nB"))));
    // The result tells whether the shown text changed. It is true when a copy is taken or merged,
    // and false when just the version moves, when the copy is older or when the read fails.
    EXPECT_TRUE(runToEnd(m_pad->refresh()));
    EXPECT_EQ(shownText(), QStringLiteral("a\nB"));
    EXPECT_FALSE(m_pad->isDirty());

    // Unsaved edits and the same body as the last known copy: only the version moves on.
    type(QStringLiteral("A\nB"));
    m_transport->once(HttpMethod::get, "/notes/scratch-pad", FakeTransport::Answer::json(padRow(4, QStringLiteral("a\nB"))));
    // The service still has "a\nB", the copy this edit started from, so there is nothing to merge.
    // Taking over version 4 keeps the next save from being refused as stale.
    EXPECT_FALSE(runToEnd(m_pad->refresh()));
    EXPECT_EQ(m_pad->pad()->version, 4);
    EXPECT_EQ(shownText(), QStringLiteral("A\nB"));

    // An older copy changes nothing.
    m_transport->once(HttpMethod::get, "/notes/scratch-pad", FakeTransport::Answer::json(padRow(1, QStringLiteral("old"))));
    // Version 1 is below the held 4, so the copy is ignored although its text differs.
    EXPECT_FALSE(runToEnd(m_pad->refresh()));
    EXPECT_EQ(m_pad->pad()->version, 4);

    // Another block changed elsewhere while this one is dirty: both changes are kept.
    m_transport->once(HttpMethod::get, "/notes/scratch-pad", FakeTransport::Answer::json(padRow(5, QStringLiteral("a\nBee"))));
    EXPECT_TRUE(runToEnd(m_pad->refresh()));
    // Measured against the last known "a\nB", the first line changed here and the second on the
    // service, so each side's change is taken. The pad stays dirty because the service does not
    // have the "A" yet.
    EXPECT_EQ(shownText(), QStringLiteral("A\nBee"));
    EXPECT_TRUE(m_pad->isDirty());
    EXPECT_EQ(m_pad->pad()->version, 5);
}

TEST_F(ScratchPadNotifierTest, FirstReadFailureAndClearingAfterSaveAsNote)
{
    m_pad->clearAfterSaveAsNote();
    EXPECT_FALSE(m_pad->hasPad()) << "nothing to clear without a pad";
    m_transport->once(HttpMethod::get, "/notes/scratch-pad", FakeTransport::Answer::fail(HttpErrorKind::connectionError, "down"));
    // A failed first read does not throw out of fetch(); it is kept in loadError() until a read
    // succeeds.
    runToEnd(m_pad->fetch());
    EXPECT_FALSE(m_pad->hasPad());
    EXPECT_TRUE(m_pad->loadError().has_value());

    loadPad(7, QStringLiteral("jotted"));
    EXPECT_FALSE(m_pad->loadError().has_value());
    m_pad->clearAfterSaveAsNote();
    // Clearing is a local edit like typing: the emptied pad still has to be saved, and it keeps
    // version 7 as the base for that save.
    EXPECT_TRUE(m_pad->isDirty());
    EXPECT_EQ(m_pad->pad()->content, QString());
    EXPECT_EQ(m_pad->pad()->contentDelta, QString());
    EXPECT_EQ(m_pad->pad()->version, 7);

    // Has to exist before the refresh whose message it is to catch.
    LogCapture log;
    m_transport->once(HttpMethod::get, "/notes/scratch-pad", FakeTransport::Answer::fail(HttpErrorKind::connectionError, "down"));
    m_pad->acceptServerCopy(*m_pad->pad());
    // A loaded pad is kept when a later read fails.
    EXPECT_FALSE(runToEnd(m_pad->refresh()));
    EXPECT_TRUE(log.contains(QStringLiteral("ScratchPadNotifier: refresh failed (keeping data): ")));
    EXPECT_TRUE(m_pad->hasPad());
}

} // namespace
} // namespace quellory::testing
