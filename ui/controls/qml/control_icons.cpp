/*
 * Passes QML calls on to the shared control rules and turns their results into values QML can
 * handle: an optional delay becomes an int, a row action becomes its name. Nothing is stored here,
 * so each answer follows from the arguments alone.
 */
#include "ui/controls/qml/control_icons.h"

#include "ui/controls/row_keys.h"
#include "ui/controls/small_controls.h"

namespace quellory {

QString ControlIcons::countText(int count) const
{
    return countBadgeText(count);
}

int ControlIcons::entranceDelay(int index) const
{
    const auto delay = staggeredEntranceDelay(index);
    // The -1 stands for an empty result, which keeps it distinct from a delay of 0.
    return delay ? static_cast<int>(delay->count()) : -1;
}

double ControlIcons::entranceOpacity(double t) const
{
    return staggeredEntranceOpacity(t);
}

double ControlIcons::entranceOffset(double t) const
{
    return staggeredEntranceOffset(t);
}

double ControlIcons::entranceSpring(double t) const
{
    return staggeredEntranceSpring(t);
}

QString ControlIcons::cardLabel(const QString &title, const QString &subtitle) const
{
    return navigationCardLabel(title, subtitle);
}

QString ControlIcons::semanticTooltip(const QString &label, const QString &tooltip) const
{
    return pressableSemanticTooltip(label, tooltip);
}

QString RowKeys::action(int key, int modifiers, bool hasToggle) const
{
    // QML hands over the modifiers as a plain int, hence the conversion back to flags. With no
    // default case, a compiler that checks enum switches can report a newly added action that has
    // no name here; the return after the switch covers values outside the enumerators.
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
    return QStringLiteral("none");
}

bool RowKeys::needsSuccessor(int key, int modifiers, bool hasToggle) const
{
    // Starts from the same key lookup as action(), so both must be given the same three arguments
    // for one key press.
    return rowKeyNeedsSuccessor(rowKeyAction(key, Qt::KeyboardModifiers(modifiers), hasToggle));
}

} // namespace quellory
