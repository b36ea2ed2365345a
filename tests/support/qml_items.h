#pragma once

// Finding the items of a QML scene in tests.

#include <QQuickItem>
#include <QString>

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

} // namespace quellory::testing
