// The note save path: one write of a note at a time, refused saves (409) retried, adopted or kept as
// a conflict copy, saves kept in the outbox, journal drafts' first saves and the daily note's merge.

#include "features/notes/public/note_mutations.h"

#include "core/api/api_error.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/items/organisation/organisation_data.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "core/time/app_clock.h"
#include "core/time/timezone_service.h"
#include "features/notes/data/note_text.h"
#include "features/notes/data/share_capture_drain.h"
#include "features/notes/journal/journal_drafts.h"
#include "features/notes/journal/journal_state.h"
#include "features/notes/page/note_edit_session.h"
#include "features/notes/page/open_note_editors.h"
#include "features/notes/public/editor_autosaver.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/public/note_row_menu.h"
#include "features/organisation/public/area_tree.h"
#include "features/preferences/public/bool_preference.h"
#include "features/tasks/public/task_mutations.h"
#include "platform/async/shared_future.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/log/log.h"
#include "platform/providers/provider_container.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"
#include "tests/features/tasks/mutations/task_mutations_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/wait_until.h"
#include "ui/toast/toast_controller.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Runs the note mutations, the editor's save path and the share drain through a real repository
// and HTTP client over a scripted transport, so that both the bodies sent and the list left behind
// can be checked. In the fixture, open() builds a window, answer() scripts replies, the call under
// test runs to its end, and sentBodies() and listed() show the outcome. An answer can be held back
// to keep a request in flight while a second call is made, and a path given to the outbox stands
// for a write made offline. The cache, the outbox and the inbox live on when open() replaces the
// window, so what a round leaves in them is there in the next.
QString doc(const char *text)
{
    return QString::fromStdString(
        Json{{"document",
              {{"type", "page"},
               {"children", Json::array({{{"type", "paragraph"},
                                          {"data", {{"delta", Json::array({{{"insert", text}}})}}}}})}}}}
            .dump());
}

// Builds a note as the service sends it. Both times are fixed and equal, so a local change of
// updatedAt shows up against them, and project_id is written as null when no project is given, so
// the row says outright that the note has none.
Json noteRow(const char *id, qint64 version, const char *title, const QString &body,
             std::optional<const char *> project = std::nullopt)
{
    Json row{{"id", id},
             {"title", title},
             {"content_delta", body.toStdString()},
             {"created_at", "2026-01-02T03:04:05.000Z"},
             {"updated_at", "2026-01-02T03:04:05.000Z"},
             {"version", version}};
    row["project_id"] = project ? Json(*project) : Json(nullptr);
    return row;
}

Note noteOf(const Json &row)
{
    return fromJson<Note>(row);
}

// The share inbox in memory; counts how often it is listed (one listing per drain pass).
class MemoryShareInbox final : public ShareInbox {
public:
    // Kept in the order added, which is also the order in which the drain tries them.
    std::vector<ShareCapture> captures;
    int listings = 0;
    bool locked = false; // listing fails as a store that cannot be read

    QCoro::Task<std::vector<ShareCapture>> waiting() override
    {
        // Counted before the lock is looked at, so a listing that fails counts as well.
        ++listings;
        // Thrown inside the coroutine, so the error reaches the caller when it awaits the task, as
        // a failing store's would.
        if (locked)
            throw std::runtime_error("the share inbox is locked");
        std::vector<ShareCapture> copy = captures; // co_return would move from the member
        co_return copy;
    }
    QCoro::Task<> add(ShareCapture capture) override
    {
        captures.push_back(std::move(capture));
        co_return;
    }
    QCoro::Task<> remove(QString id) override
    {
        // An id that is not there leaves the list as it is.
        std::erase_if(captures, [&](const ShareCapture &capture) { return capture.id == id; });
        co_return;
    }
    QStringList ids() const
    {
        QStringList list;
        for (const ShareCapture &capture : captures)
            list << capture.id;
        return list;
    }
};

class NoteMutationsTest : public ::testing::Test {
protected:
    // The cache gets its directory, user and index before the first window opens, because open()
    // hands it to the repositories. The window made here has an empty list; a test that needs
    // listed notes calls open() again with them.
    NoteMutationsTest()
    {
        EntityCacheOptions options;
        options.rootDirectory = m_dir.path();
        options.serverScopeKey = [] { return QStringLiteral("scope"); };
        // The cache reads the clock of the test's scheduler, the same scheduler that the
        // containers run on.
        options.clock = &m_scheduler.clock();
        m_cache = std::make_unique<EntityCache>(options);
        m_cache->setUser(QStringLiteral("u1"));
        runToEnd(m_cache->loadIndex());
        open({});
    }
    // The order matters: the container goes first so its providers stop using the cache, then the
    // writes already under way are waited for, then the cache is closed. Only after that do the
    // members go, and with them the temporary directory the cache writes to.
    ~NoteMutationsTest() override
    {
        m_container.reset();
        runToEnd(m_cache->pendingWrites());
        runToEnd(m_cache->close());
    }

    // A fresh scripted service and a window over it whose notes list holds `listed`.
    void open(const std::vector<Note> &listed, bool dailyNoteOn = true,
              std::optional<QString> journalArea = QStringLiteral("journal"))
    {
        // The old window goes before the new one is built, so two windows never work on the shared
        // cache at the same time.
        m_container.reset();
        // A new transport has no recorded requests and none of the answers left over from an
        // earlier round, so a test that calls open() per case can count requests from zero.
        m_transport = std::make_shared<FakeTransport>();
        m_client = std::make_shared<HttpClient>(m_transport, BaseOptions{.baseUrl = "https://service.test"});
        // It is the same outbox object for each client, so its paths and queued bodies carry over
        // into the next window until a test changes them.
        m_client->addInterceptor(m_outbox);
        DecodedList<Note> list;
        for (const Note &note : listed)
            list.push_back(std::make_shared<const Note>(note));
        // The list is given as ready data, so no request is made to load it. Tests rely on this
        // when they expect an empty request record or a certain path to come first.
        m_container = std::make_unique<ProviderContainer>(
            m_scheduler,
            std::vector<Override>{
                fakeAuthOverride(),
                noteRepositoryProvider.overrideWithValue(
                    std::make_shared<NoteRepository>(m_client, m_cache.get())),
                notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data(list)),
                journalAreaIdProvider.overrideWithValue(journalArea),
                areaRepositoryProvider.overrideWithValue(
                    std::make_shared<AreaRepository>(m_client, m_cache.get())),
                shareInboxProvider.overrideWithValue(m_inbox),
                dailyNoteEnabledProvider.overrideWithValue(dailyNoteOn),
                dailyNoteProvider.overrideWithValue(AsyncValue<std::optional<Note>>::data(std::nullopt))});
        // Keeps a listener on the list, as a page showing it would. The callback does nothing
        // because tests read the list through listed().
        m_listening = std::make_unique<ProviderSubscription<AsyncValue<DecodedList<Note>>>>(
            m_container->listen(notesProvider, [](const auto &, const auto &) {}));
    }

    NoteMutations &mutations() { return m_container->notifier(noteMutationsProvider); }

    // Gives none for an id the list does not hold, which is how the tests see that a note was
    // deleted, refused or never taken in.
    std::optional<Note> listed(const QString &id)
    {
        return findNoteInList(m_container->notifier(notesProvider), id);
    }

    // Scripts an answer for one request. Answers for the same method and path are used in the
    // order they were added, so a 409 followed by a 200 serves a save and then its retry.
    void answer(HttpMethod method, const QString &path, Json body, int status = 200)
    {
        m_transport->once(method, path, FakeTransport::Answer::json(std::move(body), status));
    }

    // Matches method and path exactly and keeps the order of sending. A request without a JSON
    // body gives a null entry and is not skipped, so the size is still the number of requests.
    std::vector<Json> sentBodies(HttpMethod method, const QString &path) const
    {
        std::vector<Json> bodies;
        for (const RequestOptions &request : m_transport->requests()) {
            if (request.method != method || request.path != path)
                continue;
            const auto *json = std::get_if<JsonBody>(&request.body);
            bodies.push_back(json ? json->value : Json());
        }
        return bodies;
    }

    // Sets no version, because saveNote has to find it in the base or in the list. An unset title
    // stays out of the request.
    static UpdateNoteRequest textSave(const QString &body, std::optional<QString> title = std::nullopt)
    {
        UpdateNoteRequest request;
        request.contentDelta = body;
        request.title = std::move(title);
        return request;
    }

    // Declared first so that it is destroyed last: the cache keeps its files in this directory.
    QTemporaryDir m_dir;
    // Stands before the cache and the container, which both use it and so have to be destroyed
    // earlier.
    VirtualScheduler m_scheduler;
    std::unique_ptr<EntityCache> m_cache;
    std::shared_ptr<FakeTransport> m_transport;
    std::shared_ptr<HttpClient> m_client;
    // Keeps every write to its paths in the outbox, as the offline handler would.
    std::shared_ptr<QueueWrites> m_outbox = std::make_shared<QueueWrites>();
    std::shared_ptr<MemoryShareInbox> m_inbox = std::make_shared<MemoryShareInbox>();
    std::unique_ptr<ProviderContainer> m_container;
    std::unique_ptr<ProviderSubscription<AsyncValue<DecodedList<Note>>>> m_listening;
};

// Both saves are asked for from the same version 2 while the first answer is held back. The round
// with status 500 shows that a failed save still makes way for the next one; otherwise one error
// would block all later saves of the note.
TEST_F(NoteMutationsTest, TheSecondSaveOfANoteIsSentOnlyAfterTheFirstSettledEvenAFailedOne)
{
    const Note base = noteOf(noteRow("n1", 2, "T", doc("a")));
    for (const int firstStatus : {200, 500}) {
        SCOPED_TRACE(firstStatus);
        // The window is not reopened between the rounds, so the record is emptied here for the
        // counts of 1 and 2 to hold in each.
        m_transport->clearRequests();
        m_transport->once(HttpMethod::put, "/notes/n1",
                          FakeTransport::Answer::json(noteRow("n1", 3, "T", doc("b")), firstStatus).held());
        answer(HttpMethod::put, "/notes/n1", noteRow("n1", 4, "T", doc("c")));
        // SharedFuture lets both saves run while the test goes on. Running the first to its end
        // here would never finish, as its answer is only released further down.
        SharedFuture<std::optional<Note>> first(mutations().saveNote("n1", textSave(doc("b")), base));
        SharedFuture<std::optional<Note>> second(mutations().saveNote("n1", textSave(doc("c")), base));
        ASSERT_TRUE(waitUntil([&] { return m_transport->heldCount() == 1; }));
        // That nothing is sent cannot be waited for, so events run for 30 ms, time in which a
        // second save that did not wait would reach the transport.
        pumpEventsFor(std::chrono::milliseconds(30));
        EXPECT_EQ(sentBodies(HttpMethod::put, "/notes/n1").size(), 1u) << "the second waits for the first";
        m_transport->releaseAll();
        // The second save settles after the first, so waiting for it alone is enough to read both
        // results.
        ASSERT_TRUE(waitUntil([&] { return second.isReady(); }));
        EXPECT_EQ(first.hasError(), firstStatus != 200);
        EXPECT_EQ(second.value()->version, 4);
        EXPECT_EQ(sentBodies(HttpMethod::put, "/notes/n1").size(), 2u);
    }
}

// Each case saves "mine", edited from version 2, and meets a 409, after which the service's copy
// is read. If its text is still the base text, the save goes out once more on version 3. If it is
// already "mine", that copy is the result. With any other text, or after a second 409, the user's
// text goes into a new note and the service's note is the answer.
TEST_F(NoteMutationsTest, ARefusedTextSaveRetriesAdoptsOrKeepsTheTextAsACopy)
{
    const Note base = noteOf(noteRow("n1", 2, "Plan", doc("base")));
    struct Case {
        const char *what;
        bool listed;
        Json server;           // the service's copy read after the 409
        std::vector<int> puts; // the statuses of the PUTs in order
        bool copy;             // a conflict copy is made
        // It is 4 where the retry went through and otherwise 3, the version of the copy read after
        // the refusal.
        qint64 answeredVersion;
    };
    const Case cases[] = {
        {"only the project changed: one retry, no copy",
         false,
         noteRow("n1", 3, "Plan", doc("base"), "p9"),
         {409, 200},
         false,
         4},
        {"the same, for a listed note",
         true,
         noteRow("n1", 3, "Plan", doc("base"), "p9"),
         {409, 200},
         false,
         4},
        {"the service has the text being saved: adopted",
         false,
         noteRow("n1", 3, "Plan", doc("mine")),
         {409},
         false,
         3},
        {"other text on the service: a copy", false, noteRow("n1", 3, "Plan", doc("theirs")), {409}, true, 3},
        {"other text, listed: a copy", true, noteRow("n1", 3, "Plan", doc("theirs")), {409}, true, 3},
        {"a 409 on the retry: a copy",
         false,
         noteRow("n1", 3, "Plan", doc("base"), "p9"),
         {409, 409},
         true,
         3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open(c.listed ? std::vector<Note>{base} : std::vector<Note>{});
        // A 200 answers with version 4, any other status with an error body. For {409, 200} the
        // first PUT is refused and the retry gets version 4.
        for (const int status : c.puts)
            answer(HttpMethod::put, "/notes/n1",
                   status == 200 ? noteRow("n1", 4, "Plan", doc("mine"), "p9") : Json{{"error", "version"}},
                   status);
        // Scripted with on and not once, so it serves each read of the note, however many a case
        // makes.
        m_transport->on(HttpMethod::get, "/notes/n1", FakeTransport::Answer::json(c.server));
        // Scripted for each case, also where no copy is due, so a copy made by mistake shows up in
        // the count of creates below.
        answer(HttpMethod::post, "/notes", noteRow("copy", 1, "Plan (conflict)", doc("mine")));

        const std::optional<Note> saved = runToEnd(mutations().saveNote("n1", textSave(doc("mine")), base));

        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->version, c.answeredVersion);
        const auto puts = sentBodies(HttpMethod::put, "/notes/n1");
        ASSERT_EQ(puts.size(), c.puts.size());
        // The first try names the version of the base, whether or not the note is listed.
        EXPECT_EQ(puts[0]["expected_version"], 2);
        if (puts.size() > 1)
            EXPECT_EQ(puts[1]["expected_version"], 3) << "the retry carries the service's version";
        const auto creates = sentBodies(HttpMethod::post, "/notes");
        EXPECT_EQ(creates.size(), c.copy ? 1u : 0u);
        const std::optional<NoteConflictNotice> notice = m_container->read(noteConflictNoticesProvider);
        EXPECT_EQ(notice.has_value(), c.copy);
        // The copy is asked for by the id of the note that was saved, not by the copy's own id.
        const std::optional<Note> copy = mutations().takeConflictCopy("n1");
        EXPECT_EQ(copy.has_value(), c.copy);
        if (c.copy) {
            EXPECT_EQ(creates[0]["title"], "Plan (conflict)");
            EXPECT_EQ(creates[0]["content_delta"], doc("mine").toStdString());
            EXPECT_EQ(notice->serverNote.version, 3);
            EXPECT_FALSE(mutations().takeConflictCopy("n1")) << "taking the copy removes it";
        }
    }
}

// With no base and an empty list there is no version to send. The service could then not tell that
// the text was edited from an older copy, so the save has to fail before a request is made.
TEST_F(NoteMutationsTest, ATextSaveWithoutAVersionIsRefusedBeforeSending)
{
    try {
        runToEnd(mutations().saveNote("n1", textSave(doc("x")), std::nullopt));
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument &error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("request: a save that carries text needs the version it was edited from"));
    }
    EXPECT_TRUE(m_transport->requests().empty());
}

TEST_F(NoteMutationsTest, TheMeetingFlagAloneIsSentWithTheListedVersion)
{
    open({noteOf(noteRow("n1", 5, "Standup", doc("notes")))});
    Json answered = noteRow("n1", 6, "Standup", doc("notes"));
    answered["is_meeting_note"] = true;
    answer(HttpMethod::put, "/notes/n1", answered);
    const std::optional<Note> saved = runToEnd(mutations().setMeetingNote("n1", true));
    ASSERT_TRUE(saved);
    // The whole body is compared: the flag goes out with the listed version 5 and without title or
    // text, so it cannot write an old text over a newer one.
    EXPECT_EQ(sentBodies(HttpMethod::put, "/notes/n1").at(0),
              (Json{{"is_meeting_note", true}, {"expected_version", 5}}));
    EXPECT_TRUE(listed("n1")->isMeetingNote);
}

// A note opened from elsewhere (a search, a link) need not be in the loaded list: its pin is
// still sent, flipped from the copy the page holds.
TEST_F(NoteMutationsTest, ANoteTheListHasNotLoadedIsPinnedAndUnpinnedAtTheService)
{
    for (const bool pinnedBefore : {false, true}) {
        SCOPED_TRACE(pinnedBefore ? "unpin" : "pin");
        open({});
        Note note = noteOf(noteRow("n1", 4, "Plan", doc("x")));
        note.isPinned = pinnedBefore;
        Json answered = noteRow("n1", 5, "Plan", doc("x"));
        answered["is_pinned"] = !pinnedBefore;
        answer(HttpMethod::post, "/notes/n1/pin", answered);
        EXPECT_NO_THROW(runToEnd(toggleNotePin(m_container.get(), note)));
        const std::vector<Json> sent = sentBodies(HttpMethod::post, "/notes/n1/pin");
        ASSERT_EQ(sent.size(), 1u);
        // The fallback is the old state of the pin, so a body that lacks is_pinned fails here and
        // does not pass by chance.
        EXPECT_EQ(sent[0].value("is_pinned", pinnedBefore), !pinnedBefore) << sent[0].dump();
        EXPECT_FALSE(listed("n1")) << "the list does not take in a note it never loaded";
    }
}

// A pin makes a new version at the service; the note's next write must carry it, or it meets its
// own pin as a conflict. Both ways: the pin answered first, and a rename asked while the pin is out.
TEST_F(NoteMutationsTest, AWriteAfterAPinCarriesTheVersionThePinMade)
{
    for (const bool whileOut : {false, true}) {
        SCOPED_TRACE(whileOut ? "renamed while the pin is out" : "renamed after the pin");
        open({noteOf(noteRow("n1", 4, "Plan", doc("x")))});
        Json pinned = noteRow("n1", 5, "Plan", doc("x"));
        pinned["is_pinned"] = true;
        answer(HttpMethod::post, "/notes/n1/pin", pinned);
        Json renamedRow = noteRow("n1", 6, "Plan renamed", doc("x"));
        renamedRow["is_pinned"] = true;
        answer(HttpMethod::put, "/notes/n1", renamedRow);
        UpdateNoteRequest rename;
        rename.title = QStringLiteral("Plan renamed");
        // A QCoro task starts running when it is created, so the pin is already under way when the
        // rename is asked for. The rename has no base of its own and the list started at version
        // 4; it can send 5 only if it waits for the pin's answer.
        if (whileOut) {
            QCoro::Task<> pin = mutations().togglePin("n1");
            QCoro::Task<std::optional<Note>> renamed = mutations().saveNote("n1", rename, std::nullopt);
            runToEnd(std::move(pin));
            runToEnd(std::move(renamed));
        } else {
            runToEnd(mutations().togglePin("n1"));
            EXPECT_EQ(listed("n1")->version, 5) << "the list holds the pin's version";
            runToEnd(mutations().saveNote("n1", rename, std::nullopt));
        }
        const std::vector<Json> puts = sentBodies(HttpMethod::put, "/notes/n1");
        ASSERT_EQ(puts.size(), 1u);
        EXPECT_EQ(puts[0]["expected_version"], 5) << puts[0].dump();
        EXPECT_TRUE(listed("n1")->isPinned);
        EXPECT_EQ(listed("n1")->title, QStringLiteral("Plan renamed"));
        m_transport->clearRequests();
    }
}

// The outbox keeps the PUT, so there is no answer to return and the result is none. The list must
// show the new title and text all the same, or the user's edit would seem lost until the outbox is
// sent.
TEST_F(NoteMutationsTest, AQueuedTextSaveShowsTheOptimisticNoteAndAnswersNone)
{
    const Note base = noteOf(noteRow("n1", 2, "Old", doc("old")));
    open({base});
    m_outbox->paths = {QStringLiteral("/notes/n1")};
    const std::optional<Note> saved = runToEnd(mutations().saveNote("n1", textSave(doc("new"), "New"), base));
    EXPECT_FALSE(saved);
    const std::optional<Note> shown = listed("n1");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, QStringLiteral("New"));
    EXPECT_EQ(shown->contentDelta, doc("new"));
    // The base carries the fixed time from noteRow(), so a difference means that the shown note
    // was stamped here.
    EXPECT_NE(shown->updatedAt, base.updatedAt);
}

// An editor's saves while the service is out of reach: each is kept in the outbox, the editor's
// base keeps the version the service knows, so every later save carries that version until the
// outbox has been replayed.
TEST_F(NoteMutationsTest, EditsSavedWhileOfflineKeepTheVersionTheServiceKnows)
{
    const Note base = noteOf(noteRow("n1", 2, "Plan", doc("base")));
    open({base});
    m_outbox->paths = {QStringLiteral("/notes/n1")};
    // The record is what an editor keeps between its saves: the note it edits from, the title and
    // whether the last save stayed on this device.
    auto record = std::make_shared<NoteEditRecord>();
    record->note = base;
    record->title = base.title;
    // A save kept in the outbox counts as a success for the editor, so both calls answer true
    // though nothing reached the service.
    for (const char *text : {"one", "two"})
        EXPECT_TRUE(runToEnd(saveNoteEdit(NoteEditWindow(*m_container), record, {},
                                          noteEditSnapshot(QStringLiteral("Plan"), doc(text)))));
    EXPECT_TRUE(record->keptLocally);
    // The text of the base moves on to "two" while its version stays 2. Counting the version up
    // here would make the next save name a version the service never gave out.
    EXPECT_EQ(record->note.version, 2);
    EXPECT_EQ(record->note.contentDelta, doc("two"));
    ASSERT_EQ(m_outbox->queuedBodies.size(), 2u);
    for (const Json &queued : m_outbox->queuedBodies)
        EXPECT_EQ(queued["expected_version"], 2) << queued.dump();
    EXPECT_EQ(m_outbox->queuedBodies[1]["content_delta"], doc("two").toStdString());

    // Back online, the next save's answer is the new base.
    m_outbox->paths.clear();
    answer(HttpMethod::put, "/notes/n1", noteRow("n1", 3, "Plan", doc("three")));
    EXPECT_TRUE(runToEnd(saveNoteEdit(NoteEditWindow(*m_container), record, {},
                                      noteEditSnapshot(QStringLiteral("Plan"), doc("three")))));
    // An answered save ends the local state and moves the base from version 2 to 3, which the next
    // save will carry.
    EXPECT_FALSE(record->keptLocally);
    EXPECT_EQ(record->note.version, 3);
}

// The page's own save and the notice of the conflict both ask for the copy to be topped up with
// what was typed meanwhile. Once the page holds the version the service kept, what it holds was
// typed on that version: none of it goes into the copy, which keeps the user's version, and no
// second top-up writes the copy while one runs.
TEST_F(NoteMutationsTest, TheConflictCopyTakesOnlyWhatWasTypedBeforeThePageTookTheServicesVersion)
{
    const Note base = noteOf(noteRow("n1", 1, "Plan", doc("mine")));
    const Note server = noteOf(noteRow("n1", 2, "Plan", doc("theirs")));
    const Note copy = noteOf(noteRow("c1", 1, "Plan (conflict)", doc("mine")));
    // What happens between the sending of the write to the copy and its answer.
    enum class Meanwhile { nothing, pageTookTheService, anotherTopUpAsked };
    const struct {
        const char *name;
        bool takenBefore;      // the other top-up has given the page the service's version already
        Meanwhile whileSaving; // during the first write to the copy
        // The result is overtaken where the page already holds the service's version or another
        // top-up is running, and done where this call brought the copy up to date by itself.
        CopyTopUp expected;
        // It is 0 if the page had changed over before the call, but 1 if it does so during the
        // write, because that write has already been sent.
        std::size_t copyWrites;
    } cases[] = {
        {"alone", false, Meanwhile::nothing, CopyTopUp::done, 1},
        {"after the other gave the page the service's version", true, Meanwhile::nothing,
         CopyTopUp::overtaken, 0},
        {"the page takes the service's version during a write", false, Meanwhile::pageTookTheService,
         CopyTopUp::overtaken, 1},
        {"a second top-up asked for during a write", false, Meanwhile::anotherTopUpAsked, CopyTopUp::done, 1},
    };
    for (const auto &run : cases) {
        SCOPED_TRACE(run.name);
        open({base, copy});
        m_transport->clearRequests();
        // Both callbacks below read this variable by reference, so assigning to it is typing in
        // the editor. It is declared before the record so that it outlives it.
        QString shown = doc("mine more");
        auto record = std::make_shared<NoteEditRecord>();
        record->note = base;
        record->title = base.title;
        record->body = [&shown] { return shown; };
        EditorAutosaverSteps steps;
        steps.snapshot = [&shown] { return shown; };
        // The page's own save succeeds without sending anything, which leaves the writes to the
        // copy as the only thing measured.
        steps.save = [](QString) -> QCoro::Task<bool> { co_return true; };
        // The autosaver starts from "mine" while the page shows "mine more", so there is typed
        // text that the copy does not have yet.
        record->autosaver = EditorAutosaver::create(m_scheduler, std::move(steps), doc("mine"));
        record->autosaver->markDirty();
        // The page shows the service's version, and the user types on it.
        const auto pageTakesTheService = [&] {
            // Note and text change together. With the note at version 2, "theirs extra" counts as
            // typed on the service's text and must stay out of the copy.
            record->note = server;
            shown = doc("theirs extra");
        };
        if (run.takenBefore)
            pageTakesTheService();
        m_transport->once(
            HttpMethod::put, "/notes/c1",
            FakeTransport::Answer::json(noteRow("c1", 2, "Plan (conflict)", doc("mine more"))).held());
        SharedFuture<CopyTopUp> topUp(topUpConflictCopy(NoteEditWindow(*m_container), record, copy, 2));
        // Where no write is expected there is no held request, and waiting for one would fail the
        // case.
        if (run.copyWrites > 0) {
            ASSERT_TRUE(waitUntil([&] { return m_transport->heldCount() == 1; }));
            if (run.whileSaving == Meanwhile::pageTookTheService)
                pageTakesTheService();
            // The second call has to end while the first write is still held, which shows that it
            // leaves the work to the running one and neither waits nor writes.
            if (run.whileSaving == Meanwhile::anotherTopUpAsked)
                EXPECT_EQ(runToEnd(topUpConflictCopy(NoteEditWindow(*m_container), record, copy, 2)),
                          CopyTopUp::overtaken);
            m_transport->releaseAll();
        }
        ASSERT_TRUE(waitUntil([&] { return topUp.isReady(); }));
        EXPECT_EQ(topUp.value(), run.expected);
        const auto writes = sentBodies(HttpMethod::put, "/notes/c1");
        ASSERT_EQ(writes.size(), run.copyWrites);
        for (const Json &write : writes)
            EXPECT_EQ(write["content_delta"], doc("mine more").toStdString()) << "only the user's version";
        // The mark has to be cleared after either result; left set, it would make a later top-up
        // look like a second one beside a running one.
        EXPECT_FALSE(record->toppingUpCopy);
        // The autosaver's steps refer to this round's text, so it is stopped before that variable
        // goes.
        record->autosaver->dispose();
    }
}

// A new note shows first in the list at once; the service's note takes its place, one kept in the
// outbox stays as it was made here, and a refused one leaves the list again.
TEST_F(NoteMutationsTest, ANewNoteShowsAtOnceAndTheServicesAnswerDecidesWhatStays)
{
    const Note other = noteOf(noteRow("old", 3, "Older", doc("x")));
    struct Case {
        const char *what;
        bool queued;
        int status;                          // of the create, when sent
        std::optional<qint64> listedVersion; // none: not listed afterwards
    };
    // The version tells whose note is listed: 5 comes from the service's answer, 1 from the note
    // made here. After the 422 the note must be gone from the list, while the older one stays.
    const Case cases[] = {
        {"created", false, 201, 5},
        {"kept in the outbox", true, 0, 1},
        {"refused", false, 422, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open({other});
        // Set in both branches because the outbox outlives the window; otherwise the refused round
        // would still find the path of the queued one and never reach the transport.
        m_outbox->paths = c.queued ? QStringList{QStringLiteral("/notes")} : QStringList{};
        if (!c.queued) {
            Json answered = noteRow("fresh", 5, "Standup", doc("agenda"));
            answered["is_meeting_note"] = true;
            answer(HttpMethod::post, "/notes", c.status < 400 ? answered : Json{{"error", "bad"}}, c.status);
        }
        CreateNoteRequest request;
        // The caller chooses the id, so the note can be listed before the service answers and is
        // still found under the same id afterwards.
        request.id = QStringLiteral("fresh");
        request.title = QStringLiteral("Standup");
        request.contentDelta = doc("agenda");
        // In the queued round no answer brings the meeting flag, so it can only have been set from
        // this event id.
        request.googleEventId = QStringLiteral("ev1");
        std::optional<Note> made;
        // Only the refused create throws. Another kind of error is not caught and fails the test.
        try {
            made = runToEnd(mutations().createNote(request));
        } catch (const ApiError &error) {
            EXPECT_EQ(error.statusCode, c.status);
        }
        EXPECT_EQ(made.has_value(), c.listedVersion.has_value());
        if (made) {
            EXPECT_EQ(made->version, *c.listedVersion);
            EXPECT_TRUE(made->isMeetingNote) << "a note of an event is a meeting note";
        }
        const std::optional<Note> shown = listed("fresh");
        EXPECT_EQ(shown ? std::optional<qint64>(shown->version) : std::nullopt, c.listedVersion);
        const AsyncValue<DecodedList<Note>> list = m_container->read(notesProvider);
        if (c.listedVersion) {
            ASSERT_TRUE(list.hasValue());
            EXPECT_EQ(list.value().front()->id, QStringLiteral("fresh")) << "first in the list";
        }
        EXPECT_TRUE(listed("old"));
        // A create kept in the outbox never gets to the transport, so its body is looked for in
        // the place where it ended up.
        const auto sent = c.queued ? m_outbox->queuedBodies : sentBodies(HttpMethod::post, "/notes");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back()["id"], "fresh");
        // The outbox is shared by the rounds, so its bodies are removed before the next one reads
        // the last entry.
        m_outbox->queuedBodies.clear();
    }
}

// A save still on its way when the window goes learns that the window is gone, though what it holds
// (an editor's listing) may keep the registry of open editors past the window's providers.
TEST(NoteEditWindowTest, IsNoLongerLiveOnceTheWindowsProvidersAreGone)
{
    VirtualScheduler scheduler;
    auto container = std::make_unique<ProviderContainer>(scheduler);
    // Made while the container exists but asked again after it is gone, so live() has to answer
    // without reaching into the destroyed container.
    const NoteEditWindow window(*container);
    const std::shared_ptr<OpenNoteEditors> held = container->read(openNoteEditorsProvider);
    EXPECT_TRUE(window.live());
    container.reset();
    EXPECT_FALSE(window.live());
}

// A second move chosen before the first one's answer arrived waits for it and carries the version that
// move produced, so the service does not refuse it as made on a stale copy.
TEST_F(NoteMutationsTest, ASecondMoveWaitsForTheFirstAndCarriesTheVersionItProduced)
{
    const Note note = noteOf(noteRow("n1", 1, "Plan", doc("x")));
    open({note});
    m_transport->once(HttpMethod::put, "/notes/n1",
                      FakeTransport::Answer::json(noteRow("n1", 2, "Plan", doc("x"), "p1")).held());
    answer(HttpMethod::put, "/notes/n1", noteRow("n1", 3, "Plan", doc("x")));
    SharedFuture<> first(mutations().moveToProject(note, QStringLiteral("p1")));
    ASSERT_TRUE(waitUntil([&] { return m_transport->heldCount() == 1; }));
    // This move is given the same version 1 note as the first, so the 2 it has to send can only
    // come from the answer to the first move.
    SharedFuture<> second(mutations().moveToProject(note, QString()));
    pumpEventsFor(std::chrono::milliseconds(30));
    EXPECT_EQ(sentBodies(HttpMethod::put, "/notes/n1").size(), 1u) << "the second move waits for the first";
    m_transport->releaseAll();
    ASSERT_TRUE(waitUntil([&] { return first.isReady() && second.isReady(); }));
    EXPECT_FALSE(second.hasError());
    const auto puts = sentBodies(HttpMethod::put, "/notes/n1");
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts[1]["expected_version"], 2);
    // The list ends at the version of the second answer, so the first answer does not come out on
    // top.
    EXPECT_EQ(listed("n1")->version, 3);
}

TEST_F(NoteMutationsTest, AJournalDraftsFirstSaveKeepsItsTextBesideADayNoteWrittenElsewhere)
{
    Note draft = newJournalDraft(QStringLiteral("March 5, 2026"), QStringLiteral("draft"), true,
                                 QDate(2026, 3, 5), QStringLiteral("journal"), DateTime());
    m_container->notifier(journalDraftsProvider).put(draft);
    // Another device made the day's note first: the create answers with it.
    Json theirs = noteRow("day", 4, "March 5, 2026", doc("written elsewhere"));
    theirs["is_daily_note"] = true;
    theirs["daily_note_date"] = "2026-03-05";
    answer(HttpMethod::post, "/notes/daily/2026-03-05", theirs);
    answer(HttpMethod::post, "/notes", noteRow("copy", 1, "March 5, 2026 (conflict)", doc("mine")));

    const std::optional<Note> saved =
        runToEnd(mutations().saveNote("draft", textSave(doc("mine")), std::nullopt));

    ASSERT_TRUE(saved);
    // The caller gets the day's existing note in place of the draft, so an editor has to go on
    // with the id "day" and not with "draft".
    EXPECT_EQ(saved->id, QStringLiteral("day"));
    EXPECT_TRUE(sentBodies(HttpMethod::put, "/notes/day").empty())
        << "the other device's text is not written over";
    const auto creates = sentBodies(HttpMethod::post, "/notes");
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0]["content_delta"], doc("mine").toStdString());
    // The copy is filed under the id of the day's note, since the draft it was typed in no longer
    // exists by then.
    EXPECT_TRUE(mutations().takeConflictCopy("day"));
    EXPECT_FALSE(m_container->notifier(journalDraftsProvider).draft("draft"));
}

// A new user's first daily note, saved before there is a journal area, makes the area first and is
// filed in it; when the area cannot be made the note is saved all the same.
TEST_F(NoteMutationsTest, TheFirstDailyNoteOfANewUserMakesTheJournalAreaFirst)
{
    for (const bool areaMade : {true, false}) {
        SCOPED_TRACE(areaMade);
        // The missing journal area is what makes the first save of the draft ask for one.
        open({}, true, std::nullopt);
        m_container->notifier(journalDraftsProvider)
            .put(newJournalDraft(QStringLiteral("March 5, 2026"), QStringLiteral("draft"), true,
                                 QDate(2026, 3, 5), std::nullopt, DateTime()));
        if (areaMade)
            answer(HttpMethod::post, "/areas/journal",
                   {{"id", "journal-new"}, {"name", "Journal"}, {"is_system", true}});
        else
            answer(HttpMethod::post, "/areas/journal", {{"message", "try again later"}}, 503);
        // The day's note is answered alike in both rounds. What the round with the 503 adds is
        // that the failed request for the area does not stop the save.
        Json made = noteRow("draft", 1, "March 5, 2026", doc("Rain"));
        made["is_daily_note"] = true;
        made["daily_note_date"] = "2026-03-05";
        made["area_id"] = "journal-new";
        answer(HttpMethod::post, "/notes/daily/2026-03-05", made);

        const std::optional<Note> saved =
            runToEnd(mutations().saveNote("draft", textSave(doc("Rain")), std::nullopt));

        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->areaId, QStringLiteral("journal-new"));
        QStringList paths;
        for (const RequestOptions &request : m_transport->requests())
            paths << request.path;
        // indexOf gives -1 for a path that was never sent, so 0 here and more than 0 below prove
        // both that the requests were made and that the area came first.
        EXPECT_EQ(paths.indexOf(QStringLiteral("/areas/journal")), 0) << paths.join(u' ').toStdString();
        EXPECT_GT(paths.indexOf(QStringLiteral("/notes/daily/2026-03-05")), 0)
            << paths.join(u' ').toStdString();
    }
}

// A coroutine of its own, called from a plain lambda further down. The flag is copied into its
// frame, so nothing the lambda captured is needed once the lambda has returned.
QCoro::Task<bool> answerDropped(bool dropped)
{
    co_return dropped;
}

// The text has a CRLF, a blank line, outer spaces and a bare link, so an append shows each step of
// the conversion to Markdown. The default user is the one that signIn() signs in.
ShareCapture capture(const char *id, ShareTarget target = ShareTarget::newNote, const char *user = "u1")
{
    return {QString::fromLatin1(id), QString::fromLatin1(user), target, QStringLiteral("Title"),
            QStringLiteral("Line one\r\n\n  see https://example.com  ")};
}

// Signs in as the owner that capture() uses by default; captures of other users are passed over by
// the drain. The state lives in the container, so it has to be set again after each open().
void signIn(ProviderContainer &container)
{
    auto user = std::make_shared<User>();
    user->id = QStringLiteral("u1");
    setAuth(container, AuthState::signedIn(user, QStringLiteral("access"), QStringLiteral("refresh"), 1));
}

TEST_F(NoteMutationsTest, ActionsKeptInTheOutboxStayShownAndARefusedOneRollsBack)
{
    const Note note = noteOf(noteRow("n1", 3, "Plan", doc("x")));
    struct Case {
        const char *what;
        std::function<QCoro::Task<>(NoteMutations &)> act;
        // Gets the note as listed after the action, or none if it is not listed, which is what the
        // delete case expects.
        std::function<bool(const std::optional<Note> &)> done;
        HttpMethod method;
        const char *path;
    };
    const Case cases[] = {
        {"pin", [](NoteMutations &m) { return m.togglePin("n1"); },
         [](const std::optional<Note> &n) { return n && n->isPinned; }, HttpMethod::post, "/notes/n1/pin"},
        {"archive", [](NoteMutations &m) { return m.setArchived("n1", true); },
         [](const std::optional<Note> &n) { return n && n->archivedAt.has_value(); }, HttpMethod::post,
         "/notes/n1/archive"},
        {"delete", [](NoteMutations &m) { return m.deleteNote("n1"); },
         [](const std::optional<Note> &n) { return !n; }, HttpMethod::del, "/notes/n1"},
        {"move", [note](NoteMutations &m) { return m.moveToProject(note, QStringLiteral("p1")); },
         [](const std::optional<Note> &n) {
             return n && n->projectId == std::optional<QString>(QStringLiteral("p1"));
         },
         HttpMethod::put, "/notes/n1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open({note});
        m_outbox->paths = {QString::fromLatin1(c.path)};
        EXPECT_NO_THROW(runToEnd(c.act(mutations()))) << "kept in the outbox counts as done";
        EXPECT_TRUE(c.done(listed("n1"))) << "and stays shown";
        // The second half needs the request to reach the transport and be refused, so the path is
        // taken out of the outbox.
        m_outbox->paths.clear();

        open({note});
        m_transport->once(c.method, QString::fromLatin1(c.path),
                          FakeTransport::Answer::json(Json{{"error", "x"}}, 500));
        EXPECT_THROW(runToEnd(c.act(mutations())), ApiError);
        // Compared with the note as it was, not just with the action undone, so a deleted note has
        // to return and the other fields have to match as well.
        EXPECT_EQ(listed("n1"), std::optional<Note>(note)) << "a refusal puts the note back";
    }
}

TEST_F(NoteMutationsTest, RestoringANoteWhoseDeleteStillWaitsSendsNothing)
{
    QStringList queuedDeletes{QStringLiteral("n1")};
    m_container.reset();
    // Called for its new transport and client. Its container is dropped right after, because this
    // test needs one that also replaces the provider for queued deletes.
    open({});
    m_container.reset();
    m_container = std::make_unique<ProviderContainer>(
        m_scheduler, std::vector<Override>{
                         fakeAuthOverride(),
                         noteRepositoryProvider.overrideWithValue(
                             std::make_shared<NoteRepository>(m_client, m_cache.get())),
                         notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data({})),
                         dropQueuedDeleteProvider.overrideWithValue([&queuedDeletes](QString, QString id) {
                             // Answers true only if the id was still waiting. For "n1" one entry
                             // is removed and the restore ends here; "n2" was never in the list,
                             // so the answer is false and the restore goes to the service.
                             return answerDropped(queuedDeletes.removeAll(id) > 0);
                         })});
    m_listening = std::make_unique<ProviderSubscription<AsyncValue<DecodedList<Note>>>>(
        m_container->listen(notesProvider, [](const auto &, const auto &) {}));
    // Once the waiting delete is dropped, this stored copy is the note that comes back, with its
    // version 3 unchanged.
    m_cache->putOne(QStringLiteral("note_detail"), QStringLiteral("n1"), noteRow("n1", 3, "Plan", doc("x")));

    const Note restored = runToEnd(mutations().restoreNote("n1"));
    EXPECT_EQ(restored.version, 3);
    EXPECT_TRUE(m_transport->requests().empty()) << "the stored copy is the note";
    EXPECT_TRUE(listed("n1")) << "back at the top of the list";

    answer(HttpMethod::post, "/notes/n2/restore", noteRow("n2", 5, "Other", doc("y")));
    EXPECT_EQ(runToEnd(mutations().restoreNote("n2")).version, 5)
        << "nothing queued: the service restores it";
}

TEST(ShareDrainOutcomeTest, TheAnswerDecidesWhatBecomesOfACapture)
{
    // No status stands for a request that was never answered. The data is set only when given, so
    // a 409 without a body is covered too.
    const auto failure = [](std::optional<int> status, Json data = Json()) {
        ApiError error(QStringLiteral("failed"));
        error.statusCode = status;
        if (!data.is_null())
            error.data = data;
        return error;
    };
    using O = ShareDrainOutcome;
    // An id that is taken proves an earlier success only for a new note, since the note is created
    // under the capture's id; it says nothing about text added to today's note. A missing answer,
    // 302, 401, 408, 429 and the 5xx codes may pass with time, so the capture waits. With 400, 404
    // and 422 it is given up.
    const struct {
        std::optional<int> status;
        Json data;
        ShareTarget target;
        O outcome;
    } cases[] = {
        {403, {}, ShareTarget::newNote, O::held},
        {409, Json{{"conflict", "id_taken"}}, ShareTarget::newNote, O::saved},
        {409, Json{{"conflict", "id_taken"}}, ShareTarget::todaysNote, O::later},
        {409, Json{{"conflict", "version"}}, ShareTarget::newNote, O::later},
        {409, {}, ShareTarget::newNote, O::later},
        {std::nullopt, {}, ShareTarget::newNote, O::later},
        {302, {}, ShareTarget::newNote, O::later},
        {500, {}, ShareTarget::newNote, O::later},
        {503, {}, ShareTarget::newNote, O::later},
        {401, {}, ShareTarget::newNote, O::later},
        {408, {}, ShareTarget::newNote, O::later},
        {429, {}, ShareTarget::newNote, O::later},
        {400, {}, ShareTarget::newNote, O::dropped},
        {404, {}, ShareTarget::newNote, O::dropped},
        {422, {}, ShareTarget::todaysNote, O::dropped},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status.value_or(0));
        ShareCapture shared = capture("c", c.target);
        EXPECT_EQ(classifyShareDrainError(shared, failure(c.status, c.data)), c.outcome);
    }
}

TEST_F(NoteMutationsTest, TheDrainSavesDropsHoldsAndStopsAtALaterCapture)
{
    signIn(*m_container);
    // In order: "other" belongs to another user and is passed over, "bad" is dropped, "forbidden"
    // is held, "taken" counts as saved, "today" is appended, and "busy" has to wait, which ends
    // the pass before "after" is tried.
    m_inbox->captures = {
        capture("other", ShareTarget::newNote, "u2"), capture("bad"),  capture("forbidden"), capture("taken"),
        capture("today", ShareTarget::todaysNote),    capture("busy"), capture("after")};
    // The creates use these answers in turn: 422 for "bad", 403 for "forbidden", 409 for "taken",
    // and the 409 scripted last for "busy".
    answer(HttpMethod::post, "/notes", Json{{"error", "bad"}}, 422);
    answer(HttpMethod::post, "/notes", Json{{"error", "no"}}, 403);
    answer(HttpMethod::post, "/notes", Json{{"conflict", "id_taken"}}, 409);
    // The day is worked out from the app's clock in the user's time zone, so the path fits on
    // whatever day the test runs.
    const QString day = QStringLiteral("/notes/daily/") +
                        inUserZone(AppClock::now()).toQDateTime().date().toString(Qt::ISODate);
    Json daily = noteRow("day", 3, "Today", doc("x"));
    daily["is_daily_note"] = true;
    daily["daily_note_date"] =
        inUserZone(AppClock::now()).toQDateTime().date().toString(Qt::ISODate).toStdString();
    answer(HttpMethod::get, day, daily);
    answer(HttpMethod::post, "/notes/day/append", daily);
    answer(HttpMethod::post, "/notes", Json{{"conflict", "contention"}}, 409);

    runToEnd(m_container->notifier(shareCaptureDrainProvider).drain());

    EXPECT_EQ(m_inbox->ids(), (QStringList{"other", "forbidden", "busy", "after"}));
    EXPECT_EQ(m_container->notifier(shareCaptureDrainProvider).heldIds(), (std::set<QString>{"forbidden"}));
    const auto creates = sentBodies(HttpMethod::post, "/notes");
    // The four are "bad", "forbidden", "taken" and "busy". The capture for today's note goes to
    // the append path, and "after" is not sent in this pass.
    ASSERT_EQ(creates.size(), 4u);
    EXPECT_EQ(creates[0]["id"], "bad");
    EXPECT_EQ(creates[0]["title"], "Title");
    const auto appends = sentBodies(HttpMethod::post, "/notes/day/append");
    ASSERT_EQ(appends.size(), 1u);
    // The CRLF has become a plain line break, the outer spaces are gone and the link stands in
    // angle brackets.
    EXPECT_EQ(appends[0], (Json{{"content", "Line one\n\nsee <https://example.com>"}}));

    // The next drain skips the held capture and starts again at the one left for later.
    m_transport->clearRequests();
    answer(HttpMethod::post, "/notes", noteRow("busy", 1, "Title", doc("x")));
    answer(HttpMethod::post, "/notes", noteRow("after", 1, "Title", doc("x")));
    runToEnd(m_container->notifier(shareCaptureDrainProvider).drain());
    EXPECT_EQ(m_inbox->ids(), (QStringList{"other", "forbidden"}));
    const auto again = sentBodies(HttpMethod::post, "/notes");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0]["id"], "busy");
}

// One capture at a time through the drain: what the service answers decides whether it leaves the
// inbox, stays for later or is held for this run, and a refusal is told in the failure toast.
TEST_F(NoteMutationsTest, EachDrainOutcomeKeepsOrRemovesTheCaptureAndTellsOfARefusal)
{
    using Answer = FakeTransport::Answer;
    struct Case {
        const char *what;
        Answer answer; // to POST "/notes"
        ShareTarget target;
        bool dailyNoteOn;
        bool kept;
        bool held;
        // Only the two refusals, 422 and 403, are told. When the service is out of reach or fails,
        // the capture waits and the user is not troubled.
        bool toast;
    };
    const Case cases[] = {
        {"created", Answer::json(noteRow("c1", 1, "Title", doc("x")), 201), ShareTarget::newNote, true, false,
         false, false},
        {"an earlier attempt made it (409 id_taken)", Answer::json(Json{{"conflict", "id_taken"}}, 409),
         ShareTarget::newNote, true, false, false, false},
        {"refused as unprocessable (422): dropped", Answer::json(Json{{"error", "bad"}}, 422),
         ShareTarget::newNote, true, false, false, true},
        {"forbidden (403): held", Answer::json(Json{{"error", "no"}}, 403), ShareTarget::newNote, true, true,
         true, true},
        {"offline: later", Answer::fail(HttpErrorKind::connectionError), ShareTarget::newNote, true, true,
         false, false},
        {"a server error: later", Answer::json(Json{{"error", "down"}}, 503), ShareTarget::newNote, true,
         true, false, false},
        {"for today's note with the daily note off: a new note",
         Answer::json(noteRow("c1", 1, "Title", doc("x")), 201), ShareTarget::todaysNote, false, false, false,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open({}, c.dailyNoteOn);
        signIn(*m_container);
        // The inbox is shared by the rounds, so it is filled anew and does not depend on what the
        // case before left in it.
        m_inbox->captures = {capture("c1", c.target)};
        m_transport->clearRequests();
        m_transport->once(HttpMethod::post, "/notes", c.answer);

        runToEnd(m_container->notifier(shareCaptureDrainProvider).drain());

        EXPECT_EQ(m_inbox->ids(), c.kept ? QStringList{"c1"} : QStringList{});
        EXPECT_EQ(m_container->notifier(shareCaptureDrainProvider).heldIds().contains(QStringLiteral("c1")),
                  c.held);
        const std::optional<Toast> &toast = m_container->notifier(toastControllerProvider).current();
        EXPECT_EQ(toast.has_value(), c.toast) << (toast ? toast->message.toStdString() : std::string());
        const auto creates = sentBodies(HttpMethod::post, "/notes");
        ASSERT_EQ(creates.size(), 1u);
        EXPECT_EQ(creates[0]["id"], "c1");
        // The create is the last request, since the drain sends nothing after it. The inbox keeps
        // a capture until it is answered; a second copy in the outbox could be sent as well and
        // make the note twice.
        const RequestOptions &sent = m_transport->requests().back();
        EXPECT_TRUE(sent.extras.flag(QStringLiteral("neverOfflineQueue"))) << "a capture is never queued";
    }
}

TEST_F(NoteMutationsTest, AFailureOutsideTheServiceStopsTheDrainAndIsLogged)
{
    signIn(*m_container);
    m_inbox->captures = {capture("c1")};
    m_inbox->locked = true;
    LogCapture log;
    // The inbox's error must not leave drain(): runToEnd would pass it on and the test would fail
    // here, before the log is read.
    runToEnd(m_container->notifier(shareCaptureDrainProvider).drain());
    EXPECT_TRUE(log.contains(QStringLiteral("[ShareCaptureDrain] Drain stopped: the share inbox is locked")))
        << log.lines().join(u'\n').toStdString();
    EXPECT_TRUE(m_transport->requests().empty());
    EXPECT_EQ(m_inbox->ids(), QStringList{"c1"});
    m_inbox->locked = false;
}

TEST_F(NoteMutationsTest, TriggersDuringADrainMakeExactlyOneMorePass)
{
    signIn(*m_container);
    m_inbox->captures = {capture("c1")};
    m_transport->once(HttpMethod::post, "/notes",
                      FakeTransport::Answer::json(noteRow("c1", 1, "Title", doc("x"))).held());
    auto &drain = m_container->notifier(shareCaptureDrainProvider);
    // This pass stops at its held POST, so the three calls that follow all arrive while it is
    // running.
    SharedFuture<> first(drain.drain());
    ASSERT_TRUE(waitUntil([&] { return m_transport->heldCount() == 1; }));
    SharedFuture<> second(drain.drain());
    SharedFuture<> third(drain.drain());
    SharedFuture<> fourth(drain.drain());
    m_transport->releaseAll();
    ASSERT_TRUE(waitUntil([&] { return first.isReady() && fourth.isReady(); }));
    // These two are not waited for by name, because they end with the same extra pass as the
    // fourth.
    EXPECT_TRUE(second.isReady() && third.isReady());
    // Two listings for four calls: the running pass and one more that the three later calls share.
    // By then the capture is gone, so the extra pass sends nothing and needs no scripted answer.
    EXPECT_EQ(m_inbox->listings, 2);
    EXPECT_TRUE(m_inbox->captures.empty());
}

TEST_F(NoteMutationsTest, ARetriedAppendResendsItsKeyAndIsNeverQueued)
{
    signIn(*m_container);
    const QString today = inUserZone(AppClock::now()).toQDateTime().date().toString(Qt::ISODate);
    Json daily = noteRow("day", 3, "Today", doc("x"));
    daily["is_daily_note"] = true;
    daily["daily_note_date"] = today.toStdString();
    // Both attempts read today's note first, so this answer has to stay in place for more than one
    // request.
    m_transport->on(HttpMethod::get, QStringLiteral("/notes/daily/") + today,
                    FakeTransport::Answer::json(daily));
    answer(HttpMethod::post, "/notes/day/append", Json{{"error", "lost"}}, 503);
    answer(HttpMethod::post, "/notes/day/append", daily);
    const ShareCapture shared = capture("cap-1", ShareTarget::todaysNote);
    // The 503 leaves open whether the text was added, which is why the second try has to carry the
    // same key, the capture's id. A new key for each try would let the service add the text twice.
    EXPECT_THROW(runToEnd(appendCaptureToToday(m_container.get(), shared)), ApiError);
    runToEnd(appendCaptureToToday(m_container.get(), shared));
    QStringList keys;
    for (const RequestOptions &request : m_transport->requests()) {
        if (request.path == u"/notes/day/append") {
            // A missing header goes into the list as an empty key, so it breaks the comparison and
            // is not passed over.
            keys << request.headers.value(QStringLiteral("Idempotency-Key")).value_or(QString());
            EXPECT_TRUE(request.extras.flag(QStringLiteral("neverOfflineQueue")));
        }
    }
    EXPECT_EQ(keys, (QStringList{"cap-1", "cap-1"}));
}

TEST(NoteTextTest, PlainTextBecomesParagraphsAndMarkdown)
{
    // A CRLF counts as one line end, the lines are trimmed, and the blank line between them stays
    // as an empty entry.
    EXPECT_EQ(splitLines(QStringLiteral("a\r\n\n  b.c  ")), (QStringList{"a", "", "b.c"}));
    // Plain text gets a backslash before the dot in "b.c" so that Markdown shows it as typed,
    // while the link in the next check keeps its dots and is put in angle brackets.
    EXPECT_EQ(plainTextToMarkdownParagraphs(QStringLiteral("a\r\n\n  b.c  ")), QStringLiteral("a\n\nb\\.c"));
    EXPECT_EQ(plainTextToMarkdownParagraphs(QStringLiteral("https://example.com")),
              QStringLiteral("<https://example.com>"));
    // Text made only of blank lines gives nothing at all, not a row of empty paragraphs.
    EXPECT_EQ(plainTextToMarkdownParagraphs(QStringLiteral(" \n \n")), QString());
    const Json document = parseJson(plainTextToNoteDocument(QStringLiteral("one\r\n\n go www.x.org ")));
    const Json &blocks = document["document"]["children"];
    ASSERT_EQ(blocks.size(), 3u);
    // The blank line becomes a paragraph of its own with no text in it, which keeps the gap
    // between the lines.
    EXPECT_EQ(blocks[1]["data"]["delta"], Json::array());
    EXPECT_EQ(blocks[2]["data"]["delta"][1]["attributes"]["href"], "https://www.x.org");
}

TEST(DailyNoteMergeTest, ASavedCopyMergesByRevisionElseByVersion)
{
    Note held = fromJson<Note>(noteRow("d", 4, "Held", doc("held")));
    const DateTime now = DateTime::utc(2026, 3, 5, 10);
    struct Case {
        const char *what;
        std::optional<qint64> heldRevision;
        qint64 serverVersion;
        std::optional<qint64> serverRevision;
        bool takesServerFields;
        qint64 version;
    };
    // The held note is at version 4. Where both sides have a revision, that decides: 5 is below 7,
    // so the local fields stay. Where only the service has one, its fields win even at version 3.
    // Without revisions the newer version wins. The merged version is the larger of the two in
    // each case, such as 6 for 4 and 6, or 4 for 4 and 3.
    const Case cases[] = {
        {"service revision 5 below local 7: local fields kept", 7, 6, 5, false, 6},
        {"local without a revision: the service's fields", std::nullopt, 3, 5, true, 4},
        {"no revisions, newer service version", std::nullopt, 6, std::nullopt, true, 6},
        {"no revisions, older service version", std::nullopt, 2, std::nullopt, false, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        held.revision = c.heldRevision;
        // Only the service's row has a project, so a project on the merged note shows that the
        // service's fields were taken.
        Note server = fromJson<Note>(noteRow("d", c.serverVersion, "Server", doc("server"), "p-server"));
        server.revision = c.serverRevision;
        const Note merged = dailyNoteAfterLocalSave(held, doc("typed"), server, QStringLiteral("Typed"), now);
        // What was just typed wins in each case, whichever side the other fields come from.
        EXPECT_EQ(merged.title, QStringLiteral("Typed"));
        EXPECT_EQ(merged.contentDelta, doc("typed"));
        // The plain text is worked out from the typed document, so it cannot keep the words of
        // either older copy.
        EXPECT_EQ(merged.content, QStringLiteral("typed"));
        EXPECT_EQ(merged.version, c.version);
        EXPECT_EQ(merged.projectId.has_value(), c.takesServerFields);
    }
    // With nothing typed and no answer from the service, the held text stays and only the time
    // moves on.
    const Note alone = dailyNoteAfterLocalSave(held, std::nullopt, std::nullopt, std::nullopt, now);
    EXPECT_EQ(alone.contentDelta, held.contentDelta);
    EXPECT_EQ(alone.updatedAt, now);
}

TEST(NoteReorderTest, PositionsAreTheOldOnesSortedAndMadeDistinct)
{
    // The notes are passed in their new order and carry only their old positions, which are all
    // that matters here.
    const auto positions = [](std::vector<qint64> orders) {
        std::vector<Note> notes;
        for (const qint64 order : orders) {
            Note note;
            note.sortOrder = order;
            notes.push_back(note);
        }
        return reorderedPositions(notes);
    };
    // The notes keep the order given and take the old numbers from the smallest up: the one at 30
    // gets 10, the next 20, the last 30. No number outside the old set is needed.
    EXPECT_EQ(positions({30, 10, 20}), (std::vector<qint64>{10, 20, 30}));
    // Equal numbers would leave the order open, so each has to be above the one before it: the
    // second 5 becomes 6 and the third 7.
    EXPECT_EQ(positions({5, 5, 5}), (std::vector<qint64>{5, 6, 7}));
    EXPECT_EQ(positions({}), (std::vector<qint64>{}));
}

} // namespace
} // namespace quellory::testing
