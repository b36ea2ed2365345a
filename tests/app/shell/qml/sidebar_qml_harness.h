/*
 * Gives on-screen tests a real QML window whose properties point at C++ objects owned by the
 * harness. A test sets up the model, calls showWindow() with a QML text, then finds items by
 * object name and clicks them. The model outlives each window, so its state carries over when
 * another window is shown. sidebar() and click() need a window that has loaded, as they go
 * straight through its pointer.
 */
#pragma once

// A window of the shell's sidebar screens over a SidebarModel, for the sidebar's on-screen tests. The
// window's QML declares the required properties frameModel, sidebarModel and shellTheme.

#include "app/shell/panel_layout_state.h"
#include "app/shell/qml/sidebar_model.h"
#include "app/shell/shell_frame_model.h"
#include "app/shell/shell_preferences.h"
#include "platform/async/scheduler.h"
#include "ui/theme/theme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace quellory {

// The wide sidebar alone, named "wideSidebar".
inline const char *const kWideSidebarQml = R"(
import QtQuick
import Quellory.App.Shell
import Quellory.Ui.Theme

Window {
    id: window

    required property ShellFrameModel frameModel
    required property SidebarModel sidebarModel
    required property WindowTheme shellTheme

    Sidebar {
        objectName: "wideSidebar"
        height: window.height
        model: window.sidebarModel
        frame: window.frameModel
        theme: window.shellTheme
    }
}
)";

// The item of that name under `root`, looking only through shown items.
inline QQuickItem *findShown(QQuickItem *root, const QString &name)
{
    // isVisible() is also false when an ancestor is hidden, so a hidden branch is given up whole.
    // A null root is accepted, which lets callers pass in the result of a failed findChild().
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (auto *child : root->childItems()) {
        if (auto *found = findShown(child, name))
            return found;
    }
    return nullptr;
}

class SidebarQmlHarness {
public:
    SidebarQmlHarness()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        theme.setWindowWidth(1280);
        model.setLocation(QStringLiteral("/tasks/today"));
    }

    // Shows `qml` at that size; false (with the reason) when it does not load.
    bool showWindow(const char *qml, int width, int height)
    {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/sidebar_harness.qml")));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return false;
        }
        // The new window is created before reset() destroys the previous one, so item pointers
        // from an earlier call are dead afterwards. The QML's required properties must be in this
        // map, or creation fails.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("frameModel"), QVariant::fromValue(&frame)},
             {QStringLiteral("sidebarModel"), QVariant::fromValue(&model)},
             {QStringLiteral("shellTheme"), QVariant::fromValue(&theme)},
             {QStringLiteral("width"), width},
             {QStringLiteral("height"), height}})));
        if (!window) {
            ADD_FAILURE() << component.errorString().toStdString();
            return false;
        }
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    QQuickItem *sidebar() const { return window->findChild<QQuickItem *>(QStringLiteral("wideSidebar")); }

    void click(QQuickItem *item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    // The scheduler and preferences come before panels, which is constructed from them.
    VirtualScheduler scheduler;
    std::shared_ptr<InMemoryShellPreferences> preferences = std::make_shared<InMemoryShellPreferences>();
    PanelLayoutState panels{preferences, scheduler, 0, false};
    ShellFrameModel frame{&panels};
    SidebarModel model;
    Theme theme;
    QQmlEngine engine;
    // Declared last and so destroyed first: its items use the engine, theme and models above,
    // which have to outlive it.
    std::unique_ptr<QQuickWindow> window;
};

} // namespace quellory
