#pragma once

// What the note page's "More options" menu offers, the page width a note's document asks for, and
// how the page lays its editor column and outline out for a width.

#include "core/model/tasks_notes.h"
#include "features/editor/public/editor_page_layout.h"
#include "ui/surfaces/surfaces.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

namespace quellory {

namespace editor {
class Document;
class EditorState;
} // namespace editor

// Pages narrower than this keep pin, favourite and "View connections" in the menu.
inline constexpr double kNoteTopBarWideFrom = 600;
// Windows up to this width have no choice of page width.
inline constexpr double kNotePageWidthChoiceAbove = 530;

using NotePageWidth = EditorWidth;

// The width the document's page node asks for: "wide" under "pageWidth" is wide, anything else
// (or nothing) comfortable.
NotePageWidth notePageWidthOf(const editor::Document &document);
// One transaction on the page node: "pageWidth" becomes "wide", or goes for comfortable (which is
// never written).
void setNotePageWidth(editor::EditorState &state, NotePageWidth width);

// The page menu's popover is a little wider than other menus, for its longer entries.
inline constexpr double kNotePageMenuWidth = 260;

struct NotePageMenuInputs {
    Note note;
    // The page is narrower than kNoteTopBarWideFrom: its top bar has no room for pin and the rest.
    bool narrowTopBar = false;
    double windowWidth = 0;
    NotePageWidth pageWidth = NotePageWidth::comfortable;
    bool favorite = false;
    bool focusMode = false;
};

// The rows of the menu, in their order, with icons and colours; icon colours are theme colour
// names ("accent", "celebration") for the window to resolve.
QList<ChoiceMenuItem> notePageMenuItems(const NotePageMenuInputs &inputs);

// How the page places its editor column in a page `pageWidth` wide.
struct NotePageColumn {
    // The editor's own padding beside the text.
    double padding = 24;
    // The editor's box in the page (editorSidePadding of an editable full editor).
    EditorSidePadding sides;
    // Whether the outline fits in the room right of the editor's box.
    bool outlineShown = false;
};
NotePageColumn notePageColumn(double pageWidth, double windowWidth, NotePageWidth width, bool focusMode);

// One outline entry: the heading's block key, its text ("Untitled" when empty) and its indent.
struct NoteOutlineEntry {
    QString key;
    QString text;
    int indent = 8;
};
// The outline's entries for the document's headings.
std::vector<NoteOutlineEntry> noteOutlineEntries(const editor::Document &document);
// The entry of the heading the reader is at: the last heading at or above `anchorRow` (rows as the
// editor lists them), else the first; -1 without headings. `headingRows` are the headings' rows.
int activeOutlineEntry(const std::vector<int> &headingRows, int anchorRow);

} // namespace quellory
