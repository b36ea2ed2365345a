#include "core/store/cached_rows.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <QThread>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace quellory {

std::optional<qint64> versionOfJson(const Json &row)
{
    if (!row.is_object())
        return std::nullopt;
    const auto found = row.find("version");
    if (found == row.end() || !found->is_number())
        return std::nullopt;
    if (found->is_number_integer())
        return found->get<qint64>();
    const double value = found->get<double>();
    if (!std::isfinite(value))
        return std::nullopt;
    return static_cast<qint64>(std::trunc(value));
}

CachedRows decodeRowsNow(const std::vector<StoredRowText> &rows)
{
    CachedRows decoded;
    for (const auto &[id, data] : rows) {
        try {
            Json row = parseJson(data);
            if (row.is_object())
                decoded[id] = std::make_shared<const Json>(std::move(row));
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
        encoded.push_back(EncodedRow{dumpJsonString(row), id, versionOfJson(row)});
    return encoded;
}

namespace {

// Large lists are split over the worker pool: decoding dominates a start-up warm-up.
std::vector<std::vector<StoredRowText>> splitForWorkers(std::vector<StoredRowText> rows)
{
    const std::size_t workers = static_cast<std::size_t>(std::max(1, QThread::idealThreadCount()));
    const std::size_t chunkSize = std::max(kLargeRowCount, (rows.size() + workers - 1) / workers);
    std::vector<std::vector<StoredRowText>> chunks;
    for (std::size_t start = 0; start < rows.size(); start += chunkSize) {
        const auto end = rows.begin() + static_cast<std::ptrdiff_t>(std::min(rows.size(), start + chunkSize));
        chunks.emplace_back(std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(start)),
                            std::make_move_iterator(end));
    }
    return chunks;
}

// Not a coroutine: g++ 12 mishandles lambdas built inside a co_await expression.
QFuture<CachedRows> startDecoding(std::vector<StoredRowText> chunk)
{
    return QtConcurrent::run([chunk = std::move(chunk)] { return decodeRowsNow(chunk); });
}

} // namespace

QCoro::Task<CachedRows> decodeRowsInBackground(std::vector<StoredRowText> rows)
{
    std::vector<QFuture<CachedRows>> decoding;
    for (auto &chunk : splitForWorkers(std::move(rows)))
        decoding.push_back(startDecoding(std::move(chunk)));
    CachedRows decoded;
    for (QFuture<CachedRows> &future : decoding) {
        CachedRows part = co_await future;
        for (auto &[id, row] : part)
            decoded.insert_or_assign(id, std::move(row));
    }
    co_return decoded;
}

QCoro::Task<CachedRows> decodeRows(std::vector<StoredRowText> rows)
{
    if (rows.size() < kLargeRowCount)
        co_return decodeRowsNow(rows);
    CachedRows decoded = co_await decodeRowsInBackground(std::move(rows));
    co_return decoded;
}

QCoro::Task<std::vector<EncodedRow>> encodeRows(std::map<QString, Json> rows)
{
    if (rows.size() < kLargeRowCount)
        co_return encodeRowsNow(rows);
    QFuture<std::vector<EncodedRow>> encoding =
        QtConcurrent::run([rows = std::move(rows)] { return encodeRowsNow(rows); });
    std::vector<EncodedRow> encoded = co_await encoding;
    co_return encoded;
}

} // namespace quellory
