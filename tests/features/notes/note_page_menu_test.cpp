// The note page's menu rows for the page and window widths and the note's state, the page width kept
// on the document's page node, and where the editor column and the outline go.

#include "features/notes/page/note_page_menu.h"

#include "platform/editor/editor_state.h"
#include "platform/editor/node.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using editor::Delta;
using editor::Document;
using editor::Node;

// Turns the rows into one flat list that a test can compare in a single step, so order and divider
// positions are checked along with the values. A divider is shown as a dash whatever its own value
// is, because it has no action to name.
QStringList valuesOf(const QList<ChoiceMenuItem> &items)
{
    QStringList values;
    for (const ChoiceMenuItem &item : items)
        values << (item.divider ? QStringLiteral("—") : item.value);
    return values;
}

// Gives the first row with this value, or null when the menu has no such row. The pointer points
// into the list passed in, so that list has to stay alive while the result is used; a temporary
// list will do only within one expression.
const ChoiceMenuItem *itemOf(const QList<ChoiceMenuItem> &items, const QString &value)
{
    for (const ChoiceMenuItem &item : items)
        if (item.value == value)
            return &item;
    return nullptr;
}

// The common starting point: a plain note, the top bar at its wide layout and a window of 1280.
// Each test changes only the inputs it is about, so a difference in the rows can be traced to
// them.
NotePageMenuInputs wideInputs()
{
    NotePageMenuInputs inputs;
    inputs.note.id = QStringLiteral("n1");
    inputs.narrowTopBar = false;
    inputs.windowWidth = 1280;
    return inputs;
}

TEST(NotePageMenuTest, TheRowsFollowThePageAndWindowWidthsAndTheKindOfNote)
{
    // These rows close the menu in all the cases below, so neither the widths nor the kind of note
    // may touch them. The dash stands for the divider that sets archive and delete apart.
    const QStringList tail{QStringLiteral("version_history"),
                           QStringLiteral("copy"),
                           QStringLiteral("export_markdown"),
                           QStringLiteral("export_pdf"),
                           QStringLiteral("export_share"),
                           QStringLiteral("attachments"),
                           QStringLiteral("move"),
                           QStringLiteral("—"),
                           QStringLiteral("archive"),
                           QStringLiteral("delete")};
    struct Case {
        const char *what;
        double pageWidth;
        double windowWidth;
        bool daily;
        bool scratchPad;
        QStringList head;
    };
    // The widths come in pairs on both sides of a limit: 600 and 599 for the page, 531 and 530 for
    // the window. Moving either limit by one breaks a case.
    const Case cases[] = {
        {"a page of 600 keeps pin and the rest in the top bar",
         600,
         1280,
         false,
         false,
         {"find", "page_width", "focus", "meeting"}},
        {"at 599 they are in the menu, after find",
         599,
         1280,
         false,
         false,
         {"find", "pin", "favorite", "graph", "page_width", "focus", "meeting"}},
        {"a window of 530 has no choice of width",
         530,
         530,
         false,
         false,
         {"find", "pin", "favorite", "graph", "focus", "meeting"}},
        {"one of 531 has it",
         531,
         531,
         false,
         false,
         {"find", "pin", "favorite", "graph", "page_width", "focus", "meeting"}},
        {"a daily note is no meeting note", 800, 1280, true, false, {"find", "page_width", "focus"}},
        {"nor the scratch pad", 800, 1280, false, true, {"find", "page_width", "focus"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        NotePageMenuInputs inputs = wideInputs();
        // The menu is told only whether the top bar is narrow, not the page's width, so the
        // comparison is made here. With the expected rows, 600 must give false and 599 true, which
        // also holds the constant itself to 600 if it is a whole number.
        inputs.narrowTopBar = c.pageWidth < kNoteTopBarWideFrom;
        inputs.windowWidth = c.windowWidth;
        inputs.note.isDailyNote = c.daily;
        inputs.note.isScratchPad = c.scratchPad;
        EXPECT_EQ(valuesOf(notePageMenuItems(inputs)), c.head + tail);
    }
}

TEST(NotePageMenuTest, TheLabelsSayWhatTheRowWouldDoNow)
{
    NotePageMenuInputs off = wideInputs();
    // Pin and favorite have rows in the menu only while the top bar is narrow, so without this
    // their labels could not be looked up.
    off.narrowTopBar = true;
    NotePageMenuInputs on = off;
    on.note.isPinned = true;
    on.note.isMeetingNote = true;
    on.note.archivedAt = DateTime::utc(2026, 3, 1, 10);
    on.favorite = true;
    on.focusMode = true;
    on.pageWidth = NotePageWidth::wide;
    // Collects the labels in the order of the names below, not in menu order, and skips a value
    // that has no row. Both archive and unarchive are asked for: six labels out of seven names
    // show that just one of the two is there.
    const auto labelsOf = [](const NotePageMenuInputs &inputs) {
        const QList<ChoiceMenuItem> items = notePageMenuItems(inputs);
        QStringList labels;
        for (const char *value :
             {"pin", "favorite", "page_width", "focus", "meeting", "archive", "unarchive"})
            if (const ChoiceMenuItem *item = itemOf(items, QString::fromLatin1(value)))
                labels << item->label;
        return labels;
    };
    EXPECT_EQ(labelsOf(off), (QStringList{"Pin", "Add to favorites", "Wide page", "Focus",
                                          "Mark as meeting note", "Archive"}));
    EXPECT_EQ(labelsOf(on), (QStringList{"Unpin", "Remove from favorites", "Narrow page", "Leave focus",
                                         "Unmark as meeting note", "Unarchive"}));

    const QList<ChoiceMenuItem> marked = notePageMenuItems(on);
    EXPECT_EQ(itemOf(marked, QStringLiteral("pin"))->iconColor, QStringLiteral("accent"));
    EXPECT_EQ(itemOf(marked, QStringLiteral("favorite"))->iconColor, QStringLiteral("celebration"));
    // A note that is not pinned leaves the icon colour unset rather than naming a default one.
    EXPECT_FALSE(itemOf(notePageMenuItems(off), QStringLiteral("pin"))->iconColor);
    EXPECT_TRUE(itemOf(marked, QStringLiteral("delete"))->destructive);
    EXPECT_TRUE(itemOf(marked, QStringLiteral("unarchive"))->muted);
    EXPECT_EQ(itemOf(marked, QStringLiteral("move"))->label, QStringLiteral("Move to…"));
    // Dividers are the one kind of row that may come without an icon.
    for (const ChoiceMenuItem &item : marked)
        EXPECT_TRUE(item.divider || !item.icon.isEmpty()) << item.value.toStdString();
}

// The smallest document with data on its page node: one paragraph under a page that carries the
// given keys. The document takes ownership of the page.
Document pageWith(Json data)
{
    auto page = std::make_unique<Node>(QStringLiteral("page"));
    page->updateData(data);
    page->appendChild(
        editor::makeTextNode(QStringLiteral("paragraph"), Delta().insert(QStringLiteral("Hi"))));
    return Document(std::move(page));
}

// The page as it would be written out. Checks on this text see which keys are really there, which
// the width read back cannot tell: a missing key and an unknown value both read as comfortable.
std::string storedPage(const editor::EditorState &state)
{
    return dumpJsonUtf8(editor::nodeToJson(state.document().root()));
}

TEST(NotePageMenuTest, OnlyWideIsWrittenOnThePageNode)
{
    editor::EditorState state(pageWith(Json::object()));
    EXPECT_EQ(notePageWidthOf(state.document()), NotePageWidth::comfortable);

    setNotePageWidth(state, NotePageWidth::wide);
    EXPECT_EQ(notePageWidthOf(state.document()), NotePageWidth::wide);
    EXPECT_NE(storedPage(state).find(R"("pageWidth":"wide")"), std::string::npos) << storedPage(state);

    setNotePageWidth(state, NotePageWidth::comfortable);
    EXPECT_EQ(notePageWidthOf(state.document()), NotePageWidth::comfortable);
    // Going back to comfortable has to take the key away, not write the other name under it. The
    // next check makes sure that the name is not left anywhere else on the page either.
    EXPECT_EQ(storedPage(state).find("pageWidth"), std::string::npos) << storedPage(state);
    EXPECT_EQ(storedPage(state).find("comfortable"), std::string::npos);

    // Only the exact text "wide" counts. Another case, a number or a list is read as comfortable
    // instead of failing, so odd stored data still opens.
    for (const Json &other : {Json("comfortable"), Json("WIDE"), Json(2), Json::array()}) {
        Json data = Json::object();
        data["pageWidth"] = other;
        EXPECT_EQ(notePageWidthOf(pageWith(data)), NotePageWidth::comfortable) << other.dump();
    }
}

TEST(NotePageMenuTest, TheColumnIsCentredAndTheOutlineNeedsItsRoom)
{
    struct Case {
        double pageWidth;
        double windowWidth;
        NotePageWidth width;
        bool focus;
        double padding;
        // Where the text starts, and the room right of the editor.
        double text;
        double right;
        bool outline;
    };
    // Where the column is centred, the room at the right is 56 less than the text's start: 256
    // gives 200, 255 gives 199. The wide row works out to a column of 740, since (1042 - 740) / 2
    // = 151. A page of 600 would centre the text at 35, which is less than the 80 that padding and
    // gutter need, so the 80 is used.
    const Case cases[] = {
        // (W - 530) / 2 = 256, and the 200 right of the editor's box hold the outline.
        {1042, 1280, NotePageWidth::comfortable, false, 24, 256, 200, true},
        {1040, 1280, NotePageWidth::comfortable, false, 24, 255, 199, false},
        // The wide column on the same page leaves no room for it.
        {1042, 1280, NotePageWidth::wide, false, 24, 151, 95, false},
        {1200, 1280, NotePageWidth::comfortable, true, 24, 335, 279, false},
        // Without room to centre it: the padding and the block handles' gutter at the left, the
        // padding at the right.
        {480, 480, NotePageWidth::comfortable, false, 16, 72, 16, false},
        {700, 700, NotePageWidth::wide, false, 24, 80, 24, false},
        {600, 1280, NotePageWidth::comfortable, false, 24, 80, 24, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pageWidth);
        const NotePageColumn column = notePageColumn(c.pageWidth, c.windowWidth, c.width, c.focus);
        EXPECT_EQ(column.padding, c.padding);
        // Only the sum is held to a number, so how the start of the text is shared between side
        // and gutter stays open. The header must begin at the same place as the text.
        EXPECT_EQ(column.sides.left + column.sides.gutter, c.text);
        EXPECT_EQ(column.sides.header, c.text);
        EXPECT_EQ(column.sides.right, c.right);
        // Room alone does not decide this: in focus the outline stays hidden although 279 are
        // free, more than the 200 that are enough otherwise.
        EXPECT_EQ(column.outlineShown, c.outline);
    }
}

TEST(NotePageMenuTest, TheOutlineListsTheHeadingsAndFollowsTheReader)
{
    auto page = std::make_unique<Node>(QStringLiteral("page"));
    const auto heading = [](int level, const QString &text) {
        Json data = Json::object();
        data["level"] = level;
        return editor::makeTextNode(QStringLiteral("heading"), Delta().insert(text), data);
    };
    page->appendChild(heading(1, QStringLiteral("Plan")));
    page->appendChild(
        editor::makeTextNode(QStringLiteral("paragraph"), Delta().insert(QStringLiteral("text"))));
    // A heading without text still gets its entry, listed as "Untitled", while the paragraph
    // before it gets none. That is why four children give three entries.
    page->appendChild(heading(2, QString()));
    page->appendChild(heading(4, QStringLiteral("Details")));
    const std::vector<NoteOutlineEntry> entries = noteOutlineEntries(Document(std::move(page)));
    ASSERT_EQ(entries.size(), 3u);
    QStringList texts;
    QList<int> indents;
    for (const NoteOutlineEntry &entry : entries) {
        texts << entry.text;
        indents << entry.indent;
    }
    EXPECT_EQ(texts, (QStringList{"Plan", "Untitled", "Details"}));
    // Levels 1 and 2 are 12 apart, but level 4 stands at 32 and not at the 44 that the same step
    // would give, so deep headings do not keep moving right.
    EXPECT_EQ(indents, (QList<int>{8, 20, 32}));

    // Headings at rows 0, 2 and 5.
    const std::vector<int> rows{0, 2, 5};
    // The answer is an index into the rows, not a row: the last heading at or above the reader's
    // row. Row 4 lies between the headings at 2 and 5, so the entry is 1. With no headings there
    // is nothing to mark, and the answer is -1.
    EXPECT_EQ(activeOutlineEntry(rows, 0), 0);
    EXPECT_EQ(activeOutlineEntry(rows, 1), 0);
    EXPECT_EQ(activeOutlineEntry(rows, 4), 1);
    EXPECT_EQ(activeOutlineEntry(rows, 9), 2);
    EXPECT_EQ(activeOutlineEntry({3, 6}, 1), 0) << "above the first heading: the first";
    EXPECT_EQ(activeOutlineEntry({}, 4), -1);
}

} // namespace
} // namespace quellory
