/*
 * Registers C++ classes with QML from outside, so the classes need no QML macros of their own. A
 * foreign struct holds no data: it is only a place for the macros that tie a QML name to the
 * class. Classes registered this way cannot be created in QML, which receives instances from C++
 * and uses the names to type its properties. FindRules differs: it is a singleton that QML calls
 * directly.
 */
#pragma once

// Makes the Today screen's model, built in the today library, known to QML by type.

#include "features/tasks/bulk/move_to_picker.h"
#include "features/tasks/public/multi_select.h"
#include "features/tasks/public/task_list_drag.h"
#include "core/items/lists/find_in_list.h"
#include "features/tasks/today/move_to_today.h"
#include "features/tasks/public/today_screen_model.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace quellory {

struct TodayScreenModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TodayScreenModel)
    QML_NAMED_ELEMENT(TodayScreenModel)
    QML_UNCREATABLE("Made by the window with its container")
};

struct MultiSelectScaffoldForeign {
    Q_GADGET
    QML_FOREIGN(quellory::MultiSelectScaffold)
    QML_NAMED_ELEMENT(MultiSelectScaffold)
    QML_UNCREATABLE("Made by its screen model")
};

struct ListDragControllerForeign {
    Q_GADGET
    QML_FOREIGN(quellory::ListDragController)
    QML_NAMED_ELEMENT(ListDragController)
    QML_UNCREATABLE("Made by its screen model")
};

struct TaskListDragControllerForeign {
    Q_GADGET
    QML_FOREIGN(quellory::TaskListDragController)
    QML_NAMED_ELEMENT(TaskListDragController)
    QML_UNCREATABLE("Made by its screen model")
};

struct MoveToPickerModelForeign {
    Q_GADGET
    QML_FOREIGN(quellory::MoveToPickerModel)
    QML_NAMED_ELEMENT(MoveToPickerModel)
    QML_UNCREATABLE("Made by the Move to picker")
};

// The find bar's status text.
class FindRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // Static since it uses no state of the object; QML still calls it through the singleton and
    // gets the answer of findStatusText unchanged.
    Q_INVOKABLE static QString statusText(const QString &query, int matchCount, int currentIndex)
    {
        return findStatusText(query, matchCount, currentIndex);
    }
};

struct MoveToTodayActionForeign {
    Q_GADGET
    QML_FOREIGN(quellory::MoveToTodayAction)
    QML_NAMED_ELEMENT(MoveToTodayAction)
    QML_UNCREATABLE("Made by the Today screen")
};

} // namespace quellory
