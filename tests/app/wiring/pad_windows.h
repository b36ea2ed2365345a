#pragma once

// The scratch pad's own windows, as the main window makes them.

#include <QGuiApplication>
#include <QQuickWindow>

#include <vector>

namespace quellory::testing {

// The pad's windows, shown or hidden.
inline std::vector<QQuickWindow *> padWindows()
{
    std::vector<QQuickWindow *> found;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (auto *quick = qobject_cast<QQuickWindow *>(window);
            quick && quick->title() == QStringLiteral("Scratch Pad - Quellory"))
            found.push_back(quick);
    return found;
}

} // namespace quellory::testing
