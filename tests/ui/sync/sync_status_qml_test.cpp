/*
 * Loads a small QML window over a real state object and its two view models, changes the state
 * from C++, and checks what the items then show. The view models are built on one shared
 * SyncStatusState, so a change there is expected to travel through them to the banner, the badge
 * and the icon. A click goes the other way, from the button item to the callback given to
 * setSyncRequest. The window has to exist and be exposed before sizes, clicks or animation can be
 * checked.
 */
#include "ui/sync/sync_button_view_model.h"
#include "ui/sync/sync_status_banner_view_model.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// The QML module is a statically linked plugin. This reference keeps the linker from dropping it;
// without it "import Quellory.Ui.Sync" would find no module.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_SyncPlugin)

namespace quellory {
namespace {

using namespace std::chrono_literals;

const QString defaultServer = QStringLiteral("https://api.quellory.app");

// A window with the banner wrapper over some content, and the sync button in the content.
const char *const windowQml = R"(
import QtQuick
import Quellory.Ui.Sync

Window {
    required property SyncStatusBannerViewModel bannerModel
    required property SyncButtonViewModel buttonModel
    width: 420
    height: 160
    color: "white"

    SyncStatusWrapper {
        anchors.fill: parent
        viewModel: bannerModel

        Rectangle {
            objectName: "content"
            anchors.fill: parent
            color: "#eef2f7"

            SyncButton {
                objectName: "syncButton"
                viewModel: buttonModel
                x: 16
                y: 16
            }
        }
    }
}
)";

class SyncStatusQmlTest : public ::testing::Test {
protected:
    // ADD_FAILURE records an error but does not stop the test body, and ASSERT macros cannot be
    // used in a constructor. A test can therefore start with a null window, so its first step must
    // be ASSERT_TRUE(window).
    SyncStatusQmlTest()
    {
        // The same address for current and default server means no custom server row. Together
        // with the online status this gives the tests a folded banner to start from.
        state.setServer(defaultServer, defaultServer);
        state.setEffectiveStatus(ConnectivityStatus::online);
        // Stands in for the sync itself: it counts the requests and keeps the last flag, so a test
        // can tell one click from two.
        state.setSyncRequest([this](bool invalidateCalendarEvents) {
            ++requests;
            lastInvalidateCalendarEvents = invalidateCalendarEvents;
        });
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(windowQml, QUrl(QStringLiteral("qrc:/sync_status_test.qml")));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        // Both models are required properties, so they must be given at creation; setting them
        // afterwards would be too late and creation would fail. The cast also gives null if the
        // root object is not a window.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            {{QStringLiteral("bannerModel"), QVariant::fromValue(&banner)},
             {QStringLiteral("buttonModel"), QVariant::fromValue(&button)}})));
        if (!window)
            ADD_FAILURE() << component.errorString().toStdString();
    }

    // Searches all descendants by objectName and returns null when none matches. The window must
    // not be null here.
    template <class T = QQuickItem> T *item(const char *name) const
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }

    // Order matters: the view models take references to the state and the scheduler, so those two
    // come first. Destruction runs backwards, so the window goes before the engine and both go
    // before the models that the QML objects point to.
    VirtualScheduler scheduler;
    SyncStatusState state;
    SyncStatusBannerViewModel banner{state, scheduler};
    SyncButtonViewModel button{state};
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    int requests = 0;
    bool lastInvalidateCalendarEvents = false;
};

TEST_F(SyncStatusQmlTest, BannerShowsOnStateChangeAndButtonClickRequestsSync)
{
    ASSERT_TRUE(window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    auto *bannerItem = item("syncStatusBanner");
    auto *contentArea = item("contentArea");
    ASSERT_TRUE(bannerItem && contentArea);
    // A folded banner takes no space, so the content starts at the very top.
    EXPECT_EQ(bannerItem->height(), 0);
    EXPECT_EQ(contentArea->y(), 0);
    EXPECT_FALSE(item("offlineRow")->isVisible());
    EXPECT_FALSE(item("badge")->isVisible());

    state.setServer(QStringLiteral("http://127.0.0.1:8080"), defaultServer);
    state.setEffectiveStatus(ConnectivityStatus::offline);
    // The count shows up in two places: the offline row spells out 12, while the badge caps it at
    // "9+". No sync time is ever set, hence "not synced yet" in the row.
    state.setQueuedOperationCount(12);
    // Positioners lay out on the next frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bannerItem->height() > 0; }, 2000));

    struct Row {
        const char *name;
        const char *text;
    };
    const Row rows[] = {
        {"customServerRow", "Custom server, 127.0.0.1:8080"},
        {"offlineRow", "Offline, not synced yet, 12 changes waiting"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto *rowItem = item(row.name);
        ASSERT_TRUE(rowItem);
        EXPECT_TRUE(rowItem->isVisible());
        // Both rows hold a child named "bannerText", so the search starts at the row and not at
        // the window.
        auto *text = rowItem->findChild<QQuickItem *>(QStringLiteral("bannerText"));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->property("text").toString(), QString::fromUtf8(row.text));
    }
    EXPECT_LT(item("customServerRow")->y(), item("offlineRow")->y()) << "custom server row on top";
    EXPECT_EQ(contentArea->y(), bannerItem->height()) << "content sits below the banner";

    auto *badge = item("badge");
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->property("text").toString(), QStringLiteral("9+"));

    auto *syncButton = item("syncButton");
    ASSERT_TRUE(syncButton);
    // mouseClick wants window coordinates. The button sits at 16, 16 within the content, which the
    // open banner has pushed down, so its centre is mapped instead of written as a constant.
    const QPointF centre = syncButton->mapToScene(QPointF(syncButton->width() / 2, syncButton->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(lastInvalidateCalendarEvents);

    // Taken while the banner is still open. save() returns false if the picture cannot be written,
    // so the directory must exist and be writable.
    const QString shotPath =
        QDir(QStringLiteral(QUELLORY_SCREENSHOT_DIR)).filePath(QStringLiteral("sync_banner.png"));
    EXPECT_TRUE(window->grabWindow().save(shotPath));

    // Back online on the default server: the banner folds away.
    state.setServer(defaultServer, defaultServer);
    // The queued count is still 12 here: waiting changes alone must not keep the banner open.
    state.setEffectiveStatus(ConnectivityStatus::online);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bannerItem->height() == 0; }, 2000));
    EXPECT_EQ(contentArea->y(), 0);
}

TEST_F(SyncStatusQmlTest, IconTurnsOnlyWhileSyncing)
{
    ASSERT_TRUE(window);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto *icon = item("syncIcon");
    ASSERT_TRUE(icon);

    state.setSyncing(true);
    // The rotation moves only as the animation advances, so the test polls for up to two seconds
    // instead of reading it at once.
    EXPECT_TRUE(QTest::qWaitFor([icon] { return icon->rotation() > 0; }, 2000));

    state.setSyncing(false);
    // A single pass over the pending events is all the icon gets. It must return to 0 at once, not
    // finish its turn or stop at an angle.
    QCoreApplication::processEvents();
    EXPECT_EQ(icon->rotation(), 0) << "back at rest";
}

} // namespace
} // namespace quellory
