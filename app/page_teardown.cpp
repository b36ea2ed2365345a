#include "app/page_teardown.h"

#include "app/window_context.h"

#include <QQmlContext>
#include <QQuickItem>

#include <vector>

namespace quellory {

namespace {

void blockWithChildren(QObject *object)
{
    object->blockSignals(true);
    for (QObject *child : object->findChildren<QObject *>())
        child->blockSignals(true);
}

} // namespace

void quietenTakenDownPage(QQuickItem *page)
{
    std::vector<QQuickItem *> items{page};
    while (!items.empty()) {
        QQuickItem *item = items.back();
        items.pop_back();
        for (QObject *child : item->children()) {
            if (!qobject_cast<QQuickItem *>(child) && !qmlContext(child))
                blockWithChildren(child);
        }
        const QList<QQuickItem *> visualChildren = item->childItems();
        items.insert(items.end(), visualChildren.begin(), visualChildren.end());
    }
}

void WindowContext::pageTakenDown(QObject *page)
{
    if (auto *item = qobject_cast<QQuickItem *>(page))
        quietenTakenDownPage(item);
}

} // namespace quellory
