/*
 * Follows a click from press to release. acceptsPress decides whether a press counts and stores
 * the modifiers held at that moment, and m_tapping carries the decision on to the later events.
 * Moving too far or losing the grab clears it; a release inside the item with it still set reports
 * the click.
 */
#include "core/input/modifier_click_recognizer.h"

#include <QGuiApplication>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QStyleHints>

namespace quellory {

ModifierClickRecognizer::ModifierClickRecognizer(QQuickItem *parent) : QQuickItem(parent)
{
    // Every button reaches acceptsPress, so that other presses are refused by rule and passed on.
    setAcceptedMouseButtons(Qt::AllButtons);
}

void ModifierClickRecognizer::setClickHandler(ClickHandler handler)
{
    m_clickHandler = std::move(handler);
}

void ModifierClickRecognizer::setKeyboardState(KeyboardState state)
{
    m_keyboardState = std::move(state);
}

void ModifierClickRecognizer::setTextInputFocus(FocusQuery query)
{
    m_textInputFocus = std::move(query);
}

void ModifierClickRecognizer::setSelecting(bool selecting)
{
    if (selecting == m_selecting)
        return;
    m_selecting = selecting;
    emit selectingChanged();
}

bool ModifierClickRecognizer::acceptsPress(const QMouseEvent &event)
{
    // Compares the whole button set, so the primary button pressed together with another is
    // refused.
    if (event.buttons() != Qt::LeftButton)
        return false;
    // Read in selection mode too, because the set is reported with the click. It may be empty
    // there, and clicked then carries 0.
    SelectionModifierSet held =
        m_keyboardState ? selectionModifiersFrom(m_keyboardState()) : heldSelectionModifiers();
    if (!m_selecting) {
        if (m_textInputFocus ? m_textInputFocus() : textInputHasFocus(window()))
            return false;
        if (held.empty())
            return false;
    }
    m_pressModifiers = std::move(held);
    return tapCanStart();
}

bool ModifierClickRecognizer::tapCanStart() const
{
    return isEnabled() &&
           (m_clickHandler || isSignalConnected(QMetaMethod::fromSignal(&ModifierClickRecognizer::clicked)));
}

int ModifierClickRecognizer::qtModifiers(const SelectionModifierSet &held)
{
    Qt::KeyboardModifiers modifiers;
    if (held.contains(SelectionModifier::control))
        modifiers |= Qt::ControlModifier;
    if (held.contains(SelectionModifier::meta))
        modifiers |= Qt::MetaModifier;
    if (held.contains(SelectionModifier::shift))
        modifiers |= Qt::ShiftModifier;
    return modifiers.toInt();
}

void ModifierClickRecognizer::mousePressEvent(QMouseEvent *event)
{
    // A second button pressed during a tap also arrives here, is refused and so ends the tap.
    m_tapping = acceptsPress(*event);
    if (!m_tapping) {
        event->ignore();
        return;
    }
    m_pressPosition = event->position();
    event->accept();
}

void ModifierClickRecognizer::mouseMoveEvent(QMouseEvent *event)
{
    // Moving further than a drag would need ends the tap.
    const QPointF moved = event->position() - m_pressPosition;
    // Adds the horizontal and vertical distance: with a limit of 10, moving 6 across and 5 down
    // makes 11 and ends the tap. Moving back does not revive it.
    if (m_tapping && moved.manhattanLength() > QGuiApplication::styleHints()->startDragDistance())
        m_tapping = false;
}

void ModifierClickRecognizer::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_tapping && contains(event->position());
    m_tapping = false;
    if (!tapped)
        return;
    // Handler and signal both report the tap, handler first. They use the set from the press, so
    // letting go of Ctrl before the button changes nothing.
    if (m_clickHandler)
        m_clickHandler(m_pressModifiers);
    emit clicked(qtModifiers(m_pressModifiers));
}

void ModifierClickRecognizer::mouseUngrabEvent()
{
    m_tapping = false;
}

} // namespace quellory
