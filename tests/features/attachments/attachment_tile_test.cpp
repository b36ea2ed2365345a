// The attachment tile's size texts, its image test, its menu and its delete confirmation.
#include "features/attachments/attachment_tile.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(AttachmentTile, SizesInBinaryUnitsWithOneDecimal)
{
    // The cases sit on both sides of each step of 1024. The unit is chosen from the bytes before
    // rounding: 1048575 is one byte short of a megabyte, so it stays in KB and 1023.999 rounds to
    // "1024.0 KB". Below 1024 there is no decimal.
    const std::pair<qint64, const char *> cases[] = {
        {0, "0 B"},           {900, "900 B"},        {1023, "1023 B"},         {1024, "1.0 KB"},
        {1536, "1.5 KB"},     {1048575, "1024.0 KB"}, {1048576, "1.0 MB"},     {1073741823, "1024.0 MB"},
        {1073741824, "1.0 GB"}, {1288490189, "1.2 GB"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(formatFileSize(bytes), QString::fromLatin1(text)) << bytes;
}

TEST(AttachmentTile, MenuConfirmationAndImageTest)
{
    EXPECT_TRUE(isImageMime(QStringLiteral("image/png")));
    EXPECT_FALSE(isImageMime(QStringLiteral("application/pdf")));
    // "image/" occurs in this type but not at its start, so a search anywhere in the text would be
    // wrong.
    EXPECT_FALSE(isImageMime(QStringLiteral("text/image/")));
    EXPECT_TRUE(attachmentTileMenuEntries(true).isEmpty()) << "a read-only list has no menu";
    const auto entries = attachmentTileMenuEntries(false);
    // Stops the test before the indexing below if an entry is missing. The order matters too:
    // download first, the destructive entry last.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].value, QStringLiteral("download"));
    EXPECT_EQ(entries[0].label, QStringLiteral("Download"));
    EXPECT_FALSE(entries[0].destructive);
    EXPECT_EQ(entries[1].value, QStringLiteral("delete"));
    EXPECT_EQ(entries[1].label, QStringLiteral("Delete"));
    EXPECT_TRUE(entries[1].destructive);
    const AttachmentDeleteTexts texts = deleteAttachmentTexts(QStringLiteral("plan.pdf"));
    EXPECT_EQ(texts.title, QStringLiteral("Delete attachment"));
    EXPECT_EQ(texts.message, QStringLiteral("Delete \"plan.pdf\"?"));
    EXPECT_EQ(thumbnailFailureLine(QStringLiteral("https://x/a.png"), QStringLiteral("404")),
              QStringLiteral("AttachmentTile: thumbnail failed for https://x/a.png: 404"));
}

TEST(AttachmentTile, KindGlyphByMimeTypeThenExtension)
{
    // The MIME type decides first, and the extension counts only when the type says nothing:
    // "photo" has no extension and still gets the image look. Extensions match in either case, and
    // one without a look of its own, as in "archive.tar.GZ", ends up with the same look as
    // "README". Some icon codes are above 0xFFFF and would not fit a single QChar.
    const std::tuple<const char *, const char *, int, const char *> cases[] = {
        {"image/png", "photo", 0xE332, "#8E6B8E"},
        {"application/pdf", "report.pdf", 0xE4C0, "#B0432A"},
        {"application/octet-stream", "report.pdf", 0xE342, "#8A9199"}, // a PDF by name only
        {"application/octet-stream", "letter.DOCX", 0xE1BF, "#3E5766"},
        {"application/octet-stream", "data.XLSX", 0xE63A, "#7A8560"},
        {"application/octet-stream", "deck.ppt", 0xE5C0, "#C79472"},
        {"application/octet-stream", "archive.ZIP", 0xF0509, "#8A9199"},
        {"application/octet-stream", "archive.tar.GZ", 0xE342, "#8A9199"},
        {"application/octet-stream", "song.wav", 0xF04C4, "#8A9199"},
        {"application/octet-stream", "clip.mov", 0xF0598, "#8A9199"},
        {"application/octet-stream", "README", 0xE342, "#8A9199"},
    };
    for (const auto &[mime, name, icon, color] : cases) {
        const AttachmentKindLook look = attachmentKindLook(QString::fromLatin1(mime), QString::fromLatin1(name));
        EXPECT_EQ(look.icon, icon) << name;
        EXPECT_EQ(look.color, QString::fromLatin1(color)) << name;
    }
    // The part after the last dot counts, in lower case: "gz", not "tar.GZ". A name without a dot
    // has no extension.
    EXPECT_EQ(attachmentExtension(QStringLiteral("archive.tar.GZ")), QStringLiteral("gz"));
    EXPECT_EQ(attachmentExtension(QStringLiteral("README")), QString());
}

} // namespace
} // namespace quellory
