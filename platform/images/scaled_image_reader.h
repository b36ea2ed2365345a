#pragma once

// Reading a photo no larger than it will be shown or sent: the size from the file's header, and the
// pixels decoded straight to a box (JPEG decodes at the smaller size), turned upright by the file's
// orientation, within a memory bound. HEIC and AVIF go through libheif, every other format through
// Qt's readers. Safe to call from any thread.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace quellory {

// The most a decoded image may take (4 bytes a pixel): a larger one is not decoded at all.
inline constexpr qint64 kMaxDecodedImageBytes = 512LL * 1024 * 1024;

// Whether the bytes begin as a HEIF file (HEIC, AVIF and their kin): "ftyp" at 4, a known brand at 8.
bool isHeifImage(const QByteArray &bytes);

// The size as stored, read from the header alone; none when no reader knows the bytes.
std::optional<QSize> storedImageSize(const QByteArray &bytes);

struct ScaledImage {
    QImage image; // null on failure
    QString error;
};

// The image upright and scaled down (never up) so that its longer side is at most `longestSide`, its
// sides rounded as `fitWithin` rounds them. An image whose full size would pass
// kMaxDecodedImageBytes while decoding is refused.
ScaledImage readScaledImage(const QByteArray &bytes, int longestSide);

// The size scaled down so its longer side is `limit`, each side rounded (halves away from zero) and
// at least 1; unchanged when it fits.
QSize fitWithin(QSize size, int limit);

} // namespace quellory
