// Preparing a 48-megapixel camera photo (8000 x 6000 JPEG) for upload: decoded at 2048 x 1536 and
// encoded again. Beside it the floor: the same bytes read by a bare QImageReader scaled to that size.

#include "bench/bench_targets.h"
#include "features/attachments/public/attachment_upload.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <benchmark/benchmark.h>

namespace quellory {
namespace {

const QByteArray &cameraPhoto()
{
    static const QByteArray bytes = [] {
        QImage image(8000, 6000, QImage::Format_RGB32);
        // A gradient, so the encoder has detail to keep.
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
        }
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "jpeg").write(image);
        return out;
    }();
    return bytes;
}

void BM_PrepareCameraPhoto(benchmark::State &state)
{
    const PreparedUpload photo{cameraPhoto(), QStringLiteral("photo.jpg"), std::nullopt};
    for (auto _ : state) {
        const PreparedUpload ready = prepareImageForUpload(photo);
        if (ready.bytes.size() == photo.bytes.size()) {
            state.SkipWithError("the photo was not shrunk");
            return;
        }
        benchmark::DoNotOptimize(ready.bytes.data());
    }
}
BENCHMARK(BM_PrepareCameraPhoto)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ScaledReadFloor(benchmark::State &state)
{
    QByteArray bytes = cameraPhoto();
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setScaledSize(QSize(2048, 1536));
        const QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ScaledReadFloor)->Unit(benchmark::kMillisecond)->MinTime(1.0);

QUELLORY_BENCH_TARGET({.figure = "BM_PrepareCameraPhoto", .floor = "BM_ScaledReadFloor", .maxRatio = 2});

} // namespace
} // namespace quellory
