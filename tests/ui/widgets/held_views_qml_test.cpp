// The download label, the "Later" button and the assistant panel's background drawn in a window.
#include "tests/support/qml_items.h"
#include "ui/theme/theme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Links the statically built QML module into the test; without a reference the linker may drop it,
// and the import below would fail. It stands outside the namespaces because it declares global
// symbols.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_WidgetsPlugin)

namespace quellory {
namespace {

// The banner keeps the label's defaults, no progress and the text first, while the gate sets both
// the other way. The counter records activations of the button. The panel holds two text fields,
// so focus can move between a field, the background and another field.
const char *const windowQml = R"(
import QtQuick
import Quellory.Ui.Widgets

Window {
    id: window
    required property QtObject appTheme
    property int laters: 0
    width: 400
    height: 400

    Column {
        width: 300
        DownloadProgressLabel { objectName: "banner"; width: 300; theme: window.appTheme; label: "Downloading update" }
        DownloadProgressLabel {
            objectName: "gate"; width: 300; theme: window.appTheme; label: "Downloading"; labelFirst: false; progress: 0.42
        }
        LaterButton { theme: window.appTheme; onActivated: window.laters++ }
    }
    AssistantPanelBackground {
        y: 200
        width: 400
        height: 200
        TextInput { objectName: "composer"; width: 200; height: 30; focus: true; text: "Draft" }
        TextInput { objectName: "other"; y: 100; width: 200; height: 30; text: "Other" }
    }
}
)";

using testing::findItem;

class HeldViewsQmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/held_views_test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        window.reset(qobject_cast<QQuickWindow *>(
            component.createWithInitialProperties({{QStringLiteral("appTheme"), QVariant::fromValue(&theme)}})));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        // An item gets active focus only in the active window, so the focus checks depend on this
        // request and the wait that follows.
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QQuickItem *item(const QString &name) { return findItem(window->contentItem(), name); }
    void click(QQuickItem *target, QPointF at)
    {
        // Callers give a point inside the item and it is mapped to the window here: (300, 160) on
        // the panel, which starts at y 200, becomes (300, 360).
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, target->mapToScene(at).toPoint());
    }

    // The window is declared last and so destroyed first, before the engine and the theme that its
    // items use.
    Theme theme;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(HeldViewsQmlTest, TheDownloadLabelShowsItsPercentAndPlacesItsBar)
{
    QQuickItem *banner = item(QStringLiteral("banner"));
    ASSERT_TRUE(banner);
    QQuickItem *bannerText = findItem(banner, QStringLiteral("downloadProgressText"));
    ASSERT_TRUE(bannerText);
    EXPECT_EQ(bannerText->property("text").toString(), QStringLiteral("Downloading update…"));
    EXPECT_TRUE(banner->property("indeterminate").toBool());
    // Giving a progress ends the indeterminate state. The bindings update within the call, so the
    // new text can be read at once; 0.5% rounds up to 1%.
    banner->setProperty("progress", 0.005);
    EXPECT_EQ(bannerText->property("text").toString(), QStringLiteral("Downloading update… 1%"));
    EXPECT_FALSE(banner->property("indeterminate").toBool());
    QQuickItem *bar = findItem(banner, QStringLiteral("downloadProgressBar"));
    EXPECT_DOUBLE_EQ(bar->height(), 6);
    EXPECT_GT(bar->y(), bannerText->y()) << "the banner's label comes first";

    QQuickItem *gate = item(QStringLiteral("gate"));
    QQuickItem *gateText = findItem(gate, QStringLiteral("downloadProgressText"));
    QQuickItem *gateBar = findItem(gate, QStringLiteral("downloadProgressBar"));
    EXPECT_EQ(gateText->property("text").toString(), QStringLiteral("Downloading… 42%"));
    // With the text below, the gap is measured from the lower edge of the bar to the top of the
    // text.
    EXPECT_DOUBLE_EQ(gateText->y() - (gateBar->y() + gateBar->height()), 8) << "bar above, 8 apart";
    // The fill takes the exact share of the full width, 0.42 x 300 = 126, and not the rounded
    // percent of the text.
    EXPECT_DOUBLE_EQ(findItem(gate, QStringLiteral("downloadProgressFill"))->width(), 0.42 * 300);
}

TEST_F(HeldViewsQmlTest, LaterRunsItsActionAndAClickOnThePanelTakesTheFocus)
{
    QQuickItem *later = item(QStringLiteral("laterButton"));
    ASSERT_TRUE(later);
    EXPECT_EQ(later->property("text").toString(), QStringLiteral("Later"));
    click(later, QPointF(later->width() / 2, later->height() / 2));
    EXPECT_EQ(window->property("laters").toInt(), 1);

    QQuickItem *panel = item(QStringLiteral("ai-panel-background"));
    QQuickItem *composer = item(QStringLiteral("composer"));
    QQuickItem *other = item(QStringLiteral("other"));
    // The field must really hold the focus first, or its loss after the click would prove nothing.
    composer->forceActiveFocus();
    ASSERT_TRUE(composer->hasActiveFocus());
    // Both fields are 200 wide and the lower one ends at y 130, so this point misses them in both
    // directions.
    click(panel, QPointF(300, 160)); // an empty part of the panel
    EXPECT_TRUE(panel->hasActiveFocus());
    EXPECT_FALSE(composer->hasActiveFocus());
    click(other, QPointF(10, 10)); // a field still takes its own focus through the background
    EXPECT_TRUE(other->hasActiveFocus());
}

} // namespace
} // namespace quellory
