/*
 * Checks that a packed text gives back exactly the text it was made from and takes fewer bytes
 * only where compression helps. The helpers build the two extremes, noise and repetitive
 * documents, and the tests compare packed sizes, conversions and equality over them.
 */
#include "platform/json/packed_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace quellory {
namespace {

std::string noise(std::size_t bytes)
{
    // The fixed seed gives the same bytes on every run, with no repetition for compression to use.
    std::mt19937 engine(7);
    std::string text(bytes, '\0');
    for (char &c : text)
        c = char(engine() % 256);
    return text;
}

std::string documentOf(int blocks)
{
    std::string text = R"({"document":{"type":"page","children":[)";
    for (int n = 0; n < blocks; ++n) {
        text += (n ? "," : "");
        text += R"({"type":"paragraph","data":{"delta":[{"insert":"Grüße aus Köln, Zeile )" + std::to_string(n) +
                R"("},{"insert":"fett","attributes":{"bold":true}}]}})";
    }
    return text + "]}}";
}

// Each text reads back byte for byte; long repetitive ones are held compressed, and nothing is held
// in more bytes than its text.
TEST(PackedText, ReadsBackEveryTextAndCompressesOnlyWhereItPays)
{
    // smaller is checked in both directions: a text marked false must not shrink either. textual
    // switches off the QString checks for noise, since its invalid bytes would not survive the
    // conversion.
    struct Case {
        const char *name;
        std::string text;
        bool smaller;
        bool textual = true; // valid UTF-8
    };
    const Case cases[] = {
        {"empty", "", false},
        {"short", "Grüße", false},
        {"just under the threshold", std::string(kPackedTextMinBytes - 1, 'a'), false},
        {"a document", documentOf(200), true},
        {"random bytes", noise(4096), false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PackedText packed = PackedText::fromUtf8(c.text);
        EXPECT_EQ(packed.utf8(), c.text);
        EXPECT_EQ(packed.utf8Size(), c.text.size());
        EXPECT_EQ(packed.isEmpty(), c.text.empty());
        EXPECT_EQ(packed.packedBytes().size() < c.text.size(), c.smaller);
        EXPECT_EQ(PackedText::fromUtf8(c.text), packed);
        if (c.textual) {
            EXPECT_EQ(packed.toString(), QString::fromStdString(c.text));
            EXPECT_EQ(PackedText(QString::fromStdString(c.text)), packed);
            EXPECT_EQ(toJson(packed), Json(c.text));
        }
    }
    const std::string document = documentOf(2000);
    // The packed form must take less than a fifth of the text.
    EXPECT_LT(PackedText::fromUtf8(document).packedBytes().size() * 5, document.size());
}

// Texts compare equal exactly when they are the same text, whether or not they are one copy.
TEST(PackedText, ComparesAsItsText)
{
    const std::string document = documentOf(50);
    std::string changed = document;
    // Changes one byte and keeps the length, so comparing sizes cannot tell the texts apart. An
    // 'a' becomes 'b', so the byte differs whatever it was.
    changed[changed.size() / 2] = changed[changed.size() / 2] == 'a' ? 'b' : 'a';

    const PackedText one = PackedText::fromUtf8(document);
    const PackedText copy = one;
    EXPECT_EQ(copy.address(), one.address());
    EXPECT_TRUE(one.isShared());
    // Packed separately from the first, so equality must come from the text and not from a shared
    // address.
    EXPECT_EQ(one, PackedText::fromUtf8(document));
    EXPECT_FALSE(one == PackedText::fromUtf8(changed));
    EXPECT_FALSE(one == PackedText());
    EXPECT_EQ(PackedText(QString()), PackedText(QStringLiteral("")));
    EXPECT_EQ(one, QString::fromStdString(document));
    EXPECT_FALSE(one == QString::fromStdString(changed));
}

} // namespace
} // namespace quellory
