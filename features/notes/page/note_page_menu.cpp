/*
 * Decides what the page's menu offers, how wide the page is and where its outline fits. The width
 * choice lives in the document's root node, so it is read from and written to the document like
 * other content. The remaining functions work from their arguments alone and keep no state, so the
 * page can ask them again whenever a measure or the document changes.
 */
#include "features/notes/page/note_page_menu.h"

#include "platform/editor/editor_state.h"
#include "platform/editor/node.h"
#include "platform/editor/view/block_editor_view.h"
#include "platform/editor/view/heading_collapse.h"

#include <QVariantMap>

#include <algorithm>

namespace quellory {

namespace {

const QString kPageWidthKey = QStringLiteral("pageWidth");

// The glyph of the Material Icons font.
QString glyph(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

ChoiceMenuItem row(const QString &value, const QString &label, char32_t icon)
{
    ChoiceMenuItem item;
    item.value = value;
    item.label = label;
    item.icon = glyph(icon);
    return item;
}

// Gives the icon a theme colour name while the row's state is on; off, the icon keeps the menu's
// own colour.
ChoiceMenuItem coloured(ChoiceMenuItem item, bool on, const char *colour)
{
    if (on)
        item.iconColor = QString::fromLatin1(colour);
    return item;
}

} // namespace

// Root data that is no object, a missing key and a value of another type all count as comfortable:
// {"pageWidth": 5} does, because the type is tested before the text is read.
NotePageWidth notePageWidthOf(const editor::Document &document)
{
    const Json &data = document.root().data();
    const auto found = data.is_object() ? data.find(kPageWidthKey.toStdString()) : data.end();
    return found != data.end() && found->is_string() && found->get<std::string>() == "wide"
               ? NotePageWidth::wide
               : NotePageWidth::comfortable;
}

void setNotePageWidth(editor::EditorState &state, NotePageWidth width)
{
    editor::Transaction transaction = state.transaction();
    Json change = Json::object();
    // The null value is what takes the key out again for a comfortable page.
    change[kPageWidthKey.toStdString()] = width == NotePageWidth::wide ? Json("wide") : Json();
    // An empty path names the root node.
    transaction.updateNodeData(editor::NodePath{}, change);
    // The width is changed from the menu, and the caret stays where the reader left it.
    transaction.options.keepSelection = true;
    state.apply(transaction);
}

// Each row's value is the action id NotePageModel::runMenuAction() branches on. Labels name what
// choosing the row will do, not the present state: a pinned note offers "Unpin".
QList<ChoiceMenuItem> notePageMenuItems(const NotePageMenuInputs &in)
{
    const Note &note = in.note;
    QList<ChoiceMenuItem> items{row(QStringLiteral("find"), QStringLiteral("Find in note"), 0xE880)};
    if (in.narrowTopBar) {
        items << coloured(row(QStringLiteral("pin"),
                              note.isPinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"), 0xF10D),
                          note.isPinned, "accent")
              << coloured(row(QStringLiteral("favorite"),
                              in.favorite ? QStringLiteral("Remove from favorites")
                                          : QStringLiteral("Add to favorites"),
                              in.favorite ? 0xE838 : 0xE83A),
                          in.favorite, "celebration")
              << row(QStringLiteral("graph"), QStringLiteral("View connections"), 0xE9F4);
    }
    // Strictly above the limit: a window exactly 530 wide gets no such row.
    if (in.windowWidth > kNotePageWidthChoiceAbove) {
        const bool wide = in.pageWidth == NotePageWidth::wide;
        items << row(QStringLiteral("page_width"),
                     wide ? QStringLiteral("Narrow page") : QStringLiteral("Wide page"),
                     wide ? 0xF1CF : 0xF1CE);
    }
    items << row(QStringLiteral("focus"),
                 in.focusMode ? QStringLiteral("Leave focus") : QStringLiteral("Focus"), 0xE3B4);
    // Daily notes and scratch pads cannot be marked as meetings, so they lack the row.
    if (!note.isDailyNote && !note.isScratchPad)
        items << coloured(row(QStringLiteral("meeting"),
                              note.isMeetingNote ? QStringLiteral("Unmark as meeting note")
                                                 : QStringLiteral("Mark as meeting note"),
                              0xF233),
                          note.isMeetingNote, "accent");
    items << row(QStringLiteral("version_history"), QStringLiteral("Version history"), 0xE889)
          << row(QStringLiteral("copy"), QStringLiteral("Copy note"), 0xE14D)
          << row(QStringLiteral("export_markdown"), QStringLiteral("Export as Markdown"), 0xE873)
          << row(QStringLiteral("export_pdf"), QStringLiteral("Export as PDF"), 0xE415)
          << row(QStringLiteral("export_share"), QStringLiteral("Share"), 0xE80D)
          << row(QStringLiteral("attachments"), QStringLiteral("Attachments"), 0xE226)
          << row(QStringLiteral("move"), QStringLiteral("Move to…"), 0xE675) << choiceMenuDivider();
    // One of the two is offered, by whether the note has an archive date.
    ChoiceMenuItem archive = note.archivedAt
                                 ? row(QStringLiteral("unarchive"), QStringLiteral("Unarchive"), 0xE169)
                                 : row(QStringLiteral("archive"), QStringLiteral("Archive"), 0xE149);
    archive.muted = true;
    ChoiceMenuItem remove = row(QStringLiteral("delete"), QStringLiteral("Delete"), 0xE872);
    remove.destructive = true;
    items << archive << remove;
    return items;
}

// Padding follows the window's width: 16 below 600, otherwise 24. The outline needs at least 200
// to the right of the editor's box, so 200 shows it and 199 does not; focus mode hides it at any
// width.
NotePageColumn notePageColumn(double pageWidth, double windowWidth, NotePageWidth width, bool focusMode)
{
    constexpr double outlineWidth = 200;
    NotePageColumn column;
    column.padding = windowWidth < kNoteTopBarWideFrom ? 16 : 24;
    column.sides = editorSidePadding(EditorMode::full, pageWidth, QMarginsF(column.padding, 0, column.padding, 0),
                                     width, true);
    column.outlineShown = !focusMode && column.sides.right >= outlineWidth;
    return column;
}

std::vector<NoteOutlineEntry> noteOutlineEntries(const editor::Document &document)
{
    std::vector<NoteOutlineEntry> entries;
    for (const DocumentHeading &heading : documentHeadings(document)) {
        // Added to the base of 8, level 1 is indented 8, level 2 20, and anything deeper 32.
        const int extra = heading.level <= 1 ? 0 : heading.level == 2 ? 12 : 24;
        const QString text = heading.text.trimmed();
        entries.push_back({BlockEditorView::keyOf(*heading.block),
                           text.isEmpty() ? QStringLiteral("Untitled") : text, 8 + extra});
    }
    return entries;
}

// Scans to the end instead of stopping at the first heading below the anchor, because hidden
// headings have row -1 and must be stepped over. Rows {0, 6, -1, 14} with anchor 10 give 1; an
// anchor above all of them gives 0.
int activeOutlineEntry(const std::vector<int> &headingRows, int anchorRow)
{
    if (headingRows.empty())
        return -1;
    int active = 0;
    for (int i = 0; i < int(headingRows.size()); ++i)
        if (headingRows[size_t(i)] >= 0 && headingRows[size_t(i)] <= anchorRow)
            active = i;
    return active;
}

} // namespace quellory
