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

    // Settings, the row `rowName` scrolled into view and clicked; the page at `route` shows its idle view.
    void open(const char *rowName, const QString &route) const
    {
        window.context->router()->go(QStringLiteral("/settings"));
        ASSERT_TRUE(testing::waitUntil([&] { return item("settingsHomePage") != nullptr; }));
        QQuickItem *row = item(rowName);
        QQuickItem *list = item("settingsHomeList");
        ASSERT_TRUE(row && list);
        const QPointF inList = row->mapToItem(list, QPointF(0, 0));
        list->setProperty("contentY", std::max(0.0, list->property("contentY").toDouble() + inList.y() - 100));
        QTest::qWait(100);
        window.click(item(rowName));
        ASSERT_TRUE(testing::waitUntil([&] { return item("importIdle") != nullptr; }));
        EXPECT_EQ(window.location(), route);
    }
};

} // namespace quellory
