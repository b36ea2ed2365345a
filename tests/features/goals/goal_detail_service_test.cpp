// The goal page's edits over the stand-in service (real HTTP): in-place title and description, the
// choice menus, the cover image, archive and delete with their Undo, and logging progress.

#include "features/goals/public/goal_mutations.h"
#include "tests/features/goals/goal_page_fixture.h"

namespace quellory::testing {
namespace {

class GoalDetailServiceTest : public GoalPageTest {
protected:
    // Opens a page that is ready for edits: the goals list is watched first, the page opened next,
    // and the goal's detail waited for, since an edit made earlier could find no goal to change.
    std::unique_ptr<GoalDetailModel> readyPage(const char *id)
    {
        // A second call in the same test subscribes anew before the old subscription is dropped,
        // so the list does not lose its watcher in between.
        m_watch.emplace(container().listen(goalsProvider, [](const auto &, const auto &) {}));
        auto page = openPage(QString::fromLatin1(id));
        // The mutations change only goals the list holds.
        EXPECT_TRUE(settle([&] { return container().read(goalDetailProvider(QString::fromLatin1(id))).has_value(); }));
        EXPECT_EQ(page->state(), QStringLiteral("ready"));
        return page;
    }
    // Waits for an exact entry of method, path and body. A write without a body still ends in the
    // space that separates the two, so the expected text needs it as well.
    bool sent(const QString &write)
    {
        return settle([&] { return writesSent().contains(write); });
    }
    // Presses Undo on the toast now showing and runs it to its end. The check comes first because
    // reading the action as an undo would throw for a toast with another action or none.
    void undo()
    {
        const std::optional<Toast> current = toast();
        ASSERT_TRUE(current && current->hasUndo());
        runToEnd(container().notifier(toastControllerProvider).runUndo(std::get<ToastUndoAction>(current->action).undo));
    }

    std::optional<ProviderSubscription<AsyncValue<GoalsNotifier::List>>> m_watch;
};

TEST_F(GoalDetailServiceTest, TitleAndDescriptionSaveOnlyRealChanges)
{
    addGoal("g1", "Run", {{"description", "Every day"}});
    const auto page = readyPage("g1");
    EXPECT_EQ(page->descriptionText(), QStringLiteral("Every day"));

    // Blank titles are refused, and " Run " equals the stored title once trimmed, so none of the
    // three is a change.
    for (const char *nothing : {"", "   ", " Run "}) {
        page->setTitleText(QString::fromLatin1(nothing));
        page->saveTitle();
    }
    page->setTitleText(QStringLiteral("  Run far "));
    page->saveTitle();
    ASSERT_TRUE(sent(QStringLiteral("PUT /goals/g1 {\"title\":\"Run far\",\"expected_version\":1}")))
        << writesSent().join(u'\n').toStdString();
    // The count is taken once a real write has arrived; a request sent by one of the earlier
    // attempts would make it larger than one.
    EXPECT_EQ(writesSent().size(), 1) << "blank and unchanged titles send nothing";

    // A blank description counts as a change, unlike a blank title: it clears the text and is sent
    // as null, not as an empty string.
    page->setDescriptionText(QStringLiteral("  "));
    page->saveDescription();
    ASSERT_TRUE(settle([&] { return writesSent().size() == 2; }));
    EXPECT_TRUE(writesSent().last().contains(QStringLiteral("\"description\":null"))) << writesSent().last().toStdString();
    EXPECT_FALSE(writesSent().last().contains(QStringLiteral("\"description\":\"")));
}

// The goal starts out numeric and completed, so the first two calls pick what is already set.
// Choosing active on a completed goal goes to the uncomplete route instead of sending a status.
TEST_F(GoalDetailServiceTest, ChoicesThatChangeNothingSendNothing)
{
    addGoal("g1", "Run", {{"completed_at", "2024-03-01T10:00:00.000Z"}, {"status", "completed"}, {"goal_type", "numeric"}});
    const auto page = readyPage("g1");
    page->changeType(QStringLiteral("numeric"));
    page->changeStatus(QStringLiteral("completed"));
    page->changeStatus(QStringLiteral("active"));
    ASSERT_TRUE(sent(QStringLiteral("POST /goals/g1/uncomplete "))) << writesSent().join(u'\n').toStdString();
    EXPECT_EQ(writesSent().size(), 1) << "active on a completed goal uncompletes, nothing else is sent";
    // The menu's answer is set beforehand, so opening the menu also makes the choice. On hold has
    // no route of its own here and travels as a status in the body.
    m_answers->menuChoice = QStringLiteral("on_hold");
    page->openStatusMenu(0, 0, 10, 10);
    EXPECT_TRUE(settle([&] { return writesSent().size() == 2; }));
    EXPECT_TRUE(writesSent().last().contains(QStringLiteral("\"status\":\"on_hold\""))) << writesSent().last().toStdString();
}

TEST_F(GoalDetailServiceTest, CoverImageIsSetAndRemovedThroughItsDialog)
{
    addGoal("g1", "Run");
    const auto page = readyPage("g1");
    // The scripted dialog answer has three states, tried in turn: an address sets the image, empty
    // text removes it, and no value means Cancel.
    m_answers->cover = QStringLiteral("https://example.com/cover.jpg");
    page->runMenuEntry(QStringLiteral("cover_image"));
    ASSERT_TRUE(settle([&] {
        return page->goalValues().value(QStringLiteral("coverUrl")).toString() == QStringLiteral("https://example.com/cover.jpg");
    }));
    m_answers->cover = QString();
    page->changeCover();
    ASSERT_TRUE(settle([&] { return page->goalValues().value(QStringLiteral("coverUrl")).toString().isEmpty(); }));
    // The page can show the change before the request is recorded, so the second write is waited
    // for separately.
    ASSERT_TRUE(settle([&] { return writesSent().size() == 2; }));
    EXPECT_TRUE(writesSent().last().contains(QStringLiteral("\"cover_image_url\":null"))) << writesSent().last().toStdString();
    m_answers->cover.reset();
    const auto before = writesSent().size();
    page->changeCover();
    // Success here means the wait runs out, so it gets a short limit of its own; the full 200 ms
    // are spent on each passing run.
    EXPECT_FALSE(settle([&] { return writesSent().size() > before; }, std::chrono::milliseconds(200))) << "Cancel sends nothing";
}

TEST_F(GoalDetailServiceTest, ArchiveLeavesThePageAndUndoRestores)
{
    addGoal("g1", "Run");
    const auto page = readyPage("g1");
    page->runMenuEntry(QStringLiteral("archive"));
    // `backs` counts how often a page asked to leave, and it adds up over the whole test.
    ASSERT_TRUE(settle([&] { return m_answers->backs == 1; }));
    EXPECT_EQ(toastMessage(), QStringLiteral("Archived \"Run\""));
    EXPECT_EQ(toast()->duration, std::chrono::seconds(6));
    undo();
    ASSERT_TRUE(sent(QStringLiteral("POST /goals/g1/unarchive ")));
    // Undo restores the goal for the page object that is still held, so the next toggle archives
    // again.
    EXPECT_FALSE(page->goalValues().value(QStringLiteral("archived")).toBool());

    // Restoring from the page keeps the page.
    page->toggleArchive();
    ASSERT_TRUE(settle([&] { return m_answers->backs == 2; }));
    page->toggleArchive();
    // The toast marks the end of the restore. Only after it does an unchanged count of 2 show that
    // the page stayed open.
    ASSERT_TRUE(settle([&] { return toastMessage() == QStringLiteral("Restored \"Run\""); }));
    EXPECT_EQ(m_answers->backs, 2);
}

// Whether the question appears depends on what hangs on the goal. "alone" has neither tasks nor
// milestones and goes at once with an Undo; "parent" has one child goal, so it asks first.
TEST_F(GoalDetailServiceTest, DeleteAsksUnlessNothingGoesWithTheGoal)
{
    addGoal("alone", "Alone");
    addGoal("parent", "Parent");
    addGoal("child", "Child", {{"parent_goal_id", "parent"}});
    const auto alone = readyPage("alone");
    // The task count must have loaded before the delete: zero tasks and tasks not yet known are
    // different, and only the first allows skipping the question.
    ASSERT_TRUE(settle([&] { return alone->tasksState() == QStringLiteral("empty"); }));
    alone->deleteGoal();
    ASSERT_TRUE(settle([&] { return alone->state() == QStringLiteral("missing") || m_answers->backs == 1; }));
    ASSERT_TRUE(settle([&] { return m_answers->backs == 1; }));
    EXPECT_TRUE(m_answers->confirmations.isEmpty()) << "both counts loaded and zero: no question";
    EXPECT_EQ(toastMessage(), QStringLiteral("Goal \"Alone\" deleted"));
    undo();
    ASSERT_TRUE(settle([&] { return alone->state() == QStringLiteral("ready"); })) << alone->state().toStdString();
    // Undo creates the goal again under its old id, which lets the page opened for that id become
    // ready once more.
    EXPECT_TRUE(writesSent().last().startsWith(QStringLiteral("POST /goals "))) << writesSent().last().toStdString();
    EXPECT_TRUE(writesSent().last().contains(QStringLiteral("\"id\":\"alone\"")));

    const auto parent = readyPage("parent");
    ASSERT_TRUE(settle([&] { return parent->tasksState() == QStringLiteral("empty"); }));
    // The first attempt is declined and the second accepted, so the same page is asked twice; the
    // first question is the one whose text is checked.
    m_answers->confirm = false;
    parent->deleteGoal();
    ASSERT_TRUE(settle([&] { return m_answers->confirmations.size() == 1; }));
    EXPECT_TRUE(m_answers->confirmations.front().contains(QStringLiteral("its 1 milestone becomes a top-level goal")));
    m_answers->confirm = true;
    parent->deleteGoal();
    ASSERT_TRUE(sent(QStringLiteral("DELETE /goals/parent ")));
    // Two in total: one from deleting "alone" and one from this delete.
    ASSERT_TRUE(settle([&] { return m_answers->backs == 2; }));
    EXPECT_NE(toastMessage(), QStringLiteral("Goal \"Parent\" deleted")) << "a confirmed delete has no Undo";
}

// The percentage is the current value over the target: 2 of 10 gives 20%, and after logging 4 it
// gives 40%.
TEST_F(GoalDetailServiceTest, LoggedProgressShowsInThePanelAndTheLog)
{
    addGoal("g1", "Books", {{"goal_type", "numeric"}, {"target_value", 10}, {"current_value", 2}, {"unit", "books"}});
    const auto page = readyPage("g1");
    ASSERT_TRUE(settle([&] { return page->logState() == QStringLiteral("empty"); })) << page->logState().toStdString();
    EXPECT_EQ(page->panel().value(QStringLiteral("suffix")).toString(), QStringLiteral("/ 10 books"));
    EXPECT_EQ(page->panel().value(QStringLiteral("percentText")).toString(), QStringLiteral("20% complete"));

    // The logged number is the new total, not an amount to add; adding 4 to 2 would show 60%.
    m_answers->value = GoalValueAnswer{4, QStringLiteral("good week")};
    page->logProgress();
    ASSERT_TRUE(settle([&] { return page->logRows().size() == 1; }));
    ASSERT_EQ(m_answers->dialogs.size(), 1);
    // The dialog opens with the current value filled in.
    EXPECT_EQ(m_answers->dialogs.front().first.initialText, QStringLiteral("2"));
    EXPECT_EQ(toastMessage(), QStringLiteral("Progress updated"));
    const QVariantMap row = page->logRows().front().toMap();
    EXPECT_EQ(row.value(QStringLiteral("value")).toString(), QStringLiteral("4 books"));
    EXPECT_EQ(row.value(QStringLiteral("note")).toString(), QStringLiteral("good week"));
    EXPECT_EQ(row.value(QStringLiteral("day")).toString(), QStringLiteral("Today"));
    EXPECT_TRUE(page->chartPoints().isEmpty()) << "one entry has no chart";
    EXPECT_EQ(page->panel().value(QStringLiteral("percentText")).toString(), QStringLiteral("40% complete"));

    m_answers->value = GoalValueAnswer{5, std::nullopt};
    page->logProgress();
    ASSERT_TRUE(settle([&] { return page->logRows().size() == 2; }));
    // The log lists the newest entry first, so the 5 now stands before the 4.
    EXPECT_EQ(page->logRows().front().toMap().value(QStringLiteral("value")).toString(), QStringLiteral("5 books"));
    ASSERT_EQ(page->chartPoints().size(), 2);
    // The chart runs the other way, oldest first: its first point is 4 / 10 = 0.4.
    EXPECT_DOUBLE_EQ(page->chartPoints().at(0).toDouble(), 0.4) << "scaled to the target of 10";
    // The value is sent as a decimal number even when whole, and an absent note as null instead of
    // being left out.
    EXPECT_TRUE(writesSent().contains(QStringLiteral("POST /goals/g1/progress {\"value\":5.0,\"note\":null}")));
}

TEST_F(GoalDetailServiceTest, LinkedTasksShowTheirShareAndCountForTheDeleteQuestion)
{
    addGoal("g1", "Ship");
    // Stores two tasks linked to the goal, t1 with a completion time and t2 with null, which is
    // what makes one done and the other open.
    for (const auto &[id, done] : {std::pair{"t1", true}, std::pair{"t2", false}}) {
        add("tasks", {{"id", id}, {"user_id", m_userId.toStdString()}, {"title", id}, {"goal_id", "g1"},
                      {"priority", "none"}, {"has_due_time", false}, {"sort_order", 0},
                      {"completed_at", done ? Json("2024-03-01T10:00:00.000Z") : Json()}});
    }
    const auto page = readyPage("g1");
    ASSERT_TRUE(settle([&] { return page->tasksState() == QStringLiteral("tasks"); })) << page->tasksState().toStdString();
    // One finished task out of two gives "1 of 2" and a fraction of 0.5; the rows list both.
    EXPECT_EQ(page->tasks().value(QStringLiteral("summary")).toString(), QStringLiteral("1 of 2"));
    EXPECT_DOUBLE_EQ(page->tasks().value(QStringLiteral("fraction")).toDouble(), 0.5);
    EXPECT_EQ(page->tasks().value(QStringLiteral("rows")).toList().size(), 2);

    m_answers->confirm = false;
    page->deleteGoal();
    ASSERT_TRUE(settle([&] { return m_answers->confirmations.size() == 1; }));
    // The question counts all linked tasks, the finished one too, so it says 2 where the open ones
    // alone would be 1.
    EXPECT_TRUE(m_answers->confirmations.front().startsWith(QStringLiteral("Nothing else is deleted: its 2 linked tasks are unlinked.")))
        << m_answers->confirmations.front().toStdString();
    EXPECT_TRUE(writesSent().isEmpty()) << "cancelled";
}

} // namespace
} // namespace quellory::testing
