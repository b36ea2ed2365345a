#pragma once

// The in-memory form of cached rows and their conversion to and from the text kept in the store.
// Lists of kLargeRowCount rows or more, or of kLargeRowBytes of text, are converted on a background
// worker, so a large kind or a long note never stalls the event loop; smaller ones are converted in
// place to spare the hand-off.

#include "platform/json/json.h"
#include "platform/json/packed_text.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QThreadPool;

namespace quellory {

// One cached row, held as its JSON text, the form the store keeps: a task parsed into a tree takes
// four times its text. A row of kLongRowTextBytes of text or more (a note with its document) is
// held compressed (PackedBytes), a fifth of that or less. A shorter one of kShortestPackedRowBytes or
// more is packed against the first row held of its shape (its first keys, which a kind's rows share),
// to a third or less. Either way the row never changes.
class CompactRow {
public:
    // `row` must be a JSON object. An identifier equal to `knownId` (the cache's key for the row)
    // shares that text instead of holding a copy.
    static std::shared_ptr<const CompactRow> of(const Json &row, const QString &knownId = QString());
    // The row made as of() makes it, and the text it was made from (null when the row has none).
    struct Written;
    static Written written(const Json &row, const QString &knownId = QString());
    // Null when `utf8` is not the text of a JSON object.
    static std::shared_ptr<const CompactRow> fromText(QByteArray utf8, const QString &knownId = QString());

    // The row parsed anew. Readers that look at several members take it once.
    std::shared_ptr<const Json> json() const;
    // The row's text as the store holds it.
    QByteArray text() const;
    // Its "id" member as text (a number as written), unless missing or null.
    std::optional<QString> id() const { return m_hasId ? std::optional(m_id) : std::nullopt; }
    // Its "version" member when that is a number, truncated to an integer.
    std::optional<qint64> version() const { return m_hasVersion ? std::optional(m_version) : std::nullopt; }
    // Whether its text is held compressed, either way.
    bool isPacked() const { return m_form == Form::alike || (m_form == Form::long_ && longForm().packed); }

    // The record of type T last decoded from the row (see DecodedRowTable), which lives exactly as
    // long as the row. Touched on the window's thread only, never by the workers that read the row.
    template <typename T> std::shared_ptr<const T> decoded() const
    {
        return m_recordTag == recordTag<T>() ? std::static_pointer_cast<const T>(m_record) : nullptr;
    }
    template <typename T> void remember(std::shared_ptr<const T> record) const
    {
        m_record = std::move(record);
        m_recordTag = recordTag<T>();
    }
    // Asks for what remember() writes, some rows ahead of a loop that remembers many.
    void prefetchRecord() const { __builtin_prefetch(&m_record, 1); }

    // `text` is `row` written out, or empty when `row` cannot be written (held as `parsed`).
    CompactRow(QByteArray text, std::shared_ptr<const Json> parsed, const Json &row, const QString &knownId);
    ~CompactRow();
    CompactRow(const CompactRow &) = delete;
    CompactRow &operator=(const CompactRow &) = delete;

private:
    // What a row keeps of its members.
    struct Outline {
        std::optional<QString> id;
        std::optional<qint64> version;
    };
    // Lets only the row's own functions call the constructor below, which make_shared must reach:
    // a row and its count then take one allocation, not two.
    class MadeHere {
        friend class CompactRow;
        MadeHere() = default;
    };

public:
    // `shape()` names the row's shape, asked only of a short row.
    template <typename Shape>
    CompactRow(MadeHere, QByteArray text, std::shared_ptr<const Json> parsed, Outline outline,
               const Shape &shape);

private:
    template <typename Shape> void holdShort(QByteArray text, const Shape &shape);

    // A small number per record type, 0 for none: a byte where an address would take eight.
    static std::uint8_t nextRecordTag();
    template <typename T> static std::uint8_t recordTag()
    {
        static const std::uint8_t tag = nextRecordTag();
        return tag;
    }

    // A cache holds rows by the hundred thousand, so a row takes one allocation with its count and
    // its short text one more: the rare forms are held apart, and the optional members kept as
    // value and flag side by side.
    struct LongForm {
        std::optional<PackedBytes> packed;   // a long row's text
        std::shared_ptr<const Json> parsed; // a row that has no text (a non-finite number)
    };
    enum class Form : std::uint8_t {
        plain, // m_bytes holds the text
        alike, // m_bytes holds the text packed against m_other.alike
        long_, // m_other.longForm holds the row
    };
    const LongForm &longForm() const { return *m_other.longForm; }

    std::unique_ptr<char[]> m_bytes; // a short row's text, m_size bytes
    // Which one m_form tells.
    union Other {
        const std::string *alike; // the text of a row of the same shape, held for the process
        const LongForm *longForm; // the row's own
    } m_other{nullptr};
    QString m_id;
    qint64 m_version = 0;
    std::uint32_t m_size = 0;
    Form m_form = Form::plain;
    bool m_hasId = false;
    bool m_hasVersion = false;
    mutable std::uint8_t m_recordTag = 0;
    mutable std::shared_ptr<const void> m_record;
};

struct CompactRow::Written {
    std::shared_ptr<const CompactRow> row;
    QByteArray text;
};

inline constexpr qsizetype kLongRowTextBytes = 1024;
inline constexpr qsizetype kShortestPackedRowBytes = 64;

// One cached row as readers see it. Never changed in place: every change puts a new row, so a
// row pointer identifies one version of the row.
using CachedRow = std::shared_ptr<const CompactRow>;
// Identifier -> row of one kind.
using CachedRows = std::map<QString, CachedRow>;

inline constexpr std::size_t kLargeRowCount = 500;
// Fewer rows are still converted on a worker when their text comes to this many bytes: one long
// note is as much work as a large list of tasks.
inline constexpr qsizetype kLargeRowBytes = 64 * 1024;

// Each row moved into a row of its own.
std::vector<CachedRow> asCachedRows(std::vector<Json> rows);

// A row's "version" member when it is a number, truncated to an integer.
std::optional<qint64> versionOfJson(const Json &row);
// A row's "id" member as text (a number as written), unless missing or null.
std::optional<QString> rowIdText(const Json &row);

// The form written to entity_rows. The data is the JSON text in UTF-8, as the store binds it: a row
// goes from the JSON writer to the statement without a conversion.
struct EncodedRow {
    QByteArray data;
    QString id;
    std::optional<qint64> version;
    friend bool operator==(const EncodedRow &, const EncodedRow &) = default;
};

// (id, data text) as read from entity_rows; the data stays in the store's UTF-8, which is what the
// JSON reader takes.
using StoredRowText = std::pair<QString, QByteArray>;

// Rows whose data is not a JSON object are dropped without a message.
CachedRows decodeRowsNow(std::vector<StoredRowText> rows);
std::vector<EncodedRow> encodeRowsNow(const std::map<QString, Json> &rows);
std::vector<EncodedRow> encodeRowsNow(const std::map<QString, CachedRow> &rows);
// The same, in the map's order, split over further background workers in chunks of at least
// kMinEncodeChunk rows; the calling thread (itself a worker) encodes the first chunk.
inline constexpr std::size_t kMinEncodeChunk = 128;
std::vector<EncodedRow> encodeRowsSplit(const std::map<QString, CachedRow> &rows);

// Large lists are decoded on `pool` (the global pool when none).
QCoro::Task<CachedRows> decodeRows(std::vector<StoredRowText> rows, QThreadPool *pool = nullptr);
// Always on background workers of `pool`, split over them.
QCoro::Task<CachedRows> decodeRowsInBackground(std::vector<StoredRowText> rows, QThreadPool *pool = nullptr);
QCoro::Task<std::vector<EncodedRow>> encodeRows(std::map<QString, Json> rows);

} // namespace quellory
