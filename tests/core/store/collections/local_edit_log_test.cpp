// The record of local list changes: a load that began before them gets them back, and only those.

#include "core/store/collections/local_edit_log.h"

#include <QString>

#include <gtest/gtest.h>

namespace quellory {
namespace {

struct Item {
    QString id;
    QString text;
    bool operator==(const Item &) const = default;
};

DecodedList<Item> listOf(std::initializer_list<Item> items)
{
    DecodedList<Item> list;
    for (const Item &item : items)
        list.push_back(std::make_shared<const Item>(item));
    return list;
}

QStringList shown(const DecodedList<Item> &list)
{
    QStringList out;
    for (const auto &item : list)
        out << item->id + QLatin1Char('=') + item->text;
    return out;
}

TEST(LocalEditLogTest, ALoadStartedBeforeTheChangesGetsExactlyThoseBack)
{
    LocalEditLog<Item> log;
    const DecodedList<Item> start = listOf({{"a", "1"}, {"b", "1"}, {"c", "1"}});
    log.note({}, start);
    const quint64 loadBegan = log.stamp();
    // b changed, c removed, d added; a unchanged.
    log.note(start, listOf({{"a", "1"}, {"b", "2"}, {"d", "1"}}));
    // d changed again after it was added.
    log.note(listOf({{"a", "1"}, {"b", "2"}, {"d", "1"}}), listOf({{"a", "1"}, {"b", "2"}, {"d", "2"}}));

    // The service's answer still has the old b and c, and an x nobody touched here.
    const DecodedList<Item> loaded = listOf({{"a", "0"}, {"b", "1"}, {"c", "1"}, {"x", "1"}});
    EXPECT_EQ(shown(log.since(loaded, loadBegan)), (QStringList{"a=0", "b=2", "x=1", "d=2"}))
        << "a was not changed locally, so the service's a stands";
    EXPECT_EQ(shown(log.since(loaded, log.stamp())), shown(loaded)) << "nothing after the last change";
}

TEST(LocalEditLogTest, AChangeThatSharesMostRecordsNotesOnlyWhatItChanged)
{
    LocalEditLog<Item> log;
    DecodedList<Item> start;
    for (int i = 0; i < 20; ++i)
        start.push_back(std::make_shared<const Item>(Item{QStringLiteral("i%1").arg(i), "1"}));
    log.note({}, start);
    const quint64 loadBegan = log.stamp();

    DecodedList<Item> next = start; // the same record objects
    next[3] = std::make_shared<const Item>(Item{"i3", "2"});
    next[7] = std::make_shared<const Item>(*start[7]); // a new object, equal content
    next.erase(next.begin() + 10);
    next.erase(next.begin() + 10); // i10 and i11 deleted
    next.push_back(std::make_shared<const Item>(Item{"z", "1"}));
    log.note(start, next);

    DecodedList<Item> loaded = listOf({{"i3", "0"}, {"i7", "0"}, {"i10", "1"}, {"i11", "1"}, {"i12", "1"}});
    EXPECT_EQ(shown(log.since(loaded, loadBegan)), (QStringList{"i3=2", "i7=0", "i12=1", "z=1"}))
        << "i7 came back equal, so the service's i7 stands";
}

} // namespace
} // namespace quellory
