#pragma once

class QQuickItem;

namespace quellory {

// Quietens a router row's page that the page stack has just taken down (`row` is the row's item).
// Qt keeps its items (and so the models made for it, which are parented to them) until a deferred
// delete, while the engine may already have let go of the page's QML contexts: a model signal in
// that gap re-ran the page's bindings, and the collector could invalidate their context halfway
// through one (a crash inside the engine's write of the binding's value). The objects QML did not
// make itself that the row's page items own (the screen models and what they own) stop signalling
// at once; the QML objects are left alone.
void quietenTakenDownPage(QQuickItem *row);

} // namespace quellory
