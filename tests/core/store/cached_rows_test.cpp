#include "core/store/cached_rows.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::runToEnd;

QString idOf(int index)
{
    return QStringLiteral("row%1").arg(index, 5, 10, QLatin1Char('0'));
}

// `count` stored rows, then an unreadable one, one that is not an object, and a second copy of
// the first row: the later copy must win, even when the two land in different worker chunks.
std::vector<StoredRowText> storedRows(int count)
{
    std::vector<StoredRowText> rows;
    for (int i = 0; i < count; ++i)
        rows.emplace_back(idOf(i), QStringLiteral(R"({"id":"%1","version":1})").arg(idOf(i)).toUtf8());
    rows.emplace_back(QStringLiteral("broken"), QByteArray("{\"id\":"));
    rows.emplace_back(QStringLiteral("array"), QByteArray("[1,2]"));
    rows.emplace_back(idOf(0), QStringLiteral(R"({"id":"%1","version":2})").arg(idOf(0)).toUtf8());
    return rows;
}

TEST(CachedRows, DecodingGivesTheSameRowsInPlaceAndOnWorkers)
{
    // Below, at and well over the size decoded on workers (the largest splits into several chunks).
    for (const int count : {3, static_cast<int>(kLargeRowCount), 9'001}) {
        SCOPED_TRACE(count);
        const auto rows = storedRows(count);
        for (const CachedRows &decoded :
             {runToEnd(decodeRows(rows)), runToEnd(decodeRowsInBackground(rows)), decodeRowsNow(rows)}) {
            ASSERT_EQ(decoded.size(), static_cast<std::size_t>(count));
            EXPECT_FALSE(decoded.contains(QStringLiteral("broken")));
            EXPECT_FALSE(decoded.contains(QStringLiteral("array")));
            EXPECT_EQ((*decoded.at(idOf(0)))["version"], 2);
            EXPECT_EQ((*decoded.at(idOf(count - 1)))["id"], idOf(count - 1).toStdString());
        }
    }
}

TEST(CachedRows, EncodingSharedAndOwnedRowsGivesTheSameText)
{
    for (const int count : {2, static_cast<int>(kLargeRowCount) + 1}) {
        SCOPED_TRACE(count);
        std::map<QString, Json> owned;
        std::map<QString, CachedRow> shared;
        for (int i = 0; i < count; ++i) {
            const Json row{{"id", idOf(i).toStdString()}, {"version", i}, {"title", "t"}};
            owned[idOf(i)] = row;
            shared[idOf(i)] = std::make_shared<const Json>(row);
        }
        const auto expected = encodeRowsNow(owned);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(expected.back().version, count - 1);
        EXPECT_EQ(encodeRowsNow(shared), expected);
        EXPECT_EQ(runToEnd(encodeRows(owned)), expected);
    }
}

} // namespace
} // namespace quellory
