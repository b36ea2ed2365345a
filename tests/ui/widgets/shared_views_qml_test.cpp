// The error state, the skeleton layouts and the spinner drawn in a window from their models, as the
// screens show them; with light and dark screenshots at the desktop size.

#include "tests/support/qml_items.h"

#include "core/api/api_error.h"
#include "platform/async/scheduler.h"
#include "ui/errors/error_state_view_model.h"
#include "ui/theme/theme.h"
#include "ui/widgets/skeleton_loader.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

// With the plugin linked statically nothing else refers to it, so this macro makes the linker keep
// it and registers it at start-up. Without it the import of Quellory.Ui.Widgets below could not be
// resolved.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_WidgetsPlugin)

namespace quellory {
namespace {

using namespace std::chrono_literals;

// The required properties have no defaults, so SetUp must supply all four when it creates the
// window. Counts are picked for the checks: 5 rows end at skeletonRow4, and 7 lines go one past
// the repeating width pattern. The 200 list rows would make a purely proportional thumb very short
// (at 15 px a row, 300 * 300 / 3000 = 30 px), which gives the minimum of 40 px something to prove.
const char *const windowQml = R"(
import QtQuick
import QtQuick.Controls.Basic
import Quellory.Ui.Widgets

Window {
    id: window
    required property QtObject fullError
    required property QtObject inlineError
    required property QtObject skeletonModel
    required property QtObject appTheme
    property int retries: 0
    width: 1280
    height: 800
    color: appTheme.background

    ErrorStateView {
        objectName: "fullError"
        width: 640
        height: 400
        model: window.fullError
        theme: window.appTheme
    }
    ErrorStateView {
        objectName: "inlineError"
        x: 660
        y: 40
        width: 600
        model: window.inlineError
        theme: window.appTheme
    }
    SkeletonList {
        objectName: "skeletonList"
        y: 420
        width: 640
        model: window.skeletonModel
        theme: window.appTheme
        count: 5
        subtitleWidth: 120
    }
    SkeletonParagraph {
        objectName: "paragraph"
        x: 660
        y: 120
        width: 600
        theme: window.appTheme
        lineCount: 7
    }
    ListView {
        x: 960
        y: 420
        width: 300
        height: 300
        clip: true
        model: 200
        delegate: Text { required property int index; text: "Row " + index; textFormat: Text.PlainText }
        ScrollBar.vertical: AppScrollBar { objectName: "scrollBar"; theme: window.appTheme }
    }
    AppSpinner { objectName: "spinner16"; x: 660; y: 420; size: 16; theme: window.appTheme }
    AppSpinner { objectName: "spinner20"; x: 700; y: 420; size: 20; value: 0.6; label: "Saving"; theme: window.appTheme }
}
)";

// Builds the exception without throwing it. make_exception_ptr stores a copy typed as ApiError, so
// whoever rethrows it can still read the status code and the wait. Leaving out retryAfter gives an
// error that names no wait.
std::exception_ptr apiFailure(int status, const char *message, std::optional<std::chrono::seconds> retryAfter = {})
{
    ApiError error{QString::fromUtf8(message)};
    error.statusCode = status;
    error.retryAfter = retryAfter;
    return std::make_exception_ptr(error);
}

// Each test gets its own models, engine and window. Tests change the models directly and then look
// at what the QML items became. Both error views count into the same retries field, so a check on
// it covers presses in either view.
class SharedViewsQml : public ::testing::Test {
protected:
    void SetUp() override
    {
        fullError.setError(apiFailure(503, "The server had a problem."));
        fullError.setRetry([this] { ++retries; });
        inlineError.setInline(true);
        inlineError.setError(apiFailure(503, "Couldn't load the list."));
        inlineError.setRetry([this] { ++retries; });
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/shared_views_test.qml")));
        // An import or syntax error shows up here with its text, before creation could merely
        // return null.
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // Required properties have to be set during creation, so a plain create() would fail. The
        // caller owns the root object, which is why it goes straight into the unique_ptr; a root
        // that is not a window casts to null and stops at the next check.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("fullError"), QVariant::fromValue(static_cast<QObject *>(&fullError))},
             {QStringLiteral("inlineError"), QVariant::fromValue(static_cast<QObject *>(&inlineError))},
             {QStringLiteral("skeletonModel"), QVariant::fromValue(static_cast<QObject *>(&skeleton))},
             {QStringLiteral("appTheme"), QVariant::fromValue(static_cast<QObject *>(&theme))}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        // Mouse events and grabs need a window that is really on screen. A fatal failure in SetUp
        // also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QQuickItem *item(const QString &name) { return testing::findItem(window->contentItem(), name); }
    // Both error views can hold a button of this name, so the search starts at one view. Null
    // means that view offers no retry, and tests use it that way.
    QQuickItem *retryIn(const QString &view) { return testing::findItem(item(view), QStringLiteral("cooldownRetryButton")); }

    // Sends a real press through the window at the centre of the target, so the item must be
    // visible and uncovered. Pending events then run, so callers can check results straight away.
    void click(QQuickItem *target)
    {
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
        QCoreApplication::processEvents();
    }

    void saveScreenshot(const QString &name)
    {
        // Lets bindings and queued updates from the last model change settle before the grab.
        QCoreApplication::processEvents();
        const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(window->grabWindow().save(dir + QLatin1Char('/') + name));
    }

    // Members are destroyed in reverse order: the window goes first, then the engine, and only
    // then the models and the theme its bindings read. The scheduler likewise has to stand before
    // the skeleton that is built on it.
    Theme theme;
    VirtualScheduler scheduler;
    ErrorStateViewModel fullError;
    ErrorStateViewModel inlineError;
    SkeletonLoader skeleton{scheduler, QStringLiteral("your areas")};
    int retries = 0;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(SharedViewsQml, ErrorStateOffersRetryByKindAndANewErrorRestartsTheCooldown)
{
    // This search covers the whole window and relies on finding the full view's message, not the
    // one in the inline row.
    EXPECT_EQ(item(QStringLiteral("errorStateMessage"))->property("text").toString(), "The server had a problem.");
    EXPECT_EQ(item(QStringLiteral("errorStateIcon"))->property("color").value<QColor>(), theme.error());
    QQuickItem *retry = retryIn(QStringLiteral("fullError"));
    ASSERT_TRUE(retry);
    click(retry);
    EXPECT_EQ(retries, 1);
    EXPECT_TRUE(retryIn(QStringLiteral("inlineError"))) << "the inline row has a callback";

    // Not found is not retryable: no button at all.
    fullError.setError(apiFailure(404, "Task not found."));
    QCoreApplication::processEvents();
    EXPECT_FALSE(retryIn(QStringLiteral("fullError")));

    // Rate limited: the button waits; pressing it meanwhile does nothing.
    fullError.setError(apiFailure(429, "x", 30s));
    QCoreApplication::processEvents();
    // The 404 removed the earlier button, so the old pointer must not be used again.
    retry = retryIn(QStringLiteral("fullError"));
    ASSERT_TRUE(retry);
    EXPECT_TRUE(retry->property("coolingDown").toBool());
    click(retry);
    EXPECT_EQ(retries, 1);

    // A second failure gets a new button, so the old cooldown does not carry over.
    fullError.setError(apiFailure(503, "Down again."));
    QCoreApplication::processEvents();
    QQuickItem *fresh = retryIn(QStringLiteral("fullError"));
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->property("coolingDown").toBool());
    click(fresh);
    EXPECT_EQ(retries, 2);
}

TEST_F(SharedViewsQml, ScrollBarWidensWithItsTrackUnderThePointer)
{
    QQuickItem *bar = item(QStringLiteral("scrollBar"));
    QQuickItem *thumb = item(QStringLiteral("appScrollBarThumb"));
    QQuickItem *track = item(QStringLiteral("appScrollBarTrack"));
    ASSERT_TRUE(bar && thumb && track);
    EXPECT_EQ(thumb->width(), 6);
    EXPECT_FALSE(track->isVisible());
    QTest::mouseMove(window.get(), bar->mapToScene(QPointF(bar->width() / 2, 20)).toPoint());
    // The width is polled for up to a second because the bar need not reach 11 px in the same
    // frame as the move.
    EXPECT_TRUE(QTest::qWaitFor([&] { return thumb->width() == 11; }, 1000));
    EXPECT_TRUE(track->isVisible());
    EXPECT_GE(thumb->height(), 40);
}

TEST_F(SharedViewsQml, SkeletonShowsAfterItsDelayAndSpinnerStrokesFollowTheSize)
{
    QQuickItem *content = testing::findItem(item(QStringLiteral("skeletonList")), QStringLiteral("skeletonContent"));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->opacity(), 0.0) << "nothing grey before 150 ms";
    // The delay runs on the virtual clock, so nothing has to wait in real time.
    scheduler.advance(150ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(content->opacity(), 1.0);
    EXPECT_TRUE(item(QStringLiteral("skeletonRow4")));

    // Full, full, 72 %, full, 88 %, 45 %, full.
    const double lineWidth = item(QStringLiteral("paragraphLine0"))->width();
    const double factors[] = {1, 1, 0.72, 1, 0.88, 0.45, 1};
    for (int line = 0; line < 7; ++line)
        EXPECT_NEAR(item(QStringLiteral("paragraphLine%1").arg(line))->width(), lineWidth * factors[line], 0.5) << line;

    EXPECT_EQ(item(QStringLiteral("spinner16"))->property("strokeWidth").toDouble(), 2.0);
    EXPECT_EQ(item(QStringLiteral("spinner20"))->property("strokeWidth").toDouble(), 2.5);

    saveScreenshot(QStringLiteral("shared_views_light.png"));
    // The same window is kept, so the second picture also shows that the items follow a theme
    // change without being created again.
    theme.setDark(true);
    saveScreenshot(QStringLiteral("shared_views_dark.png"));
}

} // namespace
} // namespace quellory
