#include "platform/json/json_quick_reader.h"
#include "platform/json/json_simd_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

namespace quellory {
namespace {

constexpr int kDepth = 256;

// Equal values are not enough: 1 (unsigned) equals 1 (signed) and 1.0, yet each dumps differently.
bool sameKinds(const Json &a, const Json &b)
{
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        auto left = a.items().begin();
        auto right = b.items().begin();
        for (; left != a.items().end() && right != b.items().end(); ++left, ++right) {
            if (left.key() != right.key() || !sameKinds(left.value(), right.value()))
                return false;
        }
        return left == a.items().end() && right == b.items().end();
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameKinds(a[i], b[i]))
                return false;
        }
    }
    return a == b;
}

std::optional<Json> libraryRead(const std::string &text)
{
    try {
        return Json::parse(text);
    } catch (const Json::exception &) {
        return std::nullopt;
    }
}

// The quick reader leaves numbers beyond their kind's range to the library.
bool holdsNumberOutOfRange(const std::string &text)
{
    static const std::regex longNumber(R"([0-9]{19,}|[eE][+-]?[0-9]{3,})");
    return std::regex_search(text, longNumber);
}

// simdjson leaves these and a "-0" too (an integer to the library, a real to simdjson).
bool holdsNegativeZeroOrNumberOutOfRange(const std::string &text)
{
    static const std::regex negativeZero(R"(-0([^0-9.eE]|$))");
    return std::regex_search(text, negativeZero) || holdsNumberOutOfRange(text);
}

using Reader = bool (*)(std::string_view, Json &, int);

struct FastReader {
    const char *name;
    Reader read;
    // What the reader may refuse although the library reads it.
    bool (*leaves)(const std::string &text);
};

const FastReader kQuick{"quick", readJsonQuickly, holdsNumberOutOfRange};
const FastReader kSimdjson{"simdjson", readJsonWithSimdjson, holdsNegativeZeroOrNumberOutOfRange};

// Either both refuse the text, or both read it to the same value with the same kinds; the fast
// reader may only refuse what it leaves to the library.
void expectSameReading(const FastReader &reader, const std::string &text)
{
    SCOPED_TRACE(std::string(reader.name) + ": " + text.substr(0, 300));
    Json fast;
    const bool read = reader.read(text, fast, kDepth);
    const std::optional<Json> expected = libraryRead(text);
    if (!expected) {
        EXPECT_FALSE(read) << "read text the library refuses: " << fast.dump();
        return;
    }
    if (!read) {
        EXPECT_TRUE(reader.leaves(text)) << "refused text the library reads";
        return;
    }
    EXPECT_TRUE(sameKinds(fast, *expected)) << fast.dump() << " vs " << expected->dump();
    EXPECT_EQ(fast.dump(), expected->dump());
}

void expectSameReading(const std::string &text)
{
    expectSameReading(kQuick, text);
    expectSameReading(kSimdjson, text);
}

TEST(JsonQuickReader, ReadsWhatTheLibraryReadsTheSameWay)
{
    std::vector<std::string> texts = {
        "0",
        "-0",
        "40",
        "-7",
        "40.0",
        "-0.0",
        "1E2",
        "1e-2",
        "2.5E+3",
        "0.1",
        "9223372036854775807",
        "-9223372036854775808",
        "18446744073709551615",
        "true",
        "false",
        "null",
        " \t\r\n[ 1 , 2 ]\n",
        R"("")",
        R"({})",
        R"([])",
        R"({"a":1,"b":2,"a":3})",
        R"({"z":40.0,"a":40,"m":[1,1.0,{"y":null,"b":true}],"e":{}})",
        R"("\"\\\/\b\f\n\r\t")",
        R"("\u0000\u001f\u00e9\u20AC\ud83d\ude00")",
        "\"é€😀 mixed ascii\"",
        R"([{"a":{"b":{"c":[[],[{}]]}}},{"a":2}])",
    };
    // A special byte at every offset of a run, across the eight-byte steps.
    for (int at = 0; at < 20; ++at) {
        for (const std::string special : {"\\\"", "\\u00e9", "é", "😀", "\\n"})
            texts.push_back("\"" + std::string(std::size_t(at), 'x') + special + std::string(9, 'y') + "\"");
    }
    // An object past the size where repeated keys are found through an index.
    std::string large = "{";
    for (int i = 0; i < 80; ++i)
        large += "\"k" + std::to_string(i % 50) + "\":" + std::to_string(i) + ",";
    large += "\"last\":[1]}";
    texts.push_back(large);
    for (const std::string &text : texts)
        expectSameReading(text);
}

TEST(JsonQuickReader, RefusesMalformedText)
{
    const std::vector<std::string> texts = {
        "",
        " ",
        "[1,]",
        "[1,",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{'a':1}",
        "{a:1}",
        "[1 2]",
        "{\"a\":1} x",
        "01",
        "-",
        "1.",
        ".5",
        "1e",
        "1e+",
        "+1",
        "-a",
        "0x10",
        "NaN",
        "Infinity",
        "tru",
        "nul",
        "falsey",
        "\"abc",
        "\"tab\there\"",
        "\"\x01\"",
        "\"\\x\"",
        "\"\\u12\"",
        "\"\\uZZZZ\"",
        "\"\\ud800\"",
        "\"\\ud800\\u0041\"",
        "\"\\udc00\"",
        "\"\\ud800x\"",
        // Ill-formed UTF-8: overlong forms, an encoded surrogate, past U+10FFFF, stray and cut bytes.
        "\"\xc0\x80\"",
        "\"\xc1\xbf\"",
        "\"\xe0\x80\x80\"",
        "\"\xed\xa0\x80\"",
        "\"\xf0\x80\x80\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xf5\x80\x80\x80\"",
        "\"\x80\"",
        "\"\xc3\"",
        "\"\xe2\x82\"",
        "\"\xe2\x82x\"",
        "\"\xff\"",
        // Text the library reads but leaves to it: a byte-order mark, too deep, numbers out of range.
        "\xef\xbb\xbf[1]",
        std::string(257, '[') + std::string(257, ']'),
        "1e400",
        "-1e999",
        "18446744073709551616",
        "-9223372036854775809",
    };
    for (const FastReader &reader : {kQuick, kSimdjson}) {
        for (const std::string &text : texts) {
            SCOPED_TRACE(std::string(reader.name) + ": " + text);
            Json value;
            EXPECT_FALSE(reader.read(text, value, kDepth));
        }
        Json deepest;
        EXPECT_TRUE(reader.read(std::string(256, '[') + std::string(256, ']'), deepest, kDepth))
            << reader.name;
    }
}

// Pages as the service sends them, with what trips a reader up: escapes in keys and values,
// repeated keys inside rows, nulls, reals and integers at their ranges' ends, and a page past the
// size at which simdjson's reader takes a parser of its own.
TEST(JsonQuickReader, ReadsEdgeShapedPagesAsTheLibraryDoes)
{
    const std::string row =
        R"({"id":"t\u00e9-1","version":9223372036854775807,"caf\u00e9":"\ud83d\ude00 \"x\"",)"
        R"("due":null,"title":"a","title":"b","score":-1.25e-300,"n":18446744073709551615,)"
        R"("neg":-9223372036854775808,"tags":[null,true,false,[],{}],"id":"t-1"})";
    std::string page = R"({"changes":{"tasks":{"upserts":["t-1"],"deletes":[],"rows":[)";
    std::string bigPage = page;
    page += row + "]}},\"next_cursor\":\"c1\",\"has_more\":false}";
    while (bigPage.size() < 600 * 1024)
        bigPage += row + ",";
    bigPage += row + "]}},\"next_cursor\":null,\"has_more\":true,\"has_more\":false}";
    for (const std::string &text : {row, page, bigPage, std::string("[") + row + "," + row + "]"}) {
        expectSameReading(text);
        Json value; // integers at the ends of their ranges are no reason for simdjson to give up
        EXPECT_TRUE(readJsonWithSimdjson(text, value, kDepth)) << text.substr(0, 100);
    }
}

// A parsed document is kept in memory for long (the cache holds every row): its strings hold no
// spare capacity, whether read in one run, around multi-byte characters or through escapes.
TEST(JsonQuickReader, StringsKeepNoSpareCapacity)
{
    const std::vector<std::string> texts = {
        R"("sixteen letters!")",
        "\"" + std::string(29, 'x') + "\"",
        R"("caf\u00e9 )" + std::string(40, 'y') + "\"",
        R"("line\nbreak )" + std::string(40, 'z') + R"(\t")",
        "\"\xc3\xa9\xc3\xa9\xc3\xa9 accents " + std::string(20, 'w') + "\"",
    };
    for (const FastReader &reader : {kQuick, kSimdjson}) {
        for (const std::string &text : texts) {
            SCOPED_TRACE(std::string(reader.name) + ": " + text);
            Json value;
            ASSERT_TRUE(reader.read(text, value, kDepth));
            const auto &read = value.get_ref<const std::string &>();
            EXPECT_EQ(read.capacity(), read.size());
        }
    }
}

// Small edits of real-looking records: whatever the edit makes, the two readers agree.
TEST(JsonQuickReader, AgreesWithTheLibraryOnEditedRecords)
{
    const std::vector<std::string> seeds = {
        R"({"id":"task-1","version":3,"title":"Write the report é😀","priority":2,"score":-1.5e3,)"
        R"("tags":["work","review"],"due":null,"done":false,"meta":{"a":[1,{"b":"\"q\"\n"}]}})",
        R"([{"type":"paragraph","delta":[{"insert":"Hello\tworld \u00e9"}],"children":[]},0.25,true])",
    };
    const std::string alphabet =
        "{}[]\":,-+.eE0123456789 \\untrfalsx\x01\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\xed\xff";
    std::mt19937 random(20270101);
    for (int round = 0; round < 20000; ++round) {
        std::string text = seeds[std::size_t(round) % seeds.size()];
        const int edits = 1 + int(random() % 3);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = random() % text.size();
            const char byte = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
            case 0:
                text[at] = byte;
                break;
            case 1:
                text.insert(at, 1, byte);
                break;
            default:
                text.erase(at, 1);
            }
        }
        expectSameReading(text);
        if (::testing::Test::HasFailure())
            return;
    }
}

// Texts of a page's size are read with one parser, whichever reader reads them, and a settled window
// empties it; a reader holding it keeps it, and reading goes on after it was emptied.
TEST(JsonSimdReader, PagesShareOneParserThatCanBeEmptied)
{
    const std::string row = R"({"id":"t-1","title":"Write the report","sort_order":3,"tags":["a","b"]})";
    std::string page = R"({"rows":[)" + row;
    while (page.size() < 100 * 1024)
        page += "," + row;
    page += R"(],"next_cursor":null})";
    const std::vector<std::string_view> wanted = {"next_cursor"};

    releaseSharedJsonParser();
    EXPECT_EQ(sharedJsonParserCapacity(), 0u);
    const auto outline = readObjectOutlineWithSimdjson(page, wanted, 2, kDepth);
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->firstKeys, (std::vector<std::string>{"rows", "next_cursor"}));
    EXPECT_GE(sharedJsonParserCapacity(), page.size()); // the outline's reader used the shared parser

    releaseSharedJsonParser();
    EXPECT_EQ(sharedJsonParserCapacity(), 0u);
    Json value;
    ASSERT_TRUE(readJsonWithSimdjson(page, value, kDepth));
    EXPECT_EQ(value, parseJson(page));
    EXPECT_GE(sharedJsonParserCapacity(), page.size());

    bool read = false;
    EXPECT_TRUE(withSimdjsonParser(page, [&](simdjson::dom::parser &) {
        releaseSharedJsonParser(); // the parser is this reader's: left as it is
        read = true;
    }));
    EXPECT_TRUE(read);
    EXPECT_GE(sharedJsonParserCapacity(), page.size());
    releaseSharedJsonParser();
}

} // namespace
} // namespace quellory
