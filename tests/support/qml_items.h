#pragma once

// Finding the items of a QML scene in tests.

#include <QPointF>
#include <QQuickItem>
#include <QString>

#include <optional>
#include <vector>

namespace quellory::testing {

// The first item named `name` under `root` (itself included, depth first); none when there is none.
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (auto *child : root->childItems()) {
        if (auto *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Every item named `name` under `root` (itself included), depth first.
inline void findItems(QQuickItem *root, const QString &name, std::vector<QQuickItem *> &found)
{
    if (root->objectName() == name)
        found.push_back(root);
    for (auto *child : root->childItems())
        findItems(child, name, found);
}

// The same, among the items that are shown: a hidden item and everything under it are skipped.
inline QQuickItem *findShownItem(QQuickItem *root, const QString &name)
{
    if (!root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (auto *child : root->childItems()) {
        if (auto *found = findShownItem(child, name))
            return found;
    }
    return nullptr;
}

// Where a Text item's first line shows a link, in the item's coordinates; none without one.
inline std::optional<QPointF> firstLinkPoint(QQuickItem *text)
{
    const double y = text->height() / 4;
    for (double x = 1; x < text->width(); x += 2) {
        QString link;
        QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x), Q_ARG(qreal, y));
        if (!link.isEmpty())
            return QPointF(x + 4, y);
    }
    return std::nullopt;
}

} // namespace quellory::testing
