// The title field's popups drawn offscreen: the location popup's rows with the highlighted one
// ticked and a click reporting its place, the section popup's line for an item without a project,
// the priority popup's rows, and a priority mark that takes no room for no priority.
#include "core/items/lookups/item_lookups.h"
#include "features/tasks/pickers/trigger_popup_model.h"

#include "tests/support/qml_items.h"
#include "ui/theme/theme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Registers the statically linked QML plugin, without which the engine could not resolve the
// Quellory.Tasks.Pickers import below. It stands outside the namespaces because the macro declares
// a function that the plugin defines at global scope.
Q_IMPORT_QML_PLUGIN(Quellory_Tasks_PickersPlugin)

namespace quellory {
namespace {

// The tests find items by objectName, so those names are part of the contract between this QML and
// the C++ below. The models and the theme are required properties: they must be handed over when
// the window is created, not set afterwards.
const char *const windowQml = R"(
import QtQuick
import Quellory.Tasks.Pickers

Window {
    id: window
    required property QtObject appTheme
    required property TriggerPopupModel places
    required property TriggerPopupModel sections
    required property PriorityPickerModel priorities
    width: 900
    height: 600

    TriggerPopup { objectName: "places"; theme: window.appTheme; popupModel: window.places;
                   width: implicitWidth; height: implicitHeight }
    TriggerPopup { objectName: "sections"; x: 330; theme: window.appTheme; popupModel: window.sections;
                   width: implicitWidth; height: implicitHeight }
    PriorityPicker { objectName: "priorities"; x: 660; theme: window.appTheme; popupModel: window.priorities;
                     width: implicitWidth; height: implicitHeight }
    PriorityDot { objectName: "noPriority"; y: 400; theme: window.appTheme; priority: 0 }
    PriorityDot { objectName: "highPriority"; y: 420; theme: window.appTheme; priority: 3 }
}
)";

using testing::findItem;

// One area holding one project with no sections. The ids differ from the names so that a test can
// tell which of the two a signal carries.
AreaWithProjectsList areas()
{
    auto work = std::make_shared<AreaWithProjects>();
    work->id = QStringLiteral("a-work");
    work->name = QStringLiteral("Work");
    auto launch = std::make_shared<ProjectWithSubprojects>();
    launch->id = QStringLiteral("p-launch");
    launch->name = QStringLiteral("Launch");
    launch->color = QStringLiteral("#E2725B");
    work->projects.push_back(launch);
    return {work};
}

// Builds the window and its models afresh for each test. The constructor uses EXPECT because
// gtest's ASSERT macros cannot be used in a constructor.
class TriggerPopupsQmlTest : public ::testing::Test {
protected:
    TriggerPopupsQmlTest()
    {
        // The import path under which the engine looks up the modules built into the resources.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/trigger_popups_test.qml")));
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The models go in as plain QObject pointers, which the engine then converts to the type
        // that each required property declares.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("appTheme"), QVariant::fromValue(&theme)},
             {QStringLiteral("places"), QVariant::fromValue(static_cast<QObject *>(&places))},
             {QStringLiteral("sections"), QVariant::fromValue(static_cast<QObject *>(&sections))},
             {QStringLiteral("priorities"), QVariant::fromValue(static_cast<QObject *>(&priorities))}})));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        window->show();
        // Clicks are only delivered reliably once the window is exposed, so the constructor waits
        // for that before a test body runs.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QQuickItem *item(const QString &name) const { return findItem(window->contentItem(), name); }
    // Clicks the middle of the item, mapped to window coordinates: a row 36 high is hit 18 below
    // its top. The ASSERT leaves only this helper, so the calling test goes on after a missing
    // item.
    void click(QQuickItem *target)
    {
        ASSERT_TRUE(target);
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    // The order of these members matters. They are destroyed from the bottom up, so the window
    // goes before the engine that made it, and both go before the theme, models and container that
    // the bindings read.
    VirtualScheduler scheduler;
    // The areas are overridden with data that is already loaded, so the location rows are there
    // without waiting for a fetch.
    ProviderContainer container{
        scheduler, {destinationAreasProvider.overrideWithValue(AsyncValue<AreaWithProjectsList>::data(areas()))}};
    TriggerPopupModel places{container, TriggerPopupModel::Kind::location, QStringLiteral("lau")};
    TriggerPopupModel sections{container, TriggerPopupModel::Kind::section, QString()};
    PriorityPickerModel priorities{container, QStringLiteral("m")};
    Theme theme;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(TriggerPopupsQmlTest, RowsShowTheHighlightAndAClickReportsTheChoice)
{
    // "lau": Work is kept for its project; Launch answers best and is highlighted.
    ASSERT_TRUE(item(QStringLiteral("triggerRow_1")));
    // Exactly two rows are expected: row 0 is the area Work and row 1 its project Launch.
    EXPECT_FALSE(item(QStringLiteral("triggerRow_2")));
    EXPECT_EQ(places.highlight(), 1);
    EXPECT_TRUE(item(QStringLiteral("triggerRow_1"))->property("highlighted").toBool());
    EXPECT_EQ(item(QStringLiteral("triggerRow_0"))->height(), 36) << "a wide window's rows";
    // The spy has to be connected before the click, or the signal would be missed.
    QSignalSpy placed(&places, &TriggerPopupModel::locationChosen);
    // Row 0 is clicked while row 1 is highlighted, which shows that a click reports the row under
    // the pointer and not the highlight.
    click(item(QStringLiteral("triggerRow_0")));
    ASSERT_EQ(placed.count(), 1);
    // The signal carries the area id first and the project id second. Choosing an area leaves the
    // project id empty.
    EXPECT_EQ(placed.first().at(0).toString(), QStringLiteral("a-work"));
    EXPECT_EQ(placed.first().at(1).toString(), QString());

    // Searches inside the sections popup only. Both popups are of the same QML type, so a search
    // of the whole window could find the other one's message line.
    QQuickItem *sectionLine = findItem(item(QStringLiteral("sections")), QStringLiteral("triggerPopupMessage"));
    ASSERT_TRUE(sectionLine);
    EXPECT_TRUE(sectionLine->isVisible());
    EXPECT_EQ(sectionLine->property("text").toString(), QStringLiteral("No sections in this project"));

    // The priority rows keep their highlight in the modelData map, unlike the trigger rows above,
    // which expose it as a property of the item.
    EXPECT_TRUE(item(QStringLiteral("priorityRow_1"))->property("modelData").toMap().value(
        QStringLiteral("highlighted")).toBool()) << "m picks Medium";
    QSignalSpy prioritised(&priorities, &PriorityPickerModel::priorityChosen);
    click(item(QStringLiteral("priorityRow_2")));
    ASSERT_EQ(prioritised.count(), 1);
    EXPECT_EQ(prioritised.first().first().toInt(), int(TaskPriority::low));

    EXPECT_EQ(item(QStringLiteral("noPriority"))->width(), 0);
    EXPECT_EQ(item(QStringLiteral("highPriority"))->width(), 8);

    // Only the theme is told of the new width; the window itself is not resized. The row height
    // follows the theme, from 36 to 44, and the short wait lets the event loop settle the bindings
    // and layout first.
    theme.setWindowWidth(480);
    QTest::qWait(50);
    EXPECT_EQ(item(QStringLiteral("triggerRow_0"))->height(), 44) << "a compact window's rows";
}

} // namespace
} // namespace quellory
