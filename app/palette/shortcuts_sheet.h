#pragma once

// What the keyboard shortcuts sheet lists: the window's own keys, the screens' keys and the two
// system-wide shortcuts as the user chose them. Keys that nothing in this window answers yet are
// listed as unavailable (the sheet dims them).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace quellory {

struct ShortcutSheetRow {
    QString label;
    QStringList caps; // shown in order, side by side
    bool available = true;
};

struct ShortcutSheetSection {
    QString title;
    QList<ShortcutSheetRow> rows;
};

// What the window decides: the caps of the chosen global shortcuts (empty where the window has
// none) and which of its own actions exist.
struct ShortcutSheetInputs {
    QStringList scratchPadCaps;
    QStringList createTaskCaps;
    bool createNote = false;
    bool detailPanel = false;
};

QList<ShortcutSheetSection> shortcutSheetSections(const ShortcutSheetInputs &inputs);
// The sections as QML reads them: {title, rows: [{label, caps, available}]}.
QVariantList shortcutSheetModel(const QList<ShortcutSheetSection> &sections);

} // namespace quellory
