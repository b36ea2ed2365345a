#pragma once

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>

namespace quellory {

// How a page asks the window's router to consult it before it is left: the page (`owner`) and the
// guard, which calls `leave` once the page may go.
using GuardLeaving =
    std::function<void(QObject *owner, std::function<void(std::function<void()> leave)> guard)>;

// Keeps a page with unsaved edits until they are saved, whatever way the user leaves it (the
// sidebar, the palette, a shortcut, a pop): a page without edits goes at once; otherwise `save`
// runs and the page goes only when it answers true. Moves asked for while a save runs wait for it,
// and only the last one is carried out. A failed save keeps the user on the page, where `save`
// has shown why.
void guardLeavingBySaving(const GuardLeaving &guardLeaving, QObject *owner, std::function<bool()> hasEdits,
                          std::function<QCoro::Task<bool>()> save);

} // namespace quellory
