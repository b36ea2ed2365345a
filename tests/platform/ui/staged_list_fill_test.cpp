#include "platform/ui/staged_list_fill.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quellory {
namespace {

constexpr int TitleRole = KeyedListModel::KeyRole + 1;

std::vector<KeyedItem> itemsNamed(int count, const QString &title = QStringLiteral("t"))
{
    std::vector<KeyedItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back({QString::number(i), {{TitleRole, title + QString::number(i)}}});
    return items;
}

QStringList keysOf(const KeyedListModel &model)
{
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys.push_back(model.keyAt(row));
    return keys;
}

struct StagedListFillTest : ::testing::Test {
    KeyedListModel model{{{TitleRole, QByteArrayLiteral("title")}}};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    StagedListFill fill{model, {.atOnce = 3, .perStep = 2, .interval = 1ms}};
};

TEST_F(StagedListFillTest, ShowsTheFirstRowsAtOnceThenTheRestInStepsOfAppendedRows)
{
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    fill.setItems(itemsNamed(8));
    EXPECT_EQ(keysOf(model), QStringList({"0", "1", "2"}));
    EXPECT_TRUE(fill.filling());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !fill.filling(); }, 2000));
    EXPECT_EQ(keysOf(model), QStringList({"0", "1", "2", "3", "4", "5", "6", "7"}));
    // One insertion for the first rows, then one per step of two (the last step holds one).
    ASSERT_EQ(inserted.size(), 4);
    const std::pair<int, int> expected[] = {{0, 2}, {3, 4}, {5, 6}, {7, 7}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::pair(inserted[i][1].toInt(), inserted[i][2].toInt()), expected[i]) << i;
}

TEST_F(StagedListFillTest, ALaterListChangesTheShownRowsAtOnceAndKeepsThemShown)
{
    fill.setItems(itemsNamed(5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fill.filling(); }, 2000));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    // A new list as long: every row changes in place at once, none waits for a step.
    fill.setItems(itemsNamed(5, QStringLiteral("u")));
    EXPECT_FALSE(fill.filling());
    EXPECT_EQ(model.data(model.index(4), TitleRole).toString(), QStringLiteral("u4"));

    // Rows past those once shown come in steps again; those shown stay, with a row gone from between.
    std::vector<KeyedItem> longer = itemsNamed(10, QStringLiteral("u"));
    longer.erase(longer.begin() + 1);
    fill.setItems(longer);
    EXPECT_EQ(keysOf(model), QStringList({"0", "2", "3", "4", "5"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fill.filling(); }, 2000));
    EXPECT_EQ(model.rowCount(), 9);
    EXPECT_EQ(inserted.size(), 3); // "5" with the list, then "6"–"7" and "8"–"9"
}

TEST_F(StagedListFillTest, AShortListShowsWholeAndAnEmptyOneStopsTheSteps)
{
    fill.setItems(itemsNamed(2));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(fill.filling());

    fill.setItems(itemsNamed(9));
    EXPECT_EQ(model.rowCount(), 3);
    fill.setItems({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(fill.filling());
}

} // namespace
} // namespace quellory
