// The notice banner and the archive list page drawn offscreen: what shows, the dismiss button's
// size, and the header's count over the rows or the empty state.
#include "ui/widgets/archive_list_page.h"
#include "ui/widgets/count_segmented_switch.h"
#include "ui/widgets/notice_banner.h"

#include "core/time/date_labels.h"
#include "tests/support/qml_items.h"
#include "ui/theme/theme.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// The list page stands in the page scaffold of the layout module.
Q_IMPORT_QML_PLUGIN(Quellory_Ui_LayoutPlugin)

namespace quellory {
namespace {

using testing::findItem;

// The window's width is bound to the theme, so a test sets the width there before calling load.
// Both models are required properties, so creation fails if either is left out of the initial
// properties.
const char *const bannerQml = R"(
import QtQuick
import Quellory.Ui.Widgets

Window {
    required property QtObject bannerModel
    required property QtObject appTheme
    width: appTheme.windowWidth
    height: 200

    NoticeBanner {
        objectName: "banner"
        width: parent.width
        model: bannerModel
        theme: appTheme
    }
}
)";

// The banner over a page that holds the count switch and an archive list with one row.
const char *const together = R"(
import QtQuick
import Quellory.Ui.Layout
import Quellory.Ui.Widgets

Window {
    id: window
    required property QtObject bannerModel
    required property QtObject switchModel
    required property QtObject pageModel
    required property list<QtObject> rowControllers
    required property QtObject appTheme
    width: 1280
    height: 800
    color: appTheme.background

    Column {
        width: window.width

        NoticeBanner {
            width: parent.width
            model: window.bannerModel
            theme: window.appTheme
        }
        Item {
            width: parent.width
            height: 62
            CountSegmentedSwitch {
                x: 20
                y: 8
                width: Math.min(720, parent.width - 40)
                model: window.switchModel
                theme: window.appTheme
            }
        }
        ArchiveListPage {
            width: parent.width
            height: 400
            model: window.pageModel
            theme: window.appTheme
            rowDelegate: ArchiveItemRow {
                required property int index
                width: 680
                controller: window.rowControllers[index] as ArchiveItemRowViewModel
                theme: window.appTheme
            }
        }
    }
}
)";

// The delegate is a plain rectangle named after its index, so finding "row0" or not finding it
// tells whether the page drew a row.
const char *const archiveQml = R"(
import QtQuick
import Quellory.Ui.Layout
import Quellory.Ui.Widgets

Window {
    id: window
    required property QtObject pageModel
    required property QtObject appTheme
    width: 800
    height: 600

    ArchiveListPage {
        anchors.fill: parent
        model: window.pageModel
        theme: window.appTheme
        rowDelegate: Rectangle {
            required property int index
            objectName: "row" + index
            width: 100
            height: 40
        }
    }
}
)";

// Loads one of the QML texts above into a real window and finds items in it by object name. The
// models are locals of the test and reach the window as bare pointers, while the window is a
// member that outlives the test body. Each test therefore resets the window before its models go
// out of scope.
class NoticeArchiveQmlTest : public ::testing::Test {
protected:
    // The clock source is set through a free function and so outlives the fixture. An empty one is
    // put back here so that a test's 24-hour choice does not leak into the next test.
    ~NoticeArchiveQmlTest() override { setUses24HourClockSource({}); }

    // Returns the window's content item, or null if the window could not be made, so callers wrap
    // it in ASSERT_TRUE. The checks inside are EXPECTs because gtest's ASSERT macros need a
    // function that returns void.
    QQuickItem *load(const char *qml, QVariantMap properties)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/notice_archive_test.qml")));
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        // Added here so that callers pass just their own models. It must happen before creation,
        // since appTheme is a required property in each of the QML texts.
        properties.insert(QStringLiteral("appTheme"), QVariant::fromValue(&theme));
        // The cast gives null both when creation failed and when the root is not a window. The
        // check below covers both cases.
        window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(properties)));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        if (!window)
            return nullptr;
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // What the views do with their models once shown (a count that changes) must not fail.
        QObject::connect(&engine, &QQmlEngine::warnings, window.get(), [](const QList<QQmlError> &warnings) {
            // The handler is connected after the window is exposed, so warnings from creation
            // itself are not counted. The window is the connection's context, so the handler goes
            // with it, and a second load on the same engine does not report a warning twice.
            for (const QQmlError &warning : warnings)
                ADD_FAILURE() << warning.toString().toStdString();
        });
        return window->contentItem();
    }

    // Searches from the content item, so load must have succeeded first. The result is null when
    // no item has the name, which the row checks rely on.
    QQuickItem *item(const char *name) { return findItem(window->contentItem(), QString::fromLatin1(name)); }
    QString text(const char *name)
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<none>");
    }

    // Members are destroyed in reverse order: the window first, then the engine that made its
    // objects, then the theme both refer to.
    Theme theme;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(NoticeArchiveQmlTest, TheBannerShowsTheNoticeAndItsWindowAndDismissesAtOneRowSquare)
{
    // Fixes the clock format, so the expected "09:00 - 17:00" does not depend on the settings of
    // the machine that runs the test.
    setUses24HourClockSource([] { return true; });
    // The dismiss button is 44 square in a narrow window of 390 and 28 square in a wide one of
    // 1280.
    const struct {
        double width;
        double button;
    } cases[] = {{390, 44}, {1280, 28}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        theme.setWindowWidth(c.width);
        NoticeBannerModel banner;
        banner.setNotice(QStringLiteral("Scheduled maintenance"), DateTime::local(2031, 3, 7, 9),
                         DateTime::local(2031, 3, 7, 17));
        ASSERT_TRUE(load(bannerQml, {{QStringLiteral("bannerModel"), QVariant::fromValue(&banner)}}));
        EXPECT_EQ(text("noticeBannerMessage"), QStringLiteral("Scheduled maintenance"));
        // The start and end fall on the same day, so the date stands once, followed by both times.
        EXPECT_EQ(text("noticeBannerWindow"), QStringLiteral("Fri, Mar 7, 2031, 09:00 - 17:00"));
        QQuickItem *dismiss = item("noticeBannerDismiss");
        ASSERT_NE(dismiss, nullptr);
        EXPECT_EQ(dismiss->width(), c.button);
        EXPECT_EQ(dismiss->height(), c.button);

        QSignalSpy dismissed(&banner, &NoticeBannerModel::dismissed);
        // The click needs window coordinates, so the button's middle is mapped to the scene. For
        // the 44 px button that is 22 px in and 22 px down from its corner.
        const QPointF centre = dismiss->mapToScene(QPointF(dismiss->width() / 2, dismiss->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
        EXPECT_EQ(dismissed.count(), 1);
        // The banner model dies at the end of this pass, so the window that points to it has to go
        // first.
        window.reset();
    }
}

TEST_F(NoticeArchiveQmlTest, TheArchivePageCountsItsItemsOverTheRowsOrTheEmptyState)
{
    ArchiveListPageModel page;
    page.setTitle(QStringLiteral("Archived habits"));
    page.setEmptyText(QStringLiteral("No archived habits"));
    // The count alone drives the page here: it gives the singular "1 item" in the header and one
    // delegate, row0.
    page.setItemCount(1);
    ASSERT_TRUE(load(archiveQml, {{QStringLiteral("pageModel"), QVariant::fromValue(&page)}}));
    EXPECT_EQ(text("archiveTitle"), QStringLiteral("Archived habits"));
    EXPECT_EQ(text("archiveCount"), QStringLiteral("1 item"));
    ASSERT_NE(item("row0"), nullptr);
    // The empty state exists even while rows show and is just hidden, so the lookup can be used
    // directly.
    EXPECT_FALSE(item("archiveEmpty")->isVisible());

    page.setItemCount(0);
    // Gives the event loop a turn, so that the row's removal is complete before the lookup below
    // expects null.
    QTest::qWait(0);
    EXPECT_EQ(text("archiveCount"), QStringLiteral("0 items"));
    EXPECT_EQ(item("row0"), nullptr);
    ASSERT_TRUE(item("archiveEmpty")->isVisible());
    EXPECT_EQ(text("archiveEmptyText"), QStringLiteral("No archived habits"));

    // The count is still 0 here, yet loading hides both the header count and the empty state,
    // because zero is not a result until loading ends.
    page.setLoading(true);
    EXPECT_FALSE(item("archiveCount")->isVisible()) << "no count while loading";
    EXPECT_FALSE(item("archiveEmpty")->isVisible());
    window.reset();
}

// Writes one picture per theme and compares no pixels. It fails if the page does not load, a QML
// warning appears or a file cannot be saved.
TEST_F(NoticeArchiveQmlTest, ScreenshotsInLightAndDark)
{
    setUses24HourClockSource([] { return true; });
    theme.setWindowWidth(1280);
    NoticeBannerModel banner;
    banner.setNotice(QStringLiteral("Scheduled maintenance: syncing may pause for a few minutes."),
                     DateTime::local(2031, 3, 7, 9), DateTime::local(2031, 3, 7, 17));
    CountSegmentedSwitchModel counts;
    counts.setTaskCount(4);
    counts.setNoteCount(0);
    ArchiveListPageModel page;
    page.setTitle(QStringLiteral("Archived habits"));
    page.setItemCount(1);
    ArchiveItemRowController row({QStringLiteral("Read twenty pages"),
                                  QStringLiteral("Archived Mar 2"),
                                  QString(QChar(0xE166)),
                                  QStringLiteral("Unarchive"),
                                  {},
                                  {}},
                                 {});
    // The delegate picks its controller with rowControllers[index], so the list needs at least as
    // many entries as the page's item count, here one of each.
    ASSERT_TRUE(
        load(together, {{QStringLiteral("bannerModel"), QVariant::fromValue(&banner)},
                        {QStringLiteral("switchModel"), QVariant::fromValue(&counts)},
                        {QStringLiteral("pageModel"), QVariant::fromValue(&page)},
                        {QStringLiteral("rowControllers"), QVariant::fromValue(QList<QObject *>{&row})}}));
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    // Saving an image does not create missing folders, so the whole path is made first.
    QDir().mkpath(dir);
    for (const bool dark : {false, true}) {
        // The same window is kept for both pictures, so the dark one also shows that the views
        // follow a theme change while they are open.
        theme.setDark(dark);
        QTest::qWait(300); // the switch's segments settle
        EXPECT_TRUE(window->grabWindow().save(
            dir + (dark ? u"/notice_archive_dark.png"_qs : u"/notice_archive_light.png"_qs)));
    }
    window.reset();
}

// Stands in for an asynchronous action by noting its name. The text is taken by value so that the
// coroutine has its own copy, and nothing is awaited, so it never pauses midway.
QCoro::Task<> recorded(QStringList *calls, QString call)
{
    calls->append(call);
    co_return;
}

// Plays a user who is asked and says no: the question is noted and the answer is false.
QCoro::Task<bool> declined(QStringList *calls)
{
    calls->append(QStringLiteral("asked"));
    co_return false;
}

TEST_F(NoticeArchiveQmlTest, AnArchivedRowsButtonsRestoreWithAToastAndAskBeforeDeleting)
{
    QStringList calls;
    ArchiveItemActions actions;
    actions.restore = [&calls] { return recorded(&calls, QStringLiteral("restore")); };
    // Would put "delete" on the list if it ran. The expected list at the end has no such entry,
    // which is how the test proves nothing was deleted.
    actions.remove = [&calls] { return recorded(&calls, QStringLiteral("delete")); };
    actions.confirm = [&calls](QString, QString, QString) { return declined(&calls); };
    // Notes the message and ignores the duration, so the toast's text and its place in the order
    // are checked but not how long it stays.
    actions.showSuccessToast = [&calls](QString message, std::chrono::milliseconds) {
        calls.append(message);
    };
    ArchiveItemRowController row({QStringLiteral("Read more"),
                                  QStringLiteral("Archived in May"),
                                  QString(QChar(0xE166)),
                                  QStringLiteral("Unarchive"),
                                  QStringLiteral("Delete habit?"),
                                  {}},
                                 actions);
    ArchiveListPageModel page;
    page.setTitle(QStringLiteral("Archived habits"));
    page.setItemCount(1);
    NoticeBannerModel banner;
    CountSegmentedSwitchModel counts;
    ASSERT_TRUE(
        load(together, {{QStringLiteral("bannerModel"), QVariant::fromValue(&banner)},
                        {QStringLiteral("switchModel"), QVariant::fromValue(&counts)},
                        {QStringLiteral("pageModel"), QVariant::fromValue(&page)},
                        {QStringLiteral("rowControllers"), QVariant::fromValue(QList<QObject *>{&row})}}));
    EXPECT_EQ(text("archiveRowTitle"), QStringLiteral("Read more"));
    EXPECT_EQ(text("archiveRowSubtitle"), QStringLiteral("Archived in May"));
    // A failed ASSERT inside the lambda leaves the lambda and not the test, so a missing button is
    // reported by name and the final comparison still runs.
    const auto click = [this](const char *name) {
        QQuickItem *button = item(name);
        ASSERT_NE(button, nullptr) << name;
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    };
    click("archiveRowRestore");
    click("archiveRowDelete");
    EXPECT_EQ(calls, (QStringList{QStringLiteral("restore"), QStringLiteral("Restored Read more"),
                                  QStringLiteral("asked")}))
        << "a declined confirmation deletes nothing";
    window.reset();
}

} // namespace
} // namespace quellory
