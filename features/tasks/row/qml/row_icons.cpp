/*
 * Gives QML the row's key handling: both methods put the key through rowKeyAction, so the action's
 * name and the answer about a successor rest on the same mapping.
 */
#include "features/tasks/row/qml/row_icons.h"

#include "features/tasks/row/row_keys.h"

namespace quellory {

QString RowKeys::action(int key, int modifiers, bool hasToggle) const
{
    // The modifiers arrive from QML as a plain int and are turned back into Qt's flag type here.
    switch (rowKeyAction(key, Qt::KeyboardModifiers(modifiers), hasToggle)) {
    case RowKeyAction::none:
        return QStringLiteral("none");
    case RowKeyAction::moveUp:
        return QStringLiteral("moveUp");
    case RowKeyAction::moveDown:
        return QStringLiteral("moveDown");
    case RowKeyAction::activate:
        return QStringLiteral("activate");
    case RowKeyAction::toggle:
        return QStringLiteral("toggle");
    case RowKeyAction::remove:
        return QStringLiteral("remove");
    case RowKeyAction::rename:
        return QStringLiteral("rename");
    case RowKeyAction::contextMenu:
        return QStringLiteral("contextMenu");
    }
    // Reached only for a value outside the enumerators above; with no default case, a compiler can
    // warn when a new one is not handled.
    return QStringLiteral("none");
}

bool RowKeys::needsSuccessor(int key, int modifiers, bool hasToggle) const
{
    return rowKeyNeedsSuccessor(rowKeyAction(key, Qt::KeyboardModifiers(modifiers), hasToggle));
}

} // namespace quellory
