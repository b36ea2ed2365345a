/*
 * Decodes image bytes into a QImage whose longer side is at most the requested length. The leading
 * bytes choose the route: HEIF-family files go through libheif, the rest through QImageReader.
 * Both routes learn the size before decoding pixels, so an oversized image can be refused early,
 * and both answer with either an image or an error text. fitWithin supplies the target size for
 * both.
 */
#include "platform/images/scaled_image_reader.h"

#include <QBuffer>
#include <QImageReader>

#include <libheif/heif.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace quellory {

namespace {

bool fitsInMemory(QSize size)
{
    // Four bytes per pixel. The sides are widened before multiplying: 50000 x 50000 x 4 is
    // 10,000,000,000, which would overflow an int.
    return size.width() > 0 && size.height() > 0 &&
           qint64(size.width()) * qint64(size.height()) * 4 <= kMaxDecodedImageBytes;
}

QString heifErrorText(const heif_error &error)
{
    return QString::fromUtf8(error.message ? error.message : "HEIF decoding failed");
}

// Owns the libheif objects of one read and frees them on any return path, image and handle before
// the context. It must not be copied, or two holders would release the same objects.
struct HeifContext {
    heif_context *context = heif_context_alloc();
    heif_image_handle *handle = nullptr;
    heif_image *image = nullptr;
    ~HeifContext()
    {
        if (image)
            heif_image_release(image);
        if (handle)
            heif_image_handle_release(handle);
        heif_context_free(context);
    }
};

// The primary image of a HEIF file: its size checked before anything is decoded, then decoded with
// its rotation and mirroring applied, as 8-bit RGBA.
ScaledImage readHeif(const QByteArray &bytes, int longestSide)
{
    HeifContext heif;
    if (!heif.context)
        return {{}, QStringLiteral("out of memory")};
    // libheif keeps pointing into `bytes` instead of copying it, so the array must stay alive and
    // unchanged while the context is in use.
    heif_error error = heif_context_read_from_memory_without_copy(heif.context, bytes.constData(),
                                                                  std::size_t(bytes.size()), nullptr);
    // Runs only when reading succeeded, so the single check below reports whichever step failed
    // first.
    if (error.code == heif_error_Ok)
        error = heif_context_get_primary_image_handle(heif.context, &heif.handle);
    if (error.code != heif_error_Ok)
        return {{}, heifErrorText(error)};
    // These come from the image handle, before any pixels are decoded.
    const QSize size(heif_image_handle_get_width(heif.handle), heif_image_handle_get_height(heif.handle));
    if (!fitsInMemory(size))
        return {{}, QStringLiteral("the image is too large to decode (%1 x %2)").arg(size.width()).arg(size.height())};
    error = heif_decode_image(heif.handle, &heif.image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr);
    if (error.code != heif_error_Ok)
        return {{}, heifErrorText(error)};
    const int width = heif_image_get_width(heif.image, heif_channel_interleaved);
    const int height = heif_image_get_height(heif.image, heif_channel_interleaved);
    int stride = 0;
    // Rows may be padded, so the stride reported here, not width times four, is what QImage must
    // step by.
    const uint8_t *pixels = heif_image_get_plane_readonly(heif.image, heif_channel_interleaved, &stride);
    if (!pixels || width <= 0 || height <= 0)
        return {{}, QStringLiteral("the image has no pixels")};
    // The decoder's buffer goes with the context: the image is copied out of it.
    QImage image = QImage(pixels, width, height, stride, QImage::Format_RGBA8888).copy();
    // Scaling comes after a full decode here, so the full-size image has to pass the memory check
    // even when a small result is wanted.
    if (std::max(width, height) > longestSide)
        image = image.scaled(fitWithin(image.size(), longestSide), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {image, {}};
}

ScaledImage readWithQt(const QByteArray &bytes, int longestSide)
{
    // QBuffer wants a pointer to a non-const array. The copy shares its data with `bytes`, and it
    // is declared before the buffer and reader so that it outlives them.
    QByteArray source = bytes;
    QBuffer input(&source);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    reader.setAutoTransform(true);
    // Asks for the size without reading the pixels; a format whose size cannot be told is refused
    // here.
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return {{}, reader.errorString()};
    // The box in the stored orientation: the file's orientation turns the scaled pixels afterwards.
    const QSize box = fitWithin(stored, longestSide);
    if (box != stored) {
        // A reader that scales while decoding need not hold the full image, so a large original is
        // let through; any other reader decodes it whole, and it must fit.
        if (!reader.supportsOption(QImageIOHandler::ScaledSize) && !fitsInMemory(stored))
            return {{}, QStringLiteral("the image is too large to decode (%1 x %2)").arg(stored.width()).arg(stored.height())};
        reader.setScaledSize(box);
    } else if (!fitsInMemory(stored)) {
        // Nothing will shrink this image, as it is already within longestSide, but a large
        // longestSide can still admit more pixels than memory allows.
        return {{}, QStringLiteral("the image is too large to decode (%1 x %2)").arg(stored.width()).arg(stored.height())};
    }
    // The limit is given in megabytes, hence the division. It is a static setting of QImageReader,
    // so it applies to other readers in the process as well.
    reader.setAllocationLimit(int(kMaxDecodedImageBytes / (1024 * 1024)));
    QImage image = reader.read();
    if (image.isNull())
        return {{}, reader.errorString()};
    // A reader that cannot scale while decoding gives the full image.
    if (std::max(image.width(), image.height()) > longestSide)
        image = image.scaled(fitWithin(image.size(), longestSide), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {image, {}};
}

} // namespace

// Shrinks to the limit with the proportions kept and never enlarges: 4000 x 3000 within 1000 gives
// a factor of 0.25 and 1000 x 750.
QSize fitWithin(QSize size, int limit)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= limit)
        return size;
    const double factor = double(limit) / double(longer);
    // At least one pixel per side: 5000 x 2 within 1000 would round 0.4 down to 0 and leave an
    // empty image.
    const auto side = [factor](int value) { return std::max(1, int(std::round(value * factor))); };
    return {side(size.width()), side(size.height())};
}

bool isHeifImage(const QByteArray &bytes)
{
    static const std::array<QByteArrayView, 13> brands = {"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm",
                                                          "hevs", "mif1", "msf1", "heif", "avif", "avis"};
    // "ftyp" sits at offset 4 and the main brand at offset 8, so 12 bytes are needed before either
    // slice is in range.
    if (bytes.size() < 12 || QByteArrayView(bytes).sliced(4, 4) != QByteArrayView("ftyp"))
        return false;
    // Only the main brand is compared; the list of compatible brands after it is not read.
    return std::ranges::find(brands, QByteArrayView(bytes).sliced(8, 4)) != brands.end();
}

std::optional<QSize> storedImageSize(const QByteArray &bytes)
{
    // Starts out invalid, so a HEIF step that fails below ends in nullopt.
    QSize size;
    if (isHeifImage(bytes)) {
        HeifContext heif;
        if (heif.context &&
            heif_context_read_from_memory_without_copy(heif.context, bytes.constData(), std::size_t(bytes.size()),
                                                       nullptr)
                    .code == heif_error_Ok &&
            heif_context_get_primary_image_handle(heif.context, &heif.handle).code == heif_error_Ok)
            size = QSize(heif_image_handle_get_width(heif.handle), heif_image_handle_get_height(heif.handle));
    } else {
        QByteArray head = bytes;
        QBuffer buffer(&head);
        buffer.open(QIODevice::ReadOnly);
        // This is the size before the file's orientation is applied: a photo to be turned by 90
        // degrees reports its sides unswapped.
        size = QImageReader(&buffer).size();
    }
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return size;
}

ScaledImage readScaledImage(const QByteArray &bytes, int longestSide)
{
    return isHeifImage(bytes) ? readHeif(bytes, longestSide) : readWithQt(bytes, longestSide);
}

} // namespace quellory
