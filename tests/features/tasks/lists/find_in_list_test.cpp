// Find in list: the status text, stepping through matches with wrap-around, the recount and what a
// query matches.
#include "core/items/lists/find_in_list.h"
#include "core/items/tokens/title_tokens.h"
#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quellory {
namespace {

TEST(FindInListTest, StatusText)
{
    EXPECT_EQ(findStatusText(QStringLiteral("   "), 3, 0), QString());
    EXPECT_EQ(findStatusText(QStringLiteral("milk"), 0, 0), QStringLiteral("No results"));
    EXPECT_EQ(findStatusText(QStringLiteral("milk"), 5, 1), QStringLiteral("2 of 5"));
}

TEST(FindInListTest, StepsWrapAroundAndANewQueryStartsAtTheFirstMatch)
{
    InScreenFindState state = withMatchCount(withFindQuery(openedFind(closedFind()), QStringLiteral("a")), 3);
    state = previousMatch(state);
    EXPECT_EQ(state.currentMatchIndex, 2) << "Shift+Enter on the first goes to the last";
    state = nextMatch(state);
    EXPECT_EQ(state.currentMatchIndex, 0) << "Next on the last goes to the first";
    state = nextMatch(nextMatch(state));
    state = withFindQuery(state, QStringLiteral("ab"));
    EXPECT_EQ(state.currentMatchIndex, 0);
    // The list shrinks under the current match: it moves to the new last one.
    state = withMatchCount(nextMatch(nextMatch(state)), 2);
    EXPECT_EQ(state.currentMatchIndex, 1);
    state = withMatchCount(state, 0);
    EXPECT_EQ(nextMatch(state).currentMatchIndex, 0);
    EXPECT_EQ(closedFind(), InScreenFindState{});
    EXPECT_TRUE(openedFind(state).isOpen);
}

TEST(FindInListTest, TasksMatchOnTheirTitleOrDescriptionNotesOnTitleOrContent)
{
    Task task;
    task.title = QStringLiteral("Buy [[[Milk]]](note:n1) today");
    task.description = QStringLiteral("From the **corner** shop");
    EXPECT_EQ(taskFindMatch(task, QStringLiteral("  MILK ")), TaskMatchKind::title);
    EXPECT_EQ(taskFindMatch(task, QStringLiteral("corner shop")), TaskMatchKind::descriptionOnly);
    EXPECT_EQ(taskFindMatch(task, QStringLiteral("   ")), std::nullopt) << "spaces find nothing";
    EXPECT_EQ(taskFindMatch(task, QStringLiteral("note:n1")), std::nullopt) << "the markup is not text";
    Note note;
    note.title = QStringLiteral("Ideas for [@Sam](person:p1)");
    note.content = QStringLiteral("A garden bench");
    EXPECT_TRUE(noteMatchesQuery(note, QStringLiteral("GARDEN")));
    EXPECT_TRUE(noteMatchesQuery(note, QStringLiteral("@sam")));
    EXPECT_FALSE(noteMatchesQuery(note, QStringLiteral("person:")));
    EXPECT_FALSE(noteMatchesQuery(note, QStringLiteral("")));
}

// The cache of a page's texts follows an edit of the task it read before.
TEST(FindInListTest, TheTextCacheFollowsEditedTexts)
{
    FindTextCache texts;
    Task task;
    task.id = QStringLiteral("t1");
    task.title = QStringLiteral("Buy milk");
    EXPECT_EQ(texts.taskMatch(task, QStringLiteral("milk")), TaskMatchKind::title);
    task.title = QStringLiteral("Buy bread");
    task.description = QStringLiteral("Not *milk* this time");
    EXPECT_EQ(texts.taskMatch(task, QStringLiteral("milk")), TaskMatchKind::descriptionOnly);
    task.description.reset();
    EXPECT_EQ(texts.taskMatch(task, QStringLiteral("milk")), std::nullopt);
    Note note;
    note.id = QStringLiteral("t1"); // notes and tasks keep apart
    note.title = QStringLiteral("Milk prices");
    EXPECT_TRUE(texts.noteMatches(note, QStringLiteral("milk")));
    note.title = QStringLiteral("Bread prices");
    EXPECT_FALSE(texts.noteMatches(note, QStringLiteral("milk")));
}

// Matching without lower-cased copies finds exactly what lower-casing the visible text and the query
// would, outside ASCII too: a query letter that only folds to an ASCII one (the long s) finds no
// ASCII text, one that lower-cases to ASCII (the Kelvin sign) does, and texts outside ASCII go by
// their lower-cased form. The list path answers the same for every task, also after the list
// changed order and one task was edited.
TEST(FindInListTest, MatchesAsLowerCasedTextsDoInEveryPath)
{
    const QStringList titles{QStringLiteral("Call [@Ann](person:p1) about the GARDEN"),
                             QStringLiteral("Boss meeting"),
                             QStringLiteral("Kiwi [B] crate"),
                             QStringLiteral("Straße plan"),
                             QStringLiteral("ÉCOLE fees"),
                             QStringLiteral("İstanbul trip"),
                             QStringLiteral("Café with [@Ann](person:p1)"),
                             QStringLiteral("Ask [@ZOË](person:p2) and [#Home](tag:t1)"),
                             QString()};
    const QStringList queries{
        QStringLiteral("garden"),         QStringLiteral("@ANN"),      QStringLiteral("person"),
        QStringLiteral("bo\u017Fs"),      QStringLiteral("\u212Aiwi"), QStringLiteral("[b]"),
        QStringLiteral("STRASSE"),        QStringLiteral("straße"),    QStringLiteral("école"),
        QStringLiteral("i\u0307stanbul"), QStringLiteral("ul tr"),     QStringLiteral("z"),
        QStringLiteral("@zoë and @home"), QStringLiteral("é with @a"), QStringLiteral("tag:")};
    const auto expected = [](const QString &title, const QString &query) {
        return plainTextFromMentionMarkup(title).toLower().contains(query.trimmed().toLower());
    };
    std::vector<std::shared_ptr<const Task>> tasks;
    for (const QString &title : titles) {
        Task task;
        task.id = QStringLiteral("t%1").arg(tasks.size());
        task.title = title;
        tasks.push_back(std::make_shared<const Task>(std::move(task)));
    }
    FindTextCache texts;
    const auto checkList = [&](const char *when) {
        for (const QString &query : queries) {
            const std::vector<bool> matched = texts.taskListMatches(0, tasks, query);
            for (std::size_t i = 0; i < tasks.size(); ++i)
                EXPECT_EQ(matched[i], expected(tasks[i]->title, query))
                    << when << ": \"" << tasks[i]->title.toStdString() << "\" for \"" << query.toStdString()
                    << "\"";
        }
    };
    for (const QString &title : titles) {
        for (const QString &query : queries) {
            Task task;
            task.title = title;
            EXPECT_EQ(taskFindMatch(task, query).has_value(), expected(title, query))
                << "\"" << title.toStdString() << "\" for \"" << query.toStdString() << "\"";
        }
    }
    checkList("first");
    std::ranges::reverse(tasks);
    checkList("reordered");
    Task edited = *tasks[1];
    edited.title = QStringLiteral("Kiwi boss");
    tasks[1] = std::make_shared<const Task>(std::move(edited));
    checkList("after an edit");
}

// Typing on: each query of a sequence, searched in the same cache after the ones before it,
// finds exactly what the rule for one task finds for it alone, whether the query extends the one before,
// drops a letter, changes case or spacing, or comes after the list changed; and whether the page's
// idle slices worked out none, some or all of the texts before each keystroke. Titles of eight
// units and more, with a "[" or a letter outside ASCII at either end, and descriptions with marks.
TEST(FindInListTest, TypingOnFindsWhatTheRuleForOneTaskFinds)
{
    const struct {
        const char16_t *title;
        const char16_t *description;
    } rows[] = {
        {u"Quarterly report section", u"Notes on **item** for the review"},
        {u"Call [@Ann](person:p1) about the garden", u"Bring the **re**view"},
        {u"[#Home](tag:t1) repairs", nullptr},
        {u"Review", u"re"},
        {u"Café review notes", u"- first\n- second"},
        {u"ABCDEFGH[", u"1. rev\n2. iew"},
        {u"ÉCOLE review", u"`revi`ew"},
        {u"Plan the week ahead", u"[@Rev](person:p2) visits"},
        {u"", u"Review the [link](https://x.y)"},
    };
    std::vector<std::shared_ptr<const Task>> initial;
    for (const auto &row : rows) {
        Task task;
        task.id = QStringLiteral("t%1").arg(initial.size());
        task.title = QString::fromUtf16(row.title);
        if (row.description)
            task.description = QString::fromUtf16(row.description);
        initial.push_back(std::make_shared<const Task>(std::move(task)));
    }
    const std::vector<QStringList> sequences{
        {"r", "re", "rev", "revi", "review"}, {"r", "re", "r", "re", "rep"},
        {"RE", "re ", " rev", "REVI"},        {"e", "ev", "revi", "review", "reviews"},
        {"@", "@a", "@ann", "@ann about"},    {"é", "éc", "école", "école r"},
        {"re", "", "rev", "   ", "revi"},     {"1", "1.", "first", "- first"},
    };
    // How many tasks' texts an idle slice works out before each keystroke.
    const struct {
        const char *name;
        std::size_t slice;
    } preparations[] = {{"unprepared", 0}, {"slices of two", 2}, {"prepared", std::size(rows)}};
    for (const auto &preparation : preparations) {
        std::vector<std::shared_ptr<const Task>> tasks = initial;
        // What the rule for one task says of each, worked out apart from any list.
        const auto fresh = [&](const QString &query) {
            std::vector<bool> matched;
            for (const auto &task : tasks)
                matched.push_back(taskFindMatch(*task, query).has_value());
            return matched;
        };
        FindTextCache texts;
        const auto keystroke = [&](const QString &query) {
            if (preparation.slice > 0)
                texts.prepareTaskList(0, tasks, preparation.slice);
            return texts.taskListMatches(0, tasks, query);
        };
        for (const QStringList &sequence : sequences) {
            texts = FindTextCache();
            for (const QString &query : sequence) {
                EXPECT_EQ(keystroke(query), fresh(query)) << preparation.name << ": \"" << query.toStdString()
                                                          << "\" in " << sequence.join(u',').toStdString();
            }
        }
        // A list that changes between two keystrokes: an edit of a title, then of a description, a
        // task dropped and the order turned.
        texts = FindTextCache();
        keystroke(QStringLiteral("re"));
        Task edited = *tasks[7];
        edited.title = QStringLiteral("Review the plan");
        tasks[7] = std::make_shared<const Task>(std::move(edited));
        EXPECT_EQ(keystroke(QStringLiteral("rev")), fresh(QStringLiteral("rev"))) << preparation.name;
        edited = *tasks[2];
        edited.description = QStringLiteral("Revise the *quote*");
        tasks[2] = std::make_shared<const Task>(std::move(edited));
        EXPECT_EQ(keystroke(QStringLiteral("rev")), fresh(QStringLiteral("rev"))) << preparation.name;
        tasks.erase(tasks.begin() + 3);
        EXPECT_EQ(keystroke(QStringLiteral("revi")), fresh(QStringLiteral("revi"))) << preparation.name;
        std::ranges::reverse(tasks);
        EXPECT_EQ(keystroke(QStringLiteral("review")), fresh(QStringLiteral("review"))) << preparation.name;
    }
}

// Idle slices over a list: each works out at most its share of the tasks whose texts are not
// known, and after the list changes only the changed tasks wait, wherever the others moved.
TEST(FindInListTest, IdleSlicesWorkOutOnlyTheTextsNotYetKnown)
{
    std::vector<std::shared_ptr<const Task>> tasks;
    for (int i = 0; i < 5; ++i) {
        Task task;
        task.id = QStringLiteral("t%1").arg(i);
        task.title = QStringLiteral("Task [@Ann](person:p1) %1").arg(i);
        if (i % 2)
            task.description = QStringLiteral("Notes %1").arg(i);
        tasks.push_back(std::make_shared<const Task>(std::move(task)));
    }
    FindTextCache texts;
    EXPECT_FALSE(texts.prepareTaskList(0, tasks, 2));
    EXPECT_FALSE(texts.prepareTaskList(0, tasks, 2));
    EXPECT_TRUE(texts.prepareTaskList(0, tasks, 2));
    EXPECT_TRUE(texts.prepareTaskList(0, tasks, 0)) << "nothing left to work out";
    Task edited = *tasks[1];
    edited.description = QStringLiteral("Other notes");
    tasks[1] = std::make_shared<const Task>(std::move(edited));
    std::ranges::reverse(tasks);
    EXPECT_FALSE(texts.prepareTaskList(0, tasks, 0)) << "the edited task waits";
    EXPECT_TRUE(texts.prepareTaskList(0, tasks, 1)) << "only the edited task is worked out again";
}

// The scope's find state: open keeps the query, a recount that changes nothing publishes nothing, and
// the state goes with the last page watching it.
TEST(FindInListTest, ScopeStateLivesWhileAPageWatchesIt)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    const auto scope = inScreenFindProvider(QStringLiteral("area_a1"));
    {
        int published = 0;
        auto watch = container.listen(scope, [&](const auto &, const auto &) { ++published; });
        auto &find = container.notifier(scope);
        find.open();
        find.setQuery(QStringLiteral("milk"));
        find.setCount(3);
        find.next();
        find.next();
        find.open();
        EXPECT_EQ(container.read(scope), (InScreenFindState{true, QStringLiteral("milk"), 2, 3}));
        const int before = published;
        find.setCount(3);
        EXPECT_EQ(published, before) << "the same count and index change nothing";
        find.setCount(1);
        EXPECT_EQ(container.read(scope), (InScreenFindState{true, QStringLiteral("milk"), 0, 1}));
        find.reset();
        EXPECT_EQ(container.read(scope), InScreenFindState{});
        find.open();
    }
    scheduler.runMicrotasks();
    EXPECT_FALSE(container.exists(scope));
    EXPECT_FALSE(container.read(scope).isOpen) << "a page opened again starts closed";
}

} // namespace
} // namespace quellory
