// The habit repository and mutations against the stand-in service over loopback HTTP, with a real
// store file: requests, store writes, offline queueing and roll-backs.

#include "core/api/api_request.h"
#include "core/api/handlers/idempotency_interceptor.h"
#include "features/habits/public/habit_mutations.h"
#include "features/habits/public/habit_providers.h"
#include "features/habits/data/habit_repository.h"
#include "features/tasks/public/habits_today.h"
#include "features/tasks/public/detail_seams.h"
#include "features/tasks/public/task_count_providers.h"
#include "features/tasks/public/task_reminders.h"
#include "tests/features/habits/habit_service_fixture.h"
#include "ui/toast/toast_controller.h"

namespace quellory {
namespace {

// Follows habit writes from the repository up to the actions behind the buttons. The repository
// sends the request and stores the answered habit; the mutations change the listed habit first,
// then take the service's answer or put the old state back; the actions add the toast. Habits are
// seeded straight on the service, so a test seeds first and calls loadList afterwards if it needs
// them listed. An armed m_queue takes the next write as if offline, while failNext and fault rules
// make the service refuse. Work that ends after the awaited call, such as a store write or a
// re-read, is waited for with settle.
TEST_F(HabitServiceTest, CheckInsAndClearsNameTheDayAndStoreTheAnsweredHabit)
{
    seedHabit(QStringLiteral("h1"));
    // No day is passed, so the repository has to fill in today; the request body is checked for it
    // below.
    const CheckinResponse answer =
        runToEnd(repository().checkIn(QStringLiteral("h1"), CheckinRequest{std::nullopt, std::nullopt}));
    EXPECT_EQ(answer.habit.todayValue, 1.0);
    EXPECT_EQ(answer.habit.isExpectedToday, false);
    ASSERT_TRUE(answer.checkin.has_value());
    // Copied right after the check-in, since the log's last entry changes with the next request.
    const LoggedRequest sent = m_service.requestLog().last();
    EXPECT_EQ(sent.path, QStringLiteral("/habits/h1/checkin"));
    EXPECT_EQ(parseJson(sent.body)["date"], today().toString(Qt::ISODate).toStdString());
    // The key is in the body even though the check-in was made without a value.
    EXPECT_TRUE(parseJson(sent.body).contains("value"));
    // The store write may land after the answer, so the row is waited for before it is
    // dereferenced.
    ASSERT_TRUE(settle([&] { return storedRow(QStringLiteral("h1")).has_value(); }));
    EXPECT_EQ((*storedRow(QStringLiteral("h1")))["today_value"], 1.0);

    // A day other than today is named as given; the history lists it.
    const QDate yesterday = today().addDays(-1);
    // The third argument is the day. This check-in must leave today's alone, which the two
    // separate days in the history show.
    runToEnd(
        repository().checkIn(QStringLiteral("h1"), CheckinRequest{2.0, QStringLiteral("late")}, yesterday));
    const HabitHistoryResponse history =
        runToEnd(repository().fetchHistory(QStringLiteral("h1"), today().addDays(-7), today()));
    // Days come oldest first, so index 0 is yesterday with its 2.0 and index 1 is today.
    ASSERT_EQ(history.days.size(), 2);
    EXPECT_EQ(history.days[0]->total, 2.0);
    EXPECT_EQ(m_service.requestLog().last().query,
              QStringLiteral("from=%1&to=%2")
                  .arg(today().addDays(-7).toString(Qt::ISODate), today().toString(Qt::ISODate)));

    // Without a day it clears today only. Yesterday's check-in has to survive, which the one
    // remaining record with the note "late" confirms.
    const Habit cleared = runToEnd(repository().clearDay(QStringLiteral("h1")));
    EXPECT_EQ(cleared.todayValue, 0.0);
    EXPECT_EQ(m_service.requestLog().last().method, QStringLiteral("DELETE"));
    EXPECT_EQ(m_service.requestLog().last().query, QStringLiteral("date=") + today().toString(Qt::ISODate));
    const RecordList<HabitCheckin> records =
        runToEnd(repository().fetchCheckinRecords(QStringLiteral("h1"), today().addDays(-7), today()));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0]->note, QStringLiteral("late"));
}

TEST_F(HabitServiceTest, AnUnreadableCheckinAnswerIsTheUnreadableFailureAndStoresNothing)
{
    // Hands a body straight to the reader, so shapes the service would not send can be tried
    // without a request.
    const auto answers = [&](const Json &body, bool replay) {
        return repository().readCheckinResponse(QStringLiteral("h9"), body, replay);
    };
    // Seeding reads the habit back from the service but leaves the store empty, which the check
    // after the loop relies on.
    const Json habit = toJson(seedHabit(QStringLiteral("h9")));
    // Three wrong shapes: a habit wrapped in an array, an object without a habit, and a bare
    // string.
    for (const Json &body : {Json::array({habit}), Json{{"checkin", nullptr}}, Json("habit")}) {
        try {
            answers(body, false);
            // Reached only if the body was accepted. An exception other than ApiError is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << "read " << body.dump();
        } catch (const ApiError &error) {
            // Kept apart from a network failure: the service did answer, so this must not look
            // like being offline.
            EXPECT_TRUE(error.isUnreadableResponse);
            EXPECT_EQ(error.message, QString::fromLatin1(ApiError::unreadableMessage));
            EXPECT_FALSE(error.isNetworkFailure);
        }
    }
    // Has to come before the replay below, which stores a row under this same id.
    EXPECT_FALSE(storedRow(QStringLiteral("h9")).has_value());
    // A replayed key answers the bare habit, which is stored.
    const CheckinResponse replayed = answers(habit, true);
    // A bare habit carries no check-in and no gamification part, so both stay empty instead of
    // making the answer unreadable.
    EXPECT_EQ(replayed.habit.id, QStringLiteral("h9"));
    EXPECT_EQ(replayed.checkin, std::nullopt);
    EXPECT_EQ(replayed.gamification, std::nullopt);
    EXPECT_TRUE(settle([&] { return storedRow(QStringLiteral("h9")).has_value(); }));
}

TEST_F(HabitServiceTest, ArchiveAndRestoreStoreTheAnsweredHabitAndDeleteDropsTheRowOnlyAfterSuccess)
{
    seedHabit(QStringLiteral("h1"));
    // Seeding leaves the store empty. Clearing a day is used here because its answer puts the
    // habit's row there.
    runToEnd(repository().clearDay(QStringLiteral("h1")));
    ASSERT_TRUE(settle([&] { return storedRow(QStringLiteral("h1")).has_value(); }));
    // Dereferences the row without a check, so it may only be called while the habit is in the
    // store.
    const auto storedArchivedAt = [&] { return (*storedRow(QStringLiteral("h1")))["archived_at"]; };
    failNext("POST", "/habits/h1/archive");
    EXPECT_EQ(apiFailureOf(repository().archiveHabit(QStringLiteral("h1"))).statusCode, 503);
    EXPECT_TRUE(storedArchivedAt().is_null()) << "a failed request leaves the store";

    // A restart or a re-read of the store still finds the habit, as the service answered it.
    runToEnd(repository().archiveHabit(QStringLiteral("h1")));
    ASSERT_TRUE(settle([&] { return !storedArchivedAt().is_null(); }));
    // Compared with a fresh read from the service, so a time made up by the client would not pass.
    EXPECT_EQ(storedArchivedAt(),
              toJson(runToEnd(repository().getHabit(QStringLiteral("h1"))))["archived_at"]);
    runToEnd(repository().unarchiveHabit(QStringLiteral("h1")));
    ASSERT_TRUE(settle([&] { return storedArchivedAt().is_null(); }));
    EXPECT_FALSE(runToEnd(repository().getHabit(QStringLiteral("h1"))).archivedAt.has_value());

    // Queued offline, the outbox is handed the archived copy to show until it is delivered.
    loadList();
    // The habit was restored just above, so an archived_at in the queued row can only come from
    // this archive.
    m_queue->armed = true;
    runToEnd(mutations().archive(QStringLiteral("h1")));
    ASSERT_TRUE(m_queue->queuedRow.has_value());
    EXPECT_FALSE((*m_queue->queuedRow)["archived_at"].is_null());
    EXPECT_TRUE(listed(QStringLiteral("h1"))->archivedAt.has_value());

    // The row must outlast a refused delete, or the habit would be gone locally while the service
    // still has it.
    failNext("DELETE", "/habits/h1");
    apiFailureOf(repository().deleteHabit(QStringLiteral("h1")));
    EXPECT_TRUE(storedRow(QStringLiteral("h1")).has_value());
    runToEnd(repository().deleteHabit(QStringLiteral("h1")));
    // Checked without settle: by the time the delete has ended, the row has to be gone already.
    EXPECT_FALSE(storedRow(QStringLiteral("h1")).has_value());
    EXPECT_EQ(apiFailureOf(repository().getHabit(QStringLiteral("h1"))).statusCode, 404);
}

TEST_F(HabitServiceTest, ListDerivesActiveArchivedAndDueHabits)
{
    // Seeded against their sort order, so a list kept in the order of creation would fail.
    // Archived habits come with the latest archive first.
    seedHabit(QStringLiteral("b"), {{"sort_order", 2}});
    seedHabit(QStringLiteral("a"), {{"sort_order", 1}});
    seedHabit(QStringLiteral("old"), {{"archived_at", "2026-01-02T10:00:00Z"}});
    seedHabit(QStringLiteral("older"), {{"archived_at", "2025-12-02T10:00:00Z"}});
    loadList();
    const auto ids = [](const DecodedList<Habit> &habits) {
        QStringList list;
        for (const auto &habit : habits)
            list << habit->id;
        return list;
    };
    EXPECT_EQ(ids(container().read(activeHabitsProvider)),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(ids(container().read(archivedHabitsProvider)),
              (QStringList{QStringLiteral("old"), QStringLiteral("older")}));
    EXPECT_EQ(container().read(completedTodayCountProvider), 0);

    // A habit its check-in completed stays in the due list while kept visible.
    runToEnd(mutations().checkIn(QStringLiteral("a")));
    EXPECT_EQ(container().read(completedTodayCountProvider), 1);
    // The check-in completed "a", so it is no longer due and only "b" is left.
    EXPECT_EQ(ids(container().read(habitsDueTodayProvider)), QStringList{QStringLiteral("b")});
    // Keeping "a" visible brings it back at its sorted place before "b", not at the end.
    container().notifier(keptVisibleHabitIdsProvider).set({QStringLiteral("a")});
    EXPECT_EQ(ids(container().read(habitsDueTodayProvider)),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

// A Today row as the completion sequence sees it.
struct RowProbe {
    // What the sequence is told when it asks whether the row is still on screen. A test sets it to
    // false to stand for a row that went away.
    bool shown = true;
    bool busy = false;
    int bursts = 0;
    // One entry for each run of the row's exit: true folds it away, false brings it back.
    QList<bool> exits;

    // The hooks hold a pointer to this probe, so it has to outlive the tap they are handed to.
    HabitRowHooks hooks(bool reducedMotion)
    {
        return {[this] { return shown; }, [this](bool now) { busy = now; }, [this] { ++bursts; },
                [this](bool forward) { exits << forward; }, reducedMotion};
    }
};

TEST_F(HabitServiceTest, ACompletingRowTapFoldsTheRowAwayUnlessTheServiceStillExpectsTheHabit)
{
    // One tap on one habit: how it is seeded, what changes around the tap, and what the row and
    // the due list should show during and after it.
    struct Case {
        const char *name;
        nlohmann::ordered_json fields;
        // The service's target after the list loaded, so its answer may differ from the local copy.
        std::optional<double> serviceTarget;
        // With reduced motion the check-in goes through without busy, burst or fold.
        bool reducedMotion;
        bool rowGoneBeforeTheAnswer;
        // The sequence: busy and a burst at once, the fold 320 ms later.
        bool sequence;
        QList<bool> exits;
        // A row that folded away stays busy. It is released only when the service still expects
        // the habit and the row comes back.
        bool busyAfter;
        bool dueAfter;
    };
    // In the second case the local copy completes on one check-in, but the service's target is 2
    // by then and its answer leaves the habit due, so the row folds and unfolds again. In the
    // fourth the local copy itself is at 1 of 2, so no sequence starts. A row that has gone by the
    // time of the answer gets no further exit call.
    const Case cases[] = {
        {"completes and leaves", {}, std::nullopt, false, false, true, {true}, true, false},
        {"the service still expects it", {}, 2.0, false, false, true, {true, false}, false, true},
        {"reduced motion checks in plainly", {}, std::nullopt, true, false, false, {}, false, false},
        {"a step short of the target",
         {{"period_target", 2.0}, {"allow_multiple_per_day", true}},
         std::nullopt,
         false,
         false,
         false,
         {},
         false,
         true},
        {"the row went away meanwhile", {}, std::nullopt, false, true, true, {true}, true, false},
    };
    // The id comes from the case's place in the array, h1 to h5. This needs a reference into the
    // array itself; a copy of the case would have an unrelated address.
    const auto idOf = [&](const Case &c) { return QStringLiteral("h%1").arg(&c - cases + 1); };
    // The habits are seeded before the list loads, as the taps below read them from it.
    for (const auto &c : cases)
        seedHabit(idOf(c), c.fields);
    loadList();
    // Watched as Today's group watches it, so the kept set lives on between reads.
    const auto dueWatch = container().listen(habitsDueTodayProvider, [](const auto &, const auto &) {});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = idOf(c);
        // Changed on the service only, so the list still holds the old target and the tap decides
        // on that.
        if (c.serviceTarget)
            m_service.entities().update(QStringLiteral("habits"), m_userId, id,
                                        {{"period_target", *c.serviceTarget}});
        const auto due = [&] {
            return std::ranges::any_of(container().read(habitsDueTodayProvider),
                                       [&](const auto &habit) { return habit->id == id; });
        };
        RowProbe row;
        // The tap runs up to its first wait before it returns, so busy and the burst can be
        // checked on the very next lines.
        auto tap = habitRowRingTap(&container(), *listed(id), row.hooks(c.reducedMotion));
        EXPECT_EQ(row.busy, c.sequence);
        EXPECT_EQ(row.bursts, c.sequence ? 1 : 0);
        // A row in its sequence is held in the due list although its habit is done. With reduced
        // motion it leaves at once, and a habit short of its target stays because it is still due.
        EXPECT_EQ(due(), c.sequence || c.dueAfter) << "listed while the service answers";
        // Stops 1 ms before the fold is due, and the next step adds that 1 ms, so the two checks
        // pin the delay exactly.
        m_scheduler.advance(kHabitRowFoldDelay - std::chrono::milliseconds(1));
        EXPECT_TRUE(row.exits.isEmpty());
        m_scheduler.advance(std::chrono::milliseconds(1));
        EXPECT_EQ(row.exits.size(), c.sequence ? 1 : 0);
        // Set after the fold began. The first exit is therefore recorded in this case too, and
        // only what follows the answer can differ.
        row.shown = !c.rowGoneBeforeTheAnswer;
        m_scheduler.advance(kHabitRowFoldDuration);
        runToEnd(std::move(tap));
        EXPECT_EQ(row.exits, c.exits);
        EXPECT_EQ(row.busy, c.busyAfter);
        EXPECT_EQ(due(), c.dueAfter);
        // The id has to leave the kept set at the end of each case, or a finished habit would stay
        // in the due list.
        EXPECT_FALSE(container().read(keptVisibleHabitIdsProvider).contains(id));
    }
}

TEST_F(HabitServiceTest, ACheckInShowsAtOnceAndKeepsTheServicesAnswer)
{
    seedHabit(QStringLiteral("h1"), {{"current_streak", 6}});
    loadList();
    // Kept instead of run to its end, so the list can be looked at before the answer is in.
    auto pending = mutations().checkIn(QStringLiteral("h1"));
    EXPECT_EQ(listed(QStringLiteral("h1"))->todayValue, 1.0) << "shown before the answer";
    const std::optional<Habit> answered = runToEnd(std::move(pending));
    ASSERT_TRUE(answered.has_value());
    // The whole habit is compared, so fields the client does not work out itself, such as the
    // streak, have to come from the answer.
    EXPECT_EQ(listed(QStringLiteral("h1")), answered);
    // A once-per-day habit already done today sends nothing more.
    const auto sentBefore = m_service.requestsLogged();
    // Turned down before a request is made: the result is empty and the request count does not
    // move.
    EXPECT_EQ(runToEnd(mutations().checkIn(QStringLiteral("h1"))), std::nullopt);
    EXPECT_EQ(m_service.requestsLogged(), sentBefore);
    EXPECT_EQ(runToEnd(mutations().checkIn(QStringLiteral("missing"))), std::nullopt);
}

TEST_F(HabitServiceTest, AnOfflineCheckInStaysWithoutAToast)
{
    seedHabit(QStringLiteral("h1"));
    loadList();
    // The next write is queued instead of sent, so no answer arrives and the list keeps the local
    // copy.
    m_queue->armed = true;
    runToEnd(checkInAction(&container(), *listed(QStringLiteral("h1"))));
    EXPECT_EQ(listed(QStringLiteral("h1"))->todayValue, 1.0);
    EXPECT_EQ(listed(QStringLiteral("h1"))->isExpectedToday, false);
    ASSERT_TRUE(m_queue->queuedRow.has_value());
    EXPECT_EQ((*m_queue->queuedRow)["today_value"], 1.0) << "the outbox keeps the optimistic row";
    EXPECT_EQ(toastText(), std::nullopt);
}

TEST_F(HabitServiceTest, ARefusedCheckInPutsTheHabitBackWithARetryToast)
{
    const Habit before = seedHabit(QStringLiteral("h1"));
    loadList();
    // A bad request is a refusal by the service, unlike the queued write of the previous test, so
    // the habit goes back and the user is told.
    FaultRule rule;
    rule.kind = FaultKind::BadRequest;
    rule.method = QStringLiteral("POST");
    rule.path = QStringLiteral("/habits/h1/checkin");
    m_service.faults().arm(rule);
    runToEnd(checkInAction(&container(), *listed(QStringLiteral("h1"))));
    EXPECT_EQ(listed(QStringLiteral("h1"))->todayValue, before.todayValue);
    EXPECT_EQ(toastText(), QStringLiteral("Couldn't check in Read h1"));
    const auto toast = container().read(toastControllerProvider);
    // The check has to stop the test here, since std::get throws if the toast holds another kind
    // of action.
    ASSERT_TRUE(std::holds_alternative<ToastRetryAction>(toast->action));
    // Retry sends the same check-in again, which now lands: the list ends with the service's habit.
    std::get<ToastRetryAction>(toast->action).callback();
    // The callback gives nothing to wait on. The optimistic copy does not touch the streak, so a
    // streak of 1 shows that the service's answer is in, and the second condition waits for the
    // list's own refresh to end.
    ASSERT_TRUE(settle([&] {
        return listed(QStringLiteral("h1"))->currentStreak == 1 && !container().notifier(habitsProvider).isRefreshing();
    }));
    EXPECT_EQ(listed(QStringLiteral("h1"))->todayValue, 1.0);
    // Lets the store writes finish before the fixture is taken down.
    runToEnd(m_cache->pendingWrites());
}

TEST_F(HabitServiceTest, SkipClearArchiveAndDeleteThroughTheList)
{
    seedHabit(QStringLiteral("h1"));
    seedHabit(QStringLiteral("h2"));
    loadList();
    // Returns nothing to wait for, so the list and the toast are checked at once, before the
    // request is known to be out.
    skipTodayWithUndo(&container(), *listed(QStringLiteral("h1")));
    EXPECT_EQ(listed(QStringLiteral("h1"))->todaySkipped, true);
    EXPECT_EQ(toastText(), QStringLiteral("Skipped Read h1"));
    // The skip has to be logged before the clear is sent, or the two could reach the service in
    // the wrong order.
    ASSERT_TRUE(settle([&] { return m_service.requestLog().last().path == u"/habits/h1/skip"; }));
    runToEnd(mutations().clearToday(QStringLiteral("h1")));
    EXPECT_EQ(listed(QStringLiteral("h1"))->todaySkipped, false);
    EXPECT_EQ(listed(QStringLiteral("h1"))->isExpectedToday, true);

    EXPECT_TRUE(runToEnd(archiveHabitAction(&container(), *listed(QStringLiteral("h1")))));
    EXPECT_EQ(toastText(), QStringLiteral("Archived \"Read h1\""));
    EXPECT_EQ(container().read(archivedHabitsProvider).size(), 1u);
    // Undo goes through the toast controller, as a press on the toast would, and the habit then
    // leaves the archived list.
    runToEnd(container()
                 .notifier(toastControllerProvider)
                 .runUndo(std::get<ToastUndoAction>(container().read(toastControllerProvider)->action).undo));
    EXPECT_TRUE(container().read(archivedHabitsProvider).empty());

    // Covers one request only, so the second delete below goes through.
    failNext("DELETE", "/habits/h2");
    EXPECT_FALSE(runToEnd(deleteHabitAction(&container(), *listed(QStringLiteral("h2")))));
    EXPECT_TRUE(listed(QStringLiteral("h2")).has_value()) << "a refused delete puts the habit back";
    EXPECT_EQ(toastText(), QStringLiteral("Couldn't delete Read h2"));
    EXPECT_TRUE(runToEnd(deleteHabitAction(&container(), *listed(QStringLiteral("h2")))));
    EXPECT_FALSE(listed(QStringLiteral("h2")).has_value());
}

// The list takes the service's copy after an archive or a restore, so an edit made next carries the
// version the service holds and is not refused as a conflict.
TEST_F(HabitServiceTest, AnEditAfterArchiveAndRestoreCarriesTheAnsweredVersion)
{
    seedHabit(QStringLiteral("h1"));
    loadList();
    const qint64 seeded = listed(QStringLiteral("h1"))->version;
    runToEnd(mutations().archive(QStringLiteral("h1")));
    runToEnd(mutations().restore(QStringLiteral("h1")));
    const Habit shown = *listed(QStringLiteral("h1"));
    // Archive and restore each raise the version by one. A list that kept its own copy would still
    // show the seeded version.
    EXPECT_EQ(shown.version, seeded + 2);
    EXPECT_FALSE(shown.archivedAt.has_value());

    // The other fields repeat what the habit already has, so only the title changes.
    UpdateHabitRequest rename;
    rename.title = QStringLiteral("Read more");
    rename.habitKind = shown.habitKind;
    rename.scheduleType = shown.scheduleType;
    rename.period = shown.period;
    rename.goalDirection = shown.goalDirection;
    rename.expectedVersion = shown.version;
    ASSERT_TRUE(runToEnd(mutations().update(QStringLiteral("h1"), rename)));
    // Read from the service's own data, so a rename that was only shown locally would not pass.
    EXPECT_EQ(
        m_service.entities().get(QStringLiteral("habits"), m_userId, QStringLiteral("h1")).value("title", ""),
        "Read more");
}

TEST_F(HabitServiceTest, CreatesAndUpdatesOptimisticallyWithConflicts)
{
    loadList();
    CreateHabitRequest request;
    request.title = QStringLiteral("Walk");
    request.habitKind = QStringLiteral("measurable");
    request.scheduleType = QStringLiteral("daily");
    request.period = QStringLiteral("day");
    request.periodTarget = 8000;
    request.goalDirection = QStringLiteral("at_least");
    request.unit = QStringLiteral("steps");
    // Holds for a single write: the first create is queued and the same request sent again further
    // down reaches the service.
    m_queue->armed = true;
    const Habit queued = runToEnd(mutations().create(request));
    // Values the client fills in while no answer exists: 999 as the sort order, 1 as the version
    // and no user id. The habit still counts as due today, so it shows up at once.
    EXPECT_EQ(queued.sortOrder, 999);
    EXPECT_EQ(queued.version, 1);
    EXPECT_TRUE(queued.userId.isEmpty());
    EXPECT_EQ(queued.isExpectedToday, true);
    EXPECT_EQ(container().read(habitsDueTodayProvider).size(), 1u);

    const Habit created = runToEnd(mutations().create(request));
    EXPECT_EQ(created.userId, m_userId);
    EXPECT_EQ(listed(created.id), created);

    UpdateHabitRequest update;
    update.title = QStringLiteral("Long walk");
    update.habitKind = created.habitKind;
    update.scheduleType = created.scheduleType;
    update.period = created.period;
    update.periodTarget = 10000;
    update.goalDirection = created.goalDirection;
    // The service compares this with the version it holds and refuses the update if they differ.
    update.expectedVersion = created.version;
    // The request sets no new unit; this flag is what removes the present one.
    update.clearUnit = true;
    auto pending = mutations().update(created.id, update);
    EXPECT_EQ(listed(created.id)->unit, std::nullopt) << "the cleared unit goes at once";
    const std::optional<Habit> updated = runToEnd(std::move(pending));
    ASSERT_TRUE(updated.has_value());
    EXPECT_EQ(updated->title, QStringLiteral("Long walk"));
    EXPECT_EQ(updated->unit, std::nullopt);
    EXPECT_EQ(parseJson(m_service.requestLog().last().body)["unit"], nullptr);

    // Changed elsewhere meanwhile: the list ends with the service's copy and the conflict reaches the caller.
    m_service.entities().update(QStringLiteral("habits"), m_userId, created.id, {{"title", "Stroll"}});
    // The request still expects the version from before the first update, which the service has
    // moved past, so it answers 409.
    update.title = QStringLiteral("Hike");
    EXPECT_EQ(apiFailureOf(mutations().update(created.id, update)).statusCode, 409);
    // Neither "Hike", which was refused, nor the earlier "Long walk" may remain: the list has to
    // take the service's copy.
    EXPECT_EQ(listed(created.id)->title, QStringLiteral("Stroll"));
    EXPECT_EQ(runToEnd(mutations().update(QStringLiteral("missing"), update)), std::nullopt);
}

TEST_F(HabitServiceTest, ReordersShowAtOnceAndARefusalPutsTheOrderBack)
{
    for (const char *id : {"a", "b", "c"})
        seedHabit(QString::fromLatin1(id));
    loadList();
    // Joins each id with its sort order, so the place in the list and the number behind it are
    // checked together.
    const auto order = [&] {
        QStringList ids;
        for (const auto &habit : container().read(activeHabitsProvider))
            ids << habit->id + u':' + QString::number(habit->sortOrder);
        return ids;
    };
    const QStringList moved{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")};
    runToEnd(reorderHabitsAction(&container(), moved));
    EXPECT_EQ(order(), (QStringList{QStringLiteral("b:0"), QStringLiteral("c:1"), QStringLiteral("a:2")}));
    // The service is sent the complete list of ids in their new order, not a single move.
    EXPECT_EQ(parseJson(m_service.requestLog().last().body)["habit_ids"], Json::array({"b", "c", "a"}));
    EXPECT_EQ(toastText(), std::nullopt);

    m_queue->armed = true;
    runToEnd(
        reorderHabitsAction(&container(), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(order(), (QStringList{QStringLiteral("a:0"), QStringLiteral("b:1"), QStringLiteral("c:2")}))
        << "a queued order stays";
    EXPECT_EQ(toastText(), std::nullopt);

    // The order goes back to the one shown before the move, a, b, c. That one was only queued, so
    // restoring the last order the service answered, b, c, a, would be wrong.
    failNext("POST", "/habits/reorder");
    runToEnd(reorderHabitsAction(&container(), moved));
    EXPECT_EQ(order(), (QStringList{QStringLiteral("a:0"), QStringLiteral("b:1"), QStringLiteral("c:2")}))
        << "a refused order goes back";
    EXPECT_EQ(toastText(), QStringLiteral("Couldn't save the new order"));
}

TEST_F(HabitServiceTest, AHabitOutsideTheListIsFetchedAndAMissingOneIsNone)
{
    // Loaded before the habit is seeded, so "later" is missing from the list and has to be fetched
    // on its own.
    loadList();
    seedHabit(QStringLiteral("later"));
    const auto fallback = [&](const char *id) {
        const auto provider = habitDetailFallbackProvider(QString::fromLatin1(id));
        // The subscription keeps the provider in use while it loads and until its state has been
        // returned.
        auto watch = container().listen(provider, [](const auto &, const auto &) {});
        EXPECT_TRUE(settle([&] { return !container().read(provider).isLoading(); }));
        return container().read(provider);
    };
    const auto fetched = fallback("later");
    ASSERT_TRUE(fetched.hasValue());
    EXPECT_EQ(fetched.value()->title, QStringLiteral("Read later"));
    const auto missing = fallback("nowhere");
    // The state has a value and that value is empty, which keeps "no such habit" apart from a
    // failed load.
    ASSERT_TRUE(missing.hasValue()) << "a 404 is no error";
    EXPECT_EQ(missing.value(), std::nullopt);
}

// Counts the requests for notification permission and refuses them.
class RefusingPermissions final : public NotificationPermissions {
public:
    int requests = 0;
    QCoro::Task<NotificationPermission> request() override
    {
        // Counted before answering, so a test can tell that the user was asked even though the
        // answer is a refusal.
        ++requests;
        co_return NotificationPermission::denied;
    }
    QCoro::Task<bool> check() override { co_return false; }
};

class HabitReminderServiceTest : public HabitServiceTest {
protected:
    HabitReminderServiceTest()
    {
        m_extraOverrides.push_back(notificationPermissionsProvider.overrideWithValue(
            std::shared_ptr<NotificationPermissions>(m_permissions)));
    }

    // h1 listed, with reminders at 08:00 and 06:00 on the service, and its reminder list loaded.
    void SetUp() override
    {
        // The habit and its reminders are on the service before the list loads, so the listed
        // habit carries both times from the start.
        seedHabit(QStringLiteral("h1"));
        // Added with the later time first, so a test can see whether a change sorts the list.
        for (const char *time : {"08:00:00", "06:00:00"})
            runToEnd(repository().addReminder(QStringLiteral("h1"), QString::fromLatin1(time)));
        loadList();
        // Held in a member so that the reminder list stays watched for the whole test.
        m_reminders.emplace(container().listen(habitRemindersProvider(QStringLiteral("h1")),
                                               [](const auto &, const auto &) {}));
        ASSERT_TRUE(settle(
            [&] { return container().read(habitRemindersProvider(QStringLiteral("h1"))).hasValue(); }));
    }

    static QStringList timesOf(const RecordList<HabitReminder> &reminders)
    {
        QStringList times;
        for (const auto &reminder : reminders)
            times << reminder->remindAt;
        return times;
    }
    // The times on the habit's page. A list that has no value gives "(none)", so an empty result
    // means loaded with no reminders left.
    QStringList shownTimes()
    {
        const auto state = container().read(habitRemindersProvider(QStringLiteral("h1")));
        return state.hasValue() ? timesOf(state.value()) : QStringList{QStringLiteral("(none)")};
    }
    // The times in the listed habit's own copy, which has to be kept in step with the separate
    // reminder list. The habit must be listed; one without reminders gives an empty list.
    QStringList habitTimes()
    {
        return timesOf(listed(QStringLiteral("h1"))->reminders.value_or(RecordList<HabitReminder>{}));
    }
    // Asks the service afresh, which adds a request to the log. Look at the last request or the
    // request count before calling it.
    QStringList serviceTimes()
    {
        return timesOf(runToEnd(repository().fetchReminders(QStringLiteral("h1"))));
    }
    // Needs a loaded reminder list, and gives an empty string if no reminder has this time.
    QString idOf(const char *time)
    {
        const auto state = container().read(habitRemindersProvider(QStringLiteral("h1")));
        for (const auto &reminder : state.value()) {
            if (reminder->remindAt == QLatin1String(time))
                return reminder->id;
        }
        return {};
    }
    // Stands in for the time picker: it notes the time it was opened with and answers the given
    // one, where an empty answer means the picker was dismissed.
    HabitTimePicker picks(std::optional<QTime> time)
    {
        return [this, time](QTime initial) -> QCoro::Task<std::optional<QTime>> {
            m_initial = initial;
            co_return time;
        };
    }

    std::optional<ProviderSubscription<AsyncValue<RecordList<HabitReminder>>>> m_reminders;
    QTime m_initial;
    std::shared_ptr<RefusingPermissions> m_permissions = std::make_shared<RefusingPermissions>();
};

TEST_F(HabitReminderServiceTest, AddedTimesJoinInOrderAndReachTheHabit)
{
    // 07:30 falls between the two seeded times, so a reminder merely put at the end would show.
    runToEnd(addHabitReminderAction(&container(), QStringLiteral("h1"), picks(QTime(7, 30))));
    EXPECT_EQ(m_initial, QTime(9, 0)) << "the picker opens on 09:00";
    const QStringList ordered{QStringLiteral("06:00:00"), QStringLiteral("07:30:00"),
                              QStringLiteral("08:00:00")};
    EXPECT_EQ(shownTimes(), ordered);
    EXPECT_EQ(habitTimes(), ordered) << "the habit list, which the reminder scheduler follows, has it too";
    EXPECT_EQ(serviceTimes().size(), 3);
    // Three reminders exist, but the two seeded ones went past the action, so only this one asked.
    EXPECT_EQ(m_permissions->requests, 1) << "an added reminder asks for notification permission";
    EXPECT_EQ(shownTimes(), ordered) << "a refused permission keeps the reminder";

    // The picked time is sent with zero seconds; a dismissed picker sends nothing and asks nothing.
    runToEnd(addHabitReminderAction(&container(), QStringLiteral("h1"), picks(QTime(18, 30))));
    EXPECT_EQ(parseJson(m_service.requestLog().last().body)["remind_at"], "18:30:00");
    const auto sent = m_service.requestsLogged();
    // A dismissed picker ends the action before the request and before the permission question, so
    // both counts stay as they were.
    runToEnd(addHabitReminderAction(&container(), QStringLiteral("h1"), picks(std::nullopt)));
    EXPECT_EQ(m_service.requestsLogged(), sent);
    EXPECT_EQ(m_permissions->requests, 2);
    EXPECT_EQ(toastText(), std::nullopt);
}

TEST_F(HabitReminderServiceTest, AddingFailsAloudOnlyWhenRefused)
{
    // Queued offline: nothing changes and nothing is said.
    m_queue->armed = true;
    runToEnd(addHabitReminderAction(&container(), QStringLiteral("h1"), picks(QTime(7, 30))));
    // Still in the order they were loaded, 08:00 before 06:00: a queued reminder neither joins the
    // list nor sorts it.
    EXPECT_EQ(shownTimes(), (QStringList{QStringLiteral("08:00:00"), QStringLiteral("06:00:00")}));
    EXPECT_EQ(toastText(), std::nullopt);

    failNext("POST", "/habits/h1/reminders");
    // Taken after the queued attempt, so the comparison covers the refused one alone.
    const int asked = m_permissions->requests;
    runToEnd(addHabitReminderAction(&container(), QStringLiteral("h1"), picks(QTime(7, 30))));
    EXPECT_EQ(toastText(), QStringLiteral("Couldn't add that reminder"));
    EXPECT_EQ(m_permissions->requests, asked) << "a refused reminder asks for nothing";
    EXPECT_EQ(shownTimes().size(), 2);
    const auto toast = container().read(toastControllerProvider);
    ASSERT_TRUE(std::holds_alternative<ToastRetryAction>(toast->action));
    // Runs the whole action again, picker included. It answers 07:30 once more, and as only one
    // request was set to fail, the third reminder now arrives.
    std::get<ToastRetryAction>(toast->action).callback();
    EXPECT_TRUE(settle([&] { return shownTimes().size() == 3; })) << "Retry picks and adds again";
}

TEST_F(HabitReminderServiceTest, RemovingShowsAtOnceAndARefusalBringsTheChipBack)
{
    // Looked up before the removal, since the time is gone from the list as soon as the action
    // starts.
    const QString eight = idOf("08:00:00");
    failNext("DELETE", ("/habits/h1/reminders/" + eight.toLatin1()).constData());
    // Held back rather than run to its end, so the check below sees the list before the service
    // has refused.
    auto removing =
        removeHabitReminderAction(&container(), QStringLiteral("h1"), eight, QStringLiteral("08:00"));
    EXPECT_EQ(shownTimes(), QStringList{QStringLiteral("06:00:00")}) << "gone before the answer";
    runToEnd(std::move(removing));
    EXPECT_EQ(toastText(), QStringLiteral("Couldn't remove the 08:00 reminder"));
    EXPECT_EQ(shownTimes().size(), 2) << "the service's list again";
    // The copy inside the listed habit has to get the reminder back too, not just the list on the
    // page.
    EXPECT_EQ(habitTimes().size(), 2);

    // Retry removes it; removing the last one leaves an empty list in the habit too.
    const auto toast = container().read(toastControllerProvider);
    ASSERT_TRUE(std::holds_alternative<ToastRetryAction>(toast->action));
    std::get<ToastRetryAction>(toast->action).callback();
    // Asks the service itself on each try, so it waits for the removal to be carried out and not
    // just shown.
    ASSERT_TRUE(settle([&] { return serviceTimes() == QStringList{QStringLiteral("06:00:00")}; }));
    runToEnd(removeHabitReminderAction(&container(), QStringLiteral("h1"), idOf("06:00:00"),
                                       QStringLiteral("06:00")));
    // An empty list here, not "(none)": the reminders are loaded and there are none. The page, the
    // habit and the service have to agree.
    EXPECT_EQ(shownTimes(), QStringList{});
    EXPECT_EQ(habitTimes(), QStringList{});
    EXPECT_EQ(serviceTimes(), QStringList{});
}

TEST_F(HabitServiceTest, UndoingACheckInTakesItOutAndARefusalPutsItBackInPlace)
{
    // The amounts differ, so each record can be recognised by its value in the checks below.
    logAmounts({1.0, 2.0, 3.0});
    const auto values = [&] { return loggedAmounts(); };
    ASSERT_TRUE(settle([&] { return values() == QList<double>{3.0, 2.0, 1.0}; }));
    const Habit habit = *listed(QStringLiteral("h1"));

    // The middle record is already gone on the service: 404, and it comes back where it was.
    const QString middle = container().read(habitCheckinsProvider(QStringLiteral("h1"))).value()[1]->id;
    // Removed on the service only, so the log still shows the record and undoing it is answered
    // with 404.
    m_service.entities().remove(QStringLiteral("habit_checkins"), m_userId, middle);
    auto undoing = undoCheckinAction(&container(), habit, middle);
    EXPECT_EQ(values(), (QList<double>{3.0, 1.0})) << "out of the log at once";
    runToEnd(std::move(undoing));
    // The 2 is back between 3 and 1. Adding it at either end would change the order the log had.
    EXPECT_EQ(values(), (QList<double>{3.0, 2.0, 1.0}));
    EXPECT_EQ(toastText(), QStringLiteral("Couldn't undo that check-in"));

    const QString newest = container().read(habitCheckinsProvider(QStringLiteral("h1"))).value()[0]->id;
    runToEnd(undoCheckinAction(&container(), habit, newest));
    // The service holds 1 alone now (2 was gone before, 3 is undone), and the log is read again.
    EXPECT_EQ(listed(QStringLiteral("h1"))->todayValue, 1.0) << "the service's habit after the undo";
    // The 2 that came back after the refusal disappears only once the log is read again.
    EXPECT_TRUE(settle([&] { return values() == QList<double>{1.0}; }));
}

// The undo's request reaches the service twice (its answer to the first delivery lost): the second
// answers that the undo was applied already, so the check-in stays out of the log, the habit is the
// service's, and no failure is shown.
TEST_F(HabitServiceTest, AnUndoTheServiceAlreadyAppliedStaysDone)
{
    // Logged before the interceptors are added, so they only take part in the undo.
    logAmounts({2.0, 3.0});
    const auto values = [&] { return loggedAmounts(); };
    ASSERT_TRUE(settle([&] { return values() == QList<double>{3.0, 2.0}; }));
    const QString newest = container().read(habitCheckinsProvider(QStringLiteral("h1"))).value()[0]->id;
    // As the window's client sends writes: each with a key, and an "applied already" answer read.
    m_client->addInterceptor(std::make_shared<IdempotencyInterceptor>());
    // Works together with the interceptor before it: that one gives the write its key, and this
    // one reads the answer that the key was applied already.
    m_client->addInterceptor(std::make_shared<IdempotencyAppliedInterceptor>(*m_client, [] {}));
    FaultRule twice;
    twice.kind = FaultKind::DeliveredTwice;
    twice.method = QStringLiteral("DELETE");
    // The path names this one check-in, so the fault fits the undo and not the reads that follow.
    twice.path = QStringLiteral("/habits/h1/checkins/") + newest;
    m_service.faults().arm(twice);

    runToEnd(undoCheckinAction(&container(), *listed(QStringLiteral("h1")), newest));
    // Shows that the undo really was delivered twice. Without this check the test would also pass
    // on an ordinary single delivery.
    EXPECT_EQ(m_service.faults().hitCount(FaultKind::DeliveredTwice), 1u);
    EXPECT_EQ(toastText(), std::nullopt) << "no failure shown for an undo that was applied";
    EXPECT_FALSE(values().contains(3.0)) << "the undone check-in stays out of the log";
    // 2 + 3 = 5 less the undone 3 leaves 2. The habit may arrive after the action has ended, so it
    // is waited for.
    EXPECT_TRUE(settle([&] { return listed(QStringLiteral("h1"))->todayValue == 2.0; }))
        << "the service's habit after the undo";
    EXPECT_TRUE(settle([&] { return values() == QList<double>{2.0}; })) << "the log read again";
}

} // namespace
} // namespace quellory
