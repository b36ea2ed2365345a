// The attachment tile's size texts, its image test, its menu and its delete confirmation.
#include "features/attachments/attachment_tile.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

TEST(AttachmentTile, SizesInBinaryUnitsWithOneDecimal)
{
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
    EXPECT_FALSE(isImageMime(QStringLiteral("text/image/")));
    EXPECT_TRUE(attachmentTileMenuEntries(true).isEmpty()) << "a read-only list has no menu";
    const auto entries = attachmentTileMenuEntries(false);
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

} // namespace
} // namespace quellory
