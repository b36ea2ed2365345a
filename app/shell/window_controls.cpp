#include "app/shell/window_controls.h"

#include <QPointer>
#include <QWindow>

namespace quellory {

WindowControls windowControlsFor(QWindow *window)
{
    const QPointer<QWindow> target(window);
    return {
        .startMove =
            [target] {
                if (target)
                    target->startSystemMove();
            },
        .toggleMaximized =
            [target] {
                if (!target)
                    return;
                if (target->windowStates() & Qt::WindowMaximized)
                    target->showNormal();
                else
                    target->showMaximized();
            },
    };
}

} // namespace quellory
