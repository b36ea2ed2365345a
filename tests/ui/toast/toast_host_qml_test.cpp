/*
 * Runs the toast host in a real window and checks what it draws: placement, wrapping, colours,
 * button labels and how a toast leaves. A toast goes in through the controller, the presenter
 * picks it up through the container they share, and the QML items are then found by object name
 * and inspected. Two clocks are at work: toast lifetimes move with the virtual scheduler, while
 * the entry animation is waited for in real time. Pending events are processed between a change
 * and the item lookups that follow it.
 */
#include "ui/toast/bottom_overlay_inset.h"
#include "tests/support/qml_items.h"
#include "ui/toast/toast_controller.h"
#include "ui/toast/toast_presenter.h"

#include "platform/async/scheduler.h"
#include "ui/theme/app_palette.h"
#include "ui/theme/theme.h"

#include <QColor>
#include <QFont>
#include <QQmlComponent>
#include <QQmlError>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// A statically linked QML plugin must be imported by name, or the linker can drop it and the
// import in the QML below would not resolve.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_ToastPlugin)

namespace quellory {
namespace {

using namespace std::chrono_literals;

// The 600 by 400 size is what the placement checks count on: a 400 wide toast starts at x = (600 -
// 400) / 2 = 100, and 24 above the bottom is y = 376. Both root properties are required, so they
// have to be supplied when the window is created.
const char *const windowQml = R"(
import QtQuick
import Quellory.Ui.Toast

Window {
    required property QtObject toastPresenter
    required property QtObject toastTheme
    width: 600
    height: 400
    color: toastTheme.background

    ToastHost {
        anchors.fill: parent
        presenter: toastPresenter
        theme: toastTheme
    }
}
)";

using testing::findItem;

class ToastHostQmlTest : public ::testing::Test {
public:
    // A constructor cannot use the ASSERT macros, and returning from it does not stop the test. A
    // failed load is therefore recorded here, and the tests begin by asserting that the window
    // exists.
    ToastHostQmlTest()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/toast_host_test.qml")));
        // The cast gives null both when creation fails and when the root object is not a window,
        // so the one check below covers both.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("toastPresenter"), QVariant::fromValue(&presenter)},
             {QStringLiteral("toastTheme"), QVariant::fromValue(&theme)}})));
        if (!window) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        window->show();
        // Simulated clicks and keys and the real-time entry animation need a window that is on
        // screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    ToastController &controller() { return container.notifier(toastControllerProvider); }
    // Gives null when nothing has that name, which the tests use to prove a toast has gone. Look
    // items up again after a toast is replaced or removed, since an old pointer may refer to a
    // destroyed item.
    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }

    void clickOn(QQuickItem *target)
    {
        // The click takes window coordinates, while width and height are in the item's own, so the
        // centre is mapped to the scene first.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    }

    // Declaration order matters, because members are destroyed in reverse: the window goes first,
    // then the engine that runs its bindings, then the theme and presenter those bindings use, and
    // last the container and scheduler.
    VirtualScheduler scheduler;
    ProviderContainer container{scheduler};
    ToastPresenter presenter{container, scheduler};
    Theme theme;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

// Both ways to undo go through the same checks, one fresh toast for each.
TEST_F(ToastHostQmlTest, UndoToastShowsItsTextAndItsUndoRunsThenItLeaves)
{
    ASSERT_TRUE(window);
    const struct {
        const char *name;
        // The fixture is passed in when the trigger runs, so the button is looked up on the toast
        // then showing, not when the table is built.
        std::function<void(ToastHostQmlTest &)> undo;
    } triggers[] = {
        {"Undo button", [](ToastHostQmlTest &t) { t.clickOn(t.item(QStringLiteral("toastButton_Undo"))); }},
        {"Ctrl+Z",
         [](ToastHostQmlTest &t) { QTest::keyClick(t.window.get(), Qt::Key_Z, Qt::ControlModifier); }},
    };
    for (const auto &trigger : triggers) {
        SCOPED_TRACE(trigger.name);
        bool undone = false;
        // Markup characters in the message show whether the text property still holds them
        // unchanged.
        const QString message = QStringLiteral("<b>Task</b> deleted");
        controller().showUndo(message, [&undone]() -> QCoro::Task<> {
            undone = true;
            co_return;
        });
        QCoreApplication::processEvents();

        auto *text = item(QStringLiteral("toastMessage"));
        auto *view = item(QStringLiteral("toastView"));
        auto *box = item(QStringLiteral("toastBox"));
        ASSERT_TRUE(text && view && box && item(QStringLiteral("toastButton_Undo")));
        EXPECT_EQ(text->property("text").toString(), message); // plain text, never markup
        EXPECT_TRUE(item(QStringLiteral("toastCountdownRing"))->isVisible());
        EXPECT_EQ(view->width(), 400) << "at most 400 wide";
        EXPECT_EQ(view->x(), 100) << "centred";
        EXPECT_EQ(view->y() + view->height(), 400 - 24) << "24 above the window's bottom";
        // The wait runs the real event loop and leaves the virtual clock alone, so the toast
        // cannot expire during it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->opacity() == 1.0 && box->y() == 0; }, 2000))
            << "entry done";
        EXPECT_TRUE(window->grabWindow().save(QStringLiteral("/tmp/toast.png")));

        trigger.undo(*this);
        QCoreApplication::processEvents();
        EXPECT_TRUE(undone);
        // Undo dismisses at once, so the exit duration is all that has to pass; the rest of the
        // toast's own duration is skipped.
        scheduler.advance(kToastExitDuration);
        QCoreApplication::processEvents();
        EXPECT_EQ(item(QStringLiteral("toastView")), nullptr);
    }
}

TEST_F(ToastHostQmlTest, PlainToastLeavesAfterItsDurationAndExit)
{
    ASSERT_TRUE(window);
    controller().show(QStringLiteral("Saved offline. Will sync when connected."), ToastTone::info);
    QCoreApplication::processEvents();
    ASSERT_TRUE(item(QStringLiteral("toastView")));
    EXPECT_EQ(item(QStringLiteral("toastButton_Undo")), nullptr);
    // The ring item exists for a plain toast too, just hidden, so visibility is tested here rather
    // than a null lookup.
    EXPECT_FALSE(item(QStringLiteral("toastCountdownRing"))->isVisible());
    // Ctrl+Z without an undo toast is not the toast's.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(presenter.dismissing());
    // One step crosses the end of the duration and nearly all of the exit. The final 1 ms then
    // removes the view, which holds only if the exit is timed from the expiry and not from the end
    // of this step.
    scheduler.advance(kDefaultToastDuration + kToastExitDuration - 1ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(item(QStringLiteral("toastView"))) << "still playing its exit";
    scheduler.advance(1ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(item(QStringLiteral("toastView")), nullptr);
}

TEST_F(ToastHostQmlTest, SitsAboveBottomViewsAndCutsTheMessageOnlyWithAMaximum)
{
    ASSERT_TRUE(window);
    QString longMessage;
    // 30 copies of a 27 character sentence make 810 characters, far more than two lines at a width
    // of 400.
    for (int i = 0; i < 30; ++i)
        longMessage += QStringLiteral("Couldn't save that change. ");
    // With no bar the toast's bottom edge is at 400 - 24 = 376; with a bar of 56 it is at 320.
    const struct {
        double bottomBar;
        std::optional<int> maxLines;
    } cases[] = {{0, std::nullopt}, {56, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bottomBar);
        BottomInsetReporter bottomBar(container);
        // The first case reports nothing at all, so placement without any reported inset is
        // covered too.
        if (c.bottomBar > 0)
            bottomBar.report(c.bottomBar);
        // The second toast is presented while the first is still up, so this also covers replacing
        // a shown toast.
        controller().present(Toast{.message = longMessage, .tone = ToastTone::error, .maxLines = c.maxLines});
        QCoreApplication::processEvents();
        auto *view = item(QStringLiteral("toastView"));
        auto *text = item(QStringLiteral("toastMessage"));
        ASSERT_TRUE(view && text);
        EXPECT_EQ(view->y() + view->height(), 400 - 24 - c.bottomBar);
        EXPECT_EQ(text->property("truncated").toBool(), c.maxLines.has_value());
        if (c.maxLines)
            EXPECT_EQ(text->property("lineCount").toInt(), *c.maxLines);
        else
            EXPECT_GT(text->property("lineCount").toInt(), 2) << "wraps fully";
    }
}

TEST_F(ToastHostQmlTest, IconAndButtonsTakeTheirColoursFromThePaletteOppositeTheWindow)
{
    ASSERT_TRUE(window);
    // The light window's toast is dark: its icon uses the dark palette, and the other way round.
    const struct {
        bool darkWindow;
        ToastTone tone;
        // A pointer to member names the palette field, so one table row can be read from either
        // the light or the dark palette. Destructive and error both use the accent colour.
        Argb AppPalette::*icon;
    } cases[] = {
        {false, ToastTone::success, &AppPalette::success},
        {true, ToastTone::success, &AppPalette::success},
        {false, ToastTone::destructive, &AppPalette::accent},
        {true, ToastTone::info, &AppPalette::info},
        {false, ToastTone::warning, &AppPalette::warning},
        {true, ToastTone::error, &AppPalette::accent},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "dark " << c.darkWindow << " tone " << int(c.tone));
        theme.setDark(c.darkWindow);
        controller().present(
            Toast{.message = QStringLiteral("Done"), .tone = c.tone, .action = ToastRetryAction{[] {}}});
        QCoreApplication::processEvents();
        const AppPalette &inverted = c.darkWindow ? AppPalette::light() : AppPalette::dark();
        auto *icon = item(QStringLiteral("toastToneIcon"));
        auto *retry = item(QStringLiteral("toastButton_Retry"));
        auto *box = item(QStringLiteral("toastBox"));
        ASSERT_TRUE(icon && retry && box);
        EXPECT_EQ(icon->property("color").value<QColor>(), QColor(inverted.*c.icon));
        // The box takes the ink of the window's own theme, unlike the icon and button, which take
        // the opposite palette.
        EXPECT_EQ(box->property("color").value<QColor>(), theme.ink());
        const QColor fill = retry->property("color").value<QColor>();
        const QColor accentInk = inverted.accentInk;
        // rgb() leaves the alpha out, so the hue is compared exactly here and the transparency on
        // its own below.
        EXPECT_EQ(fill.rgb(), accentInk.rgb()) << "the button is tinted with the inverted accent ink";
        // The tolerance absorbs 8 bit rounding: for an opaque ink, 0.10 of 255 is 25.5, which is
        // stored as 25 or 26, or about 0.098 or 0.102.
        EXPECT_NEAR(fill.alphaF(), 0.10 * accentInk.alphaF(), 0.01);
    }
}

TEST_F(ToastHostQmlTest, ActionButtonsDrawTheirLabelsInTheActionStyleWithoutWarnings)
{
    ASSERT_TRUE(window);
    QStringList warnings;
    // Errors raised while bindings run are reported through this signal and do not make an item
    // lookup fail, so they are collected to be checked for each case.
    QObject::connect(&engine, &QQmlEngine::warnings, [&warnings](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors)
            warnings.append(error.toString());
    });
    const struct {
        const char *label;
        ToastAction action;
        bool hint;
    } cases[] = {
        {"Open", ToastLabelledAction{QStringLiteral("Open"), [] {}}, false},
        {"Retry", ToastRetryAction{[] {}}, false},
        {"Undo", ToastUndoAction{[]() -> QCoro::Task<> { co_return; }, std::nullopt}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        warnings.clear();
        controller().present(Toast{.message = QStringLiteral("Task added"), .tone = ToastTone::success,
                                   .action = c.action});
        QCoreApplication::processEvents();
        auto *view = item(QStringLiteral("toastView"));
        auto *label = item(QStringLiteral("toastButtonLabel_") + QLatin1String(c.label));
        ASSERT_TRUE(view && label);
        // Expected colours and fonts are read from the view's own style object, so a change of
        // style values does not break the test, but a label that ignores the style does.
        const QObject *toastStyle = view->property("style").value<QObject *>();
        ASSERT_TRUE(toastStyle);
        EXPECT_EQ(label->property("color").value<QColor>(), toastStyle->property("actionColor").value<QColor>());
        EXPECT_EQ(label->property("font").value<QFont>(), toastStyle->property("buttonFont").value<QFont>());
        if (c.hint) {
            auto *hint = item(QStringLiteral("toastButtonHint_") + QLatin1String(c.label));
            ASSERT_TRUE(hint);
            EXPECT_EQ(hint->property("font").value<QFont>(), toastStyle->property("hintFont").value<QFont>());
            EXPECT_EQ(hint->property("color").value<QColor>(), toastStyle->property("actionColor").value<QColor>());
        }
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
} // namespace quellory
