/*
 * Drives the overlays through a real QML window: a test opens a dialog, menu or popover from C++,
 * lets events run so that the host builds its items, then finds those items by name and sends
 * mouse clicks and keys to the window. What comes back is checked on both sides, as the answer of
 * the pending task and as items that appear, move or vanish. The window, engine, theme and stack
 * belong to a fixture made anew for each test, but cases looped inside one test share them, so
 * each case must close what it opened.
 */
#include "ui/surfaces/confirm_dialogs.h"
#include "tests/support/qml_items.h"

#include "platform/async/scheduler.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme.h"

#include <QDir>
#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <functional>
#include <memory>

// Pulls the statically linked QML plugin into this program, so that the import of
// Quellory.Ui.Surfaces in the window text below can be resolved.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_SurfacesPlugin)

namespace quellory {
namespace {

// The mouse area and the text field come before OverlayHost, so the overlays are stacked above
// them. The required properties have to be supplied when the window is created. The name
// TallContent in the components map is the one tests pass in SurfaceContent to get the tall
// rectangle. Many expected positions below rest on the size of 800 x 600.
const char *const windowQml = R"(
import QtQuick
import Quellory.Ui.Surfaces

Window {
    required property QtObject overlayStack
    required property QtObject overlaySurfaces
    required property QtObject overlayTheme
    width: 800
    height: 600

    // What lies under the overlays: it counts the clicks that reach it.
    MouseArea {
        objectName: "below"
        property int clicks: 0
        anchors.fill: parent
        onClicked: clicks++
    }

    // A field that opens surfaces and should get the keys back when they close.
    TextInput {
        objectName: "opener"
        width: 200
        height: 24
    }

    OverlayHost {
        anchors.fill: parent
        stack: overlayStack
        surfaces: overlaySurfaces
        theme: overlayTheme
        components: ({ TallContent: tallContent })
    }

    // Content taller than the window.
    Component {
        id: tallContent

        Rectangle {
            objectName: "tallContent"
            property int overlayId: 0
            property var content: ({})
            implicitWidth: 400
            implicitHeight: 1500
            color: "steelblue"
        }
    }
}
)";

using testing::findItem;

// The test window over `stack`, shown; none (with a failure added) when it cannot be made.
std::unique_ptr<QQuickWindow> showHostWindow(QQmlEngine &engine, OverlayStack &stack, Surfaces &surfaces,
                                             Theme &theme)
{
    // Matches the width written in windowQml, so the theme and the window agree on the size from
    // the start.
    theme.setWindowWidth(800);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    // The text comes from memory; the URL only gives the component a base address and a name for
    // its error messages.
    component.setData(windowQml, QUrl(QStringLiteral("qrc:/overlay_host_test.qml")));
    if (!component.isReady()) {
        ADD_FAILURE() << component.errorString().toStdString();
        return nullptr;
    }
    // The required properties are set during creation, because an object whose required properties
    // are still unset afterwards counts as failed. The stack, surfaces and theme are passed by
    // address and must outlive the window.
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
        {{QStringLiteral("overlayStack"), QVariant::fromValue(&stack)},
         {QStringLiteral("overlaySurfaces"), QVariant::fromValue(&surfaces)},
         {QStringLiteral("overlayTheme"), QVariant::fromValue(&theme)}})));
    if (!window) {
        ADD_FAILURE() << component.errorString().toStdString();
        return nullptr;
    }
    window->show();
    // Input and focus checks need a window that is really on screen. A failed wait is recorded,
    // but the window is still returned and the test goes on.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

// The stack the host draws: closed overlays go at once, or after their exit on virtual time (as in
// a window).
struct UntimedStack {
    OverlayStack stack;
};
// The scheduler is declared first because the stack is built on it and must be destroyed before
// it. Its time moves only when a test advances it, so a closing overlay stays until then.
struct TimedStack {
    VirtualScheduler scheduler;
    OverlayStack stack{scheduler};
};

// The stack lives in a base class, so it is built before the members below and destroyed after
// them. The members keep a similar order: surfaces needs the theme, and the window, declared last,
// goes first, while the engine, theme and stack it uses still exist.
template <typename Stack>
class HostFixture : public ::testing::Test, protected Stack {
public:
    // Fatal assertions cannot be used in a constructor, so a window that could not be made stays
    // null here and the tests begin by asserting it.
    HostFixture() { window = showHostWindow(engine, this->stack, surfaces, theme); }

    // Gives null when no item has that object name, which tests also use to check that an overlay
    // has gone.
    QQuickItem *item(const char *name) { return findItem(window->contentItem(), QString::fromLatin1(name)); }

    // The click goes to the window at the scene position of the target's centre, so whatever lies
    // on top there receives it. The target must not be null.
    void clickOn(QQuickItem *target)
    {
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    Theme theme;
    Surfaces surfaces{&this->stack, &theme};
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

using OverlayHostQmlTest = HostFixture<UntimedStack>;
using ExitingOverlayHostQmlTest = HostFixture<TimedStack>;

TEST_F(OverlayHostQmlTest, ConfirmDialogShowsItsTextsAndAnswersByHowItCloses)
{
    ASSERT_TRUE(window);
    struct Case {
        const char *name;
        std::function<void(OverlayHostQmlTest &)> close;
        bool expected;
    };
    // The point (5, 5) is near the window's corner, clear of the centred dialog, so that click
    // lands on the barrier around it.
    const Case cases[] = {
        {"confirm button", [](OverlayHostQmlTest &t) { t.clickOn(t.item("dialogButton_confirm")); }, true},
        {"cancel button", [](OverlayHostQmlTest &t) { t.clickOn(t.item("dialogButton_cancel")); }, false},
        {"Escape", [](OverlayHostQmlTest &t) { QTest::keyClick(t.window.get(), Qt::Key_Escape); }, false},
        {"click outside",
         [](OverlayHostQmlTest &t) { QTest::mouseClick(t.window.get(), Qt::LeftButton, {}, QPoint(5, 5)); },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = showConfirmDialog(&surfaces, "Delete", "<b>gone</b> for good", "Delete task?", true);
        // The request is on the stack at once, but the items are looked up only after the host has
        // had a round of events to build them.
        QCoreApplication::processEvents();
        auto *title = item("dialogTitle");
        auto *message = item("dialogMessage");
        ASSERT_TRUE(title && message && item("dialogButton_confirm") && item("dialogButton_cancel"));
        EXPECT_EQ(title->property("text").toString(), "Delete task?");
        EXPECT_EQ(message->property("text").toString(), "<b>gone</b> for good"); // shown as plain text
        EXPECT_EQ(item("dialogButton_confirm")->property("text").toString(), "Delete");
        c.close(*this);
        EXPECT_EQ(QCoro::waitFor(answer), c.expected);
        // The answer may be ready before the items are gone, so events run once more. A title left
        // behind would also be found by the next case, which uses the same window.
        QCoreApplication::processEvents();
        EXPECT_EQ(item("dialogTitle"), nullptr);
    }
}

TEST_F(OverlayHostQmlTest, ChoiceMenuDrawsItsRowsAndAnswersTheClickedOne)
{
    ASSERT_TRUE(window);
    const QList<ChoiceMenuItem> items{
        {QStringLiteral("edit"), QStringLiteral("Edit"), materialIconText(0xF030F), false, std::nullopt},
        {QStringLiteral("delete"), QStringLiteral("Delete"), materialIconText(0xE1BB), true, std::nullopt}};
    for (const char *picked : {"edit", "delete"}) {
        SCOPED_TRACE(picked);
        // An anchor without width or height stands for a single point, here (100, 100).
        auto answer = surfaces.showChoiceMenu(AnchorRect(100, 100, 0, 0), items, QStringLiteral("edit"));
        QCoreApplication::processEvents();
        QQuickItem *edit = item("choiceMenuRow_edit");
        QQuickItem *remove = item("choiceMenuRow_delete");
        ASSERT_TRUE(edit && remove) << "both rows are drawn";
        EXPECT_TRUE(edit->isVisible());
        EXPECT_GT(remove->mapToScene(QPointF()).y(), edit->mapToScene(QPointF()).y()) << "in their order";
        EXPECT_GE(edit->height(), 44);
        // Row names are built from the entry's value, so "delete" is found as
        // choiceMenuRow_delete, whatever its label says.
        clickOn(item(("choiceMenuRow_" + std::string(picked)).c_str()));
        EXPECT_EQ(QCoro::waitFor(answer), std::optional<QString>(QString::fromLatin1(picked)));
        QCoreApplication::processEvents();
        EXPECT_EQ(item("choiceMenuRow_edit"), nullptr) << "the menu closed";
    }
    // Escape answers nothing.
    auto dismissed = surfaces.showChoiceMenu(AnchorRect(100, 100, 0, 0), items);
    QCoreApplication::processEvents();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    // An empty optional means that nothing was chosen, which keeps a dismissal apart from every
    // string an entry could carry as its value.
    EXPECT_EQ(QCoro::waitFor(dismissed), std::nullopt);

    // A divider between two entries is a 16-px line that a click does not choose.
    auto divided =
        surfaces.showChoiceMenu(AnchorRect(100, 100, 0, 0), {items[0], choiceMenuDivider(), items[1]});
    QCoreApplication::processEvents();
    QQuickItem *line = item("choiceMenuDivider");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->height(), 16);
    EXPECT_GT(line->mapToScene(QPointF()).y(), item("choiceMenuRow_edit")->mapToScene(QPointF()).y());
    EXPECT_LT(line->mapToScene(QPointF()).y(), item("choiceMenuRow_delete")->mapToScene(QPointF()).y());
    clickOn(line);
    QCoreApplication::processEvents();
    EXPECT_TRUE(item("choiceMenuRow_edit")) << "the menu stays open";
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(QCoro::waitFor(divided), std::nullopt);
}

TEST_F(OverlayHostQmlTest, ChoiceMenuDisabledEntryIsDimmedAndNotChosenMutedOneIsChosen)
{
    ASSERT_TRUE(window);
    ChoiceMenuItem off{QStringLiteral("off"), QStringLiteral("Off"), QString(), false, std::nullopt};
    off.enabled = false;
    ChoiceMenuItem quiet{QStringLiteral("quiet"), QStringLiteral("Quiet"), QString(), false, std::nullopt};
    quiet.muted = true;
    // The disabled row is clicked first, while the task is pending. If that click were taken, the
    // menu would close and the answer would be "off" instead of "quiet".
    auto answer = surfaces.showChoiceMenu(AnchorRect(100, 100, 0, 0), {off, quiet});
    QCoreApplication::processEvents();
    QQuickItem *offRow = item("choiceMenuRow_off");
    ASSERT_TRUE(offRow && item("choiceMenuRow_quiet"));
    EXPECT_LT(offRow->opacity(), 1.0);
    clickOn(offRow);
    QCoreApplication::processEvents();
    EXPECT_TRUE(item("choiceMenuRow_off")) << "a disabled entry leaves the menu open";
    clickOn(item("choiceMenuRow_quiet"));
    EXPECT_EQ(QCoro::waitFor(answer), std::optional<QString>(QStringLiteral("quiet")));
}

TEST_F(OverlayHostQmlTest, StyledMenuAnswersAnEnabledEntryOnly)
{
    ASSERT_TRUE(window);
    auto answer = surfaces.showStyledMenu(
        {{QVariant(1), QStringLiteral("Open"), true}, {QVariant(2), QStringLiteral("Open in a new window"), false}},
        menuPositionAt(QSizeF(window->width(), window->height()), QPointF(40, 40)));
    QCoreApplication::processEvents();
    // Rows are named by their position from 0, not by their value: styledMenuEntry_0 answers 1.
    QQuickItem *open = item("styledMenuEntry_0");
    QQuickItem *disabled = item("styledMenuEntry_1");
    ASSERT_TRUE(open && disabled);
    EXPECT_EQ(open->width(), disabled->width()) << "one width for every row";
    EXPECT_GE(open->width(), 160);
    clickOn(disabled);
    QCoreApplication::processEvents();
    // Readiness is read directly here, since waiting for a task that should stay pending would
    // hang. After the click on the enabled row the wait has a time limit, so a lost click fails
    // the test.
    EXPECT_FALSE(answer.isReady()) << "a disabled entry takes no click";
    clickOn(open);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isReady(); }));
    EXPECT_EQ(answer.value(), std::optional<QVariant>(QVariant(1)));
}

TEST_F(OverlayHostQmlTest, AStyledMenuOpenedNearTheCornerStaysInsideTheWindow)
{
    ASSERT_TRUE(window);
    QList<StyledMenuEntry> entries;
    for (int i = 0; i < 12; ++i)
        entries.append({QVariant(i), QStringLiteral("Entry %1").arg(i), true});
    // In the 800 x 600 window this is (780, 580), which leaves 20 px on each side for twelve rows.
    // The panel has to end at x = 780 or before and keep within 8 to 592 vertically.
    const QPointF corner(window->width() - 20, window->height() - 20);
    auto answer = surfaces.showStyledMenu(entries, menuPositionAt(QSizeF(window->width(), window->height()), corner));
    QCoreApplication::processEvents();
    QQuickItem *panel = item("overlayPanel");
    ASSERT_TRUE(panel && item("styledMenuEntry_11"));
    // Mapping the whole rectangle to the scene takes in any scaling of the panel, which its x, y
    // and width alone would not show.
    const QRectF inWindow = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
    EXPECT_GE(inWindow.left(), 8);
    EXPECT_GE(inWindow.top(), 8);
    EXPECT_LE(inWindow.right(), window->width() - 8);
    EXPECT_LE(inWindow.bottom(), window->height() - 8);
    EXPECT_LE(inWindow.right(), corner.x()) << "it opens left of the point, which has no room on its right";
    stack.dismiss(stack.topId());
}

TEST_F(OverlayHostQmlTest, ADialogTallerThanTheWindowStaysInsideAndScrolls)
{
    ASSERT_TRUE(window);
    // The content is 1500 high and the window 600. With 24 px kept free above and below, the panel
    // can be at most 552 high, so the scroller must carry the full content height and accept
    // dragging.
    auto closing = surfaces.showDialogSurface(500, SurfaceContent{QStringLiteral("TallContent"), {}});
    QCoreApplication::processEvents();
    QQuickItem *panel = item("overlayPanel");
    QQuickItem *scroller = item("overlayScroller");
    ASSERT_TRUE(panel && scroller && item("tallContent"));
    const QRectF inWindow = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
    EXPECT_GE(inWindow.top(), 24);
    EXPECT_LE(inWindow.bottom(), window->height() - 24);
    EXPECT_TRUE(scroller->property("interactive").toBool()) << "the rest of the content scrolls";
    EXPECT_EQ(scroller->property("contentHeight").toDouble(), 1500);
    stack.dismiss(stack.topId());
}

TEST_F(OverlayHostQmlTest, APopoverGrowsFromItsAnchorAndAppearsAtOnceWithoutMotion)
{
    ASSERT_TRUE(window);
    for (const bool reducedMotion : {false, true}) {
        SCOPED_TRACE(reducedMotion ? "reduced motion" : "motion");
        // Set before the popover opens, so that its entrance already follows the setting.
        theme.setAccessibilitySettings({.disableAnimations = reducedMotion});
        SurfaceOptions options;
        options.width = 300;
        // Left edges aligned would put the panel at 760 to 1060. It is moved to 492 instead, and
        // the anchor's centre at 775 then lies 283 px into the panel, past the 270 checked below.
        options.anchor = AnchorRect(760, 100, 30, 20); // at the right edge, start alignment
        auto closing = surfaces.showPopoverSurface(SurfaceContent{QStringLiteral("TallContent"), {}}, options);
        QCoreApplication::processEvents();
        QQuickItem *panel = item("overlayPanel");
        ASSERT_TRUE(panel);
        // Pushed left to stay 8 px inside; the origin moves right, towards the anchor.
        EXPECT_EQ(panel->x(), 800 - 8 - 300);
        EXPECT_GT(panel->property("growthOrigin").toPointF().x(), 0.9 * 300);
        EXPECT_EQ(panel->property("growthOrigin").toPointF().y(), 0) << "opening below grows from the top";
        if (reducedMotion)
            EXPECT_EQ(panel->property("growth").toDouble(), 1) << "shown at once";
        else
            EXPECT_LT(panel->property("growth").toDouble(), 1) << "scales in from 0.96";
        // The entrance runs on real time, so its end is waited for. With reduced motion the
        // condition already holds. Dismissing afterwards leaves one overlayPanel to find in the
        // next pass.
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel->property("growth").toDouble() == 1; }, 2000));
        stack.dismiss(stack.topId());
        QCoreApplication::processEvents();
    }
}

TEST_F(OverlayHostQmlTest, AFramedPopoversShadowWidensRingByRingBelowThePanel)
{
    ASSERT_TRUE(window);
    SurfaceOptions options;
    options.width = 300;
    options.anchor = AnchorRect(100, 100, 30, 20);
    auto closing = surfaces.showPopoverSurface(SurfaceContent{QStringLiteral("TallContent"), {}}, options);
    QCoreApplication::processEvents();
    QQuickItem *panel = item("overlayPanel");
    ASSERT_TRUE(panel);
    // While the panel still grows, its scene rectangle is smaller than its final size, and the
    // comparisons with the rings would mix different moments.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->property("growth").toDouble() == 1; }, 2000));
    std::vector<QQuickItem *> rings;
    testing::findItems(window->contentItem(), QStringLiteral("shadowRing"), rings);
    ASSERT_EQ(rings.size(), 6u) << "one shadow layer, six rings";
    // Sorted from narrow to wide, each ring can be compared with the one before. The first is
    // compared with the panel itself, so even the innermost ring must stick out.
    std::ranges::sort(rings, {}, [](QQuickItem *ring) { return ring->width(); });
    const QRectF panelBox = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
    double wider = panelBox.width();
    for (QQuickItem *ring : rings) {
        const QRectF ringBox = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
        EXPECT_GT(ringBox.width(), wider);
        EXPECT_GT(ringBox.height(), panelBox.height());
        // The light falls from above: the shadow sits 8 px lower.
        EXPECT_DOUBLE_EQ(ringBox.center().x(), panelBox.center().x());
        EXPECT_DOUBLE_EQ(ringBox.center().y(), panelBox.center().y() + 8);
        // Half of the extra width is how far the ring reaches beyond the panel on one side. A ring
        // 310 wide around a 300 wide panel has a spread of 5, and its corner radius must be 5
        // larger to run parallel to the panel's corner.
        const double spread = (ringBox.width() - panelBox.width()) / 2;
        EXPECT_DOUBLE_EQ(ring->property("radius").toDouble(), panel->property("radius").toDouble() + spread);
        wider = ringBox.width();
    }
    stack.dismiss(stack.topId());
}

TEST_F(OverlayHostQmlTest, DestructiveConfirmationFocusesCancelSoEnterCancels)
{
    ASSERT_TRUE(window);
    for (const bool destructive : {true, false}) {
        SCOPED_TRACE(destructive);
        auto answer = showConfirmDialog(&surfaces, "Disconnect", "Stop syncing this calendar?", "Disconnect",
                                        destructive);
        QCoreApplication::processEvents();
        auto *focused = item(destructive ? "dialogButton_cancel" : "dialogButton_confirm");
        ASSERT_TRUE(focused);
        // Focus arrives with the window's event handling, so it is waited for; Enter sent earlier
        // could reach another item.
        EXPECT_TRUE(QTest::qWaitFor([&] { return focused->hasActiveFocus(); }, 1000));
        if (destructive) {
            auto *panel = item("overlayPanel");
            ASSERT_TRUE(panel);
            // The picture is taken in the destructive pass only, and after the fade-in, so that it
            // does not show a half transparent dialog. Saving is part of the test: a directory
            // that cannot be written makes it fail.
            EXPECT_TRUE(QTest::qWaitFor([&] { return panel->opacity() == 1.0; }, 2000)); // entrance done
            EXPECT_GT(panel->height(), 100);
            EXPECT_EQ(panel->x(), (800 - panel->width()) / 2); // centred
            const QString shotPath =
                QDir(QStringLiteral(QUELLORY_SCREENSHOT_DIR)).filePath(QStringLiteral("confirm_dialog.png"));
            EXPECT_TRUE(window->grabWindow().save(shotPath));
        }
        QTest::keyClick(window.get(), Qt::Key_Return);
        // If Enter did nothing, waiting for the answer would block for ever. The failure is
        // recorded and the dialog dismissed, so that the task can finish.
        if (!answer.isReady()) {
            ADD_FAILURE() << "Enter left the dialog open";
            stack.dismissAll();
        }
        EXPECT_EQ(QCoro::waitFor(answer), !destructive);
    }
}

TEST_F(OverlayHostQmlTest, EscapeInTheWindowClosesOnlyTheTopmostOverlay)
{
    ASSERT_TRUE(window);
    // The first alert opened lies at the bottom. One Escape must finish the second alert and leave
    // the first pending; the next Escape finishes the first.
    auto below = showAlertDialog(&surfaces, "First", "One");
    auto above = showAlertDialog(&surfaces, "Second", "Two");
    QCoreApplication::processEvents();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(above.isReady());
    EXPECT_FALSE(below.isReady());
    EXPECT_EQ(stack.count(), 1);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(below.isReady());
}

TEST_F(ExitingOverlayHostQmlTest, AClosingDialogGivesTheKeysBackAtOnceTakesNoClicksAndThenGoes)
{
    ASSERT_TRUE(window);
    QQuickItem *opener = item("opener");
    QQuickItem *below = item("below");
    ASSERT_TRUE(opener && below);
    // An item has active focus only in an active window, so the window is activated before the
    // opener takes the focus that the dialog should later give back.
    window->requestActivate();
    opener->forceActiveFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener->hasActiveFocus(); }, 1000));

    auto answer = showConfirmDialog(&surfaces, "Archive", "Archive the project?", "Archive", false);
    QCoreApplication::processEvents();
    QQuickItem *confirm = item("dialogButton_confirm");
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirm->hasActiveFocus(); }, 1000)) << "the dialog takes the keys";

    QTest::keyClick(window.get(), Qt::Key_Escape);
    // The answer is ready as soon as the key is handled and does not wait for the exit, which
    // cannot end before virtual time is advanced below.
    ASSERT_TRUE(answer.isReady());
    EXPECT_FALSE(QCoro::waitFor(answer));
    QCoreApplication::processEvents();
    ASSERT_TRUE(item("dialogTitle")) << "the dialog plays its exit";
    EXPECT_TRUE(opener->hasActiveFocus()) << "the opener has the keys while the exit plays";

    // A click where the dialog still shows goes to what lies below it, not to the dialog's button.
    const QPointF centre = confirm->mapToScene(QPointF(confirm->width() / 2, confirm->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    EXPECT_EQ(below->property("clicks").toInt(), 1);
    QTest::keyClick(window.get(), Qt::Key_Escape); // nothing open: the key is not the dialog's
    // The closing dialog still fills its row in the model, which is what keeps its items drawn.
    // Escape must neither remove that row early nor act on it again.
    EXPECT_EQ(stack.rowCount(), 1);

    // After 140 ms of virtual time the exit has to be over. Real time spent in the waits above
    // does not count towards it.
    scheduler.advance(std::chrono::milliseconds(140));
    QCoreApplication::processEvents();
    EXPECT_EQ(item("dialogTitle"), nullptr);
    EXPECT_TRUE(opener->hasActiveFocus());
}

} // namespace
} // namespace quellory
