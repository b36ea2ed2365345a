// An open note takes in newer copies saved elsewhere: a copy that the notes list names is read and
// shown once nothing typed here is pending, a copy holding the same text only moves the base of the
// next save on, older copies are dropped, and a note opened in a second pane starts from the first
// pane's unsaved text.

#include "core/store/collections/collection_providers.h"
#include "core/sync/service/sync_service_providers.h"
#include "core/model/record_json.h"
#include "features/editor/public/plain_text.h"
#include "features/notes/public/editor_autosaver.h"
#include "features/notes/page/note_page_model.h"
#include "features/notes/public/note_repository.h"
#include "platform/editor/view/block_editor_view.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/providers/provider_container.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

// A page of one paragraph per line of `text`, with the page's own data.
std::string storedBody(const QString &text, const Json &pageData = Json::object())
{
    Json paragraphs = Json::array();
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        Json insert = Json::object();
        insert["insert"] = line.toStdString();
        Json paragraph = Json::object();
        paragraph["type"] = "paragraph";
        paragraph["data"] = Json{{"delta", Json::array({insert})}};
        paragraphs.push_back(paragraph);
    }
    Json page = Json::object();
    page["type"] = "page";
    if (!pageData.empty())
        page["data"] = pageData;
    page["children"] = paragraphs;
    return Json{{"document", page}}.dump();
}

Json noteRow(qint64 version, const QString &body, const QString &title = QStringLiteral("Trip plan"),
             const Json &pageData = Json::object())
{
    return Json{{"id", "n1"},
                {"title", title.toStdString()},
                {"content", body.toStdString()},
                {"content_delta", storedBody(body, pageData)},
                {"created_at", "2026-01-02T03:04:05.000Z"},
                {"updated_at", "2026-01-02T03:04:05.000Z"},
                {"version", version}};
}

// Answers the next write as kept in the outbox, as the offline queue does without a connection.
class OutboxNextWrite final : public Interceptor {
public:
    bool armed = false;

    QCoro::Task<RequestResult> onRequest(RequestOptions options) override
    {
        if (!armed || options.method == HttpMethod::get) {
            RequestResult pass = Next<RequestOptions>{std::move(options)};
            co_return pass;
        }
        armed = false;
        RequestResult queued = Reject(HttpError::fromException(std::make_exception_ptr(OfflineQueuedFailure()), options));
        co_return queued;
    }
};

class NoteNewerCopyTest : public ::testing::Test {
protected:
    NoteNewerCopyTest()
    {
        m_client = std::make_shared<HttpClient>(m_transport, BaseOptions{.baseUrl = "https://service.test"});
        m_client->addInterceptor(m_outbox);
        m_transport->on(HttpMethod::get, "/notes/n1", FakeTransport::Answer::json(noteRow(1, "Pack bags")));
        makeContainer();
    }

    // A window's providers from scratch: nothing known of the note yet.
    void makeContainer()
    {
        m_container.reset();
        m_container = std::make_unique<ProviderContainer>(
            m_scheduler,
            std::vector<Override>{
                fakeAuthOverride(),
                noteRepositoryProvider.overrideWithValue(std::make_shared<NoteRepository>(m_client)),
                // No store: the tests set the notes list themselves.
                collectionReadContextProvider.overrideWithValue(CollectionReadContext{
                    nullptr, [] { return ConnectivityStatus::offline; }, &m_scheduler, &m_scheduler.clock()}),
                notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data({})),
                syncStatusProvider.overrideWithValue(SyncStatus{})});
    }

    std::unique_ptr<NotePageModel> open()
    {
        auto page = std::make_unique<NotePageModel>(*m_container, m_scheduler, QStringLiteral("n1"), NotePageSeams{});
        // The page's items get the editor a turn after the note is read.
        EXPECT_TRUE(waitUntil([&] {
            m_scheduler.advance(0ms);
            return page->state() == QStringLiteral("loaded") && page->editorObject() != nullptr;
        })) << page->state().toStdString()
            << " " << page->errorMessage().toStdString();
        return page;
    }

    static QString bodyText(const NotePageModel &page)
    {
        const auto *view = qobject_cast<BlockEditorView *>(page.editorObject());
        return view ? documentPlainText(view->state().document()).trimmed() : QString();
    }

    // The notes list as a sync leaves it, naming the note at `version`.
    void listNoteAt(qint64 version)
    {
        Note listed = fromJson<Note>(noteRow(version, "listed"));
        m_container->notifier(notesProvider).replaceList({std::make_shared<const Note>(std::move(listed))});
    }

    std::size_t sent(HttpMethod method) const
    {
        std::size_t count = 0;
        for (const RequestOptions &request : m_transport->requests())
            count += request.method == method ? 1 : 0;
        return count;
    }

    // Runs the save timer and lets its answer come in.
    void runSaveTimer()
    {
        m_scheduler.advance(1500ms);
        pumpEventsFor(50ms);
    }

    VirtualScheduler m_scheduler;
    std::shared_ptr<FakeTransport> m_transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> m_client;
    std::shared_ptr<OutboxNextWrite> m_outbox = std::make_shared<OutboxNextWrite>();
    std::unique_ptr<ProviderContainer> m_container;
};

// A newer copy never replaces text that is not saved yet: it waits while the user types and while
// the save runs, and is shown once the save went through and nothing is pending.
TEST_F(NoteNewerCopyTest, ANewerCopyWaitsForTheSaveOfWhatIsTypedAndIsShownAfterIt)
{
    struct Case {
        const char *name;
        bool arrivesWhileSaving;
    };
    for (const Case &c : {Case{"while typing", false}, Case{"while the save runs", true}}) {
        SCOPED_TRACE(c.name);
        makeContainer();
        m_container->notifier(notesProvider).replaceList({});
        m_transport->on(HttpMethod::get, "/notes/n1", FakeTransport::Answer::json(noteRow(1, "Pack bags")));
        auto page = open();
        FakeTransport::Answer held = FakeTransport::Answer::json(noteRow(2, "Pack bags", "Trip plan!"));
        held.hold = true;
        m_transport->once(HttpMethod::put, "/notes/n1", held);
        m_transport->on(HttpMethod::get, "/notes/n1",
                        FakeTransport::Answer::json(noteRow(3, "Pack bags and passports", "Trip plan!")));

        page->titleEdited(QStringLiteral("Trip plan!"));
        if (c.arrivesWhileSaving) {
            m_scheduler.advance(1500ms);
            ASSERT_TRUE(waitUntil([&] { return sent(HttpMethod::put) == 1; }));
        }
        listNoteAt(3);
        pumpEventsFor(50ms);
        EXPECT_EQ(bodyText(*page), QStringLiteral("Pack bags")) << "nothing replaced while text is pending";
        EXPECT_EQ(page->note()->version, 1);

        if (!c.arrivesWhileSaving)
            m_scheduler.advance(1500ms);
        ASSERT_TRUE(waitUntil([&] { return sent(HttpMethod::put) == 1; }));
        m_transport->releaseAll();
        ASSERT_TRUE(waitUntil([&] { return bodyText(*page) == QStringLiteral("Pack bags and passports"); }))
            << bodyText(*page).toStdString();
        EXPECT_EQ(page->note()->version, 3);
        EXPECT_TRUE(page->autosaver()->isClean());
        runSaveTimer();
        EXPECT_EQ(sent(HttpMethod::put), 1u) << "the copy taken in is not saved back";
        page.reset();
        m_transport->clearRequests();
    }
}

// Copies that are not newer than what the page holds change nothing; one holding the page's text
// moves only the base of the next save on.
TEST_F(NoteNewerCopyTest, ACopyWithTheSameTextMovesTheBaseAndOlderCopiesAreDropped)
{
    auto page = open();
    const std::size_t reads = sent(HttpMethod::get);
    listNoteAt(1);
    pumpEventsFor(50ms);
    EXPECT_EQ(sent(HttpMethod::get), reads) << "the list names the version held: nothing is read";

    // The list names a newer version, but the service answers an older copy (a stale store).
    m_transport->on(HttpMethod::get, "/notes/n1", FakeTransport::Answer::json(noteRow(0, "Old text")));
    listNoteAt(2);
    ASSERT_TRUE(waitUntil([&] { return sent(HttpMethod::get) == reads + 1; }));
    pumpEventsFor(50ms);
    EXPECT_EQ(bodyText(*page), QStringLiteral("Pack bags"));
    EXPECT_EQ(page->note()->version, 1);

    m_transport->on(HttpMethod::get, "/notes/n1", FakeTransport::Answer::json(noteRow(4, "Pack bags")));
    listNoteAt(4);
    ASSERT_TRUE(waitUntil([&] { return page->note()->version == 4; }));
    EXPECT_EQ(bodyText(*page), QStringLiteral("Pack bags"));
    EXPECT_TRUE(page->autosaver()->isClean());
    runSaveTimer();
    EXPECT_EQ(sent(HttpMethod::put), 0u) << "nothing is saved back";

    m_transport->on(HttpMethod::put, "/notes/n1", FakeTransport::Answer::json(noteRow(5, "Pack bags", "Trip")));
    page->titleEdited(QStringLiteral("Trip"));
    runSaveTimer();
    ASSERT_EQ(sent(HttpMethod::put), 1u);
    for (const RequestOptions &request : m_transport->requests())
        if (request.method == HttpMethod::put)
            EXPECT_EQ(std::get<JsonBody>(request.body).value.value("expected_version", 0), 4)
                << "the next save carries the version taken in";
}

// A save kept in the outbox has no answer yet: a newer copy with another body waits rather than
// put the service's text over the user's, while one that holds the same body is taken.
TEST_F(NoteNewerCopyTest, TextWaitingInTheOutboxIsNotReplacedByACopyWithAnotherBody)
{
    auto page = open();
    m_outbox->armed = true;
    page->titleEdited(QStringLiteral("Trip plan, June"));
    runSaveTimer();
    ASSERT_TRUE(waitUntil([&] { return page->autosaver()->isClean(); })) << "kept in the outbox";
    ASSERT_FALSE(m_outbox->armed);

    m_transport->on(HttpMethod::get, "/notes/n1", FakeTransport::Answer::json(noteRow(2, "Pack bags and passports")));
    listNoteAt(2);
    pumpEventsFor(50ms);
    runSaveTimer();
    EXPECT_EQ(bodyText(*page), QStringLiteral("Pack bags"));
    EXPECT_EQ(page->title(), QStringLiteral("Trip plan, June"));
    EXPECT_EQ(page->note()->version, 1) << "the outbox's replay still carries the version it was made on";

    m_transport->on(HttpMethod::get, "/notes/n1",
                    FakeTransport::Answer::json(noteRow(3, "Pack bags", "Trip plan, June")));
    listNoteAt(3);
    ASSERT_TRUE(waitUntil([&] { return page->note()->version == 3; })) << "the same body is taken";
    EXPECT_EQ(bodyText(*page), QStringLiteral("Pack bags"));
}

// A copy saved on another device brings its page width along, and the next save here keeps it
// instead of writing the old width back.
TEST_F(NoteNewerCopyTest, ANewerCopysPageWidthIsTakenAndSavedOn)
{
    auto page = open();
    ASSERT_FALSE(page->pageWide());
    m_transport->on(HttpMethod::get, "/notes/n1",
                    FakeTransport::Answer::json(noteRow(2, "Pack bags", "Trip plan", Json{{"pageWidth", "wide"}})));
    listNoteAt(2);
    ASSERT_TRUE(waitUntil([&] { return page->note()->version == 2; }));
    EXPECT_TRUE(page->pageWide());

    m_transport->on(HttpMethod::put, "/notes/n1",
                    FakeTransport::Answer::json(noteRow(3, "Pack bags", "Trip", Json{{"pageWidth", "wide"}})));
    page->titleEdited(QStringLiteral("Trip"));
    runSaveTimer();
    ASSERT_EQ(sent(HttpMethod::put), 1u);
    for (const RequestOptions &request : m_transport->requests()) {
        if (request.method != HttpMethod::put)
            continue;
        const Json sentBody = Json::parse(std::get<JsonBody>(request.body).value.value("content_delta", std::string()));
        EXPECT_EQ(sentBody["document"]["data"].value("pageWidth", std::string()), "wide");
    }

    // Back to the comfortable width elsewhere: the key goes here too.
    m_transport->on(HttpMethod::get, "/notes/n1", FakeTransport::Answer::json(noteRow(4, "Pack bags", "Trip")));
    listNoteAt(4);
    ASSERT_TRUE(waitUntil([&] { return page->note()->version == 4; }));
    EXPECT_FALSE(page->pageWide());
}

// A newer copy taken in while the caret rests in the body leaves the caret where it was: in a block
// the copy did not change, at its new place; in a changed one, at the same offset as far as the
// block's new text reaches.
TEST_F(NoteNewerCopyTest, ANewerCopyKeepsTheCaretWhereItWas)
{
    struct Case {
        const char *name;
        QString newer;
        int caretBlock;
        int caretOffset;
        int expectedBlock;
        int expectedOffset;
        QString expectedText; // of the caret's block afterwards
    };
    const QString shown = QStringLiteral("Pack bags\nBook train\nWater plants");
    for (const Case &c : {
             Case{"a block before it changed", "Pack all bags\nBook train\nWater plants", 1, 4, 1, 4, "Book train"},
             Case{"a block came before it", "Call Ann\nPack bags\nBook train\nWater plants", 2, 5, 3, 5, "Water plants"},
             Case{"its own block changed", "Pack bags\nBook the train\nWater plants", 1, 7, 1, 7, "Book the train"},
             Case{"its block got shorter", "Pack bags\nBook\nWater plants", 1, 9, 1, 4, "Book"},
         }) {
        SCOPED_TRACE(c.name);
        makeContainer();
        m_transport->on(HttpMethod::get, "/notes/n1", FakeTransport::Answer::json(noteRow(1, shown)));
        auto page = open();
        auto *view = qobject_cast<BlockEditorView *>(page->editorObject());
        ASSERT_NE(view, nullptr);
        const editor::Node *caretNode = view->state().document().root().childAt(c.caretBlock);
        view->moveCaretTo(BlockEditorView::keyOf(*caretNode), c.caretOffset);

        m_transport->on(HttpMethod::get, "/notes/n1", FakeTransport::Answer::json(noteRow(2, c.newer)));
        listNoteAt(2);
        ASSERT_TRUE(waitUntil([&] { return page->note()->version == 2; }));
        ASSERT_EQ(bodyText(*page), c.newer);
        const auto &selection = view->state().selection();
        ASSERT_TRUE(selection.has_value());
        EXPECT_TRUE(selection->isCollapsed());
        EXPECT_EQ(selection->end.path, editor::NodePath{c.expectedBlock});
        EXPECT_EQ(selection->end.offset, c.expectedOffset);
        const editor::Node *now = view->state().document().nodeAt(selection->end.path);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(documentPlainText(view->state().document()).split(QLatin1Char('\n')).value(c.expectedBlock),
                  c.expectedText);
        if (QString(c.name).startsWith(QLatin1String("a block")))
            EXPECT_EQ(now, caretNode) << "the caret's own block is kept, not made again";
        m_transport->clearRequests();
    }
}

// The same note opened in a second pane starts from the first pane's unsaved text, which that pane
// saves at once; its answer then moves the second pane's base on without a save of its own.
TEST_F(NoteNewerCopyTest, ASecondPaneStartsFromTheFirstPanesLiveText)
{
    auto first = open();
    FakeTransport::Answer saved = FakeTransport::Answer::json(noteRow(2, "Pack bags", "Trip plan, June"));
    saved.hold = true;
    m_transport->on(HttpMethod::put, "/notes/n1", saved);
    first->titleEdited(QStringLiteral("Trip plan, June"));

    auto second = open();
    EXPECT_EQ(second->title(), QStringLiteral("Trip plan, June"));
    EXPECT_TRUE(second->autosaver()->isClean()) << "the shared text is not the second pane's to save";
    ASSERT_TRUE(waitUntil([&] { return sent(HttpMethod::put) == 1; })) << "the first pane saves at once";
    m_transport->releaseAll();
    ASSERT_TRUE(waitUntil([&] { return second->note()->version == 2; }));
    EXPECT_EQ(first->note()->version, 2);
    runSaveTimer();
    EXPECT_EQ(sent(HttpMethod::put), 1u);
}

} // namespace
} // namespace quellory
