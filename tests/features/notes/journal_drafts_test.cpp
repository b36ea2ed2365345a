// Journal drafts: what a day without a note on the service is written in, the id it keeps for its
// day, and the one draft callers share.

#include "core/store/entity_cache.h"
#include "features/notes/journal/journal_drafts.h"
#include "features/notes/public/note_repository.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/providers/provider_container.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Runs the drafts notifier against a real entity cache in a temporary directory and a fake
// transport. The repository is given a bare pointer to the cache, so the cache must outlive the
// container, and the directory, declared first, outlives them both.
class JournalDraftsTest : public ::testing::Test {
protected:
    JournalDraftsTest()
    {
        EntityCacheOptions options;
        options.rootDirectory = dir.path();
        options.serverScopeKey = [] { return QStringLiteral("scope"); };
        options.clock = &scheduler.clock();
        cache = std::make_unique<EntityCache>(options);
        // The user is set before the index is loaded, and the container comes last because its
        // repository override takes the cache pointer.
        cache->setUser(QStringLiteral("u1"));
        runToEnd(cache->loadIndex());
        container = std::make_unique<ProviderContainer>(
            scheduler, std::vector<Override>{fakeAuthOverride(),
                                             noteRepositoryProvider.overrideWithValue(
                                                 std::make_shared<NoteRepository>(client, cache.get()))});
    }
    ~JournalDraftsTest() override
    {
        // The container goes first, as it holds the repository that points at the cache. Writes
        // still under way are then finished before the cache is closed, and the directory is
        // removed after that, with the members.
        container.reset();
        runToEnd(cache->pendingWrites());
        runToEnd(cache->close());
    }

    JournalDrafts &drafts() { return container->notifier(journalDraftsProvider); }
    // Today defaults to a fixed March 5, 2026, so results do not depend on the day the tests run.
    Note draftOn(QDate day, QDate today = QDate(2026, 3, 5)) { return runToEnd(drafts().draftForDay(day, today)); }
    bool isDraft(const QString &id) { return container->read(isJournalDraftProvider(id)); }

    QTemporaryDir dir;
    VirtualScheduler scheduler;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client =
        std::make_shared<HttpClient>(transport, BaseOptions{.baseUrl = "https://service.test"});
    std::unique_ptr<EntityCache> cache;
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(JournalDraftsTest, ADraftIsTitledByItsDayAndIsADailyNoteFromTodayOn)
{
    // The flag is decided against today, March 5, 2026: the same day counts and so does December
    // 31, while March 4 is one day too early. A past day still gets a title and a date, just not
    // the flag.
    const struct {
        QDate day;
        const char *title;
        bool daily;
    } cases[] = {
        {QDate(2026, 3, 5), "March 5, 2026", true},
        {QDate(2026, 3, 4), "March 4, 2026", false},
        {QDate(2026, 12, 31), "December 31, 2026", true},
        {QDate(2025, 1, 9), "January 9, 2025", false},
    };
    for (const auto &c : cases) {
        const Note draft = draftOn(c.day);
        EXPECT_EQ(draft.title, QLatin1String(c.title));
        EXPECT_EQ(draft.isDailyNote, c.daily) << c.title;
        ASSERT_TRUE(draft.dailyNoteDate) << c.title;
        EXPECT_EQ(draft.dailyNoteDate->toQDateTime().date(), c.day) << "the past day keeps its date";
        EXPECT_EQ(draft.version, 0);
        EXPECT_FALSE(draft.contentDelta);
        EXPECT_FALSE(draft.id.isEmpty());
        EXPECT_TRUE(isDraft(draft.id));
    }
    // Drafts for different days are held side by side, so four calls leave four drafts.
    EXPECT_EQ(container->read(journalDraftsProvider).size(), std::size(cases));
    EXPECT_TRUE(transport->requests().empty()) << "a draft is never made on the service";
}

TEST_F(JournalDraftsTest, ADayKeepsItsIdUntilANoteIsStoredUnderIt)
{
    const QDate day(2026, 3, 5);
    const Note first = draftOn(day);
    EXPECT_EQ(draftOn(day).id, first.id) << "the held draft";

    // Removing drops the held draft but not the link from day to id. Asking again makes a draft
    // under the same id, so anything that already refers to it stays valid.
    drafts().remove(first.id);
    EXPECT_FALSE(isDraft(first.id));
    EXPECT_EQ(draftOn(day).id, first.id) << "the id remembered for the day";

    drafts().remove(first.id);
    // A cached note detail under the draft's id means that the id is taken by a real note. Reusing
    // it would put a blank draft in that note's place, so the day gets a new id, which is then
    // remembered in turn.
    cache->putOne(QStringLiteral("note_detail"), first.id, Json{{"id", first.id.toStdString()}});
    const Note fresh = draftOn(day);
    EXPECT_NE(fresh.id, first.id) << "the day's id names a stored note now";
    EXPECT_EQ(draftOn(day).id, fresh.id);
    EXPECT_NE(draftOn(QDate(2026, 3, 6)).id, fresh.id) << "another day, another id";
}

TEST_F(JournalDraftsTest, CallersAskingForOneDayAtOnceShareOneDraft)
{
    const QDate day(2026, 3, 5);
    std::vector<QString> ids;
    // The captures live in the lambda object and not in the coroutine, so ask, ids and day must
    // outlive both tasks.
    const auto ask = [&]() -> QCoro::Task<> { ids.push_back((co_await drafts().draftForDay(day, day)).id); };
    // Both calls are begun before either is run to its end, so the second cannot rely on the first
    // having finished. They must still yield one id and one held draft.
    QCoro::Task<> one = ask();
    QCoro::Task<> two = ask();
    runToEnd(std::move(one));
    runToEnd(std::move(two));
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(container->read(journalDraftsProvider).size(), 1u);
}

TEST_F(JournalDraftsTest, PutReplacesTheDraftOfItsIdInPlace)
{
    const Note first = draftOn(QDate(2026, 3, 4));
    const Note second = draftOn(QDate(2026, 3, 5));
    // The copy keeps the id, which is what put() matches on. The older draft is the one edited, so
    // a replacement that removed it and added it at the end would swap the two and fail below.
    Note edited = first;
    edited.title = QStringLiteral("Rainy day");
    drafts().put(edited);
    const std::vector<Note> held = container->read(journalDraftsProvider);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].title, QStringLiteral("Rainy day")) << "kept in the order the drafts were made";
    EXPECT_EQ(held[1].id, second.id);
    EXPECT_FALSE(isDraft(QStringLiteral("other")));
}

TEST_F(JournalDraftsTest, AnotherUserStartsWithNoDrafts)
{
    setAuth(*container, signedInAs(testUser(QStringLiteral("u1"))));
    const Note mine = draftOn(QDate(2026, 3, 5));
    // Setting the auth state again must not clear the drafts when the user id is the same, or a
    // session refresh would lose what is being written.
    setAuth(*container, signedInAs(testUser(QStringLiteral("u1")))); // a refreshed session, same user
    EXPECT_TRUE(isDraft(mine.id));
    // A different user id empties the whole list, so one user's drafts do not show up for the
    // next.
    setAuth(*container, signedInAs(testUser(QStringLiteral("u2"))));
    EXPECT_FALSE(isDraft(mine.id));
    EXPECT_TRUE(container->read(journalDraftsProvider).empty());
}

} // namespace
} // namespace quellory::testing
