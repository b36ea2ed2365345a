/*
 * Checks sortTasksByOption against orders written out by hand for four tasks, against a pairwise
 * comparison over 300 tasks full of ties, and on titles that hold mention markup. Orders are
 * compared as one string of ids, so a failure shows both in full. Where an option finds two tasks
 * equal, the stored order decides; referenceBefore takes that part from taskBeforeByPosition, so
 * the stored order itself is pinned by the hand-written manual case.
 */
#include "features/tasks/public/task_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace quellory {
namespace {

// Both day arguments are days of March 2024 in UTC; an empty dueDay leaves the task without a due
// date.
TaskRef make(const char *id, const char *title, std::optional<int> dueDay, TaskPriority priority,
             int createdDay, qint64 sortOrder)
{
    Task task;
    task.id = QString::fromUtf8(id);
    task.title = QString::fromUtf8(title);
    task.priority = priority;
    task.sortOrder = sortOrder;
    task.createdAt = DateTime::utc(2024, 3, createdDay);
    if (dueDay)
        task.dueDate = DateTime::utc(2024, 3, *dueDay);
    return std::make_shared<const Task>(std::move(task));
}

QString ids(const std::vector<TaskRef> &tasks)
{
    QStringList out;
    for (const auto &task : tasks)
        out << task->id;
    return out.join(u' ');
}

TEST(TaskSort, EveryOptionOrdersWithTheStoredOrderAsTieBreak)
{
    // a and b share sortOrder 1: b is newer, so b comes first in the stored order.
    const std::vector<TaskRef> tasks = {
        make("a", "pears", 5, TaskPriority::high, 1, 1),
        make("b", "Apples", std::nullopt, TaskPriority::none, 3, 1),
        make("c", "bread", 2, TaskPriority::low, 2, 0),
        make("d", "Apples", 9, TaskPriority::medium, 4, 2),
    };
    // Tasks without a value stay last in both directions: b has no due date and no priority and
    // ends all four of those orders. Ties are not turned round either: b and d are both "Apples",
    // and b (sortOrder 1) precedes d (sortOrder 2) in both name sorts. Reversing an ascending
    // result would break both rules.
    const std::pair<TaskSortOption, const char *> cases[] = {
        {TaskSortOption::manual, "c b a d"},           {TaskSortOption::dueDate, "c a d b"},
        {TaskSortOption::dueDateDesc, "d a c b"},      {TaskSortOption::priority, "a d c b"},
        {TaskSortOption::priorityAsc, "c d a b"},      {TaskSortOption::alphabetical, "b d c a"},
        {TaskSortOption::alphabeticalDesc, "a c b d"}, {TaskSortOption::dateCreated, "d b c a"},
        {TaskSortOption::dateCreatedAsc, "a c b d"},
    };
    for (const auto &[option, expected] : cases) {
        SCOPED_TRACE(enumName(option).toStdString());
        EXPECT_EQ(ids(sortTasksByOption(tasks, option)), QString::fromUtf8(expected));
    }
    EXPECT_EQ(ids(tasks), QStringLiteral("a b c d")) << "the input is not changed";
}

// Each option's order written out as one comparison of two tasks, for a list full of ties.
bool referenceBefore(const Task &a, const Task &b, TaskSortOption option)
{
    const auto weight = [](TaskPriority p) { return p == TaskPriority::none ? 0 : int(p); };
    // Ascending order would put weight 0 first; 999 moves tasks without a priority behind the
    // others.
    const auto rank = [&](TaskPriority p) { return weight(p) == 0 ? 999 : weight(p); };
    // An empty result means a tie: both dates missing, or the same moment. With just one date the
    // dated task goes first whatever the direction, so only two real dates are compared in
    // reverse.
    const auto due = [&](bool descending) -> std::optional<bool> {
        if (!a.dueDate || !b.dueDate)
            return a.dueDate.has_value() != b.dueDate.has_value() ? std::optional(a.dueDate.has_value())
                                                                  : std::nullopt;
        if (a.dueDate->isAtSameMomentAs(*b.dueDate))
            return std::nullopt;
        return descending ? b.dueDate->isBefore(*a.dueDate) : a.dueDate->isBefore(*b.dueDate);
    };
    const auto differ = [](auto x, auto y) { return x != y ? std::optional(x < y) : std::nullopt; };
    std::optional<bool> first;
    using enum TaskSortOption;
    switch (option) {
    case dueDate:
        first = due(false);
        break;
    case dueDateDesc:
        first = due(true);
        break;
    case priority:
        // Negating puts the highest weight first, while none, at 0, becomes the largest value and
        // goes last.
        first = differ(-weight(a.priority), -weight(b.priority));
        break;
    case priorityAsc:
        first = differ(rank(a.priority), rank(b.priority));
        break;
    case dateCreated:
        // Newest first: instants of 3 and -3 microseconds become -3 and 3, so the later one leads.
        first = differ(-a.createdAt.microsecondsSinceEpoch(), -b.createdAt.microsecondsSinceEpoch());
        break;
    case dateCreatedAsc:
        first = differ(a.createdAt.microsecondsSinceEpoch(), b.createdAt.microsecondsSinceEpoch());
        break;
    case alphabetical:
    case alphabeticalDesc: {
        // Titles that differ in case alone, such as "Item A" and "Item a", leave first empty and
        // fall to the stored order.
        const QString left = a.title.toLower();
        const QString right = b.title.toLower();
        if (left != right)
            first = option == alphabetical ? left < right : right < left;
        break;
    }
    case manual:
        break;
    }
    // This asks whether the option decided at all, not which way: a held false must be returned as
    // it is.
    return first ? *first : taskBeforeByPosition(a, b);
}

TEST(TaskSort, EveryOptionAgreesWithItsOrderWrittenAsAComparison)
{
    // Few distinct values in every field, so each tie-break decides somewhere; dates around 1970 and
    // before it, where a reversed instant changes sign, and some a microsecond apart.
    std::vector<TaskRef> tasks;
    for (int i = 0; i < 300; ++i) {
        Task task;
        // 37 shares no factor with 300, so the ids all differ yet do not follow list order: i = 1
        // gives t037, i = 9 gives t033.
        task.id = QStringLiteral("t%1").arg((i * 37) % 300, 3, 10, QLatin1Char('0'));
        // Titles apart in case alone, and beyond ASCII: "\u00C9" lower-cases, and a letter beyond
        // the first 65,536 (two code units from 0xD835) comes before U+FB00 in code-unit order.
        const QString heads[] = {QStringLiteral("A"),      QStringLiteral("b"),
                                 QStringLiteral("a"),      QStringLiteral("B"),
                                 QStringLiteral("\u00C9"), QStringLiteral("\U0001D49C"),
                                 QStringLiteral("\uFB00")};
        task.title = QStringLiteral("Item ") + heads[i % 7];
        task.priority = TaskPriority((i / 3) % 4);
        task.sortOrder = (i * 7) % 5;
        // Offsets run from -3 to 3 microseconds around the epoch: i = 0 gives -3, i = 1 gives 4 -
        // 3 = 1.
        task.createdAt = DateTime::utc(1970, 1, 1).add(std::chrono::microseconds(((i * 11) % 7 - 3)));
        if (i % 4 != 0)
            task.dueDate = DateTime::utc(1969 + i % 3, 12, 31).add(std::chrono::microseconds(i % 2));
        tasks.push_back(std::make_shared<const Task>(std::move(task)));
    }
    for (const TaskSortOption option :
         {TaskSortOption::manual, TaskSortOption::dueDate, TaskSortOption::dueDateDesc,
          TaskSortOption::priority, TaskSortOption::priorityAsc, TaskSortOption::alphabetical,
          TaskSortOption::alphabeticalDesc, TaskSortOption::dateCreated, TaskSortOption::dateCreatedAsc}) {
        SCOPED_TRACE(enumName(option).toStdString());
        std::vector<TaskRef> expected = tasks;
        // std::sort promises no order among equals, and sortOrder and createdAt repeat together
        // every 35 tasks, so the tie-break must separate tasks by more than those two for the ids
        // to match reliably.
        std::sort(expected.begin(), expected.end(),
                  [option](const TaskRef &a, const TaskRef &b) { return referenceBefore(*a, *b, option); });
        EXPECT_EQ(ids(sortTasksByOption(tasks, option)), ids(expected));
    }
}

TEST(TaskSort, NameSortsReadMentionsAsAtAndTheirName)
{
    // Stored markup would order by the note ids ("a" before "z"); the shown names order plan first.
    const std::vector<TaskRef> tasks = {
        make("r", "[[[Budget]]](note:a) review", std::nullopt, TaskPriority::none, 1, 1),
        make("p", "[[[Budget]]](note:z) plan", std::nullopt, TaskPriority::none, 2, 2),
        make("b", "basket", std::nullopt, TaskPriority::none, 3, 3),
    };
    // "@" comes before "b" in code units, so both mentions precede basket. No titles tie, so the
    // descending order is the exact reverse.
    EXPECT_EQ(ids(sortTasksByOption(tasks, TaskSortOption::alphabetical)), QStringLiteral("p r b"));
    EXPECT_EQ(ids(sortTasksByOption(tasks, TaskSortOption::alphabeticalDesc)), QStringLiteral("b r p"));
}

} // namespace
} // namespace quellory
