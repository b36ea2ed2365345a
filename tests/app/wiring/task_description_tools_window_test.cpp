// A task's description on its page, over the stand-in service, has the note's editor around its
// blocks: the formatting bar over selected text, the find bar with its replace row (Ctrl+F, Ctrl+H),
// and pictures dropped onto it uploaded as the task's attachments under "Uploading image…".

#include "tests/app/wiring/picture_files.h"
#include "tests/app/wiring/shown_items.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/task_description_window.h"
#include "tests/app/wiring/window_shots.h"

#include "features/notes/public/editor_image_upload.h"
#include "platform/router/router.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

// The bar floats within the description's box over the selected text, offers what the task's
// editor can do (no "Make it a task"), and its Bold reaches the service; with the keys in the title
// it is gone. A right-click offers Cut, Copy and Paste.
TEST(TaskDescriptionToolsWindowTest, SelectedTextGetsTheFormattingBarWithinTheDescription)
{
    TaskDescriptionWindow window("Pack bags");
    ASSERT_TRUE(window.openTask(QStringLiteral("Pack bags")));
    EXPECT_EQ(window.inPane("editorToolbar"), nullptr) << "no bar over a caret or without the keys";
    window.selectLast(4);
    QQuickItem *bar = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (bar = window.inPane("editorToolbar")) != nullptr; }));
    for (const char *name : {"toolbar_bold", "toolbar_textStyle", "toolbar_link", "toolbar_textColor"})
        EXPECT_NE(window.inPane(name), nullptr) << name;
    EXPECT_EQ(window.inPane("toolbar_makeTask"), nullptr) << "a description's to-dos do not become tasks";
    window.drawPendingFrame();
    QQuickItem *editor = window.inPane("taskDescriptionEditor");
    ASSERT_NE(editor, nullptr);
    const qreal top = bar->mapToItem(editor, QPointF(0, 0)).y();
    EXPECT_GE(top, 4) << "within the description's box";
    EXPECT_LE(top + bar->height(), editor->height());
    saveThemeShots(window, QStringLiteral("task-description-toolbar"), 1280);
    saveThemeShots(window, QStringLiteral("task-description-toolbar"), 480);
    window.context->window()->resize(1280, 800);

    window.click(window.inPane("toolbar_bold"));
    EXPECT_TRUE(waitUntil(
        [&] {
            return window.storedDescription().find(R"({"insert":"bags","attributes":{"bold":true}})") !=
                   std::string::npos;
        },
        6s))
        << window.storedDescription();
    window.click(window.inPane("taskTitleField"));
    EXPECT_TRUE(waitUntil([&] { return window.inPane("editorToolbar") == nullptr; }))
        << "no bar while the keys are elsewhere";

    // The right-click menu of the description, as a note's.
    window.click(window.inPane("blockText"), Qt::RightButton);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("choiceMenuRow_copy")) != nullptr; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("choiceMenuRow_cut")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("choiceMenuRow_paste")));
    window.press(Qt::Key_Escape);
}

// Ctrl+F in the description opens its find bar above it with the keys in the query; Enter and
// Shift+Enter step with wrap-around; Ctrl+H adds the replace row; Replace all changes every match and
// reaches the service; Escape closes and the description has the keys again.
TEST(TaskDescriptionToolsWindowTest, CtrlFAndCtrlHFindAndReplaceInTheDescription)
{
    TaskDescriptionWindow window("banana");
    ASSERT_TRUE(window.openTask(QStringLiteral("banana")));
    window.click(window.inPane("blockText"));
    window.press(Qt::Key_F, Qt::ControlModifier);
    QQuickItem *query = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (query = window.inPane("editorFindQuery")) != nullptr; }));
    EXPECT_EQ(window.context->window()->activeFocusItem(), query) << "the query takes the keys";
    EXPECT_EQ(window.inPane("editorReplaceRow"), nullptr) << "Ctrl+F: no replace row";
    window.type(QStringLiteral("a"));
    const auto status = [&] {
        QQuickItem *text = window.inPane("editorFindStatus");
        return text ? text->property("text").toString() : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return status() == QStringLiteral("1 of 3"); })) << status().toStdString();
    struct Step {
        Qt::KeyboardModifiers modifiers;
        const char *expected;
    };
    for (const Step &step : {Step{Qt::NoModifier, "2 of 3"}, Step{Qt::NoModifier, "3 of 3"},
                             Step{Qt::NoModifier, "1 of 3"}, Step{Qt::ShiftModifier, "3 of 3"}}) {
        window.press(Qt::Key_Return, step.modifiers);
        EXPECT_EQ(status(), QString::fromLatin1(step.expected));
    }

    window.click(window.inPane("blockText"));
    window.press(Qt::Key_H, Qt::ControlModifier);
    QQuickItem *replacement = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (replacement = window.inPane("editorReplaceText")) != nullptr; }));
    EXPECT_EQ(window.context->window()->activeFocusItem(), query) << "the query takes the keys again";
    window.click(replacement);
    window.type(QStringLiteral("o"));
    window.drawPendingFrame();
    saveThemeShots(window, QStringLiteral("task-description-find"), 1280);
    saveThemeShots(window, QStringLiteral("task-description-find"), 480);
    window.context->window()->resize(1280, 800);
    window.drawPendingFrame();
    window.click(window.inPane("editorReplaceAll"));
    EXPECT_TRUE(waitUntil([&] { return window.blockText() == QStringLiteral("bonono"); }))
        << window.blockText().toStdString();
    EXPECT_TRUE(waitUntil(
        [&] { return window.storedDescription().find(R"("insert":"bonono")") != std::string::npos; }, 6s))
        << window.storedDescription();

    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.inPane("editorFindQuery") == nullptr; }));
    QQuickItem *focused = window.context->window()->activeFocusItem();
    EXPECT_TRUE(focused && window.inPane("taskDescriptionEditor")->isAncestorOf(focused))
        << "the description has the keys again";
}

// Files dropped onto the description: the picture is uploaded as the task's attachment while
// "Uploading image…" shows, then inserted at most 600 wide; the other file is only told.
TEST(TaskDescriptionToolsWindowTest, DroppedPicturesUploadAsTheTasksAttachments)
{
    TaskDescriptionWindow window("Pack bags");
    ASSERT_TRUE(window.openTask(QStringLiteral("Pack bags")));
    PickedFiles files;
    const QList<QUrl> dropped{QUrl::fromLocalFile(files.write(QStringLiteral("plan.pdf"), "%PDF-1.4 plan")),
                              QUrl::fromLocalFile(files.picture(QStringLiteral("wide.png"), {1200, 100}))};
    window.service.faults().arm(FaultRule{.kind = FaultKind::Delay,
                                          .count = 1,
                                          .method = QStringLiteral("POST"),
                                          .path = QStringLiteral("/attachments"),
                                          .delay = 1500ms});
    QQuickItem *editor = window.inPane("taskDescriptionEditor");
    ASSERT_NE(editor, nullptr);
    QObject *composition = editor->property("composition").value<QObject *>();
    ASSERT_NE(composition, nullptr);
    EXPECT_TRUE(composition->property("takesDrops").toBool());
    QMetaObject::invokeMethod(composition, "dropFiles", Q_ARG(QList<QUrl>, dropped));

    ASSERT_TRUE(waitUntil([&] { return window.inPane("editorUploadingImage") != nullptr; }, 4s));
    window.drawPendingFrame();
    saveThemeShots(window, QStringLiteral("task-description-uploading"), 1280);
    EXPECT_TRUE(waitUntil(
        [&] { return window.storedDescription().find(R"("type":"image")") != std::string::npos; }, 10s))
        << window.storedDescription();
    EXPECT_NE(window.storedDescription().find(R"("width":600)"), std::string::npos)
        << window.storedDescription();
    EXPECT_TRUE(waitUntil([&] { return window.inPane("editorUploadingImage") == nullptr; }));
    int uploads = 0;
    for (const LoggedRequest &request : window.service.requestLog())
        if (request.method == u"POST" && request.path == u"/attachments") {
            ++uploads;
            EXPECT_TRUE(request.body.contains("task")) << "an attachment of the task";
            EXPECT_TRUE(request.body.contains("t1"));
        }
    EXPECT_EQ(uploads, 1) << "the PDF is not sent";
    const auto toast = window.context->providers().notifier(toastControllerProvider).current();
    EXPECT_TRUE(toast && toast->message == QStringLiteral("That file isn't an image, so it wasn't added."));
    window.service.faults().clear();
}

// A description longer than its box fades the edge beyond which more blocks lie: at first only the
// bottom; scrolled to its end only the top.
TEST(TaskDescriptionToolsWindowTest, ALongDescriptionFadesTheEdgesWithMoreBeyondThem)
{
    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines << QStringLiteral("Step %1").arg(i);
    TaskDescriptionWindow window(lines);
    ASSERT_TRUE(window.openTask(QStringLiteral("Step 1")));
    QQuickItem *editor = window.inPane("taskDescriptionEditor");
    ASSERT_TRUE(editor);
    const auto shown = [&](const char *name) {
        QQuickItem *fade = StandInWindow::shownItem(editor, QString::fromLatin1(name));
        return fade && fade->opacity() > 0.99;
    };
    ASSERT_TRUE(waitUntil([&] { return shown("editorBottomFade"); }));
    EXPECT_FALSE(shown("editorTopFade"));
    saveThemeShots(window, QStringLiteral("task-description-fades"), 1280);
    saveThemeShots(window, QStringLiteral("task-description-fades"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // The wheel over the description scrolls it to its end.
    for (int i = 0; i < 20 && !shown("editorTopFade"); ++i) {
        const QPointF at = editor->mapToScene(QPointF(editor->width() / 2, editor->height() / 2));
        QWheelEvent wheel(at, window.context->window()->mapToGlobal(at), QPoint(0, 0), QPoint(0, -480),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.context->window(), &wheel);
        QTest::qWait(50);
    }
    EXPECT_TRUE(waitUntil([&] { return shown("editorTopFade"); }));
    EXPECT_TRUE(waitUntil([&] { return !shown("editorBottomFade"); })) << "the last block is in view";
    saveThemeShots(window, QStringLiteral("task-description-fades-end"), 1280);
}

// A description draws the editor's own blocks as a note does (a code block in its frame, a table as
// its grid) and its body text at the compact editor's size.
TEST(TaskDescriptionToolsWindowTest, ADescriptionDrawsBlocksAsANoteDoes)
{
    TaskDescriptionWindow window("Pack");
    const std::string blocks =
        R"({"document":{"type":"page","children":[)"
        R"({"type":"paragraph","data":{"delta":[{"insert":"Pack"}]}},)"
        R"({"type":"code","data":{"delta":[{"insert":"x = 1"}],"language":"python"}}]}})";
    window.service.entities().update(QStringLiteral("tasks"), window.adaId, QStringLiteral("t1"),
                                     {{"description_delta", blocks}});
    ASSERT_TRUE(window.openTask(QStringLiteral("Pack")));
    EXPECT_TRUE(waitUntil([&] { return window.inPane("codeBlock") != nullptr; })) << "the code block is framed";
    QQuickItem *first = window.blockWithText(QStringLiteral("Pack"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->property("font").value<QFont>().pixelSize(), 15);
}

} // namespace
} // namespace quellory::testing
