#pragma once

// Helpers for the fuzz targets: each reads its input as UTF-8 text, the way outside text reaches the
// readers under test (a typed title, a service answer, a link handed over by the desktop).

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace quellory::fuzzing {

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline QString textOf(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace quellory::fuzzing
