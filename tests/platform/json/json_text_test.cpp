/*
 * Checks parsing and dumping of JSON text, mostly by sending a value through both and comparing
 * bytes. Successful parses must keep number kinds and key order so that the dump restores the
 * text; refused ones must throw an error carrying a byte position and a message. Dumps must refuse
 * non-finite numbers, replace invalid UTF-8 and, in compact form, match the library's own output.
 * The last tests cover the conversion between QString's UTF-16 and the UTF-8 held in a value.
 */
#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quellory {
namespace {

struct NumberCase {
    const char *text;
    const char *dumped;
    Json::value_t kind;
};

TEST(JsonNumbers, ParseKeepsKindAndDumpWritesItBack)
{
    // The spelling picks the kind: a minus sign makes an integer signed, no sign makes it unsigned
    // even where qint64 would hold it, and a fraction or exponent makes a real. Only 1E2 is
    // written back differently, as 100.0, which still reads as a real.
    const NumberCase cases[] = {
        {"40", "40", Json::value_t::number_unsigned},
        {"40.0", "40.0", Json::value_t::number_float},
        {"-7", "-7", Json::value_t::number_integer},
        {"-7.0", "-7.0", Json::value_t::number_float},
        {"0", "0", Json::value_t::number_unsigned},
        {"-0.0", "-0.0", Json::value_t::number_float},
        {"1.5", "1.5", Json::value_t::number_float},
        {"0.1", "0.1", Json::value_t::number_float},
        {"1E2", "100.0", Json::value_t::number_float},
        {"9007199254740993", "9007199254740993", Json::value_t::number_unsigned},
        {"9223372036854775807", "9223372036854775807", Json::value_t::number_unsigned},
        {"-9223372036854775808", "-9223372036854775808", Json::value_t::number_integer},
        {"18446744073709551615", "18446744073709551615", Json::value_t::number_unsigned},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const Json value = parseJson(QByteArray(c.text));
        EXPECT_EQ(value.type(), c.kind);
        EXPECT_EQ(dumpJson(value), QByteArray(c.dumped));
    }
}

TEST(JsonNumbers, ValuesBuiltInCodeKeepTheirKind)
{
    EXPECT_EQ(dumpJson(Json(40)), "40");
    EXPECT_EQ(dumpJson(Json(40.0)), "40.0");
    EXPECT_EQ(dumpJson(Json(std::numeric_limits<quint64>::max())), "18446744073709551615");
    EXPECT_EQ(dumpJson(Json(std::numeric_limits<qint64>::min())), "-9223372036854775808");
}

TEST(JsonText, RoundTripKeepsKeyOrderAndNumberKinds)
{
    // The dump is compared with the input itself, so these texts must be compact, without spaces
    // between tokens. In the first one "z" comes before "a", so sorting the keys would fail.
    const QByteArray texts[] = {
        R"({"z":40.0,"a":40,"m":[1,1.0,{"y":null,"b":true}],"e":{}})",
        // Siblings at the same depth, each with members of its own only.
        R"([{"a":1,"b":{"c":2}},{"d":[{"e":3},{}]},{},{"f":"x"}])",
        R"({"x":{"p":1,"q":[]},"y":{"r":{"s":{}}},"z":[[],[[1]],{"t":false}]})",
        R"("text")",
        R"([])",
    };
    for (const QByteArray &text : texts) {
        SCOPED_TRACE(text.constData());
        EXPECT_EQ(dumpJson(parseJson(text)), text);
    }
}

TEST(JsonText, IndentedDumpUsesTwoSpaces)
{
    const Json value = parseJson(QByteArray(R"({"a":[1,2.5],"b":{},"c":"x"})"));
    EXPECT_EQ(dumpJsonString(value, JsonFormat::Indented),
              "{\n  \"a\": [\n    1,\n    2.5\n  ],\n  \"b\": {},\n  \"c\": \"x\"\n}");
}

struct ParseErrorCase {
    QByteArray text;
    qsizetype position;
    const char *messageFragment;
};

TEST(JsonParse, RefusesInvalidTextWithPositionAndMessage)
{
    // The position counts the bytes read up to and including the offending one: in "[1,]" the
    // bracket is byte 4. At the end of input it is the text's length, so "[1," gives 3. An
    // overflowing number is reported at its last byte, as in "[1, -1e999]" with 10.
    const ParseErrorCase cases[] = {
        {"", 0, "unexpected end of input"},    {"[1,]", 4, "unexpected ']'"},
        {"[1,", 3, "unexpected end of input"}, {R"({"a":1} x)", 9, "expected end of input"},
        {R"({"a" 1})", 6, "expected ':'"},     {"{'a':1}", 2, "invalid literal"},
        {"[NaN]", 2, "invalid literal"},       {"-Infinity", 2, "invalid number"},
        {"1e400", 5, "number overflow"},       {"[1, -1e999]", 10, "number overflow"},
        {"// note\n1", 1, "invalid literal"},  {"\"a\xff\"", 3, "ill-formed UTF-8"},
        {"\"abc", 4, "missing closing quote"}, {"[\"tab\there\"]", 6, "control character"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        try {
            parseJson(c.text);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "parsed";
        } catch (const JsonParseError &error) {
            EXPECT_EQ(error.position(), c.position);
            EXPECT_TRUE(error.message().contains(QLatin1String(c.messageFragment))) << error.what();
            EXPECT_FALSE(error.message().startsWith('[')) << "nlohmann's tag should be stripped";
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QString::number(c.position)));
        }
    }
}

// Nesting is capped at 256 levels: every walk over a value recurses per level, so a deeper text from
// outside could overflow the stack (100,000 levels would, without the cap, once dumped or compared).
TEST(JsonParse, NestingDeeperThan256LevelsIsRefused)
{
    // Depth counts repetitions of the opening text, not levels: an opening text with two brackets
    // adds two levels each time. An empty closing text leaves the brackets open.
    const auto nested = [](int depth, const char *open, const char *inner, const char *close) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += open;
        text += inner;
        for (int i = 0; i < depth; ++i)
            text += close;
        return text;
    };
    struct Case {
        const char *name;
        std::string text;
        std::optional<qsizetype> refusedAt; // the byte of the first bracket past the limit
    };
    // A bracket inside a string is text, not nesting.
    const std::string quoted = R"("[[[[{{{{\"[[")";
    // The inner text may add a level: 255 wrappers around {} make 256. In the mixed case 128
    // openings of 6 bytes reach level 256 at byte 768, so the inner brace at 769 is one too deep.
    // After the string of brackets, the outer array already takes one level, so the 256th bracket
    // of the nested run is refused. The unclosed objects must fail at byte 256 * 5 + 1 = 1281, for
    // their depth and not for the missing ends.
    const std::vector<Case> cases = {
        {"256 arrays", nested(256, "[", "1", "]"), std::nullopt},
        {"256 objects", nested(255, "{\"k\":", "{}", "}"), std::nullopt},
        {"256 levels with brackets in strings", nested(256, "[", quoted.c_str(), "]"), std::nullopt},
        {"257 after a string of brackets", "[" + quoted + "," + nested(256, "[", "", "]") + "]",
         qsizetype(1 + quoted.size() + 1 + 256)},
        {"257 arrays", nested(257, "[", "1", "]"), 257},
        {"257 mixed", nested(128, "{\"k\":[", "{\"k\":1}", "]}"), 128 * 6 + 1},
        {"100,000 arrays", nested(100000, "[", "", "]"), 257},
        {"100,000 unclosed objects", nested(100000, "{\"a\":", "", ""), 256 * 5 + 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cases without a position must parse and dump back unchanged. Leaving the round here
        // means refusedAt holds a value wherever it is dereferenced below.
        if (!c.refusedAt) {
            const Json value = parseJson(c.text);
            EXPECT_EQ(dumpJsonUtf8(value), c.text);
            continue;
        }
        try {
            parseJson(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const JsonParseError &error) {
            EXPECT_EQ(error.position(), *c.refusedAt);
            EXPECT_TRUE(error.message().contains(QStringLiteral("deeper than 256")))
                << error.message().toStdString();
        }
    }
}

TEST(JsonParse, PositionOfQStringInputCountsUtf8Bytes)
{
    // "é" is two UTF-8 bytes, so the stray ']' is the 7th byte although it is the 6th QChar.
    try {
        parseJson(QStringLiteral(u"[\"é\",]"));
        FAIL() << "parsed";
    } catch (const JsonParseError &error) {
        EXPECT_EQ(error.position(), 7);
    }
}

TEST(JsonParse, DuplicateKeyKeepsFirstPositionAndLastValue)
{
    // The repeated "a" replaces the value in place, so it is not moved behind "b".
    EXPECT_EQ(dumpJson(parseJson(QByteArray(R"({"a":1,"b":2,"a":3})"))), R"({"a":3,"b":2})");
}

TEST(JsonDump, RefusesNonFiniteNumbersAnywhere)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The library alone would write these as null, losing the number silently. The last two cases
    // bury the bad number in a nested array and object, so checking only the outermost value is
    // not enough.
    const Json cases[] = {
        Json(nan),
        Json(inf),
        Json(-inf),
        Json::array({1, Json::array({2, nan})}),
        Json{{"ok", 1}, {"nested", Json{{"bad", -inf}}}},
    };
    for (const auto &value : cases) {
        EXPECT_THROW(dumpJson(value), JsonWriteError);
        EXPECT_THROW(dumpJsonString(value, JsonFormat::Indented), JsonWriteError);
    }
    // The largest finite double must still be written; only infinities and NaN are refused.
    EXPECT_EQ(dumpJson(Json(std::numeric_limits<double>::max())), "1.7976931348623157e+308");
}

// The compact writer copies plain runs of a string whole; what it writes must be the library's own
// compact dump byte for byte, over every byte a string or key can hold.
TEST(JsonDump, CompactTextIsTheLibrarysDumpByteForByte)
{
    // Starts at 1; the NUL byte is covered by the control characters below and by the string built
    // with an explicit length, which a plain C string would cut short.
    std::string everyByte;
    for (int byte = 1; byte < 256; ++byte)
        everyByte.push_back(char(byte));
    std::string controls;
    for (int byte = 0; byte < 0x20; ++byte)
        controls.push_back(char(byte));
    controls += "\x7f";
    const Json cases[] = {
        Json(""),
        Json("plain text"),
        Json(controls),
        Json(everyByte), // holds invalid UTF-8: replaced, as the library replaces it
        Json("quote \" backslash \\ slash / caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"),
        Json("\"\\\"\\\\\"\n"),
        Json("a\xff" "b\xc3"),
        Json(std::string("nul \0 inside", 12)),
        Json::object(),
        Json::array(),
        Json{{"k\"ey\n", 1}, {"caf\xC3\xA9", "v"}, {"", nullptr}, {"\x01", true}},
        Json::parse(R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"a\tb\u0001","attributes":{"bold":true}}]}}]},"n":[0,-1,1.5,3.0,1e-7,18446744073709551615,-9223372036854775808,false,null,[],{}]})"),
        Json{{"content_delta", Json::parse(R"({"document":{"type":"page","children":[{"type":"quote","data":{"delta":[{"insert":"\"q\" \\ \u00e9"}]}}]}})").dump()}},
    };
    for (const Json &value : cases)
        EXPECT_EQ(dumpJsonUtf8(value), value.dump(-1, ' ', false, Json::error_handler_t::replace)) << value.dump(-1, ' ', true, Json::error_handler_t::replace);
}

TEST(JsonDump, InvalidUtf8IsReplacedInBothFormats)
{
    // The literal is split because "b" is a hex digit and would otherwise join the \xff escape. A
    // byte that is never valid, a sequence cut off by the end and a bad byte in a key each become
    // one U+FFFD, the bytes EF BF BD.
    const Json value{{"t", std::string("a\xff"
                                       "b\xc3")},
                     {"k\xfe", 1}};
    EXPECT_EQ(dumpJson(value), QByteArray("{\"t\":\"a\xEF\xBF\xBD"
                                          "b\xEF\xBF\xBD\",\"k\xEF\xBF\xBD\":1}"));
    EXPECT_EQ(dumpJsonString(value, JsonFormat::Indented),
              QString::fromUtf8("{\n  \"t\": \"a\uFFFDb\uFFFD\",\n  \"k\uFFFD\": 1\n}"));
}

TEST(JsonStrings, QStringRoundTripsThroughUtf8)
{
    // The last text is built with a length so that it runs on past its embedded NUL.
    const QString cases[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral(u"é and ñ"),
        QStringLiteral(u"日本語"),
        QStringLiteral(u"😀"),
        QStringLiteral(u"a😀b𝄞c"),
        QStringLiteral("quote \" backslash \\ newline \n tab \t"),
        QString::fromUtf16(u"nul\u0000inside", 11),
    };
    for (const auto &text : cases) {
        SCOPED_TRACE(text.toStdString());
        const Json value = toJson(text);
        ASSERT_TRUE(value.is_string());
        EXPECT_EQ(jsonString(value), text);
        EXPECT_EQ(jsonString(parseJson(dumpJson(value))), text);
        EXPECT_EQ(jsonString(parseJson(dumpJsonString(value))), text);
    }
}

TEST(JsonStrings, NonBmpCharactersAreOneFourByteSequence)
{
    // QString holds this character as two surrogates. Encoding each by itself would give six bytes
    // of ill-formed UTF-8 instead of these four.
    EXPECT_EQ(toJson(QStringLiteral(u"😀")).get<std::string>(), "\xF0\x9F\x98\x80");
    // An escaped surrogate pair in the text decodes to the same character.
    EXPECT_EQ(jsonString(parseJson(QByteArray(R"("\ud83d\ude00")"))), QStringLiteral(u"😀"));
    EXPECT_EQ(dumpJson(toJson(QStringLiteral(u"😀"))), "\"\xF0\x9F\x98\x80\"");
}

TEST(JsonStrings, UnpairedSurrogatesAndInvalidBytesBecomeReplacementCharacter)
{
    const QString loneHigh = QString(QChar(0xD83D)) + QLatin1String("x");
    const QString loneLow = QLatin1String("x") + QChar(0xDE00);
    EXPECT_EQ(jsonString(toJson(loneHigh)), QStringLiteral(u"\uFFFDx"));
    EXPECT_EQ(jsonString(toJson(loneLow)), QStringLiteral(u"x\uFFFD"));
    EXPECT_EQ(jsonString(Json(std::string("a\xff"))), QStringLiteral(u"a\uFFFD"));
}

TEST(JsonStrings, OptionalAndNonStringValues)
{
    EXPECT_TRUE(toJson(std::optional<QString>()).is_null());
    EXPECT_EQ(toJson(std::optional<QString>(QStringLiteral("x"))), Json("x"));
    // isNull is stricter than a comparison with an empty text, which a null QString would also
    // equal.
    EXPECT_TRUE(jsonString(Json(3)).isNull());
    EXPECT_TRUE(jsonString(Json(nullptr)).isNull());
}

} // namespace
} // namespace quellory
