#include "core/store/cached_rows.h"
#include "platform/json/json_limits.h"
#include "platform/json/json_read.h"
#include "platform/json/json_simd_reader.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <iterator>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace quellory {

namespace {

// A row's "id" member as text (a number as written), unless missing or null.
std::optional<QString> idTextOf(const Json *id)
{
    if (!id || id->is_null())
        return std::nullopt;
    return id->is_string() ? QString::fromStdString(id->get_ref<const std::string &>()) : dumpJsonString(*id);
}

// A row's "version" member when that is a number, truncated to an integer.
std::optional<qint64> versionOf(const Json *version)
{
    if (!version || !version->is_number())
        return std::nullopt;
    if (version->is_number_integer())
        return version->get<qint64>();
    const double value = version->get<double>();
    if (!std::isfinite(value))
        return std::nullopt;
    return static_cast<qint64>(std::trunc(value));
}

} // namespace

std::optional<QString> rowIdText(const Json &row)
{
    return idTextOf(findMember(row, "id"));
}

std::optional<qint64> versionOfJson(const Json &row)
{
    return versionOf(findMember(row, "version"));
}

namespace {

QByteArray utf8Text(const Json &row)
{
    const std::string text = dumpJsonUtf8(row);
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::shared_ptr<const CompactRow> heldParsed(Json row, const QString &knownId)
{
    auto parsed = std::make_shared<const Json>(std::move(row));
    return std::make_shared<const CompactRow>(QByteArray(), parsed, *parsed, knownId);
}

// The identifier `id` holds, sharing `knownId`'s text when they are equal.
std::optional<QString> sharedIdText(const Json *id, const QString &knownId)
{
    std::optional<QString> text = idTextOf(id);
    if (text && !knownId.isNull() && *text == knownId)
        return knownId;
    return text;
}

// Rows of one kind begin with the same keys: the first three name a row's shape, and the first short
// row held of each shape is the one its later rows are packed against. There are as many shapes as
// kinds the service sends, but a row's keys come from outside: past kMostShapes rows stay unpacked.
constexpr std::size_t kShapeKeys = 3;
constexpr std::size_t kMostShapes = 256;

std::string shapeOf(const Json &row)
{
    std::string shape;
    std::size_t keys = 0;
    for (auto member = row.begin(); member != row.end() && keys < kShapeKeys; ++member, ++keys) {
        shape += member.key();
        shape += '\0';
    }
    return shape;
}

std::string shapeOf(const std::vector<std::string> &firstKeys)
{
    std::string shape;
    for (const std::string &key : firstKeys) {
        shape += key;
        shape += '\0';
    }
    return shape;
}

// The text rows of `shape` are packed against, `text` when it is the first of its shape.
// Never freed: rows hold them for the process, and workers may still be reading while it exits.
const std::string *alikeText(std::string shape, const QByteArray &text)
{
    static auto *inUse = new std::mutex;
    static auto *shapes = new std::unordered_map<std::string, std::unique_ptr<const std::string>>;
    const std::lock_guard lock(*inUse);
    if (const auto found = shapes->find(shape); found != shapes->end())
        return found->second.get();
    if (shapes->size() >= kMostShapes)
        return nullptr;
    auto alike = std::make_unique<const std::string>(text.constData(), std::size_t(text.size()));
    return shapes->emplace(std::move(shape), std::move(alike)).first->second.get();
}

} // namespace

CompactRow::CompactRow(QByteArray text, std::shared_ptr<const Json> parsed, const Json &row,
                       const QString &knownId)
    : CompactRow(MadeHere(), std::move(text), std::move(parsed),
                 Outline{sharedIdText(findMember(row, "id"), knownId), versionOfJson(row)},
                 [&row] { return shapeOf(row); })
{
}

template <typename Shape>
CompactRow::CompactRow(MadeHere, QByteArray text, std::shared_ptr<const Json> parsed, Outline outline,
                       const Shape &shape)
{
    if (outline.id) {
        m_id = *std::move(outline.id);
        m_hasId = true;
    }
    if (outline.version) {
        m_version = *outline.version;
        m_hasVersion = true;
    }
    if (parsed) {
        m_form = Form::long_;
        m_other.longForm = new LongForm{std::nullopt, std::move(parsed)};
    } else if (text.size() >= kLongRowTextBytes) {
        m_form = Form::long_;
        m_other.longForm =
            new LongForm{PackedBytes::pack(std::string_view(text.data(), text.size())), nullptr};
    } else {
        holdShort(std::move(text), shape);
    }
}

CompactRow::~CompactRow()
{
    if (m_form == Form::long_)
        delete m_other.longForm;
}

std::uint8_t CompactRow::nextRecordTag()
{
    static std::atomic<int> last{0};
    const int tag = ++last;
    if (tag > std::numeric_limits<std::uint8_t>::max())
        throw std::logic_error(
            "more record types are remembered on cached rows than their tags can tell apart");
    return std::uint8_t(tag);
}

template <typename Shape> void CompactRow::holdShort(QByteArray text, const Shape &shape)
{
    const auto hold = [this](QByteArrayView bytes) {
        m_size = std::uint32_t(bytes.size());
        if (m_size == 0)
            return;
        m_bytes = std::make_unique_for_overwrite<char[]>(m_size);
        std::copy_n(bytes.data(), m_size, m_bytes.get());
    };
    if (text.size() >= kShortestPackedRowBytes) {
        if (const std::string *alike = alikeText(shape(), text)) {
            if (const QByteArray packed =
                    packAgainst(std::string_view(text.constData(), text.size()), *alike);
                !packed.isNull()) {
                hold(packed);
                m_form = Form::alike;
                m_other.alike = alike;
                return;
            }
        }
    }
    hold(text);
}

std::shared_ptr<const CompactRow> CompactRow::of(const Json &row, const QString &knownId)
{
    return written(row, knownId).row;
}

CompactRow::Written CompactRow::written(const Json &row, const QString &knownId)
{
    QByteArray text;
    try {
        text = utf8Text(row);
    } catch (const JsonWriteError &) {
        // Not writable as text (a non-finite number): held as it is, and refused when stored.
        return Written{heldParsed(row, knownId), QByteArray()};
    }
    return Written{std::make_shared<const CompactRow>(text, nullptr, row, knownId), text};
}

std::shared_ptr<const CompactRow> CompactRow::fromText(QByteArray utf8, const QString &knownId)
{
    // What the row keeps of its text (its identifier, version and shape) is read without its tree;
    // text the outline leaves is parsed whole, which refuses it or reads it as the library does.
    static constexpr std::array<std::string_view, 2> kOutlined{"id", "version"};
    if (std::optional<ObjectOutline> outline =
            readObjectOutlineWithSimdjson(std::string_view(utf8.constData(), std::size_t(utf8.size())),
                                          kOutlined, kShapeKeys, kMaxJsonDepth)) {
        const std::optional<Json> &id = outline->members[0];
        const std::optional<Json> &version = outline->members[1];
        Outline kept{sharedIdText(id ? &*id : nullptr, knownId), versionOf(version ? &*version : nullptr)};
        const std::vector<std::string> &firstKeys = outline->firstKeys;
        return std::make_shared<const CompactRow>(MadeHere(), std::move(utf8), nullptr, std::move(kept),
                                                  [&firstKeys] { return shapeOf(firstKeys); });
    }
    const Json row = parseJson(utf8);
    if (!row.is_object())
        return nullptr;
    return std::make_shared<const CompactRow>(std::move(utf8), nullptr, row, knownId);
}

std::shared_ptr<const Json> CompactRow::json() const
{
    if (m_form == Form::long_ && longForm().parsed)
        return longForm().parsed;
    return std::make_shared<const Json>(parseJson(text()));
}

QByteArray CompactRow::text() const
{
    const QByteArrayView bytes(m_bytes.get(), qsizetype(m_size));
    switch (m_form) {
    case Form::plain:
        return bytes.toByteArray();
    case Form::alike:
        return unpackAgainst(bytes, *m_other.alike);
    case Form::long_:
        break;
    }
    const LongForm &held = longForm();
    if (held.parsed)
        return utf8Text(*held.parsed);
    QByteArray text(qsizetype(held.packed->textSize), Qt::Uninitialized);
    held.packed->unpackInto(text.data());
    return text;
}

std::vector<CachedRow> asCachedRows(std::vector<Json> rows)
{
    std::vector<CachedRow> cached;
    cached.reserve(rows.size());
    for (const Json &row : rows)
        cached.push_back(CompactRow::of(row));
    return cached;
}

CachedRows decodeRowsNow(std::vector<StoredRowText> rows)
{
    CachedRows decoded;
    for (auto &[id, data] : rows) {
        try {
            if (CachedRow row = CompactRow::fromText(std::move(data), id))
                decoded.insert_or_assign(id, std::move(row));
        } catch (const std::exception &) {
            // An unreadable row hides only itself.
        }
    }
    return decoded;
}

std::vector<EncodedRow> encodeRowsNow(const std::map<QString, Json> &rows)
{
    std::vector<EncodedRow> encoded;
    encoded.reserve(rows.size());
    for (const auto &[id, row] : rows)
        encoded.push_back(EncodedRow{utf8Text(row), id, versionOfJson(row)});
    return encoded;
}

namespace {

// At most this many workers decode one list: the rest of the cores stay free for the event loop
// and whatever else runs at start-up.
constexpr int kMaxDecodeWorkers = 4;

std::size_t decodeWorkers()
{
    return static_cast<std::size_t>(std::clamp(QThread::idealThreadCount() / 2, 1, kMaxDecodeWorkers));
}

std::vector<std::vector<StoredRowText>> splitForWorkers(std::vector<StoredRowText> rows)
{
    const std::size_t workers = decodeWorkers();
    const std::size_t chunkSize = std::max(kLargeRowCount, (rows.size() + workers - 1) / workers);
    std::vector<std::vector<StoredRowText>> chunks;
    for (std::size_t start = 0; start < rows.size(); start += chunkSize) {
        const auto end = rows.begin() + static_cast<std::ptrdiff_t>(std::min(rows.size(), start + chunkSize));
        chunks.emplace_back(std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(start)),
                            std::make_move_iterator(end));
    }
    return chunks;
}

// Runs on a worker: decodes the first chunk itself and the others on further workers, then merges
// them in order (a later row of an identifier wins, as in decodeRowsNow). Waiting on the others
// cannot starve the pool: a wait runs a chunk that has not started yet in the waiting thread.
CachedRows decodeSplit(std::vector<StoredRowText> rows)
{
    auto chunks = splitForWorkers(std::move(rows));
    if (chunks.empty())
        return {};
    std::vector<QFuture<CachedRows>> others;
    for (std::size_t i = 1; i < chunks.size(); ++i)
        others.push_back(QtConcurrent::run(
            [chunk = std::move(chunks[i])]() mutable { return decodeRowsNow(std::move(chunk)); }));
    CachedRows decoded = decodeRowsNow(std::move(chunks.front()));
    for (QFuture<CachedRows> &other : others) {
        other.waitForFinished();
        CachedRows part = other.takeResult();
        for (auto &[id, row] : part)
            decoded.insert_or_assign(decoded.end(), id, std::move(row));
    }
    return decoded;
}

using SharedRowsIterator = std::map<QString, CachedRow>::const_iterator;

std::vector<EncodedRow> encodeRange(SharedRowsIterator begin, SharedRowsIterator end)
{
    std::vector<EncodedRow> encoded;
    encoded.reserve(std::size_t(std::distance(begin, end)));
    for (auto it = begin; it != end; ++it)
        encoded.push_back(EncodedRow{it->second->text(), it->first, it->second->version()});
    return encoded;
}

} // namespace

std::vector<EncodedRow> encodeRowsSplit(const std::map<QString, CachedRow> &rows)
{
    const std::size_t workers = decodeWorkers();
    const std::size_t chunkSize =
        std::max<std::size_t>(kMinEncodeChunk, (rows.size() + workers - 1) / workers);
    std::vector<std::pair<SharedRowsIterator, SharedRowsIterator>> chunks;
    for (auto start = rows.begin(); start != rows.end();) {
        auto end = start;
        std::advance(end,
                     std::min<std::ptrdiff_t>(std::ptrdiff_t(chunkSize), std::distance(start, rows.end())));
        chunks.emplace_back(start, end);
        start = end;
    }
    if (chunks.empty())
        return {};
    std::vector<QFuture<std::vector<EncodedRow>>> others;
    for (std::size_t i = 1; i < chunks.size(); ++i)
        others.push_back(
            QtConcurrent::run([chunk = chunks[i]] { return encodeRange(chunk.first, chunk.second); }));
    std::vector<EncodedRow> encoded = encodeRange(chunks.front().first, chunks.front().second);
    encoded.reserve(rows.size());
    for (QFuture<std::vector<EncodedRow>> &other : others) {
        other.waitForFinished();
        std::vector<EncodedRow> part = other.takeResult();
        std::move(part.begin(), part.end(), std::back_inserter(encoded));
    }
    return encoded;
}

namespace {

// The bytes of the rows' own strings (a note's document, a title): about the size of their text,
// without writing it. Nested values are left out; rows keep their long texts at the top.
qsizetype topLevelTextBytes(const std::map<QString, Json> &rows)
{
    qsizetype bytes = 0;
    for (const auto &[id, row] : rows) {
        if (!row.is_object())
            continue;
        for (const auto &member : row.items())
            if (member.value().is_string())
                bytes += qsizetype(member.value().get_ref<const std::string &>().size());
    }
    return bytes;
}

qsizetype storedTextBytes(const std::vector<StoredRowText> &rows)
{
    qsizetype bytes = 0;
    for (const StoredRowText &row : rows)
        bytes += row.second.size();
    return bytes;
}

// Not coroutines: g++ 12 mishandles lambdas built inside a coroutine frame. Results come back
// through a pointer because awaiting a QFuture copies its result on the event loop.
QFuture<std::shared_ptr<CachedRows>> startDecoding(std::vector<StoredRowText> rows, QThreadPool *pool)
{
    return QtConcurrent::run(pool ? pool : QThreadPool::globalInstance(), [rows = std::move(rows)]() mutable {
        return std::make_shared<CachedRows>(decodeSplit(std::move(rows)));
    });
}

QFuture<std::shared_ptr<std::vector<EncodedRow>>> startEncoding(std::map<QString, Json> rows)
{
    return QtConcurrent::run(
        [rows = std::move(rows)] { return std::make_shared<std::vector<EncodedRow>>(encodeRowsNow(rows)); });
}

} // namespace

std::vector<EncodedRow> encodeRowsNow(const std::map<QString, CachedRow> &rows)
{
    return encodeRange(rows.begin(), rows.end());
}

QCoro::Task<CachedRows> decodeRowsInBackground(std::vector<StoredRowText> rows, QThreadPool *pool)
{
    const std::shared_ptr<CachedRows> decoded = co_await startDecoding(std::move(rows), pool);
    co_return std::move(*decoded);
}

QCoro::Task<CachedRows> decodeRows(std::vector<StoredRowText> rows, QThreadPool *pool)
{
    if (rows.size() < kLargeRowCount && storedTextBytes(rows) < kLargeRowBytes)
        co_return decodeRowsNow(std::move(rows));
    CachedRows decoded = co_await decodeRowsInBackground(std::move(rows), pool);
    co_return decoded;
}

QCoro::Task<std::vector<EncodedRow>> encodeRows(std::map<QString, Json> rows)
{
    if (rows.size() < kLargeRowCount && topLevelTextBytes(rows) < kLargeRowBytes)
        co_return encodeRowsNow(rows);
    const std::shared_ptr<std::vector<EncodedRow>> encoded = co_await startEncoding(std::move(rows));
    co_return std::move(*encoded);
}

} // namespace quellory
