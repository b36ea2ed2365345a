// The one editor composition over a headless view: what each host's parts give the editor (the
// "@" menu first among the keys, the typing passes, the chips' taps), whatever the variant.

#include "features/editor/public/editor_finder.h"
#include "features/editor/public/unified_editor_model.h"

#include "platform/async/scheduler.h"
#include "platform/editor/editor_state.h"
#include "platform/json/json.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace editor;

// These tests build small node trees, wrap them in an EditorState and a headless BlockEditorView,
// and put a UnifiedEditorModel over the view where one is needed. Keys, taps and selections go in
// through the view or the state, and the outcome is read back from the model, the view and the
// document. The objects are declared in the order state, view, model, because each later one is
// built over an earlier one. What a host offers arrives in UnifiedEditorParts, which is moved into
// the model, so the tests fill it beforehand. The spacing and padding tests at the end need no
// editor, and compare plain functions with tables.
const QString kMention = QStringLiteral(R"({"type":"person","id":"p1","name":"Anna","triggerType":"at"})");

// "Ask " takes offsets 0 to 3 and the object replacement character takes offset 4, so the
// paragraph is five characters long. Offset 4 is therefore just before the chip and offset 5 just
// after it, which the tap and Backspace tests rely on. The chip's data travels in the "mention"
// attribute of that one character.
std::unique_ptr<Node> pageWithAChip()
{
    auto root = std::make_unique<Node>("page");
    root->appendChild(makeTextNode(
        "paragraph", Delta().insert("Ask ").insert(QString(QChar(0xFFFC)),
                                                   Json{{"mention", parseJson(kMention.toStdString())}})));
    return root;
}

// Finishes at once with an empty list. The menu test needs only a search to be present, not what
// it finds. The parameters are taken by value, so a coroutine frame would hold its own copies.
QCoro::Task<std::vector<SearchResult>> noResults(QString, CancelToken, QStringList)
{
    co_return std::vector<SearchResult>();
}

// Resolves to no tag. It is wrapped in a ResolveHashtag so that the hashtag part counts as given.
QCoro::Task<std::optional<ResolvedTag>> noTag(QString)
{
    co_return std::nullopt;
}

TEST(UnifiedEditorModel, EachHostsPartsGiveTheEditorItsMenuPassesAndChipTaps)
{
    // Each flag plays two roles: it decides whether the part is filled in, and it is the value
    // expected back from the model. A false flag leaves the part unset.
    struct Case {
        const char *what;
        UnifiedEditorModel::Variant variant;
        QString kind;
        bool mentions;
        bool notes;
        bool hashtags;
        bool opens;
    };
    // The two compact rows share the variant and the kind "task" but differ in their parts, so the
    // menu, the passes and the taps are shown to follow the parts rather than the variant.
    const Case cases[] = {
        {"a note", UnifiedEditorModel::Variant::full, QStringLiteral("note"), true, true, true, true},
        {"a task description: no hashtags", UnifiedEditorModel::Variant::compact, QStringLiteral("task"),
         true, true, false, true},
        {"the plain editor of a task without the window", UnifiedEditorModel::Variant::compact,
         QStringLiteral("task"), false, false, false, false},
    };
    for (const Case &c : cases) {
        VirtualScheduler scheduler;
        EditorState state{Document(pageWithAChip())};
        BlockEditorView view{state};
        std::vector<std::pair<QString, QString>> opened;
        UnifiedEditorParts parts;
        if (c.mentions)
            parts.mentions.search = noResults;
        if (c.notes)
            parts.noteLookup = [] {
                return NoteLookup([](const QString &) { return std::optional<NoteMatch>(); });
            };
        if (c.hashtags)
            parts.hashtags = [] { return ResolveHashtag(noTag); };
        // The handler captures the list by reference, so the list has to be declared before the
        // model. Its true result is what tapEmbed is later expected to return.
        if (c.opens)
            parts.openItem = [&](const QString &kind, const QString &id) {
                opened.emplace_back(kind, id);
                return true;
            };
        // The rule is added in every case, so its index in the command list shows whether the
        // menu's command was put in before it.
        parts.typingRules.push_back({QStringLiteral("a host's typing rule"), QString(), {}, {}});
        const UnifiedEditorModel model(view, scheduler, c.variant, c.kind, std::move(parts));

        EXPECT_EQ(model.compact(), c.variant == UnifiedEditorModel::Variant::compact) << c.what;
        EXPECT_EQ(model.variant(), c.variant == UnifiedEditorModel::Variant::compact ? u"compact" : u"full")
            << c.what;
        EXPECT_EQ(model.kind(), c.kind) << c.what;
        EXPECT_EQ(model.mentionMenu() != nullptr, c.mentions) << c.what;
        EXPECT_EQ(model.hasWikiLinkPass(), c.notes) << c.what;
        EXPECT_EQ(model.hasHashtagPass(), c.hashtags) << c.what;
        // A block shown as the box keeps its place first; the menu's keys come before the host's
        // typing rules, and those before its other commands.
        const std::vector<EditorKeyCommand> &commands = view.commands();
        // The assertion stops the test before the indexing below, which reaches index 2 when there
        // is a mention menu. It holds for the plain editor too, which has the block keeper, the
        // host's rule and at least one more command.
        ASSERT_GE(commands.size(), 3u) << c.what;
        EXPECT_EQ(commands[0].id, QStringLiteral("keep a block that cannot be shown")) << c.what;
        // With a menu the order is block keeper 0, menu 1, host's rule 2. Without one the rule
        // moves up to 1.
        EXPECT_EQ(commands[c.mentions ? 2 : 1].id, QStringLiteral("a host's typing rule")) << c.what;
        if (c.mentions)
            EXPECT_EQ(commands[1].id, QStringLiteral("move through the open mention menu")) << c.what;

        // Offset 4 is the chip itself. Without an openItem part the tap reports that nothing
        // handled it.
        EXPECT_EQ(view.tapEmbed(view.keyAt(0), 4), c.opens) << c.what;
        // Comparing the whole list shows that one tap calls the handler once, with the type and id
        // taken from the chip's JSON.
        if (c.opens)
            EXPECT_EQ(opened, (std::vector<std::pair<QString, QString>>{
                                  {QStringLiteral("person"), QStringLiteral("p1")}}))
                << c.what;
    }
}

// The formatting bar shows over selected text while the editor has the keys, in an editable editor
// whose host gives its buttons; Ctrl+F and Ctrl+H open the find bar only where the host shows one.
TEST(UnifiedEditorModel, TheBarShowsOverSelectedTextWithTheKeysAndTheFindKeysNeedABar)
{
    // The flag for buttons drives two parts together, the toolbar's buttons and the find bar. The
    // last flag is the expected visibility of the toolbar only.
    struct Case {
        const char *what;
        bool selected;
        bool focused;
        bool readOnly;
        bool buttons;
        bool shown;
    };
    // The first row meets every condition, and each row after it breaks exactly one, so a failure
    // points at the condition that was ignored.
    const Case cases[] = {
        {"selected text with the keys", true, true, false, true, true},
        {"a caret", false, true, false, true, false},
        {"without the keys", true, false, false, true, false},
        {"read-only", true, true, true, true, false},
        {"a host without the bar", true, true, false, false, false},
    };
    for (const Case &c : cases) {
        VirtualScheduler scheduler;
        EditorState state{Document(pageWithAChip())};
        BlockEditorView view{state};
        view.setReadOnly(c.readOnly);
        UnifiedEditorParts parts;
        if (c.buttons)
            parts.chrome.toolbarButtons = [] {
                return QVariantList{QVariantMap{{QStringLiteral("name"), "bold"}}};
            };
        parts.findBar = c.buttons;
        UnifiedEditorModel model(view, scheduler, UnifiedEditorModel::Variant::compact,
                                 QStringLiteral("task"), std::move(parts));
        const QString key = view.keyAt(0);
        // The two numbers are the ends of the selection: 0 to 2 covers "As", while 2 to 2 is a
        // bare caret.
        view.setBlockSelection(key, c.selected ? 0 : 2, 2);
        model.setEditorFocused(c.focused);
        EXPECT_EQ(model.toolbarShown(), c.shown) << c.what;
        // The button list is empty whenever the bar is hidden, even if the host supplies buttons,
        // as in the caret, unfocused and read-only rows.
        EXPECT_EQ(model.toolbarButtons().size(), c.shown ? 1 : 0) << c.what;
        EXPECT_EQ(model.find() != nullptr, c.buttons) << c.what;
        const bool handled =
            view.handleKey(key, Qt::Key_F, Qt::ControlModifier, QString(), false, 2, false, false, true);
        // The find key depends on the host's find bar alone. It is expected to work without the
        // keys' focus, with only a caret and in a read-only editor, all cases where the toolbar
        // stays hidden.
        EXPECT_EQ(handled, c.buttons) << c.what;
        // There is no find object in the row without a bar, so the pointer is tested before it is
        // used.
        if (model.find())
            EXPECT_TRUE(model.find()->isOpen()) << c.what;
    }
}

// A compact editor fades the edges that have more rows beyond them; a full one never fades (its
// scrollbar tells where it is).
TEST(UnifiedEditorModel, ACompactEditorFadesTheEdgesWithRowsBeyondThem)
{
    // The first and last visible rows are inclusive indexes, so with a count of 4 the final row is
    // 3. The last two fields are the fades expected at each edge.
    struct Case {
        const char *what;
        int first;
        int last;
        int count;
        bool top;
        bool bottom;
    };
    // With rows 1 to 2 of 4 visible, row 0 lies above and row 3 below, so both edges fade. A last
    // index of -1 means that nothing is laid out; read as an ordinary index it would be below 3
    // and wrongly fade the bottom.
    const Case cases[] = {
        {"every row shown", 0, 3, 4, false, false},       {"scrolled one row down", 1, 3, 4, true, false},
        {"the last rows below", 0, 1, 4, false, true},    {"in the middle", 1, 2, 4, true, true},
        {"nothing laid out yet", 0, -1, 4, false, false}, {"an empty list", -1, -1, 0, false, false},
    };
    // Both models live through the whole table, so each call has to replace the result of the one
    // before. The row with both fades is followed by one with none, which would fail if an old
    // fade stayed on.
    VirtualScheduler scheduler;
    EditorState taskState{Document(pageWithAChip())};
    BlockEditorView taskView{taskState};
    UnifiedEditorModel compact(taskView, scheduler, UnifiedEditorModel::Variant::compact,
                               QStringLiteral("task"), {});
    EditorState noteState{Document(pageWithAChip())};
    BlockEditorView noteView{noteState};
    UnifiedEditorModel full(noteView, scheduler, UnifiedEditorModel::Variant::full, QStringLiteral("note"),
                            {});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        compact.setVisibleRows(c.first, c.last, c.count);
        EXPECT_EQ(compact.topFadeShown(), c.top);
        EXPECT_EQ(compact.bottomFadeShown(), c.bottom);
        full.setVisibleRows(c.first, c.last, c.count);
        EXPECT_FALSE(full.topFadeShown() || full.bottomFadeShown());
    }
}

// Up on the first line of the first block, or Backspace at the start of a first paragraph, leaves
// the blocks for the host's title; anywhere else, or while the host has no title to go to, the
// keys stay the editor's.
TEST(UnifiedEditorModel, UpOrBackspaceAtTheTopOfTheFirstBlockLeavesForTheTitle)
{
    // The offset is where the caret stands in the block. Whether that is on the first visual line
    // is passed separately, since a headless view has no wrapped lines to work it out from.
    struct Case {
        const char *what;
        const char *firstType;
        int key;
        NodePath block;
        qsizetype offset;
        bool onFirstLine;
        bool titleShown;
        bool leaves;
    };
    // Up needs the first block and its first line, at whatever offset. Backspace needs offset 0
    // and a paragraph: at the start of a heading it stays with the editor, while Up still leaves
    // from there.
    const Case cases[] = {
        {"Up at the start", "paragraph", Qt::Key_Up, {0}, 0, true, true, true},
        {"Up on the first line", "paragraph", Qt::Key_Up, {0}, 3, true, true, true},
        {"Up on a later line", "paragraph", Qt::Key_Up, {0}, 3, false, true, false},
        {"Up in the second block", "paragraph", Qt::Key_Up, {1}, 0, true, true, false},
        {"Backspace at the start", "paragraph", Qt::Key_Backspace, {0}, 0, true, true, true},
        {"Backspace inside the text", "paragraph", Qt::Key_Backspace, {0}, 2, true, true, false},
        {"Backspace at the start of a heading", "heading", Qt::Key_Backspace, {0}, 0, true, true, false},
        {"Up at the start of a heading", "heading", Qt::Key_Up, {0}, 0, true, true, true},
        {"no title shown", "paragraph", Qt::Key_Up, {0}, 0, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        VirtualScheduler scheduler;
        auto root = std::make_unique<Node>("page");
        root->appendChild(makeTextNode(QLatin1String(c.firstType), Delta().insert("First line")));
        root->appendChild(makeTextNode("paragraph", Delta().insert("Second")));
        EditorState state{Document(std::move(root))};
        BlockEditorView view(state);
        int left = 0;
        UnifiedEditorParts parts;
        // The host's answer decides the outcome: true means that it took the caret, false that it
        // has no title to go to. The counter rises only with a true answer.
        parts.leaveDocument = [&] {
            left += c.titleShown ? 1 : 0;
            return c.titleShown;
        };
        UnifiedEditorModel model(view, scheduler, UnifiedEditorModel::Variant::full, QStringLiteral("note"),
                                 std::move(parts));
        // The caret is put into the state as well as passed to handleKey below, so the two must
        // name the same block and offset.
        state.updateSelection(editor::Selection::collapsed(c.block, c.offset));
        const QString key = BlockEditorView::keyOf(*state.document().nodeAt(c.block));
        const Json before = state.document().toJson();
        const bool handled = view.handleKey(key, c.key, 0, QString(), false, int(c.offset), false, c.onFirstLine, false);
        // Being handled is not enough, since the editor may handle Up or Backspace for itself. The
        // counter must also be exactly 1, which shows that the host was asked and accepted once.
        EXPECT_EQ(handled && left == 1, c.leaves);
        // Leaving must clear the selection and keep the document as it was. A Backspace that left
        // for the title and also edited the block would show up in the JSON comparison.
        if (c.leaves) {
            EXPECT_FALSE(state.selection()) << "the caret went";
            EXPECT_EQ(state.document().toJson(), before) << "nothing joined or deleted";
        }
    }
}

// A screen reader hears each block by its kind, and hears the change when a to-do is ticked.
TEST(UnifiedEditorModel, EachBlockIsNamedForAScreenReaderByItsKind)
{
    // No model is built here, as the names come from the view's own rows. Two numbered items stand
    // next to each other so that the second has to be counted as 2.
    auto root = std::make_unique<Node>("page");
    root->appendChild(makeTextNode("heading", Delta().insert("Plan"), Json{{"level", 2}}));
    root->appendChild(makeTextNode("paragraph", Delta().insert("Body")));
    root->appendChild(makeTextNode("todo_list", Delta().insert("Pack"), Json{{"checked", false}}));
    root->appendChild(makeTextNode("numbered_list", Delta().insert("One")));
    root->appendChild(makeTextNode("numbered_list", Delta().insert("Two")));
    root->appendChild(makeTextNode("bulleted_list", Delta().insert("Dot")));
    root->appendChild(makeTextNode("quote", Delta().insert("Said")));
    EditorState state{Document(std::move(root))};
    BlockEditorView view(state);
    // Reads the role afresh from every row at each call, so a second call after the tick sees the
    // new state.
    const auto names = [&] {
        QStringList out;
        const QAbstractItemModel *rows = view.blocks();
        for (int row = 0; row < rows->rowCount(); ++row)
            out << rows->data(rows->index(row, 0), BlockEditorView::ReaderNameRole).toString();
        return out;
    };
    // The paragraph's entry is an empty string rather than a missing one, so list indexes still
    // match block positions and the to-do stays at index 2.
    EXPECT_EQ(names(), (QStringList{"Heading 2", "", "To-do, not checked", "Numbered list item 1.",
                                    "Numbered list item 2.", "Bulleted list item", "Quote"}))
        << "a paragraph is named by the view";
    ASSERT_TRUE(view.toggleChecked(BlockEditorView::keyOf(*state.document().nodeAt({2}))));
    EXPECT_EQ(names().at(2), QStringLiteral("To-do, checked"));
}

// Backspace right after a chip takes the whole chip in one undo step and tells a screen reader;
// after ordinary text it is the usual Backspace.
TEST(UnifiedEditorModel, BackspaceAfterAChipRemovesItWholeAndAnnouncesIt)
{
    VirtualScheduler scheduler;
    EditorState state{Document(pageWithAChip())};
    BlockEditorView view(state);
    UnifiedEditorModel model(view, scheduler, UnifiedEditorModel::Variant::full, QStringLiteral("note"),
                             UnifiedEditorParts{.commands = {}});
    const QString key = BlockEditorView::keyOf(*state.document().nodeAt({0}));
    // At offset 4 the character before the caret is the space after "Ask" and the chip is still
    // ahead of it. The key is left unhandled and nothing is announced.
    state.updateSelection(editor::Selection::collapsed({0}, 4));
    EXPECT_FALSE(view.handleKey(key, Qt::Key_Backspace, 0, QString(), false, 4, false, true, true)) << "after text";
    EXPECT_TRUE(model.announcement().isEmpty());

    // At offset 5 the character before the caret is the chip, so the same key is now handled.
    state.updateSelection(editor::Selection::collapsed({0}, 5));
    EXPECT_TRUE(view.handleKey(key, Qt::Key_Backspace, 0, QString(), false, 5, false, true, true));
    EXPECT_EQ(state.document().nodeAt({0})->delta().plainText(), QStringLiteral("Ask "));
    // The caret ends at 4, where the chip began, which is also the end of the remaining text.
    EXPECT_EQ(state.selection(), editor::Selection::collapsed({0}, 4));
    // The name spoken comes from the chip's JSON, because the text itself holds only the
    // replacement character.
    EXPECT_EQ(model.announcement(), QStringLiteral("Mention Anna removed"));
    // A single undo has to bring the character back, so the removal must be recorded as one step.
    state.undo();
    EXPECT_EQ(state.document().nodeAt({0})->delta().plainText(), QStringLiteral("Ask ") + QChar(0xFFFC));
}

TEST(UnifiedEditorModel, EachVariantSetsItsBodyText)
{
    using Variant = UnifiedEditorModel::Variant;
    EXPECT_EQ(UnifiedEditorModel::textMetrics(Variant::full), (EditorTextMetrics{17, 1.7, -0.085, 17}));
    EXPECT_EQ(UnifiedEditorModel::textMetrics(Variant::compact), (EditorTextMetrics{15, 1.6, -0.075, 12}));
}

// The room around a block follows the variant's paragraph spacing for running text and stays the
// same in both variants for the blocks that are none; a type the table does not know is spaced as
// a paragraph.
TEST(UnifiedEditorModel, EachVariantSpacesItsBlocks)
{
    using Variant = UnifiedEditorModel::Variant;
    // A paragraph gets half of the last number in its variant's text metrics: 17 / 2 = 8.5 and 12
    // / 2 = 6. The list rows get 0.45 of that, 8.5 × 0.45 = 3.825 and 6 × 0.45 = 2.7. The last row
    // is the unknown type, with the same values as the paragraph.
    const struct {
        const char *type;
        qreal full;
        qreal compact;
    } cases[] = {
        {"paragraph", 8.5, 6},       {"quote", 8.5, 6},         {"bulleted_list", 3.825, 2.7},
        {"numbered_list", 3.825, 2.7}, {"todo_list", 3.825, 2.7}, {"task", 3.825, 2.7},
        {"toggle_list", 3.825, 2.7}, {"divider", 12, 12},       {"image", 8, 8},
        {"table", 8, 8},             {"table/cell", 4, 4},      {"code", 8, 8},
        {"callout", 6, 6},           {"item_card", 6, 6},       {"toc", 8, 8},
        {"unreadable", 8, 8},        {"heading", 0, 0},         {"some_new_block", 8.5, 6},
    };
    for (const auto &[type, full, compact] : cases) {
        const QString name = QString::fromLatin1(type);
        // The comparison allows for floating-point rounding, since a product such as 3.825 has no
        // exact binary form.
        EXPECT_DOUBLE_EQ(editorBlockPadding(UnifiedEditorModel::textMetrics(Variant::full), name), full) << type;
        EXPECT_DOUBLE_EQ(editorBlockPadding(UnifiedEditorModel::textMetrics(Variant::compact), name), compact)
            << type;
    }
}

// A full editor's text starts half of what its column leaves in, or past the host's padding and
// the handles' two slots where that is further; the header lines up with the text, the box's right
// edge keeps the gutter's width less. A read-only editor has no gutter. A compact editor keeps the
// host's padding.
TEST(UnifiedEditorModel, AFullEditorCentresItsColumnAndKeepsTheGutterLeftOfTheText)
{
    using enum EditorMode;
    // QMarginsF takes left, top, right and bottom in that order.
    const QMarginsF note(16, 0, 16, 80);
    const QMarginsF pad(20, 12, 20, 24);
    // The expected values are left, top, right, bottom, header and gutter. At width 1280 the
    // comfortable column is 530 wide, so the text starts at (1280 - 530) / 2 = 375 and the box at
    // 375 - 56 = 319. At 480 the centred start would be negative, so padding plus gutter wins: 16
    // + 56 = 72. Width 674 is where the two agree, as (674 - 530) / 2 is also 72.
    const struct {
        const char *what;
        EditorMode variant;
        qreal width;
        QMarginsF padding;
        EditorWidth column;
        bool editable;
        EditorSidePadding expected;
    } cases[] = {
        {"narrow: padding and gutter", full, 480, note, EditorWidth::comfortable, true, {16, 0, 16, 80, 72, 56}},
        {"just centred", full, 674, note, EditorWidth::comfortable, true, {16, 0, 16, 80, 72, 56}},
        {"centred comfortable", full, 1280, note, EditorWidth::comfortable, true, {319, 0, 319, 80, 375, 56}},
        {"centred wide", full, 1280, note, EditorWidth::wide, true, {214, 0, 214, 80, 270, 56}},
        {"wide column, narrow window", full, 700, note, EditorWidth::wide, true, {16, 0, 16, 80, 72, 56}},
        {"the pad's padding", full, 400, pad, EditorWidth::comfortable, true, {20, 12, 20, 24, 76, 56}},
        {"read-only centred", full, 1280, note, EditorWidth::comfortable, false, {375, 0, 319, 80, 375, 0}},
        {"read-only narrow", full, 480, note, EditorWidth::comfortable, false, {72, 0, 16, 80, 72, 0}},
        {"compact", compact, 1280, QMarginsF(12, 8, 10, 6), EditorWidth::wide, true, {12, 8, 10, 6, 12, 0}},
        {"compact read-only", compact, 300, QMarginsF(12, 8, 10, 6), EditorWidth::comfortable, false,
         {12, 8, 10, 6, 12, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const EditorSidePadding sides = editorSidePadding(c.variant, c.width, c.padding, c.column, c.editable);
        EXPECT_EQ(sides, c.expected) << sides.left << ' ' << sides.top << ' ' << sides.right << ' ' << sides.bottom
                                     << ' ' << sides.header << ' ' << sides.gutter;
        // This holds for every row, compact and read-only included: with a gutter of 0 the left
        // padding and the header are the same number.
        EXPECT_EQ(sides.left + sides.gutter, sides.header) << "the header is in line with the text";
    }
}

} // namespace
} // namespace quellory
