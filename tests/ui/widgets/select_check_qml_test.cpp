// The select check drawn offscreen: an empty circle with a faint border until selected, then ink
// with its check; created selected it shows so at once; a tap goes to the owner.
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

// The control reports a tap and leaves its own selection alone; the window, as owner, flips it.
// That first assignment also ends the binding to startSelected, which is therefore just a starting
// value.
const char *const checkQml = R"(
import QtQuick
import Quellory.Ui.Widgets

Window {
    id: window
    required property QtObject appTheme
    required property bool startSelected
    width: 100
    height: 100

    SelectCheckButton {
        objectName: "check"
        theme: window.appTheme
        selected: window.startSelected
        onTapped: selected = !selected
    }
}
)";

class SelectCheckQmlTest : public ::testing::Test {
protected:
    // Returns void so that gtest's ASSERT macros can be used inside it.
    void load(bool selected)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(checkQml, QUrl(QStringLiteral("qrc:/select_check_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow *>(
            component.createWithInitialProperties({{QStringLiteral("appTheme"), QVariant::fromValue(&theme)},
                                                   {QStringLiteral("startSelected"), selected}})));
        ASSERT_TRUE(window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QQuickItem *item(const char *name) { return findItem(window->contentItem(), QString::fromLatin1(name)); }
    // Reads the colour through the item's property, so a window must be loaded and the circle must
    // exist.
    QColor fill() { return item("selectCheckCircle")->property("color").value<QColor>(); }

    // The window is declared last so that it is destroyed first, before the engine and the theme
    // it uses.
    Theme theme;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(SelectCheckQmlTest, ATapFillsTheCircleWithInkAndShowsTheCheck)
{
    load(false);
    QQuickItem *check = item("check");
    ASSERT_NE(check, nullptr);
    // The check sits at the window's origin and is 44 wide, which is why the clicks below at (22,
    // 22) hit its middle.
    EXPECT_EQ(check->width(), 44);
    EXPECT_EQ(fill().alpha(), 0);
    EXPECT_FALSE(item("selectCheckGlyph")->isVisible());

    // The check is known here just as a QQuickItem, so the signal is named by its signature text
    // and not by a member pointer.
    QSignalSpy ticks(check, SIGNAL(hapticTick()));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(22, 22));
    EXPECT_TRUE(check->property("selected").toBool());
    EXPECT_EQ(ticks.count(), 1);
    EXPECT_FALSE(item("selectCheckGlyph")->isVisible()) << "the check waits for the middle of the animation";
    // The animation runs in real time here, so the test polls for the exact end value and gives up
    // after two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return check->property("progress").toDouble() == 1.0; }, 2000));
    EXPECT_TRUE(item("selectCheckGlyph")->isVisible());
    EXPECT_EQ(fill(), theme.ink());

    // Deselecting runs back without a tick.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(22, 22));
    ASSERT_TRUE(QTest::qWaitFor([&] { return check->property("progress").toDouble() == 0.0; }, 2000));
    // The spy has watched both taps, so a count still at 1 means the second one made no tick.
    EXPECT_EQ(ticks.count(), 1);
    EXPECT_FALSE(item("selectCheckGlyph")->isVisible());
}

TEST_F(SelectCheckQmlTest, CreatedSelectedItShowsItsEndAtOnce)
{
    load(true);
    // Read straight after loading with no wait for progress, so a control that animated into its
    // initial state would fail here.
    EXPECT_EQ(item("check")->property("progress").toDouble(), 1.0);
    EXPECT_TRUE(item("selectCheckGlyph")->isVisible());
    EXPECT_EQ(fill(), theme.ink());
}

} // namespace
} // namespace quellory
