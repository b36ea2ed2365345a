// Attachments over the stand-in service: a file attached from a task's page is uploaded, listed,
// opened from a downloaded copy and deleted after the confirmation; a picture picked from a note's "/" menu is uploaded, shown
// through the session and resized by its edge, and the note opened again shows the stored width;
// a picture the service does not have shows the failure box.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/note_window.h"
#include "tests/app/wiring/picture_files.h"
#include "tests/app/wiring/recorded_toasts.h"
#include "tests/app/wiring/task_description_window.h"

#include "app/shell/panel_layout_state.h"
#include "tests/app/wiring/window_shots.h"
#include "tests/support/heif_picture.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/session/teardown/private_image_caches.h"
#include "features/attachments/public/pending_uploads.h"
#include "features/notes/public/editor_image_upload.h"
#include "tools/stand-in-service/attachment_routes.h"
#include "tools/stand-in-service/fault_injection.h"
#include "tools/stand-in-service/stored_documents.h"
#include "ui/links/external_link.h"
#include "ui/toast/toast_controller.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>

#include <cmath>
#include <set>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

QCoro::Task<std::optional<QString>> answerPath(QString path)
{
    co_return path;
}

// Keeps the URLs the window hands to the desktop.
class OpenedFiles final : public UrlLauncher {
public:
    bool launch(const QUrl &url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

void answerPicks(StandInWindow &window, const QString &path)
{
    window.shellServices.pickFile = [path]() { return answerPath(path); };
}

QCoro::Task<> signOutOf(ProviderContainer *providers)
{
    co_await providers->notifier(authStateProvider).signOut();
}

// The folders of a user's private images, of every window.
QStringList imageFoldersOf(const StandInWindow &window, const QString &userId)
{
    const QString prefix = PrivateImageCaches::userPrefix(window.serviceUrl.toString(), userId);
    return QDir(PrivateImageCaches::defaultDirectory()).entryList({prefix + QLatin1Char('*')}, QDir::Dirs);
}

// The answers to the downloads of attachments, latest last: the status and the tag they named.
QList<std::pair<int, QByteArray>> downloadsOf(const StandInWindow &window)
{
    QList<std::pair<int, QByteArray>> answers;
    for (const auto &request : window.service.requestLog())
        if (request.method == QLatin1String("GET") && request.path.endsWith(QLatin1String("/download")))
            answers.append({request.status, request.header("If-None-Match")});
    return answers;
}

TEST(AttachmentsWindowTest, AFileAttachedOnATaskPageIsListedAndDeletedAfterTheConfirmation)
{
    PickedFiles files;
    StandInWindow window;
    const auto desktop = std::make_shared<OpenedFiles>();
    window.shellServices.urlLauncher = desktop;
    answerPicks(window, files.write(QStringLiteral("boarding-pass.pdf"), "%PDF-1.4 boarding pass"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.seedTask(QStringLiteral("t1"), QStringLiteral("Fly home"));
    window.context->router()->push(QStringLiteral("/tasks/t1"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("attachmentsHint")) != nullptr; }));

    QQuickItem *add = window.shownItem(QStringLiteral("addAttachmentButton"));
    ASSERT_TRUE(add);
    window.click(add);
    const QString tileName = QStringLiteral("attachmentTile_boarding-pass.pdf");
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(tileName) != nullptr; }, 6s));
    EXPECT_EQ(window.requestsTo(QStringLiteral("POST"), QStringLiteral("/attachments")), 1);
    EXPECT_FALSE(window.shownItem(QStringLiteral("attachmentsHint")));
    EXPECT_FALSE(window.shownItem(QStringLiteral("attachmentUploadRow"))) << "the upload row goes when it ends";
    saveThemeShots(window, QStringLiteral("task-attachments"), 1280);

    // A tap downloads a copy and hands it to the desktop's program.
    window.click(window.shownItem(tileName));
    ASSERT_TRUE(waitUntil([&] { return !desktop->opened.isEmpty(); }, 6s));
    const QString copy = desktop->opened.front().toLocalFile();
    EXPECT_TRUE(copy.endsWith(QStringLiteral("/boarding-pass.pdf"))) << copy.toStdString();
    QFile downloaded(copy);
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(downloaded.readAll(), QByteArray("%PDF-1.4 boarding pass"));
    downloaded.remove();

    // By keyboard: Tab goes from the add button to the tile, Enter opens it, Tab goes on to its menu.
    add->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Tab);
    QQuickItem *tile = window.shownItem(tileName);
    ASSERT_EQ(window.context->window()->activeFocusItem(), tile);
    EXPECT_TRUE(tile->findChild<QQuickItem *>(QStringLiteral("attachmentFocusRing"))->isVisible());
    saveThemeShots(window, QStringLiteral("task-attachments-tile-focus"), 1280);
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return desktop->opened.size() == 2; }, 6s));
    QFile::remove(desktop->opened.back().toLocalFile());
    window.press(Qt::Key_Tab);
    EXPECT_EQ(window.context->window()->activeFocusItem(),
              tile->findChild<QQuickItem *>(QStringLiteral("attachmentMenuButton")));

    // 480 wide, the page scrolled to its end: the floating "Add task" leaves the tile's menu button clear.
    const auto toTheEnd = [&] {
        if (QQuickItem *body = window.shownItem(QStringLiteral("taskPageBody")))
            body->setProperty("contentY",
                              std::max(0.0, body->property("contentHeight").toDouble() - body->height()));
    };
    saveThemeShots(window, QStringLiteral("task-attachments-end"), 480, toTheEnd);
    toTheEnd();
    QTest::qWait(200);
    const auto sceneRect = [](QQuickItem *item) { return item->mapRectToScene(item->boundingRect()); };
    QQuickItem *floating = window.shownItem(QStringLiteral("floatingAddTask"));
    ASSERT_TRUE(floating);
    QQuickItem *menuButton =
        window.shownItem(tileName)->findChild<QQuickItem *>(QStringLiteral("attachmentMenuButton"));
    EXPECT_FALSE(sceneRect(floating).intersects(sceneRect(menuButton)))
        << "the menu button ends under the floating button";
    saveThemeShots(window, QStringLiteral("task-attachments-end"), 1280, toTheEnd);

    // Delete from the tile's menu: "Cancel" keeps it, "Delete" removes it.
    const auto chooseDelete = [&] {
        window.click(window.shownItem(tileName)->findChild<QQuickItem *>(QStringLiteral("attachmentMenuButton")));
        QQuickItem *entry = nullptr;
        if (!waitUntil([&] { return (entry = window.shownItem(QStringLiteral("choiceMenuRow_delete"))) != nullptr; }))
            return false;
        window.click(entry);
        return waitUntil([&] { return window.shownItem(QStringLiteral("dialogButton_confirm")) != nullptr; });
    };
    ASSERT_TRUE(chooseDelete());
    window.click(window.shownItem(QStringLiteral("dialogButton_cancel")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("dialogButton_confirm")) == nullptr; }));
    EXPECT_EQ(window.requestsTo(QStringLiteral("DELETE"), QStringLiteral("/attachments/")), 0);
    EXPECT_TRUE(window.shownItem(tileName));

    ASSERT_TRUE(chooseDelete());
    window.click(window.shownItem(QStringLiteral("dialogButton_confirm")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(tileName) == nullptr; }, 6s));
    EXPECT_EQ(window.requestsTo(QStringLiteral("DELETE"), QStringLiteral("/attachments/")), 1);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("attachmentsHint")) != nullptr; }));
}

// The side panel of a task without attachments shows only "Add attachment"; a file added from it
// brings the whole section, with its tile. A completed task without attachments shows nothing.
TEST(AttachmentsWindowTest, TheSidePanelOfATaskWithoutAttachmentsOffersOnlyAddAttachment)
{
    PickedFiles files;
    StandInWindow window;
    answerPicks(window, files.write(QStringLiteral("ticket.pdf"), "%PDF-1.4 ticket"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.seedTask(QStringLiteral("t1"), QStringLiteral("Fly home"));
    window.context->window()->resize(1280, 800);
    PanelLayoutState &panels = *window.context->shell()->panels();
    panels.toggleSidebarCollapsed();
    ASSERT_TRUE(waitUntil([&] { return panels.canShowDetailInPanel(); }));
    panels.prepareForDetail();
    panels.showTaskInPanel(QStringLiteral("t1"));
    QQuickItem *compact = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (compact = window.shownItem(QStringLiteral("addAttachmentCompact"))) != nullptr; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("attachmentsSection")));
    EXPECT_FALSE(window.shownItem(QStringLiteral("attachmentsHint")));
    EXPECT_EQ(compact->property("label").toString(), QStringLiteral("Add attachment"));
    saveThemeShots(window, QStringLiteral("attachments-compact"), 1280);

    compact->forceActiveFocus();
    window.press(Qt::Key_Space);
    const QString tileName = QStringLiteral("attachmentTile_ticket.pdf");
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(tileName) != nullptr; }, 6s));
    EXPECT_TRUE(window.shownItem(QStringLiteral("attachmentsSection")));
    EXPECT_FALSE(window.shownItem(QStringLiteral("addAttachmentCompact")));
}

constexpr auto kOneLine = R"({"document":{"type":"page","children":[)"
                          R"({"type":"paragraph","data":{"delta":[{"insert":"Garden"}]}}]}})";

struct ImageNoteWindow : NoteWindow {
    QQuickItem *picture() const { return shownItem(QStringLiteral("imageBlockPicture")); }
    QString pictureStatus() const { return picture() ? picture()->property("status").toString() : QString(); }
    double boxWidth() const
    {
        QQuickItem *box = shownItem(QStringLiteral("imageBlockBox"));
        return box ? box->width() : -1;
    }
};

TEST(AttachmentsWindowTest, APicturePickedFromTheSlashMenuIsUploadedShownAndResized)
{
    PickedFiles files;
    ImageNoteWindow window;
    answerPicks(window, files.picture(QStringLiteral("bed.png"), {480, 240}));
    ASSERT_TRUE(window.openNote("img", "Garden plan", kOneLine,
                                [&] { return window.blockWithText(QStringLiteral("Garden")) != nullptr; }));

    QQuickItem *garden = window.blockWithText(QStringLiteral("Garden"));
    window.click(garden);
    garden->setProperty("cursorPosition", garden->property("length"));
    window.type(QStringLiteral(" /image"));
    ASSERT_TRUE(waitUntil([&] { return shownItemsTopDown(window, QStringLiteral("slashMenuItem")).size() == 1; }));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window.pictureStatus() == QStringLiteral("ready"); }, 8s))
        << window.pictureStatus().toStdString();
    EXPECT_TRUE(window.saved(R"("type":"image")")) << window.savedBody();
    EXPECT_TRUE(window.saved(R"("width":480)")) << window.savedBody();
    const int downloads = window.requestsTo(QStringLiteral("GET"), QStringLiteral("/attachments/"));
    EXPECT_GE(downloads, 1) << "the picture came from the service with the session";
    EXPECT_EQ(window.boxWidth(), 480);
    saveThemeShots(window, QStringLiteral("note-image-block"), 1280);

    // The right edge of the centred picture, dragged 40 to the left: 80 narrower.
    QQuickItem *strip = window.shownItem(QStringLiteral("imageBlockResize_right"));
    ASSERT_TRUE(strip);
    const QPoint from = strip->mapToScene({strip->width() / 2, strip->height() / 2}).toPoint();
    QTest::mousePress(window.context->window(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(window.context->window(), from - QPoint(10 * step, 0));
    QTest::mouseRelease(window.context->window(), Qt::LeftButton, {}, from - QPoint(40, 0));
    EXPECT_TRUE(waitUntil([&] { return window.boxWidth() == 400; })) << window.boxWidth();
    EXPECT_TRUE(window.saved(R"("width":400)")) << window.savedBody();

    // A tap opens the picture in the image viewer; Escape closes it.
    window.click(window.picture());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("imageViewerPicture")) != nullptr; }));
    QQuickItem *large = window.shownItem(QStringLiteral("imageViewerPicture"));
    EXPECT_TRUE(waitUntil([&] { return large->property("status").toString() == QStringLiteral("ready"); }));
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("imageViewerPicture")) == nullptr; }));

    // Opened again, the note shows the stored width.
    window.context->router()->push(QStringLiteral("/tasks/today"));
    ASSERT_TRUE(waitUntil([&] { return window.picture() == nullptr; }));
    window.context->router()->push(QStringLiteral("/notes/") + window.noteId);
    ASSERT_TRUE(waitUntil([&] { return window.pictureStatus() == QStringLiteral("ready"); }, 8s));
    EXPECT_EQ(window.boxWidth(), 400);
}

// Files dropped onto the body: the picture is uploaded and inserted, the other file only told.
TEST(AttachmentsWindowTest, DroppedFilesAddThePicturesAndTellTheRest)
{
    PickedFiles files;
    ImageNoteWindow window;
    const QString pdf = files.write(QStringLiteral("plan.pdf"), "%PDF-1.4 plan");
    const QString png = files.picture(QStringLiteral("shed.png"), {300, 200});
    ASSERT_TRUE(window.openNote("drop", "Shed", kOneLine,
                                [&] { return window.blockWithText(QStringLiteral("Garden")) != nullptr; }));
    QObject *page = window.shownItem(QStringLiteral("notePage"))->property("pageModel").value<QObject *>();
    ASSERT_TRUE(page);
    QObject *editor = page->property("composition").value<QObject *>();
    ASSERT_TRUE(editor);
    QMetaObject::invokeMethod(
        editor, "dropFiles",
        Q_ARG(QList<QUrl>, (QList<QUrl>{QUrl::fromLocalFile(pdf), QUrl::fromLocalFile(png)})));
    ASSERT_TRUE(waitUntil([&] { return window.pictureStatus() == QStringLiteral("ready"); }, 8s));
    EXPECT_TRUE(window.saved(R"("width":300)")) << window.savedBody();
    EXPECT_EQ(window.requestsTo(QStringLiteral("POST"), QStringLiteral("/attachments")), 1) << "the PDF is not sent";
    const auto toastText = [&] {
        const auto toast = window.context->providers().notifier(toastControllerProvider).current();
        return toast ? toast->message : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return toastText() == QStringLiteral("That file isn't an image, so it wasn't added."); }))
        << toastText().toStdString();
}

// Puts a clipboard item holding nothing but a PNG picture.
void putPictureOnClipboard(QSize size)
{
    auto *item = new QMimeData;
    item->setData(QStringLiteral("image/png"), pngBytes(size));
    QGuiApplication::clipboard()->setMimeData(item);
}

// Ctrl+V with only a picture on the clipboard uploads it as "pasted_<milliseconds>.png" and inserts
// its block; when the service refuses the upload, a toast says so and no upload is left counted.
TEST(AttachmentsWindowTest, APastedPictureIsUploadedAndInserted)
{
    ImageNoteWindow window;
    ASSERT_TRUE(window.openNote("paste", "Shed", kOneLine,
                                [&] { return window.blockWithText(QStringLiteral("Garden")) != nullptr; }));
    window.click(window.blockWithText(QStringLiteral("Garden")));
    window.press(Qt::Key_Home);
    window.press(Qt::Key_End);
    putPictureOnClipboard({320, 200});
    window.press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.pictureStatus() == QStringLiteral("ready"); }, 8s))
        << window.pictureStatus().toStdString();
    EXPECT_TRUE(window.saved(R"("type":"image")")) << window.savedBody();
    EXPECT_TRUE(window.saved(R"("width":320)")) << window.savedBody();
    const auto log = window.service.requestLog();
    const auto upload = std::find_if(log.begin(), log.end(), [](const LoggedRequest &request) {
        return request.method == QLatin1String("POST") && request.path == QLatin1String("/attachments");
    });
    ASSERT_NE(upload, log.end());
    static const QRegularExpression named(QStringLiteral(R"(filename="pasted_\d{13}\.png")"));
    EXPECT_TRUE(named.match(QString::fromLatin1(upload->body.left(2000))).hasMatch());
    EXPECT_NE(window.blockWithText(QStringLiteral("Garden")), nullptr) << "the text stays";

    window.service.faults().arm(FaultRule{.kind = FaultKind::Unavailable,
                                          .count = 0,
                                          .method = QStringLiteral("POST"),
                                          .path = QStringLiteral("/attachments")});
    window.click(window.blockWithText(QStringLiteral("Garden")));
    window.press(Qt::Key_End);
    window.press(Qt::Key_Home);
    putPictureOnClipboard({100, 100});
    window.press(Qt::Key_V, Qt::ControlModifier);
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    EXPECT_TRUE(waitUntil([&] { return toasts.current().has_value(); }, 8s));
    const int uploading = window.context->providers().read(
        editorImageUploadsProvider(editorUploadKey(QStringLiteral("note"), window.noteId)));
    EXPECT_EQ(uploading, 0);
    EXPECT_EQ(shownItemsTopDown(window, QStringLiteral("imageBlockPicture")).size(), 1u)
        << "nothing more inserted";
    window.service.faults().clear();
}

TEST(AttachmentsWindowTest, APictureTheServiceDoesNotHaveShowsTheFailureBox)
{
    ImageNoteWindow window;
    const char *body = R"({"document":{"type":"page","children":[)"
                       R"({"type":"image","data":{"url":"/attachments/gone-1/download?token=old","align":"center","width":320}},)"
                       R"({"type":"paragraph","data":{"delta":[{"insert":"After"}]}}]}})";
    ASSERT_TRUE(window.openNote("gone", "Lost", body,
                                [&] { return window.shownItem(QStringLiteral("imageBlockFailure")) != nullptr; }));
    EXPECT_FALSE(window.picture());
    EXPECT_EQ(window.boxWidth(), 320);
    const auto log = window.service.requestLog();
    const bool askedWithoutToken = std::any_of(log.begin(), log.end(), [](const LoggedRequest &request) {
        return request.path == QLatin1String("/attachments/gone-1/download");
    });
    EXPECT_TRUE(askedWithoutToken) << "the stored token is dropped and the path resolved against the service";
    saveThemeShots(window, QStringLiteral("note-image-failed"), 1280);
}

// The fraction the side panel's upload bar shows, in whole percent; none while it shows none.
std::optional<int> shownUploadPercent(StandInWindow &window)
{
    QQuickItem *bar = window.shownItem(QStringLiteral("attachmentUploadFraction"));
    if (!bar || bar->width() <= 0 || bar->childItems().isEmpty())
        return std::nullopt;
    return int(std::lround(100 * bar->childItems().constFirst()->width() / bar->width()));
}

// How much a writer on a loopback connection hands to the kernel before its reader reads anything:
// a body no larger is all "sent" at once, however slowly the service reads it. Some kernels grow a
// connection's send buffer to megabytes.
qint64 bytesTheKernelTakesAtOnce()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return 0;
    QTcpSocket writer;
    writer.connectToHost(QHostAddress::LocalHost, server.serverPort());
    if (!writer.waitForConnected(2000) || !server.waitForNewConnection(2000))
        return 0;
    const QByteArray chunk(64 * 1024, 'x');
    qint64 taken = 0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        const ssize_t sent = ::send(int(writer.socketDescriptor()), chunk.constData(), size_t(chunk.size()),
                                    MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0)
            taken += sent;
        else
            QTest::qWait(10);
    }
    return taken;
}

// A HEIC photo the service reads slowly: "Uploading grain.heic" shows, its bar fills step by step
// while the JPEG made of it goes up, and the tile comes once the service has it all.
TEST(AttachmentsWindowTest, AHeicUploadShowsItsFractionGrowBeforeTheTileComes)
{
    PickedFiles files;
    StandInWindow window;
    // Grain keeps the JPEG large (over a megabyte), well beyond what the kernel takes at once.
    answerPicks(window, files.write(QStringLiteral("grain.heic"),
                                    heifPicture({1600, 1200}, heif_compression_HEVC, HeifFill::grain)));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.seedTask(QStringLiteral("t1"), QStringLiteral("Plant the bed"));
    window.context->router()->push(QStringLiteral("/tasks/t1"));
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("addAttachmentButton")) != nullptr; }));

    window.service.setReadRate(128 * 1024);
    window.click(window.shownItem(QStringLiteral("addAttachmentButton")));
    const QString tileName = QStringLiteral("attachmentTile_grain.jpg");
    std::set<int> seen;
    const auto note = [&] {
        if (const auto percent = shownUploadPercent(window))
            seen.insert(*percent);
    };
    const auto parts = [&] {
        return std::count_if(seen.begin(), seen.end(),
                             [](int percent) { return percent > 0 && percent < 100; });
    };
    // The bar shows once the JPEG is made; how it fills depends on how much the kernel takes at once
    // (checked below).
    ASSERT_TRUE(waitUntil(
        [&] {
            note();
            return !seen.empty();
        },
        30s))
        << "the upload's bar never showed";
    QQuickItem *label = window.shownItem(QStringLiteral("attachmentUploadLabel"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("Uploading grain.heic"));
    saveThemeShots(window, QStringLiteral("attachments-uploading"), 1280);

    bool tileBeforeTheEnd = false;
    ASSERT_TRUE(waitUntil(
        [&] {
            note();
            if (window.shownItem(tileName) == nullptr)
                return false;
            tileBeforeTheEnd = seen.empty() || *seen.rbegin() < 90;
            return true;
        },
        30s));
    window.service.setReadRate(0);
    const auto stored = window.service.entities().all(QStringLiteral("attachments"), window.adaId);
    const qint64 uploaded = stored.empty() ? 0 : stored.front().value("size_bytes", qint64(0));
    // Only what the kernel cannot take at once goes out step by step.
    if (uploaded > bytesTheKernelTakesAtOnce() + 256 * 1024)
        EXPECT_GE(parts(), 2) << "the bar grew step by step; shown: " << ::testing::PrintToString(seen);
    EXPECT_FALSE(tileBeforeTheEnd) << "the tile came before the bar was full";
    EXPECT_EQ(shownUploadPercent(window), std::nullopt) << "the bar goes with the upload";
    saveThemeShots(window, QStringLiteral("attachments-uploaded"), 480);
}

// A HEIC photo goes up as a JPEG, and its thumbnail is kept on disk for the user: after a restart the
// kept bytes show at once and are asked about again with their tag (the service answers 304); signing out deletes
// the user's image folders and leaves another user's alone.
TEST(AttachmentsWindowTest, AHeicThumbnailIsKeptOnDiskAcrossARestartAndGoesWithTheSignOut)
{
    PickedFiles files;
    StandInWindow window;
    window.keptKeyStore = std::make_shared<InMemoryKeyStore>(); // a restart finds Ada signed in
    answerPicks(window,
                files.write(QStringLiteral("bed.heic"), heifPicture({480, 240}, heif_compression_HEVC)));
    // Another user of this computer with images of their own.
    const QString otherFolder =
        PrivateImageCaches::defaultDirectory() + QLatin1Char('/') +
        PrivateImageCaches::userPrefix(window.serviceUrl.toString(), QStringLiteral("u-other")) +
        QString(64, QLatin1Char('a'));
    ASSERT_TRUE(QDir().mkpath(otherFolder));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.seedTask(QStringLiteral("t1"), QStringLiteral("Plant the bed"));

    const QString tileName = QStringLiteral("attachmentTile_bed.jpg");
    const auto thumbnailReady = [&] {
        QQuickItem *tile = window.shownItem(tileName);
        QQuickItem *thumbnail =
            tile ? tile->findChild<QQuickItem *>(QStringLiteral("attachmentThumbnail")) : nullptr;
        return thumbnail && thumbnail->property("status").toString() == QStringLiteral("ready");
    };
    window.context->router()->push(QStringLiteral("/tasks/t1"));
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("addAttachmentButton")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("addAttachmentButton")));
    ASSERT_TRUE(waitUntil(thumbnailReady, 8s));
    ASSERT_FALSE(downloadsOf(window).isEmpty());
    EXPECT_EQ(downloadsOf(window).constLast().first, 200);
    EXPECT_EQ(imageFoldersOf(window, window.adaId).size(), 1);

    window.context.reset();
    window.service.clearRequestLog();
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(waitUntil([&] { return window.context->shellShown(); }, 10s));
    window.context->router()->push(QStringLiteral("/tasks/t1"));
    ASSERT_TRUE(waitUntil(thumbnailReady, 8s));
    EXPECT_TRUE(waitUntil([&] { return !downloadsOf(window).isEmpty(); }, 5s)) << "revalidated behind the shown tile";
    const auto again = downloadsOf(window);
    ASSERT_EQ(again.size(), 1) << "one download for the tile";
    EXPECT_EQ(again.front().first, 304);
    EXPECT_FALSE(again.front().second.isEmpty()) << "asked with the kept tag";

    QCoro::waitFor(signOutOf(&window.context->providers()));
    EXPECT_TRUE(waitUntil([&] { return imageFoldersOf(window, window.adaId).isEmpty(); }, 6s));
    EXPECT_TRUE(QDir(otherFolder).exists()) << "another user's images stay";
    QDir(otherFolder).removeRecursively();
}

// The attachments the service holds for an item.
std::size_t storedAttachmentsOf(StandInWindow &window, const std::string &entityId)
{
    const auto files = StoredDocuments(window.service.store(), QStringLiteral("attachments")).all();
    return std::size_t(std::count_if(files.begin(), files.end(), [&](const auto &file) {
        return file.second.value("entity_id", std::string()) == entityId;
    }));
}

// The copies kept beside the store for uploads the service does not have yet.
QStringList keptUploadCopies(const StandInWindow &window)
{
    QStringList copies;
    QDirIterator found(window.directory.filePath(QStringLiteral("store")), QDir::Files,
                       QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const QString path = found.next();
        if (path.contains(QStringLiteral(".uploads/")))
            copies << path;
    }
    return copies;
}

// The window goes while a file goes up (the app is killed): the window made again on the same store
// sends the kept copy again, shows its upload row, and the tile comes; the service holds it once and
// no copy is left.
TEST(AttachmentsWindowTest, AnUploadCutWhenTheWindowGoesIsSentAgainWhenItComesBack)
{
    PickedFiles files;
    StandInWindow window;
    window.keptKeyStore = std::make_shared<InMemoryKeyStore>(); // a restart finds Ada signed in
    QByteArray survey("%PDF-1.4 ");
    for (int n = 0; survey.size() < 1536 * 1024; ++n)
        survey += QByteArray::number(n * 7919) + ' ';
    answerPicks(window, files.write(QStringLiteral("survey.pdf"), survey));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.seedTask(QStringLiteral("t1"), QStringLiteral("File the survey"));
    window.context->router()->push(QStringLiteral("/tasks/t1"));
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("addAttachmentButton")) != nullptr; }));

    window.service.setReadRate(96 * 1024);
    window.click(window.shownItem(QStringLiteral("addAttachmentButton")));
    ASSERT_TRUE(waitUntil([&] { return shownUploadPercent(window).value_or(0) > 0; }, 15s))
        << "the upload never showed a part sent";
    window.context.reset();
    EXPECT_EQ(storedAttachmentsOf(window, "t1"), 0u) << "the cut upload left nothing at the service";
    EXPECT_EQ(keptUploadCopies(window).size(), 1) << "its copy is kept";

    window.service.setReadRate(256 * 1024);
    ASSERT_TRUE(window.boot());
    RecordedToasts toasts(window);
    ASSERT_TRUE(waitUntil([&] { return window.context->shellShown(); }, 10s));
    window.context->router()->push(QStringLiteral("/tasks/t1"));
    const QString tileName = QStringLiteral("attachmentTile_survey.pdf");
    bool rowShown = false;
    ASSERT_TRUE(waitUntil(
        [&] {
            QQuickItem *label = window.shownItem(QStringLiteral("attachmentUploadLabel"));
            if (label && label->property("text").toString() == QStringLiteral("Uploading survey.pdf")) {
                if (!rowShown)
                    saveThemeShots(window, QStringLiteral("attachments-resumed-upload"), 1280);
                rowShown = true;
            }
            return window.shownItem(tileName) != nullptr;
        },
        30s));
    window.service.setReadRate(0);
    EXPECT_TRUE(rowShown) << "the resumed upload showed its row";
    EXPECT_EQ(storedAttachmentsOf(window, "t1"), 1u);
    EXPECT_TRUE(toasts.saw(QStringLiteral("survey.pdf uploaded")));
    EXPECT_TRUE(waitUntil([&] { return keptUploadCopies(window).isEmpty(); }, 4s))
        << "the copy goes once it is up";
}

// The text of a kept upload's row and what its state line says, or none while it has no row.
std::optional<QString> waitingStateOf(StandInWindow &window, const QString &fileName)
{
    QQuickItem *row = window.shownItem(QStringLiteral("waitingUpload_") + fileName);
    QQuickItem *state = row ? row->findChild<QQuickItem *>(QStringLiteral("waitingUploadState")) : nullptr;
    if (!state)
        return std::nullopt;
    return state->property("text").toString();
}

QQuickItem *waitingAction(StandInWindow &window, const QString &fileName, const char *action)
{
    QQuickItem *row = window.shownItem(QStringLiteral("waitingUpload_") + fileName);
    return row ? row->findChild<QQuickItem *>(QLatin1String(action)) : nullptr;
}

// Boots, signs Ada in and opens the page of a new task "t1" with this title, its add button shown.
bool openTaskPage(StandInWindow &window, const QString &title)
{
    if (!window.boot() || !window.signIn())
        return false;
    window.seedTask(QStringLiteral("t1"), title);
    window.context->router()->push(QStringLiteral("/tasks/t1"));
    return waitUntil([&] { return window.shownItem(QStringLiteral("addAttachmentButton")) != nullptr; });
}

// The service answers every upload with 503 until the rule is cleared.
const FaultRule kUploadsUnavailable{.kind = FaultKind::Unavailable,
                                    .count = 0,
                                    .method = QStringLiteral("POST"),
                                    .path = QStringLiteral("/attachments")};

// The service is unavailable while a file is attached: the section keeps a row for it with its
// size and the reason, whose Retry (by the keys) sends it again, and once the service answers the
// tile takes its place. Another such file is removed from its row after the confirmation (Cancel
// keeps it), and nothing of it is left on the device or at the service.
TEST(AttachmentsWindowTest, AnUploadThatFailedWaitsInTheSectionWithRetryAndRemove)
{
    PickedFiles files;
    StandInWindow window;
    QString picked = files.write(QStringLiteral("receipt.pdf"), "%PDF-1.4 receipt");
    window.shellServices.pickFile = [&picked]() { return answerPath(picked); };
    ASSERT_TRUE(openTaskPage(window, QStringLiteral("Claim the trip")));
    window.service.faults().arm(kUploadsUnavailable);
    window.click(window.shownItem(QStringLiteral("addAttachmentButton")));
    const QString receipt = QStringLiteral("receipt.pdf");
    ASSERT_TRUE(waitUntil([&] { return waitingStateOf(window, receipt).has_value(); }, 8s))
        << "a file the service may still take has no row";
    const QString state = *waitingStateOf(window, receipt);
    EXPECT_TRUE(state.startsWith(QStringLiteral("16 B · "))) << state.toStdString();
    EXPECT_NE(state, QStringLiteral("16 B · Waiting to upload")) << "the row tells why it failed";
    EXPECT_FALSE(window.shownItem(QStringLiteral("attachmentsHint")));
    EXPECT_EQ(keptUploadCopies(window).size(), 1);
    window.context->providers().notifier(toastControllerProvider).clear();
    const auto showRow = [&] {
        if (QQuickItem *row = window.shownItem(QStringLiteral("waitingUpload_receipt.pdf")))
            StandInWindow::bringIntoView(row);
    };
    saveThemeShots(window, QStringLiteral("attachments-waiting"), 1280, showRow);
    saveThemeShots(window, QStringLiteral("attachments-waiting"), 480, showRow);
    window.context->window()->resize(1280, 800);

    // The keys reach Retry and Remove after the add button, each named for its file.
    QQuickItem *section = window.shownItem(QStringLiteral("attachmentsPanel"));
    ASSERT_TRUE(section);
    EXPECT_EQ(unnamedControls(section), QStringList());
    window.shownItem(QStringLiteral("addAttachmentButton"))->forceActiveFocus(Qt::TabFocusReason);
    const TabWalk walk = walkTabs(window, section, 3);
    const QStringList names = visitedNames(walk);
    ASSERT_GE(names.size(), 3) << names.join(u',').toStdString();
    EXPECT_EQ(names.mid(1, 2),
              (QStringList{QStringLiteral("waitingUploadRetry"), QStringLiteral("waitingUploadRemove")}))
        << names.join(u',').toStdString();
    QQuickItem *retry = waitingAction(window, receipt, "waitingUploadRetry");
    ASSERT_TRUE(retry);
    const auto spokenName = [](QQuickItem *item) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        return face ? face->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(spokenName(retry), QStringLiteral("Retry uploading receipt.pdf"));
    EXPECT_EQ(spokenName(waitingAction(window, receipt, "waitingUploadRemove")),
              QStringLiteral("Remove receipt.pdf"));
    EXPECT_TRUE(focusMarkShows(window, retry));

    // Space while the service still fails: sent again under the same row.
    const int tried = window.requestsTo(QStringLiteral("POST"), QStringLiteral("/attachments"));
    retry->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil(
        [&] { return window.requestsTo(QStringLiteral("POST"), QStringLiteral("/attachments")) > tried; },
        8s));
    ASSERT_TRUE(waitUntil([&] { return waitingStateOf(window, receipt).has_value(); }, 8s));

    // Enter once the service answers: the tile comes and the row goes.
    window.service.faults().clear();
    retry = waitingAction(window, receipt, "waitingUploadRetry");
    ASSERT_TRUE(retry);
    retry->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil(
        [&] { return window.shownItem(QStringLiteral("attachmentTile_receipt.pdf")) != nullptr; }, 8s));
    EXPECT_FALSE(waitingStateOf(window, receipt));
    EXPECT_EQ(storedAttachmentsOf(window, "t1"), 1u);
    EXPECT_TRUE(waitUntil([&] { return keptUploadCopies(window).isEmpty(); }, 4s));

    // Remove asks first; Cancel keeps the row and its copy.
    picked = files.write(QStringLiteral("draft.pdf"), "%PDF-1.4 draft");
    window.service.faults().arm(kUploadsUnavailable);
    QQuickItem *add = window.shownItem(QStringLiteral("addAttachmentButton"));
    ASSERT_TRUE(add);
    EXPECT_TRUE(add->isEnabled());
    add->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    const QString draft = QStringLiteral("draft.pdf");
    ASSERT_TRUE(waitUntil([&] { return waitingStateOf(window, draft).has_value(); }, 8s));
    const auto chooseRemove = [&] {
        QQuickItem *remove = waitingAction(window, draft, "waitingUploadRemove");
        if (!remove)
            return false;
        remove->forceActiveFocus(Qt::TabFocusReason);
        window.press(Qt::Key_Space);
        return waitUntil([&] { return window.shownItem(QStringLiteral("dialogButton_confirm")) != nullptr; });
    };
    ASSERT_TRUE(chooseRemove());
    window.click(window.shownItem(QStringLiteral("dialogButton_cancel")));
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("dialogButton_confirm")) == nullptr; }));
    EXPECT_TRUE(waitingStateOf(window, draft));
    EXPECT_EQ(keptUploadCopies(window).size(), 1);

    ASSERT_TRUE(chooseRemove());
    window.click(window.shownItem(QStringLiteral("dialogButton_confirm")));
    ASSERT_TRUE(waitUntil([&] { return !waitingStateOf(window, draft); }, 6s));
    EXPECT_TRUE(keptUploadCopies(window).isEmpty());
    window.service.faults().clear();
    resumePendingUploads(window.context->providers());
    QTest::qWait(300);
    EXPECT_EQ(storedAttachmentsOf(window, "t1"), 1u) << "the removed file never went up";
    EXPECT_TRUE(window.shownItem(QStringLiteral("attachmentTile_receipt.pdf")));
}

// A kept upload found at a start while the device is offline waits in the section as "Waiting to
// upload"; when the connection comes back it goes up without the user doing anything.
TEST(AttachmentsWindowTest, AKeptUploadGoesUpWhenTheConnectionComesBack)
{
    PickedFiles files;
    StandInWindow window;
    window.keptKeyStore = std::make_shared<InMemoryKeyStore>(); // a restart finds Ada signed in
    answerPicks(window, files.write(QStringLiteral("plan.pdf"), "%PDF-1.4 plan"));
    ASSERT_TRUE(openTaskPage(window, QStringLiteral("Draw the plan")));
    window.service.faults().arm(kUploadsUnavailable);
    window.click(window.shownItem(QStringLiteral("addAttachmentButton")));
    const QString plan = QStringLiteral("plan.pdf");
    ASSERT_TRUE(waitUntil([&] { return waitingStateOf(window, plan).has_value(); }, 8s));
    window.context.reset();
    window.service.faults().clear();

    window.network->setOnline(false);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(waitUntil([&] { return window.context->shellShown(); }, 10s));
    window.context->router()->push(QStringLiteral("/tasks/t1"));
    ASSERT_TRUE(waitUntil([&] { return waitingStateOf(window, plan).has_value(); }, 8s));
    EXPECT_EQ(*waitingStateOf(window, plan), QStringLiteral("13 B · Waiting to upload"));
    EXPECT_EQ(storedAttachmentsOf(window, "t1"), 0u);

    window.network->setOnline(true);
    EXPECT_TRUE(waitUntil(
        [&] { return window.shownItem(QStringLiteral("attachmentTile_plan.pdf")) != nullptr; }, 10s))
        << "the kept upload did not go when the connection came back";
    EXPECT_EQ(storedAttachmentsOf(window, "t1"), 1u);
    EXPECT_FALSE(waitingStateOf(window, plan));
    EXPECT_TRUE(waitUntil([&] { return keptUploadCopies(window).isEmpty(); }, 4s));
}

// The attachment ids the service holds for an item.
std::vector<std::string> storedAttachmentIdsOf(StandInWindow &window, const std::string &entityId)
{
    std::vector<std::string> ids;
    for (const auto &file : StoredDocuments(window.service.store(), QStringLiteral("attachments")).all())
        if (file.second.value("entity_id", std::string()) == entityId)
            ids.push_back(file.first.section(u'/', -1).toStdString()); // keyed "<user>/<id>"
    return ids;
}

// The types of the top-level blocks of a stored note body, in order, an image as "image:<url>".
std::vector<std::string> blocksOf(const std::string &body)
{
    std::vector<std::string> blocks;
    const Json document = Json::parse(body, nullptr, false);
    if (!document.is_object() || !document.contains("document"))
        return blocks;
    for (const Json &child : document["document"].value("children", Json::array())) {
        const std::string type = child.value("type", std::string());
        blocks.push_back(type == "image" ? "image:" + child["data"].value("url", std::string()) : type);
    }
    return blocks;
}

// Whether a stored document holds two paragraphs with the picture at `url` between them.
bool pictureBetweenTheTwo(const std::string &body, const std::string &url)
{
    const auto blocks = blocksOf(body);
    return blocks.size() == 3 && blocks[0] == "paragraph" && blocks[1].starts_with("image:" + url) &&
           blocks[2] == "paragraph";
}

// Whether the upload of a picture put in now is sending.
bool pictureSending(StandInWindow &window)
{
    const auto running = window.context->providers().read(pendingUploadsProvider)->running();
    return !running.empty() && running.front().fraction.value_or(0) > 0;
}

// Pastes a picture at the start of the text of `block`, then the window goes (the app is killed)
// while the service reads it slowly; whether a part of it was sent by then.
bool pasteAPictureCutByTheWindowGoing(StandInWindow &window, QQuickItem *block)
{
    window.click(block);
    window.press(Qt::Key_Home);
    window.service.setReadRate(64);
    putPictureOnClipboard({240, 160});
    window.press(Qt::Key_V, Qt::ControlModifier);
    const bool sending = waitUntil([&] { return pictureSending(window); }, 15s);
    window.context.reset();
    return sending;
}

// The window made again on the same store, the service reading at full speed; true once it shows.
bool comeBack(StandInWindow &window)
{
    window.service.setReadRate(0);
    return window.boot() && waitUntil([&] { return window.context->shellShown(); }, 10s);
}

// A picture pasted into a note between its two paragraphs, cut by the window going: after the
// restart the kept copy goes up again and the picture goes into the note where it was pasted, at
// the service too, whether the note is open again by then or not.
TEST(AttachmentsWindowTest, APictureCutWhenTheWindowGoesEndsUpInTheNoteWhereItWasPasted)
{
    constexpr auto kTwoLines = R"({"document":{"type":"page","children":[)"
                               R"({"type":"paragraph","data":{"delta":[{"insert":"Garden"}]}},)"
                               R"({"type":"paragraph","data":{"delta":[{"insert":"Shed"}]}}]}})";
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "the note open again" : "the note not open");
        ImageNoteWindow window;
        window.keptKeyStore = std::make_shared<InMemoryKeyStore>();
        ASSERT_TRUE(window.openNote("cut", "Plot", kTwoLines,
                                    [&] { return window.blockWithText(QStringLiteral("Shed")) != nullptr; }));
        ASSERT_TRUE(pasteAPictureCutByTheWindowGoing(window, window.blockWithText(QStringLiteral("Shed"))))
            << "the picture never showed a part sent";
        ASSERT_TRUE(storedAttachmentIdsOf(window, "cut").empty());
        EXPECT_EQ(blocksOf(window.savedBody()), (std::vector<std::string>{"paragraph", "paragraph"}));

        ASSERT_TRUE(comeBack(window));
        if (reopened)
            window.context->router()->push(QStringLiteral("/notes/cut"));
        ASSERT_TRUE(waitUntil([&] { return storedAttachmentIdsOf(window, "cut").size() == 1; }, 15s));
        const std::string url = "/attachments/" + storedAttachmentIdsOf(window, "cut").front() + "/download";
        EXPECT_TRUE(waitUntil([&] { return pictureBetweenTheTwo(window.savedBody(), url); }, 8s))
            << window.savedBody();
        if (!reopened)
            window.context->router()->push(QStringLiteral("/notes/cut"));
        EXPECT_TRUE(waitUntil([&] { return window.pictureStatus() == QStringLiteral("ready"); }, 8s))
            << window.pictureStatus().toStdString();
        EXPECT_EQ(shownItemsTopDown(window, QStringLiteral("imageBlockPicture")).size(), 1u) << "put in once";
        EXPECT_TRUE(window.blockWithText(QStringLiteral("Garden")) &&
                    window.blockWithText(QStringLiteral("Shed")));
        EXPECT_TRUE(waitUntil([&] { return keptUploadCopies(window).isEmpty(); }, 4s));
    }
}

// The types of the blocks the task page's description shows, top to bottom.
std::vector<std::string> shownBlockTypes(TaskDescriptionWindow &window)
{
    std::vector<QQuickItem *> rows;
    QQuickItem *pane = window.pane();
    const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        if (item->property("blockType").isValid() && item->property("isText").isValid())
            rows.push_back(item);
        for (QQuickItem *child : item->childItems())
            collect(child);
    };
    if (pane)
        collect(pane);
    std::stable_sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    std::vector<std::string> types;
    for (QQuickItem *row : rows)
        types.push_back(row->property("blockType").toString().toStdString());
    return types;
}

// A picture pasted into a task's description on its page, between its two paragraphs, cut by the
// window going: after the restart the kept copy goes up again and the picture goes into the
// description where it was pasted, its Markdown too, at the service once, whether the task's page
// is open again by then or not.
TEST(AttachmentsWindowTest, APictureCutWhenTheWindowGoesEndsUpInTheTaskDescriptionWhereItWasPasted)
{
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "the task page open again" : "the task page not open");
        TaskDescriptionWindow window(QStringList{QStringLiteral("Passport"), QStringLiteral("Tickets")});
        window.keptKeyStore = std::make_shared<InMemoryKeyStore>();
        ASSERT_TRUE(window.openTask(QStringLiteral("Passport")));
        ASSERT_TRUE(window.blockWithText(QStringLiteral("Tickets")));
        ASSERT_TRUE(pasteAPictureCutByTheWindowGoing(window, window.blockWithText(QStringLiteral("Tickets"))))
            << "the picture never showed a part sent";
        ASSERT_TRUE(storedAttachmentIdsOf(window, "t1").empty());
        EXPECT_EQ(blocksOf(window.storedDescription()), (std::vector<std::string>{"paragraph", "paragraph"}));

        ASSERT_TRUE(comeBack(window));
        if (reopened)
            ASSERT_TRUE(window.openTask(QStringLiteral("Passport")));
        ASSERT_TRUE(waitUntil([&] { return storedAttachmentIdsOf(window, "t1").size() == 1; }, 15s));
        const std::string id = storedAttachmentIdsOf(window, "t1").front();
        const std::string url = "/attachments/" + id + "/download";
        EXPECT_TRUE(waitUntil([&] { return pictureBetweenTheTwo(window.storedDescription(), url); }, 8s))
            << window.storedDescription();
        const std::string markdown = window.storedMarkdown();
        EXPECT_TRUE(markdown.find("Passport") < markdown.find(id) &&
                    markdown.find(id) < markdown.find("Tickets"))
            << markdown;
        if (!reopened)
            ASSERT_TRUE(window.openTask(QStringLiteral("Passport")));
        EXPECT_TRUE(waitUntil(
            [&] {
                return shownBlockTypes(window) == std::vector<std::string>{"paragraph", "image", "paragraph"};
            },
            8s))
            << "the open description holds the picture where it was pasted, once";
        // The description draws the picture itself, not a bare rule.
        const auto pictureStatus = [&] {
            QQuickItem *picture = window.shownItem(QStringLiteral("imageBlockPicture"));
            return picture ? picture->property("status").toString() : QString();
        };
        EXPECT_TRUE(waitUntil([&] { return pictureStatus() == QStringLiteral("ready"); }, 8s))
            << pictureStatus().toStdString();
        if (reopened)
            saveThemeShots(window, QStringLiteral("task-description-picture"), 1280);
        EXPECT_TRUE(window.blockWithText(QStringLiteral("Passport")) &&
                    window.blockWithText(QStringLiteral("Tickets")));
        QTest::qWait(500); // an editor that took the picture too would save it by now
        EXPECT_EQ(blocksOf(window.storedDescription()).size(), 3u) << window.storedDescription();
        EXPECT_TRUE(waitUntil([&] { return keptUploadCopies(window).isEmpty(); }, 4s));
    }
}

} // namespace
} // namespace quellory::testing
