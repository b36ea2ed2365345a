/*
 * Hands QML the frame values of a habit row's exit (size and opacity) and of the completion pop
 * (scale); t goes unchanged to the shared functions, and no state is kept.
 */
#pragma once

// The habit pieces' rules for QML.

#include "features/habits/completion_pop.h"
#include "features/habits/habit_row_exit.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

class HabitPieces : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE double exitSizeFactor(double t) const { return habitRowExitFrame(t).sizeFactor; }
    Q_INVOKABLE double exitOpacity(double t) const { return habitRowExitFrame(t).opacity; }
    Q_INVOKABLE double popScale(double t) const { return completionPopScale(t); }
};

} // namespace quellory
