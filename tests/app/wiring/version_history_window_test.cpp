// The version history of a note and of a task over the stand-in service, driven from the keyboard:
// the page's menu opens the list of saved versions, a row opens its preview with the changed blocks
// marked, and "Restore this version" asks first; Cancel sends nothing, Restore puts the version back
// into the editor, and a version that changed meanwhile on the service (409) closes the preview with
// the service's text shown and a toast without Retry.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/shown_items.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "platform/router/router.h"
#include "ui/toast/toast_controller.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

std::string documentWith(const char *words)
{
    return std::string(
               R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":")") +
           words + R"("}]}}]}})";
}

struct VersionHistoryWindow : StandInWindow {
    // The shown block whose text is `text`.
    QQuickItem *blockWithText(const QString &text)
    {
        for (QQuickItem *edit : shownItemsTopDown(*this, QStringLiteral("blockText")))
            if (edit->property("text").toString() == text)
                return edit;
        return nullptr;
    }

    // Opens the menu of the control `button` with Space and chooses `entry` with the arrow keys and
    // Enter; false when the menu does not offer it.
    bool chooseByKeyboard(const QString &button, const QString &entry)
    {
        QQuickItem *opener = shownItem(button);
        if (!opener)
            return false;
        opener->forceActiveFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        const QString row = QStringLiteral("choiceMenuRow_") + entry;
        if (!waitUntil([&] { return shownItem(row) != nullptr; }))
            return false;
        for (int step = 0; step < 20 && !shownItem(row)->hasActiveFocus(); ++step)
            press(Qt::Key_Down);
        if (!shownItem(row)->hasActiveFocus())
            return false;
        press(Qt::Key_Return);
        return true;
    }

    // Moves the focus with Tab until it is on `name` (the row of entry `entryId` for version rows).
    bool tabTo(const QString &name, const QString &entryId = {})
    {
        for (int step = 0; step < 30; ++step) {
            QQuickItem *focused = context->window()->activeFocusItem();
            if (focused && focused->objectName() == name &&
                (entryId.isEmpty() || focused->property("entry").toMap().value("id").toString() == entryId))
                return true;
            press(Qt::Key_Tab);
        }
        return false;
    }

    std::vector<QQuickItem *> versionRows() { return shownItemsTopDown(*this, QStringLiteral("versionRow")); }

    QString textOf(const QString &name) const
    {
        QQuickItem *item = shownItem(name);
        return item ? item->property("text").toString() : QString();
    }

    // The rows of the preview that carry a change mark.
    int markedBlocks()
    {
        int marked = 0;
        for (QQuickItem *mark : shownItemsTopDown(*this, QStringLiteral("blockRowMark")))
            marked += mark->isVisible() ? 1 : 0;
        return marked;
    }

    ToastController &toasts() { return context->providers().notifier(toastControllerProvider); }
    bool toastSays(const QString &text)
    {
        return waitUntil([&] { return toasts().current() && toasts().current()->message == text; }, 10s);
    }

    // The panel is open with `rows` versions listed.
    bool panelLists(int rows)
    {
        return waitUntil([&] {
            return shownItem(QStringLiteral("versionHistoryPanel")) && int(versionRows().size()) == rows;
        });
    }

    // Checks the region `name`: every shown control has a name, and Tab walks named controls and
    // stays inside it.
    void auditRegion(const QString &name, const QStringList &mustVisit)
    {
        SCOPED_TRACE(name.toStdString());
        QQuickItem *region = shownItem(name);
        ASSERT_TRUE(region);
        EXPECT_EQ(unnamedControls(region), QStringList());
        const TabWalk walk = walkTabs(*this, region);
        EXPECT_TRUE(walk.wrapped) << visitedNames(walk).join(u' ').toStdString();
        EXPECT_FALSE(walk.leftRoot) << visitedNames(walk).join(u' ').toStdString();
        EXPECT_EQ(walk.unnamed, QStringList());
        const QStringList visited = visitedNames(walk);
        for (const QString &control : mustVisit)
            EXPECT_TRUE(visited.contains(control))
                << control.toStdString() << " in " << visited.join(u' ').toStdString();
    }

    // Signs in, opens the note "n1" (once it shows a block `shownText`), and previews its first
    // version from the page menu's history: the preview's editor, or nullptr.
    QQuickItem *previewFirstNoteVersion(const QString &shownText)
    {
        if (!boot() || !signIn())
            return nullptr;
        context->router()->push(QStringLiteral("/notes/n1"));
        if (!waitUntil([&] { return blockWithText(shownText) != nullptr; }) ||
            !chooseByKeyboard(QStringLiteral("notePageMenu"), QStringLiteral("version_history")) || !panelLists(2) ||
            !tabTo(QStringLiteral("versionRow"), QStringLiteral("n1:1")))
            return nullptr;
        press(Qt::Key_Return);
        QQuickItem *preview = nullptr;
        waitUntil([&] { return (preview = shownItem(QStringLiteral("versionPreviewEditor"))) != nullptr; });
        return preview;
    }

    // From a preview on the screen: "Restore this version" by keyboard, then the dialog's answer.
    bool answerRestore(const QString &button)
    {
        if (!tabTo(QStringLiteral("versionRestoreButton")))
            return false;
        press(Qt::Key_Space);
        if (!waitUntil([&] { return shownItem(QStringLiteral("alertDialogBox")) != nullptr; }))
            return false;
        QQuickItem *answer = shownItem(QStringLiteral("dialogButton_") + button);
        if (!answer)
            return false;
        answer->forceActiveFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        return waitUntil([&] { return shownItem(QStringLiteral("alertDialogBox")) == nullptr; });
    }
};

// One run of the flow over an item whose page shows its third version: the first had no body, the
// second "Bring passports", the third "Bring passports and maps".
void runVersionFlow(VersionHistoryWindow &window, const QString &menuButton, const QString &kind,
                    const QString &id, const QString &shots)
{
    const QString versions =
        QStringLiteral("/") + kind + QStringLiteral("/") + id + QStringLiteral("/versions");
    ASSERT_TRUE(window.chooseByKeyboard(menuButton, QStringLiteral("version_history")));
    ASSERT_TRUE(window.panelLists(3));
    EXPECT_EQ(window.textOf(QStringLiteral("versionHistoryTitle")), QStringLiteral("Version history"));
    // Every version was written by Ada herself, and the service says so.
    for (QQuickItem *row : window.versionRows())
        EXPECT_EQ(row->property("entry").toMap().value("badge").toString(), QStringLiteral("User"));
    EXPECT_TRUE(waitUntil([&] {
        return auditName(window.context->window()->activeFocusItem()) == u"versionRow";
    })) << "the panel gives the keys to its newest version";
    window.auditRegion(QStringLiteral("versionHistoryPanel"),
                       {QStringLiteral("versionHistoryClose"), QStringLiteral("versionRow")});
    saveThemeShots(window, shots + QStringLiteral("-panel"), 1280);
    saveThemeShots(window, shots + QStringLiteral("-panel"), 480);
    window.context->window()->resize(1280, 800);

    // The older version's preview: its one block differs from the current text.
    ASSERT_TRUE(window.tabTo(QStringLiteral("versionRow"), id + QStringLiteral(":2")));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("versionPreviewEditor")) != nullptr; }));
    EXPECT_EQ(window.textOf(QStringLiteral("versionPreviewTitle")), QStringLiteral("Version 2"));
    EXPECT_EQ(auditName(window.context->window()->activeFocusItem()), QStringLiteral("versionPreviewBack"))
        << "the preview takes the keys";
    ASSERT_TRUE(waitUntil([&] { return window.markedBlocks() == 1; })) << "the changed block is marked";
    EXPECT_TRUE(window.blockWithText(QStringLiteral("Bring passports")));
    window.auditRegion(QStringLiteral("versionPreviewSheet"),
                       {QStringLiteral("versionPreviewBack"), QStringLiteral("versionRestoreButton")});
    saveThemeShots(window, shots + QStringLiteral("-preview"), 1280);
    saveThemeShots(window, shots + QStringLiteral("-preview"), 480);
    window.context->window()->resize(1280, 800);

    // Cancel sends nothing.
    const int restoresBefore = window.requestsTo(QStringLiteral("POST"), versions);
    ASSERT_TRUE(window.tabTo(QStringLiteral("versionRestoreButton")));
    window.press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("alertDialogBox")) != nullptr; }));
    EXPECT_EQ(window.textOf(QStringLiteral("dialogTitle")), QStringLiteral("Restore version?"));
    EXPECT_EQ(
        window.textOf(QStringLiteral("dialogMessage")),
        QStringLiteral(
            "This will revert to this version. Your current content will be saved as a snapshot first."));
    window.auditRegion(QStringLiteral("alertDialogBox"),
                       {QStringLiteral("dialogButton_cancel"), QStringLiteral("dialogButton_confirm")});
    saveThemeShots(window, shots + QStringLiteral("-restore-dialog"), 1280);
    saveThemeShots(window, shots + QStringLiteral("-restore-dialog"), 480);
    window.context->window()->resize(1280, 800);
    QQuickItem *cancel = window.shownItem(QStringLiteral("dialogButton_cancel"));
    ASSERT_TRUE(cancel);
    cancel->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("alertDialogBox")) == nullptr; }));
    QTest::qWait(200);
    EXPECT_EQ(window.requestsTo(QStringLiteral("POST"), versions), restoresBefore);
    EXPECT_TRUE(window.shownItem(QStringLiteral("versionPreviewSheet")));

    // Restore: the toast, both surfaces closed, and the editor shows the version's text.
    ASSERT_TRUE(window.answerRestore(QStringLiteral("confirm")));
    EXPECT_TRUE(window.toastSays(QStringLiteral("Version restored")));
    EXPECT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
    EXPECT_EQ(window.requestsTo(QStringLiteral("POST"), versions), restoresBefore + 1);
    EXPECT_TRUE(waitUntil([&] { return window.blockWithText(QStringLiteral("Bring passports")) != nullptr; }))
        << "the editor shows the restored version";

    // A version restored against a copy that changed meanwhile on the service: 409.
    ASSERT_TRUE(window.chooseByKeyboard(menuButton, QStringLiteral("version_history")));
    ASSERT_TRUE(window.panelLists(4));
    ASSERT_TRUE(window.tabTo(QStringLiteral("versionRow"), id + QStringLiteral(":3")));
    window.press(Qt::Key_Return);
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("versionPreviewEditor")) != nullptr; }));
    const nlohmann::ordered_json elsewhere =
        kind == u"notes" ? nlohmann::ordered_json{{"content_delta", documentWith("Changed elsewhere")}}
                         : nlohmann::ordered_json{{"description_delta", documentWith("Changed elsewhere")}};
    window.service.entities().update(kind, window.adaId, id, elsewhere);
    ASSERT_TRUE(window.answerRestore(QStringLiteral("confirm")));
    ASSERT_TRUE(waitUntil([&] { return window.toasts().current().has_value(); }, 10s));
    EXPECT_FALSE(std::holds_alternative<ToastRetryAction>(window.toasts().current()->action))
        << "no Retry after a 409";
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("versionPreviewSheet")) == nullptr; }))
        << "the preview closes";
    EXPECT_TRUE(window.shownItem(QStringLiteral("versionHistoryPanel"))) << "back to the list";
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
    EXPECT_TRUE(
        waitUntil([&] { return window.blockWithText(QStringLiteral("Changed elsewhere")) != nullptr; }, 10s))
        << "the service's text is shown";
}

TEST(VersionHistoryWindowTest, ANotesVersionIsPreviewedAndRestoredFromThePageMenu)
{
    VersionHistoryWindow window;
    window.service.entities().create(
        QStringLiteral("notes"), window.adaId,
        {{"id", "n1"}, {"title", "Trip plan"}, {"content", ""}, {"content_delta", nullptr}});
    window.service.entities().update(
        QStringLiteral("notes"), window.adaId, QStringLiteral("n1"),
        {{"content", "Bring passports"}, {"content_delta", documentWith("Bring passports")}});
    window.service.entities().update(QStringLiteral("notes"), window.adaId, QStringLiteral("n1"),
                                     {{"content", "Bring passports and maps"},
                                      {"content_delta", documentWith("Bring passports and maps")}});
    ASSERT_TRUE(window.boot() && window.signIn());
    window.context->router()->push(QStringLiteral("/notes/n1"));
    ASSERT_TRUE(waitUntil(
        [&] { return window.blockWithText(QStringLiteral("Bring passports and maps")) != nullptr; }));
    runVersionFlow(window, QStringLiteral("notePageMenu"), QStringLiteral("notes"), QStringLiteral("n1"),
                   QStringLiteral("note-version-history"));
}

// A version's preview draws its blocks as the note does (a callout in its box) and lists the
// blocks the version lacks right after its last block, not at the foot of the sheet.
TEST(VersionHistoryWindowTest, APreviewDrawsBlockFramesAndFollowsTheLastBlockWithTheMissingOnes)
{
    VersionHistoryWindow window;
    const std::string older =
        R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Pack"}]}},)"
        R"({"type":"callout","data":{"delta":[{"insert":"Mind the gap"}],"icon":"💡"}}]}})";
    window.service.entities().create(
        QStringLiteral("notes"), window.adaId,
        {{"id", "n1"}, {"title", "Trip plan"}, {"content", "Pack"}, {"content_delta", older}});
    const std::string now = R"({"document":{"type":"page","children":[)"
                            R"({"type":"paragraph","data":{"delta":[{"insert":"Pack"}]}},)"
                            R"({"type":"paragraph","data":{"delta":[{"insert":"Book"}]}},)"
                            R"({"type":"paragraph","data":{"delta":[{"insert":"Call"}]}},)"
                            R"({"type":"paragraph","data":{"delta":[{"insert":"Go"}]}}]}})";
    window.service.entities().update(QStringLiteral("notes"), window.adaId, QStringLiteral("n1"),
                                     {{"content", "Pack Book Call Go"}, {"content_delta", now}});
    ASSERT_TRUE(window.previewFirstNoteVersion(QStringLiteral("Call")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("calloutBox")) != nullptr; }))
        << "the callout is drawn in its box";
    QQuickItem *callout = window.blockWithText(QStringLiteral("Mind the gap"));
    ASSERT_TRUE(callout);
    ASSERT_TRUE(waitUntil([&] { return shownItemsTopDown(window, QStringLiteral("versionRemovedRow")).size() == 2; }));
    QQuickItem *sheet = window.shownItem(QStringLiteral("versionPreviewSheet"));
    QQuickItem *firstMissing = shownItemsTopDown(window, QStringLiteral("versionRemovedRow")).front();
    const qreal calloutBottom = callout->mapToScene(QPointF(0, callout->height())).y();
    const qreal missingTop = firstMissing->mapToScene(QPointF(0, 0)).y();
    EXPECT_GE(missingTop, calloutBottom);
    EXPECT_LT(missingTop, calloutBottom + 60) << "the missing blocks follow the last block";
    EXPECT_LT(missingTop, sheet->mapToScene(QPointF(0, sheet->height())).y() - 200);
}

// A task block in a version's preview is its task's card, as in the note: the task's current
// title, its check shown but not taking the keys or clicks in the read-only preview.
TEST(VersionHistoryWindowTest, APreviewDrawsATaskBlockAsItsTasksCard)
{
    VersionHistoryWindow window;
    window.seedTask(QStringLiteral("t9"), QStringLiteral("Pack the bags"));
    const std::string older =
        R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Before"}]}},)"
        R"({"type":"task","data":{"task_id":"t9","title":"Pack"}}]}})";
    window.service.entities().create(
        QStringLiteral("notes"), window.adaId,
        {{"id", "n1"}, {"title", "Trip plan"}, {"content", "Before"}, {"content_delta", older}});
    window.service.entities().update(QStringLiteral("notes"), window.adaId, QStringLiteral("n1"),
                                     {{"content", "Now"}, {"content_delta", documentWith("Now")}});
    QQuickItem *preview = window.previewFirstNoteVersion(QStringLiteral("Now"));
    ASSERT_TRUE(preview);
    QQuickItem *title = nullptr;
    EXPECT_TRUE(waitUntil(
        [&] {
            title = StandInWindow::shownItem(preview, QStringLiteral("taskBlockTitleText"));
            return title && title->property("text").toString() == u"Pack the bags";
        },
        6s));
    EXPECT_EQ(StandInWindow::shownItem(preview, QStringLiteral("blockLabel")), nullptr);
    QQuickItem *check = StandInWindow::shownItem(preview, QStringLiteral("taskBlockCheck"));
    ASSERT_TRUE(check);
    EXPECT_FALSE(check->activeFocusOnTab()) << "read-only: the check does not react";
}

TEST(VersionHistoryWindowTest, ATasksVersionIsPreviewedAndRestoredFromThePageMenu)
{
    VersionHistoryWindow window;
    window.seedTask(QStringLiteral("trip"), QStringLiteral("Plan the trip"));
    window.service.entities().update(
        QStringLiteral("tasks"), window.adaId, QStringLiteral("trip"),
        {{"description", "Bring passports"}, {"description_delta", documentWith("Bring passports")}});
    window.service.entities().update(QStringLiteral("tasks"), window.adaId, QStringLiteral("trip"),
                                     {{"description", "Bring passports and maps"},
                                      {"description_delta", documentWith("Bring passports and maps")}});
    ASSERT_TRUE(window.boot() && window.signIn());
    window.context->router()->push(QStringLiteral("/tasks/trip"));
    ASSERT_TRUE(waitUntil(
        [&] { return window.blockWithText(QStringLiteral("Bring passports and maps")) != nullptr; }));
    runVersionFlow(window, QStringLiteral("taskPageMore"), QStringLiteral("tasks"), QStringLiteral("trip"),
                   QStringLiteral("task-version-history"));
}

} // namespace
} // namespace quellory::testing
