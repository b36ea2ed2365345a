// The content of a window keeps the last non-empty window size while the window has none
// (minimised, not yet shown), and follows the window again once it has one.

#include "tests/support/qml_items.h"
#include "ui/layout/last_size.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Quellory_Ui_LayoutPlugin)

namespace quellory {
namespace {

TEST(LastSizeTest, EmptyWindowSizesAnswerTheLastNonEmptyOne)
{
    LastSize size;
    // One window's life, step by step: the size it reports and what its content is laid out at.
    const struct {
        QSizeF window;
        QSizeF laidOut;
        bool keeping;
    } steps[] = {
        {{0, 0}, {0, 0}, false}, // not shown yet, nothing remembered: passed through
        {{800, 600}, {800, 600}, false},
        {{0, 0}, {800, 600}, true}, // minimised
        {{0, 600}, {800, 600}, true},
        {{800, 0}, {800, 600}, true},
        {{1024, 700}, {1024, 700}, false}, // restored larger
        {{-1, 700}, {1024, 700}, true},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(::testing::Message() << step.window.width() << "x" << step.window.height());
        EXPECT_EQ(size.take(step.window), step.laidOut);
        EXPECT_EQ(size.keeping(), step.keeping);
    }
}

TEST(LastSizeKeeperItemTest, ContentKeepsItsLayoutWhileTheWindowHasNoSize)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Quellory.Ui.Layout

Window {
    width: 640
    height: 480
    LastSizeKeeper {
        objectName: "keeper"
        Rectangle { objectName: "content"; anchors.fill: parent }
    }
}
)",
                      QUrl(QStringLiteral("qrc:/last_size_test.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    ASSERT_TRUE(window);
    auto *keeper = testing::findItem(window->contentItem(), QStringLiteral("keeper"));
    auto *content = testing::findItem(window->contentItem(), QStringLiteral("content"));
    ASSERT_TRUE(keeper && content);
    EXPECT_EQ(content->size(), QSizeF(640, 480));
    EXPECT_FALSE(keeper->property("keeping").toBool());

    // A window without a size (the platform reports one while minimised) keeps the content as it was.
    window->setWidth(0);
    EXPECT_EQ(content->size(), QSizeF(640, 480));
    EXPECT_TRUE(keeper->property("keeping").toBool());
    EXPECT_TRUE(keeper->clip());

    window->resize(700, 500);
    EXPECT_EQ(content->size(), QSizeF(700, 500));
    EXPECT_FALSE(keeper->property("keeping").toBool());
    EXPECT_FALSE(keeper->clip());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(content->size(), QSizeF(700, 500));
}

} // namespace
} // namespace quellory
