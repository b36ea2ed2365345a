// The count badge drawn in a window: the number it shows and the words a screen reader hears.
#include "tests/support/qml_items.h"
#include "ui/theme/theme.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Refers to the plugin from this program so that a static build links it in; without that the QML
// import below could not be resolved.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_PickersPlugin)

namespace quellory {
namespace {

// The four properties are required, so creating the window fails unless each one is given a value.
// The object name is how the test finds the badge.
const char *const windowQml = R"(
import QtQuick
import Quellory.Ui.Pickers

Window {
    id: window
    required property QtObject appTheme
    required property int shownCount
    required property string noun
    required property string plural
    width: 200
    height: 60

    CountBadge {
        objectName: "badge"
        theme: window.appTheme
        count: window.shownCount
        noun: window.noun
        plural: window.plural
    }
}
)";

// An empty plural means the noun with an "s" added: 2 and "item" are spoken as "2 items". Only a
// count of 1 takes the singular, so 0 gives "0 people".
struct BadgeCase {
    int count;
    const char *noun;
    const char *plural;
    const char *shown;
    const char *spoken;
};

TEST(CountBadgeQmlTest, ShowsTheCountWithSeparatorsAndSpeaksItWithItsNoun)
{
    const BadgeCase cases[] = {
        {1, "person", "people", "1", "1 person"},
        {0, "person", "people", "0", "0 people"},
        {1234, "person", "people", "1,234", "1,234 people"},
        {1, "item", "", "1", "1 item"},
        {2, "item", "", "2", "2 items"},
        {1000000, "tag", "", "1,000,000", "1,000,000 tags"},
    };
    // Declared before the engine and the windows, which hold a pointer to it, so that it outlives
    // them.
    Theme theme;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(windowQml, QUrl(QStringLiteral("qrc:/count_badge_test.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    for (const BadgeCase &c : cases) {
        SCOPED_TRACE(c.spoken);
        // Each row gets a window of its own, deleted at the end of the round, so no count or noun
        // carries over.
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("appTheme"), QVariant::fromValue(&theme)},
             {QStringLiteral("shownCount"), c.count},
             {QStringLiteral("noun"), QString::fromUtf8(c.noun)},
             {QStringLiteral("plural"), QString::fromUtf8(c.plural)}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        QQuickItem *badge = testing::findItem(window->contentItem(), QStringLiteral("badge"));
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->property("text").toString(), QString::fromUtf8(c.shown));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The name is asked for only after the window is exposed, and it is read through the
        // accessibility interface, as a screen reader would.
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(badge);
        ASSERT_TRUE(spoken);
        EXPECT_EQ(spoken->text(QAccessible::Name), QString::fromUtf8(c.spoken));
    }
}

} // namespace
} // namespace quellory
