#include "core/store/cached_rows.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <QThreadPool>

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
// packed when long or alike others, and parses back to the same value. Its identifier and version
// read as they do from the parsed row.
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
        {"spaced, 40.0 kept", R"({ "id": "a",  "version": 40.0, "n": 1.50 })", false, QStringLiteral("a"),
         40},
        {"numeric id, fractional version", R"({"id":7,"version":3.7})", false, QStringLiteral("7"), 3},
        {"null id, no version", R"({"id":null,"title":"t"})", false, std::nullopt, std::nullopt},
        {"version as text", R"({"id":"b","version":"5"})", false, QStringLiteral("b"), std::nullopt},
        {"long texts", R"({"id":"c","version":2,"body":")" + longBody + R"(","text":")" + longBody + R"("})",
         true, QStringLiteral("c"), 2},
        {"long and nested, spaced", R"({ "id": "d", "blocks": [ ")" + longBody + longBody + R"(" ] })", true,
         QStringLiteral("d"), std::nullopt},
        {"a byte short, packed against its shape",
         R"({"id":"e","body":")" + std::string(kLongRowTextBytes - 21, 'y') + R"("})", true,
         QStringLiteral("e"), std::nullopt},
        {"repeated members keep their last value",
         R"({"id":"f","version":1,"title":"t","id":"g","version":2.5})", false, QStringLiteral("g"), 2},
        {"repeated key among the first", R"({"a":1,"a":2,"id":"h","version":3})", false, QStringLiteral("h"),
         3},
        {"real identifier, written as the library writes it", R"({"id":4.0,"version":1e2})", false,
         QStringLiteral("4.0"), 100},
        {"negative zero", R"({"id":"i","version":-0,"n":[-0]})", false, QStringLiteral("i"), 0},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         R"({"id":"j","version":5})",
         false, QStringLiteral("j"), 5},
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
    EXPECT_FALSE(CompactRow::fromText(R"("text")"));
    // Text the parser refuses is refused the same way.
    const std::string tooDeep = R"({"id":"k","n":)" + std::string(300, '[') + std::string(300, ']') + "}";
    for (const std::string &refused : {std::string("{\"id\":"), std::string(R"({"id":"l","n":1e400})"),
                                       tooDeep, std::string(R"({"id":"m"} {})")}) {
        SCOPED_TRACE(refused.substr(0, 40));
        EXPECT_THROW(parseJson(refused), JsonParseError);
        EXPECT_THROW(CompactRow::fromText(QByteArray::fromStdString(refused)), JsonParseError);
    }
}

// Short rows of one shape, made on several workers at once, are packed against the first of them
// and each still reads back as its own text: rows that differ from the first in every value, in
// which keys follow, in escapes and in non-ASCII text.
TEST(CachedRows, ShortRowsArePackedAgainstTheirShapeAndReadBackAsTheirOwnText)
{
    const auto taskRow = [](int i) {
        Json row = Json::object();
        row["id"] = "shape-task-" + std::to_string(i);
        row["title"] = i % 3 == 0   ? std::string("Ünïcödé \"quoted\"\n\ttabbed ") + std::to_string(i)
                       : i % 3 == 1 ? std::string(200 + i, 'a' + char(i % 26))
                                    : "Plan the onboarding guide " + std::to_string(i);
        row["priority"] = i % 2 ? "high" : "none";
        row["sort_order"] = i * 1.5;
        if (i % 4)
            row["due_date"] = "2027-01-" + std::to_string(10 + i % 18);
        if (i % 5 == 0)
            row["recurrence_weekdays"] = Json::array({1, 3, i});
        return row;
    };
    constexpr int kRows = 64;
    std::vector<std::pair<Json, CachedRow>> made(kRows);
    std::vector<std::pair<QByteArray, CachedRow>> read(kRows);
    QThreadPool workers;
    workers.setMaxThreadCount(4);
    for (int worker = 0; worker < 4; ++worker) {
        workers.start([&, worker] {
            for (int i = worker; i < kRows; i += 4) {
                made[i] = {taskRow(i), CompactRow::of(taskRow(i))};
                const QByteArray stored = QByteArray::fromStdString(dumpJsonUtf8(taskRow(i)) + " ");
                read[i] = {stored, CompactRow::fromText(stored, QString::fromStdString(taskRow(i)["id"]))};
            }
        });
    }
    workers.waitForDone();
    for (int i = 0; i < kRows; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(made[i].second->isPacked());
        EXPECT_EQ(made[i].second->text(), QByteArray::fromStdString(dumpJsonUtf8(made[i].first)));
        EXPECT_EQ(*made[i].second->json(), made[i].first);
        EXPECT_TRUE(read[i].second->isPacked());
        EXPECT_EQ(read[i].second->text(), read[i].first);
        EXPECT_EQ(read[i].second->id(), QString::fromStdString(made[i].first["id"]));
    }
    // Rows too short to gain are held as they are.
    const CachedRow tiny = CompactRow::of(Json{{"id", "shape-task-x"}, {"title", "t"}, {"priority", "none"}});
    EXPECT_FALSE(tiny->isPacked());
    EXPECT_EQ(tiny->text(), R"({"id":"shape-task-x","title":"t","priority":"none"})");
}

// A row remembers one record at a time, and answers it only as the type it was remembered as: a
// second type's record replaces the first, and neither is taken for the other. A row of every
// form (plain, packed against its shape, long) keeps its text while it holds a record.
TEST(CachedRows, ARowAnswersTheRecordItRemembersOnlyAsItsOwnType)
{
    struct Title {
        QString text;
    };
    struct Body {
        QString text;
    };
    const std::string longBody(kLongRowTextBytes, 'z');
    const std::vector<Json> rows{
        Json{{"id", "r1"}},
        Json{{"id", "r2"}, {"title", "A title long enough to be packed against its shape"}, {"n", 1}},
        Json{{"id", "r3"}, {"body", longBody}},
    };
    for (const Json &json : rows) {
        SCOPED_TRACE(json["id"].get<std::string>());
        const CachedRow row = CompactRow::of(json);
        EXPECT_FALSE(row->decoded<Title>());
        EXPECT_FALSE(row->decoded<Body>());

        const auto title = std::make_shared<const Title>(Title{QStringLiteral("t")});
        row->remember(title);
        EXPECT_EQ(row->decoded<Title>(), title);
        EXPECT_FALSE(row->decoded<Body>());

        const auto body = std::make_shared<const Body>(Body{QStringLiteral("b")});
        row->remember(body);
        EXPECT_EQ(row->decoded<Body>(), body);
        EXPECT_FALSE(row->decoded<Title>());
        EXPECT_EQ(row->text(), QByteArray::fromStdString(dumpJsonUtf8(json)));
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
