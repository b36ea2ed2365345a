/*
 * Loads the skeleton and empty-state views into a real Qt Quick window and checks what they draw
 * and how they behave when their models change or disappear. load() builds the C++ models,
 * compiles the inline QML and shows the window; a test then moves virtual time or alters a model
 * and reads the outcome from a pixel or from an item found by its objectName. Delays in the models
 * run on the virtual scheduler, whereas the QML animations run in real time, which is why some
 * tests both advance the one and wait for the other.
 */
#include "ui/widgets/empty_state_view.h"
#include "tests/support/qml_items.h"
#include "ui/widgets/skeleton_loader.h"

#include "ui/theme/theme.h"

#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

// Links the statically built QML module into the test; without it the import in windowQml would
// not resolve. It has to stay outside the namespace, since the macro declares a function that the
// plugin defines globally.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_WidgetsPlugin)

namespace quellory {
namespace {

using namespace std::chrono_literals;

// The geometry matters to the pixel checks: the bar covers x 10 to 190 and y 10 to 50, so (100,
// 30) lies inside it and (100, 80) is in the loader but below the bar. The Repeater holds one
// delegate or none, depending on whether placeholder is set, so setting it to null takes the
// listed view out.
const char *const windowQml = R"(
import QtQuick
import Quellory.Ui.Widgets

Window {
    required property QtObject skeletonModel
    required property QtObject emptyModel
    required property QtObject appTheme
    // A list's placeholder, as a page lists its loading skeleton while it loads.
    property QtObject placeholder: null
    width: 400
    height: 400
    color: appTheme.background

    Repeater {
        model: placeholder !== null ? [placeholder] : []

        SkeletonLoader {
            id: listed
            required property QtObject modelData
            objectName: "listedLoader"
            x: 200; y: 0; width: 200; height: 100
            model: listed.modelData
            theme: appTheme
            SkeletonBox { loader: listed; theme: appTheme; width: 180; height: 40 }
        }
    }

    SkeletonLoader {
        id: skeleton
        objectName: "loader"
        x: 0; y: 0; width: 200; height: 100
        model: skeletonModel
        theme: appTheme
        SkeletonBox {
            objectName: "bar"
            loader: skeleton
            theme: appTheme
            x: 10; y: 10; width: 180; height: 40
        }
    }

    EmptyStateView {
        objectName: "empty"
        x: 0; y: 150; width: 400; height: 250
        model: emptyModel
        theme: appTheme
    }
}
)";

using testing::findItem;

// Source-over of `top` on an opaque `bottom`.
QColor over(const QColor &top, const QColor &bottom)
{
    const double a = top.alphaF();
    // Channels run from 0 to 1 until the final scaling. Black with alpha 0.2 on white gives 0 ×
    // 0.2 + 1 × 0.8 = 0.8, which is 204.
    const auto mix = [a](double t, double b) { return int(std::lround((t * a + b * (1 - a)) * 255)); };
    return QColor(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()),
                  mix(top.blueF(), bottom.blueF()));
}

// Allows a difference of 2 per channel, because the renderer's blending may round differently from
// over(). Alpha is not compared.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

// Tests call load() themselves because they differ in the motion setting; item() and pixel() need
// the window it creates.
class WidgetsQmlTest : public ::testing::Test {
public:
    void load(bool reducedMotion)
    {
        // The models come first, because the window declares them as required properties and
        // cannot be created without them.
        skeleton = std::make_unique<SkeletonLoader>(scheduler, QStringLiteral("your areas"), reducedMotion);
        empty = std::make_unique<EmptyStateView>(scheduler.clock(), reducedMotion);
        empty->setIcon(QStringLiteral("\ue8b6"));
        empty->setTitle(QStringLiteral("No tags yet"));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/widgets_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The cast yields null both when creation fails and when the root is not a window, and the
        // assertion below then prints the component's errors. The created object belongs to the
        // caller, so the unique_ptr takes it over.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("skeletonModel"), QVariant::fromValue(skeleton.get())},
             {QStringLiteral("emptyModel"), QVariant::fromValue(empty.get())},
             {QStringLiteral("appTheme"), QVariant::fromValue(&theme)}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        // Pixels and running animations mean something only once the window is on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QQuickItem *item(const char *name) { return findItem(window->contentItem(), QString::fromLatin1(name)); }
    // Renders and grabs the whole window on each call, so the colour is the current one.
    // Coordinates are image pixels, which match QML units at a device pixel ratio of 1.
    QColor pixel(int x, int y) { return window->grabWindow().pixelColor(x, y); }

    // Members are destroyed from the bottom up: the window and engine go before the models and
    // theme that their bindings read, and the scheduler goes after the models built on it.
    VirtualScheduler scheduler;
    Theme theme;
    std::unique_ptr<SkeletonLoader> skeleton;
    std::unique_ptr<EmptyStateView> empty;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

// Reduced motion leaves a flat colour instead of a moving band, so a single pixel can be compared.
TEST_F(WidgetsQmlTest, SkeletonDrawsNothingUntilShownThenItsBaseColour)
{
    load(true);
    const QColor background = theme.background();
    EXPECT_TRUE(near(pixel(100, 30), background)) << pixel(100, 30).name().toStdString();

    // The loader holds back at first; 150 ms of virtual time gets it past that delay without any
    // real waiting.
    scheduler.advance(150ms);
    const QColor expected = over(theme.hoverOverlay(), background);
    EXPECT_TRUE(near(pixel(100, 30), expected))
        << pixel(100, 30).name().toStdString() << " vs " << expected.name().toStdString();
    // Outside the box the loader stays clear.
    EXPECT_TRUE(near(pixel(100, 80), background));
}

// The band moves, so its pixels depend on the moment of the grab; the properties that feed the
// gradient are checked instead.
TEST_F(WidgetsQmlTest, SweepingBoxIsGivenTheBandGradient)
{
    load(false);
    scheduler.advance(150ms);
    auto *bar = item("bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->property("sweeping").toBool());
    EXPECT_EQ(bar->property("stops").toList().size(), 5);
}

// When a load ends the page drops its skeleton model while the view may still stand, and a list
// takes boxes down while the sweep runs: the view stops sweeping and nothing reads what is gone.
TEST_F(WidgetsQmlTest, TheSweepOutlivesItsBoxesAndStopsWhenItsModelGoes)
{
    load(false);
    QStringList warnings;
    // Failing QML bindings do not throw, they report through this signal. Collecting the messages
    // is what reveals a binding that read a deleted box or model.
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors)
            warnings << error.toString();
    });
    scheduler.advance(150ms);
    QQuickItem *bar = item("bar");
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->property("sweeping").toBool());
    // Deleted at once, not deferred, while the sweep is running. The 60 ms of real time that
    // follow give the animation frames in which it could still reach for the box.
    delete bar;
    QTest::qWait(60);
    // The view stays up while its model goes, so its bindings have to cope with a null model.
    skeleton.reset();
    QTest::qWait(60);
    QQuickItem *loader = item("loader");
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->property("sweeping").toBool());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
}

// A page that lets go of its loading skeleton takes the skeleton's view out of a list: the sweep
// stops first, so it never ticks on into bindings the list's delegate let go of.
TEST_F(WidgetsQmlTest, ASkeletonListedByAPageStopsSweepingBeforeItsViewLeavesTheList)
{
    load(false);
    auto placeholder = std::make_unique<SkeletonLoader>(scheduler, QStringLiteral("what was found"));
    window->setProperty("placeholder", QVariant::fromValue(static_cast<QObject *>(placeholder.get())));
    scheduler.advance(150ms);
    QQuickItem *listed = item("listedLoader");
    ASSERT_NE(listed, nullptr);
    // A guarded pointer turns null if the animation is destroyed, which lets the checks below tell
    // a stopped sweep from a deleted one.
    QPointer<QObject> sweep;
    for (QObject *child : listed->findChildren<QObject *>())
        if (child->inherits("QQuickAbstractAnimation"))
            sweep = child;
    ASSERT_TRUE(sweep);
    ASSERT_TRUE(sweep->property("running").toBool());

    // The callback empties the Repeater. No event loop runs between this call and the checks, so
    // the removed view still awaits its deferred delete and its animation can be examined; waiting
    // here would destroy the evidence.
    letGoOfSkeletonLoader(
        placeholder, [&] { window->setProperty("placeholder", QVariant::fromValue<QObject *>(nullptr)); });
    EXPECT_FALSE(placeholder);
    ASSERT_TRUE(sweep) << "the view waits for its deferred delete";
    EXPECT_FALSE(sweep->property("running").toBool()) << "the sweep ran on in a view the list let go of";
}

// No time passes after load(), so full opacity and scale must be there from the start. The
// subtitle is hidden because load() sets none, and the logo because an icon is set.
TEST_F(WidgetsQmlTest, EmptyStateShowsIconAndTitleAtOnceUnderReducedMotion)
{
    load(true);
    auto *column = item("emptyStateColumn");
    ASSERT_NE(column, nullptr);
    EXPECT_DOUBLE_EQ(column->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(column->scale(), 1.0);
    EXPECT_TRUE(item("emptyStateIcon")->isVisible());
    EXPECT_FALSE(item("emptyStateLogo")->isVisible());
    EXPECT_FALSE(item("emptyStateSubtitle")->isVisible());
    EXPECT_EQ(item("emptyStateTitle")->property("text").toString(), QStringLiteral("No tags yet"));
}

TEST_F(WidgetsQmlTest, EmptyStateWithoutAnIconShowsTheLogoPicture)
{
    load(true);
    // An empty string counts as no icon and brings the logo in its place.
    empty->setIcon(QString());
    QCoreApplication::processEvents();
    auto *logo = item("emptyStateLogo");
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->isVisible());
    EXPECT_FALSE(item("emptyStateIcon")->isVisible());
    // The picture ships with the module: it loads, it is not a broken image.
    EXPECT_TRUE(QTest::qWaitFor([logo] { return logo->property("status").toInt() == 1 /* Image.Ready */; }));
}

TEST_F(WidgetsQmlTest, EmptyStateScalesDownInATightSpace)
{
    load(true);
    auto *view = item("empty");
    view->setHeight(60); // 64 icon + 24 + title + 2 × 32 padding cannot fit
    EXPECT_LT(item("emptyStateColumn")->scale(), 1.0);
    // With ample room the scale returns to exactly 1: the column shrinks to fit but is not
    // enlarged to fill.
    view->setHeight(2000);
    EXPECT_DOUBLE_EQ(item("emptyStateColumn")->scale(), 1.0);
}

} // namespace
} // namespace quellory
