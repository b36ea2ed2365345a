#include "app/page_teardown.h"

#include "platform/json/json_simd_reader.h"

#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QThreadPool>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quellory {

namespace {

void blockWithChildren(QObject *object)
{
    object->blockSignals(true);
    for (QObject *child : object->findChildren<QObject *>())
        child->blockSignals(true);
}

// An animation of its own (a skeleton's shimmer, a sequence on a property) or a timer: each of its
// ticks runs the page's bindings or scripts by itself. An animation inside a group, a behaviour or
// a transition runs as its owner says and is not stopped on its own. One that waits stops too: the
// stop is written as QML writes it, which takes a `running` binding away with it, so nothing the
// page's quietened models do not own (a skeleton's model, revealed once its delay is up) starts it
// again.
void stopIfRunningByItself(QObject *object)
{
    const auto ownedByAnother = [](const QObject *animation) {
        const QObject *owner = animation->parent();
        return owner && (owner->inherits("QQuickAnimationGroup") || owner->inherits("QQuickBehavior") ||
                         owner->inherits("QQuickTransition"));
    };
    const bool runsByItself = object->inherits("QQmlTimer") ||
                              (object->inherits("QQuickAbstractAnimation") && !ownedByAnother(object));
    if (runsByItself)
        QQmlProperty::write(object, QStringLiteral("running"), false);
}

// Every animation and timer of `item` and the items under it, the delegates of its lists included.
void stopWhatRunsUnder(QQuickItem *item)
{
    for (QObject *child : item->children()) {
        if (qobject_cast<QQuickItem *>(child))
            continue; // reached as a child item
        stopIfRunningByItself(child);
        for (QObject *inner : child->findChildren<QObject *>())
            stopIfRunningByItself(inner);
    }
    for (QQuickItem *childItem : item->childItems())
        stopWhatRunsUnder(childItem);
}

} // namespace

void quietenTakenDownPage(QQuickItem *row)
{
    // The router row's item holds the page its view made, and the models are made for that page;
    // Qt's own objects inside the items (a list's delegate model, a flick's timeline) keep
    // working until the items go.
    QList<QQuickItem *> shown = row->childItems();
    // A side panel's content makes its models as children of the panel's own item.
    shown.prepend(row);
    // A feature module's page sits inside a loader: its models are made for the loaded page.
    for (QQuickItem *item : row->childItems()) {
        if (auto *loaded = item->property("item").value<QQuickItem *>())
            shown.append(loaded);
    }
    for (QQuickItem *item : shown) {
        for (QObject *child : item->children()) {
            if (!qobject_cast<QQuickItem *>(child) && !qmlContext(child))
                blockWithChildren(child);
        }
    }
    // The page's own animations and timers stop too: one that ticked on in that gap re-ran the
    // page's bindings just the same.
    stopWhatRunsUnder(row);
}

namespace {

// The allocator keeps to two heaps for the whole process. By default it gives each thread that
// meets a busy heap one of its own, up to eight per core: the cache decodes on many workers at once,
// and what they free stays spread over their heaps in pieces too small to hand back (about a tenth
// of the process's memory over a large account). Two heaps keep the decodes from waiting on each
// other and the free memory in fewer places. The allocator fixes its limit the first time a thread
// asks for a heap of its own, so the setting comes before main, before any thread does; where the
// allocator has no such setting, nothing is done.
bool keepAllocatorHeapsFew()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
    return true;
}

// Before main, and so before any thread of the process.
[[maybe_unused]] const bool g_allocatorHeapsKeptFew = keepAllocatorHeapsFew();

} // namespace

void FreedPageMemory::pageLeft()
{
    if (!m_scheduler)
        return;
    m_settled = m_scheduler->singleShot(kSettleDelay, [this] {
        if (m_releaseHeld)
            m_releaseHeld();
        QThreadPool::globalInstance()->start([] {
            releaseSharedJsonParser();
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
        });
    });
}

} // namespace quellory
