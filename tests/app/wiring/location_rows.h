#pragma once

// The rows of the open "Move to" location picker, as window tests choose among them.

#include "tests/app/wiring/stand_in_window.h"

#include <QQuickItem>
#include <QString>
#include <QVariantMap>

namespace quellory::testing {

// The first row of that kind ("inbox", "area", "project") the picker lists now; null without one.
inline QQuickItem *locationRowOfKind(const StandInWindow &window, const QString &kind)
{
    for (int i = 0;; ++i) {
        QQuickItem *row = window.shownItem(QStringLiteral("locationRow_") + QString::number(i));
        if (!row)
            return nullptr;
        if (row->property("modelData").toMap().value(QStringLiteral("kind")).toString() == kind)
            return row;
    }
}

} // namespace quellory::testing
