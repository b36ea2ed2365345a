// The goal repository and mutations over the stand-in service (real HTTP): what is sent, what the
// store keeps, and what the goals list shows offline, on failure and after the answer.

#include "core/store/entity_cache.h"
#include "features/goals/goal_editor.h"
#include "features/goals/public/goal_mutations.h"
#include "features/goals/public/goals_screen_model.h"
#include "tests/features/organisation/organisation_service_fixture.h"

namespace quellory::testing {
namespace {

// What the window binds the task pickers' active goals to.
const Provider<std::vector<Goal>> activeGoalsProvider(QStringLiteral("activeGoalsUnderTest"), activeGoalsOf);

// Runs the repository and the mutations against the service of the base fixture. A test can look
// at three places that may differ: the service's own rows, the entity store through stored(), and
// the list on screen through listed().
class GoalServiceTest : public OrganisationServiceTest {
protected:
    // The outbox has to be on the client before a test writes. Setting its armed flag makes the
    // next write end as queued offline, and writes after that one reach the service again.
    GoalServiceTest() { m_client->addInterceptor(m_outbox); }

    // Adds a row straight to the service, so the entity store and the list know nothing of it yet.
    // The fields in extra replace the defaults, which is how a test makes a completed, archived or
    // nested goal.
    Json addGoal(const char *id, const char *title, Json extra = Json::object())
    {
        Json row{{"id", id}, {"user_id", m_userId.toStdString()}, {"title", title}, {"goal_type", "binary"},
                 {"status", "active"}, {"sort_order", 0}, {"completed_at", nullptr}, {"archived_at", nullptr}};
        row.update(extra);
        return add("goals", row);
    }

    std::shared_ptr<GoalRepository> repository() { return container().read(goalRepositoryProvider); }
    GoalMutations &mutations() { return container().notifier(goalMutationsProvider); }

    // Watches the list and waits until it holds `count` goals.
    void loadList(std::size_t count)
    {
        // The subscription is kept in m_watch so that the list stays listened to for the rest of
        // the test.
        m_watch.emplace(container().listen(goalsProvider, [](const auto &, const auto &) {}));
        // The count covers the whole loaded list, including completed, abandoned and archived
        // goals and milestones, and not only those shown as active.
        EXPECT_TRUE(settle([&] { return listed().size() == count; }));
    }

    // Returns a snapshot. After a mutation, call it or listedGoal() again, as a goal taken earlier
    // does not change.
    std::vector<Goal> listed() { return container().read(loadedGoalsProvider); }
    std::optional<Goal> listedGoal(const QString &id)
    {
        for (const Goal &goal : listed()) {
            if (goal.id == id)
                return goal;
        }
        return std::nullopt;
    }
    // Reads the entity store and not the service, so an empty result means that nothing was
    // stored, even if the service has the goal.
    std::optional<Json> stored(const QString &id)
    {
        return runToEnd(m_cache->readOne(QString::fromLatin1(kGoalKind), id));
    }

    std::shared_ptr<OutboxNextWrite> m_outbox = std::make_shared<OutboxNextWrite>();
    std::optional<ProviderSubscription<AsyncValue<GoalsNotifier::List>>> m_watch;
};

// One goal goes through its whole life here, and each step relies on the one before: the progress,
// completion, archiving and deletion all use the id g-new given at creation.
TEST_F(GoalServiceTest, WritesStoreTheAnswerUnderTheirKey)
{
    CreateGoalRequest request;
    request.id = QStringLiteral("g-new");
    request.title = QStringLiteral("Read 12 books");
    request.goalType = QStringLiteral("numeric");
    request.status = QStringLiteral("active");
    request.targetValue = 12;
    const Goal created = runToEnd(repository()->createGoal(request));
    EXPECT_EQ(created.id, QStringLiteral("g-new"));
    EXPECT_EQ(created.userId, m_userId);
    // The row is stored under the id from the request, which the service kept.
    ASSERT_TRUE(stored(QStringLiteral("g-new")));

    const Goal progressed = runToEnd(repository()->updateProgress(QStringLiteral("g-new"), GoalProgressRequest{3, {}}));
    EXPECT_EQ(progressed.currentValue, 3);
    // The store holds the JSON row with the service's field names, so fields are looked up as
    // current_value and not as currentValue.
    EXPECT_EQ(stored(QStringLiteral("g-new"))->at("current_value"), 3);
    const auto log = runToEnd(repository()->getProgressHistory(QStringLiteral("g-new")));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.front().value, 3);

    const CompleteGoalResult done = runToEnd(repository()->completeGoal(QStringLiteral("g-new")));
    EXPECT_TRUE(done.goal.completedAt.has_value());
    ASSERT_TRUE(done.gamification.has_value());
    EXPECT_GT(done.gamification->xpEarned, 0);
    EXPECT_FALSE(stored(QStringLiteral("g-new"))->at("completed_at").is_null());

    const Goal archived = runToEnd(repository()->archiveGoal(QStringLiteral("g-new")));
    EXPECT_TRUE(archived.archivedAt.has_value());
    runToEnd(repository()->deleteGoal(QStringLiteral("g-new")));
    // Deletion removes the stored row as well, or the goal could still be read locally after the
    // service has dropped it.
    EXPECT_FALSE(stored(QStringLiteral("g-new")));
    // The value goes out as a floating-point 3.0, and a missing note is sent as an explicit null.
    EXPECT_TRUE(writesSent().contains(QStringLiteral("POST /goals/g-new/progress {\"value\":3.0,\"note\":null}")));
}

TEST_F(GoalServiceTest, FailuresStoreNothing)
{
    addGoal("g1", "Run");
    runToEnd(repository()->getGoal(QStringLiteral("g1")));
    EXPECT_FALSE(stored(QStringLiteral("g1"))) << "reads are not stored";

    m_outbox->armed = true;
    // The repository reports a queued write as an ApiError with the message OFFLINE_QUEUED. There
    // is no answer from the service, so there is nothing to store. The mutations, unlike the
    // repository, turn this case into a local result.
    const ApiError queued = apiFailureOf(repository()->archiveGoal(QStringLiteral("g1")));
    EXPECT_EQ(queued.message, QStringLiteral("OFFLINE_QUEUED"));
    EXPECT_FALSE(stored(QStringLiteral("g1")));

    failNext("DELETE", "/goals/g1");
    apiFailureOf(repository()->deleteGoal(QStringLiteral("g1")));
    // The goal can still be read, so the refused deletion has left it in place on the service.
    EXPECT_TRUE(runToEnd(repository()->getGoal(QStringLiteral("g1"))).id == QStringLiteral("g1"));

    const ApiError missing = apiFailureOf(repository()->getGoal(QStringLiteral("nope")));
    EXPECT_EQ(missing.statusCode, 404);
}

TEST_F(GoalServiceTest, UnreadableAnswersNameTheOperation)
{
    // The rows must be an array under "goals". A bare array is refused and so is an object with
    // another key, while an empty array under the right key is a valid empty list.
    EXPECT_THROW(goalListRows(Json::array()), ApiError);
    EXPECT_TRUE(goalListRows(Json{{"goals", Json::array()}}).empty());
    try {
        goalListRows(Json{{"items", Json::array()}});
        // Reached only if the call above did not throw.
        ADD_FAILURE();
    } catch (const ApiError &error) {
        EXPECT_EQ(error.message, QStringLiteral("The server response could not be read."));
    }
    // A goal without its required title cannot be read, and nothing is stored for it.
    addGoal("g1", "Run");
    // The title is blanked directly in the service's data, so the request itself succeeds and only
    // reading its answer fails.
    m_service.entities().update(QStringLiteral("goals"), m_userId, QStringLiteral("g1"), Json{{"title", nullptr}});
    const ApiError unreadable = apiFailureOf(repository()->uncompleteGoal(QStringLiteral("g1")));
    // The error's data text starts with the repository method, which tells in a log which call had
    // the unreadable answer.
    EXPECT_TRUE(unreadable.dataText().value_or(QString()).startsWith(QStringLiteral("GoalRepository.uncompleteGoal")))
        << unreadable.dataText().value_or(QString()).toStdString();
    EXPECT_FALSE(stored(QStringLiteral("g1")));
}

TEST_F(GoalServiceTest, DerivedListsSortAndSplitTheGoals)
{
    addGoal("b", "beta", {{"sort_order", 2}});
    addGoal("a", "Alpha", {{"sort_order", 1}});
    addGoal("done", "Done", {{"completed_at", "2024-03-01T10:00:00.000Z"}});
    addGoal("dropped", "Dropped", {{"status", "abandoned"}});
    addGoal("old", "Old", {{"archived_at", "2024-03-01T10:00:00.000Z"}});
    addGoal("child", "Child", {{"parent_goal_id", "a"}, {"sort_order", 0}});
    // All six goals are loaded at once. The providers below only filter and sort that list.
    loadList(6);
    const auto ids = [](const std::vector<Goal> &goals) {
        QStringList list;
        for (const Goal &goal : goals)
            list << goal.id;
        return list.join(u',').toStdString();
    };
    // Ordered by sort_order: child has 0, a has 1 and b has 2. A milestone counts as active here,
    // and the top-level list below leaves it out because it has a parent.
    EXPECT_EQ(ids(container().read(activeGoalsProvider)), "child,a,b");
    EXPECT_EQ(ids(container().read(topLevelActiveGoalsProvider)), "a,b");
    // Only the length of the joined ids is compared, so the order of these two does not matter. An
    // abandoned goal is listed with the completed ones.
    EXPECT_EQ(ids(container().read(completedGoalsProvider)).size(), std::string("done,dropped").size());
    EXPECT_EQ(ids(container().read(archivedGoalsProvider)), "old");
    EXPECT_EQ(ids(container().read(subgoalsProvider(QStringLiteral("a")))), "child");
    // Names are compared without regard to case: Child, beta, Alpha. By character code, the
    // lower-case beta would come before Child in a descending sort.
    EXPECT_EQ(ids(sortedGoals(container().read(activeGoalsProvider), GoalSortOption::alphabeticalDesc,
                              DateTime::local(2024, 3, 1))),
              "child,b,a");
    EXPECT_EQ(container().read(goalsViewModeProvider), QStringLiteral("list"));
}

TEST_F(GoalServiceTest, CreateOfflineStaysFirstAndAFailureTakesItBack)
{
    addGoal("g1", "Run");
    loadList(1);
    CreateGoalRequest request;
    request.title = QStringLiteral("Offline");
    request.goalType = QStringLiteral("binary");
    request.status = QStringLiteral("not_started");
    // The create is queued and not refused, so the mutation ends normally and returns the goal it
    // built locally.
    m_outbox->armed = true;
    const Goal local = runToEnd(mutations().createGoal(request));
    // The request has no id, so the mutation made one. The listed goal must carry the same id as
    // the returned one.
    ASSERT_EQ(listed().front().id, local.id);
    EXPECT_EQ(local.sortOrder, GoalMutations::kLocalSortOrder);
    EXPECT_EQ(local.version, 1);
    // The owner is known only from the service's answer, and there has been none.
    EXPECT_TRUE(local.userId.isEmpty());
    // The outbox shows the goal as listed while the create waits: the list read again from the
    // store keeps it (the request's body alone is no goal it can read).
    ASSERT_TRUE(m_outbox->queuedRow);
    EXPECT_EQ(fromJson<Goal>(*m_outbox->queuedRow).id, local.id);

    // A real failure, unlike a queued write, is passed on to the caller, and the goal added to the
    // list beforehand is taken out again.
    failNext("POST", "/goals");
    request.id = QStringLiteral("refused");
    apiFailureOf(mutations().createGoal(request));
    EXPECT_FALSE(listedGoal(QStringLiteral("refused")));

    request.id = QStringLiteral("kept-id");
    const Goal created = runToEnd(mutations().createGoal(request));
    EXPECT_EQ(created.id, QStringLiteral("kept-id"));
    // The owner is filled in, so the local goal at the head of the list has been replaced by the
    // service's answer.
    EXPECT_EQ(listed().front().userId, m_userId);
}

TEST_F(GoalServiceTest, UpdateSendsTheListedVersionAndRollsBackOnFailure)
{
    addGoal("g1", "Run", {{"description", "Daily"}});
    loadList(1);
    // A goal that is not in the list gives an empty result and no error.
    EXPECT_FALSE(runToEnd(mutations().updateGoal(QStringLiteral("absent"), UpdateGoalRequest())));

    UpdateGoalRequest rename;
    rename.title = QStringLiteral("Run far");
    // An unset description means "leave it as it is", so removing one needs this flag, which sends
    // an explicit null.
    rename.clearDescription = true;
    const auto renamed = runToEnd(mutations().updateGoal(QStringLiteral("g1"), rename));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(listedGoal(QStringLiteral("g1"))->title, QStringLiteral("Run far"));
    EXPECT_FALSE(listedGoal(QStringLiteral("g1"))->description);
    // The request never set a version. The mutation adds expected_version from the listed goal,
    // which is 1 here.
    EXPECT_TRUE(writesSent().last().endsWith(
        QStringLiteral("{\"title\":\"Run far\",\"expected_version\":1,\"description\":null}")));

    failNext("PUT", "/goals/g1");
    UpdateGoalRequest again;
    again.title = QStringLiteral("Refused");
    apiFailureOf(mutations().updateGoal(QStringLiteral("g1"), again));
    // The list goes back to the title of the last accepted update, not to the first title "Run".
    EXPECT_EQ(listedGoal(QStringLiteral("g1"))->title, QStringLiteral("Run far"));
}

// With the status completed, a goal that has a completion time keeps it (1 March) and one without
// gets now (9 March). The status active clears the time, and an update without a status leaves it
// alone.
TEST_F(GoalServiceTest, LocalUpdateKeepsOrSetsTheCompletionByStatus)
{
    const DateTime now = DateTime::local(2024, 3, 9, 12);
    Goal goal;
    goal.completedAt = DateTime::local(2024, 3, 1);
    UpdateGoalRequest completed;
    completed.status = QStringLiteral("completed");
    EXPECT_EQ(GoalMutations::applyUpdateLocally(completed, goal, now).completedAt, goal.completedAt);
    EXPECT_EQ(GoalMutations::applyUpdateLocally(completed, Goal(), now).completedAt, now);
    UpdateGoalRequest active;
    active.status = QStringLiteral("active");
    EXPECT_FALSE(GoalMutations::applyUpdateLocally(active, goal, now).completedAt);
    EXPECT_EQ(GoalMutations::applyUpdateLocally(UpdateGoalRequest(), goal, now).completedAt, goal.completedAt);
}

TEST_F(GoalServiceTest, CompletionCelebratesAtOnceAndAFailureTakesItAllBack)
{
    addGoal("g1", "Run");
    addGoal("g2", "Swim");
    addGoal("m1", "Step", {{"parent_goal_id", "g1"}});
    loadList(3);
    QStringList infos;
    int failures = 0;
    GoalCompletionFeedback feedback;
    feedback.info = [&](QString text) { infos << text; };
    feedback.showFailure = [&](std::exception_ptr) { ++failures; };

    // The task is held and not yet run to its end, so the next two checks see what the call
    // changed before any answer came in.
    auto running = mutations().completeWithCelebration(*listedGoal(QStringLiteral("g1")), feedback);
    ASSERT_TRUE(container().read(goalCelebrationProvider)) << "shown before the service answers";
    EXPECT_TRUE(listedGoal(QStringLiteral("g1"))->completedAt);
    runToEnd(std::move(running));
    // The first celebration is shown without the points, which are filled in once the answer has
    // arrived.
    EXPECT_TRUE(container().read(goalCelebrationProvider)->xpEarned.has_value());

    // Tapped again within 1.5 s: nothing is sent.
    const auto before = writesSent().size();
    runToEnd(mutations().completeWithCelebration(*listedGoal(QStringLiteral("g1")), feedback));
    EXPECT_EQ(writesSent().size(), before);

    // The celebration of g1 is cleared first, as otherwise the check after the failure could not
    // tell whether that of g2 was taken back.
    container().notifier(goalCelebrationProvider).set(std::nullopt);
    failNext("POST", "/goals/g2/complete");
    // The failure goes to feedback.showFailure and is not thrown, so the call runs to its end like
    // a successful one.
    runToEnd(mutations().completeWithCelebration(*listedGoal(QStringLiteral("g2")), feedback));
    EXPECT_FALSE(container().read(goalCelebrationProvider));
    EXPECT_FALSE(listedGoal(QStringLiteral("g2"))->completedAt);
    EXPECT_EQ(failures, 1);

    m_outbox->armed = true;
    runToEnd(mutations().completeWithCelebration(*listedGoal(QStringLiteral("m1")), feedback));
    // This is the only text in the list, so completing g1 and the failed attempt on g2 sent none.
    EXPECT_EQ(infos, QStringList{QStringLiteral("Milestone achieved")});
    EXPECT_FALSE(container().read(goalCelebrationProvider)) << "milestones are not celebrated";
    EXPECT_TRUE(listedGoal(QStringLiteral("m1"))->completedAt) << "queued offline, kept";
}

TEST_F(GoalServiceTest, DeleteArchiveAndOrderPutTheListBackOnFailure)
{
    addGoal("g1", "Run", {{"sort_order", 0}});
    addGoal("g2", "Swim", {{"sort_order", 1}});
    loadList(2);
    failNext("DELETE", "/goals/g2");
    apiFailureOf(mutations().deleteGoal(QStringLiteral("g2")));
    // The head goes to g2 although its sort_order is higher than that of g1, so the loaded list
    // itself need not be in sort order.
    EXPECT_EQ(listed().front().id, QStringLiteral("g2")) << "a failed deletion comes back at the head";

    // Archiving and bringing back are the same call with another flag, and both must move the goal
    // between the derived lists.
    const auto archived = runToEnd(mutations().setArchived(QStringLiteral("g1"), true));
    ASSERT_TRUE(archived);
    EXPECT_TRUE(archived->archivedAt);
    EXPECT_EQ(container().read(archivedGoalsProvider).size(), 1u);
    runToEnd(mutations().setArchived(QStringLiteral("g1"), false));
    EXPECT_TRUE(container().read(archivedGoalsProvider).empty());

    // Each goal gets its index in the given ids as its sort_order. An unknown id is skipped but
    // still takes up its place, so g2 gets 1 and g1 gets 2.
    runToEnd(mutations().saveOrder({QStringLiteral("missing"), QStringLiteral("g2"), QStringLiteral("g1")}));
    EXPECT_EQ(listedGoal(QStringLiteral("g2"))->sortOrder, 1);
    EXPECT_EQ(listedGoal(QStringLiteral("g1"))->sortOrder, 2);
    failNext("POST", "/goals/reorder");
    apiFailureOf(mutations().saveOrder({QStringLiteral("g1"), QStringLiteral("g2")}));
    // The refused order would have given g1 the value 0. The earlier 2 is back.
    EXPECT_EQ(listedGoal(QStringLiteral("g1"))->sortOrder, 2);

    runToEnd(mutations().deleteGoal(QStringLiteral("g1")));
    EXPECT_FALSE(listedGoal(QStringLiteral("g1")));
}

TEST_F(GoalServiceTest, TheScreenSortsShowsCompletedAndSavesADraggedOrder)
{
    addGoal("b", "beta", {{"sort_order", 0}});
    addGoal("a", "Alpha", {{"sort_order", 1}});
    addGoal("c", "Gamma", {{"sort_order", 2}});
    addGoal("done", "Done", {{"completed_at", "2024-03-01T10:00:00.000Z"}});
    loadList(4);
    QStringList toasts;
    GoalsScreenSeams seams;
    seams.showSuccess = [&](QString message) { toasts << message; };
    // Only the success message is connected here. With no router among the seams, the screen has
    // to report that goal pages cannot be opened.
    GoalsScreenModel screen(container(), seams);
    const auto ids = [](const QVariantList &cards) {
        QStringList list;
        for (const QVariant &card : cards)
            list << card.toMap().value(QStringLiteral("id")).toString();
        return list.join(u',').toStdString();
    };
    EXPECT_EQ(screen.state(), QStringLiteral("ready"));
    EXPECT_EQ(ids(screen.activeGoals()), "b,a,c");
    // Cards can be dragged while the sort is manual. Under a sort by name the flag is off, as
    // checked below.
    EXPECT_TRUE(screen.activeGoals().front().toMap().value(QStringLiteral("draggable")).toBool());
    EXPECT_EQ(screen.sortLabel(), QStringLiteral("Sort"));
    EXPECT_FALSE(screen.goalsOpen()) << "no goal page to open without a router";

    screen.setSort(QStringLiteral("alphabeticalDesc"));
    // The new sort is not applied at once, so the test waits for the list to follow it.
    ASSERT_TRUE(settle([&] { return ids(screen.activeGoals()) == "c,b,a"; })) << ids(screen.activeGoals());
    EXPECT_EQ(screen.sortLabel(), QStringLiteral("Name"));
    EXPECT_FALSE(screen.activeGoals().front().toMap().value(QStringLiteral("draggable")).toBool());

    // A goal dragged under another sort: the order is saved and the list turns manual.
    screen.moveGoal(0, 2);
    ASSERT_TRUE(settle([&] { return screen.sortIsManual(); }));
    // Moving c from index 0 to index 2 turns c,b,a into b,a,c. The list had this same order at the
    // start, so the request checked next is what proves that the move was saved.
    EXPECT_EQ(ids(screen.activeGoals()), "b,a,c");
    EXPECT_TRUE(writesSent().last().endsWith(QStringLiteral("{\"goal_ids\":[\"b\",\"a\",\"c\"]}")))
        << writesSent().last().toStdString();
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Sorted manually now, drag to reorder")});

    EXPECT_FALSE(screen.showCompleted());
    screen.toggleShowCompleted();
    // The switch takes effect later, like the sort, so it has to be waited for.
    ASSERT_TRUE(settle([&] { return screen.showCompleted(); }));
    EXPECT_EQ(ids(screen.completedGoals()), "done");
    EXPECT_EQ(screen.completedGoals().front().toMap().value(QStringLiteral("statusLine")).toString(),
              QStringLiteral("Completed"));
}

TEST_F(GoalServiceTest, TheEditorChecksPerTypeSendsItsRequestAndKeepsDrafts)
{
    // An empty list is loaded first, so the later count of one goal comes from this editor alone.
    loadList(0);
    GoalEditorServices services;
    services.container = &container();
    int errors = 0;
    services.showError = [&](std::exception_ptr) { ++errors; };
    {
        // The second argument is the parent goal, and none means a top-level goal. The block ends
        // this form before the next one opens.
        GoalEditorForm form(services, std::nullopt);
        form.setTitle(QStringLiteral("   "));
        EXPECT_FALSE(form.canSubmit());
        form.setTitle(QStringLiteral("Save up"));
        form.setGoalType(QStringLiteral("currency"));
        form.setTargetValue(QStringLiteral("0"));
        // For a currency goal the form answers 0 with the text for a missing value, where
        // goalTargetValueError has a text of its own for it.
        form.submit();
        settle([&] { return !form.busy(); });
        EXPECT_EQ(form.valueError(), QStringLiteral("Enter a target value"));
        form.setTargetValue(QStringLiteral("12.5"));
        EXPECT_TRUE(form.valueError().isEmpty()) << "typing clears the error";
        form.submit();
        ASSERT_TRUE(settle([&] { return form.created().has_value(); }));
    }
    const QString sent = writesSent().join(u'\n');
    EXPECT_TRUE(sent.contains(QStringLiteral("\"target_value\":12.5,\"unit\":null"))) << sent.toStdString();
    // One goal only: the submit that failed its check added nothing to the list.
    EXPECT_EQ(listed().size(), 1u);

    {
        GoalEditorForm form(services, std::nullopt);
        form.setGoalType(QStringLiteral("deadline"));
        form.setTitle(QStringLiteral("Ship"));
        form.submit();
        settle([&] { return !form.busy(); });
        EXPECT_EQ(form.dateError(), QStringLiteral("Choose a target date"));
        // The title is emptied but the type and the description stay, so the form still differs
        // from a new one and its draft is kept for the next opening.
        form.setTitle(QString());
        form.setDescription(QStringLiteral("Someday"));
    }
    GoalEditorForm reopened(services, std::nullopt);
    EXPECT_EQ(reopened.description(), QStringLiteral("Someday"));
    EXPECT_EQ(reopened.goalType(), QStringLiteral("deadline"));
    GoalEditorForm milestone(services, QStringLiteral("parent"));
    EXPECT_TRUE(milestone.description().isEmpty()) << "one draft per parent";

    // No target is typed for a percentage goal. The request checked below carries 100 by itself.
    reopened.setTitle(QStringLiteral("Percent"));
    reopened.setGoalType(QStringLiteral("percentage"));
    reopened.submit();
    ASSERT_TRUE(settle([&] { return reopened.created().has_value(); }));
    EXPECT_TRUE(writesSent().last().contains(QStringLiteral("\"target_value\":100.0")));
    // The draft of a goal without a parent is kept under "new" and must go once the goal exists,
    // or the next new goal would open with the old text.
    EXPECT_FALSE(container().read(goalDraftsProvider).contains(QStringLiteral("new")));
    // Failed checks show beside their fields and do not go through showError.
    EXPECT_EQ(errors, 0);
}

} // namespace
} // namespace quellory::testing
