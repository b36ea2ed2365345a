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
            EXPECT_EQ((*decoded.at(idOf(0))->json())["version"], 2);
            EXPECT_EQ((*decoded.at(idOf(count - 1))->json())["id"], idOf(count - 1).toStdString());
        }
    }
}

// A row read from the store keeps the store's text byte for byte (its spacing, its number forms),
// packed when long, and parses back to the same value. Its identifier and version read as they do
// from the parsed row.
TEST(CachedRows, RowsKeepTheirStoredTextPackedWhenLongAndReadAsTheirParsedForm)
{
    const std::string longBody(kLongRowTextBytes / 2, 'x');
    struct Case {
        const char *name;
        std::string text;
        bool packed;
        std::optional<QString> id;
        std::optional<qint64> version;
    };
    const Case cases[] = {
        {"spaced, 40.0 kept", R"({ "id": "a",  "version": 40.0, "n": 1.50 })", false, QStringLiteral("a"), 40},
        {"numeric id, fractional version", R"({"id":7,"version":3.7})", false, QStringLiteral("7"), 3},
        {"null id, no version", R"({"id":null,"title":"t"})", false, std::nullopt, std::nullopt},
        {"version as text", R"({"id":"b","version":"5"})", false, QStringLiteral("b"), std::nullopt},
        {"long texts", R"({"id":"c","version":2,"body":")" + longBody + R"(","text":")" + longBody + R"("})", true,
         QStringLiteral("c"), 2},
        {"long and nested, spaced", R"({ "id": "d", "blocks": [ ")" + longBody + longBody + R"(" ] })", true,
         QStringLiteral("d"), std::nullopt},
        {"a byte short", R"({"id":"e","body":")" + std::string(kLongRowTextBytes - 21, 'y') + R"("})", false,
         QStringLiteral("e"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray stored = QByteArray::fromStdString(c.text);
        const CachedRow row = CompactRow::fromText(stored);
        ASSERT_TRUE(row);
        const Json parsed = parseJson(stored);
        EXPECT_EQ(*row->json(), parsed);
        EXPECT_EQ(row->isPacked(), c.packed);
        EXPECT_EQ(row->text(), stored);
        EXPECT_EQ(row->id(), c.id);
        EXPECT_EQ(row->version(), c.version);
        EXPECT_EQ(row->id(), rowIdText(parsed));
        EXPECT_EQ(row->version(), versionOfJson(parsed));

        const CachedRow made = CompactRow::of(parsed);
        EXPECT_EQ(*made->json(), parsed);
        EXPECT_EQ(made->isPacked(), c.packed);
        EXPECT_EQ(made->text(), QByteArray::fromStdString(dumpJsonUtf8(parsed)));
        EXPECT_EQ(made->id(), c.id);
        EXPECT_EQ(made->version(), c.version);
    }
    // An identifier equal to the cache's key shares the key's text; a different one stays its own.
    const QString key = QStringLiteral("row-key");
    EXPECT_EQ(CompactRow::fromText(R"({"id":"row-key"})", key)->id()->constData(), key.constData());
    EXPECT_EQ(CompactRow::of(Json{{"id", "row-key"}}, key)->id()->constData(), key.constData());
    EXPECT_EQ(CompactRow::of(Json{{"id", "other"}}, key)->id(), QStringLiteral("other"));
    EXPECT_FALSE(CompactRow::fromText("[1,2]"));
    EXPECT_THROW(CompactRow::fromText("{\"id\":"), JsonParseError);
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
            shared[idOf(i)] = CompactRow::of(row);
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
