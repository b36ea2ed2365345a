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

} // namespace
} // namespace quellory
