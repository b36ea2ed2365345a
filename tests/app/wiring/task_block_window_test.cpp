// A note's task blocks over the stand-in service: each shows its task as the task is now (its
// current title, not the one stored in the block), a deleted task's stored title struck through and
// told as deleted; the check completes the task on the service and the line follows; the title
// opens the task.

#include "tests/app/wiring/note_window.h"
#include "tests/app/wiring/task_description_window.h"
#include "tests/app/wiring/window_shots.h"

#include <QAccessible>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kTwoTasks =
    R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Before we go"}]}},)"
    R"({"type":"task","data":{"task_id":"t1","title":"Pack"}},)"
    R"({"type":"task","data":{"task_id":"gone","title":"Call Bo"}}]}})";

QStringList shownTitles(StandInWindow &window)
{
    QStringList titles;
    for (QQuickItem *text : shownItemsTopDown(window, QStringLiteral("taskBlockTitleText")))
        titles << text->property("text").toString();
    return titles;
}

// Whether the service has the task completed.
bool completedOnService(StandInWindow &window, const QString &taskId)
{
    const auto row = window.service.entities().current(QStringLiteral("tasks"), window.adaId, taskId);
    return row && !row->value("completed_at", nlohmann::ordered_json()).is_null();
}

QString spokenName(QQuickItem *item)
{
    QAccessibleInterface *face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return face ? face->text(QAccessible::Name) : QString();
}

TEST(TaskBlockWindowTest, ATaskBlockFollowsItsTaskAndItsCheckCompletesIt)
{
    NoteWindow window;
    window.seedTask(QStringLiteral("t1"), QStringLiteral("Pack the car"));
    ASSERT_TRUE(window.openNote("nt", "Trip", kTwoTasks, [&] { return shownTitles(window).size() == 2; }));
    EXPECT_TRUE(waitUntil(
        [&] {
            return shownTitles(window) ==
                   QStringList{QStringLiteral("Pack the car"), QStringLiteral("Call Bo")};
        },
        6s))
        << shownTitles(window).join(u',').toStdString();

    std::vector<QQuickItem *> titles = shownItemsTopDown(window, QStringLiteral("taskBlockTitle"));
    std::vector<QQuickItem *> checks = shownItemsTopDown(window, QStringLiteral("taskBlockCheck"));
    ASSERT_EQ(titles.size(), 2u);
    ASSERT_EQ(checks.size(), 2u);
    // The deleted task: struck, told as deleted, nothing to press.
    ASSERT_TRUE(waitUntil([&] { return spokenName(titles[1]) == u"Deleted task: Call Bo"; }, 6s))
        << spokenName(titles[1]).toStdString();
    QQuickItem *goneText = shownItemsTopDown(window, QStringLiteral("taskBlockTitleText"))[1];
    EXPECT_TRUE(goneText->property("font").value<QFont>().strikeOut());
    EXPECT_FALSE(titles[1]->isEnabled());
    EXPECT_FALSE(checks[1]->activeFocusOnTab());
    EXPECT_EQ(spokenName(titles[0]), QStringLiteral("Task: Pack the car"));
    EXPECT_TRUE(checks[0]->activeFocusOnTab());
    window.drawPendingFrame();
    saveThemeShots(window, QStringLiteral("note-task-block"), 1280);
    saveThemeShots(window, QStringLiteral("note-task-block"), 480);
    window.context->window()->resize(1280, 800);
    window.drawPendingFrame();

    // A click on the check completes the task on the service; the line follows it.
    window.click(shownItemsTopDown(window, QStringLiteral("taskBlockCheck"))[0]);
    EXPECT_TRUE(waitUntil([&] { return completedOnService(window, QStringLiteral("t1")); }, 6s))
        << "the task is completed on the service";
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto shown = shownItemsTopDown(window, QStringLiteral("taskBlockTitleText"));
            return !shown.empty() && shown[0]->property("font").value<QFont>().strikeOut();
        },
        6s))
        << "a completed task's title is struck through";
    EXPECT_NE(window.savedBody().find(R"("title":"Pack")"), std::string::npos)
        << "the block keeps the title it stored" << window.savedBody();

    // The title opens the task.
    window.click(shownItemsTopDown(window, QStringLiteral("taskBlockTitle"))[0]);
    EXPECT_TRUE(waitUntil([&] {
        return window.location() == QStringLiteral("/tasks/t1") ||
               window.shownItem(QStringLiteral("detailPanelTask"));
    })) << window.location().toStdString();
}

// A task block in a task's description is drawn as in a note: the embedded task's check and its
// current title, no line of text; the check completes that task on the service and the title opens it.
TEST(TaskBlockWindowTest, ATaskBlockInATasksDescriptionIsTheTasksCard)
{
    TaskDescriptionWindow window("Before we go");
    window.seedTask(QStringLiteral("t2"), QStringLiteral("Book the flights"));
    window.service.entities().update(
        QStringLiteral("tasks"), window.adaId, QStringLiteral("t1"),
        {{"description_delta",
          R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Before we go"}]}},)"
          R"({"type":"task","data":{"task_id":"t2","title":"Book"}}]}})"}});
    ASSERT_TRUE(window.openTask(QStringLiteral("Before we go")));
    EXPECT_TRUE(waitUntil([&] { return shownTitles(window) == QStringList{QStringLiteral("Book the flights")}; }, 6s))
        << shownTitles(window).join(u',').toStdString();
    EXPECT_EQ(window.inPane("blockLabel"), nullptr) << "no line of text in place of the card";
    QQuickItem *check = window.inPane("taskBlockCheck");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(waitUntil([&] { return check->activeFocusOnTab(); }));
    window.drawPendingFrame();
    saveThemeShots(window, QStringLiteral("task-description-task-block"), 1280);
    window.context->window()->resize(1280, 800);
    window.drawPendingFrame();

    window.click(window.inPane("taskBlockCheck"));
    EXPECT_TRUE(waitUntil([&] { return completedOnService(window, QStringLiteral("t2")); }, 6s))
        << "the embedded task is completed on the service";
    EXPECT_FALSE(completedOnService(window, QStringLiteral("t1"))) << "not the task shown";

    window.click(window.inPane("taskBlockTitle"));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/t2"); }))
        << window.location().toStdString();
}

} // namespace
} // namespace quellory::testing
