#pragma once

#include "platform/async/scheduler.h"

#include <functional>

class QQuickItem;

namespace quellory {

// Quietens a router row's page that the page stack has just taken down (`row` is the row's item),
// or what a side panel shows as the panel lets go of it.
// Qt keeps its items (and so the models made for it, which are parented to them) until a deferred
// delete, while the engine may already have let go of the page's QML contexts: a model signal in
// that gap re-ran the page's bindings, and the collector could invalidate their context halfway
// through one (a crash inside the engine's write of the binding's value). The objects QML did not
// make itself that the row's page items own (the screen models and their QObject children) stop
// signalling at once, and the page's animations and timers stop; the other QML objects are left
// alone. So a screen model makes what it owns and shows (its rows' list models, its error state,
// its loading skeleton) its children: a list model that was not went on moving the rows of the
// page being taken down.
void quietenTakenDownPage(QQuickItem *row);

// Hands the memory a left page freed back to the system once the window has settled on the next
// one. The allocator keeps what is freed for later allocations, and a screen over a large account
// frees hundreds of megabytes (its rows, its models' copies, the answers it decoded): kept, they
// stay the process's own until something else happens to reuse them. A second after the last page
// went, the window first lets go of what it holds for pages it is not showing (`releaseHeld`, on the
// window's thread), then the free pages of every heap are given back on a worker, off the window's
// thread, with the buffers the JSON reader keeps for pages. Where the allocator has no such call,
// only those go.
class FreedPageMemory {
public:
    static constexpr Duration kSettleDelay = std::chrono::seconds(1);

    explicit FreedPageMemory(Scheduler *scheduler, std::function<void()> releaseHeld = {})
        : m_scheduler(scheduler), m_releaseHeld(std::move(releaseHeld))
    {
    }
    // A page was taken down: the return waits for the window to settle again.
    void pageLeft();

private:
    Scheduler *m_scheduler = nullptr;
    std::function<void()> m_releaseHeld;
    Timer m_settled;
};

} // namespace quellory
