/*
 * Checks how embeddedTaskLook turns a stored title and the state of a task lookup into what an
 * embedded task's line shows. A lookup has three outcomes here: no value yet (loading or failed),
 * a value holding a task, or a value holding nothing, which means the task was deleted. The first
 * and last fall back to the stored title, and the last also marks the line as missing. The tests
 * call the function directly with hand-built lookups, then check the title, the flags and the
 * spoken name.
 */
#include "features/notes/public/embedded_task_card.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

std::optional<Task> taskTitled(QString title, bool completed = false)
{
    Task task;
    task.id = QStringLiteral("t1");
    task.title = std::move(title);
    if (completed)
        task.completedAt = DateTime::utc(2026, 3, 1);
    return task;
}

using Lookup = AsyncValue<std::optional<Task>>;

TEST(EmbeddedTaskLook, TheLineReadsTheTaskOnceKnownAndTheStoredTitleUntilThen)
{
    // An error carries no value, so this must look just like loading: stored title kept, not
    // missing, no actions. Treating it as deleted would tell an offline user that the task is
    // gone.
    const Lookup failed = Lookup::fromError(std::make_exception_ptr(std::runtime_error("offline")));
    struct Case {
        const char *what;
        QString stored;
        Lookup lookup;
        QString title;
        bool completed;
        bool missing;
        bool canAct;
    };
    const Case cases[] = {
        {"still looking", QStringLiteral("Pack"), Lookup::loading(), QStringLiteral("Pack"), false, false,
         false},
        {"a failed lookup is one without a value", QStringLiteral("Pack"), failed, QStringLiteral("Pack"),
         false, false, false},
        {"found: its current title", QStringLiteral("Pack"),
         Lookup::data(taskTitled(QStringLiteral("Pack the car"))), QStringLiteral("Pack the car"), false,
         false, true},
        {"found completed", QStringLiteral("Pack"), Lookup::data(taskTitled(QStringLiteral("Pack"), true)),
         QStringLiteral("Pack"), true, false, true},
        {"deleted: the stored title", QStringLiteral("Call Bo"), Lookup::data(std::nullopt),
         QStringLiteral("Call Bo"), false, true, false},
        {"both titles empty", QString(), Lookup::data(taskTitled(QString())), QStringLiteral("Untitled task"),
         false, false, true},
        {"deleted with no stored title", QString(), Lookup::data(std::nullopt),
         QStringLiteral("Untitled task"), false, true, false},
        {"mention markup as its visible text", QString(),
         Lookup::data(taskTitled(QStringLiteral("Call [@Ann](person:p1)"))), QStringLiteral("Call @Ann"),
         false, false, true},
        {"a lone surrogate replaced", QStringLiteral("A") + QChar(0xD800), Lookup::loading(),
         QStringLiteral("A") + QChar(QChar::ReplacementCharacter), false, false, false},
    };
    for (const Case &c : cases) {
        const EmbeddedTaskLook look = embeddedTaskLook(c.stored, c.lookup);
        EXPECT_EQ(look.title, c.title) << c.what;
        EXPECT_EQ(look.completed, c.completed) << c.what;
        EXPECT_EQ(look.missing, c.missing) << c.what;
        EXPECT_EQ(look.canAct, c.canAct) << c.what;
        // Derived from the expected flags, not listed per case: a completed or a deleted task
        // mutes the line, while a lookup still under way does not.
        EXPECT_EQ(look.muted(), c.completed || c.missing) << c.what;
    }
}

TEST(EmbeddedTaskLook, TheLineIsToldAsATaskOrADeletedTask)
{
    EXPECT_EQ(embeddedTaskLook(QStringLiteral("Pack"), Lookup::loading()).accessibleName(),
              QStringLiteral("Task: Pack"));
    EXPECT_EQ(embeddedTaskLook(QStringLiteral("Call Bo"), Lookup::data(std::nullopt)).accessibleName(),
              QStringLiteral("Deleted task: Call Bo"));
}

} // namespace
} // namespace quellory
