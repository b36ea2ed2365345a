#pragma once

// Tells when a press lands in the window outside `item` while `active`: the inline fields fold or
// save on it, since a press on a part of the window that takes no focus leaves the focus where it
// was.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>

namespace quellory {

class OutsideClickWatcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    using QObject::QObject;
    ~OutsideClickWatcher() override;

    QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);
    bool active() const { return m_active; }
    void setActive(bool active);

signals:
    void itemChanged();
    void activeChanged();
    void clickedOutside();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rewatch();

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowConnection;
    bool m_active = false;
};

} // namespace quellory
