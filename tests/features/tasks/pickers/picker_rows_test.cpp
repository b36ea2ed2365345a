// The pickers' rules apart from any view: tag names matched, filtered, offered for creation and cut
// to the popup's eight; the location rows filtered and ordered by a ranking; the section rows; and
// where the title field finds a trigger.

#include "features/tasks/public/inline_trigger_controller.h"
#include "features/tasks/public/picker_rows.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Ids are derived from the names, so the tags in one list differ in id only while their names
// differ. The order of the names becomes the order of the list, which the tests below rely on.
TagList tagsNamed(const QStringList &names)
{
    TagList tags;
    for (const QString &name : names) {
        auto tag = std::make_shared<Tag>();
        tag->id = QStringLiteral("id-") + name;
        tag->name = name;
        tags.push_back(tag);
    }
    return tags;
}

// Keeps the order of the list, so comparing the result checks the order of the tags as well as
// which ones are there.
QStringList namesOf(const TagList &tags)
{
    QStringList names;
    for (const auto &tag : tags)
        names << tag->name;
    return names;
}

TEST(TagNameMatchingTest, HashesAndBlanksAreDroppedBeforeMatchingAndCreating)
{
    const TagList tags = tagsNamed({QStringLiteral("#Urgent"), QStringLiteral("Work")});
    struct Case {
        const char *query;
        // The stored name of the tag whose whole name equals the query, or nullopt when none does;
        // a partial match counts only towards filtered.
        std::optional<const char *> found;
        int filtered;
        bool create;
    };
    // The second row normalises to "urgent" and still finds "#Urgent", so a leading hash is
    // ignored on the stored name too. "urg" is part of one name but equals none, so it both
    // filters to one tag and offers creation. "# #  " has nothing left once hashes and blanks go,
    // so it acts like an empty query: both tags are listed and there is nothing to create.
    const Case cases[] = {
        {"urgent", "#Urgent", 1, false},
        {"  # #Urgent ", "#Urgent", 1, false},
        {"urg", std::nullopt, 1, true},
        {"WORK", "Work", 1, false},
        {"# #  ", std::nullopt, 2, false},
        {"", std::nullopt, 2, false},
        {"Errands", std::nullopt, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        const QString query = QString::fromUtf8(c.query);
        const std::optional<Tag> found = findTagByName(tags, query);
        // Both sides become optional strings, so "nothing found" and "nothing expected" compare
        // equal, and a hit is checked against the tag's own spelling instead of the typed one.
        EXPECT_EQ(found ? std::optional<QString>(found->name) : std::nullopt,
                  c.found ? std::optional<QString>(QString::fromUtf8(*c.found)) : std::nullopt);
        EXPECT_EQ(int(filterTagsByQuery(tags, query).size()), c.filtered);
        EXPECT_EQ(canOfferTagCreate(tags, query), c.create);
    }
    // The limit counts UTF-16 code units of the normalised name.
    EXPECT_TRUE(canOfferTagCreate(tags, QStringLiteral("# ") + QString(100, QLatin1Char('a'))));
    // The accepted name above is 102 units as typed but 100 once "# " is dropped; this one has no
    // prefix to lose, stays at 101 and is refused.
    EXPECT_FALSE(canOfferTagCreate(tags, QString(101, QLatin1Char('a'))));
    // U+1F600 is stored as a surrogate pair, so 50 of them fill 100 units exactly and one more
    // letter makes 101.
    const QString smiles = QString::fromUtf16(u"\U0001F600").repeated(50);
    EXPECT_TRUE(canOfferTagCreate(tags, smiles)) << "50 characters outside the BMP are 100 code units";
    EXPECT_FALSE(canOfferTagCreate(tags, smiles + QLatin1Char('a')));
}

TEST(TagNameMatchingTest, TheTopEightKeepTheBestAnswersInListOrder)
{
    QStringList names;
    for (int i = 1; i <= 19; ++i)
        names << QStringLiteral("my plan %1").arg(i);
    // The exact match comes last of twenty tags that all contain "plan", so simply taking the
    // first eight matches would lose it.
    names << QStringLiteral("plan");
    const TagList top = topTagMatches(tagsNamed(names), QStringLiteral("plan"));
    // The exact match claims one of the eight places, which leaves seven for "my plan 1" to "my
    // plan 7". It still comes after them, because the chosen tags are shown in list order, not by
    // quality of match.
    QStringList expected = names.mid(0, 7);
    expected << QStringLiteral("plan");
    EXPECT_EQ(namesOf(top), expected);

    QStringList thirty;
    for (int i = 1; i <= 30; ++i)
        thirty << QStringLiteral("tag %1").arg(i);
    // With no query no tag is a better answer than another, so the first eight of the list are
    // kept.
    EXPECT_EQ(namesOf(topTagMatches(tagsNamed(thirty), QString())), thirty.mid(0, 8));
}

TEST(TagPopupRowsTest, TheCreateRowFollowsTheMatchesAndOnlyItIsNeverScored)
{
    const TagList tags = tagsNamed({QStringLiteral("Work"), QStringLiteral("homework")});
    const auto rows = tagPopupRows(tags, QStringLiteral("wor"));
    // An ASSERT, because rows[2] is read next and would be out of range if the create row were
    // absent.
    ASSERT_EQ(rows.size(), 3u);
    // A row without a tag is the create row; its label quotes the typed text behind a hash.
    EXPECT_FALSE(rows[2].tag);
    EXPECT_EQ(rows[2].label, QStringLiteral("Create \"#wor\""));
    EXPECT_EQ(tagPopupScoredLabels(rows), (QStringList{QStringLiteral("Work"), QStringLiteral("homework")}));

    // "WORK" still matches both names by part, but it equals "Work" apart from case, so only the
    // two tag rows remain.
    const auto exact = tagPopupRows(tags, QStringLiteral("WORK"));
    EXPECT_EQ(exact.size(), 2u) << "an existing name in another case offers no create row";
}

std::shared_ptr<const AreaWithProjects> area(const char *id, const char *name,
                                             std::vector<std::shared_ptr<const ProjectWithSubprojects>> projects)
{
    auto a = std::make_shared<AreaWithProjects>();
    a->id = QString::fromUtf8(id);
    a->name = QString::fromUtf8(name);
    for (auto &p : projects)
        a->projects.push_back(p);
    return a;
}

std::shared_ptr<const ProjectWithSubprojects> project(const char *id, const char *name,
                                                      std::vector<std::pair<const char *, const char *>> subs = {})
{
    auto p = std::make_shared<ProjectWithSubprojects>();
    p->id = QString::fromUtf8(id);
    p->name = QString::fromUtf8(name);
    for (const auto &[subId, subName] : subs) {
        auto s = std::make_shared<Project>();
        s->id = QString::fromUtf8(subId);
        s->name = QString::fromUtf8(subName);
        p->subprojects.push_back(s);
    }
    return p;
}

// "work" occurs in the area "Work" and in the project "Homework club" but not in the area "Home",
// so one query can show both an area matching by itself and an area kept for its project.
// Unfiltered, the popup rows run Inbox, Work, Launch, Venue, Hiring, Home, Garden, Homework club;
// tests that index rows depend on this order.
AreaWithProjectsList sampleAreas()
{
    return {area("a-work", "Work", {project("p-launch", "Launch", {{"p-venue", "Venue"}}), project("p-hire", "Hiring")}),
            area("a-home", "Home", {project("p-garden", "Garden"), project("p-network", "Homework club")})};
}

// Two spaces stand for each level of depth: none for an area, two for a project, four for a
// subproject. Comparing the strings therefore checks nesting along with order.
QStringList labelsOf(const std::vector<LocationPickerRow> &rows)
{
    QStringList labels;
    for (const auto &row : rows)
        labels << QString(row.depth * 2, QLatin1Char(' ')) + row.label;
    return labels;
}

TEST(LocationRowsTest, AMatchingAreaKeepsItsProjectsAndAnotherOnlyTheMatchingOnes)
{
    struct Case {
        const char *query;
        QStringList rows;
    };
    // "work" keeps Launch, Venue and Hiring although their names lack it, because their area
    // matches, while Home loses Garden. "venue" keeps the parents of the match, Work and Launch,
    // but drops the sibling Hiring. When nothing matches, Inbox goes too.
    const Case cases[] = {
        {"box", {QStringLiteral("Inbox")}},
        {"work",
         {QStringLiteral("Work"), QStringLiteral("  Launch"), QStringLiteral("    Venue"), QStringLiteral("  Hiring"),
          QStringLiteral("Home"), QStringLiteral("  Homework club")}},
        {"venue", {QStringLiteral("Work"), QStringLiteral("  Launch"), QStringLiteral("    Venue")}},
        {"zzz", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(labelsOf(locationPopupRows(sampleAreas(), QString::fromUtf8(c.query))), c.rows);
    }
}

TEST(LocationRowsTest, ARowMarksTheItemsLocationAndAChosenProjectKeepsItsArea)
{
    const auto rows = locationPopupRows(sampleAreas(), QString());
    // A location is an area id with an optional project id; a default one means the inbox.
    const TaskLocation inLaunch{QStringLiteral("a-work"), QStringLiteral("p-launch")};
    const TaskLocation inWork{QStringLiteral("a-work"), std::nullopt};
    QStringList marked;
    for (const auto &row : rows) {
        if (rowMarksLocation(row, inLaunch))
            marked << QStringLiteral("launch:") + row.label;
        if (rowMarksLocation(row, inWork))
            marked << QStringLiteral("work:") + row.label;
        if (rowMarksLocation(row, TaskLocation{}))
            marked << QStringLiteral("inbox:") + row.label;
    }
    // Labels are gathered in row order, and each location marks one row: an item in Launch does
    // not also mark Work, the area above it.
    EXPECT_EQ(marked, (QStringList{QStringLiteral("inbox:Inbox"), QStringLiteral("work:Work"),
                                   QStringLiteral("launch:Launch")}));
    // Row 3 is Venue. A subproject is recorded as the project, with the id of its area; the parent
    // Launch does not appear in the location.
    EXPECT_EQ(locationOfRow(rows[3]), (TaskLocation{QStringLiteral("a-work"), QStringLiteral("p-venue")}));
}

TEST(LocationRowsTest, ARankingOrdersProjectsByTheirBestRankAndAreasByTheirBestProject)
{
    ProjectRanking ranking;
    ranking.available = true;
    // Position in this list is the rank. Launch is not listed but takes rank 1 from its subproject
    // Venue, ahead of Hiring at 2. Home takes 0 from Garden and so passes Work, whose best is 1.
    // The unranked Homework club follows Garden.
    ranking.projects = {{QStringLiteral("p-garden"), {}, 0}, {QStringLiteral("p-venue"), {}, 0},
                        {QStringLiteral("p-hire"), {}, 0}};
    const auto rows = locationRowsFor(orderAreasByRanking(sampleAreas(), ranking), QString());
    EXPECT_EQ(labelsOf(rows), (QStringList{QStringLiteral("Home"), QStringLiteral("  Garden"),
                                           QStringLiteral("  Homework club"), QStringLiteral("Work"),
                                           QStringLiteral("  Launch"), QStringLiteral("    Venue"),
                                           QStringLiteral("  Hiring")}));
    EXPECT_EQ(labelsOf(locationRowsFor(orderAreasByRanking(sampleAreas(), ProjectRanking{}), QString())),
              labelsOf(locationRowsFor(sampleAreas(), QString())))
        << "an empty ranking keeps the tree's order";
}

TEST(LocationRowsTest, TheSimilarItemsHintQuotesTheFirstTitleAsPlainText)
{
    // Without a title to quote the hint is empty, even though the count is 3.
    EXPECT_EQ(similarItemsHint({QStringLiteral("p"), {}, 3}), QString());
    EXPECT_EQ(similarItemsHint({QStringLiteral("p"), {{QStringLiteral("Budget")}}, 1}),
              QStringLiteral("A similar item is here: \"Budget\""));
    // The number shown is the count field, 3, not the two titles supplied.
    EXPECT_EQ(similarItemsHint({QStringLiteral("p"), {{QStringLiteral("Budget")}, {QStringLiteral("Venue")}}, 3}),
              QStringLiteral("3 similar items are here, like \"Budget\""));
}

TEST(SectionRowsTest, NoSectionLeadsWhenTheQueryIsPartOfIt)
{
    Section a;
    a.id = QStringLiteral("s1");
    a.name = QStringLiteral("Notes");
    Section b;
    b.id = QStringLiteral("s2");
    b.name = QStringLiteral("Done");
    // "no" is found in "No section" and "Notes" regardless of case, but not in "Done".
    const auto rows = sectionPopupRows({a, b}, QStringLiteral("no"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].section);
    EXPECT_EQ(rows[0].label, QStringLiteral("No section"));
    EXPECT_EQ(rows[1].label, QStringLiteral("Notes"));
    // With no sections to choose from, the "No section" row is left out as well.
    EXPECT_TRUE(sectionPopupRows({}, QString()).empty());
}

TEST(InlineTriggerTest, ATriggerStandsAtTheStartOrAfterABlankAndHoldsOneWord)
{
    const EnabledTriggers all{true, true, true, true, true};
    struct Case {
        const char *text;
        int caret;
        std::optional<InlineTriggerKind> kind;
        int start;
        const char *query;
    };
    // The query runs from the trigger to the caret, not to the end of the word: with the caret at
    // 11, "#wor" starting at 9 yields only "w". Tab and newline count as blanks before a trigger,
    // and a blank typed after the word ends it. Where no kind is expected, start and query are
    // fillers that the loop skips.
    const Case cases[] = {
        {"#", 1, InlineTriggerKind::hash, 0, ""},
        {"Call mom #wor", 13, InlineTriggerKind::hash, 9, "wor"},
        {"Call mom #wor", 11, InlineTriggerKind::hash, 9, "w"},
        {"a#b", 3, std::nullopt, 0, ""},
        {"Plan\t!h", 7, InlineTriggerKind::priority, 5, "h"},
        {"x\n/home", 7, InlineTriggerKind::location, 2, "home"},
        {">no", 3, InlineTriggerKind::section, 0, "no"},
        {"#work ", 6, std::nullopt, 0, ""},
        {"Ask @jo", 7, InlineTriggerKind::at, 4, "jo"},
        {"", 0, std::nullopt, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto found = triggerAtCaret(QString::fromUtf8(c.text), c.caret, all);
        ASSERT_EQ(found.has_value(), c.kind.has_value());
        if (!found)
            continue;
        EXPECT_EQ(found->kind, *c.kind);
        EXPECT_EQ(found->start, c.start);
        EXPECT_EQ(found->query, QString::fromUtf8(c.query));
    }
    EXPECT_FALSE(triggerAtCaret(QStringLiteral("!h"), 2, EnabledTriggers{true, false, true, true, true}))
        << "a trigger its owner switched off";
    // The hash and its three letters cover positions 5 to 8. Only those are removed, so the blanks
    // on both sides stay and leave a double space, with the caret where the hash stood.
    const TextEdit cut = removeTrigger(QStringLiteral("Call #wor now"), ActiveTrigger{InlineTriggerKind::hash, 5,
                                                                                       QStringLiteral("wor")});
    EXPECT_EQ(cut.text, QStringLiteral("Call  now"));
    EXPECT_EQ(cut.caret, 5);
}

TEST(PriorityMarksTest, EachLevelHasItsLabelShortcutAndSpokenText)
{
    EXPECT_EQ(priorityShortcutHint(TaskPriority::high), QStringLiteral("!h"));
    EXPECT_EQ(priorityShortcutHint(TaskPriority::medium), QStringLiteral("!m"));
    EXPECT_EQ(priorityShortcutHint(TaskPriority::low), QStringLiteral("!l"));
    EXPECT_EQ(prioritySpokenLabel(TaskPriority::medium), QStringLiteral("Priority: Medium"));
    // An item without a priority has nothing to announce.
    EXPECT_EQ(prioritySpokenLabel(TaskPriority::none), QString());
    EXPECT_EQ(entityColorOrDefault(QStringLiteral("#995C74")), QColor(0x99, 0x5C, 0x74));
    // Without the leading hash the text is not taken as a colour, and the default grey is
    // returned.
    EXPECT_EQ(entityColorOrDefault(QStringLiteral("995C74")), QColor(0x8A, 0x91, 0x99));
}

} // namespace
} // namespace quellory::testing
