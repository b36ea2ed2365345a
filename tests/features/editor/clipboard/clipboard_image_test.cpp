// Pictures pasted from the clipboard: a paste that finds no text, blocks or HTML to put in reads the
// first picture type on offer and hands it to the host; a type that never answers is given up.
#include "tests/features/editor/clipboard/clipboard_test_support.h"

#include "features/editor/public/clipboard_image.h"
#include "features/editor/public/editor_clipboard_commands.h"
#include "features/editor/clipboard/editor_paste.h"
#include "features/editor/public/document_loading.h"
#include "platform/async/detach.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <map>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

// A single empty paragraph, so a paste has a valid place for its caret and no text of its own to
// confuse the result.
constexpr auto kEmptyParagraph = R"([{"type":"paragraph","data":{"delta":[]}}])";

TEST(ClipboardImage, APasteWithNothingElseHandsOverTheFirstPictureTypeOnOffer)
{
    // The formats are listed in an order that differs from the preference in the JPEG and PNG
    // rows, which shows that the reader's own ranking decides and not the order on the clipboard.
    // A type that is present but has no bytes is passed over, so the empty PNG yields to the GIF.
    const struct {
        const char *name;
        std::vector<std::pair<const char *, QByteArray>> formats;
        std::optional<QString> extension; // of the picture handed over; none: no picture
    } cases[] = {
        {"a PNG alone", {{"image/png", "png-bytes"}}, QStringLiteral("png")},
        {"PNG wins over JPEG",
         {{"image/jpeg", "jpeg-bytes"}, {"image/png", "png-bytes"}},
         QStringLiteral("png")},
        {"JPEG before TIFF",
         {{"image/tiff", "tiff-bytes"}, {"image/jpeg", "jpeg-bytes"}},
         QStringLiteral("jpg")},
        {"an empty PNG gives way to the next type",
         {{"image/png", ""}, {"image/gif", "gif-bytes"}},
         QStringLiteral("gif")},
        {"text beside the picture is pasted instead",
         {{"text/plain", "x"}, {"image/png", "png-bytes"}},
         std::nullopt},
        {"an unknown picture type is not read", {{"image/x-icon", "ico"}}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualScheduler scheduler;
        TestClipboard clip;
        auto item = std::make_unique<QMimeData>();
        for (const auto &[type, bytes] : c.formats)
            item->setData(QString::fromLatin1(type), bytes);
        // The item is placed directly in the fake, without going through write(), because only the
        // paste side is under test.
        clip.system->item = std::move(item);
        auto state = stateOf(kEmptyParagraph);
        state->updateSelection(editor::Selection::collapsed({0}, 0));
        std::vector<PastedImage> handed;
        // The callback keeps a reference to "handed", which works because the scheduler is drained
        // before this iteration ends and the vector goes away.
        const ClipboardImagePaste images{&scheduler,
                                         [&](PastedImage image) { handed.push_back(std::move(image)); }};
        pasteFromClipboard(*state, clip.clipboard, {}, images);
        // The picture read is given this scheduler, so its queued work is run to the end before
        // the handovers are counted. This matters most for the rows that expect none: a late
        // picture would otherwise go unnoticed.
        scheduler.runUntilIdle();
        // An assertion that stops the test, since front() below must not be called on an empty
        // vector.
        ASSERT_EQ(handed.size(), c.extension ? 1u : 0u);
        if (c.extension) {
            EXPECT_EQ(handed.front().extension, *c.extension);
            EXPECT_FALSE(handed.front().bytes.isEmpty());
        }
    }
}

// A source whose types answer when the test says so.
class HeldImageSource final : public ClipboardImageSource {
public:
    // Both callbacks of a read that has not been answered. The test calls one of them later to
    // play a late reply.
    struct Pending {
        std::function<void(QByteArray)> onFile;
        std::function<void(QString)> onError;
    };

    bool offers(const QString &mimeType) const override { return offered.contains(mimeType); }
    // The checks run in a fixed order: refused, answered, failed, then held. A type listed in more
    // than one of the containers therefore follows the first that matches. Answers and errors are
    // delivered before this call returns, so a reader has to cope with a callback that fires while
    // it is still starting the read.
    bool readFile(const QString &mimeType, std::function<void(QByteArray)> onFile,
                  std::function<void(QString)> onError) override
    {
        asked.push_back(mimeType);
        // A refusal is reported by the return value alone; neither callback is called.
        if (unreadable.contains(mimeType))
            return false;
        if (const auto answer = answers.find(mimeType); answer != answers.end()) {
            onFile(answer->second);
            return true;
        }
        if (const auto error = errors.find(mimeType); error != errors.end()) {
            onError(error->second);
            return true;
        }
        // With no prepared reply the read stays open, and only the reader's time limit can move
        // things on. The entry is kept after that, so the test can still fire it.
        pending[mimeType] = {std::move(onFile), std::move(onError)};
        return true;
    }

    QStringList offered;
    QStringList unreadable;
    std::map<QString, QByteArray> answers;
    std::map<QString, QString> errors;
    std::map<QString, Pending> pending;
    // Records the requests in order, including refused ones, so a test can tell which types were
    // tried and which were never reached.
    QStringList asked;
};

struct ImageRead {
    // Two levels of optional separate two states: the outer one is empty until the read has
    // finished, the inner one is empty when it finished without a picture.
    std::optional<std::optional<PastedImage>> result;

    // Everything the coroutine needs is a parameter, so it is copied into the coroutine frame and
    // the source stays alive across suspensions. The object behind "into" is not owned and must
    // outlive the read.
    static QCoro::Task<> run(std::shared_ptr<ClipboardImageSource> source, Scheduler *scheduler,
                             ImageRead *into)
    {
        into->result = co_await readClipboardImage(std::move(source), scheduler);
    }
};

TEST(ClipboardImage, ATypeThatNeverAnswersIsGivenUpAfterTwentySeconds)
{
    VirtualScheduler scheduler;
    LogCapture log;
    auto source = std::make_shared<HeldImageSource>();
    source->offered = {QStringLiteral("image/png"), QStringLiteral("image/jpeg")};
    source->answers[QStringLiteral("image/jpeg")] = "jpeg-bytes";
    ImageRead read;
    detach(ImageRead::run(source, &scheduler, &read), QStringLiteral("test"));
    // One second before the limit the read is still waiting for the PNG, and the JPEG has not been
    // asked for: types are tried one after another, not side by side.
    scheduler.advance(19s);
    EXPECT_FALSE(read.result);
    EXPECT_EQ(source->asked, QStringList{QStringLiteral("image/png")});
    // This completes the 20 seconds (19 + 1). The PNG is given up and the JPEG, whose answer is
    // ready, finishes the read within the same step.
    scheduler.advance(1s);
    ASSERT_TRUE(read.result && *read.result);
    EXPECT_EQ((*read.result)->extension, QStringLiteral("jpg"));
    EXPECT_TRUE(log.contains(QStringLiteral("SystemEditorClipboard: image read timed out")));
    // The PNG arriving late changes nothing.
    source->pending.at(QStringLiteral("image/png")).onFile("late");
    EXPECT_EQ((*read.result)->bytes, QByteArray("jpeg-bytes"));
}

TEST(ClipboardImage, AFailedOrRefusedTypeCountsAsAbsentWithoutWaiting)
{
    VirtualScheduler scheduler;
    LogCapture log;
    auto source = std::make_shared<HeldImageSource>();
    // The three types fail in different ways on the way to a result: the PNG reports an error, the
    // JPEG is refused outright and the WebP answers.
    source->offered = {QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
                       QStringLiteral("image/webp")};
    source->errors[QStringLiteral("image/png")] = QStringLiteral("pipe closed");
    source->unreadable = {QStringLiteral("image/jpeg")};
    source->answers[QStringLiteral("image/webp")] = "webp-bytes";
    ImageRead read;
    detach(ImageRead::run(source, &scheduler, &read), QStringLiteral("test"));
    // Only queued microtasks run and the clock does not move, so a result here proves that neither
    // failure used up its time limit.
    scheduler.runMicrotasks();
    ASSERT_TRUE(read.result && *read.result);
    EXPECT_EQ((*read.result)->extension, QStringLiteral("webp"));
    EXPECT_TRUE(log.contains(QStringLiteral("SystemEditorClipboard: image read failed: pipe closed")));
    // The time limit of a read that ended early has to be cancelled; a forgotten one would still
    // be counted here.
    EXPECT_EQ(scheduler.pendingTimers(), 0u);

    // Nothing on offer reads nothing.
    auto empty = std::make_shared<HeldImageSource>();
    ImageRead none;
    detach(ImageRead::run(empty, &scheduler, &none), QStringLiteral("test"));
    // No scheduler step comes between the start and this check, so with nothing on offer the read
    // has to finish at once. The outer optional is then set and the inner one empty.
    ASSERT_TRUE(none.result);
    EXPECT_FALSE(*none.result);
    EXPECT_TRUE(empty->asked.isEmpty());
}

TEST(ClipboardImage, ThePastedFileIsNamedByTheMillisecond)
{
    // The name is built from the given time and the picture's extension; the bytes leave no trace
    // in it.
    EXPECT_EQ(pastedImageFileName({"x", QStringLiteral("png")}, 1767000000123),
              QStringLiteral("pasted_1767000000123.png"));
}

// A space or Enter typed right after an address links it and still lets the key type.
TEST(TypedLinks, ASpaceOrEnterAfterAnAddressLinksIt)
{
    // The caret is an offset into the block's text: 4 for "see " plus 15 for the address makes 19.
    // In the second row the caret is at 17, after the full stop, and the link covers only the 16
    // characters before it. In the last row a letter follows the caret at 15, so the address is
    // not finished and nothing is linked.
    const struct {
        const char *name;
        int key;
        const char *blocks;
        qsizetype caret;
        const char *after;
    } cases[] = {
        {"space after a www address", Qt::Key_Space,
         R"([{"type":"paragraph","data":{"delta":[{"insert":"see www.example.com"}]}}])", 19,
         R"([{"type":"paragraph","data":{"delta":[{"insert":"see "},{"insert":"www.example.com","attributes":{"href":"https://www.example.com"}}]}}])"},
        {"Enter after a full address", Qt::Key_Return,
         R"([{"type":"paragraph","data":{"delta":[{"insert":"https://a.test/x."}]}}])", 17,
         R"([{"type":"paragraph","data":{"delta":[{"insert":"https://a.test/x","attributes":{"href":"https://a.test/x"}},{"insert":"."}]}}])"},
        {"in a code block nothing", Qt::Key_Space,
         R"([{"type":"code","data":{"delta":[{"insert":"www.example.com"}]}}])", 15,
         R"([{"type":"code","data":{"delta":[{"insert":"www.example.com"}]}}])"},
        {"mid-word nothing", Qt::Key_Space,
         R"([{"type":"paragraph","data":{"delta":[{"insert":"www.example.comx"}]}}])", 15,
         R"([{"type":"paragraph","data":{"delta":[{"insert":"www.example.comx"}]}}])"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto state = stateOf(c.blocks);
        BlockEditorView view(*state);
        view.setCommands(typedLinkCommands());
        state->updateSelection(editor::Selection::collapsed({0}, c.caret));
        const QString key = BlockEditorView::keyOf(*state->document().nodeAt({0}));
        // False means the key was not consumed, and it is expected even in the rows where a link
        // was made. Were it true, the space or the new line itself would never reach the text. The
        // caret is passed separately and has to agree with the selection set above.
        EXPECT_FALSE(view.handleKey(key, c.key, 0,
                                    c.key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"),
                                    false, int(c.caret), false, true, true));
        // The key's own text is missing from the expected blocks because handleKey only adds the
        // link; inserting the space is left to whoever gets the key next.
        EXPECT_EQ(blocksOf(*state).dump(), Json::parse(c.after).dump());
    }
}

TEST(EditorContextMenu, OffersCutAndCopyOnlyOverSelectedText)
{
    // Joins value and label into one string, so the set of entries, their order and their wording
    // are checked together.
    const auto labels = [](bool readOnly, bool selects) {
        QStringList out;
        for (const auto &[value, label] : editorContextMenuItems(readOnly, selects))
            out << value + u'=' + label;
        return out;
    };
    EXPECT_EQ(labels(false, true), (QStringList{"cut=Cut", "copy=Copy", "paste=Paste"}));
    EXPECT_EQ(labels(false, false), QStringList{"paste=Paste"});
    EXPECT_EQ(labels(true, true), QStringList{"copy=Copy"});
    // Read-only without a selection leaves no entry at all, so callers have to expect an empty
    // menu.
    EXPECT_TRUE(labels(true, false).isEmpty());

    // A read-only editor refuses a cut or a paste chosen anyway; a copy goes through.
    auto state = stateOf(R"([{"type":"paragraph","data":{"delta":[{"insert":"keep"}]}}])");
    BlockEditorView view(*state);
    // The refusal must come from the choice itself and not only from the menu's entries, as the
    // choices are run here directly without building a menu.
    view.setReadOnly(true);
    state->updateSelection(editor::Selection{{{0}, 0}, {{0}, 4}});
    TestClipboard clip;
    EXPECT_FALSE(runEditorContextChoice(view, clip.clipboard, nullptr, {}, QStringLiteral("cut")));
    EXPECT_FALSE(runEditorContextChoice(view, clip.clipboard, nullptr, {}, QStringLiteral("paste")));
    EXPECT_TRUE(runEditorContextChoice(view, clip.clipboard, nullptr, {}, QStringLiteral("copy")));
    EXPECT_EQ(clip.text("text/plain"), QStringLiteral("keep"));
    EXPECT_EQ(blocksOf(*state).dump(),
              Json::parse(R"([{"type":"paragraph","data":{"delta":[{"insert":"keep"}]}}])").dump());
}

// A Cut chosen in the menu while only a caret stands (the selection went while the menu was open)
// must not take the caret's whole block as the Ctrl+X key does.
TEST(EditorContextMenu, ACutChosenOverABareCaretKeepsTheBlocks)
{
    constexpr auto two = R"([{"type":"paragraph","data":{"delta":[{"insert":"first"}]}},
                             {"type":"paragraph","data":{"delta":[{"insert":"second"}]}}])";
    // Copy is held to the same rule as Cut: over a bare caret it returns false, leaves the blocks
    // alone and writes nothing.
    for (const char *choice : {"cut", "copy"}) {
        SCOPED_TRACE(choice);
        auto state = stateOf(two);
        BlockEditorView view(*state);
        state->updateSelection(editor::Selection::collapsed({1}, 2));
        TestClipboard clip;
        const Json before = blocksOf(*state);
        EXPECT_FALSE(runEditorMenuChoice(view, clip.clipboard, nullptr, {}, QLatin1String(choice)));
        EXPECT_EQ(blocksOf(*state), before);
        // The fake starts without an item, so a null pointer here shows that no write took place.
        EXPECT_FALSE(clip.system->item);
    }
    // Over selected text the menu's Cut takes just that text.
    auto state = stateOf(two);
    BlockEditorView view(*state);
    // Offsets 0 to 3 of "second" take "sec" and leave "ond"; the block itself stays even though
    // text was cut from it.
    state->updateSelection(editor::Selection{{{1}, 0}, {{1}, 3}});
    TestClipboard clip;
    EXPECT_TRUE(runEditorMenuChoice(view, clip.clipboard, nullptr, {}, QStringLiteral("cut")));
    EXPECT_EQ(clip.text("text/plain"), QStringLiteral("sec"));
    EXPECT_EQ(state->document().nodeAt({1})->delta().plainText(), QStringLiteral("ond"));
    EXPECT_EQ(state->document().nodeAt({0})->delta().plainText(), QStringLiteral("first"));
}

// A right-click over selected text keeps the selection for the menu; elsewhere the caret goes to
// the clicked spot, so Paste lands where the user clicked.
TEST(EditorContextMenu, ARightClickOutsideTheSelectionMovesTheCaretThere)
{
    auto state = stateOf(R"([{"type":"paragraph","data":{"delta":[{"insert":"first"}]}},
                             {"type":"paragraph","data":{"delta":[{"insert":"second"}]}}])");
    BlockEditorView view(*state);
    const QString first = BlockEditorView::keyOf(*state->document().nodeAt({0}));
    const QString second = BlockEditorView::keyOf(*state->document().nodeAt({1}));
    const editor::Selection selected{{{0}, 1}, {{0}, 4}};
    state->updateSelection(selected);
    // Offset 2 lies inside the selected range 1 to 4 of the same block, so the selection must come
    // through unchanged.
    view.placeCaretForMenu(first, 2);
    EXPECT_EQ(state->selection(), selected);
    // The block differs from the selected one, so the selection collapses to the clicked offset.
    view.placeCaretForMenu(second, 3);
    EXPECT_EQ(state->selection(), editor::Selection::collapsed({1}, 3));
}

// Typing on after an address that a space just linked: the words after it stay plain text, while
// a letter typed inside the link still belongs to it.
TEST(TypedLinks, TheWordsTypedAfterALinkedAddressStayPlain)
{
    // The rule is set through a static function and is shared by editor states, not tied to the
    // one made below. It decides which attributes newly typed text takes from its neighbours.
    editor::EditorState::setTypedTextAttributeRule(&typedTextAttributesBesideEmbeds);
    auto state = stateOf(R"([{"type":"paragraph","data":{"delta":[]}}])");
    BlockEditorView view(*state);
    view.setCommands(typedLinkCommands());
    const QString key = BlockEditorView::keyOf(*state->document().nodeAt({0}));
    state->updateSelection(editor::Selection::collapsed({0}, 0));
    // Plays typing one letter at a time: the view's commands see the key first, and the letter is
    // inserted only if they pass it on. The caret is read again for each letter because the
    // insertion before it moved it. Key_A stands in for any letter that is not a space.
    const auto type = [&](const QString &text) {
        for (const QChar letter : text) {
            const int caret = int(state->selection()->end.offset);
            const int qtKey = letter == u' ' ? Qt::Key_Space : Qt::Key_A;
            if (!view.handleKey(key, qtKey, 0, QString(letter), false, caret, false, true, true))
                state->insertTextAtSelection(QString(letter));
        }
    };
    // The space after the address triggers the link and is then inserted itself. It and the words
    // behind it must not pick up the href of the run just before them.
    type(QStringLiteral("see https://x.org and more"));
    EXPECT_EQ(dumpJsonUtf8(state->document().nodeAt({0})->delta().toJson()),
              R"([{"insert":"see "},{"insert":"https://x.org","attributes":{"href":"https://x.org"}},{"insert":" and more"}])");

    // "see " takes 4 characters and the address 13, so the link spans 4 to 17 and offset 15 is
    // inside it. The typed letter joins the link's text, but the href keeps its old value.
    state->updateSelection(editor::Selection::collapsed({0}, 15));
    type(QStringLiteral("y"));
    EXPECT_EQ(dumpJsonUtf8(state->document().nodeAt({0})->delta().toJson()),
              R"([{"insert":"see "},{"insert":"https://x.oyrg","attributes":{"href":"https://x.org"}},{"insert":" and more"}])")
        << "inside the link";
    // Clears the shared rule for the tests that follow. The checks above do not return early on
    // failure, so this line is still reached then.
    editor::EditorState::setTypedTextAttributeRule({});
}

// Alt+Enter opens the link at the caret (or the one a selection lies in); Alt+Shift+Enter every
// link of the blocks the selection touches, each once; without a link the key goes on.
TEST(LinkKeys, AltEnterOpensTheLinkAtTheCaretAndAltShiftEnterEveryLinkOfTheBlocks)
{
    // In the first block the runs span 0 to 4, 4 to 8 for "docs", 8 to 12 and 12 to 15 for "faq".
    // The first link of the second block repeats the address of "docs", which is what the "each
    // once" rule is tested with.
    auto state = stateOf(R"([
        {"type":"paragraph","data":{"delta":[{"insert":"see "},{"insert":"docs","attributes":{"href":"https://a.test"}},{"insert":" or "},{"insert":"faq","attributes":{"href":"https://b.test"}}]}},
        {"type":"paragraph","data":{"delta":[{"insert":"again","attributes":{"href":"https://a.test"}},{"insert":" and "},{"insert":"help","attributes":{"href":"https://c.test"}}]}}])");
    BlockEditorView view(*state);
    QStringList opened;
    // The opener only records the addresses, in the order they are asked for, so no browser is
    // involved.
    view.setCommands(linkOpenCommands([&](const QString &address) { opened << address; }));
    const QString first = BlockEditorView::keyOf(*state->document().nodeAt({0}));
    // Offset 8 is the end of "docs" and still counts as being at the link. A selection from 2 to 6
    // starts in plain text and runs into that link, so it does not lie within one and opens
    // nothing.
    const struct {
        const char *name;
        editor::Selection selection;
        Qt::KeyboardModifiers modifiers;
        QStringList opens;
    } cases[] = {
        {"a caret inside a link", editor::Selection::collapsed({0}, 5), Qt::AltModifier, {"https://a.test"}},
        {"a caret right after a link", editor::Selection::collapsed({0}, 8), Qt::AltModifier, {"https://a.test"}},
        {"a caret in plain text", editor::Selection::collapsed({0}, 1), Qt::AltModifier, {}},
        {"a selection within a link", editor::Selection{{{0}, 13}, {{0}, 15}}, Qt::AltModifier, {"https://b.test"}},
        {"a selection over plain text too", editor::Selection{{{0}, 2}, {{0}, 6}}, Qt::AltModifier, {}},
        {"every link of both blocks", editor::Selection{{{0}, 1}, {{1}, 1}}, Qt::AltModifier | Qt::ShiftModifier,
         {"https://a.test", "https://b.test", "https://c.test"}},
        {"plain Enter", editor::Selection::collapsed({0}, 5), Qt::NoModifier, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        state->updateSelection(c.selection);
        // The key counts as handled exactly when something was opened; in the other rows it has to
        // stay free for the usual Enter. The seventh argument tells the view whether text is
        // selected.
        EXPECT_EQ(view.handleKey(first, Qt::Key_Return, int(c.modifiers), QStringLiteral("\r"), false,
                                 int(c.selection.end.offset), !c.selection.isCollapsed(), true, true),
                  !c.opens.isEmpty());
        EXPECT_EQ(opened, c.opens);
    }
}

// The editors' command list carries the typed-link commands ahead of the standard Enter.
TEST(TypedLinks, TheEditorsCommandListHasThem)
{
    QStringList ids;
    for (const EditorKeyCommand &command : editorCommandList(nullptr, nullptr))
        ids << command.id;
    // indexOf gives -1 for a missing id, and -1 would pass the comparison at the end, hence the
    // two assertions that stop the test first.
    const qsizetype space = ids.indexOf(QStringLiteral("link the address before a space"));
    const qsizetype newline = ids.indexOf(QStringLiteral("link the address before a newline"));
    ASSERT_GE(space, 0);
    ASSERT_GE(newline, 0);
    // The standard commands are taken to form the tail of the list, so an index below the total
    // minus their number lies ahead of them. Behind the standard Enter, this command might never
    // get the key.
    EXPECT_LT(newline, ids.size() - qsizetype(standardEditorKeyCommands().size()));
}

} // namespace
} // namespace quellory::testing
