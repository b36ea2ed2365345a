// The journal's data over a stand-in service: the day's roll-over and its mark, the active daily
// notes, and the patches that bring notes changed elsewhere into the journal.

#include "core/model/record_json.h"
#include "core/store/collections/refresh_groups.h"
#include "core/store/entity_cache.h"
#include "features/notes/journal/journal_state.h"
#include "features/notes/public/note_repository.h"
#include "platform/providers/held_subscription.h"
#include "platform/providers/provider_container.h"
#include "tests/features/organisation/organisation_service_fixture.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"

#include <QDateTime>

namespace quellory::testing {
namespace {

using nlohmann::ordered_json;

// The text must keep its trailing Z: Qt reads an ISO time without an offset as local time, and the
// instant would then depend on the machine that runs the test.
TimePoint instantOf(const char *isoUtc)
{
    const QDateTime at = QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate);
    return TimePoint(std::chrono::milliseconds(at.toMSecsSinceEpoch()));
}

TEST(TodayInTimeZoneTest, TheDayIsTheZonesAndAnUnknownZoneIsNewYorks)
{
    // The two Nowhere/Atlantis rows straddle midnight in New York, which is five hours behind UTC
    // in early March: 03:00Z is still 22:00 on the 4th there, while 05:30Z is 00:30 on the 5th.
    // Falling back to UTC would give the 5th for both and fail the first of them. The Berlin row
    // crosses a year: 23:30Z on 31 December is 00:30 on 1 January 2027.
    const struct {
        const char *now;
        const char *zone;
        const char *day;
    } cases[] = {
        {"2026-03-05T03:00:00Z", "UTC", "2026-03-05"},
        {"2026-03-05T03:00:00Z", "Asia/Tokyo", "2026-03-05"},
        {"2026-03-05T03:00:00Z", "America/Los_Angeles", "2026-03-04"},
        {"2026-03-05T03:00:00Z", "Nowhere/Atlantis", "2026-03-04"},
        {"2026-03-05T05:30:00Z", "Nowhere/Atlantis", "2026-03-05"},
        {"2026-03-05T05:30:00Z", "", "2026-03-05"},
        {"2026-12-31T23:30:00Z", "Europe/Berlin", "2027-01-01"},
    };
    for (const auto &c : cases) {
        ManualClock clock(instantOf(c.now));
        EXPECT_EQ(todayInTimeZone(QString::fromLatin1(c.zone), clock), QLatin1String(c.day)) << c.zone << " " << c.now;
    }
}

TEST(RolloverMarkerTest, OnlyADailyNoteDatedBeforeTheMarkedDayPredatesIt)
{
    // The mark is 2026-03-05 and the comparison is strict, so a note of the marked day itself does
    // not predate it. The row from 2025 has a later month and day than the mark, which shows that
    // the year counts first. A note without a daily date never predates the mark.
    const struct {
        std::optional<QDate> dailyDate;
        bool predates;
    } cases[] = {
        {QDate(2026, 3, 4), true},
        {QDate(2025, 12, 31), true},
        {QDate(2026, 3, 5), false},
        {QDate(2026, 3, 6), false},
        {std::nullopt, false},
    };
    for (const auto &c : cases) {
        Note note;
        if (c.dailyDate)
            note.dailyNoteDate = DateTime::local(c.dailyDate->year(), c.dailyDate->month(), c.dailyDate->day());
        EXPECT_EQ(rolloverMarkerPredates(note, QStringLiteral("2026-03-05")), c.predates)
            << (c.dailyDate ? c.dailyDate->toString(Qt::ISODate).toStdString() : "no date");
    }
}

TEST(PreferNewerNoteTest, RevisionsDecideFirstThenVersions)
{
    // The title tells whose text survived and the pin tells whose metadata did. The pin follows
    // the revision's parity: revision 1 gives a pinned note, no revision counts as 0 and gives an
    // unpinned one.
    const auto copy = [](qint64 version, std::optional<qint64> revision, const char *title) {
        Note note;
        note.id = QStringLiteral("n");
        note.version = version;
        note.revision = revision;
        note.title = QString::fromLatin1(title);
        note.isPinned = revision.value_or(0) % 2 == 1;
        return note;
    };
    // Held (5, r9) against incoming (6, r8): the held one.
    EXPECT_EQ(preferNewerNote(copy(5, 9, "held"), copy(6, 8, "in")).title, QStringLiteral("held"));
    // Held (4) against incoming (5, no revision): the incoming one.
    EXPECT_EQ(preferNewerNote(copy(4, {}, "held"), copy(5, {}, "in")).title, QStringLiteral("in"));
    // A full tie goes to the held copy, so the same note delivered twice changes nothing.
    EXPECT_EQ(preferNewerNote(copy(5, {}, "held"), copy(5, {}, "in")).title, QStringLiteral("held"));
    // Held (5, none) against incoming (5, r1): the incoming metadata with the held text.
    const Note merged = preferNewerNote(copy(5, {}, "held"), copy(5, 1, "in"));
    // The result mixes both copies. The title is the held one because equal versions mean equal
    // text, while the revision and the pin come from the incoming copy, the only one that has a
    // revision.
    EXPECT_EQ(merged.title, QStringLiteral("held"));
    EXPECT_EQ(merged.revision, 1);
    EXPECT_TRUE(merged.isPinned);
    EXPECT_EQ(merged.version, 5);
}

// Runs the journal's providers in a container over the test service, with time taken from a
// virtual scheduler. The constructor signs a user in first and then subscribes to the active
// entries, so each test starts with their load already asked for and waits for it with
// entriesLoaded().
class JournalStateTest : public OrganisationServiceTest {
protected:
    JournalStateTest()
    {
        m_container = std::make_unique<ProviderContainer>(
            m_scheduler,
            std::vector<Override>{apiClientProvider.overrideWithValue(m_client),
                                  collectionReadContextProvider.overrideWithValue(readContext()), fakeAuthOverride()});
        // The user's zone is UTC, the same zone that rollOver() and clientDay() use, so the
        // container's own roll-over and the direct calls on a repository speak of the same day.
        setAuth(*m_container, signedInAs(testUser(m_userId, QStringLiteral("UTC"))));
        registerJournalLists(*m_container->read(refreshRegistryProvider));
        m_watch = holdSubscription(m_container->listen(activeJournalEntriesProvider, [](const auto &, const auto &) {}));
    }

    // Each call gives a repository with nothing remembered in memory, but over the same cache and
    // clock as the others. A mark that a fresh repository still sees must therefore have come from
    // the cache.
    std::shared_ptr<NoteRepository> freshRepository()
    {
        return std::make_shared<NoteRepository>(m_client, m_cache.get(), &m_scheduler.clock());
    }

    // The virtual clock's today, the day the repository rolls over.
    QString clientDay() const { return todayInTimeZone(QStringLiteral("UTC"), m_scheduler.clock()); }

    // The revision key is left out altogether when none is given, so such notes can be compared by
    // version alone. The returned row carries the id and version that tests read back to build
    // patches.
    ordered_json addDailyNote(QDate day, const char *content, std::optional<qint64> revision = std::nullopt)
    {
        ordered_json row{{"title", day.toString(Qt::ISODate).toStdString()},
                         {"content", content},
                         {"is_daily_note", true},
                         {"daily_note_date", day.toString(Qt::ISODate).toStdString()}};
        if (revision)
            row["revision"] = *revision;
        return add("notes", row);
    }

    // Counts over everything sent since the test began. A test that has already sent a roll-over
    // must take a count beforehand and compare against that.
    int rolloverRequests() const
    {
        int count = 0;
        for (const QString &write : writesSent())
            count += write.startsWith(QStringLiteral("POST /notes/daily-rollover")) ? 1 : 0;
        return count;
    }

    std::vector<Note> rollOver(NoteRepository &repository)
    {
        return runToEnd(repository.rolloverForZone(QStringLiteral("UTC")));
    }

    // Gives nothing while the provider has no value, be it loading or failed, so callers can tell
    // an empty journal from one that has not arrived.
    std::optional<DecodedList<Note>> entries()
    {
        const auto state = m_container->read(activeJournalEntriesProvider);
        if (const auto *list = state.valueOrNull())
            return *list;
        return std::nullopt;
    }
    // A load that failed would otherwise show up only as a false result after the wait, so the
    // provider's own error text is added to the test's output.
    bool entriesLoaded()
    {
        const bool loaded = settle([this] { return entries().has_value(); });
        if (!loaded && m_container->read(activeJournalEntriesProvider).hasError())
            ADD_FAILURE() << m_container->read(activeJournalEntriesProvider).errorMessage().toStdString();
        return loaded;
    }
    // Keeps the entries provider listened to for the whole test. The container is inherited, and
    // derived members are destroyed before those of the base, so the subscription ends while the
    // container still exists.
    std::shared_ptr<void> m_watch;

    // The list is dereferenced unchecked: call this only once entriesLoaded() has returned true.
    QStringList entryTitles()
    {
        QStringList titles;
        const auto list = entries();
        for (const auto &note : *list)
            titles << note->title;
        return titles;
    }
};

TEST_F(JournalStateTest, TheRolloverMovesOpenTodosOnceADayUntilTheMarkIsCleared)
{
    // The rows are dated from the real UTC date, while the mark is checked against clientDay(),
    // which comes from the virtual clock. The two days need not agree, so neither may be used in
    // place of the other here.
    const QDate serverToday = QDateTime::currentDateTimeUtc().date();
    addDailyNote(serverToday.addDays(-3), "- [ ] buy milk\nslept well");
    const auto repository = freshRepository();

    const std::vector<Note> moved = rollOver(*repository);
    ASSERT_EQ(moved.size(), 2u) << "the earlier note and today's note changed";
    EXPECT_EQ(moved[0].content, QStringLiteral("slept well"));
    EXPECT_EQ(moved[1].content, QStringLiteral("- [ ] buy milk"));
    EXPECT_EQ(rolloverRequests(), 1);

    // An empty result means that nothing changed. The request count is what shows that the service
    // was not even asked, since a request that moved nothing could return an empty list too.
    EXPECT_TRUE(rollOver(*repository).empty());
    EXPECT_EQ(rolloverRequests(), 1) << "the second roll-over of the day sends nothing";
    EXPECT_TRUE(rollOver(*freshRepository()).empty());
    EXPECT_EQ(rolloverRequests(), 1) << "the stored mark outlives the repository";

    // A daily note on or after the marked day keeps the mark; one from before it clears the mark.
    runToEnd(repository->getActiveDailyNotes());
    EXPECT_TRUE(runToEnd(repository->rolloverDone(clientDay())));
    // This date has to lie before the virtual clock's day, or reading the notes would keep the
    // mark. The rows added so far carry real, later dates, which is why the read just above left
    // it alone.
    add("notes", {{"title", "old"}, {"is_daily_note", true}, {"daily_note_date", "2023-12-30"}});
    const std::vector<Note> active = runToEnd(repository->getActiveDailyNotes());
    EXPECT_EQ(active.size(), 3u);
    // The clearing is a side effect of getActiveDailyNotes(): the call that returned the old note
    // also dropped the mark, in this repository and, as the next check shows, in the shared cache.
    EXPECT_FALSE(runToEnd(repository->rolloverDone(clientDay())));
    EXPECT_FALSE(runToEnd(freshRepository()->rolloverDone(clientDay()))) << "the stored mark went too";
    rollOver(*repository);
    EXPECT_EQ(rolloverRequests(), 2) << "the cleared day rolls over again";
}

TEST_F(JournalStateTest, RolloversOfOneDayShareTheirRequestAndAFailureLeavesTheDayUnmarked)
{
    const auto repository = freshRepository();
    failNext("POST", "/notes/daily-rollover");
    EXPECT_EQ(apiFailureOf(repository->rolloverForZone(QStringLiteral("UTC"))).statusCode, 503);
    EXPECT_FALSE(runToEnd(repository->rolloverDone(clientDay())));

    // Taken after the failed attempt, so that attempt cannot count towards the single request
    // expected below.
    const int before = rolloverRequests();
    // A QCoro task starts running when it is created, so the first roll-over is already under way
    // when the second is asked for. The zones differ on purpose: requests are shared by the day
    // they fall on, and at the virtual clock's time UTC and London have the same one.
    QCoro::Task<std::vector<Note>> first = repository->rolloverForZone(QStringLiteral("UTC"));
    QCoro::Task<std::vector<Note>> second = repository->rolloverForZone(QStringLiteral("Europe/London"));
    runToEnd(std::move(first));
    runToEnd(std::move(second));
    EXPECT_EQ(rolloverRequests(), before + 1) << "one request for the two callers of the same day";
    EXPECT_TRUE(runToEnd(repository->rolloverDone(clientDay())));
}

TEST_F(JournalStateTest, AnAlreadyAppliedRolloverMarksTheDayAndRefreshesNothing)
{
    addDailyNote(QDateTime::currentDateTimeUtc().date().addDays(-2), "- [ ] call Bob");
    ASSERT_TRUE(entriesLoaded());
    const QStringList before = entryTitles();
    m_applied->enabled = true;
    runToEnd(runDailyNoteRollover(m_container.get()));
    // The mark is set although no note was moved, so the day is not asked for again.
    EXPECT_TRUE(runToEnd(m_container->read(noteRepositoryProvider)->rolloverDone(clientDay())));
    // The condition never holds, so this waits out its full 200 ms. A refresh started by the
    // roll-over gets that time to reach the request log before the reads are counted.
    settle([] { return false; }, std::chrono::milliseconds(200));
    int listReads = 0;
    // The path is matched exactly, so reads of a single day's note under /notes/daily are not
    // counted as list reads.
    for (const auto &request : m_service.requestLog())
        listReads += request.method == u"GET" && request.path == u"/notes" ? 1 : 0;
    EXPECT_EQ(listReads, 1) << "only the first load read the active daily notes";
    EXPECT_EQ(entryTitles(), before);
}

TEST_F(JournalStateTest, ARolloverThatMovedNotesRefreshesTheActiveEntries)
{
    addDailyNote(QDateTime::currentDateTimeUtc().date().addDays(-2), "- [ ] call Bob");
    ASSERT_TRUE(entriesLoaded());
    ASSERT_EQ(entries()->size(), 1u);
    runToEnd(runDailyNoteRollover(m_container.get()));
    // The size is polled because the refresh may still be running when the roll-over's own task
    // has ended.
    EXPECT_TRUE(settle([this] { return entries()->size() == 2; })) << "today's note, made by the roll-over, is listed";
}

// A refreshed access token is the same session: the journal and today's note stay as loaded.
// Another user, or signing out, starts them again.
TEST_F(JournalStateTest, ANewAccessTokenReadsNeitherTheJournalNorTodaysNoteAgain)
{
    addDailyNote(QDate(2026, 3, 2), "b");
    // Today's note must be listened to as well, so that a change of session would make it load
    // again just like the journal.
    const auto daily = holdSubscription(m_container->listen(dailyNoteProvider, [](const auto &, const auto &) {}));
    ASSERT_TRUE(entriesLoaded());
    ASSERT_TRUE(settle([this] { return m_container->read(dailyNoteProvider).hasValue(); }));
    // Matching by prefix covers both the list at /notes and the single notes below it, so one
    // count watches both providers.
    const auto reads = [this] {
        int count = 0;
        for (const auto &request : m_service.requestLog())
            count += request.method == u"GET" && request.path.startsWith(u"/notes") ? 1 : 0;
        return count;
    };
    const int before = reads();
    User ada = testUser(m_userId, QStringLiteral("UTC"));
    // The user keeps the same id and only the tokens differ. A provider that depended on the whole
    // auth state instead of the user would load again here.
    setAuth(*m_container, AuthState::signedIn(std::make_shared<const User>(ada), QStringLiteral("access-2"),
                                              QStringLiteral("refresh-2"), 1));
    // Waits the full 200 ms, as the condition never holds, to give an unwanted read time to be
    // logged.
    settle([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(reads(), before);
    EXPECT_TRUE(entries().has_value()) << "the journal is not loading again";
    EXPECT_TRUE(m_container->read(dailyNoteProvider).hasValue()) << "nor is today's note";

    // Signing out must end in a loaded, empty list and not in a state without a value. The value
    // is tested before the size because the provider may pass through loading on the way.
    setAuth(*m_container, AuthState::signedOut());
    EXPECT_TRUE(settle([this] { return entries().has_value() && entries()->empty(); })) << "signing out empties it";
}

TEST_F(JournalStateTest, APatchKeepsTheNewerCopyAndDropsNotesNoLongerActive)
{
    // The first note has a revision and the other two have none, so the cases below cover both
    // ways of ordering copies.
    const ordered_json kept = addDailyNote(QDate(2026, 3, 1), "a", 5);
    const ordered_json plain = addDailyNote(QDate(2026, 3, 2), "b");
    const ordered_json archived = addDailyNote(QDate(2026, 3, 3), "c");
    ASSERT_TRUE(entriesLoaded());
    // Lays the changes over the row as the service returned it, so whatever a case does not name
    // equals the original note.
    const auto noteFrom = [](ordered_json row, ordered_json changes) {
        row.update(changes);
        return fromJson<Note>(Json::parse(row.dump()));
    };
    const QString keptId = QString::fromStdString(kept["id"].get<std::string>());
    const QString plainId = QString::fromStdString(plain["id"].get<std::string>());
    const QString archivedId = QString::fromStdString(archived["id"].get<std::string>());
    const qint64 plainVersion = plain["version"].get<qint64>();

    // The rows run in order on one notifier and build on each other. Revision 4 loses to the held
    // 5 in spite of its version 99. For the last row the held copy is at plainVersion + 1 without
    // a revision, and the patch, built from the original row, goes back to plainVersion with
    // revision 1. It still wins, title included, because a revision outranks none and the versions
    // differ.
    const struct {
        const char *what;
        QString id;
        ordered_json changes;
        bool applied;
    } cases[] = {
        {"an older revision", keptId, {{"title", "older"}, {"revision", 4}, {"version", 99}}, false},
        {"the same revision", keptId, {{"title", "same"}, {"revision", 5}}, false},
        {"a newer revision", keptId, {{"title", "newer"}, {"revision", 6}}, true},
        {"the same version", plainId, {{"title", "same version"}}, false},
        {"a higher version", plainId, {{"title", "higher"}, {"version", plainVersion + 1}}, true},
        {"a first revision", plainId, {{"title", "first revision"}, {"revision", 1}}, true},
    };
    ActiveJournalEntries &notifier = m_container->notifier(activeJournalEntriesProvider);
    for (const auto &c : cases) {
        const ordered_json &row = c.id == keptId ? kept : plain;
        // The generation has to move exactly when a patch changes the list. If an ignored patch
        // moved it, a running refresh could be made to read again for nothing.
        const quint64 generation = notifier.generation();
        JournalPatch patch;
        patch.upserts.insert_or_assign(c.id, noteFrom(row, c.changes));
        notifier.applyJournalPatch(patch);
        const bool shown = entryTitles().contains(QString::fromStdString(c.changes["title"].get<std::string>()));
        EXPECT_EQ(shown, c.applied) << c.what;
        EXPECT_EQ(notifier.generation() != generation, c.applied) << c.what;
    }

    // One patch takes notes out in two ways: by an upsert whose new copy is archived, and by a
    // plain removal. The added note is built from the plain daily row, which makes it an active
    // daily note under an id not held so far.
    JournalPatch patch;
    patch.upserts.insert_or_assign(archivedId, noteFrom(archived, {{"archived_at", "2026-03-04T10:00:00Z"}, {"version", 9}}));
    patch.upserts.insert_or_assign(QStringLiteral("fresh"),
                                   noteFrom(plain, {{"id", "fresh"}, {"title", "fresh"}, {"version", 1}}));
    patch.removals.insert(keptId);
    notifier.applyJournalPatch(patch);
    EXPECT_EQ(entryTitles(), (QStringList{QStringLiteral("first revision"), QStringLiteral("fresh")}))
        << "archived and removed notes leave, a new daily note joins at the end";
}

TEST_F(JournalStateTest, APatchDuringARefreshMakesTheRefreshReadAgain)
{
    addDailyNote(QDate(2026, 3, 1), "a");
    ASSERT_TRUE(entriesLoaded());
    ActiveJournalEntries &notifier = m_container->notifier(activeJournalEntriesProvider);
    // The refresh begins at once and is left unfinished, so the patch below lands between its
    // request and its answer. Awaiting it here would leave nothing to test.
    QCoro::Task<> refresh = notifier.refresh();
    // The earlier list stays readable during the refresh, which is what lets its first note be
    // copied here.
    Note extra = *entries()->front();
    // The service knows no note with this id. Finding one entry at the end therefore shows that
    // the patched copy gave way to the service's list.
    extra.id = QStringLiteral("patched");
    JournalPatch patch;
    patch.upserts.insert_or_assign(extra.id, extra);
    notifier.applyJournalPatch(patch);
    runToEnd(std::move(refresh));
    int listReads = 0;
    for (const auto &request : m_service.requestLog())
        listReads += request.method == u"GET" && request.path == u"/notes" ? 1 : 0;
    EXPECT_EQ(listReads, 3) << "the load, the refresh and the read again after the patch";
    EXPECT_EQ(entries()->size(), 1u) << "the service's list, read after the patch, stands";
}

TEST_F(JournalStateTest, TheSyncPatchReadsTheJournalAgainWhenItCannotPatch)
{
    const ordered_json today = addDailyNote(QDate(2026, 3, 5), "today", 3);
    ASSERT_TRUE(entriesLoaded());
    const QString todayId = QString::fromStdString(today["id"].get<std::string>());
    const auto listReads = [this] {
        int count = 0;
        for (const auto &request : m_service.requestLog())
            count += request.method == u"GET" && request.path == u"/notes" ? 1 : 0;
        return count;
    };
    // Without today's note loaded the whole journal is read again.
    EXPECT_TRUE(runToEnd(allSucceeded(applyJournalSyncPatch(*m_container, {{todayId, std::nullopt}}))));
    // The first read is the load and the second comes from the patch.
    EXPECT_EQ(listReads(), 2);
    // With no changes there are no tasks to run, and so nothing is read.
    EXPECT_TRUE(applyJournalSyncPatch(*m_container, {}).empty());
}

TEST_F(JournalStateTest, APatchOfTodaysNoteReadsItAgainOnlyWhenTheServiceMovedOn)
{
    const ordered_json row = addDailyNote(QDate(2026, 3, 5), "today", 5);
    const Note held = fromJson<Note>(Json::parse(row.dump()));
    // Each copy starts from the unchanged row, so a case differs from the held note only in the
    // fields it names.
    const auto patchedCopy = [&](ordered_json changes) {
        ordered_json copy = row;
        copy.update(changes);
        return fromJson<Note>(Json::parse(copy.dump()));
    };
    const QString dailyPath = QStringLiteral("/notes/daily/2026-03-05");
    const auto dailyReads = [&] {
        int count = 0;
        for (const auto &request : m_service.requestLog())
            count += request.method == u"GET" && request.path == dailyPath ? 1 : 0;
        return count;
    };
    // A higher version means the text may have changed, and the patch alone is not trusted for it.
    // A newer revision at the same version changes only metadata, which is merged in place.
    // Another note with the same daily date, or the loss of the held one, leaves open which note
    // is the day's, so the service is asked.
    const struct {
        const char *what;
        std::function<void(JournalPatch &)> fill;
        bool readsAgain;
    } cases[] = {
        {"a higher version", [&](JournalPatch &p) { p.upserts.insert_or_assign(held.id, patchedCopy({{"version", held.version + 1}})); }, true},
        {"a newer revision of the same version",
         [&](JournalPatch &p) { p.upserts.insert_or_assign(held.id, patchedCopy({{"revision", 6}, {"is_pinned", true}})); }, false},
        {"another note made the day's daily note",
         [&](JournalPatch &p) { p.upserts.insert_or_assign(QStringLiteral("other"), patchedCopy({{"id", "other"}})); }, true},
        {"the note removed", [&](JournalPatch &p) { p.removals.insert(held.id); }, true},
    };
    // Every case gets its own container holding the original note, so a patch applied in one
    // cannot affect the next. The provider starts with that value instead of loading it.
    for (const auto &c : cases) {
        ProviderContainer container(m_scheduler,
                                    {apiClientProvider.overrideWithValue(m_client),
                                     collectionReadContextProvider.overrideWithValue(readContext()),
                                     dailyNoteProvider.overrideWithValue(AsyncValue<std::optional<Note>>::data(held))});
        const auto watch = holdSubscription(container.listen(dailyNoteProvider, [](const auto &, const auto &) {}));
        // The request log is shared by all the cases, so only reads made after this point belong
        // to the current one.
        const int before = dailyReads();
        JournalPatch patch;
        c.fill(patch);
        runToEnd(container.notifier(dailyNoteProvider).applyJournalPatch(patch));
        EXPECT_EQ(dailyReads() > before, c.readsAgain) << c.what;
        // With no read made, revision 6 and the pin can only have come from the patch itself.
        if (!c.readsAgain) {
            const auto value = container.read(dailyNoteProvider).value();
            EXPECT_EQ(value->revision, 6) << c.what;
            EXPECT_TRUE(value->isPinned) << c.what;
        }
    }
}

} // namespace
} // namespace quellory::testing
