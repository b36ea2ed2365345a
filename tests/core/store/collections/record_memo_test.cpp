// Per-record results kept by record identity: a next list that shares records with the last one
// computes only the records new to it, and the results and the added/removed reports always match
// a computation from scratch.

#include "core/store/collections/record_memo.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace quellory {
namespace {

struct Item {
    QString id;
    int weight = 0;
};
using Items = DecodedList<Item>;

std::shared_ptr<const Item> item(const QString &id, int weight)
{
    return std::make_shared<const Item>(Item{id, weight});
}

Items baseItems()
{
    Items items;
    for (int i = 0; i < 30; ++i)
        items.push_back(item(QStringLiteral("r%1").arg(i), i));
    return items;
}

// Brings a memo of weights to `next` and notes what it computed and what it reported.
struct Probe {
    RecordMemo<Item, int> memo;
    QStringList computed;
    int addedSum = 0;
    int removedSum = 0;

    void bringTo(Items next)
    {
        computed.clear();
        addedSum = removedSum = 0;
        memo.update(
            std::make_shared<const Items>(std::move(next)),
            [this](const std::shared_ptr<const Item> &record) {
                computed << record->id;
                return record->weight;
            },
            [this](int weight, const auto &) { addedSum += weight; },
            [this](int weight, const auto &) { removedSum += weight; });
    }
};

QStringList allIds()
{
    QStringList ids;
    for (const auto &record : baseItems())
        ids << record->id;
    return ids;
}

int sumOf(const Items &items)
{
    int sum = 0;
    for (const auto &record : items)
        sum += record ? record->weight : 0;
    return sum;
}

struct Case {
    const char *name;
    std::function<void(Items &)> change;
    QStringList computed;
};

TEST(RecordMemoTest, ANextListComputesOnlyItsNewRecordsAndMatchesAFreshComputation)
{
    const std::vector<Case> cases{
        {"the same records in a new list", [](Items &) {}, {}},
        {"one edited in place", [](Items &l) { l[7] = item("r7", 700); }, {"r7"}},
        {"one created at the front", [](Items &l) { l.insert(l.begin(), item("new", 5)); }, {"new"}},
        {"one created in the middle", [](Items &l) { l.insert(l.begin() + 15, item("new", 5)); }, {"new"}},
        {"one created at the end", [](Items &l) { l.push_back(item("new", 5)); }, {"new"}},
        {"one deleted", [](Items &l) { l.erase(l.begin() + 3); }, {}},
        {"a run of five deleted", [](Items &l) { l.erase(l.begin() + 10, l.begin() + 15); }, {}},
        {"edits scattered over the list",
         [](Items &l) {
             l[0] = item("r0", 100);
             l[12] = item("r12", 120);
             l[29] = item("r29", 290);
         },
         {"r0", "r12", "r29"}},
        {"an edit next to a delete",
         [](Items &l) {
             l[4] = item("r4", 40);
             l.erase(l.begin() + 5);
         },
         {"r4"}},
        {"one moved from the front to the end",
         [](Items &l) {
             const auto first = l.front();
             l.erase(l.begin());
             l.push_back(first);
         },
         {"r0"}},
        {"every record new (a reload)",
         [](Items &l) {
             for (auto &record : l)
                 record = item(record->id, record->weight);
         },
         allIds()},
        {"empty entries", [](Items &l) { l.insert(l.begin() + 2, nullptr); }, {}},
        {"everything deleted", [](Items &l) { l.clear(); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe;
        const Items base = baseItems();
        probe.bringTo(base);
        EXPECT_EQ(probe.computed.size(), base.size());

        Items next = base;
        c.change(next);
        probe.bringTo(next);
        EXPECT_EQ(probe.computed, c.computed);
        // The results line up with the list, and the reports account for every difference.
        ASSERT_EQ(probe.memo.results().size(), next.size());
        for (std::size_t i = 0; i < next.size(); ++i)
            EXPECT_EQ(probe.memo.results()[i], next[i] ? next[i]->weight : 0) << i;
        EXPECT_EQ(sumOf(base) + probe.addedSum - probe.removedSum, sumOf(next));
    }
}

// Computing on several threads answers what computing on one does: the same results in the list's
// places and the same reports in the same order, for a first list and for a change of it, over a
// list long enough to be shared out.
TEST(RecordMemoTest, ComputingInParallelAnswersAsComputingInTurn)
{
    Items first;
    for (int i = 0; i < 40000; ++i)
        first.push_back(i == 17 ? nullptr : item(QStringLiteral("r%1").arg(i), i));
    Items next = first;
    for (std::size_t i = 0; i < next.size(); i += 3)
        next[i] = item(QStringLiteral("e%1").arg(i), int(i) * 2);
    next.erase(next.begin() + 100, next.begin() + 20000);

    struct Reports {
        RecordMemo<Item, int> memo;
        QStringList added;
        QStringList removed;
    };
    const auto bring = [](Reports &reports, const Items &list, bool inParallel) {
        const auto compute = [](const std::shared_ptr<const Item> &record) { return record->weight + 1; };
        const auto added = [&reports](int result, const std::shared_ptr<const Item> &record) {
            reports.added << record->id + QString::number(result);
        };
        const auto removed = [&reports](int result, const std::shared_ptr<const Item> &record) {
            reports.removed << record->id + QString::number(result);
        };
        const auto snapshot = std::make_shared<const Items>(list);
        if (inParallel)
            reports.memo.updateComputingInParallel(snapshot, compute, added, removed);
        else
            reports.memo.update(snapshot, compute, added, removed);
    };
    Reports inTurn;
    Reports inParallel;
    for (const Items *list : {&first, &next}) {
        bring(inTurn, *list, false);
        bring(inParallel, *list, true);
        EXPECT_EQ(inParallel.memo.results(), inTurn.memo.results());
        EXPECT_EQ(inParallel.added, inTurn.added);
        EXPECT_EQ(inParallel.removed, inTurn.removed);
    }
    EXPECT_FALSE(inTurn.removed.isEmpty());
    EXPECT_EQ(inTurn.memo.results()[17], 0);
}

TEST(RecordMemoTest, TheSameListAgainOrAfterClearing)
{
    Probe probe;
    const auto list = std::make_shared<const Items>(baseItems());
    int computed = 0;
    const auto count = [&computed](const std::shared_ptr<const Item> &record) {
        ++computed;
        return record->weight;
    };
    const auto ignore = [](int, const auto &) {};
    probe.memo.update(list, count, ignore, ignore);
    probe.memo.update(list, count, ignore, ignore);
    EXPECT_EQ(computed, 30);

    probe.memo.clear();
    EXPECT_TRUE(probe.memo.results().empty());
    probe.memo.update(list, count, ignore, ignore);
    EXPECT_EQ(computed, 60);

    // A record held twice has a result per entry.
    Items twice = *list;
    twice.push_back(twice[5]);
    probe.memo.update(std::make_shared<const Items>(twice), count, ignore, ignore);
    ASSERT_EQ(probe.memo.results().size(), 31u);
    EXPECT_EQ(probe.memo.results().back(), 5);
}

} // namespace
} // namespace quellory
