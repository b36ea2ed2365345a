// The drop-down, icon segment, scaled label box, pull-to-refresh and bottom-pinned fill drawn in a
// window, with their rules from the C++ side.

#include "ui/theme/app_palette.h"
#include "tests/support/qml_items.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/small_widgets.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Quellory_Ui_WidgetsPlugin)

namespace quellory {
namespace {

// One window holds every control under test, found by object name. Its root properties record what
// the controls signal. The chosen list is replaced through concat and not changed in place,
// because a QML var property gives no change notice for an edit inside its value.
const char *const windowQml = R"(
import QtQuick
import Quellory.Ui.Widgets

Window {
    id: window
    required property QtObject appTheme
    property var chosen: []
    property int chosenIndex: -1
    property int ticks: 0
    property int refreshes: 0
    width: 400
    height: 400

    DropdownSelect {
        objectName: "dropdown"
        theme: window.appTheme
        width: 160
        values: ["Day", "Week", "Month"]
        currentValue: "Week"
        onHapticTick: window.ticks++
        onActivated: (value, index) => {
            window.chosen = window.chosen.concat([value])
            window.chosenIndex = index
        }
    }
    DropdownSelect {
        objectName: "builtDropdown"
        theme: window.appTheme
        y: 30
        width: 160
        values: [1, 2]
        currentValue: 2
        valueDelegate: Text {
            required property var value
            required property color textColor
            text: value + " days"
            color: textColor
        }
    }
    IconSegment {
        objectName: "segment"; theme: window.appTheme; x: 200; width: 40; glyph: "x"; label: "Board"
    }
    ScaledLabelBox {
        objectName: "longLabel"; y: 60; side: 24; label: "A label far too long for the box"
        labelFont.pixelSize: 14
    }
    ScaledLabelBox {
        objectName: "shortLabel"; x: 40; y: 60; side: 24; label: "A"
    }
    ScaledLabelBox {
        objectName: "customChild"; x: 80; y: 60; side: 24
        Rectangle { objectName: "bigChild"; width: 96; height: 48; color: "red" }
    }
    ScaledLabelBox {
        objectName: "tallChild"; x: 120; y: 60; side: 24
        Rectangle { objectName: "tall"; width: 12; height: 96; color: "red" }
    }
    ScaledLabelBox {
        objectName: "smallChild"; x: 160; y: 60; side: 24
        Rectangle { objectName: "small"; width: 10; height: 10; color: "red" }
    }
    ScaledLabelBox {
        objectName: "exactChild"; x: 200; y: 60; side: 24
        Rectangle { objectName: "exact"; width: 24; height: 24; color: "red" }
    }
    TextSegment {
        objectName: "longSegment"; theme: window.appTheme; x: 240; y: 60; width: 40; label: "Everything at once"
    }
    TextSegment {
        objectName: "shortSegment"; theme: window.appTheme; x: 290; y: 60; width: 40; label: "Day"
    }
    AppRefreshIndicator {
        objectName: "refresh"; theme: window.appTheme; y: 100; width: 200; height: 100
        onRefreshRequested: window.refreshes++
    }
    Column {
        objectName: "column"
        y: 220
        width: 200
        Rectangle { width: 200; height: 60; color: "grey" }
        BottomPinnedFill {
            objectName: "pinned"
            width: 200
            viewportHeight: 150
            precedingExtent: 60
            Rectangle { objectName: "pinnedChild"; width: 40; height: 20; color: "blue" }
        }
    }
}
)";

using testing::findItem;

// Builds a fresh window for each test, so the tick, choice and refresh counters start from zero
// every time.
class SharedControlsQmlTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use the window without
    // checking it again.
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/shared_controls_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("appTheme"), QVariant::fromValue(&theme)}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }
    // Calls a function on a QML item by name. Untyped QML functions take and return QVariant,
    // hence the argument types. A function that returns nothing gives an empty result, which reads
    // as false, so the answer matters just for functions such as release.
    bool call(const QString &name, const char *method, QVariant argument = {})
    {
        QVariant result;
        // invokeMethod must match the number of arguments, so an invalid QVariant, the default,
        // stands for a call without any.
        if (argument.isValid())
            QMetaObject::invokeMethod(item(name), method, Q_RETURN_ARG(QVariant, result),
                                      Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(item(name), method, Q_RETURN_ARG(QVariant, result));
        return result.toBool();
    }

    Theme theme;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(SharedControlsQmlTest, DropdownTicksThenReportsOnlyAChosenValue)
{
    // The expected colour and chevron come from the C++ style function, so the test holds the QML
    // to that rule and not to a copy of its values.
    const DropdownSelectStyle style = dropdownSelectStyle(theme.palette());
    auto *dropdown = item(u"dropdown"_qs);
    EXPECT_EQ(dropdown->property("color").value<QColor>(), style.box.fill);
    EXPECT_EQ(findItem(dropdown, u"dropdownChevron"_qs)->property("text").toString(),
              materialIcon(style.chevronCodePoint)->text());

    // The current value and each entry show, as text or through the caller's view, and the shown
    // value follows the current one.
    const auto shownText = [&](QQuickItem *box, const QString &name) {
        // The named item is a holder, and the view it made is behind its "item" property. A
        // missing holder or an empty one gives an empty string, which matches none of the expected
        // texts.
        QQuickItem *view = findItem(box, name);
        QObject *made = view ? view->property("item").value<QObject *>() : nullptr;
        return made ? made->property("text").toString() : QString();
    };
    EXPECT_EQ(shownText(dropdown, u"dropdownCurrent"_qs), u"Week"_qs);
    EXPECT_EQ(shownText(item(u"builtDropdown"_qs), u"dropdownCurrent"_qs), u"2 days"_qs);
    dropdown->setProperty("currentValue", u"Day"_qs);
    EXPECT_EQ(shownText(dropdown, u"dropdownCurrent"_qs), u"Day"_qs);

    // Opening and closing the menu without a choice does nothing.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(20, 10));
    // The menu may not be open as soon as the click returns, so the state is polled before the
    // entries are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dropdown->property("menuOpen").toBool(); }));
    QStringList entries;
    // The view inside an entry has the same name in each of them, so it is searched for within its
    // own entry and not from the window.
    for (int index = 0; index < 3; ++index)
        entries << shownText(findItem(window->contentItem(), u"dropdownEntry%1"_qs.arg(index)),
                             u"dropdownEntryView"_qs);
    EXPECT_EQ(entries, (QStringList{u"Day"_qs, u"Week"_qs, u"Month"_qs}));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dropdown->property("menuOpen").toBool(); }));
    EXPECT_EQ(window->property("ticks").toInt(), 0);

    // Calls the choice directly with a zero-based index, so 2 is "Month". One tick and one
    // recorded value must follow.
    QMetaObject::invokeMethod(dropdown, "choose", Q_ARG(QVariant, 2));
    EXPECT_EQ(window->property("ticks").toInt(), 1);
    EXPECT_EQ(window->property("chosen").toStringList(), QStringList{u"Month"_qs});
    // An index outside the values is no choice.
    QMetaObject::invokeMethod(dropdown, "choose", Q_ARG(QVariant, -1));
    // The tick count stays at 1, so the rejected index gives no feedback either.
    EXPECT_EQ(window->property("ticks").toInt(), 1);
}

// From the keyboard: a Tab stop with its ring, opened by Space on the current value; Up and Down
// move round the entries, Enter picks, Escape closes without a choice, and the keys come back to
// the box either way.
TEST_F(SharedControlsQmlTest, DropdownIsWorkedFromTheKeyboard)
{
    auto *dropdown = item(u"dropdown"_qs);
    EXPECT_TRUE(dropdown->activeFocusOnTab());
    // The reason matters: the focus ring is for keyboard focus, so the focus is given as a Tab key
    // would give it.
    dropdown->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(findItem(dropdown, u"focusRing"_qs)->isVisible());
    // Looks the entry up afresh on every call, because entries may not exist until the menu has
    // opened. The waits below test for null for the same reason.
    const auto entry = [&](int index) { return findItem(window->contentItem(), u"dropdownEntry%1"_qs.arg(index)); };

    QTest::keyClick(window.get(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry(1) && entry(1)->hasActiveFocus(); })) << "opens on Week";
    // The first Up goes from entry 1 to entry 0 and the second wraps round to entry 2.
    QTest::keyClick(window.get(), Qt::Key_Up);
    QTest::keyClick(window.get(), Qt::Key_Up);
    EXPECT_TRUE(entry(2)->hasActiveFocus()) << "Up from the first entry goes round to the last";
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dropdown->property("menuOpen").toBool(); }));
    EXPECT_TRUE(dropdown->hasActiveFocus());
    EXPECT_EQ(window->property("ticks").toInt(), 0);

    QTest::keyClick(window.get(), Qt::Key_Return);
    // Return opens the menu as Space does. Escape chose nothing before, so the current value is
    // still "Week" and the focus starts on entry 1 again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry(1) && entry(1)->hasActiveFocus(); }));
    QTest::keyClick(window.get(), Qt::Key_Down);
    QTest::keyClick(window.get(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dropdown->property("menuOpen").toBool(); }));
    // A single recorded value shows that the Return that opened the menu was not also taken as a
    // pick. Down went from entry 1 to entry 2, which is "Month".
    EXPECT_EQ(window->property("chosen").toStringList(), QStringList{u"Month"_qs});
    EXPECT_EQ(window->property("chosenIndex").toInt(), 2);
    EXPECT_TRUE(dropdown->hasActiveFocus());
}

TEST_F(SharedControlsQmlTest, IconSegmentColourFollowsSelectionAndHoverShowsTheLabel)
{
    auto *segment = item(u"segment"_qs);
    EXPECT_EQ(segment->width(), 40);
    // The C++ function gives the colour for a progress between 0, not selected, and 1, selected.
    // The test compares both ends and leaves out the frames between.
    EXPECT_EQ(segment->property("contentColor").value<QColor>(), segmentContentColor(0, theme.palette()));
    segment->setProperty("selected", true);
    QTest::qWait(250); // past the 160 ms colour change
    EXPECT_EQ(segment->property("contentColor").value<QColor>(), segmentContentColor(1, theme.palette()));

    // The point is inside the segment and is mapped to the window, since the segment starts at x
    // 200. This move starts the wait for the tooltip.
    QTest::mouseMove(window.get(), segment->mapToScene({10, 10}).toPoint());
    QTest::qWait(100);
    EXPECT_FALSE(segment->property("tooltipShown").toBool()); // not before 300 ms
    // Polls for up to a second and does not check at exactly 300 ms, so a slow machine does not
    // fail the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return segment->property("tooltipShown").toBool(); }, 1000));
}

TEST_F(SharedControlsQmlTest, ScaledLabelBoxFitsWithoutClipping)
{
    QTest::qWait(20); // the boxes lay out in their polish step
    // Scale: -1 for "below 1", else exactly this.
    const struct {
        const char *box;
        const char *content;
        double scale;
    } cases[] = {
        {"longLabel", "scaledLabel", -1},
        {"shortLabel", "scaledLabel", 1.0},
        {"customChild", "bigChild", 24.0 / 97}, // too wide: the width decides (96 laid out as 97)
        {"tallChild", "tall", 0.25},            // too tall: the height decides
        {"smallChild", "small", 1.0},           // never scaled up
        {"exactChild", "exact", 24.0 / 25},     // the box lays content out half a pixel wider, rounded up
    };
    // The width used for a custom child is its own plus half a pixel, rounded up: 96 becomes 97
    // and gives 24/97, and 24 becomes 25 and gives 0.96. The tall child is bound by its height,
    // 24/96 = 0.25. The small one would fit at more than twice its size, but the scale stops at 1.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        auto *box = item(QString::fromLatin1(c.box));
        QQuickItem *content = findItem(box, QString::fromLatin1(c.content));
        ASSERT_TRUE(content);
        // A custom child is drawn through its holder, which carries the scale.
        if (!QString::fromLatin1(c.content).startsWith(u"scaled"))
            content = content->parentItem();
        // Mapping into the box applies the scale, so this is the size as drawn and not the
        // content's own size.
        const QRectF drawn = content->mapRectToItem(box, content->boundingRect());
        EXPECT_LE(drawn.width(), 24.0 + 1e-6);
        EXPECT_LE(drawn.height(), 24.0 + 1e-6);
        // The exact scale of a text depends on the font of the machine, so for the long label it
        // is enough that it was made smaller.
        if (c.scale < 0)
            EXPECT_LT(content->scale(), 1.0);
        else
            EXPECT_NEAR(content->scale(), c.scale, 1e-9);
        // Centred in the square.
        EXPECT_NEAR(drawn.center().x(), 12, 1);
        // Half of the 24 px side is 12; the pixel of tolerance allows for the rounded layout size.
        EXPECT_NEAR(drawn.center().y(), 12, 1);
    }

    // A segment's label keeps 2 px free on each side: a long one is scaled down into the 36 px
    // between, a short one keeps its size; both stay centred.
    for (const char *name : {"longSegment", "shortSegment"}) {
        SCOPED_TRACE(name);
        auto *segment = item(QString::fromLatin1(name));
        QQuickItem *label = findItem(segment, u"segmentLabel"_qs);
        ASSERT_TRUE(label);
        const QRectF drawn = label->mapRectToItem(segment, label->boundingRect());
        // The limit is the segment's 40 px less 2 px on each side. The implicit width is the
        // text's own width before any scaling.
        const bool tooLong = label->implicitWidth() > 36;
        // Checks the test's own premise first: with the font in use, the long label must really be
        // too wide and the short one must fit.
        EXPECT_EQ(tooLong, QString::fromLatin1(name) == u"longSegment"_qs) << label->implicitWidth();
        EXPECT_EQ(label->scale() < 1.0, tooLong);
        EXPECT_LE(drawn.width(), 36.0 + 1e-6);
        // The middle of a 40 px segment is at 20, for a scaled label as well as for one at its
        // full size.
        EXPECT_NEAR(drawn.center().x(), 20, 1);
    }
}

TEST_F(SharedControlsQmlTest, RefreshStartsOnlyFromTheEdgePastTheDisplacementAndWaitsForTheOwner)
{
    // Exactly 40 is enough to start a refresh and 39 is not. A pull that began away from the edge
    // starts none, even at 80.
    const struct {
        const char *name;
        bool atEdge;
        double pulled;
        bool starts;
    } cases[] = {
        {"short pull", true, 39, false},
        {"from the edge past 40", true, 40, true},
        {"started mid-list", false, 80, false},
    };
    auto *refresh = item(u"refresh"_qs);
    // One indicator goes through all the cases and its counter is not reset, so the expected
    // number runs on: 0, then 1, then still 1.
    int expected = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The three calls make one gesture and their order counts: the start says whether the list
        // was at its edge, the pull sets the distance, and the release decides.
        call(u"refresh"_qs, "beginPull", c.atEdge);
        call(u"refresh"_qs, "pullTo", c.pulled);
        EXPECT_EQ(call(u"refresh"_qs, "release"), c.starts);
        expected += c.starts ? 1 : 0;
        EXPECT_EQ(window->property("refreshes").toInt(), expected);
        EXPECT_EQ(refresh->property("refreshing").toBool(), c.starts);
        // The indicator stays until the owner is done; no second refresh meanwhile.
        if (c.starts) {
            EXPECT_TRUE(findItem(refresh, u"refreshIndicator"_qs)->isVisible());
            call(u"refresh"_qs, "beginPull", true);
            call(u"refresh"_qs, "pullTo", 80);
            // This pull would start a refresh at any other time, but it is refused while one is
            // running. The unchanged total in the next case shows that no second request went out.
            EXPECT_FALSE(call(u"refresh"_qs, "release"));
            // Plays the owner reporting that its work is done. Without it the control would still
            // be refreshing when the next case begins.
            QMetaObject::invokeMethod(refresh, "finishRefresh");
            EXPECT_FALSE(refresh->property("refreshing").toBool());
            EXPECT_FALSE(findItem(refresh, u"refreshIndicator"_qs)->isVisible());
        }
    }
    // The style reaches QML as a map, so the colour is read by its key and compared with the
    // palette entry it should come from.
    EXPECT_EQ(refresh->property("indicatorStyle").toMap().value(u"colour"_qs).value<QColor>(),
              theme.palette().inkTertiary.color());
}

TEST_F(SharedControlsQmlTest, BottomPinnedFillPlacesItsChildAtTheBottomCentre)
{
    auto *pinned = item(u"pinned"_qs);
    EXPECT_DOUBLE_EQ(pinned->height(), 90); // 150 viewport - 60 above
    auto *child = item(u"pinnedChild"_qs);
    // The child's rectangle is mapped into the fill, so bottom and centre can be compared with the
    // fill's own size whatever lies between the two.
    const QRectF at = child->mapRectToItem(pinned, child->boundingRect());
    EXPECT_DOUBLE_EQ(at.bottom(), pinned->height());
    EXPECT_DOUBLE_EQ(at.center().x(), pinned->width() / 2);
    // With 400 px above in a viewport of 150 there is no room left, and the difference would be
    // -250. The fill then takes its child's height of 20 and never goes negative.
    pinned->setProperty("precedingExtent", 400);
    EXPECT_DOUBLE_EQ(pinned->height(), 20);
}

} // namespace
} // namespace quellory
