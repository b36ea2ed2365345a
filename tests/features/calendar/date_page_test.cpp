// What the page of one date shows of its text and of the items created on it.

#include "features/calendar/datepage/date_page.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(DatePageTest, AnIsoDateIsTitledWithItsWeekdayAndAnyOtherTextAsItStands)
{
    struct Case {
        const char *text;
        const char *title;
        const char *subtitle;
    };
    // Text is spelt out as a date when it is both zero-padded and real. 2024-02-29 exists because
    // 2024 is a leap year; 2026-02-30 does not exist and 2026-3-5 lacks its zeros, so both stay as
    // typed with an empty subtitle, like a misspelt word.
    const Case cases[] = {
        {"2026-03-05", "March 5, 2026", "Thursday"},
        {"2024-02-29", "February 29, 2024", "Thursday"},
        {"2026-12-31", "December 31, 2026", "Thursday"},
        {"2026-02-30", "2026-02-30", ""},
        {"2026-3-5", "2026-3-5", ""},
        {"tomorow", "tomorow", ""},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const DatePageHeading heading = datePageHeading(QString::fromLatin1(c.text));
        EXPECT_EQ(heading.title, QString::fromLatin1(c.title));
        EXPECT_EQ(heading.subtitle, QString::fromLatin1(c.subtitle));
    }
}

TEST(DatePageTest, GroupsFollowTheKindRankAndKeepTheListOrderWithin)
{
    const auto item = [](const char *kind, const char *id) {
        DateEntity entity;
        entity.entityType = QString::fromLatin1(kind);
        entity.entityId = QString::fromLatin1(id);
        entity.title = entity.entityId;
        return std::make_shared<const DateEntity>(entity);
    };
    // The kinds are interleaved, and widget and gadget have no rank. Unranked kinds follow the
    // ranked ones in order of first appearance, so widget comes before gadget although the
    // alphabet has it the other way round.
    const RecordList<DateEntity> entities{item("note", "n1"),   item("widget", "w1"), item("task", "t1"),
                                          item("area", "a1"),   item("note", "n2"),   item("gadget", "g1"),
                                          item("task_completed", "c1"), item("task", "t2"), item("person", "p1")};
    QStringList order;
    for (const DateEntityGroup &group : groupDateEntities(entities)) {
        QStringList ids;
        for (const DateEntity &entity : group.items)
            ids << entity.entityId;
        // A group becomes one string such as "task:t1,t2", so a single comparison checks the order
        // of the groups and the order inside them.
        order << group.kind + u':' + ids.join(u',');
    }
    EXPECT_EQ(order, (QStringList{"task:t1,t2", "task_completed:c1", "note:n1,n2", "person:p1", "area:a1",
                                  "widget:w1", "gadget:g1"}));
    // A completed task is a kind of its own, so c1 is not among the task ids.
    EXPECT_EQ(dateTaskIds(entities), (QStringList{"t1", "t2"}));
}

TEST(DatePageTest, KindsAreLabelledForTheirGroup)
{
    // The last two kinds have no label of their own and are shown by their raw name.
    const std::pair<const char *, const char *> labels[] = {
        {"task", "Tasks created"},   {"task_completed", "Tasks completed"}, {"note", "Notes"},
        {"person", "People"},        {"organization", "Organizations"},     {"project", "Projects"},
        {"area", "Areas"},           {"meeting", "meeting"},                {"goal", "goal"},
    };
    for (const auto &[kind, label] : labels)
        EXPECT_EQ(dateKindLabel(QString::fromLatin1(kind)), QString::fromLatin1(label)) << kind;
    EXPECT_TRUE(dateKindGlyph(QStringLiteral("note")).mirrored);
    // Kinds without a glyph of their own share one fallback, so goal and a made-up kind look
    // alike.
    EXPECT_EQ(dateKindGlyph(QStringLiteral("goal")).codePoint, dateKindGlyph(QStringLiteral("anything")).codePoint);
    EXPECT_NE(dateKindGlyph(QStringLiteral("task")).codePoint, dateKindGlyph(QStringLiteral("task_completed")).codePoint);
}

} // namespace
} // namespace quellory
