// The words, colours and filtering of the knowledge screens.

#include "core/time/date_time.h"
#include "features/knowledge/knowledge_format.h"
#include "features/knowledge/public/knowledge_providers.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(KnowledgeFormatTest, ConfidenceColourAndPercentAtTheirEdges)
{
    const struct {
        double confidence;
        quint32 color;
        int percent;
    } cases[] = {
        {0.81, 0xFF7A8560, 81}, {0.8, 0xFFD99C3B, 80}, {0.5, 0xFFD99C3B, 50},
        {0.49, 0xFFB0432A, 49}, {0.125, 0xFFB0432A, 13}, {0.004, 0xFFB0432A, 0},
        {0.005, 0xFFB0432A, 1}, {1.0, 0xFF7A8560, 100},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(confidenceColor(c.confidence), c.color) << c.confidence;
        EXPECT_EQ(confidencePercent(c.confidence), c.percent) << c.confidence;
    }
}

TEST(KnowledgeFormatTest, CountsReadInWords)
{
    EXPECT_EQ(mentionCountText(1), QStringLiteral("1 mention"));
    EXPECT_EQ(mentionCountText(0), QStringLiteral("0 mentions"));
    EXPECT_EQ(mentionCountText(12), QStringLiteral("12 mentions"));
    EXPECT_EQ(clearedKnowledgeMessage(1), QStringLiteral("Cleared 1 knowledge entry"));
    EXPECT_EQ(clearedKnowledgeMessage(0), QStringLiteral("Cleared 0 knowledge entries"));
    EXPECT_EQ(clearedKnowledgeMessage(2), QStringLiteral("Cleared 2 knowledge entries"));
}

TEST(KnowledgeFormatTest, UpdatedAgeStepsFromMinutesToYears)
{
    const DateTime now = DateTime::utc(2026, 6, 1, 12);
    const std::int64_t second = 1'000'000;
    const std::int64_t day = 86'400 * second;
    const struct {
        std::int64_t ago;
        const char *text;
    } cases[] = {
        {59 * second, "just now"},      {-3600 * second, "just now"},   {61 * second, "1m ago"},
        {61 * 60 * second, "1h ago"},   {day - second, "23h ago"},      {day, "1d ago"},
        {30 * day, "30d ago"},          {31 * day, "1mo ago"},          {365 * day, "12mo ago"},
        {400 * day, "1y ago"},          {729 * day, "1y ago"},          {730 * day, "2y ago"},
    };
    for (const auto &c : cases) {
        const DateTime then = DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() - c.ago, true);
        EXPECT_EQ(knowledgeUpdatedAge(then, now), QString::fromLatin1(c.text)) << c.ago;
    }
}

TEST(KnowledgeFormatTest, ProposedContentListsWhatIsPresent)
{
    const struct {
        const char *proposed;
        const char *text;
    } cases[] = {
        {R"({"category":"work","subject":"Acme","attributes":{"role":"lead"}})",
         "Category: work\nSubject: Acme\nAttributes:\n  role: lead"},
        {R"({"category":"people","entity_type":"person","subject":"Sam","content":"Likes tea"})",
         "Type: people / person\nSubject: Sam\nContent: Likes tea"},
        {R"({"entity_type":"person","content":"x","subject":null,"attributes":{}})", "Content: x"},
        {R"({"attributes":{"since":2019,"tags":["a"]}})", "Attributes:\n  since: 2019\n  tags: [\"a\"]"},
        {R"({})", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatProposedContent(parseJson(QString::fromUtf8(c.proposed))), QString::fromUtf8(c.text))
            << c.proposed;
}

TEST(KnowledgeFormatTest, OperationBadgeComparesLowerCasedAndKeepsOtherWords)
{
    EXPECT_EQ(patchOperationBadge(QStringLiteral("Create")).label, QStringLiteral("New Knowledge"));
    EXPECT_EQ(patchOperationBadge(QStringLiteral("create")).color, 0xFF7A8560u);
    EXPECT_EQ(patchOperationBadge(QStringLiteral("UPDATE")).label, QStringLiteral("Update"));
    EXPECT_EQ(patchOperationBadge(QStringLiteral("delete")).color, 0xFFB0432Au);
    const PatchOperationBadge merge = patchOperationBadge(QStringLiteral("Merge"));
    EXPECT_EQ(merge.label, QStringLiteral("Merge"));
    EXPECT_EQ(merge.color, 0xFF8A9199u);
}

std::shared_ptr<const KnowledgeEntity> item(const char *id, KnowledgeCategory category, const char *subject,
                                            const char *content)
{
    KnowledgeEntity entity;
    entity.id = QString::fromLatin1(id);
    entity.category = category;
    entity.subject = QString::fromLatin1(subject);
    entity.content = QString::fromLatin1(content);
    entity.entityType = QStringLiteral("work");
    return std::make_shared<const KnowledgeEntity>(entity);
}

QStringList idsOf(const RecordList<KnowledgeEntity> &items)
{
    QStringList ids;
    for (const auto &entry : items)
        ids << entry->id;
    return ids;
}

TEST(KnowledgeFormatTest, FilterKeepsTheCategoryThenTheQueryInSubjectOrContent)
{
    using enum KnowledgeCategory;
    const RecordList<KnowledgeEntity> items{item("a", work, "Acme", "Leads the platform team"),
                                            item("b", personal, "Home", "Works from Lisbon"),
                                            item("c", work, "Hours", "Starts at nine")};
    EXPECT_EQ(idsOf(filterKnowledge(items, std::nullopt, QStringLiteral("   "))), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(idsOf(filterKnowledge(items, std::nullopt, QStringLiteral("  WORK "))), (QStringList{"b"}))
        << "the entity type is not searched";
    EXPECT_EQ(idsOf(filterKnowledge(items, work, QString())), (QStringList{"a", "c"}));
    EXPECT_EQ(idsOf(filterKnowledge(items, work, QStringLiteral("acme"))), (QStringList{"a"}));
    EXPECT_TRUE(filterKnowledge(items, work, QStringLiteral("zebra")).isEmpty());
    EXPECT_EQ(knowledgeEmptyTitle(work), QStringLiteral("No Work knowledge"));
    EXPECT_EQ(knowledgeEmptyTitle(std::nullopt), QStringLiteral("No knowledge yet"));
}

TEST(KnowledgeFormatTest, StoredCategoryMustNameAMember)
{
    EXPECT_EQ(storedKnowledgeCategory(QStringLiteral("schedule")), KnowledgeCategory::schedule);
    EXPECT_EQ(storedKnowledgeCategory(QString()), std::nullopt);
    EXPECT_EQ(storedKnowledgeCategory(QStringLiteral("hobbies")), std::nullopt);
    EXPECT_EQ(storedKnowledgeCategory(QStringLiteral("Work")), std::nullopt);
    EXPECT_EQ(storedKnowledgeCategory(QVariant(3)), std::nullopt);
    EXPECT_EQ(storedKnowledgeCategory(QVariant()), std::nullopt);
    EXPECT_EQ(knowledgeCategoryLabel(KnowledgeCategory::preferences), QStringLiteral("Preferences"));
}

} // namespace
} // namespace quellory
