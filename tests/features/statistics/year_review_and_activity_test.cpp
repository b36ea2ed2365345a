// The year in review's years, grid and cards, and the profile's "Your activity" card: its values,
// placeholders and inline error.

#include "features/knowledge/public/knowledge_providers.h"
#include "features/statistics/data/statistics_providers.h"
#include "features/statistics/screen/activity_card_model.h"
#include "features/statistics/screen/year_in_review_model.h"
#include "platform/async/scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory::testing {
namespace {

// The years count down from the year passed in, which is itself included, so 2026 ends at 2022.
// The grid turns from two to three columns exactly at a width of 560.
TEST(YearInReview, TheMenuOffersFiveYearsNewestFirstAndNoneToCome)
{
    EXPECT_EQ(yearReviewYears(2026), (std::vector<int>{2026, 2025, 2024, 2023, 2022}));
    const std::pair<double, int> widths[] = {{559, 2}, {560, 3}, {300, 2}, {720, 3}};
    for (const auto &[width, columns] : widths)
        EXPECT_EQ(yearStatColumns(width), columns) << width;
}

std::shared_ptr<const TopProjectSummary> topProject(const char *id, const char *name, qint64 completed)
{
    TopProjectSummary project;
    project.projectId = QString::fromLatin1(id);
    project.projectName = QString::fromLatin1(name);
    project.tasksCompleted = completed;
    return std::make_shared<const TopProjectSummary>(project);
}

// Visible numbers keep plain digits, "1024", whereas the spoken text groups them, "1,024". The two
// forms are easy to swap by mistake, so the same count is checked in both.
TEST(YearInReview, TheCardsShowTheSummaryAsSentAndNumberTheTopProjects)
{
    YearlySummaryData summary;
    summary.totalTasksCompleted = 1024;
    summary.totalTasksCreated = 1500;
    // Zero on purpose: the best streak keeps its positive tone even then, unlike the
    // current-streak tile of the statistics page, which has no tone at 0.
    summary.longestCompletionStreak = 0;
    summary.bestMonth = QStringLiteral("March");
    summary.mostProductiveDay = QStringLiteral("Tuesday");
    summary.topProjects = {topProject("garden", "Garden", 1024), topProject("home", "Home", 1)};
    const YearReviewCards cards = yearReviewCards(summary);
    EXPECT_EQ(cards.hero.value(QStringLiteral("completed")).toString(), QStringLiteral("1024"));
    EXPECT_EQ(cards.hero.value(QStringLiteral("createdLine")).toString(), QStringLiteral("of 1500 created"));
    // Checked before at(2) below, which must not be called with an index outside the list.
    ASSERT_EQ(cards.tiles.size(), 5);
    const QVariantMap streak = cards.tiles.at(2).toMap();
    EXPECT_EQ(streak.value(QStringLiteral("label")).toString(), QStringLiteral("best streak"));
    EXPECT_EQ(streak.value(QStringLiteral("tone")).toString(), QStringLiteral("positive")) << "even at 0";
    ASSERT_EQ(cards.highlights.size(), 2) << "only the highlights the service sent";
    EXPECT_EQ(cards.highlights.at(0).toMap().value(QStringLiteral("label")).toString(),
              QStringLiteral("Best month"));
    EXPECT_EQ(cards.highlights.at(1).toMap().value(QStringLiteral("label")).toString(),
              QStringLiteral("Busiest day of the week"));
    ASSERT_EQ(cards.topProjects.size(), 2);
    // The rank is the project's position in the list the service sent, counted from 1. The second
    // project has a single completion and so needs "task", not "tasks".
    const QVariantMap first = cards.topProjects.at(0).toMap();
    EXPECT_EQ(first.value(QStringLiteral("count")).toString(), QStringLiteral("1024"));
    EXPECT_EQ(first.value(QStringLiteral("spoken")).toString(),
              QStringLiteral("Number 1, Garden, 1,024 tasks completed"));
    EXPECT_EQ(cards.topProjects.at(1).toMap().value(QStringLiteral("spoken")).toString(),
              QStringLiteral("Number 2, Home, 1 task completed"));
    // With neither a best month nor a busiest day there is no highlight, not one with an empty
    // value.
    EXPECT_TRUE(yearReviewCards(YearlySummaryData{}).highlights.isEmpty());
}

// One placeholder replaces the row while nothing has arrived; its tiles then hold empty strings,
// so nothing is marked twice. As soon as one value is there, 3 in the second call, each tile still
// missing gets its own placeholder, named by its label in lower case.
TEST(ActivityCard, PlaceholdersCoverTheWholeRowOnlyWhileEveryValueIsAbsent)
{
    const std::vector<ActivityTile> none{{QStringLiteral("Tasks created"), {}},
                                         {QStringLiteral("Knowledge"), {}}};
    const ActivityPlaceholders whole = activityPlaceholders(none);
    EXPECT_TRUE(whole.wholeRow);
    EXPECT_EQ(whole.perTile, (std::vector<QString>{QString(), QString()}));
    const ActivityPlaceholders some =
        activityPlaceholders({{QStringLiteral("Tasks created"), 3}, {QStringLiteral("Knowledge"), {}}});
    EXPECT_FALSE(some.wholeRow);
    EXPECT_EQ(some.perTile, (std::vector<QString>{QString(), QStringLiteral("knowledge")}));
}

// Fixed statistics for every test, with the state of the knowledge list as the one thing that
// varies. The three counts differ, so a tile showing the wrong one is noticed.
class ActivityCardTest : public ::testing::Test {
protected:
    ActivityCardTest()
    {
        m_stats.tasks.created = 12345;
        m_stats.tasks.completed = 40;
        m_stats.notes.created = 7;
    }
    // Replaces both sources of the card, so its values come from the test alone. The caller picks
    // the knowledge state: data, loading or an error.
    std::unique_ptr<ProviderContainer> containerWith(AsyncValue<RecordList<KnowledgeEntity>> knowledge)
    {
        return std::make_unique<ProviderContainer>(
            m_scheduler,
            std::vector<Override>{allTimeStatsProvider.overrideWithValue(m_stats),
                                  knowledgeEntitiesProvider.overrideWithValue(std::move(knowledge))});
    }
    // Reads the values in tile order, which makes the order part of what is compared.
    static QStringList valuesOf(const ActivityCardModel &card)
    {
        QStringList values;
        for (const QVariant &tile : card.tiles())
            values << tile.toMap().value(QStringLiteral("value")).toString();
        return values;
    }

    // The containers are locals of the test body, so they are gone before this scheduler that they
    // were built with.
    VirtualScheduler m_scheduler;
    AnalyticsStats m_stats;
};

TEST_F(ActivityCardTest, ValuesArePlainDigitsAndAKnowledgeFailureShowsTheInlineError)
{
    RecordList<KnowledgeEntity> three{std::make_shared<const KnowledgeEntity>(),
                                      std::make_shared<const KnowledgeEntity>(),
                                      std::make_shared<const KnowledgeEntity>()};
    // Declared before the card that uses it, and therefore destroyed after it. The same holds for
    // the two pairs below.
    auto loaded = containerWith(AsyncValue<RecordList<KnowledgeEntity>>::data(three));
    ActivityCardModel card(*loaded);
    // The card is read only after the queued microtasks have run, so that pending updates have
    // reached it.
    m_scheduler.runMicrotasks();
    EXPECT_EQ(valuesOf(card), (QStringList{"12345", "40", "7", "3"}));
    EXPECT_FALSE(card.failed());

    // The statistics are there but knowledge is not, so the row as a whole has no placeholder and
    // only the fourth tile does.
    auto loading = containerWith(AsyncValue<RecordList<KnowledgeEntity>>::loading());
    ActivityCardModel waiting(*loading);
    m_scheduler.runMicrotasks();
    EXPECT_EQ(waiting.rowPlaceholder(), QString());
    EXPECT_EQ(waiting.tiles().at(3).toMap().value(QStringLiteral("placeholder")).toString(),
              QStringLiteral("knowledge"));
    EXPECT_EQ(waiting.tiles().at(0).toMap().value(QStringLiteral("placeholder")).toString(), QString());

    // One failed source is enough for the inline error; the card does not wait for both to fail.
    auto failing = containerWith(AsyncValue<RecordList<KnowledgeEntity>>::fromError(
        std::make_exception_ptr(std::runtime_error("no knowledge"))));
    ActivityCardModel failed(*failing);
    m_scheduler.runMicrotasks();
    EXPECT_TRUE(failed.failed()) << "the stats arrived, yet the knowledge list failed";
}

} // namespace
} // namespace quellory::testing
