// The permission row of one assistant action, driven as a user would: the drop-down shows the
// level and reports only a change of it.

#include "tests/ui/controls/controls_qml_window.h"
#include "ui/controls/action_permissions.h"
#include "ui/theme/material_icons.h"

#include <QFont>
#include <QtQml/qqmlextensionplugin.h>

// Checks the C++ functions behind the row first (labels, looks and the test for a change), then
// loads one row in a window and picks levels from its menu with mouse clicks. The window's handler
// only appends each reported level to `chosen`; it does not write the level back. The test does
// that itself between the two picks, so the second pick meets a row that already shows the chosen
// level.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_ControlsPlugin)

namespace quellory::testing {
namespace {

TEST(ActionPermissions, LevelsLooksAndWhichChoicesReport)
{
    using enum ActionPermissionLevel;
    QStringList labels;
    for (const ActionPermissionChoice &choice : actionPermissionChoices())
        labels << choice.label;
    // The whole list is compared, so an added, missing or reordered choice fails as well as a
    // changed label.
    EXPECT_EQ(labels, (QStringList{"Ask each time", "Always allow", "Always deny"}));

    // The weights are the numbers behind the QFont values checked on the loaded row below: 500 is
    // Medium and 700 is Bold.
    EXPECT_EQ(actionPermissionLook(ask), (ActionPermissionLook{500, "inkSecondary", "inkTertiary"}));
    EXPECT_EQ(actionPermissionLook(alwaysAllow), (ActionPermissionLook{700, "ink", "inkSecondary"}));
    EXPECT_EQ(actionPermissionLook(alwaysDeny), (ActionPermissionLook{700, "ink", "inkSecondary"}));

    EXPECT_TRUE(actionPermissionChoiceReports(ask, alwaysDeny));
    EXPECT_FALSE(actionPermissionChoiceReports(alwaysAllow, alwaysAllow)) << "the level already shown";
    EXPECT_FALSE(actionPermissionChoiceReports(ask, std::nullopt)) << "the menu closed without a choice";
}

const char *const rowQml = R"(
import QtQuick
import Quellory.Ui.Controls

Window {
    id: window
    required property QtObject appTheme
    property var chosen: []
    width: 360
    height: 240

    ActionPermissionRow {
        objectName: "row"
        x: 16
        width: 320
        theme: window.appTheme
        actionLabel: "Create task"
        level: "ask"
        onLevelChosen: (level) => { window.chosen = window.chosen.concat([level]); }
    }
}
)";

class ActionPermissionRowQmlTest : public ControlsQmlWindow {
protected:
    // Holds the reports in the order they came; an empty list means that nothing was reported.
    QStringList chosen() const { return value("chosen").toStringList(); }
};

TEST_F(ActionPermissionRowQmlTest, ShowsTheLevelAndReportsOnlyAChange)
{
    load(rowQml);
    ASSERT_TRUE(window);
    QQuickItem *row = item(QStringLiteral("row"));
    QQuickItem *label = item(QStringLiteral("permissionLevelLabel"));
    QQuickItem *arrow = item(QStringLiteral("permissionLevelArrow"));
    ASSERT_TRUE(row && label && arrow);
    EXPECT_EQ(item(QStringLiteral("permissionAction"))->property("text").toString(), "Create task");
    EXPECT_EQ(label->property("text").toString(), "Ask each time");
    EXPECT_EQ(label->property("font").value<QFont>().weight(), QFont::Medium);
    EXPECT_EQ(label->property("color").value<QColor>(), theme.inkSecondary());
    EXPECT_EQ(arrow->property("color").value<QColor>(), theme.inkTertiary());
    // The font's own code point for the arrow, not the catalogue's.
    EXPECT_EQ(arrow->property("text").toString(), materialIconText(int(kActionPermissionArrowGlyph)));
    // The literal pins the glyph itself. The check above compares with the same constant and would
    // still pass if that constant changed.
    EXPECT_EQ(arrow->property("text").toString(), QString(QChar(0xE5C5)));
    QQuickItem *phrase = item(QStringLiteral("permissionAction"));
    QQuickItem *dropdown = item(QStringLiteral("permissionDropdown"));
    // The taller of the two decides: with a phrase of 20 px and a drop-down of 32 px the row would
    // be 40 px high.
    EXPECT_DOUBLE_EQ(row->height(), std::max(phrase->height(), dropdown->height()) + 8) << "4 px above and below";
    EXPECT_DOUBLE_EQ(dropdown->x() + dropdown->width(), row->width()) << "the phrase takes the free width";

    click(label);
    QQuickItem *allow = nullptr;
    // The lambda assigns and tests in one step: the entry is looked up anew at each poll, because
    // it can be found only once the menu has opened, and `allow` then holds it for the click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (allow = item(QStringLiteral("permissionLevel_alwaysAllow"))); }, 1000));
    click(allow);
    EXPECT_EQ(chosen(), QStringList{"alwaysAllow"});

    // The owner stores the level and shows it again: bold, in ink.
    row->setProperty("level", QStringLiteral("alwaysAllow"));
    EXPECT_EQ(label->property("text").toString(), "Always allow");
    EXPECT_EQ(label->property("font").value<QFont>().weight(), QFont::Bold);
    EXPECT_EQ(label->property("color").value<QColor>(), theme.ink());
    EXPECT_EQ(arrow->property("color").value<QColor>(), theme.inkSecondary());

    QTest::qWait(300); // the menu has closed
    click(label);
    ASSERT_TRUE(QTest::qWaitFor([&] { return (allow = item(QStringLiteral("permissionLevel_alwaysAllow"))); }, 1000));
    click(allow);
    // The single entry is the one from the first pick, so the list would read twice "alwaysAllow"
    // if the second pick had reported.
    EXPECT_EQ(chosen(), QStringList{"alwaysAllow"}) << "the level already shown calls nothing";
    EXPECT_FALSE(item(QStringLiteral("permissionDropdown"))->property("menuOpen").toBool());
}

} // namespace
} // namespace quellory::testing
