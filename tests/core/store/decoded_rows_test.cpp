#include "core/store/decoded_rows.h"
#include "core/model/record_json.h"
#include "core/model/tasks_notes.h"
#include "tests/support/run_task.h"

#include <QEventLoop>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <vector>

namespace quellory {
namespace {

using testing::runToEnd;

struct Title {
    std::string text;
};

// Counts decodes and the threads they ran on; rows without "title" do not decode.
struct CountingDecoder {
    std::shared_ptr<std::atomic<int>> decodes = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> offLoop = std::make_shared<std::atomic<int>>(0);
    QThread *loop = QThread::currentThread();

    std::optional<Title> operator()(const Json &row) const
    {
        ++*decodes;
        if (QThread::currentThread() != loop)
            ++*offLoop;
        if (!row.contains("title"))
            return std::nullopt;
        return Title{row["title"].get<std::string>()};
    }
};

std::vector<CachedRow> rowsOf(int count)
{
    std::vector<CachedRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(CompactRow::of(Json{{"title", std::to_string(i)}}));
    return rows;
}

std::vector<std::string> titlesOf(const std::vector<std::shared_ptr<const Title>> &records)
{
    std::vector<std::string> titles;
    for (const auto &record : records)
        titles.push_back(record->text);
    return titles;
}

TEST(DecodeTypedRows, DropsUndecodableRowsAndDecodesLargeListsOffTheEventLoop)
{
    // Counts of decodable rows; one undecodable row is added to each list.
    for (const auto &[count, offLoop] : {std::pair{2, false}, std::pair{498, false}, std::pair{499, true}}) {
        SCOPED_TRACE(count);
        CountingDecoder decoder;
        auto rows = rowsOf(count);
        rows.insert(rows.begin() + 1, CompactRow::of(Json{{"other", 1}}));
        const auto records = runToEnd(decodeTypedRows<Title>(rows, decoder, nullptr));
        ASSERT_EQ(records.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(records[1]->text, "1");
        EXPECT_EQ(*decoder.offLoop > 0, offLoop);
    }
}

// Small records of one decode share an allocation, larger ones have their own: either way every
// record holds its own row's value, and one kept record outlives its list and its rows.
template <typename Record> void expectRecordsOutliveTheirList()
{
    auto rows = rowsOf(600);
    auto records = runToEnd(decodeTypedRows<Record>(
        rows, [](const Json &row) { return std::optional<Record>(Record{row["title"].get<std::string>()}); },
        nullptr));
    ASSERT_EQ(records.size(), rows.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        ASSERT_EQ(records[i]->text, std::to_string(i));
    const std::shared_ptr<const Record> kept = records[599];
    records.clear();
    rows.clear();
    EXPECT_EQ(kept->text, "599");
}

struct WideTitle {
    std::string text;
    std::array<char, 256> padding{};
};

TEST(DecodeTypedRows, RecordsOutliveTheirListSmallOrLarge)
{
    expectRecordsOutliveTheirList<Title>();
    expectRecordsOutliveTheirList<WideTitle>();
}

TEST(DecodeTypedRows, RemembersRecordsOnlyWhileTheirRowIsTheCachedOne)
{
    DecodedRowTable<Title> table;
    CountingDecoder decoder;
    auto rows = rowsOf(2);
    const auto first = runToEnd(decodeTypedRows<Title>(rows, decoder, &table));
    const auto again = runToEnd(decodeTypedRows<Title>(rows, decoder, &table));
    EXPECT_EQ(*decoder.decodes, 2);
    EXPECT_EQ(first[0], again[0]); // the same record object

    rows[0] = CompactRow::of(Json{{"title", "changed"}}); // a change puts a new row
    const auto changed = runToEnd(decodeTypedRows<Title>(rows, decoder, &table));
    EXPECT_EQ(*decoder.decodes, 3);
    EXPECT_EQ(changed[0]->text, "changed");
    EXPECT_EQ(table.find(CompactRow::of(Json::object())), nullptr);
}

// A record holds nothing of its row: the table keeps records on their rows, and a replaced row
// (every save of a note puts a new one) must go with its record rather than stay for the session.
struct Body {
    SharedText text;
    PackedText document;
};

TEST(DecodeTypedRows, RecordsLetReplacedRowsGo)
{
    DecodedRowTable<Body> table;
    const auto decoder = [](const Json &row) {
        return std::optional(Body{SharedText::fromJsonString(row["body"]),
                                  PackedText::fromUtf8(row["document"].get_ref<const std::string &>())});
    };
    const std::string document = Json{{"blocks", Json::array({"a paragraph", "another paragraph"})}}.dump();
    std::vector<CachedRow> rows{CompactRow::of(Json{{"body", std::string(4096, 'a')}, {"document", document}})};
    const std::weak_ptr<const CompactRow> first = rows[0];

    auto shown = runToEnd(decodeTypedRows<Body>(rows, decoder, &table));
    EXPECT_TRUE(rows[0]->isPacked());
    EXPECT_EQ(shown[0]->text.utf8(), std::string(4096, 'a'));
    EXPECT_EQ(shown[0]->document.utf8(), document);
    EXPECT_EQ(runToEnd(decodeTypedRows<Body>(rows, decoder, &table))[0], shown[0]); // remembered while shown

    rows[0] = CompactRow::of(Json{{"body", "edited"}, {"document", ""}});
    shown = runToEnd(decodeTypedRows<Body>(rows, decoder, &table));
    EXPECT_EQ(shown[0]->text.toString(), QStringLiteral("edited"));
    EXPECT_TRUE(first.expired());
    EXPECT_FALSE(shown[0]->text.isShared());
}

// The records of one list share one copy of each identifier they refer to, in large lists (read on
// workers) and small ones; each shares its own identifier with its row, its other texts stay its
// own, and every value reads as it would alone.
TEST(DecodeTypedRows, RecordsOfAListShareTheIdentifiersTheyReferTo)
{
    for (const int count : {3, int(kLargeRowCount) + 1}) {
        std::vector<CachedRow> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back(CompactRow::of(Json{
                {"id", "task-" + std::to_string(i)},
                {"title", "Same title"},
                {"created_at", "2026-03-09T12:00:00.000Z"},
                {"updated_at", "2026-03-09T12:00:00.000Z"},
                {"project_id", i % 2 ? "9b2f6a1e-5c1d-4c3e-8f7a-2d4b6e8a0c11" : "project-even"},
                {"section_id", ""},
            }));
        const auto records =
            runToEnd(decodeTypedRows<Task>(rows, [](const Json &row) { return std::optional(fromJson<Task>(row)); },
                                           nullptr));
        ASSERT_EQ(records.size(), std::size_t(count));
        const Task &first = *records[1];
        const Task &third = *records[3 % count];
        EXPECT_EQ(first.projectId, QStringLiteral("9b2f6a1e-5c1d-4c3e-8f7a-2d4b6e8a0c11"));
        EXPECT_EQ(records[0]->projectId, QStringLiteral("project-even"));
        EXPECT_EQ(first.sectionId, QString()) << "an empty reference reads as it always did";
        EXPECT_EQ(records[2 % count]->id, QStringLiteral("task-%1").arg(2 % count));
        EXPECT_EQ(records[2 % count]->id.constData(), rows[2 % count]->id()->constData());
        if (count > 3) {
            EXPECT_EQ(first.projectId->constData(), third.projectId->constData()) << count;
            EXPECT_NE(first.title.constData(), third.title.constData()) << "titles are not references";
        }
        EXPECT_EQ(records[0]->projectId->constData(), records[2]->projectId->constData()) << count;
    }
}

// Lists opening together over one large kind: a decode of rows that another is reading waits for
// its records instead of reading the rows again, so every list holds the same records.
TEST(DecodeTypedRows, DecodesStartedTogetherShareTheirRecords)
{
    DecodedRowTable<Title> table;
    CountingDecoder decoder;
    const auto rows = rowsOf(600);
    // The third list holds the first 300 rows and 300 of its own.
    auto mixed = std::vector<CachedRow>(rows.begin(), rows.begin() + 300);
    for (const CachedRow &row : rowsOf(300))
        mixed.push_back(row);
    auto first = decodeTypedRows<Title>(rows, decoder, &table);
    auto second = decodeTypedRows<Title>(rows, decoder, &table);
    auto third = decodeTypedRows<Title>(mixed, decoder, &table);
    const auto a = runToEnd(std::move(first));
    const auto b = runToEnd(std::move(second));
    const auto c = runToEnd(std::move(third));
    EXPECT_EQ(*decoder.decodes, 900);
    ASSERT_EQ(a.size(), 600u);
    ASSERT_EQ(b.size(), 600u);
    ASSERT_EQ(c.size(), 600u);
    EXPECT_TRUE(a == b) << "the two lists of the same rows hold different records";
    EXPECT_TRUE(std::equal(c.begin(), c.begin() + 300, a.begin()));
    EXPECT_EQ(c[300]->text, "0");
    // Once the decodes ended, their rows are answered from the table.
    EXPECT_TRUE(runToEnd(decodeTypedRows<Title>(rows, decoder, &table)) == a);
    EXPECT_EQ(*decoder.decodes, 900);
}

// Many lists waiting for one large decode: the first goes on in the turn the decode ends, each other
// in a later turn, so that they do not hold the window's thread all at once.
TEST(DecodeTypedRows, DecodesWaitingForAnotherGoOnInALaterTurn)
{
    DecodedRowTable<Title> table;
    CountingDecoder decoder;
    const auto rows = rowsOf(600);
    int turns = 0;
    QTimer turn; // counts the turns of the event loop
    QObject::connect(&turn, &QTimer::timeout, [&] { ++turns; });
    turn.start(0);
    const auto endedAt = [&turns](QCoro::Task<std::vector<std::shared_ptr<const Title>>> decode,
                                  int *at) -> QCoro::Task<> {
        co_await std::move(decode);
        *at = turns;
    };
    int firstAt = -1;
    int secondAt = -1;
    auto first = endedAt(decodeTypedRows<Title>(rows, decoder, &table), &firstAt);
    auto second = endedAt(decodeTypedRows<Title>(rows, decoder, &table), &secondAt);
    runToEnd(std::move(first));
    runToEnd(std::move(second));
    EXPECT_EQ(*decoder.decodes, 600);
    EXPECT_GT(secondAt, firstAt);
    // What the decodes held of the rows is let go once they end, some of it on a worker.
    QThreadPool::globalInstance()->waitForDone();
    for (const CachedRow &row : rows)
        ASSERT_EQ(row.use_count(), 1);
}

// A list decoded in order holds the records that ordering its rows and then decoding them gives, small
// or large: the same records in the same order, undecodable rows dropped, rows already remembered or
// being read by another decode not read again, and a large list decoded off the event loop.
TEST(DecodeTypedRowsInOrder, HoldsWhatOrderingAndThenDecodingHolds)
{
    const auto shuffledRows = [](int count) {
        std::vector<CachedRow> rows;
        for (int i = 0; i < count; ++i) {
            Json row{{"id", "r" + std::to_string(i)},
                     {"sort_order", (i * 7) % 5},
                     {"created_at", "2026-01-0" + std::to_string(1 + i % 9)}};
            if (i % 11 != 3)
                row["title"] = "t" + std::to_string(i);
            rows.push_back(CompactRow::of(row));
        }
        return rows;
    };
    for (const int count : {12, 700}) {
        SCOPED_TRACE(count);
        const std::vector<CachedRow> rows = shuffledRows(count);
        std::vector<CachedRow> ordered = rows;
        orderRows(ordered, RowOrder::positionThenRecency);
        const auto expected = titlesOf(runToEnd(decodeTypedRows<Title>(ordered, CountingDecoder{}, nullptr)));
        ASSERT_LT(expected.size(), rows.size());

        DecodedRowTable<Title> table;
        CountingDecoder decoder;
        // A third of the rows decoded before, another third being read by another decode.
        const auto remembered = runToEnd(decodeTypedRows<Title>(
            std::vector<CachedRow>(rows.begin(), rows.begin() + count / 3), decoder, &table));
        auto reading = decodeTypedRows<Title>(
            std::vector<CachedRow>(rows.begin() + count / 3, rows.begin() + 2 * count / 3), decoder, &table);
        auto inOrder = decodeTypedRowsInOrder<Title>(rows, RowOrder::positionThenRecency, decoder, &table);
        const auto others = runToEnd(std::move(reading));
        const auto records = runToEnd(std::move(inOrder));
        EXPECT_EQ(titlesOf(records), expected);
        // Rows that decode to nothing are not remembered, so those of the first two thirds are read again.
        int undecodableBefore = 0;
        for (int i = 0; i < 2 * count / 3; ++i)
            undecodableBefore += i % 11 == 3 ? 1 : 0;
        EXPECT_EQ(*decoder.decodes, count + undecodableBefore) << "a row was read twice";
        for (const auto &record : remembered)
            EXPECT_TRUE(std::ranges::find(records, record) != records.end())
                << "a remembered record was made again";
        for (const auto &record : others)
            EXPECT_TRUE(std::ranges::find(records, record) != records.end())
                << "a record being read was made again";
        EXPECT_EQ(*decoder.offLoop > 0, count >= 500);
    }
}

// A large list read again soon after, as a list is after its refresh, keeps its order without
// being put in order again; a list that differs, by one row or by its order, is ordered anew, and
// the rows last ordered are let go of a little later.
TEST(DecodeTypedRowsInOrder, ALargeListReadAgainSoonAfterKeepsItsOrderWithoutOrderingAgain)
{
    const auto rowAt = [](int i, int position) {
        return CompactRow::of(Json{{"id", "r" + std::to_string(i)},
                                   {"sort_order", position},
                                   {"created_at", "2026-02-0" + std::to_string(1 + i % 9)},
                                   {"title", "t" + std::to_string(i)}});
    };
    std::vector<CachedRow> rows;
    for (int i = 0; i < 700; ++i)
        rows.push_back(rowAt(i, (i * 13) % 17));
    const auto expectedOf = [](std::vector<CachedRow> list, RowOrder order) {
        orderRows(list, order);
        std::vector<std::string> titles;
        for (const CachedRow &row : list)
            titles.push_back((*row->json())["title"].get<std::string>());
        return titles;
    };
    DecodedRowTable<Title> table;
    CountingDecoder decoder;
    // A list ordered anew goes to a worker, which may be done before the call returns (a busy
    // machine can hold the calling thread that long): only the answer at once is certain.
    const auto read = [&](const std::vector<CachedRow> &list, RowOrder order, bool answeredAtOnce) {
        auto decode = decodeTypedRowsInOrder<Title>(list, order, decoder, &table);
        if (answeredAtOnce)
            EXPECT_TRUE(decode.isReady()) << "the order kept, no worker is needed";
        EXPECT_EQ(titlesOf(runToEnd(std::move(decode))), expectedOf(list, order));
    };
    read(rows, RowOrder::positionThenRecency, false);
    read(rows, RowOrder::positionThenRecency, true);
    read(rows, RowOrder::positionThenCreated, false);
    std::vector<CachedRow> edited = rows;
    edited[350] = rowAt(350, -1); // the same count of rows, one of them new and now first
    read(edited, RowOrder::positionThenCreated, false);
    read(edited, RowOrder::positionThenCreated, true);
    EXPECT_EQ(*decoder.decodes, 701);

    const std::weak_ptr<const CompactRow> replaced = rows[350];
    const std::weak_ptr<const CompactRow> kept = edited[350];
    rows.clear();
    edited.clear();
    QEventLoop loop;
    QTimer::singleShot(DecodedRowTable<Title>::kOrderingKeptMs + 200, &loop, &QEventLoop::quit);
    loop.exec();
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(replaced.expired());
    EXPECT_TRUE(kept.expired()) << "the rows last ordered are still held";
}

} // namespace
} // namespace quellory
