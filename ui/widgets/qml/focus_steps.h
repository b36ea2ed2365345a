#pragma once

// The keys of keyboard focus that the app's own controls share: Enter, keypad Enter and Space
// press a focused control, and a text editor that would type a tab passes Tab on instead.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqml.h>

namespace quellory {

class FocusSteps : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Tab or Shift+Tab (Backtab) without other modifiers moves the focus on from `from`, as it does
    // from any other control, but never out of an item around it whose `keepsTabInside` is true (an
    // open overlay); true when the key was taken.
    Q_INVOKABLE static bool passTab(QQuickItem *from, int key, int modifiers);

    // Enter, keypad Enter or Space without other modifiers: the keys that press a focused control.
    Q_INVOKABLE static bool presses(int key, int modifiers);

    // Up or Down without other modifiers on a list row: the keys go to the row below or above (the
    // next item of the focus chain named like `from`, "taskRow_…", lower or higher on the screen).
    // True for those keys even on the first or last row, so the list around never takes the focus;
    // false for a row not named that way.
    Q_INVOKABLE static bool stepToRow(QQuickItem *from, int key, int modifiers);

    // Moves the focus from `from` to the next (or previous) control of the focus chain that lies
    // inside `holder` (anywhere when `holder` is none); false when there is none but `from`.
    static bool moveWithin(QQuickItem *from, QQuickItem *holder, bool forward);
};

// Keeps Tab and Shift+Tab inside `holder` (an open overlay) while the focus is there: the keys are
// taken before any control sees them, so the focus goes round the holder's own controls and never
// to the page behind; only a control that accepts the key's shortcut override keeps it (an open
// list that chooses with Tab). Set no holder to let go.
class TabKeeper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *holder READ holder WRITE setHolder NOTIFY holderChanged)

public:
    using QObject::QObject;

    QQuickItem *holder() const { return m_holder; }
    void setHolder(QQuickItem *holder);

signals:
    void holderChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow();

    QPointer<QQuickItem> m_holder;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowConnection;
};

// Keeps the Tab order of `container`'s children (a list view's contentItem) the order they are laid
// out in, top to bottom and then left to right, so a row made after the list was first drawn is
// tabbed where it shows rather than after the rows made before it.
class TabOrderByLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *container READ container WRITE setContainer NOTIFY containerChanged)

public:
    explicit TabOrderByLayout(QObject *parent = nullptr);

    QQuickItem *container() const { return m_container; }
    void setContainer(QQuickItem *container);

signals:
    void containerChanged();

private:
    void watchChildren();
    void restack();

    QPointer<QQuickItem> m_container;
    QTimer m_later;
};

} // namespace quellory
