#pragma once

// The QML side of a focusable list row's focus hand-off: just before Space or Delete may take the
// row away, `prepare` finds the node to hand the focus to; if the row then leaves the window while
// focused, that node takes the focus. A focus loss that leaves the row on screen (the user moved
// elsewhere) forgets the successor. A row the keys leave forgets which of its controls had them, so
// every pass of Tab stops on the row first.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

namespace quellory {

class FocusHandoff : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *row READ row WRITE setRow NOTIFY rowChanged)
    Q_PROPERTY(QQuickItem *successor READ successor NOTIFY successorChanged)

public:
    using QObject::QObject;

    QQuickItem *row() const { return m_row; }
    void setRow(QQuickItem *row);
    QQuickItem *successor() const { return m_successor; }

    // Works out and keeps the successor; false when there is none.
    Q_INVOKABLE bool prepare();

    // Items marked with a true `focusableListRow` property are rows.
    static bool isListRow(const QQuickItem *item);
    // The traversable items of the row's nearest focus scope, in tree order.
    static QList<QQuickItem *> scopeNodes(QQuickItem *row);
    static QQuickItem *successorOf(QQuickItem *row);

signals:
    void rowChanged();
    void successorChanged();

private:
    void rowFocusChanged(bool hasFocus);
    void setSuccessor(QQuickItem *item);

    QPointer<QQuickItem> m_row;
    QPointer<QQuickItem> m_successor;
    QMetaObject::Connection m_focusConnection;
};

} // namespace quellory
