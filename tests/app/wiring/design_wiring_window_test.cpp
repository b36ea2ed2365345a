// The main window over the stand-in service, as the design system reaches it: the UI font, reduced
// motion from the desktop setting, the custom-server strip in both themes and a framed dialog.

#include "tests/app/wiring/stand_in_window.h"

#include "ui/surfaces/confirm_dialogs.h"
#include "ui/surfaces/surfaces.h"
#include "ui/sync/sync_status_banner_view_model.h"
#include "ui/theme/desktop_motion.h"
#include "ui/theme/text_style.h"
#include "ui/theme/theme.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Boots a window for each test, switches theme or motion, and compares what the items report, or
// the pixels of a grabbed frame, with the values of the live Theme. The tests that cover both
// themes reuse one window for the light and the dark pass, so a pass that opens a dialog must also
// close it before the next begins. Items are found by name once a wait has seen them, and their
// looks are read through the property system, which spares the tests the items' C++ types. Some
// passes also save a screenshot under the build directory, for people to look at; nothing compares
// those files.
QString screenshotPath(const QString &name)
{
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}

// Searches depth first, the item itself before its children, and returns null when nothing
// matches. The class name must match exactly, so a type derived from QQuickText is passed over,
// though its children are still searched. The argument must not be null.
QQuickItem *firstText(QQuickItem *item)
{
    if (QByteArray(item->metaObject()->className()) == "QQuickText" && item->isVisible())
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = firstText(child))
            return found;
    }
    return nullptr;
}

// Call it after the boot, as it goes through the window's context. The cast is dereferenced
// without a check, so the theme object has to be a Theme.
Theme &themeOf(StandInWindow &window)
{
    return *qobject_cast<Theme *>(window.context->themeObject());
}

TEST(DesignWiringWindowTest, TextIsSetInInterAndMotionFollowsTheDesktopOverride)
{
    // Set before the boot because the setting is picked up there. It is removed straight
    // afterwards to keep it from later tests in the same process, and the theme still reports
    // reduced motion once it is gone.
    qputenv(kReducedMotionVariable, "1");
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    qunsetenv(kReducedMotionVariable);
    EXPECT_TRUE(themeOf(window).reducedMotion());
    EXPECT_EQ(themeOf(window).overlayInDuration(), 0);

    EXPECT_EQ(QGuiApplication::font().family(), kUiFontFamily);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("loginPage")) != nullptr; }));
    // Nobody has signed in, so the login page is what the window shows. The application font is
    // only a default; reading a text item shows that the family reaches the page.
    QQuickItem *text = firstText(window.shownItem(QStringLiteral("loginPage")));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->property("font").value<QFont>().family(), kUiFontFamily);
}

TEST(DesignWiringWindowTest, TheCustomServerStripIsAnAmberBandOverEitherPage)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("customServerRow")) != nullptr; }));
    QQuickItem *strip = window.shownItem(QStringLiteral("customServerRow"));
    ASSERT_TRUE(strip->isVisible());

    // The file name doubles as the trace label of a failing pass, and dark selects which lightness
    // bound applies.
    struct Case {
        ThemeMode mode;
        const char *shot;
        bool dark;
    };
    for (const Case &c : {Case{ThemeMode::light, "warning_strip_light.png", false},
                          Case{ThemeMode::dark, "warning_strip_dark.png", true}}) {
        SCOPED_TRACE(c.shot);
        window.context->themeMode().set(c.mode);
        QTest::qWait(600); // the frame's colour settles
        const QImage image = window.context->window()->grabWindow();
        ASSERT_FALSE(image.isNull());
        image.save(screenshotPath(QString::fromLatin1(c.shot)));
        // Samples 4 points in from the strip's left edge at half its height, in scene coordinates.
        const QPointF inside = strip->mapToScene(QPointF(4, strip->height() / 2));
        // The grabbed image is in device pixels while the scene is in logical points: at a ratio
        // of 2, the point (4, 20) is read from pixel (8, 40).
        const QColor band = image.pixelColor(inside.toPoint() * image.devicePixelRatio());
        const QColor page = themeOf(window).background();
        // Amber over the page: warmer than the page, and as light or as dark as the page is.
        EXPECT_GT(band.red() - band.blue(), page.red() - page.blue()) << band.name().toStdString();
        // Lightness runs from 0 to 255. The bounds leave a gap between 90 and 200, so a mid-tone
        // band fails in either theme.
        if (c.dark)
            EXPECT_LT(band.lightness(), 90) << band.name().toStdString();
        else
            EXPECT_GT(band.lightness(), 200) << band.name().toStdString();
        auto *banner = window.context->shell()->syncBanner();
        EXPECT_EQ(banner->warningForeground(), themeOf(window).warning());
    }
}

// Turns the awaited result into something a wait can poll: an empty optional means no answer yet,
// false means declined. The shared pointer keeps the slot alive for the coroutine even if the test
// returns early.
QCoro::Task<> keepAnswer(QCoro::Task<bool> asking, std::shared_ptr<std::optional<bool>> answer)
{
    *answer = co_await std::move(asking);
}

// Without a button or a background it returns an invalid QColor. That colour's alpha is 255, so a
// missing item cannot pass the check for a button without fill.
QColor fillOf(QQuickItem *button)
{
    auto *background = button ? button->property("background").value<QQuickItem *>() : nullptr;
    return background ? background->property("color").value<QColor>() : QColor();
}

// Buttons take the theme's three styles: the filled primary action is the fixed terracotta in both
// themes, a dialog's Cancel is quiet and its destructive action takes the accent.
TEST(DesignWiringWindowTest, ButtonsTakeTheThemesStylesInBothThemes)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    Theme *theme = window.context->theme();
    // This loop has to run before signing in, while the sign-in button is still on screen. The
    // expected fill is the same literal in both passes, whereas the dialog colours further down
    // are read from the theme after each switch.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        window.context->themeMode().set(mode);
        QQuickItem *signIn = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (signIn = window.shownItem(QStringLiteral("signInButton"))) != nullptr; }));
        EXPECT_EQ(fillOf(signIn), QColor(0xFFB0432A)) << "mode " << int(mode);
        EXPECT_EQ(signIn->property("labelColor").value<QColor>(), QColor(Qt::white));
    }
    ASSERT_TRUE(window.signIn());
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        window.context->themeMode().set(mode);
        // A new slot for each pass; a reused one would still hold the light pass's answer and end
        // the dark pass's wait at once.
        auto answer = std::make_shared<std::optional<bool>>();
        // QCoro tasks start running when called, so the dialog is requested here, while the answer
        // arrives later through the event loop.
        QCoro::Task<> asking =
            keepAnswer(showConfirmDialog(window.context->surfaces(), QStringLiteral("Delete"),
                                         QStringLiteral("It goes for good."), QStringLiteral("Delete this?"), true),
                       answer);
        QQuickItem *cancel = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] { return (cancel = window.shownItem(QStringLiteral("dialogButton_cancel"))) != nullptr; }));
        QQuickItem *confirm = window.shownItem(QStringLiteral("dialogButton_confirm"));
        ASSERT_TRUE(confirm);
        EXPECT_EQ(cancel->property("labelColor").value<QColor>(), theme->inkSecondary());
        EXPECT_EQ(confirm->property("labelColor").value<QColor>(), theme->accent());
        EXPECT_EQ(fillOf(confirm).alpha(), 0) << "a text button has no fill";
        EXPECT_TRUE(cancel->hasActiveFocus()) << "a destructive question starts on Cancel";
        // Escape declines the question and also clears the dialog away for the next pass.
        window.press(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return answer->has_value(); }));
        // The first dereference goes through the shared pointer and the second through the
        // optional, which holds a value because the wait above succeeded.
        EXPECT_FALSE(**answer);
    }
}

TEST(DesignWiringWindowTest, ADialogSurfaceHasItsTitleRowAndCloseButton)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);
    QTest::qWait(20);
    auto *surfaces = window.context->surfaces();
    ASSERT_TRUE(surfaces);

    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        window.context->themeMode().set(mode);
        AnchoredSurfaceOptions options;
        // The tags are deliberate content: the title must show them as typed, not turn them into
        // bold text.
        options.title = QStringLiteral("Move to <b>Inbox</b>");
        options.contentPadding = QMarginsF(0, 0, 0, 12);
        QList<ChoiceMenuItem> items;
        for (const char *label : {"Inbox", "Work", "Home"}) {
            ChoiceMenuItem item;
            item.value = QString::fromLatin1(label);
            item.label = item.value;
            items.append(item);
        }
        const QVariantList rows = choiceMenuRows(items, QStringLiteral("Work"));
        // The returned task is kept because it becomes ready when the surface closes, which is how
        // the end of this pass tells that the button worked.
        auto closed = surfaces->showAnchoredSurface(
            SurfaceContent{QStringLiteral("ChoiceMenu"),
                           {{QStringLiteral("rows"), rows}, {QStringLiteral("rowHeight"), 44}}},
            SurfaceIntent::read, options);
        ASSERT_TRUE(
            waitUntil([&] { return window.shownItem(QStringLiteral("surfaceCloseButton")) != nullptr; }));
        QQuickItem *title = window.shownItem(QStringLiteral("surfaceTitle"));
        QQuickItem *close = window.shownItem(QStringLiteral("surfaceCloseButton"));
        ASSERT_TRUE(title && close);
        EXPECT_EQ(title->property("text").toString(), "Move to <b>Inbox</b>");
        // 0 is Qt::PlainText; automatic detection, which would render the tags, is 2.
        EXPECT_EQ(title->property("textFormat").toInt(), 0) << "plain text";
        EXPECT_EQ(close->width(), 44);
        EXPECT_EQ(close->height(), 44);
        QQuickItem *menuTitle = window.shownItem(QStringLiteral("choiceMenuTitle"));
        // The menu may leave its own title out or merely hide it; either is accepted.
        EXPECT_TRUE(!menuTitle || !menuTitle->isVisible()) << "the frame shows the title once";
        QTest::qWait(250);
        window.context->window()->grabWindow().save(
            screenshotPath(mode == ThemeMode::dark ? QStringLiteral("dialog_frame_dark.png")
                                                   : QStringLiteral("dialog_frame_light.png")));

        // "Close" from the keyboard, as its button.
        close->forceActiveFocus();
        // sendEvent delivers synchronously and does not take ownership, so an event on the stack
        // will do. The window passes the key to the focused item, hence the forced focus before
        // it. No release is sent: the press alone must close the surface.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(window.context->window(), &press);
        ASSERT_TRUE(waitUntil([&] { return closed.isReady(); }));
        // Checks that no overlay is left behind, which would otherwise still be there when the
        // dark pass opens its own.
        EXPECT_EQ(window.overlays().count(), 0);
    }
}

} // namespace
} // namespace quellory
