/*
 * Checks how a page of collection changes is validated, sorted and decoded, along with the
 * big-integer comparison that revisions and cursors need. Small builders make well-formed entries
 * and pages, and each case then spoils one part of them. Two helpers run a read and judge how it
 * ended: one matches the kind of error and, where given, its message, the other asks whether the
 * failure counts as an unreadable answer. The last test runs a row decoder over a whole page and
 * then over a list long enough to go to background workers.
 */
#include "core/store/catchup/collection_page_reader.h"

#include "core/api/api_decode.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace quellory {
namespace {

using testing::runToEnd;

TEST(BigIntegerTest, ComparesDecimalTextsOfAnySize)
{
    struct Case {
        const char *a;
        const char *b;
        int order; // sign of a - b
    };
    // Each pair guards against a simpler comparison that would get it wrong: as texts "9" sorts
    // after "10", a 64-bit type cannot hold 18446744073709551616, and for negatives the longer
    // number is the smaller one. Leading zeros and the sign of zero must not count.
    const Case cases[] = {
        {"0", "0", 0},
        {"007", "7", 0},
        {"-0", "0", 0},
        {"9", "10", -1},
        {"18446744073709551616", "18446744073709551615", 1}, // beyond 64 bits
        {"123456789012345678901234567890", "123456789012345678901234567891", -1},
        {"-5", "3", -1},
        {"-10", "-9", -1},
        {"-9", "-10", 1},
    };
    for (const Case &c : cases) {
        const auto a = BigInteger::parse(QString::fromLatin1(c.a));
        const auto b = BigInteger::parse(QString::fromLatin1(c.b));
        ASSERT_TRUE(a && b) << c.a << " " << c.b;
        const auto order = *a <=> *b;
        // An ordering result can only be compared with zero, so it is folded into -1, 0 or 1 to
        // match the table.
        EXPECT_EQ(order < 0 ? -1 : (order > 0 ? 1 : 0), c.order) << c.a << " vs " << c.b;
    }
}

TEST(BigIntegerTest, RefusesTextsThatAreNotDecimalIntegers)
{
    // The last text is the number twelve in Arabic-Indic digits, which Unicode also classes as
    // decimal digits; it is why the texts are read as UTF-8 here and not as Latin-1.
    for (const char *text : {"", "-", "+5", " 5", "5 ", "1.0", "1e3", "0x10", "١٢"})
        EXPECT_FALSE(BigInteger::parse(QString::fromUtf8(text))) << text;
    // A negative zero with extra zeros is accepted, but is written back in its plain form.
    EXPECT_EQ(BigInteger::parse(QStringLiteral("-000"))->toString(), QStringLiteral("0"));
    EXPECT_TRUE(isNonNegativeDecimal(QStringLiteral("0")));
    EXPECT_FALSE(isNonNegativeDecimal(QStringLiteral("-1")));
    EXPECT_FALSE(isNonNegativeDecimal(QStringLiteral("abc")));
}

// Builds one change entry. The version goes into both the entry and its data so that the two
// agree, and std::nullopt leaves it out of both. Without data the entry has a null in its place,
// which is the form of a deletion. The revision is Json so that a case can pass text, an integer
// or a fraction.
Json entry(Json revision, const std::string &id, std::optional<qint64> version = 1, bool withData = true)
{
    Json item{{"revision", revision}, {"id", id}};
    if (version)
        item["version"] = *version;
    if (withData) {
        Json data{{"id", id}, {"title", id}};
        if (version)
            data["version"] = *version;
        item["data"] = data;
    } else {
        item["data"] = nullptr;
    }
    return item;
}

// The fields are taken as Json, not as their proper types, so that a case can put a wrong type in
// any of them.
Json page(Json nextCursor, Json hasMore, Json entries, Json horizon = "0")
{
    return Json{
        {"next_cursor", nextCursor}, {"has_more", hasMore}, {"prune_horizon", horizon}, {"entries", entries}};
}

enum class Outcome { accepted, stateError, formatError, typeError };

// Runs the read and compares the way it ended with the expected outcome. A null message means that
// only the kind of error matters, and for a type error the message is not compared at all. An
// exception of another type is not caught here and fails the test by escaping.
void expectOutcome(const std::function<void()> &read, Outcome expected, const char *message,
                   const std::string &name)
{
    try {
        read();
        // Reached only when nothing was thrown, so a case that expected an error fails here.
        EXPECT_EQ(expected, Outcome::accepted) << name;
        return;
    } catch (const CollectionStateError &error) {
        EXPECT_EQ(expected, Outcome::stateError) << name << ": " << error.what();
        if (message) {
            EXPECT_STREQ(error.what(), message) << name;
        }
    } catch (const CollectionFormatError &error) {
        EXPECT_EQ(expected, Outcome::formatError) << name << ": " << error.what();
        if (message) {
            EXPECT_STREQ(error.what(), message) << name;
        }
    } catch (const CollectionTypeError &error) {
        EXPECT_EQ(expected, Outcome::typeError) << name << ": " << error.what();
    }
}

TEST(CollectionPageReaderTest, ChecksCursorHorizonAndEntriesOfEachPage)
{
    struct Case {
        std::string name;
        const char *since;
        Json answer;
        Outcome outcome;
        const char *message = nullptr;
    };
    const Json one = Json::array({entry("6", "a")});
    const Json none = Json::array();
    // With since at 5 and the next cursor at 6, the only revision that fits is 6: 5 was already
    // covered and 7 lies beyond the page. A cursor may stay at 5 only on the last page, because
    // with more pages to come the same request would repeat forever. Where an entry has data, its
    // id and version must match those of the entry.
    const Case cases[] = {
        {"plain page", "5", page("6", true, one), Outcome::accepted},
        {"unchanged last page", "5", page("5", false, none), Outcome::accepted},
        {"unchanged cursor with more pages", "5", page("5", true, none), Outcome::stateError,
         "Collection cursor did not advance"},
        {"cursor behind since", "5", page("4", false, none), Outcome::stateError,
         "Collection cursor did not advance"},
        {"cursor behind since beyond 64 bits", "18446744073709551617",
         page("18446744073709551616", false, none), Outcome::stateError, "Collection cursor did not advance"},
        {"negative horizon", "5", page("6", false, none, "-1"), Outcome::formatError,
         "Invalid prune horizon"},
        {"horizon not decimal", "5", page("6", false, none, "soon"), Outcome::formatError},
        {"cursor not decimal", "5", page("six", false, none), Outcome::formatError},
        {"cursor as a number", "5", page(6, false, none), Outcome::typeError},
        {"has_more as text", "5", page("6", "true", none), Outcome::typeError},
        {"horizon missing", "5", Json{{"next_cursor", "6"}, {"has_more", false}, {"entries", none}},
         Outcome::typeError},
        {"entries not a list", "5", page("6", false, Json::object()), Outcome::typeError},
        {"revision equal to since", "5", page("6", false, Json::array({entry("5", "a")})),
         Outcome::formatError, "Invalid collection entry"},
        {"revision beyond next cursor", "5", page("6", false, Json::array({entry("7", "a")})),
         Outcome::formatError, "Invalid collection entry"},
        {"revision as an integer", "5", page("6", false, Json::array({entry(6, "a")})), Outcome::accepted},
        {"revision as a fraction", "5", page("6", false, Json::array({entry(6.0, "a")})),
         Outcome::formatError},
        {"id not a text", "5", page("6", false, Json::array({Json{{"revision", "6"}, {"id", 6}}})),
         Outcome::formatError},
        {"version not an integer", "5",
         page("6", false, Json::array({Json{{"revision", "6"}, {"id", "a"}, {"version", "1"}}})),
         Outcome::formatError},
        {"deletion without version", "5",
         page("6", false, Json::array({entry("6", "a", std::nullopt, false)})), Outcome::accepted},
        {"data of another row", "5",
         page("6", false,
              Json::array({Json{
                  {"revision", "6"}, {"id", "a"}, {"version", 1}, {"data", {{"id", "b"}, {"version", 1}}}}})),
         Outcome::formatError, "Invalid collection entry"},
        {"data of another version", "5",
         page("6", false,
              Json::array({Json{
                  {"revision", "6"}, {"id", "a"}, {"version", 2}, {"data", {{"id", "a"}, {"version", 1}}}}})),
         Outcome::formatError, "Invalid collection entry"},
        {"data not an object", "5",
         page("6", false, Json::array({Json{{"revision", "6"}, {"id", "a"}, {"data", "x"}}})),
         Outcome::formatError},
        {"entry not an object", "5", page("6", false, Json::array({"a"})), Outcome::formatError},
    };
    for (const Case &c : cases) {
        expectOutcome([&] { readCollectionPage(c.answer, QString::fromLatin1(c.since)); }, c.outcome,
                      c.message, c.name);
    }
}

TEST(CollectionPageReaderTest, RefusesOversizedPagesAndSortsEntriesByRevision)
{
    Json full = Json::array();
    // Makes 501 entries, one over the limit, with revisions 1 to 501. The cursor of 501 covers
    // them all, so the size is the only thing wrong with the page.
    for (int i = 1; i <= kCollectionPageLimit + 1; ++i)
        full.push_back(entry(std::to_string(i), "r" + std::to_string(i)));
    expectOutcome([&] { readCollectionPage(page("501", false, full), QStringLiteral("0")); },
                  Outcome::formatError, "Oversized collection page", "501 entries");
    // Dropping revision 1 leaves exactly 500 entries, the largest page that is accepted.
    full.erase(full.begin());
    EXPECT_EQ(readCollectionPage(page("501", false, full), QStringLiteral("0")).entries.size(), 500u);

    const CollectionPage sorted = readCollectionPage(
        page("30", false,
             Json::array({entry("30", "c"), entry("9", "a"), entry("10", "b", std::nullopt, false)})),
        QStringLiteral("8"));
    QStringList ids;
    for (const CollectionPageEntry &item : sorted.entries)
        ids.push_back(item.entry.id);
    EXPECT_EQ(ids, (QStringList{"a", "b", "c"})); // "10" after "9": compared as numbers, not texts
    // Index 1 is the deletion "b" after sorting; its missing data and version stay empty instead
    // of getting default values.
    EXPECT_FALSE(sorted.entries[1].entry.data);
    EXPECT_FALSE(sorted.entries[1].entry.version);
}

// Expects the decoding to throw, and the error to be one that decodingFailureText recognises by
// giving a text for it.
void expectUnreadable(const std::function<void()> &decode, const std::string &name)
{
    try {
        decode();
        ADD_FAILURE() << name << ": an undecodable row must fail";
    } catch (const std::exception &) {
        // std::current_exception gives the error only while it is being handled, so this check has
        // to stay inside the catch block.
        EXPECT_TRUE(decodingFailureText(std::current_exception()))
            << name << ": reads as an unreadable answer";
    }
}

TEST(CollectionPageReaderTest, DecodesEveryRowAndFailsOnAnUndecodableOne)
{
    // Atomic because the decoder may run on several workers at once.
    std::atomic<int> decoded = 0;
    const CollectionRowDecoder decoder = [&decoded](const Json &row) {
        // Throws when the title is missing or is not text, so the counter below rises only for
        // rows that decoded.
        row.at("title").get<std::string>();
        ++decoded;
    };
    const Json entries = Json::array({entry("1", "a"), entry("2", "b", 3, false), entry("3", "c")});
    runToEnd(parseCollectionPage(page("3", false, entries), QStringLiteral("0"), decoder));
    EXPECT_EQ(decoded.load(), 2) << "deletions carry nothing to decode";

    Json broken = entries;
    // The id matches and the version is absent on both sides, so the entry agrees with its data;
    // the missing title is what makes the decoder throw.
    broken.push_back(Json{{"revision", "4"}, {"id", "bad"}, {"data", {{"id", "bad"}}}});
    expectUnreadable(
        [&] { runToEnd(parseCollectionPage(page("4", false, broken), QStringLiteral("0"), decoder)); },
        "page");

    // From 500 rows on the work moves to background workers; failures still come back.
    std::vector<CachedRow> rows;
    for (int i = 0; i < 600; ++i)
        rows.push_back(CompactRow::of(Json{{"id", std::to_string(i)}, {"title", "t"}}));
    // The page reads above have already raised the counter, so it starts again from zero.
    decoded = 0;
    runToEnd(decodeCollectionRows(rows, decoder));
    EXPECT_EQ(decoded.load(), 600);
    // The bad row sits deep in the list, at index 550 of 600, so the failure has to be carried
    // back from background work to the caller.
    rows[550] = CompactRow::of(Json{{"id", "bad"}});
    expectUnreadable([&] { runToEnd(decodeCollectionRows(rows, decoder)); }, "large list");
}

} // namespace
} // namespace quellory
