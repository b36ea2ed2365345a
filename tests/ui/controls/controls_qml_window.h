#pragma once

// A window of shared controls loaded from QML text with a Theme, for tests that drive the controls
// as a user would.

#include "tests/support/qml_items.h"
#include "ui/theme/theme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace quellory::testing {

class ControlsQmlWindow : public ::testing::Test {
protected:
    // Loads `qml` (a Window with a `required property QtObject appTheme`) and shows it.
    void load(const char *qml);
    QQuickItem *item(const QString &name) const { return findItem(window->contentItem(), name); }
    QPoint centreOf(const QQuickItem *target) const;
    void click(const QQuickItem *target);
    void clickAt(QPoint point);
    // Types `text` into the focused item, one key at a time.
    void type(const QString &text);
    QVariant value(const char *property) const { return window->property(property); }
    void saveScreenshot(const QString &name);

    Theme theme;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

} // namespace quellory::testing
