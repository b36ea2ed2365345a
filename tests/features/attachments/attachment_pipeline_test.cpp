// The attachment record and limits as the service sends them, the size and type checks with their
// boundaries, the image sniffing and the preparation of large and HEIF images.
#include "features/attachments/public/attachment.h"
#include "features/attachments/public/attachment_upload.h"
#include "tests/support/heif_picture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <QTemporaryDir>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Just enough leading bytes to be recognised as each format. The rest of a test file can be
// anything, so these serve for sniffing, for large sparse files and for undecodable images.
const QByteArray kJpegStart("\xFF\xD8\xFF\xE0", 4);
const QByteArray kPngStart("\x89PNG\r\n\x1A\n", 8);

// A valid row with awkward values: a fractional size and height, and a null width. Each call
// builds a new one, so a test can erase or change keys without affecting the next.
Json attachmentRow()
{
    return Json{{"id", "a1"},
                {"filename", "a1-report.pdf"},
                {"original_filename", "report.pdf"},
                {"mime_type", "application/pdf"},
                {"size_bytes", 1048576.7},
                {"width", nullptr},
                {"height", 480.9},
                {"created_at", "2026-03-01T10:00:00.000Z"},
                {"download_url", "/attachments/a1/download?token=x"}};
}

TEST(AttachmentRecord, NumbersWithAFractionAreTruncatedAndARequiredKeyIsNeeded)
{
    const Attachment attachment = readAttachment(attachmentRow());
    // The fraction is cut off, not rounded: 1048576.7 gives 1048576, and the height 480.9 gives
    // 480.
    EXPECT_EQ(attachment.sizeBytes, 1048576);
    EXPECT_FALSE(attachment.width.has_value());
    EXPECT_EQ(attachment.height, 480);
    EXPECT_EQ(attachment.originalFilename, QStringLiteral("report.pdf"));
    EXPECT_EQ(attachmentJson(attachment).at("width"), Json()) << "an absent width is written as null";

    for (const char *key : {"download_url", "original_filename", "created_at", "size_bytes"}) {
        // Starts from a full row each time, so exactly one key is missing and a failure names the
        // key responsible.
        Json row = attachmentRow();
        row.erase(key);
        EXPECT_THROW(readAttachment(row), std::exception) << key;
    }
    Json wrongKind = attachmentRow();
    wrongKind["size_bytes"] = "big";
    EXPECT_THROW(readAttachment(wrongKind), std::exception);
}

TEST(AttachmentRecord, LimitsNeedAWholeUnclaimedLifetime)
{
    const Json limits{{"max_per_entity", 5}, {"allowed_extensions", {"pdf", "png"}}, {"unclaimed_ttl_hours", 24}};
    const AttachmentLimits read = readAttachmentLimits(limits);
    EXPECT_EQ(read.maxPerEntity, 5);
    EXPECT_EQ(read.allowedExtensions, (QStringList{"pdf", "png"}));
    // The null entry stands for a missing key and is erased below, not written as null. The others
    // are a fraction and a number given as text. All three must be refused, not rounded or
    // converted.
    for (const Json &ttl : {Json(), Json(1.5), Json("24")}) {
        Json changed = limits;
        if (ttl.is_null())
            changed.erase("unclaimed_ttl_hours");
        else
            changed["unclaimed_ttl_hours"] = ttl;
        EXPECT_THROW(readAttachmentLimits(changed), std::exception) << ttl.dump();
    }
}

TEST(ImageSniffing, SignaturesAtTheirOffsets)
{
    // Builds a 16-byte header: four length bytes, "ftyp", the four-letter brand at offset 8 and
    // four filler bytes. The explicit size 4 is needed because the length starts with zero bytes,
    // where a plain C string would end.
    const auto ftyp = [](const char *brand) { return QByteArray("\0\0\0\x18", 4) + "ftyp" + brand + "0000"; };
    // A container name alone is not enough: RIFF counts as WebP only with "WEBP" at offset 8, and
    // "ftyp" needs a known image brand. The last row shows that a signature further into the data
    // is not searched for. In the 11-byte row the literal is split after \x18 because the
    // following "f" would otherwise be read as another hex digit.
    const std::vector<std::pair<QByteArray, SniffedImageFormat>> cases = {
        {kJpegStart, SniffedImageFormat::jpeg},
        {QByteArray("\xFF\xD8", 2), SniffedImageFormat::other}, // the signature runs past the end
        {kPngStart, SniffedImageFormat::png},
        {QByteArray("GIF89a"), SniffedImageFormat::gif},
        {QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), SniffedImageFormat::webp},
        {QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16), SniffedImageFormat::other},
        {ftyp("heic"), SniffedImageFormat::heif},
        {ftyp("avif"), SniffedImageFormat::heif},
        {ftyp("mif1"), SniffedImageFormat::heif},
        {ftyp("isom"), SniffedImageFormat::other},
        {QByteArray("\0\0\0\x18" "ftyphei", 11), SniffedImageFormat::other}, // fewer than 12 bytes
        {QByteArray("%PDF-1.7"), SniffedImageFormat::other},
        {QByteArray(70000, 'x') + kPngStart, SniffedImageFormat::other},
    };
    for (const auto &[bytes, format] : cases)
        EXPECT_EQ(detectImageFormat(bytes), format) << bytes.left(16).toHex().toStdString();
    // AVIF is sniffed as heif too, so it shares this extension.
    EXPECT_EQ(formatExtension(SniffedImageFormat::heif), QStringLiteral("heic"));
    EXPECT_EQ(formatMimeType(SniffedImageFormat::jpeg), QStringLiteral("image/jpeg"));
    EXPECT_EQ(formatMimeType(SniffedImageFormat::other), QStringLiteral("application/octet-stream"));
}

class AttachmentChecks : public ::testing::Test {
protected:
    // A sparse file of `length` bytes starting with `head`.
    PickedFile fileOf(const QString &name, const QByteArray &head, qint64 length)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(head);
        file.resize(length);
        return PickedFile::fromPath(path);
    }

    // Deleted with the fixture, so the picked files stay readable for the whole test.
    QTemporaryDir m_dir;
};

TEST_F(AttachmentChecks, SizeLimitsAndTheImageExceptions)
{
    struct Case {
        const char *name;
        QByteArray head;
        qint64 length;
        bool accepted;
    };
    // Pairs on both sides of each limit. A PDF one byte over the attachment limit is refused,
    // while a JPEG of the same length passes because images have the higher source limit. One byte
    // over that limit, the JPEG is refused as well.
    const Case cases[] = {
        {"exact.pdf", "%PDF", kMaxAttachmentBytes, true},
        {"over.pdf", "%PDF", kMaxAttachmentBytes + 1, false},
        {"over.jpg", kJpegStart, kMaxAttachmentBytes + 1, true},
        {"animation.gif", "GIF89a", 20 * 1000 * 1000, true},
        {"huge.jpg", kJpegStart, kMaxImageSourceBytes, true},
        {"too-huge.jpg", kJpegStart, kMaxImageSourceBytes + 1, false},
    };
    for (const Case &c : cases) {
        const PickedFile file = fileOf(QString::fromLatin1(c.name), c.head, c.length);
        if (c.accepted) {
            const PreparedUpload prepared = checkAttachmentSize(file);
            EXPECT_EQ(prepared.bytes.size(), c.length) << c.name;
            EXPECT_EQ(prepared.fileName, QString::fromLatin1(c.name));
            // The size check reads the bytes and keeps the name but leaves the type unset, even
            // for the JPEG and GIF rows.
            EXPECT_FALSE(prepared.mimeType.has_value());
            continue;
        }
        // Caught by hand instead of with EXPECT_THROW, because the message and the retry flag are
        // checked too.
        try {
            checkAttachmentSize(file);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const AttachmentRefusal &refusal) {
            EXPECT_EQ(refusal.message, QStringLiteral("That file is too big to attach. The limit is 10 MB.")) << c.name;
            EXPECT_FALSE(refusal.isRetryable);
        }
    }
    EXPECT_THROW(checkAttachmentSize(PickedFile::fromPath(m_dir.filePath(QStringLiteral("missing")))), std::exception);
}

TEST_F(AttachmentChecks, TypeCheckByExtensionOrImageBytes)
{
    // Neither "pdf" nor any JPEG extension is allowed here. That makes photo.xyz a real test of
    // the image bytes: its extension is not in the list either, and it passes on its first bytes
    // alone.
    const AttachmentLimits limits{5, {"png", "txt"}};
    struct Case {
        const char *name;
        QByteArray head;
        std::optional<AttachmentLimits> limits;
        const char *refusal; // none: accepted
    };
    // Extensions match without regard to case: notes.TXT passes against "txt", and report.PDF is
    // refused with ".pdf" in the message. With no limits known, the same PDF content is let
    // through.
    const Case cases[] = {
        {"report.PDF", "%PDF", limits, "Quellory cannot attach .pdf files."},
        {"notes.TXT", "plain", limits, nullptr},
        {"photo.xyz", kJpegStart, limits, nullptr},
        {"README", "plain", limits, "Quellory cannot attach a file with no type."},
        {"report.pdf", "%PDF", std::nullopt, nullptr}, // limits not known
    };
    for (const Case &c : cases) {
        const PickedFile file = fileOf(QString::fromLatin1(c.name), c.head, 64);
        if (!c.refusal) {
            EXPECT_NO_THROW(checkAttachmentType(file, c.limits)) << c.name;
            continue;
        }
        try {
            checkAttachmentType(file, c.limits);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const AttachmentRefusal &refusal) {
            EXPECT_EQ(refusal.message, QString::fromLatin1(c.refusal)) << c.name;
        }
    }
}

TEST(ImagePreparation, ScaleToFitRoundsHalvesAwayAndKeepsOnePixel)
{
    // The longer side becomes 2048 and the other follows in proportion, rounded: 1000 * 2048 /
    // 3000 = 682.67 gives 683, and 1536 * 2048 / 2049 = 1535.25 gives 1535. For 100000 x 10 the
    // height would be 0.2, so it is held at 1. Sizes that already fit are not enlarged.
    const std::tuple<QSize, QSize> cases[] = {
        {{4032, 3024}, {2048, 1536}}, {{3000, 1000}, {2048, 683}}, {{2049, 1536}, {2048, 1535}},
        {{2048, 2048}, {2048, 2048}}, {{100000, 10}, {2048, 1}},   {{800, 600}, {800, 600}},
    };
    for (const auto &[size, fitted] : cases)
        EXPECT_EQ(scaleToFit(size, 2048), fitted) << size.width() << "x" << size.height();
}

QByteArray encoded(QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is passed explicitly because a buffer has no file name to take it from.
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

QSize sizeOf(const QByteArray &bytes)
{
    // The buffer needs a non-const array, hence the copy.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // Gives the size as stored, without applying any EXIF orientation. An upright result therefore
    // proves that the pixels themselves were turned, not merely tagged.
    return QImageReader(&buffer).size();
}

TEST(ImagePreparation, OnlyLargeJpegsAndPngsAreReencodedInTheirOwnFormat)
{
    const PreparedUpload fits{encoded({2048, 1536}, "JPEG"), QStringLiteral("fits.jpg"), QStringLiteral("image/jpeg")};
    // Exactly 2048 wide is still within the limit, so the bytes must come back identical, with no
    // second lossy encoding.
    EXPECT_EQ(prepareImageForUpload(fits).bytes, fits.bytes);

    const PreparedUpload wide{encoded({2049, 1536}, "JPEG"), QStringLiteral("wide.jpeg"), std::nullopt};
    // One pixel too wide is enough to re-encode. The name then gets the standard extension, .jpeg
    // becoming .jpg, and the missing type is filled in.
    const PreparedUpload shrunk = prepareImageForUpload(wide);
    EXPECT_EQ(sizeOf(shrunk.bytes), QSize(2048, 1535));
    EXPECT_EQ(shrunk.fileName, QStringLiteral("wide.jpg"));
    EXPECT_EQ(shrunk.mimeType, QStringLiteral("image/jpeg"));

    const PreparedUpload shot{encoded({4100, 100}, "PNG"), QStringLiteral("shots/shot.PNG"), std::nullopt};
    const PreparedUpload png = prepareImageForUpload(shot);
    EXPECT_EQ(detectImageFormat(png.bytes), SniffedImageFormat::png);
    // 100 * 2048 / 4100 = 49.95, rounded to 50. The name below also loses its folder part and its
    // upper-case extension.
    EXPECT_EQ(sizeOf(png.bytes), QSize(2048, 50));
    EXPECT_EQ(png.fileName, QStringLiteral("shot.png"));
    EXPECT_EQ(png.mimeType, QStringLiteral("image/png"));

    // Formats left alone, and bytes no decoder can read.
    const PreparedUpload gif{encoded({3000, 10}, "PNG").replace(0, 8, "GIF89a\0\0"), QStringLiteral("a.gif"), {}};
    // The image is 3000 wide, above the limit, but carries a GIF signature, so the bytes are left
    // alone despite the width.
    EXPECT_EQ(prepareImageForUpload(gif).bytes, gif.bytes);
    const PreparedUpload broken{kJpegStart + QByteArray(100, '\0'), QStringLiteral("broken.jpg"), {}};
    // It sniffs as JPEG but cannot be decoded. Preparation must hand the input back instead of
    // throwing or sending an empty image.
    const PreparedUpload kept = prepareImageForUpload(broken);
    EXPECT_EQ(kept.bytes, broken.bytes);
    EXPECT_EQ(kept.fileName, QStringLiteral("broken.jpg"));
}

// A photo as a camera stores it: `size` as stored, with an EXIF orientation when `turn` is set.
QByteArray photo(QSize size, QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // The turn is written as orientation metadata and the pixels stay as they are, so a 4032 x
    // 3024 photo is still stored as landscape.
    writer.setTransformation(turn);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// Photos are decoded at the size they are sent at, whatever their size as stored (an 8000 x 6000
// photo once passed Qt's decoding limit and went up unshrunk), turned upright by their orientation,
// and HEIC and AVIF become JPEG.
TEST(ImagePreparation, PhotosShrinkUprightAndHeifBecomesJpeg)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        QSize sent;
        const char *name;
    };
    // One picture above the 2048 limit and one below it, to separate shrinking from conversion:
    // 2400 x 1800 must become 2048 x 1536, while 1200 x 800 keeps its size and is still turned
    // into JPEG.
    const QByteArray heic = testing::heifPicture({2400, 1800}, heif_compression_HEVC);
    const QByteArray avif = testing::heifPicture({1200, 800}, heif_compression_AV1);
    ASSERT_FALSE(heic.isEmpty()) << "libheif writes HEIC";
    ASSERT_FALSE(avif.isEmpty()) << "libheif writes AVIF";
    const Case cases[] = {
        {"a 48-megapixel photo", photo({8000, 6000}), {2048, 1536}, "photo.jpg"},
        {"a photo taken upright",
         photo({4032, 3024}, QImageIOHandler::TransformationRotate90),
         {1536, 2048},
         "photo.jpg"},
        {"HEIC", heic, {2048, 1536}, "photo.jpg"},
        {"AVIF that fits", avif, {1200, 800}, "photo.jpg"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every row goes in as photo.heic with no type, even those holding JPEG bytes. The result
        // must follow the content, and the name must change to match what is sent.
        const PreparedUpload sent =
            prepareImageForUpload({c.bytes, QStringLiteral("photo.heic"), std::nullopt});
        EXPECT_EQ(detectImageFormat(sent.bytes), SniffedImageFormat::jpeg);
        EXPECT_EQ(sizeOf(sent.bytes), c.sent);
        EXPECT_EQ(sent.fileName, QString::fromLatin1(c.name));
        EXPECT_EQ(sent.mimeType, QStringLiteral("image/jpeg"));
    }
    // A HEIF file cut short is sent as it is.
    const PreparedUpload broken{heic.left(heic.size() / 2), QStringLiteral("cut.heic"), std::nullopt};
    // With half the data missing there is no picture to convert, so the .heic name has to stay
    // along with the original bytes.
    const PreparedUpload kept = prepareImageForUpload(broken);
    EXPECT_EQ(kept.bytes, broken.bytes);
    EXPECT_EQ(kept.fileName, QStringLiteral("cut.heic"));
}

// A FIFO, a device or a folder is no file to attach: the checks refuse it at once instead of
// reading it as empty (a FIFO blocked the window until something wrote to it).
TEST_F(AttachmentChecks, OnlyRegularFilesAreRead)
{
    // Nothing ever opens this pipe for writing, so a check that tried to open it for reading would
    // hang the test instead of failing it.
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.csv"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // Three ways a path can exist without being a regular file: a pipe that blocks, a folder, and
    // a device whose data never ends.
    for (const QString &path : {fifo, m_dir.path(), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        const PickedFile file = PickedFile::fromPath(path);
        EXPECT_THROW(checkAttachmentSize(file), std::runtime_error);
        // The image check is tested separately because it also takes a picked file and could be
        // called without the size check before it.
        EXPECT_THROW((void)looksLikeImage(file), std::runtime_error);
    }
}

} // namespace
} // namespace quellory
