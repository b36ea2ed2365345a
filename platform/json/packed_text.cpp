#include "platform/json/packed_text.h"

#include <zstd.h>

#include <stdexcept>

namespace quellory {

namespace {

// Fast more than small: held texts are packed as they are read and on every edit.
constexpr int kPackLevel = 1;
// A thread keeps scratch space for texts up to a row of a few blocks; a larger one's goes with it.
// Every worker thread packs, so what each keeps is multiplied by their number; packing a long text
// costs far more than finding room for it.
constexpr std::size_t kLargestKeptScratch = 16 * 1024;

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

// `utf8` compressed (against `dictionary` when it is not empty) into the thread's scratch space;
// empty when that saves nothing. Valid until the thread packs again.
std::string_view packedInScratch(std::string_view utf8, std::string_view dictionary)
{
    std::string &scratch = threadContext().scratch;
    scratch.resize(ZSTD_compressBound(utf8.size()));
    const std::size_t written =
        ZSTD_compress_usingDict(threadContext().compress, scratch.data(), scratch.size(), utf8.data(),
                                utf8.size(), dictionary.data(), dictionary.size(), kPackLevel);
    if (ZSTD_isError(written) || written >= utf8.size())
        return {};
    return std::string_view(scratch.data(), written);
}

void releaseLargeScratch()
{
    if (threadContext().scratch.size() > kLargestKeptScratch)
        std::string().swap(threadContext().scratch);
}

void decompress(std::string_view packed, std::string_view dictionary, char *out, std::size_t size)
{
    const std::size_t read = ZSTD_decompress_usingDict(threadContext().decompress, out, size, packed.data(),
                                                       packed.size(), dictionary.data(), dictionary.size());
    if (ZSTD_isError(read) || read != size)
        throw std::runtime_error(std::string("packed text unreadable: ") + ZSTD_getErrorName(read));
}

} // namespace

PackedBytes PackedBytes::pack(std::string_view utf8)
{
    PackedBytes packed;
    packed.textSize = utf8.size();
    const std::string_view bytes =
        utf8.size() < kPackedTextMinBytes ? std::string_view() : packedInScratch(utf8, {});
    packed.compressed = !bytes.empty();
    packed.bytes.assign(packed.compressed ? bytes : utf8);
    releaseLargeScratch();
    return packed;
}

void PackedBytes::unpackInto(char *out) const
{
    if (!compressed) {
        bytes.copy(out, bytes.size());
        return;
    }
    decompress(bytes, {}, out, textSize);
}

QByteArray packAgainst(std::string_view utf8, std::string_view dictionary)
{
    const std::string_view bytes = packedInScratch(utf8, dictionary);
    return bytes.empty() ? QByteArray() : QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QByteArray unpackAgainst(QByteArrayView packed, std::string_view dictionary)
{
    const unsigned long long size = ZSTD_getFrameContentSize(packed.data(), std::size_t(packed.size()));
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN)
        throw std::runtime_error("packed text unreadable: no size");
    QByteArray text(qsizetype(size), Qt::Uninitialized);
    decompress(std::string_view(packed.data(), std::size_t(packed.size())), dictionary, text.data(),
               std::size_t(size));
    return text;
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
