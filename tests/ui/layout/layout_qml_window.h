/*
 * Compiles a QML string, creates its root window with the theme already set, as a required
 * property must be at creation, then shows and activates it.
 */
#pragma once

// Opens a QML window over the layout module with the theme handed in as `appTheme`.

#include "ui/theme/theme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace quellory::testing {

inline std::unique_ptr<QQuickWindow> openLayoutWindow(QQmlEngine &engine, const char *qml, Theme &theme)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/layout_test.qml")));
    EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(
        component.createWithInitialProperties({{QStringLiteral("appTheme"), QVariant::fromValue(&theme)}})));
    // Null when the source does not compile or its root is no window. The expectation above does
    // not stop the test, so callers assert on the result.
    if (window) {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->requestActivate();
    }
    return window;
}

} // namespace quellory::testing
