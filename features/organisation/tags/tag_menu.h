#pragma once

// The sidebar tag row's menu ("Manage tags", "Delete") and the deletion with Undo that the tag menus
// share.

#include "core/model/organisation.h"
#include "platform/providers/providers.h"
#include "ui/surfaces/surfaces.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QRectF>

#include <functional>
#include <optional>

namespace quellory {

inline constexpr auto kTagMenuEdit = "edit";
inline constexpr auto kTagMenuManage = "manage";
inline constexpr auto kTagMenuDelete = "delete";

// What the menu asks of the window.
struct TagMenuSeams {
    std::function<QCoro::Task<std::optional<QString>>(QRectF anchor, QList<ChoiceMenuItem> entries)> showMenu;
    std::function<void(const QString &route)> go;
    // The row is still shown.
    std::function<bool()> mounted;
    std::function<void()> haptic;
    // The tag editor for the tag; the menu waits until it closes. Without one there is no "Rename…".
    std::function<QCoro::Task<>(Tag tag)> openEditor;
};

// "Rename…" (value "edit", when the editor can open), "Manage tags" (value "manage"), then "Delete"
// (value "delete", destructive).
QList<ChoiceMenuItem> tagRowMenuEntries(bool renames);
// "Deleted " and the name between double quotes.
QString deletedTagMessage(const QString &name);

// Deletes the tag (it leaves the list and the items at once) and offers Undo for 6 s, which restores
// it. A failure shows its toast while `mounted` holds and answers false.
QCoro::Task<bool> deleteTagWithUndo(ProviderContainer *container, std::function<bool()> mounted, Tag tag);

// Opens the menu of the listed tag at `anchor`; nothing when the tag is not listed, nothing was
// chosen, or the row went away (or the tag was deleted elsewhere) while the menu was open.
QCoro::Task<> showTagRowMenu(ProviderContainer *container, TagMenuSeams seams, QString tagId, QRectF anchor);

} // namespace quellory
