/*
 * Answers two questions about the keyboard: which selection modifiers are held, and whether a text
 * input has the focus.
 */
#include "core/input/selection_modifiers.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

namespace quellory {

// Other modifiers are dropped, so Ctrl with Alt gives just control.
SelectionModifierSet selectionModifiersFrom(Qt::KeyboardModifiers modifiers)
{
    SelectionModifierSet held;
    if (modifiers.testFlag(Qt::ControlModifier))
        held.insert(SelectionModifier::control);
    if (modifiers.testFlag(Qt::MetaModifier))
        held.insert(SelectionModifier::meta);
    if (modifiers.testFlag(Qt::ShiftModifier))
        held.insert(SelectionModifier::shift);
    return held;
}

SelectionModifierSet heldSelectionModifiers()
{
    // Asks the platform for the state right now; keyboardModifiers() would give the state as of
    // the last event received.
    return selectionModifiersFrom(QGuiApplication::queryKeyboardModifiers());
}

namespace {

bool takesTextInput(const QQuickItem *item)
{
    // Text fields and areas count even when read-only; other editors (the block editor) show up by
    // accepting input-method events.
    return item->flags().testFlag(QQuickItem::ItemAcceptsInputMethod) || item->inherits("QQuickTextInput") ||
           item->inherits("QQuickTextEdit");
}

} // namespace

bool textInputHasFocus(const QQuickWindow *window)
{
    if (!window)
        return false;
    // Climbs through the parents, since the focus may sit on a child inside an editor. Without a
    // focused item the loop does not run.
    for (const QQuickItem *item = window->activeFocusItem(); item; item = item->parentItem()) {
        if (takesTextInput(item))
            return true;
    }
    return false;
}

} // namespace quellory
