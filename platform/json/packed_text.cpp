#include "platform/json/packed_text.h"

#include <zstd.h>

#include <stdexcept>

namespace quellory {

namespace {

// Fast more than small: held texts are packed as they are read and on every edit.
constexpr int kPackLevel = 1;
// A thread keeps scratch space for texts up to a long note's; a larger one's goes with it.
constexpr std::size_t kLargestKeptScratch = 256 * 1024;

struct CompressionContext {
    ZSTD_CCtx *compress = ZSTD_createCCtx();
    ZSTD_DCtx *decompress = ZSTD_createDCtx();
    std::string scratch;
    CompressionContext() = default;
    CompressionContext(const CompressionContext &) = delete;
    CompressionContext &operator=(const CompressionContext &) = delete;
    ~CompressionContext()
    {
        ZSTD_freeCCtx(compress);
        ZSTD_freeDCtx(decompress);
    }
};

CompressionContext &threadContext()
{
    thread_local CompressionContext context;
    return context;
}

} // namespace

PackedBytes PackedBytes::pack(std::string_view utf8)
{
    PackedBytes packed;
    packed.textSize = utf8.size();
    if (utf8.size() < kPackedTextMinBytes) {
        packed.bytes.assign(utf8);
        return packed;
    }
    // Compressed into the thread's scratch space, then copied once at its exact size.
    std::string &scratch = threadContext().scratch;
    scratch.resize(ZSTD_compressBound(utf8.size()));
    const std::size_t written = ZSTD_compressCCtx(threadContext().compress, scratch.data(), scratch.size(),
                                                  utf8.data(), utf8.size(), kPackLevel);
    if (ZSTD_isError(written) || written >= utf8.size()) {
        packed.bytes.assign(utf8);
        return packed;
    }
    packed.bytes.assign(scratch.data(), written);
    packed.compressed = true;
    if (scratch.size() > kLargestKeptScratch)
        std::string().swap(scratch);
    return packed;
}

void PackedBytes::unpackInto(char *out) const
{
    if (!compressed) {
        bytes.copy(out, bytes.size());
        return;
    }
    const std::size_t read =
        ZSTD_decompressDCtx(threadContext().decompress, out, textSize, bytes.data(), bytes.size());
    if (ZSTD_isError(read) || read != textSize)
        throw std::runtime_error(std::string("packed text unreadable: ") + ZSTD_getErrorName(read));
}

std::string packAgainst(std::string_view utf8, std::string_view dictionary)
{
    std::string &scratch = threadContext().scratch;
    scratch.resize(ZSTD_compressBound(utf8.size()));
    const std::size_t written =
        ZSTD_compress_usingDict(threadContext().compress, scratch.data(), scratch.size(), utf8.data(),
                                utf8.size(), dictionary.data(), dictionary.size(), kPackLevel);
    if (ZSTD_isError(written) || written >= utf8.size())
        return {};
    return scratch.substr(0, written);
}

std::size_t packedTextSize(std::string_view packed)
{
    const unsigned long long size = ZSTD_getFrameContentSize(packed.data(), packed.size());
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN)
        throw std::runtime_error("packed text unreadable: no size");
    return std::size_t(size);
}

void unpackAgainst(std::string_view packed, std::string_view dictionary, char *out)
{
    const std::size_t size = packedTextSize(packed);
    const std::size_t read = ZSTD_decompress_usingDict(threadContext().decompress, out, size, packed.data(),
                                                       packed.size(), dictionary.data(), dictionary.size());
    if (ZSTD_isError(read) || read != size)
        throw std::runtime_error(std::string("packed text unreadable: ") + ZSTD_getErrorName(read));
}

std::string PackedBytes::unpack() const
{
    std::string text(textSize, '\0');
    unpackInto(text.data());
    return text;
}

PackedText::PackedText(const QString &text) : PackedText(QStringView(text)) {}

PackedText::PackedText(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    *this = fromUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

PackedText PackedText::fromUtf8(std::string_view utf8)
{
    PackedText text;
    if (!utf8.empty())
        text.m_packed = std::make_shared<const PackedBytes>(PackedBytes::pack(utf8));
    return text;
}

std::string PackedText::utf8() const
{
    return m_packed ? m_packed->unpack() : std::string();
}

QString PackedText::toString() const
{
    const std::string text = utf8();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

Json toJson(const PackedText &text)
{
    return Json(text.utf8());
}

} // namespace quellory
