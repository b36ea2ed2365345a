#pragma once

// Files a window test hands to the app as picked or dropped: pictures of one colour and other files,
// in a folder that goes with the test.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quellory::testing {

// A picture of one colour, as PNG bytes.
inline QByteArray pngBytes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x3E, 0x57, 0x66));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct PickedFiles {
    QTemporaryDir dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QString picture(const QString &name, QSize size) { return write(name, pngBytes(size)); }
};

} // namespace quellory::testing
