#pragma once

// LastSizeKeeper: an item at the top-left of its parent that takes its window's size, or while the
// window has none (minimised, not yet shown) the last size it had, clipped to it. Content anchored
// to it keeps its layout across a minimise and shows at once on restore.

#include "ui/layout/last_size.h"

#include <QMetaObject>
#include <QQuickItem>
#include <QtQml/qqml.h>

namespace quellory {

class LastSizeKeeperItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(LastSizeKeeper)
    // The size is a remembered one, not the window's.
    Q_PROPERTY(bool keeping READ keeping NOTIFY keepingChanged)

public:
    explicit LastSizeKeeperItem(QQuickItem *parent = nullptr);

    bool keeping() const { return m_size.keeping(); }

signals:
    void keepingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void follow(QQuickWindow *window);
    void takeWindowSize();

    LastSize m_size;
    QMetaObject::Connection m_width;
    QMetaObject::Connection m_height;
};

} // namespace quellory
