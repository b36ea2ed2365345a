// The Looking Back repository and history over the stand-in service (real HTTP): the records as the
// service sends them, paging, removals that the service refuses or the outbox keeps, and feedback
// applied to every live copy of a memory.

#include "features/knowledge/memory_format.h"
#include "features/knowledge/memory_history.h"
#include "features/tasks/public/today_memory.h"
#include "platform/providers/held_subscription.h"
#include "tests/features/organisation/organisation_service_fixture.h"

namespace quellory::testing {
namespace {

// Builds one memory as the service would send it, with valid values for the fields below. Tests
// name only what they want different in extra.
Json memoryRow(const char *id, const char *localDate, Json extra = Json::object())
{
    Json row{{"id", id},
             {"local_date", localDate},
             {"tier", "on_this_day"},
             {"years_ago", 2.0},
             {"months_ago", nullptr},
             {"headline", std::string("Headline ") + id},
             {"body", "Body"},
             {"tone", "warm"},
             {"hero", {{"entity_type", "note"}, {"entity_id", "n1"}, {"title", "Trip"}, {"snippet", ""},
                       {"occurred_at", "2024-03-05T10:00:00Z"}}}};
    // The merge is shallow: a key in extra replaces the whole value under that name, or is added
    // when the row lacks it. So {"tier", nullptr} turns "on_this_day" into null, and {"feedback",
    // "great"} adds a field the plain row does not have.
    row.update(extra);
    return row;
}

// Separates what a record can do without from what it cannot: an unknown tier or bad feedback
// still gives a Memory, while a null tier or a missing hero throws and gives none.
TEST(MemoryRecordTest, ReadsTheServiceShapesAndDropsBadFeedback)
{
    QStringList warnings;
    // The sink writes into the local list by reference, which lets the checks below count warnings
    // one by one.
    setMemoryWarningSink([&](const QString &warning) { warnings << warning; });
    const Memory plain = readMemory(memoryRow("m1", "2024-03-05", {{"more", nullptr}}));
    // The row carries 2.0, a JSON float, and the record must still hold the whole number 2. A null
    // "more" in the same row reads as empty rather than as an error.
    EXPECT_EQ(plain.yearsAgo, 2);
    EXPECT_TRUE(plain.more.isEmpty());
    // A tier that is text but unknown falls back to monthsAgo; only a tier of the wrong type is
    // refused, as the next check shows.
    EXPECT_EQ(readMemory(memoryRow("m1", "2024-03-05", {{"tier", "someday"}})).tier, MemoryTier::monthsAgo);
    EXPECT_THROW(readMemory(memoryRow("m1", "2024-03-05", {{"tier", nullptr}})), std::exception);
    Json noHero = memoryRow("m1", "2024-03-05");
    noHero.erase("hero");
    EXPECT_THROW(readMemory(noHero), std::exception);

    // Feedback of the wrong JSON type and an object with an unknown value are dropped with
    // differently worded warnings. Only the start of each text is compared, so its tail may change
    // freely.
    EXPECT_FALSE(readMemory(memoryRow("m1", "2024-03-05", {{"feedback", "great"}})).feedback);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("dropped memory feedback: not a JSON object (string")));
    EXPECT_FALSE(readMemory(memoryRow("m1", "2024-03-05", {{"feedback", {{"value", "meh"}}}})).feedback);
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings[1].startsWith(QStringLiteral("dropped unparseable memory feedback: ")));
    // An unknown reason costs only the reason: the negative value survives, unlike the unknown
    // value "meh" above, which lost the whole feedback.
    const auto negative =
        readMemory(memoryRow("m1", "2024-03-05", {{"feedback", {{"value", "negative"}, {"reason", "odd"}}}})).feedback;
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->value, MemoryFeedbackValue::negative);
    EXPECT_FALSE(negative->reason);
    // The sink refers to the local list, so it is replaced while that list still exists.
    setMemoryWarningSink({});

    // The key puts month and day behind the fixed year 2000, each padded to two digits, so January
    // 7 becomes "2000-01-07".
    EXPECT_EQ(hiddenDateKey(HiddenDate{12, 25}), QStringLiteral("2000-12-25"));
    EXPECT_EQ(hiddenDateKey(HiddenDate{1, 7}), QStringLiteral("2000-01-07"));
}

TEST(MemoryFormatTest, TierHeadingsAndDates)
{
    Memory memory;
    // Missing counts are treated by tier: on this day drops the years part, this week assumes one
    // year, and months ago assumes six months even when a year count of 4 is present. Zero is not
    // missing, so it is printed, and in the plural.
    const struct {
        MemoryTier tier;
        std::optional<qint64> years;
        std::optional<qint64> months;
        const char *heading;
    } cases[] = {
        {MemoryTier::onThisDay, std::nullopt, std::nullopt, "ON THIS DAY"},
        {MemoryTier::onThisDay, 1, std::nullopt, "ON THIS DAY · 1 YEAR AGO"},
        {MemoryTier::aroundThisTime, 1, std::nullopt, "AROUND THIS TIME LAST YEAR"},
        {MemoryTier::aroundThisTime, 3, std::nullopt, "AROUND THIS TIME · 3 YEARS AGO"},
        {MemoryTier::thisWeek, std::nullopt, std::nullopt, "THIS WEEK · 1 YEAR AGO"},
        {MemoryTier::thisWeek, 0, std::nullopt, "THIS WEEK · 0 YEARS AGO"},
        {MemoryTier::monthsAgo, 4, std::nullopt, "6 MONTHS AGO"},
        {MemoryTier::monthsAgo, std::nullopt, 3, "3 MONTHS AGO"},
    };
    for (const auto &c : cases) {
        // One Memory serves all the cases, so all three fields are set each time; otherwise a
        // count from the previous case would leak into the next heading.
        memory.tier = c.tier;
        memory.yearsAgo = c.years;
        memory.monthsAgo = c.months;
        EXPECT_EQ(memoryTierLabel(memory), QString::fromUtf8(c.heading));
    }
    memory.tier = MemoryTier::aroundThisTime;
    memory.yearsAgo = 3;
    EXPECT_EQ(memoryTierSpoken(memory), QStringLiteral("around this time, 3 years ago"));
    EXPECT_EQ(memoryDateLabel(QStringLiteral("2024-03-05")), QStringLiteral("Tue, Mar 5, 2024"));
    EXPECT_EQ(memoryDayLabel(QStringLiteral("2024-03-05")), QStringLiteral("March 5"));
    // A date that cannot be parsed is returned as it came instead of giving an empty label.
    EXPECT_EQ(memoryDateLabel(QStringLiteral("someday")), QStringLiteral("someday"));
    // Tier and years are still those set above, which is where "around this time, 3 years ago"
    // comes from. The unreadable date does not disturb the spoken text.
    memory.localDate = QStringLiteral("someday");
    memory.headline = QStringLiteral("Trip");
    EXPECT_EQ(memoryHeadlineSpoken(memory), QStringLiteral("Looking Back: around this time, 3 years ago. Trip"));
}

// A month heading is added when the month differs from the last one seen. The unreadable date gets
// no heading and stays in its place in the list, and December's second memory shares the heading
// of its first.
TEST(MemoryFormatTest, TimelineHeadsEachNewMonth)
{
    RecordList<Memory> memories;
    for (const char *date : {"2024-03-05", "2024-03-01", "bad", "2023-12-25", "2023-12-02"}) {
        Memory memory;
        memory.id = QString::fromLatin1(date);
        memory.localDate = QString::fromLatin1(date);
        memories.append(std::make_shared<const Memory>(memory));
    }
    QStringList shape;
    // An entry is either a memory or a heading: a null memory marks a heading. The "# " prefix
    // keeps the two apart in the flat list that is compared.
    for (const MemoryTimelineEntry &entry : memoryTimeline(memories))
        shape << (entry.memory ? entry.memory->id : QStringLiteral("# ") + entry.monthHeader);
    EXPECT_EQ(shape, (QStringList{"# MARCH 2024", "2024-03-05", "2024-03-01", "bad", "# DECEMBER 2023",
                                  "2023-12-25", "2023-12-02"}));
}

// Adds to the service fixture an outbox a test can arm, rows to page through, and helpers that
// drive and read the history provider.
class MemoryServiceTest : public OrganisationServiceTest {
protected:
    MemoryServiceTest() { m_client->addInterceptor(m_outbox); }

    void addMemories(int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::string id = "m" + std::to_string(i);
            // Each row is one day older than the one before, m0 on 2025-12-28 and m1 on
            // 2025-12-27, so the newest-first order of the history matches the order of the ids.
            const QString date = QDate(2025, 12, 28).addDays(-i).toString(Qt::ISODate);
            add("memories", memoryRow(id.c_str(), date.toStdString().c_str()));
        }
    }
    MemoriesHistoryNotifier &history() { return container().notifier(memoriesHistoryProvider); }
    MemoriesHistoryState loadedHistory()
    {
        const auto state = container().read(memoriesHistoryProvider);
        // While nothing has loaded this gives an empty state, so ids() returns an empty list
        // instead of reading a value that is not there.
        return state.hasValue() ? state.value() : MemoriesHistoryState{};
    }
    QStringList ids()
    {
        QStringList ids;
        for (const auto &memory : loadedHistory().items)
            ids << memory->id;
        return ids;
    }
    void watchHistory()
    {
        // The subscription is kept in m_watches so that the history stays listened to after this
        // helper returns. The wait also checks isLoading, since a state can hold an older value
        // while it loads again.
        m_watches.push_back(holdSubscription(container().listen(memoriesHistoryProvider, [](const auto &, const auto &) {})));
        ASSERT_TRUE(settle([&] {
            const auto state = container().read(memoriesHistoryProvider);
            return state.hasValue() && !state.isLoading();
        }));
    }
    int historyReads()
    {
        int reads = 0;
        // Only GETs on exactly this path count, so removals and feedback requests do not disturb a
        // before-and-after comparison.
        for (const auto &request : m_service.requestLog())
            reads += request.method == u"GET" && request.path == u"/memories" ? 1 : 0;
        return reads;
    }

    // Shared with the client's interceptors, so setting armed here changes how the client handles
    // a write.
    std::shared_ptr<OutboxNextWrite> m_outbox = std::make_shared<OutboxNextWrite>();
    std::vector<std::shared_ptr<void>> m_watches;
};

TEST_F(MemoryServiceTest, PagesUntilTheLastPageAndStopsAfterAFailure)
{
    // With pages of 20, 45 memories make two full pages and one of 5.
    addMemories(45);
    watchHistory();
    EXPECT_EQ(ids().size(), 20);
    EXPECT_EQ(loadedHistory().nextCursor, QStringLiteral("20"));
    runToEnd(history().loadMore());
    EXPECT_EQ(ids().size(), 40);

    // The failed page clears the cursor, and without a cursor loadMore sends nothing. The read
    // count is taken after the failure so that it shows only what the following call adds.
    failNext("GET", "/memories");
    runToEnd(history().loadMore());
    EXPECT_EQ(ids().size(), 40) << "the loaded pages stay";
    EXPECT_FALSE(loadedHistory().nextCursor);
    const int reads = historyReads();
    runToEnd(history().loadMore());
    EXPECT_EQ(historyReads(), reads) << "no page is asked for until a refresh";

    // The refresh starts again from the first page and brings the cursor back, so two more loads
    // go from 20 through 40 to 45.
    runToEnd(history().refresh());
    runToEnd(history().loadMore());
    runToEnd(history().loadMore());
    EXPECT_EQ(ids().size(), 45);
    EXPECT_FALSE(loadedHistory().nextCursor);
}

TEST_F(MemoryServiceTest, TodaysMemoryWithMalformedFeedbackStillShows)
{
    add("memories", memoryRow("m1", "2025-12-28", {{"feedback", "great"}}));
    // Today's memory is read both straight through the client and through the repository, and each
    // must keep the memory although its feedback is malformed.
    const auto today = runToEnd(fetchTodayMemory(m_client, {}));
    ASSERT_TRUE(today);
    EXPECT_EQ(today->id, QStringLiteral("m1"));
    EXPECT_FALSE(today->feedback);
    EXPECT_EQ(runToEnd(container().read(memoryRepositoryProvider)->today()).memory->id, QStringLiteral("m1"));
}

TEST_F(MemoryServiceTest, RemovalsComeBackOnlyWhenTheServiceRefuses)
{
    addMemories(3);
    watchHistory();
    // An id that is not in the history reports failure.
    EXPECT_FALSE(runToEnd(history().remove(QStringLiteral("nope"))));

    // The refused memory must return between m0 and m2, not at the end of the list.
    failNext("DELETE", "/memories/m1");
    EXPECT_FALSE(runToEnd(history().remove(QStringLiteral("m1"))));
    EXPECT_EQ(ids(), (QStringList{"m0", "m1", "m2"})) << "back in its place";

    m_outbox->armed = true;
    EXPECT_TRUE(runToEnd(history().remove(QStringLiteral("m1"))));
    EXPECT_EQ(ids(), (QStringList{"m0", "m2"})) << "kept in the outbox counts as done";

    // A refused clear leaves the list as it was. After the accepted one the service's own store is
    // checked too, because an empty list alone would not show that the rows were deleted there.
    failNext("DELETE", "/memories");
    EXPECT_FALSE(runToEnd(history().clearAll()));
    EXPECT_EQ(ids(), (QStringList{"m0", "m2"}));
    EXPECT_TRUE(runToEnd(history().clearAll()));
    EXPECT_TRUE(ids().isEmpty());
    EXPECT_TRUE(m_service.entities().all(QStringLiteral("memories"), m_userId).empty());
}

TEST_F(MemoryServiceTest, FeedbackReachesTheHistoryAndTodayAndIsUndoneOnRefusal)
{
    addMemories(2);
    // Today's memory is the service's newest stored one, m1.
    const std::shared_ptr<HttpClient> client = m_client;
    // The container is replaced before anything is watched, so both subscriptions below belong to
    // the new one. The override holds its own shared reference to the client.
    m_container = std::make_unique<ProviderContainer>(
        m_scheduler, std::vector<Override>{apiClientProvider.overrideWithValue(m_client),
                                           fetchTodayMemoryProvider.overrideWithValue(FetchTodayMemory(
                                               [client] { return fetchTodayMemory(client, {}); }))});
    m_watches.push_back(holdSubscription(container().listen(todayMemoryProvider, [](const auto &, const auto &) {})));
    ASSERT_TRUE(settle([&] {
        // A loaded state may still hold a null memory, so the pointer is tested before its id is
        // read.
        const auto state = container().read(todayMemoryProvider);
        return state.hasValue() && state.value() && state.value()->id == QStringLiteral("m1");
    }));
    // Both copies of m1 must be loaded before the feedback changes, since the test is about
    // updating them together.
    watchHistory();
    MemoryActions &actions = container().notifier(memoryActionsProvider);

    // A reason is passed with a positive value on purpose, to show that it is sent as null.
    runToEnd(actions.setFeedback(QStringLiteral("m1"), MemoryFeedbackValue::positive, MemoryFeedbackReason::dontShowTopic));
    EXPECT_TRUE(m_service.requestLog().back().body.contains("\"reason\":null")) << "a positive value sends no reason";
    // The history is m0, m1, so index 1 is the memory that was rated.
    ASSERT_TRUE(loadedHistory().items[1]->feedback);
    EXPECT_EQ(loadedHistory().items[1]->feedback->value, MemoryFeedbackValue::positive);
    ASSERT_TRUE(container().read(todayMemoryProvider).value()->feedback);

    // The refusal reaches the caller as an ApiError, and both copies must show the feedback again,
    // not just the history.
    failNext("DELETE", "/memories/m1/feedback");
    EXPECT_THROW(runToEnd(actions.clearFeedback(QStringLiteral("m1"))), ApiError);
    ASSERT_TRUE(loadedHistory().items[1]->feedback) << "put back after the refusal";
    ASSERT_TRUE(container().read(todayMemoryProvider).value()->feedback);

    runToEnd(actions.clearFeedback(QStringLiteral("m1")));
    EXPECT_FALSE(loadedHistory().items[1]->feedback);
    EXPECT_FALSE(container().read(todayMemoryProvider).value()->feedback);
}

} // namespace
} // namespace quellory::testing
