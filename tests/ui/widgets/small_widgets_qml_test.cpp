// The small shared widgets drawn in a window: their colours, sizes and outlines come from the
// C++ rules through WidgetStyle.

#include "ui/theme/app_palette.h"
#include "tests/support/qml_items.h"
#include "ui/theme/theme.h"
#include "ui/widgets/small_widgets.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Has to stand outside the namespaces, because it declares a symbol that the plugin defines at
// global scope.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_WidgetsPlugin)

namespace quellory {
namespace {

// The counters exist so that C++ can read back what the signals did. Most items lie on top of each
// other at the origin, which is fine because they are only inspected or driven by key, while the
// icon button sits apart at 200, 200 to be clicked. The Escape scopes come last and cover the
// window, so that click also relies on them letting the mouse through. Each scope and the leaf ask
// for focus, which leads the active focus down to the leaf.
const char *const windowQml = R"(
import QtQuick
import Quellory.Ui.Widgets

Window {
    id: window
    required property QtObject appTheme
    property int outerEscapes: 0
    property int innerEscapes: 0
    property int clicks: 0
    property int toggles: 0
    width: 300
    height: 300

    TintedDotChip { objectName: "tinted"; theme: window.appTheme; label: "12"; chipColour: "#ff0000"; showDot: true }
    TintedDotChip { objectName: "plain"; theme: window.appTheme; label: "Draft"; size: "badge" }
    TintedDotChip { objectName: "noDot"; theme: window.appTheme; label: "x"; chipColour: "#00ff00" }
    TintedDotChip { objectName: "glyphed"; theme: window.appTheme; label: "x"; chipColour: "#00ff00"; glyph: "\ue8b6"; showDot: true }
    SelectableTile { objectName: "tile"; theme: window.appTheme; radius: 8; width: 40; height: 40 }
    ToggleChip { objectName: "toggle"; theme: window.appTheme; label: "Week"; onClicked: window.toggles++ }
    CardBox { objectName: "card"; theme: window.appTheme; width: 50; height: 50 }
    AppIconButton {
        objectName: "iconButton"; theme: window.appTheme; glyph: "\ue5cd"; accessibilityLabel: "Close"
        x: 200; y: 200
        onClicked: window.clicks++
    }

    EscapeKeyScope {
        objectName: "outer"
        anchors.fill: parent
        focus: true
        onEscapePressed: window.outerEscapes++
        EscapeKeyScope {
            objectName: "inner"
            anchors.fill: parent
            focus: true
            onEscapePressed: window.innerEscapes++
            Item { objectName: "leaf"; focus: true }
        }
    }
}
)";

using testing::findItem;

// Gives an invalid colour when the variant holds none, so a missing property fails the comparison
// instead of passing as black.
QColor colourOf(const QVariant &v) { return v.value<QColor>(); }

// Shares one window among the drawing, keyboard and accessibility checks of a test. The theme and
// the engine are declared before the window and therefore outlive it.
class SmallWidgetsQmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/small_widgets_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow *>(
            component.createWithInitialProperties({{QStringLiteral("appTheme"), QVariant::fromValue(&theme)}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        window->requestActivate();
        // Being exposed is not enough here: an item has active focus, and receives keys, only
        // while its window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }
    // Reads a style that QML holds as a map. An unknown property gives an empty map, whose values
    // are then invalid and do not match. The named item has to exist.
    QVariantMap style(const QString &name, const char *property)
    {
        return item(name)->property(property).toMap();
    }

    Theme theme;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(SmallWidgetsQmlTest, TintedChipsFollowTheChipRules)
{
    const AppPalette &palette = theme.palette();
    // Each row repeats the properties its chip has in the QML above, so the two must be changed
    // together. No colour is written as nullopt. The last chip asks for both a dot and a glyph,
    // and the glyph wins; the third shows that a colour alone brings no dot.
    const struct {
        QString name;
        std::optional<QColor> colour;
        bool glyph;
        ChipSize size;
        bool dot;
        QString leading;
    } cases[] = {
        {u"tinted"_qs, QColor(u"#ff0000"_qs), false, ChipSize::chip, true, u"dot"_qs},
        {u"plain"_qs, std::nullopt, false, ChipSize::badge, false, u"none"_qs},
        {u"noDot"_qs, QColor(u"#00ff00"_qs), false, ChipSize::chip, false, u"none"_qs},
        {u"glyphed"_qs, QColor(u"#00ff00"_qs), true, ChipSize::chip, true, u"glyph"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The expected style comes from the same C++ rule, so this test checks that the rule
        // reaches the drawn items, not the numbers in it.
        const TintedDotChipStyle expected = tintedDotChipStyle(c.colour, c.glyph, c.size, c.dot, palette);
        auto *chip = item(c.name);
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->property("color").value<QColor>(), expected.background);
        EXPECT_EQ(style(c.name, "chipStyle").value(u"leading"_qs).toString(), c.leading);
        EXPECT_EQ(findItem(chip, u"chipDot"_qs)->isVisible(), c.leading == u"dot"_qs);
        EXPECT_EQ(findItem(chip, u"chipGlyph"_qs)->isVisible(), c.leading == u"glyph"_qs);
        EXPECT_EQ(colourOf(findItem(chip, u"chipLabel"_qs)->property("color")), expected.foreground);
        // The chip is its label plus the padding above and below: a padding of 3 makes it 6 px
        // taller than the text.
        EXPECT_DOUBLE_EQ(chip->height() - findItem(chip, u"chipLabel"_qs)->height(), 2 * expected.paddingVertical);
    }
}

TEST_F(SmallWidgetsQmlTest, TileAndToggleChipShowTheirSelection)
{
    const AppPalette &palette = theme.palette();
    auto *tile = item(u"tile"_qs);
    auto *toggle = item(u"toggle"_qs);
    // Selecting first and then deselecting shows that the selected look is also taken away again.
    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        tile->setProperty("selected", selected);
        toggle->setProperty("selected", selected);
        // The radius of 8 is the one the tile has in the QML.
        const BoxDecoration tileBox = selectableTileDecoration(selected, std::nullopt, std::nullopt, 8, palette);
        // A tile without a fill has an invalid colour in C++ but must reach QML as transparent.
        // The two do not compare equal, so the expected side is converted.
        EXPECT_EQ(colourOf(style(u"tile"_qs, "decoration").value(u"fill"_qs)),
                  tileBox.fill.isValid() ? tileBox.fill : QColor(Qt::transparent));
        EXPECT_DOUBLE_EQ(style(u"tile"_qs, "decoration").value(u"borderWidth"_qs).toDouble(), selected ? 1.0 : 0.0);
        const ToggleChipStyle chip = toggleChipStyle(selected, palette);
        EXPECT_EQ(findItem(toggle, u"toggleChipLabel"_qs)->property("font").value<QFont>().weight(),
                  QFont::Weight(chip.labelWeight));
        // The minimum height has to hold in both states, although the label weight may change with
        // the selection.
        EXPECT_GE(toggle->height(), 32.0);
    }
}

TEST_F(SmallWidgetsQmlTest, CardAndButtonsUseTheirTokens)
{
    const BoxDecoration card = cardDecoration(theme.palette());
    auto *cardItem = item(u"card"_qs);
    EXPECT_EQ(cardItem->property("color").value<QColor>(), card.fill);
    EXPECT_DOUBLE_EQ(cardItem->property("radius").toDouble(), card.radius);

    auto *button = item(u"iconButton"_qs);
    // The button sets no tooltip of its own, so its accessibility label has to stand in for one.
    EXPECT_EQ(button->property("effectiveTooltip").toString(), u"Close"_qs);
    // The glyph's width plus 18 px gives the button's width, so a 20 px glyph makes a button of 38
    // px. Split evenly that is 9 px a side, and the press at 5, 5 then lands beside the glyph and
    // shows that the padding is clickable too.
    EXPECT_DOUBLE_EQ(button->width(), findItem(button, u"appIconButtonGlyph"_qs)->width() + 18);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, button->mapToScene({5, 5}).toPoint());
    EXPECT_EQ(window->property("clicks").toInt(), 1);
}

TEST_F(SmallWidgetsQmlTest, EscapeStopsAtTheInnermostScope)
{
    // Both scopes are above the leaf in the focus chain. If the leaf lacked focus, a key might
    // miss the inner scope and the counts would prove nothing.
    ASSERT_TRUE(item(u"leaf"_qs)->hasActiveFocus());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // The key travels from the leaf outwards and the inner scope uses it up, so the outer one
    // never sees it. That is how a popup can close without closing what lies beneath it.
    EXPECT_EQ(window->property("innerEscapes").toInt(), 1);
    EXPECT_EQ(window->property("outerEscapes").toInt(), 0);
    // Other keys pass on untouched.
    QTest::keyClick(window.get(), Qt::Key_A);
    EXPECT_EQ(window->property("innerEscapes").toInt(), 1);
}

// A toggle chip is a check box to the keyboard and to a screen reader: a Tab stop whose ring shows
// while it has the keys, toggled by Space, Enter and the toggle action.
TEST_F(SmallWidgetsQmlTest, ToggleChipTogglesFromTheKeyboardAndTheScreenReader)
{
    auto *toggle = item(u"toggle"_qs);
    QQuickItem *ring = findItem(toggle, u"focusRing"_qs);
    ASSERT_TRUE(ring);
    EXPECT_TRUE(toggle->activeFocusOnTab());
    EXPECT_FALSE(ring->isVisible());
    // Passes the reason a real Tab press would give, so the ring is tested for focus that came
    // from the keyboard.
    toggle->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(ring->isVisible());
    QTest::keyClick(window.get(), Qt::Key_Space);
    QTest::keyClick(window.get(), Qt::Key_Return);
    // One toggle from Space and one from Return.
    EXPECT_EQ(window->property("toggles").toInt(), 2);
    // Other keys pass on.
    QTest::keyClick(window.get(), Qt::Key_A);
    EXPECT_EQ(window->property("toggles").toInt(), 2);

    // The window's handler only counts clicks, so the selection is set by hand before the checked
    // state is read.
    toggle->setProperty("selected", true);
    // Qt owns the interface, so it is not deleted here.
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(toggle);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->role(), QAccessible::CheckBox);
    EXPECT_EQ(spoken->text(QAccessible::Name), u"Week"_qs);
    EXPECT_TRUE(spoken->state().checkable);
    EXPECT_TRUE(spoken->state().checked);
    ASSERT_TRUE(spoken->actionInterface());
    // The action has to end in the same clicked signal as the keys, which takes the count from 2
    // to 3.
    spoken->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(window->property("toggles").toInt(), 3);
}

// The tests press fixed points, so the layout matters: 100, 20 is in the switch row, and 100, 120
// is 20 px into the second row, which starts at 100. Moving a row means moving those points.
const char *const rowsQml = R"(
import QtQuick
import Quellory.Ui.Controls
import Quellory.Ui.Widgets

Window {
    id: window
    required property QtObject appTheme
    required property QtObject switchModel
    required property QtObject addModel
    width: 300
    height: 200

    SwitchRow { objectName: "switchRow"; theme: window.appTheme; model: window.switchModel; title: "Sounds"; width: 300 }
    AddItemRow { objectName: "addRow"; theme: window.appTheme; model: window.addModel; y: 100; width: 300 }
}
)";

// The window is built by load() and not by SetUp, so a test can prepare the models before QML
// first reads them.
class SettingsRowsQmlTest : public ::testing::Test {
protected:
    void load()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(rowsQml, QUrl(QStringLiteral("qrc:/rows_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // May run more than once in a test. The new window is created first, and reset then
        // destroys the old one, while both use the same models and engine.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("appTheme"), QVariant::fromValue(&theme)},
             {QStringLiteral("switchModel"), QVariant::fromValue(&switchModel)},
             {QStringLiteral("addModel"), QVariant::fromValue(&addModel)}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }

    Theme theme;
    SwitchRowModel switchModel;
    int adds = 0;
    // The callback captures this and counts into adds, which is declared before it and so already
    // initialised.
    AddItemRowModel addModel{u"Add task"_qs, [this] { ++adds; }};
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(SettingsRowsQmlTest, SwitchRowReactsOnlyWithACallback)
{
    QList<bool> asked;
    // The pass without a callback has to come first, since nothing takes the callback away again
    // once it is set.
    for (bool withCallback : {false, true}) {
        SCOPED_TRACE(withCallback);
        if (withCallback)
            switchModel.setOnChanged([&asked](bool value) { asked.append(value); });
        // Loads again in each pass, so the row is built with the callback already in place or
        // absent.
        load();
        QTest::mouseMove(window.get(), QPoint(100, 20));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(100, 20));
        // The switch starts off, so a click asks for true. Comparing the whole list also shows
        // that it asked exactly once.
        EXPECT_EQ(asked, withCallback ? QList<bool>{true} : QList<bool>{});
        // The highlight fades in over 160 ms, and only with a callback.
        QTest::qWait(300);
        EXPECT_DOUBLE_EQ(item(u"switchRowHighlight"_qs)->opacity(), withCallback ? 1.0 : 0.0);
    }
}

TEST_F(SettingsRowsQmlTest, AddRowKeepsInkWhileFocusedAfterThePointerLeaves)
{
    load();
    const AppPalette &palette = theme.palette();
    QTest::mouseMove(window.get(), QPoint(100, 120));
    EXPECT_TRUE(addModel.hovered());
    // Focus is given while the pointer is still over the row, so the row never passes through a
    // state with neither.
    item(u"addRow"_qs)->forceActiveFocus();
    EXPECT_TRUE(addModel.focused());
    // This point is in the switch row, so the pointer leaves the add row but stays in the window.
    QTest::mouseMove(window.get(), QPoint(100, 20));
    EXPECT_FALSE(addModel.hovered());
    EXPECT_DOUBLE_EQ(addModel.scale(), 1.0);
    // Read after the pointer has left, when focus is the only thing holding the ink. The drawn
    // badge must match the colours the model gives for that state.
    const auto badge = item(u"addRow"_qs)->property("badge").toMap();
    EXPECT_EQ(badge.value(u"glyph"_qs).value<QColor>(), addModel.glyphColor(palette));
    EXPECT_EQ(badge.value(u"fill"_qs).value<QColor>(), addModel.badgeFill(palette));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(100, 120));
    // Hovering and focusing must not have added anything, so the one click accounts for the whole
    // count.
    EXPECT_EQ(adds, 1);
}

} // namespace
} // namespace quellory
