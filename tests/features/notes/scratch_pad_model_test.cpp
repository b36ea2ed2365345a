// The scratch pad's view model and its drafts: typing keeps a draft against the pad's version until
// the save went through, and opening the pad again puts a draft back, drops one the service already
// has, and keeps one written against another version (or set aside earlier) as a note of its own.

#include "core/store/collections/collection_providers.h"
#include "core/store/entity_cache.h"
#include "features/editor/public/stored_document.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/scratch_pad/scratch_pad_focus.h"
#include "features/notes/scratch_pad/scratch_pad_model.h"
#include "features/notes/scratch_pad/scratch_pad_notifier.h"
#include "features/notes/scratch_pad/window_scratch_pad.h"
#include "platform/editor/node.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/providers/provider_container.h"
#include "tests/features/notes/note_test_rows.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>


namespace quellory::testing {
namespace {

// The body goes in as serialized text, not as nested JSON, and the version is the one the text was
// typed against. The pad is served at version 4 here, so a row built with 2 stands for a draft
// that fell behind.
Json draftRow(const QString &text, qint64 baseVersion)
{
    return Json{{"content_delta", scratchPadStoredText(text).toStdString()}, {"base_version", baseVersion}};
}

// The plain text of a stored document.
QString textOf(const std::string &stored)
{
    // An unreadable body falls back to the note's content, which is left unset here, so a damaged
    // draft cannot pass for the expected text.
    Note pad;
    pad.contentDelta = QString::fromStdString(stored);
    return scratchPadPlainText(pad);
}

// Types `text` at the end of the pad's last block, as the keyboard would.
void typeAtEnd(ScratchPadModel &model, const QString &text)
{
    BlockEditorView &view = *model.editorView();
    // This needs a document with at least one block. The block only serves to find the caret
    // position and is not used again once insertText has changed the document.
    const editor::Node &last = *view.state().document().root().children().back();
    view.moveCaretTo(BlockEditorView::keyOf(last), int(last.textLength()));
    view.insertText(text);
}

// Opens the pad against a fake service and an in-memory draft table. The transport, the client and
// the rows last for the whole test, while the container may be replaced: that is how a test opens
// the pad again, with the provider state gone but the drafts and the service's answers still
// there.
class ScratchPadModelTest : public ::testing::Test {
protected:
    ScratchPadModelTest()
    {
        m_client = std::make_shared<HttpClient>(m_transport, BaseOptions{.baseUrl = "https://service.test"});
        // A standing answer, so a reopened pad reads the same copy. Version 4 with the text "kept"
        // is what each draft's base version and body are measured against.
        m_transport->on(HttpMethod::get, "/notes/scratch-pad", FakeTransport::Answer::json(padRow(4, QStringLiteral("kept"))));
        Json copy = padRow(1, QStringLiteral("copy"));
        // The created note needs an identity of its own, as the row it is built from describes the
        // pad.
        copy["id"] = "copy";
        copy["is_scratch_pad"] = false;
        m_transport->on(HttpMethod::post, "/notes", FakeTransport::Answer::json(copy));
        m_container = std::make_unique<ProviderContainer>(
            m_scheduler, std::vector<Override>{noteRepositoryProvider.overrideWithValue(
                             std::make_shared<NoteRepository>(m_client))});
    }

    // Returns once the pad has loaded, which does not mean that the handling of drafts is over;
    // tests that count the created notes call settle() first. The check is an EXPECT because an
    // ASSERT cannot be used in a function that returns a value, so after a timeout the caller goes
    // on with a model that is not loaded.
    std::unique_ptr<ScratchPadModel> open()
    {
        auto model = std::make_unique<ScratchPadModel>(*m_container, ScratchPadHost::floating, ScratchPadSeams{},
                                                       EditorDraftStore(m_rows.ports()));
        EXPECT_TRUE(waitUntil([&] { return model->state() == QStringLiteral("loaded"); }));
        return model;
    }

    // Filters the transport's log in sending order and returns copies, so a result does not grow
    // with later requests and must be fetched again.
    std::vector<RequestOptions> sent(HttpMethod method) const
    {
        std::vector<RequestOptions> found;
        for (const RequestOptions &request : m_transport->requests())
            if (request.method == method)
                found.push_back(request);
        return found;
    }

    // Lets the model's detached steps run their course.
    static void settle() { pumpEventsFor(std::chrono::milliseconds(50)); }

    // Members are destroyed from the bottom up, so the container goes before the scheduler it was
    // built with.
    VirtualScheduler m_scheduler;
    std::shared_ptr<FakeTransport> m_transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> m_client;
    std::unique_ptr<ProviderContainer> m_container;
    MemoryRows m_rows;
};

TEST_F(ScratchPadModelTest, TypingKeepsADraftUntilTheSaveWentThrough)
{
    auto model = open();
    EXPECT_EQ(model->text(), QStringLiteral("kept"));
    m_transport->on(HttpMethod::put, "/notes/pad", FakeTransport::Answer::fail(HttpErrorKind::connectionError, "offline"));
    typeAtEnd(*model, QStringLiteral(" more"));
    // Virtual time moves only through advance(). At 200 ms the draft is already stored, well ahead
    // of the save that the next step waits for.
    m_scheduler.advance(std::chrono::milliseconds(200));
    ASSERT_TRUE(m_rows.rows.contains(QStringLiteral("note:pad")));
    const Json draft = m_rows.rows.at(QStringLiteral("note:pad"));
    EXPECT_EQ(textOf(draft["content_delta"].get<std::string>()), QStringLiteral("kept more"));
    // The draft names the version that was loaded, not the one a save would produce; comparing it
    // on the next opening decides what becomes of the draft.
    EXPECT_EQ(draft["base_version"], 4);
    // Together with the first 200 ms this makes 1500 ms since the edit, by which time the save has
    // gone out. Its answer comes through the event loop, hence the wait on real time.
    m_scheduler.advance(std::chrono::milliseconds(1300));
    ASSERT_TRUE(waitUntil([&] { return model->saveState() == QStringLiteral("failed"); }));
    EXPECT_TRUE(m_rows.rows.contains(QStringLiteral("note:pad"))) << "an unsaved edit keeps its draft";

    m_transport->on(HttpMethod::put, "/notes/pad",
                    FakeTransport::Answer::json(padRow(5, QStringLiteral("kept more"))));
    // Nothing is typed in between: another 1500 ms of virtual time are enough for the unsaved text
    // to be sent again, and this success is what removes the draft.
    m_scheduler.advance(std::chrono::milliseconds(1500));
    ASSERT_TRUE(waitUntil([&] { return model->saveState() == QStringLiteral("saved"); }));
    EXPECT_FALSE(m_rows.rows.contains(QStringLiteral("note:pad")));
}

TEST_F(ScratchPadModelTest, OpeningPutsBackDropsOrKeepsTheDraftByWhatTheServiceHas)
{
    struct Case {
        const char *what;
        Json draft;
        QString shown;
        bool copied;
    };
    // The service holds version 4 with "kept". Base 4 equals 4, so the draft is put back. Base 3
    // differs, but the body is the same, so there is nothing to rescue and no copy is made: the
    // body counts before the version. Base 2 with another body can be neither put back nor
    // dropped, so it becomes a note while the pad shows "kept".
    const Case cases[] = {
        {"written against this version: put back", draftRow(QStringLiteral("typed offline"), 4),
         QStringLiteral("typed offline"), false},
        {"the same as the service's body: dropped", draftRow(QStringLiteral("kept"), 3), QStringLiteral("kept"), false},
        {"written against another version: kept as a copy", draftRow(QStringLiteral("older edit"), 2),
         QStringLiteral("kept"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_rows.rows = {{QStringLiteral("note:pad"), c.draft}};
        // Empties the log so that each case counts its own POSTs; the registered answers stay in
        // force.
        m_transport->clearRequests();
        // A fresh container: the pad is read anew.
        m_container = std::make_unique<ProviderContainer>(
            m_scheduler, std::vector<Override>{noteRepositoryProvider.overrideWithValue(
                             std::make_shared<NoteRepository>(m_client))});
        // The model belongs to this pass of the loop, so it is gone before the next pass replaces
        // the container it was built on.
        auto model = open();
        // The copy is posted after the pad counts as loaded. Without this pause the check for zero
        // POSTs could pass merely by looking too early.
        settle();
        EXPECT_EQ(model->text(), c.shown);
        EXPECT_EQ(sent(HttpMethod::post).size(), c.copied ? 1u : 0u);
        if (c.copied) {
            ASSERT_EQ(sent(HttpMethod::post).size(), 1u);
            // The list returned by sent() ends with this statement, so the JSON is copied out of
            // it instead of being held by reference.
            const Json body = std::get<JsonBody>(sent(HttpMethod::post).front().body).value;
            // This draft row has no title, so the copy's title is made from its text plus the
            // suffix; a set-aside row that carries a title uses that one instead.
            EXPECT_EQ(body["title"], "older edit (conflict)");
            EXPECT_EQ(body["content_delta"], scratchPadStoredText(QStringLiteral("older edit")).toStdString());
            EXPECT_TRUE(m_rows.rows.empty()) << "neither the draft nor its set-aside copy stays";
        }
        // True for the first case alone. Restored text is not on the service yet, so the state is
        // "unsaved"; the other two cases end with the service's own copy and no message.
        const bool restored = c.shown == QStringLiteral("typed offline");
        EXPECT_EQ(model->saveState(), restored ? QStringLiteral("unsaved") : QStringLiteral("saved"));
        EXPECT_EQ(model->message(), restored ? QStringLiteral("Restored unsaved changes") : QString());
        if (restored) {
            // settle() spent real time, not virtual time, so the message still has its full 3 s:
            // it stands at 2999 ms and is gone at 3000 ms.
            m_scheduler.advance(std::chrono::milliseconds(2999));
            EXPECT_FALSE(model->message().isEmpty());
            m_scheduler.advance(std::chrono::milliseconds(1));
            EXPECT_TRUE(model->message().isEmpty()) << "the line goes after 3 s";
        }
    }
}

TEST_F(ScratchPadModelTest, ASetAsideDraftBecomesOneNoteOnce)
{
    // A set-aside row has its own key and no base version, so there is no version to compare: it
    // becomes a note whatever the pad holds.
    m_rows.rows = {{QStringLiteral("note_set_aside:pad"),
                    Json{{"content_delta", scratchPadStoredText(QStringLiteral("lost line")).toStdString()},
                         {"title", "Ideas"}}}};
    {
        // The inner block ends this model before its container is replaced below.
        auto model = open();
        settle();
    }
    ASSERT_EQ(sent(HttpMethod::post).size(), 1u);
    EXPECT_EQ(std::get<JsonBody>(sent(HttpMethod::post).front().body).value["title"], "Ideas (conflict)");
    EXPECT_TRUE(m_rows.rows.empty());

    m_container = std::make_unique<ProviderContainer>(
        m_scheduler,
        std::vector<Override>{noteRepositoryProvider.overrideWithValue(std::make_shared<NoteRepository>(m_client))});
    // Neither the rows nor the request log were reset, so the count of one covers both openings.
    // The second finds no row left to copy.
    auto again = open();
    settle();
    EXPECT_EQ(sent(HttpMethod::post).size(), 1u) << "opening again makes no second copy";
}

// The pad is a block document: a heading, a to-do and a mention written on another device stay what
// they are when one word is typed after them, and the saved body carries all three.
TEST_F(ScratchPadModelTest, TypingKeepsHeadingsToDosAndMentions)
{
    // In the stored text a mention is this one character, with the name and id in the attributes;
    // the plain text shows it as "@Ada".
    const QString embed = QString(QChar(editor::kEmbedCharacter));
    const Json mention{{"mention", Json{{"name", "Ada"}, {"type", "person"}, {"id", "p1"}}}};
    Json heading{{"type", "heading"},
                 {"data", Json{{"level", 2}, {"delta", Json::array({Json{{"insert", "Plans"}}})}}}};
    Json todo{{"type", "todo_list"},
              {"data", Json{{"checked", false}, {"delta", Json::array({Json{{"insert", "Buy milk"}}})}}}};
    Json call = paragraphBlock(Json::array(
        {Json{{"insert", "Call "}}, Json{{"insert", embed.toStdString()}, {"attributes", mention}}}));
    Json row = padRow(4, QString());
    row["content_delta"] = dumpJsonString(pageDocument({heading, todo, call})).toStdString();
    m_transport->on(HttpMethod::get, "/notes/scratch-pad", FakeTransport::Answer::json(row));
    m_transport->on(HttpMethod::put, "/notes/pad",
                    FakeTransport::Answer::json(padRow(5, QStringLiteral("saved"))));
    auto model = open();
    typeAtEnd(*model, QStringLiteral(" today"));
    m_scheduler.advance(std::chrono::milliseconds(1500));
    // Waits for the request and not for its answer, because the body that was sent is what gets
    // checked.
    ASSERT_TRUE(waitUntil([&] { return !sent(HttpMethod::put).empty(); }));
    const Json body = std::get<JsonBody>(sent(HttpMethod::put).back().body).value;
    // The document travels as a string inside the request body, so it has to be parsed a second
    // time.
    const Json saved = parseJson(QString::fromStdString(body["content_delta"].get<std::string>()));
    const Json &blocks = saved["document"]["children"];
    ASSERT_EQ(blocks.size(), 3u) << saved.dump();
    EXPECT_EQ(blocks[0]["type"], "heading");
    EXPECT_EQ(blocks[0]["data"]["level"], 2);
    EXPECT_EQ(blocks[1]["type"], "todo_list");
    const Json &ops = blocks[2]["data"]["delta"];
    // Stops the test before ops[1] is read from too short an array. The first op is "Call " and
    // the second is the mention.
    ASSERT_GE(ops.size(), 2u) << blocks[2].dump();
    EXPECT_EQ(ops[1]["attributes"]["mention"]["id"], "p1");
    EXPECT_EQ(model->text(), QStringLiteral("Plans\nBuy milk\nCall @Ada today"));
}

// A focus request puts the caret after the pad's text: in a new empty paragraph when the last block
// has text, at the start of an empty last block otherwise.
TEST_F(ScratchPadModelTest, AFocusRequestAddsAnEmptyParagraphAfterText)
{
    auto model = open();
    // Counts anew on each call, since every edit changes the document.
    const auto blocks = [&] { return model->editorView()->state().document().root().children().size(); };
    const std::size_t before = blocks();
    model->focusEnd();
    EXPECT_EQ(blocks(), before + 1);
    model->focusEnd();
    EXPECT_EQ(blocks(), before + 1) << "an empty last block is reused";
}

// The pad's page gives the pad to the floating panel through its seam, and a presentation without
// one ignores the call; a window's pad asks for the focus on every rise of the focus request.
TEST_F(ScratchPadModelTest, AWindowsPadFollowsFocusRequestsAndItsPageHandsOverToThePanel)
{
    // No store: the window's drafts have nowhere to go.
    m_container = std::make_unique<ProviderContainer>(
        m_scheduler,
        std::vector<Override>{
            noteRepositoryProvider.overrideWithValue(std::make_shared<NoteRepository>(m_client)),
            collectionReadContextProvider.overrideWithValue(CollectionReadContext{
                nullptr, [] { return ConnectivityStatus::offline; }, &m_scheduler, &m_scheduler.clock()})});
    int handed = 0;
    ScratchPadSeams pageSeams;
    pageSeams.handToPanel = [&handed] { ++handed; };
    QObject owner;
    ScratchPadModel *page =
        makeWindowScratchPad(*m_container, ScratchPadHost::page, std::move(pageSeams), &owner);
    // Both models share one container, so a single focus request reaches the two of them. This one
    // gets empty seams, which is why its handToPanel() adds nothing to the count.
    ScratchPadModel *floating = makeWindowScratchPad(*m_container, ScratchPadHost::floating, {}, &owner);
    ASSERT_TRUE(waitUntil([&] { return page->state() == u"loaded" && floating->state() == u"loaded"; }));

    page->handToPanel();
    floating->handToPanel();
    EXPECT_EQ(handed, 1);

    int pageFocus = 0;
    int floatingFocus = 0;
    QObject::connect(page, &ScratchPadModel::focusRequested, &owner, [&pageFocus] { ++pageFocus; });
    QObject::connect(floating, &ScratchPadModel::focusRequested, &owner,
                     [&floatingFocus] { ++floatingFocus; });
    // The second round shows that each rise is reported, not just the first, and comparing with
    // the exact number would also catch a signal sent twice.
    for (int rise = 1; rise <= 2; ++rise) {
        m_container->notifier(scratchPadFocusRequestProvider).update([](int count) { return count + 1; });
        EXPECT_TRUE(waitUntil([&] { return pageFocus == rise && floatingFocus == rise; }))
            << "rise " << rise << ": page " << pageFocus << ", floating " << floatingFocus;
    }
    // Lets steps still under way finish while the models, their owner and the container exist.
    settle();
}

} // namespace
} // namespace quellory::testing
