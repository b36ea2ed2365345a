#pragma once

// Which selection modifiers are held, from the keyboard state. On Linux `control` is Ctrl and `meta`
// the Super (Meta) key; Alt plays no part.

#include "core/types/enums.h"

#include <Qt>

#include <set>

class QQuickWindow;

namespace quellory {

// The modifiers of multi-select by click; the same enumeration the task lists print.
using SelectionModifier = ClickModifier;
using SelectionModifierSet = std::set<SelectionModifier>;

// The selection modifiers among `modifiers`.
SelectionModifierSet selectionModifiersFrom(Qt::KeyboardModifiers modifiers);
// The set held at the moment of the call (QGuiApplication::queryKeyboardModifiers()).
SelectionModifierSet heldSelectionModifiers();

// True when the item that holds the window's active focus, or one of its ancestors, takes text
// input (a text field, a text area or the block editor); false without a focused item.
bool textInputHasFocus(const QQuickWindow *window);

} // namespace quellory
