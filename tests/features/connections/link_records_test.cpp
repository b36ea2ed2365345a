/*
 * Feeds hand-built JSON rows to the link and backlink readers, then checks the texts that link
 * rows show for such records. The row builders give the smallest row that reads, and each test
 * changes or removes one key to find where reading falls back to a default, gives an empty value
 * or throws. The text tests are tables of input and exact wording, with no service or scheduler
 * involved.
 */
#include "features/connections/public/link_records.h"
#include "features/connections/public/link_rows.h"

#include "core/model/record_json.h"
#include "platform/json/json.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// The null feedback_verdict is deliberate: the key must be present even when there is no verdict,
// so leaving it out would make each row unreadable.
Json linkRow(const char *kind = "task")
{
    return Json{{"id", "l1"},         {"entity_type", kind},         {"entity_id", "t1"},
                {"title", "Plan"},    {"relationship_state", "established"}, {"feedback_verdict", nullptr}};
}

// Carries canonical_id, stack_count and link_created_at as well, which a backlink must have
// although an outgoing link reads without them.
Json backlinkRow(const char *kind = "note")
{
    return Json{{"link_id", "b1"},   {"source_type", kind},   {"source_id", "n1"},
                {"canonical_id", "n1"}, {"stack_count", 1},   {"title", "Notes"},
                {"relationship_state", "established"}, {"feedback_verdict", nullptr},
                {"link_created_at", "2024-05-01T10:00:00Z"}};
}

// Warnings of the "graph" log while it lives.
class GraphWarnings {
public:
    // The handler is process-wide, so the previous one is kept for the destructor to put back. The
    // list is static and outlives the object, hence the clearing here.
    GraphWarnings() : m_previous(qInstallMessageHandler(&GraphWarnings::record)) { lines().clear(); }
    ~GraphWarnings() { qInstallMessageHandler(m_previous); }
    // Static because Qt takes a plain function as message handler, which has no object to reach
    // the list through.
    static QStringList &lines()
    {
        static QStringList recorded;
        return recorded;
    }

private:
    // Replaces the previous handler rather than chaining to it: while the object lives, messages
    // of another level or category are neither recorded nor passed on.
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg && QLatin1String(context.category) == QLatin1String("graph"))
            lines() << text;
    }
    QtMessageHandler m_previous;
};

TEST(LinkRecords, LinkedEntityDefaultsWhatTheServiceLeavesOut)
{
    // The row has no stack count, link type, completion, source kind or weight, so these values
    // all come from the reader.
    const LinkedEntity link = readLinkedEntity(linkRow());
    EXPECT_EQ(link.stackCount, 1);
    EXPECT_EQ(link.linkType, QStringLiteral("related"));
    EXPECT_FALSE(link.isCompleted);
    EXPECT_EQ(link.sourceKind, QStringLiteral("manual"));
    EXPECT_EQ(link.weight, 0);
    // The same missing key means something else here: an incoming link without a source kind
    // counts as the system's, an outgoing one as manual.
    EXPECT_EQ(readBacklink(backlinkRow()).sourceKind, QStringLiteral("system"));
}

TEST(LinkRecords, KeyPresenceAndVerdictRules)
{
    struct Case {
        const char *name;
        // Applied to a link row and a backlink row alike, so one table holds both readers to the
        // same rules.
        std::function<void(Json &)> change;
        bool reads;
        std::optional<QString> verdict;
    };
    // A null verdict and a missing verdict key differ: the first reads as no verdict, the second
    // throws. The state is stricter, as null throws too. A rejected verdict reads as none, so
    // callers can't tell it from null.
    const std::vector<Case> cases = {
        {"null verdict", [](Json &) {}, true, std::nullopt},
        {"confirmed kept", [](Json &j) { j["feedback_verdict"] = "confirmed"; }, true, QStringLiteral("confirmed")},
        {"rejected dropped", [](Json &j) { j["feedback_verdict"] = "rejected"; }, true, std::nullopt},
        {"verdict key missing", [](Json &j) { j.erase("feedback_verdict"); }, false, std::nullopt},
        {"state key missing", [](Json &j) { j.erase("relationship_state"); }, false, std::nullopt},
        {"state null", [](Json &j) { j["relationship_state"] = nullptr; }, false, std::nullopt},
    };
    for (const Case &c : cases) {
        Json link = linkRow();
        Json back = backlinkRow();
        c.change(link);
        c.change(back);
        if (!c.reads) {
            EXPECT_THROW(readLinkedEntity(link), RecordReadError) << c.name;
            EXPECT_THROW(readBacklink(back), RecordReadError) << c.name;
            continue;
        }
        EXPECT_EQ(readLinkedEntity(link).feedbackVerdict, c.verdict) << c.name;
        EXPECT_EQ(readBacklink(back).feedbackVerdict, c.verdict) << c.name;
    }
    // For an outgoing link a missing stack_count becomes 1; a backlink without it is refused.
    for (const char *key : {"canonical_id", "stack_count"}) {
        Json back = backlinkRow();
        back.erase(key);
        EXPECT_THROW(readBacklink(back), RecordReadError) << key;
    }
}

TEST(LinkRecords, UnparsableTimes)
{
    Json link = linkRow();
    // The completion time is optional, so text that is no time reads as not set. The creation time
    // of a backlink is required, and the same text makes the whole row fail.
    link["completed_at"] = "soon";
    EXPECT_EQ(readLinkedEntity(link).completedAt, std::nullopt);
    Json back = backlinkRow();
    back["link_created_at"] = "soon";
    EXPECT_THROW(readBacklink(back), RecordReadError);
}

TEST(LinkRecords, ListsLeaveOutUnknownKindsWithOneWarning)
{
    // Has to exist before the page is read, or the warning goes to the normal handler.
    GraphWarnings warnings;
    // A known row after the unknown one shows that reading goes on past the skipped row and keeps
    // the order: l1, l3.
    Json second = linkRow("note");
    second["id"] = "l3";
    const Json page{{"links", Json::array({linkRow(), linkRow("tag"), second})}, {"has_more", true}};
    const LinksPage read = readLinksPage(page);
    ASSERT_EQ(read.links.size(), 2);
    EXPECT_EQ(read.links[0].id, QStringLiteral("l1"));
    EXPECT_EQ(read.links[1].id, QStringLiteral("l3"));
    EXPECT_TRUE(read.hasMore);
    // The warning is written once per list with the number skipped, not once per row.
    EXPECT_EQ(warnings.lines(),
              QStringList{QStringLiteral("entity links: skipped 1 row(s) of an entity type this build does not know")});

    // A row of an unknown kind still has to be readable.
    Json broken = linkRow("tag");
    // Skipping is for the kind alone: the row is read in full first, so a missing title throws
    // even though a tag row would have been left out.
    broken.erase("title");
    EXPECT_THROW(readLinksPage(Json{{"links", Json::array({linkRow(), broken})}, {"has_more", false}}),
                 RecordReadError);
    // A page without has_more is refused rather than taken as the last one.
    EXPECT_THROW(readLinksPage(Json{{"links", Json::array({linkRow()})}}), RecordReadError);
}

TEST(LinkRecords, CreateRequestWritesAnAbsentRelationAsNull)
{
    CreateLinkRequest request{QStringLiteral("note"), QStringLiteral("n1"), QStringLiteral("task"),
                              QStringLiteral("t1"), QStringLiteral("related"), std::nullopt};
    const Json json = toJson(request);
    // An assertion that ends the test, because at() below throws when the key is missing.
    ASSERT_TRUE(json.contains("relation_type"));
    EXPECT_TRUE(json.at("relation_type").is_null());
}

TEST(LinkRows, ReasonLine)
{
    const LinkKindDescriptor related = linkKindFor(QStringLiteral("related"), QStringLiteral("similar_to"));
    const LinkKindDescriptor project = linkKindFor(QStringLiteral("related"), QStringLiteral("in_project"));
    struct Case {
        std::optional<LinkKindDescriptor> kind;
        std::optional<QString> explanation;
        QString source;
        qint64 stack;
        std::optional<QString> verdict;
        QString expected;
    };
    // Parts are joined in a fixed order: series, source, explanation, verdict. A stack of 5 adds
    // the series part and a stack of 1 does not. The explanation is trimmed, and one of spaces
    // alone counts as none. For a structural link the text comes from the kind, so without a kind
    // the line is empty.
    const std::vector<Case> cases = {
        {related, std::nullopt, QStringLiteral("system"), 5, std::nullopt,
         QStringLiteral("Recurring series · 5 occurrences · Found by Quellory")},
        {related, std::nullopt, QStringLiteral("system"), 5, QStringLiteral("confirmed"),
         QStringLiteral("Recurring series · 5 occurrences · Found by Quellory · confirmed by you")},
        {related, QStringLiteral(" Both name the launch "), QStringLiteral("system"), 1, std::nullopt,
         QStringLiteral("Found by Quellory · Both name the launch")},
        {related, std::nullopt, QStringLiteral("manual"), 1, std::nullopt, QStringLiteral("You linked this")},
        {project, QStringLiteral("   "), QStringLiteral("structural"), 1, std::nullopt,
         QStringLiteral("Filed in this project")},
        {std::nullopt, std::nullopt, QStringLiteral("structural"), 1, std::nullopt, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(linkReasonText(c.kind, c.explanation, c.source, c.stack, c.verdict), c.expected) << c.expected.toStdString();
}

TEST(LinkRows, KindAndMention)
{
    // The relation type goes first: works_at gives Workplace although the link type says mention.
    // Without a relation the link type decides, and an unknown relation falls back to Linked.
    EXPECT_EQ(linkKindFor(QStringLiteral("mention"), QStringLiteral("works_at")).label, QStringLiteral("Workplace"));
    EXPECT_EQ(linkKindFor(QStringLiteral("mentioned_in"), std::nullopt).label, QStringLiteral("@mentioned"));
    EXPECT_EQ(linkKindFor(QStringLiteral("related"), QStringLiteral("unknown")).label, QStringLiteral("Linked"));

    // One record serves every row, which works because both fields the check depends on are set
    // each time.
    Backlink link;
    // The link type counts only when there is no relation: similar_to with type mention is no
    // mention, while an absent relation with the same type is one.
    for (const auto &[relation, linkType, mention] :
         std::vector<std::tuple<std::optional<QString>, QString, bool>>{
             {QStringLiteral("references"), QStringLiteral("related"), true},
             {QStringLiteral("mentioned_in"), QStringLiteral("related"), true},
             {QStringLiteral("similar_to"), QStringLiteral("mention"), false},
             {std::nullopt, QStringLiteral("mention"), true},
             {QStringLiteral("works_at"), QStringLiteral("related"), false}}) {
        link.relationType = relation;
        link.linkType = linkType;
        EXPECT_EQ(isMentionLink(link), mention) << linkType.toStdString();
    }
    // The context is trimmed before it is added, so its outer spaces don't reach a screen reader.
    EXPECT_EQ(linkRowAccessibleLabel(QStringLiteral("Plan"), QStringLiteral("You linked this"),
                                     linkKindFor(QStringLiteral("related"), std::nullopt), QStringLiteral("  see it ")),
              QStringLiteral("Plan. You linked this. Linked. Context: see it"));
}

TEST(LinkRows, AFoldedPossibleMatchListOffersShowAllOnlyPastItsLimit)
{
    struct Case {
        int count;
        int limit;
        bool expanded;
        QString text;
        QString label;
    };
    // The limit itself still fits: 5 of 5 gives no toggle, 7 of 5 does. Empty text stands for no
    // toggle. The number is the full count, so 12 with a limit of 3 says 12, not the 9 that are
    // folded.
    const Case cases[] = {
        {3, 5, false, "", ""},
        {5, 5, false, "", ""},
        {7, 5, false, "Show all 7", "Show all 7 possible matches"},
        {7, 5, true, "Show fewer", "Show fewer possible matches"},
        {12, 3, false, "Show all 12", "Show all 12 possible matches"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(possiblyRelatedToggleText(c.count, c.limit, c.expanded), c.text)
            << c.count << "/" << c.limit;
        EXPECT_EQ(possiblyRelatedToggleLabel(c.count, c.limit, c.expanded), c.label)
            << c.count << "/" << c.limit;
    }
    // One match takes the singular, and thousands are grouped with a comma.
    EXPECT_EQ(possiblyRelatedHeadingLabel(1), QStringLiteral("Possibly related, 1 possible match"));
    EXPECT_EQ(possiblyRelatedHeadingLabel(1234), QStringLiteral("Possibly related, 1,234 possible matches"));
}

} // namespace
} // namespace quellory
