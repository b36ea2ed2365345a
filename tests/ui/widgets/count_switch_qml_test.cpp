// The count switch drawn offscreen: its labels in order, a tap choosing a segment and a drag over
// the other segment swapping them.
#include "ui/widgets/count_segmented_switch.h"

#include "tests/support/qml_items.h"
#include "ui/theme/theme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace quellory {
namespace {

using testing::findItem;

// Both required properties must be passed at creation, or the window is not created. The switch
// has a width of its own instead of following the window, which lets the test resize it alone.
const char *const switchQml = R"(
import QtQuick
import Quellory.Ui.Widgets

Window {
    id: window
    required property QtObject switchModel
    required property QtObject appTheme
    width: 400
    height: 100

    CountSegmentedSwitch {
        width: 400
        model: window.switchModel
        theme: window.appTheme
    }
}
)";

class CountSwitchQmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.setTaskCount(0);
        model.setNoteCount(3);
        // The engine looks for the Quellory.Ui.Widgets import under this resource path.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(switchQml, QUrl(QStringLiteral("qrc:/count_switch_test.qml")));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // window without checking it again.
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The cast yields null when creation fails or the root is not a window, and the next
        // assertion catches both.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("appTheme"), QVariant::fromValue(&theme)},
             {QStringLiteral("switchModel"), QVariant::fromValue(&model)}})));
        ASSERT_TRUE(window);
        window->show();
        // The clicks and drags below are sent to this window, so it has to be on screen first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }

    // Members are destroyed in reverse order: the window goes first, while the engine that made it
    // and the model and theme it is bound to still exist.
    Theme theme;
    CountSegmentedSwitchModel model;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(CountSwitchQmlTest, ATapChoosesASegmentAndADragOverTheOtherSwapsThem)
{
    QQuickItem *tasks = item(QStringLiteral("countSegmentLabel0"));
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->property("text").toString(), QStringLiteral("Tasks (0)"));
    EXPECT_EQ(item(QStringLiteral("countSegmentLabel1"))->property("text").toString(),
              QStringLiteral("Notes (3)"));
    // The segments stand in their places as soon as the switch has its width: only a change of
    // place slides them.
    ASSERT_EQ(item(QStringLiteral("countSegment1"))->x(), 200);
    // The first child of the content item is the switch itself, the only item the window declares.
    // Half of 300 is 150, and reading it straight after the change would catch a slide still under
    // way.
    window->contentItem()->childItems().front()->setWidth(300);
    EXPECT_EQ(item(QStringLiteral("countSegment1"))->x(), 150) << "a new width moves it at once";
    window->contentItem()->childItems().front()->setWidth(400);

    QSignalSpy chosen(&model, &CountSegmentedSwitchModel::segmentChosen);
    // The point lies in the middle of the second segment, which spans 200 to 400, and at half of
    // the 46 minimum height.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(300, 23));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("notes"));

    QSignalSpy reordered(&model, &CountSegmentedSwitchModel::reordered);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(100, 23));
    // The pointer travels in steps of 10 with 5 ms before each, as a hand would, so that the press
    // is taken for a drag. From 100 to 230 is 130, well past the 80 that a swap needs even if the
    // first steps go into recognising the drag.
    for (int x = 110; x <= 230; x += 10)
        QTest::mouseMove(window.get(), QPoint(x, 23), 5);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(230, 23), 5);
    ASSERT_EQ(reordered.count(), 1);
    EXPECT_EQ(reordered.at(0).at(0).toString(), QStringLiteral("notes"));
    EXPECT_EQ(chosen.count(), 1) << "a drag is no tap";
}

} // namespace
} // namespace quellory
