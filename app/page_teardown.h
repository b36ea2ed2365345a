#pragma once

class QQuickItem;

namespace quellory {

// Quietens a page the page stack has just taken down. Qt keeps its items (and so the models made
// for it, which are parented to them) until a deferred delete, while the engine may already have
// let go of the page's QML contexts: a model signal in that gap re-ran the page's bindings, and
// the collector could invalidate their context halfway through one (a crash inside the engine's
// write of the binding's value). Every object under `page` that QML did not make itself (the
// screen models and what they own) stops signalling at once; the page's own QML objects are
// left alone.
void quietenTakenDownPage(QQuickItem *page);

} // namespace quellory
