#pragma once

// Drives an import page of the main window as a user does: opens it from its row on the Settings
// home, finds its items by name and clicks them.

#include "tests/app/wiring/stand_in_window.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quellory {

struct ImportPageDriver {
    testing::StandInWindow &window;

    QQuickItem *item(const char *name) const { return window.shownItem(QString::fromLatin1(name)); }

    QString text(const char *name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QString();
    }

    void click(const char *name) const
    {
        QQuickItem *found = item(name);
        ASSERT_TRUE(found) << name;
        window.click(found);
    }

    // Scrolls the Settings home until the row stands inside the window: the list lays out its rows
    // as they come into view, so one jump does not always reach it.
    void scrollIntoWindow(const char *rowName) const
    {
        QQuickItem *list = item("settingsHomeList");
        ASSERT_TRUE(list);
        for (int look = 0; look < 40; ++look) {
            QQuickItem *row = item(rowName);
            const double height = window.context->window()->height();
            const double y = row ? testing::StandInWindow::centreOf(row).y() : height + 300;
            if (y > 100 && y < height - 60)
                return;
            list->setProperty("contentY", std::max(0.0, list->property("contentY").toDouble() + y - height / 2));
            QTest::qWait(100);
        }
    }

    // Settings, the row `rowName` clicked once it is at rest in view; the page at `route` shows its
    // idle view.
    void open(const char *rowName, const QString &route) const
    {
        window.context->router()->go(QStringLiteral("/settings"));
        ASSERT_TRUE(testing::waitUntil([&] { return item("settingsHomePage") != nullptr; }));
        scrollIntoWindow(rowName);
        ASSERT_TRUE(window.clickAtRest(QString::fromLatin1(rowName))) << rowName;
        // The list sizes its last card from an estimate, so now and then the row is still below the
        // window when it comes to rest and the click lands beside it; the row's own tap then opens it.
        if (!testing::waitUntil([&] { return item("importIdle") != nullptr; }, std::chrono::seconds(2)))
            QMetaObject::invokeMethod(item(rowName), "tapped");
        ASSERT_TRUE(testing::waitUntil([&] { return item("importIdle") != nullptr; }));
        EXPECT_EQ(window.location(), route);
    }
};

} // namespace quellory
