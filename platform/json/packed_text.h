#pragma once

// Text held compressed, for texts that are held far longer than they are read: a note's stored
// document is read when the note opens or its preview is first made, and held for as long as the
// note is listed. A block document compresses to a fifth of its text or less. Copies share one
// compressed text, and the text never changes.

#include "platform/json/json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace quellory {

// `utf8` compressed when that is worth it: texts under kPackedTextMinBytes stay as they are. The
// same text always packs to the same bytes.
inline constexpr std::size_t kPackedTextMinBytes = 256;
struct PackedBytes {
    std::string bytes;
    std::size_t textSize = 0; // the unpacked size
    bool compressed = false;

    static PackedBytes pack(std::string_view utf8);
    std::string unpack() const;
    // Unpacks into `out`, which must hold textSize bytes.
    void unpackInto(char *out) const;
    friend bool operator==(const PackedBytes &, const PackedBytes &) = default;
};

// A short text packed against `dictionary`, a text alike it (another row of the same kind): a JSON row
// of a few hundred bytes packs to half its size or less against another such row, where alone it
// barely packs. Null when packing saves nothing. The same text and dictionary always pack to the same
// bytes.
QByteArray packAgainst(std::string_view utf8, std::string_view dictionary);
// The text `packed` (from packAgainst with the same dictionary) holds.
QByteArray unpackAgainst(QByteArrayView packed, std::string_view dictionary);

class PackedText {
public:
    PackedText() = default;
    PackedText(const QString &text); // NOLINT(google-explicit-constructor): records are filled from text
    PackedText(QStringView text);
    PackedText(const char *) = delete;
    static PackedText fromUtf8(std::string_view utf8);

    // The text, unpacked for each call.
    std::string utf8() const;
    QString toString() const;
    operator QString() const { return toString(); } // NOLINT(google-explicit-constructor)
    bool isEmpty() const { return !m_packed; }
    std::size_t utf8Size() const { return m_packed ? m_packed->textSize : 0; }
    // The held form, equal for equal texts: what hashes and comparisons read.
    std::string_view packedBytes() const { return m_packed ? std::string_view(m_packed->bytes) : std::string_view(); }
    // Identifies the held text: copies share an address.
    const void *address() const { return m_packed.get(); }
    // Whether anything besides this one holds the text.
    bool isShared() const { return m_packed.use_count() > 1; }

    friend bool operator==(const PackedText &a, const PackedText &b)
    {
        return a.m_packed == b.m_packed || (a.m_packed && b.m_packed && *a.m_packed == *b.m_packed);
    }
    friend bool operator==(const PackedText &a, const QString &b) { return a.toString() == b; }

private:
    std::shared_ptr<const PackedBytes> m_packed; // null for the empty text
};

// A JSON string of the text.
Json toJson(const PackedText &text);

} // namespace quellory
