/*
 * Builds the shortcut list as plain data in two stages. shortcutSheetSections() calls one builder
 * per section and fixes the display order, then shortcutSheetModel() turns the result into nested
 * variant lists and maps for QML. Nothing here binds or handles a key: apart from the system-wide
 * rows the caps are written out by hand, so they have to be kept in step with the real bindings.
 * No state is kept between calls, so changed inputs show only after both stages run again.
 */
#include "app/palette/shortcuts_sheet.h"

#include <QVariantMap>

namespace quellory {

namespace {

QString ctrl()
{
    return QStringLiteral("Ctrl");
}

QString shift()
{
    return QStringLiteral("Shift");
}

// The label is read as UTF-8, so it may hold characters outside ASCII. A row counts as available
// unless the caller passes false.
ShortcutSheetRow row(const char *label, QStringList caps, bool available = true)
{
    return {QString::fromUtf8(label), std::move(caps), available};
}

ShortcutSheetSection navigation()
{
    // The digit comes from the position in this array: "Go to Today" is first and gets Ctrl and 1,
    // "Go to Habits" is ninth and gets Ctrl and 9. Reordering the labels renumbers the keys shown,
    // and a tenth label would get a single cap reading 10.
    static const char *const labels[] = {"Go to Today",  "Go to Inbox",    "Go to Next 7 Days",
                                         "Go to Someday", "Go to Notes",    "Go to People",
                                         "Go to Calendar", "Go to Goals",   "Go to Habits"};
    ShortcutSheetSection section{QStringLiteral("Navigation"), {}};
    int digit = 1;
    for (const char *label : labels)
        section.rows.append(row(label, {ctrl(), QString::number(digit++)}));
    return section;
}

ShortcutSheetSection actions(const ShortcutSheetInputs &inputs)
{
    // Two rows take their availability from the inputs, createNote and detailPanel; find in page
    // is fixed as unavailable and the others keep the default.
    return {QStringLiteral("Actions"),
            {row("Quick Find (search & commands)", {ctrl(), QStringLiteral("K")}),
             row("Quick Find (alt)", {ctrl(), QStringLiteral("/")}),
             row("Create Task", {ctrl(), QStringLiteral("N")}),
             row("Create Note", {ctrl(), shift(), QStringLiteral("N")}, inputs.createNote),
             row("Quick Add", {QStringLiteral("Q")}),
             row("Find in page (Projects, Areas, Graph)", {ctrl(), QStringLiteral("F")}, false),
             row("Toggle Sidebar", {ctrl(), QStringLiteral("B")}),
             row("Toggle Detail Panel", {ctrl(), QStringLiteral("\\")}, inputs.detailPanel),
             row("Toggle AI Panel", {ctrl(), QStringLiteral("J")}),
             row("Toggle Dark Mode", {ctrl(), shift(), QStringLiteral("D")}),
             row("Undo the last action", {ctrl(), QStringLiteral("Z")})}};
}

ShortcutSheetSection general()
{
    // Caps in one row may be alternatives, as Enter and Space are, or keys pressed together, as
    // Ctrl and the comma are. The list carries no mark for the difference, so the label has to
    // make it clear.
    return {QStringLiteral("General"),
            {row("Settings", {ctrl(), QStringLiteral(",")}),
             row("Keyboard shortcuts", {QStringLiteral("?")}),
             row("Close dialogs and panels", {QStringLiteral("Esc")}),
             row("List rows: open / complete", {QStringLiteral("Enter"), QStringLiteral("Space")}),
             row("List rows: delete", {QStringLiteral("Delete")}, false),
             row("List rows: move up / down", {QStringLiteral("Alt"), QStringLiteral("↑"), QStringLiteral("↓")}),
             row("Scroll a page", {QStringLiteral("PageUp"), QStringLiteral("PageDown")}),
             row("Jump to top / bottom", {QStringLiteral("Home"), QStringLiteral("End")})}};
}

// The keys of the block editor (a note, the daily note, the scratch pad, a task's description).
ShortcutSheetSection editor()
{
    const QString alt = QStringLiteral("Alt");
    const QString enter = QStringLiteral("Enter");
    const QString backspace = QStringLiteral("Backspace");
    return {QStringLiteral("Editor"),
            {row("Bold / italic / underline", {ctrl(), QStringLiteral("B"), QStringLiteral("I"), QStringLiteral("U")}),
             row("Focus the formatting bar", {alt, QStringLiteral("F10")}),
             row("Open the context menu", {shift(), QStringLiteral("F10")}),
             row("Open the context menu (alt)", {QStringLiteral("Menu")}),
             row("Copy the selected content", {ctrl(), QStringLiteral("C")}),
             row("Cut the selected content", {ctrl(), QStringLiteral("X")}),
             row("Paste content", {ctrl(), QStringLiteral("V")}),
             row("Select all", {ctrl(), QStringLiteral("A")}),
             row("Undo", {ctrl(), QStringLiteral("Z")}),
             row("Redo", {ctrl(), shift(), QStringLiteral("Z")}),
             row("Convert to link", {ctrl(), QStringLiteral("K")}),
             row("Open link", {alt, enter}),
             row("Open links", {alt, shift(), enter}),
             row("Make the to-do a task", {ctrl(), shift(), enter}),
             row("Find in this note", {ctrl(), QStringLiteral("F")}),
             row("Find and replace in this note", {ctrl(), QStringLiteral("H")}),
             row("Select across blocks", {shift(), QStringLiteral("↑"), QStringLiteral("↓")}),
             row("Move up to the title", {QStringLiteral("↑")}),
             row("Move back to the title", {backspace}),
             row("Delete a mention pill as a single unit", {backspace})}};
}

// The calendar's own keys; there is no calendar screen in this window yet.
ShortcutSheetSection calendar()
{
    return {QStringLiteral("Calendar"),
            {row("Previous day, week, month or year", {QStringLiteral("←")}, false),
             row("Next day, week, month or year", {QStringLiteral("→")}, false),
             row("Go to today", {QStringLiteral("T")}, false),
             row("Day view", {QStringLiteral("D")}, false),
             row("Multi-day view", {QStringLiteral("W")}, false),
             row("Month view", {QStringLiteral("M")}, false),
             row("Year view", {QStringLiteral("Y")}, false)}};
}

ShortcutSheetSection systemWide(const ShortcutSheetInputs &inputs)
{
    // Availability follows from the caps: when createTaskCaps is empty, its row stays in the list
    // but has no caps and is unavailable.
    return {QStringLiteral("Anywhere (system-wide)"),
            {row("Open Scratch Pad", inputs.scratchPadCaps, !inputs.scratchPadCaps.isEmpty()),
             row("Create Task", inputs.createTaskCaps, !inputs.createTaskCaps.isEmpty())}};
}

} // namespace

QList<ShortcutSheetSection> shortcutSheetSections(const ShortcutSheetInputs &inputs)
{
    return {navigation(), actions(inputs), general(), editor(), calendar(), systemWide(inputs)};
}

QVariantList shortcutSheetModel(const QList<ShortcutSheetSection> &sections)
{
    QVariantList out;
    for (const ShortcutSheetSection &section : sections) {
        QVariantList rows;
        // QML finds these values by key name at run time, so renaming a key here is not caught by
        // the C++ compiler.
        for (const ShortcutSheetRow &entry : section.rows)
            rows.append(QVariantMap{{QStringLiteral("label"), entry.label},
                                    {QStringLiteral("caps"), entry.caps},
                                    {QStringLiteral("available"), entry.available}});
        out.append(QVariantMap{{QStringLiteral("title"), section.title}, {QStringLiteral("rows"), rows}});
    }
    return out;
}

} // namespace quellory
