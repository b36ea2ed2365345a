#include "features/import/core/import_engine.h"
#include "features/import/core/import_plan.h"
#include "features/import/core/import_screen_texts.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

ImportOutcome outcomeOf(int tasks, int skipped, int failures, QStringList tagsNotAdded = {})
{
    ImportOutcome outcome;
    outcome.created = {{"area", 0}, {"project", 0}, {"section", 0}, {"tag", 0}, {"note", 0}, {"task", tasks}};
    outcome.skipped = skipped;
    for (int i = 0; i < failures; ++i)
        outcome.failures.push_back({QStringLiteral("x%1").arg(i), QStringLiteral("task"), QStringLiteral("bad")});
    outcome.tagsNotAdded = std::move(tagsNotAdded);
    return outcome;
}

TEST(ImportScreenTextsTest, TheResultHeadlineFollowsWhatWasCreatedSkippedAndRefused)
{
    const struct {
        ImportOutcome outcome;
        const char *headline;
    } cases[] = {
        {outcomeOf(0, 4, 0), "Nothing new, everything in this export was already in Quellory."},
        {outcomeOf(0, 4, 1), "Nothing was created from this export."},
        {outcomeOf(0, 0, 0), "Nothing was created from this export."},
        {outcomeOf(1, 0, 0), "All done, 1 item imported."},
        {outcomeOf(1234, 0, 0), "All done, 1,234 items imported."},
        {outcomeOf(3, 0, 0, {QStringLiteral("a")}), "Imported 3 items."},
        {outcomeOf(1, 0, 2), "Imported 1 item."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.headline);
        EXPECT_EQ(importResultHeadline(c.outcome), QString::fromUtf8(c.headline));
    }
    EXPECT_EQ(importButtonLabel(0), QStringLiteral("Import 0 items"));
    EXPECT_EQ(importButtonLabel(1), QStringLiteral("Import 1 item"));
}

TEST(ImportScreenTextsTest, TheTagLimitTextNamesFiveTagsAndCountsTheRest)
{
    EXPECT_FALSE(importTagLimitText({}).has_value());
    EXPECT_EQ(importTagLimitText({QStringLiteral("a")}),
              QStringLiteral("You've reached the limit of 500 tags, so this tag wasn't created: a. Merge or delete tags "
                             "you don't use, then add them by hand."));
    EXPECT_EQ(importTagLimitText({QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("You've reached the limit of 500 tags, so these tags weren't created: a and b. Merge or "
                             "delete tags you don't use, then add them by hand."));
    EXPECT_EQ(importTagLimitText(QString("abcdefg").split(QString(), Qt::SkipEmptyParts)),
              QStringLiteral("You've reached the limit of 500 tags, so these tags weren't created: a, b, c, d, e and 2 "
                             "more. Merge or delete tags you don't use, then add them by hand."));
}

TEST(ImportScreenTextsTest, TheFailureListShowsTwentyRowsLabelledByFilePathOrKind)
{
    ImportPlan plan;
    plan.notes.push_back({QStringLiteral("Trip"), QString(), QStringLiteral("n1"), {}, {}, QStringLiteral("notes/Trip.md")});
    ImportOutcome outcome = outcomeOf(0, 0, 22);
    outcome.failures.insert(outcome.failures.begin(), {QStringLiteral("n1"), QStringLiteral("note"), QStringLiteral("no")});
    const auto list = importFailureList(outcome, plan);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->heading, QStringLiteral("23 items couldn't be created"));
    ASSERT_EQ(list->rows.size(), 20u);
    EXPECT_EQ(list->rows[0].label, QStringLiteral("notes/Trip.md"));
    EXPECT_EQ(list->rows[1].label, QStringLiteral("Task"));
    EXPECT_EQ(list->more, QStringLiteral("…and 3 more"));
    EXPECT_FALSE(importFailureList(outcomeOf(2, 0, 0), plan).has_value());
    EXPECT_FALSE(importFailureList(outcomeOf(0, 0, 20), plan)->more.has_value());
}

// A rerun is offered only for lines of items not created; items created with a part missing (a
// board view, a dropped repeat) are skipped by a rerun, so their lines say to fix them by hand.
TEST(ImportScreenTextsTest, TheFooterPromisesARetryOnlyForItemsNotCreated)
{
    const QString retry =
        QStringLiteral("Run the import again to retry these, anything already imported is skipped, "
                       "not duplicated.");
    const QString byHand = QStringLiteral("A rerun skips items already created: fix these by hand.");
    const ImportFailure refused{QStringLiteral("t1"), QStringLiteral("task"), QStringLiteral("no")};
    const ImportFailure board{QStringLiteral("p1"), QStringLiteral("project"),
                              QStringLiteral("created, but the board view-mode update failed: no"), true};
    struct Case {
        const char *what;
        std::vector<ImportFailure> failures;
        QString footer;
    };
    const Case cases[] = {
        {"refused only", {refused}, retry},
        {"created only", {board}, byHand},
        {"both", {board, refused}, retry + QLatin1Char(' ') + byHand},
    };
    for (const Case &c : cases) {
        ImportOutcome outcome;
        outcome.failures = c.failures;
        EXPECT_EQ(importFailureList(outcome, ImportPlan{})->footer, c.footer) << c.what;
    }
}

TEST(ImportScreenTextsTest, TheGridKeepsItsKindOrderAndLeavesOutEmptyKinds)
{
    const std::vector<std::pair<QString, int>> counts{{"area", 2}, {"widget", 1}, {"note", 0}, {"task", 3}};
    const std::vector<std::pair<QString, int>> expected{{"task", 3}, {"area", 2}, {"widget", 1}};
    EXPECT_EQ(importGridCounts(counts), expected);
}

} // namespace
} // namespace quellory
