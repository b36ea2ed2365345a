#pragma once

// Photos in the formats Qt cannot write: HEIC and AVIF made with libheif's encoders. Link
// PkgConfig::libheif.

#include <QByteArray>
#include <QSize>

#include <libheif/heif.h>

namespace quellory::testing {

// What a picture is filled with: one colour (a small file), or grain that no encoder shrinks much,
// for a photo that is still large once it is made a JPEG.
enum class HeifFill { plain, grain };

// A picture written with libheif's encoder for `compression` (HEVC for HEIC, AV1 for AVIF).
inline QByteArray heifPicture(QSize size, heif_compression_format compression,
                              HeifFill fill = HeifFill::plain)
{
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_image *image = nullptr;
    heif_image_handle *handle = nullptr;
    QByteArray bytes;
    if (heif_context_get_encoder_for_format(context, compression, &encoder).code == heif_error_Ok &&
        heif_image_create(size.width(), size.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                          &image)
                .code == heif_error_Ok &&
        heif_image_add_plane(image, heif_channel_interleaved, size.width(), size.height(), 8).code ==
            heif_error_Ok) {
        int stride = 0;
        uint8_t *pixels = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        quint32 grain = 12345;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width() * 3; x += 3) {
                const auto shade = [&](int base) {
                    if (fill == HeifFill::plain)
                        return uint8_t(base);
                    grain = grain * 1664525u + 1013904223u; // a fixed sequence: the same file every run
                    return uint8_t(grain >> 24);
                };
                pixels[y * stride + x] = shade(40);
                pixels[y * stride + x + 1] = shade(160);
                pixels[y * stride + x + 2] = shade(170);
            }
        heif_encoder_set_lossy_quality(encoder, fill == HeifFill::plain ? 60 : 90);
        if (heif_context_encode_image(context, image, encoder, nullptr, &handle).code == heif_error_Ok) {
            heif_writer writer{};
            writer.writer_api_version = 1;
            writer.write = [](heif_context *, const void *data, size_t length, void *target) {
                static_cast<QByteArray *>(target)->append(static_cast<const char *>(data), qsizetype(length));
                return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
            };
            heif_context_write(context, &writer, &bytes);
        }
    }
    if (handle)
        heif_image_handle_release(handle);
    if (image)
        heif_image_release(image);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

} // namespace quellory::testing
