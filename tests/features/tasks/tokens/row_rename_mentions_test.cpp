#include "features/tasks/public/task_row_controller.h"

#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

#include <utility>

namespace quellory {
namespace {

// The row's rename field writes each mention back where the user left it, also when the same
// visible text stands elsewhere in the title.
TEST(RowRenameMentions, MentionsStayWithTheTextTheyMovedWith)
{
    VirtualScheduler scheduler;
    QString renamed;
    TaskRowPorts ports;
    ports.rename = [&](const Task &, const QString &title) { renamed = title; };
    TaskRowController row(scheduler, ports);
    Task task;
    task.id = QStringLiteral("t1");
    task.title = QStringLiteral("Call @Ann about [@Ann](person:p1)");
    task.createdAt = DateTime::utc(2024, 3, 1);
    row.setOptions({});
    row.setTask(task);

    row.startRename();
    ASSERT_EQ(row.renameText(), QStringLiteral("Call @Ann about @Ann"));
    // The field selects everything on start, then the user puts the caret after "Call", deletes
    // the word backwards and the blank forwards.
    row.selectRename(row.renameText(), 0, 20);
    row.selectRename(row.renameText(), 4, 4);
    const std::pair<QString, int> edits[] = {
        {QStringLiteral("Cal @Ann about @Ann"), 3}, {QStringLiteral("Ca @Ann about @Ann"), 2},
        {QStringLiteral("C @Ann about @Ann"), 1},   {QStringLiteral(" @Ann about @Ann"), 0},
        {QStringLiteral("@Ann about @Ann"), 0},
    };
    for (const auto &[text, caret] : edits)
        row.editRename(text, caret, caret);
    ASSERT_EQ(row.renameTitle().tokens().size(), 1u);
    EXPECT_EQ(row.renameTitle().tokens().front().start, 11);
    row.saveRename();
    EXPECT_EQ(renamed, QStringLiteral("@Ann about [@Ann](person:p1)"));

    // A caret report that comes before its edit changes nothing.
    row.startRename();
    row.selectRename(QStringLiteral("stale"), 1, 1);
    EXPECT_EQ(row.renameTitle().value().selectionStart, -1);
}

} // namespace
} // namespace quellory
