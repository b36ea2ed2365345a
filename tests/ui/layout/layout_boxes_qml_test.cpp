// The layout boxes and headers in a window: real text and items measured, placed and resized as
// the window changes, the header's rules as a user sees them, and the card grid's columns.

#include "tests/support/qml_items.h"
#include "tests/ui/layout/layout_qml_window.h"
#include "ui/theme/theme.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Both static plugins are referenced because the QML below imports Layout and Widgets by name, and
// the engine can't load a static plugin that was not linked in.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_LayoutPlugin)
Q_IMPORT_QML_PLUGIN(Quellory_Ui_WidgetsPlugin)

namespace quellory {
namespace {

using testing::findItem;

class LayoutBoxesQml : public ::testing::Test {
protected:
    // Returns void because ASSERT_TRUE needs that. Reduced motion is on unless a test asks
    // otherwise, so that sizes and positions can be read without catching an animation halfway.
    void open(const char *qml, bool reducedMotion = true)
    {
        // Set before the window is created so that its first layout is already a regular one. A
        // test for compact windows changes the width after open().
        theme.setWindowWidth(1280);
        theme.setAccessibilitySettings({reducedMotion, false});
        window = testing::openLayoutWindow(engine, qml, theme);
        ASSERT_TRUE(window);
    }
    QQuickItem *item(const char *name) const
    {
        // A missing item is reported by name here and comes back as null. To check that an item is
        // absent, call findItem directly, since this helper would record a failure.
        QQuickItem *found = findItem(window->contentItem(), QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Lets pending polish steps and bindings settle.
    void settle() const
    {
        // Running the event loop for a while lets polish, which Qt Quick defers, take place;
        // reading geometry straight after a change could give the old layout.
        QTest::qWait(20);
        QCoreApplication::processEvents();
    }

    // The theme and the engine are declared before the window so that the window is destroyed
    // first, while both are still alive.
    Theme theme;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

// The sizes are chosen to force each box's rule: a trailing item that wants 400 in a row of 300, a
// 100.2 wide child in a 50 wide box, and a companion taller than the child it is paired with. The
// header takes its minimum title width from the title's unwrapped text.
const char *const boxesQml = R"(
import QtQuick
import Quellory.Ui.Layout
import Quellory.Ui.Widgets

Window {
    id: window
    required property QtObject appTheme
    property real headerWidth: 600
    width: 800
    height: 700
    SlottedHeaderLayout {
        objectName: "header"
        width: window.headerWidth
        minTitleWidth: titleText.implicitWidth
        title: Text {
            id: titleText
            objectName: "title"
            text: "A fairly long title for the page"
            wrapMode: Text.Wrap
            font.pixelSize: 20
        }
        icons: Rectangle { objectName: "icons"; implicitWidth: 88; implicitHeight: 44 }
        actions: Rectangle { objectName: "actions"; implicitWidth: 100; implicitHeight: 30 }
    }
    TrailingCappedRow {
        objectName: "trailingRow"
        y: 200
        width: 300
        Rectangle { objectName: "meta"; implicitWidth: 20; implicitHeight: 20 }
        Rectangle { objectName: "trailing"; implicitWidth: 400; implicitHeight: 12 }
    }
    ScaleDownToFitBox {
        objectName: "fit"
        y: 240
        width: 50
        Rectangle { objectName: "fitChild"; implicitWidth: 100.2; implicitHeight: 20 }
    }
    CenteredPairBox {
        objectName: "pair"
        y: 300
        companion: Rectangle { objectName: "companion"; implicitWidth: 80; implicitHeight: 40; color: "red" }
        Rectangle { objectName: "pairChild"; implicitWidth: 30; implicitHeight: 10 }
    }
    ResponsiveCardGrid {
        objectName: "grid"
        y: 360
        width: 700
        aspectRatio: 0.85
        Repeater {
            model: 5
            Rectangle { objectName: "card" + index; required property int index }
        }
    }
}
)";

TEST_F(LayoutBoxesQml, BoxesMeasureAndPlaceRealItemsAsTheRoomChanges)
{
    open(boxesQml);
    settle();
    auto *header = item("header");
    auto *title = item("title");
    auto *actions = item("actions");
    auto *icons = item("icons");
    const double titleNatural = title->implicitWidth();
    // 12 is the gap after the title and 188 is the icons and actions together, 88 + 100. Fonts
    // differ between machines, so this guards the premise of the checks that follow.
    ASSERT_LT(titleNatural + 12 + 188, 600) << "the test title must fit beside icons and actions at 600";
    EXPECT_EQ(header->property("placement").toString(), "iconRow");
    // The icons take the right edge and the actions stand directly to their left, at x = 412. That
    // leaves the title 400 after its gap.
    EXPECT_DOUBLE_EQ(actions->x(), 600 - 88 - 100);
    // The icons reach 6 px above the header's top edge, so the header must not be assumed to
    // enclose its children.
    EXPECT_DOUBLE_EQ(icons->y(), -6);
    EXPECT_DOUBLE_EQ(title->width(), 600 - 12 - 188);
    const double oneLine = header->height();

    // Narrower than the title block and the icons: the actions take a line of their own and the
    // wrapped title makes the header taller.
    window->setProperty("headerWidth", titleNatural * 0.6);
    settle();
    EXPECT_EQ(header->property("placement").toString(), "ownLine");
    // The title must be as tall as its wrapped text needs, with 1 px of slack; a smaller height
    // would cut off lines.
    EXPECT_GT(title->height(), title->implicitHeight() - 1);
    EXPECT_GT(header->height(), oneLine);
    // The actions' own line is the last one and ends flush with the header.
    EXPECT_DOUBLE_EQ(actions->y() + actions->height(), header->height());

    // The trailing item is held to 228 of the 400 it wants, and the first item takes the remaining
    // 300 - 228 = 72 although it asks for 20. The two therefore touch at x = 72.
    EXPECT_DOUBLE_EQ(item("trailing")->width(), 228);
    EXPECT_DOUBLE_EQ(item("meta")->width(), 72);
    EXPECT_DOUBLE_EQ(item("trailing")->x(), 72);

    auto *fit = item("fit");
    auto *fitChild = item("fitChild");
    // The child's 100.2 is rounded up to a whole 101 before scaling, so the factor is 50 / 101,
    // about 0.495. The box takes the scaled height, about 9.9, and not the child's 20.
    EXPECT_DOUBLE_EQ(fitChild->width(), 101);
    EXPECT_NEAR(fitChild->scale(), 50.0 / 101, 1e-9);
    EXPECT_NEAR(fit->height(), 20 * 50.0 / 101, 1e-6);
    // With 120 there is more room than the 101 needed, and the scale stops at 1: the box shrinks
    // its child but does not enlarge it.
    fit->setWidth(120);
    settle();
    EXPECT_EQ(fitChild->scale(), 1.0);
    EXPECT_EQ(fit->property("scaleFactor").toDouble(), 1.0);

    auto *pair = item("pair");
    // The companion is invisible and disabled but still counts for size. It sets the height to 40,
    // and the 10 px child is centred in that at (40 - 10) / 2 = 15.
    EXPECT_DOUBLE_EQ(pair->height(), 40);
    EXPECT_DOUBLE_EQ(item("pairChild")->y(), 15);
    EXPECT_EQ(item("companion")->opacity(), 0);
    EXPECT_FALSE(item("companion")->isEnabled());

    auto *grid = item("grid");
    // The gap between cards is 12, so two columns give (700 - 12) / 2 = 344 and (704 - 12) / 2 =
    // 346. One pixel more brings a third column: (705 - 24) / 3 = 227. At that last width a card
    // is 227 / 0.85 high, about 267, and the height checked after the loop is two of those plus
    // one gap, about 546. The narrow widths must come before 705 for that check to hold.
    const struct {
        double width;
        int columns;
        double tile;
    } widths[] = {{700, 2, 344}, {704, 2, 346}, {705, 3, 227}};
    for (const auto &w : widths) {
        grid->setWidth(w.width);
        settle();
        EXPECT_EQ(grid->property("columns").toInt(), w.columns) << w.width;
        EXPECT_DOUBLE_EQ(item("card0")->width(), w.tile) << w.width;
        EXPECT_DOUBLE_EQ(item("card1")->x(), w.columns > 1 ? w.tile + 12 : 0) << w.width;
    }
    // Three columns of 5 cards: two rows.
    EXPECT_DOUBLE_EQ(grid->height(), 2 * (227 / 0.85 + 12) - 12);
}

// The starting width of 410 leaves 370 between two paddings of 20, just under the 380 at which the
// header stops stacking. The actions are a Component, so the header creates the item itself and it
// has to be looked up by name.
const char *const pageHeaderQml = R"(
import QtQuick
import Quellory.Ui.Layout

Window {
    id: window
    required property QtObject appTheme
    property real headerWidth: 410
    property int done: 3
    property int total: 8
    property bool loading: false
    property bool collapsed: false
    property real pad: 20
    property int menus: 0
    width: 1280
    height: 600
    PageHeader {
        objectName: "pageHeader"
        width: window.headerWidth
        theme: window.appTheme
        title: "Today"
        subtitle: "Friday"
        done: window.done
        total: window.total
        loading: window.loading
        sidebarCollapsed: window.collapsed
        leftPadding: window.pad
        actions: Component { Rectangle { objectName: "headerActions"; implicitWidth: 60; implicitHeight: 28 } }
        onMenuRequested: window.menus++
    }
}
)";

TEST_F(LayoutBoxesQml, ThePageHeaderStacksShowsProgressAndClearsACollapsedSidebar)
{
    open(pageHeaderQml);
    settle();
    auto *header = item("pageHeader");
    auto *body = item("pageHeaderBody");
    auto *title = item("pageHeaderTitle");

    // 370 inside the padding: progress and actions under the title, right-aligned.
    QQuickItem *actions = item("headerActions");
    QQuickItem *progress = item("pageHeaderProgress");
    ASSERT_TRUE(actions && progress);
    // The items sit at different depths in the header, so their own x and y can't be compared.
    // Both helpers map into the body's coordinates first.
    const auto topIn = [&](QQuickItem *child) { return child->mapToItem(body, QPointF(0, 0)).y(); };
    const auto rightIn = [&](QQuickItem *child) { return child->mapToItem(body, QPointF(child->width(), 0)).x(); };
    EXPECT_GT(topIn(progress), title->height());
    // 370 is the body's full width, so both items end at its right edge.
    EXPECT_DOUBLE_EQ(rightIn(actions), 370);
    EXPECT_DOUBLE_EQ(rightIn(progress), 370);
    EXPECT_GT(topIn(actions), topIn(progress));

    // From 380 beside the title; side by side with each other only from the title's width + 380.
    window->setProperty("headerWidth", 420);
    settle();
    // At 420 the body is exactly 380 wide, the first width that no longer stacks.
    EXPECT_LT(topIn(progress), title->height());
    EXPECT_GT(topIn(actions), topIn(progress) + progress->height() - 1) << "still one under the other";
    // 40 is the padding on both sides, so the body gets exactly the title's width plus 380, the
    // smallest width that pairs progress with actions.
    window->setProperty("headerWidth", 40 + title->implicitWidth() + 380);
    settle();
    // Progress and actions differ in height, so their centres are compared rather than their tops,
    // with half a pixel for rounding.
    EXPECT_NEAR(topIn(actions) + actions->height() / 2, topIn(progress) + progress->height() / 2, 0.5);
    EXPECT_GT(actions->mapToItem(body, QPointF(0, 0)).x(), rightIn(progress));

    // 3 of 0: no row at all; loading keeps an invisible one of the same size.
    const QSizeF rowSize = progress->size();
    window->setProperty("total", 0);
    settle();
    EXPECT_EQ(header->property("progressSlot").toString(), "custom");
    // Uses findItem because the row is expected to be gone, not merely hidden.
    EXPECT_FALSE(findItem(header, QStringLiteral("pageHeaderProgress")));
    window->setProperty("loading", true);
    settle();
    // The earlier row was removed when the total became 0, so the old pointer must not be used
    // again and the new row is looked up.
    progress = item("pageHeaderProgress");
    ASSERT_TRUE(progress);
    EXPECT_FALSE(findItem(progress, QStringLiteral("fadeContent"))->isVisible());
    // The same row ("0 of 0" and the bar), only invisible.
    EXPECT_DOUBLE_EQ(progress->height(), rowSize.height());
    // The text changes from "3 of 8" to "0 of 0", and digits may differ in width, so the width
    // gets 4 px of slack while the height must match.
    EXPECT_NEAR(progress->width(), rowSize.width(), 4);

    // Beside a collapsed sidebar a 20 px padding grows by 30; a 60 px one does not move.
    EXPECT_DOUBLE_EQ(body->x(), 20);
    window->setProperty("collapsed", true);
    settle();
    EXPECT_DOUBLE_EQ(body->x(), 50);
    window->setProperty("pad", 60);
    settle();
    EXPECT_DOUBLE_EQ(body->x(), 60);
}

TEST_F(LayoutBoxesQml, ACompactPageHeaderOffersTheMenuInItsIconRow)
{
    open(pageHeaderQml);
    // The theme's window width selects the compact form, while headerWidth only sizes the item, so
    // both have to change.
    theme.setWindowWidth(480);
    window->setProperty("headerWidth", 480);
    settle();
    auto *slotted = item("slottedHeader");
    ASSERT_TRUE(slotted);
    EXPECT_FALSE(findItem(window->contentItem(), QStringLiteral("headerSearchButton"))->isVisible());
    auto *menu = item("headerMenuButton");
    // At least 44 px wide, to leave a target large enough for a finger.
    EXPECT_GE(menu->width(), 44);
    // QTest clicks in window coordinates, so the button's centre is mapped to the scene.
    const QPointF centre = menu->mapToScene(QPointF(menu->width() / 2, menu->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    EXPECT_EQ(window->property("menus").toInt(), 1);
    // The collapsed sidebar has no say on a compact window.
    window->setProperty("collapsed", true);
    settle();
    EXPECT_DOUBLE_EQ(item("pageHeaderBody")->x(), 20);
}

// The header only reports a toggle; the window flips collapsed and feeds it back. chosen is
// extended with concat because assigning a new array notifies bindings, which a push in place
// would not do. The two sort buttons differ on purpose: progressAsc is not the default for goals,
// while dateModified is the default for notes.
const char *const sectionQml = R"(
import QtQuick
import Quellory.Ui.Layout

Window {
    id: window
    required property QtObject appTheme
    property bool collapsed: true
    property int count: 0
    property int toggles: 0
    property var chosen: []
    width: 600
    height: 900
    ListSectionHeader {
        objectName: "section"
        width: 400
        theme: window.appTheme
        title: "Today"
        count: window.count
        collapsible: true
        collapsed: window.collapsed
        toggles: true
        onToggled: { window.toggles++; window.collapsed = !window.collapsed }
    }
    SortMenuButton {
        objectName: "goalsSort"
        y: 100
        theme: window.appTheme
        menuName: "goals"
        current: "progressAsc"
        onSelected: option => window.chosen = window.chosen.concat([option])
    }
    SortMenuButton {
        objectName: "notesSort"
        x: 200
        y: 100
        theme: window.appTheme
        menuName: "notes"
        current: "dateModified"
    }
}
)";

TEST_F(LayoutBoxesQml, SectionHeadersAnnounceTheirToggleAndSortButtonsShowTheirOrder)
{
    open(sectionQml);
    settle();
    auto *section = item("section");
    EXPECT_EQ(section->property("accessibleLabel").toString(), "Expand Today section");
    // The title is drawn in capitals, while the accessible label above keeps it as written.
    EXPECT_EQ(findItem(section, QStringLiteral("sectionTitle"))->property("text").toString(), "TODAY");
    EXPECT_FALSE(findItem(section, QStringLiteral("sectionCount"))->isVisible());
    // With the count hidden no label width or gap is added, which leaves the bare 36.
    EXPECT_DOUBLE_EQ(findItem(section, QStringLiteral("sectionTitleRow"))->property("reserve").toDouble(), 36);
    // The click lands in the middle of the 400 px wide header, so the row itself must respond.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, section->mapToScene(QPointF(200, 10)).toPoint());
    EXPECT_EQ(window->property("toggles").toInt(), 1);
    EXPECT_EQ(section->property("accessibleLabel").toString(), "Collapse Today section");
    window->setProperty("count", 4);
    settle();
    EXPECT_TRUE(findItem(section, QStringLiteral("sectionCount"))->isVisible());
    // Reserved now are the label's width, a gap of 8 and the 36. The label's width depends on the
    // font, so the check is only that it adds something.
    EXPECT_GT(findItem(section, QStringLiteral("sectionTitleRow"))->property("reserve").toDouble(), 36 + 8);

    auto *goals = item("goalsSort");
    // The order that is not the default shows in three ways: the active flag, a bold label and the
    // dot. Notes, at its default, shows neither dot nor label.
    EXPECT_TRUE(goals->property("active").toBool());
    auto *label = findItem(goals, QStringLiteral("sortLabel"));
    EXPECT_EQ(label->property("text").toString(), "Progress");
    EXPECT_EQ(label->property("font").value<QFont>().weight(), QFont::Bold);
    EXPECT_TRUE(findItem(goals, QStringLiteral("sortActiveDot"))->isVisible());
    auto *notes = item("notesSort");
    EXPECT_FALSE(findItem(notes, QStringLiteral("sortActiveDot"))->isVisible());
    EXPECT_FALSE(findItem(notes, QStringLiteral("sortLabel"))->isVisible());

    // Choosing the order already current still reports it, and closes the menu.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, goals->mapToScene(QPointF(10, 10)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return goals->property("menuOpen").toBool(); }, 1000));
    settle();
    QQuickItem *option = nullptr;
    // An option may become visible some time after menuOpen turns true, so it is looked up afresh
    // on each poll. The pointer is captured by reference because the check mark and the click
    // below need it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            option = findItem(window->contentItem(), QStringLiteral("sortOption_progressAsc"));
            return option && option->isVisible();
        },
        1000));
    EXPECT_TRUE(findItem(option, QStringLiteral("sortOptionCheck"))->isVisible());
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, option->mapToScene(QPointF(100, 24)).toPoint());
    // Compares the whole list, so a second report of the same choice would fail too.
    EXPECT_EQ(window->property("chosen").toStringList(), QStringList{"progressAsc"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !goals->property("menuOpen").toBool(); }, 1000));
}

// The list holds 100 rows of 40, 4000 px in a 400 px high window, so there is room to scroll. It
// fills a column of at most 600 in a window of 1200, which leaves empty margins on both sides.
const char *const scaffoldQml = R"(
import QtQuick
import Quellory.Ui.Layout

Window {
    id: window
    required property QtObject appTheme
    property string shown: "a"
    width: 1200
    height: 400
    PageScaffold {
        objectName: "scaffold"
        anchors.fill: parent
        theme: window.appTheme
        maxContentWidth: 600
        horizontalPadding: 20
        scrollView: list
        ListView {
            id: list
            objectName: "list"
            anchors.fill: parent
            model: 100
            delegate: Rectangle { width: ListView.view.width; height: 40 }
        }
    }
    ValueChangeSwitcher {
        objectName: "switcher"
        theme: window.appTheme
        value: window.shown
        delegate: Component { Text { text: window.shown } }
    }
}
)";

TEST_F(LayoutBoxesQml, TheScaffoldScrollsItsListFromTheMarginsAndTheSwitcherSwapsOnlyOnChange)
{
    open(scaffoldQml);
    settle();
    auto *list = item("list");
    EXPECT_DOUBLE_EQ(item("pageColumn")->width(), 600);
    // The column is centred at (1200 - 600) / 2 = 300, and the padding moves the list 20 further
    // in.
    EXPECT_DOUBLE_EQ(list->mapToScene(QPointF(0, 0)).x(), 300 + 20);
    ASSERT_EQ(list->property("contentY").toDouble(), 0);
    // A wheel turn over the empty margin, well left of the content column.
    QWheelEvent wheel(QPointF(50, 200), QPointF(50, 200), QPoint(0, 0), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers the wheel event before it returns, so the new position is read without
    // settling. The delta of -120 is one notch downwards, and x = 50 lies well outside the column
    // that starts at 300.
    QCoreApplication::sendEvent(window.get(), &wheel);
    EXPECT_GT(list->property("contentY").toDouble(), 0);

    auto *switcher = item("switcher");
    // Showing the first value does not count as a change.
    EXPECT_EQ(switcher->property("changeCount").toInt(), 0);
    window->setProperty("shown", "a");
    EXPECT_EQ(switcher->property("changeCount").toInt(), 0) << "an equal value changes nothing";
    window->setProperty("shown", "b");
    EXPECT_EQ(switcher->property("changeCount").toInt(), 1);
    settle();
    // Reduced motion: the old child is gone at once.
    int children = 0;
    // Counts by object name, since the switcher may own other items. Each match adds 1, and a
    // leftover old child would make the sum 2.
    for (QQuickItem *child : switcher->childItems())
        children += child->objectName() == QLatin1String("switcherChild");
    EXPECT_EQ(children, 1);
}

// backs collects the fallback of each request, so a test can check both how often back was asked
// for and with what target.
const char *const screenHeaderQml = R"(
import QtQuick
import Quellory.Ui.Layout

Window {
    id: window
    required property QtObject appTheme
    property var backs: []
    property bool compactOnly: false
    property int count: 0
    width: 800
    height: 400
    ScreenHeader {
        objectName: "screenHeader"
        width: 600
        theme: window.appTheme
        title: "Archived projects"
        subtitle: "2 items"
        backFallback: "/settings"
        backOnCompactOnly: window.compactOnly
        onBackRequested: fallback => window.backs = window.backs.concat([fallback])
    }
    GroupHeader {
        objectName: "group"
        y: 200
        width: 600
        theme: window.appTheme
        title: "Tomorrow"
        subtitle: "Sat, Dec 20"
        count: window.count
    }
}
)";

TEST_F(LayoutBoxesQml, ScreenHeadersGoBackToTheirFallbackAndGroupHeadersCountFromOne)
{
    open(screenHeaderQml);
    settle();
    auto *header = item("screenHeader");
    auto *back = item("backButton");
    ASSERT_TRUE(back->isVisible());
    EXPECT_EQ(back->property("tooltip").toString(), "Back");
    // Back leaves 8 px on the left; the title starts after the button and its gap.
    EXPECT_DOUBLE_EQ(back->mapToItem(header, QPointF(0, 0)).x(), 8);
    // The title starts after the 8 px inset, the button and another 8 px. The button's width is
    // read from the item so that a change of its size does not break the check.
    EXPECT_DOUBLE_EQ(item("screenHeaderTitle")->mapToItem(header, QPointF(0, 0)).x(), 8 + back->width() + 8);
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
    // One click gives one request that carries the fallback; the header itself goes nowhere.
    EXPECT_EQ(window->property("backs").toStringList(), QStringList{"/settings"});
    // Back on compact windows only: a regular window shows none and pads 20.
    window->setProperty("compactOnly", true);
    settle();
    // What counts as compact is the theme's window width, set to 1280 in open(), and not the
    // header's own 600.
    EXPECT_FALSE(back->isVisible());
    EXPECT_DOUBLE_EQ(item("screenHeaderTitle")->mapToItem(header, QPointF(0, 0)).x(), 20);

    auto *count = item("groupCount");
    EXPECT_FALSE(count->isVisible());
    window->setProperty("count", 3);
    settle();
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->property("text").toString(), "3");
    // Title, subtitle and count share one baseline.
    auto *title = item("groupTitle");
    auto *subtitle = item("groupSubtitle");
    // baselineOffset is measured from the text's own top, so y is added to compare texts of
    // different font sizes. y is relative to the parent, so this holds for items that share one.
    const auto baseline = [](QQuickItem *text) { return text->y() + text->baselineOffset(); };
    EXPECT_DOUBLE_EQ(baseline(subtitle), baseline(title));
    EXPECT_DOUBLE_EQ(baseline(count), baseline(title));
    // The subtitle follows the title's actual width with a gap of 8, so the title must not stretch
    // to fill the row.
    EXPECT_DOUBLE_EQ(subtitle->x(), title->x() + title->width() + 8);
}

} // namespace
} // namespace quellory
