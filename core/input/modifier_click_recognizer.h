#pragma once

// Multi-select by click: a row's tap that counts only while Ctrl, Meta or Shift is held (or, while
// the list is selecting, any primary tap). Presses it refuses stay with the row's other gestures and
// the items beneath. In QML it is the `ModifierClickRecognizer` of Quellory.Ui.Controls, reporting
// its taps through `clicked`.

#include "core/input/selection_modifiers.h"

#include <QQuickItem>

#include <functional>

class QMouseEvent;

namespace quellory {

class ModifierClickRecognizer : public QQuickItem {
    Q_OBJECT
    // The list is in selection mode: a primary press counts without a modifier too.
    Q_PROPERTY(bool selecting READ selecting WRITE setSelecting NOTIFY selectingChanged)
public:
    using ClickHandler = std::function<void(const SelectionModifierSet &modifiers)>;
    using KeyboardState = std::function<Qt::KeyboardModifiers()>;
    using FocusQuery = std::function<bool()>;

    explicit ModifierClickRecognizer(QQuickItem *parent = nullptr);

    // Called for a tap (press and release inside the item) with the modifiers held at its press.
    void setClickHandler(ClickHandler handler);
    // Where the held modifiers come from: QGuiApplication's keyboard state unless replaced.
    void setKeyboardState(KeyboardState state);
    // Whether a text input has keyboard focus: textInputHasFocus(window()) unless replaced.
    void setTextInputFocus(FocusQuery query);

    bool selecting() const { return m_selecting; }
    void setSelecting(bool selecting);

    // Accepts a press only when its buttons are exactly the primary button and, unless selecting,
    // no text input has focus and a selection modifier is held; then stores the held set and
    // answers whether a tap can start here at all (enabled, with a click handler or a connection to
    // `clicked`). A refused press leaves the set unchanged.
    bool acceptsPress(const QMouseEvent &event);
    const SelectionModifierSet &pressModifiers() const { return m_pressModifiers; }

signals:
    void selectingChanged();
    // A tap, with the selection modifiers held at its press as Qt keyboard modifiers.
    void clicked(int modifiers);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    bool tapCanStart() const;
    static int qtModifiers(const SelectionModifierSet &held);

    ClickHandler m_clickHandler;
    KeyboardState m_keyboardState;
    FocusQuery m_textInputFocus;
    SelectionModifierSet m_pressModifiers;
    QPointF m_pressPosition;
    bool m_tapping = false;
    bool m_selecting = false;
};

} // namespace quellory
