#include "core/store/catchup/collection_page_reader.h"

#include "platform/json/json_read.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>
#include <type_traits>

namespace quellory {

namespace {

const Json &requireMember(const Json &answer, const char *key)
{
    const Json *member = findMember(answer, key);
    if (!member)
        throw CollectionTypeError(QStringLiteral("Collection page lacks \"%1\"").arg(QLatin1String(key)));
    return *member;
}

QString requireText(const Json &answer, const char *key)
{
    const auto text = asString(requireMember(answer, key));
    if (!text)
        throw CollectionTypeError(
            QStringLiteral("Collection page \"%1\" is not a text").arg(QLatin1String(key)));
    return *text;
}

BigInteger requireDecimal(const QString &text, const char *what)
{
    const auto value = BigInteger::parse(text);
    if (!value)
        throw CollectionFormatError(QStringLiteral("Not a decimal %1: %2").arg(QLatin1String(what), text));
    return *value;
}

[[noreturn]] void invalidEntry()
{
    throw CollectionFormatError(QStringLiteral("Invalid collection entry"));
}

// The revision as text: a text, or an integer written out.
std::optional<BigInteger> revisionOf(const Json &value)
{
    if (value.is_string())
        return BigInteger::parse(QString::fromStdString(value.get<std::string>()));
    if (value.is_number_integer())
        return BigInteger::parse(QString::fromStdString(value.dump()));
    return std::nullopt;
}

// Absent or null counts as none; anything but an integer is refused.
bool readOptionalInteger(const Json &object, const char *key, std::optional<qint64> &out)
{
    const Json *member = findMember(object, key);
    if (!member || member->is_null())
        return true;
    if (!member->is_number_integer())
        return false;
    out = member->get<qint64>();
    return true;
}

// A mutable answer gives its rows' data up to the entries instead of having it copied.
template <typename Answer>
CollectionPageEntry readEntry(Answer &item, const BigInteger &since, const BigInteger &nextCursor)
{
    if (!item.is_object())
        invalidEntry();
    const Json *revisionValue = findMember(item, "revision");
    const auto revision = revisionValue ? revisionOf(*revisionValue) : std::nullopt;
    if (!revision || *revision <= since || *revision > nextCursor)
        invalidEntry();
    const Json *idValue = findMember(item, "id");
    const auto id = idValue ? asString(*idValue) : std::nullopt;
    if (!id)
        invalidEntry();
    PageEntry entry{*id, std::nullopt, std::nullopt};
    if (!readOptionalInteger(item, "version", entry.version))
        invalidEntry();
    const Json *data = findMember(item, "data");
    if (data && !data->is_null()) {
        if (!data->is_object())
            invalidEntry();
        const Json *dataId = findMember(*data, "id");
        std::optional<qint64> dataVersion;
        if (!dataId || asString(*dataId) != id || !readOptionalInteger(*data, "version", dataVersion) ||
            dataVersion != entry.version)
            invalidEntry();
        if constexpr (std::is_const_v<Answer>)
            entry.data = *data;
        else
            entry.data = std::move(const_cast<Json &>(*data));
    }
    return CollectionPageEntry{*revision, std::move(entry)};
}

template <typename Answer>
std::vector<CollectionPageEntry> validateEntries(Answer &entries, const BigInteger &since,
                                                 const BigInteger &nextCursor)
{
    if (!entries.is_array())
        throw CollectionTypeError(QStringLiteral("Collection page \"entries\" is not a list"));
    if (entries.size() > std::size_t(kCollectionPageLimit))
        throw CollectionFormatError(QStringLiteral("Oversized collection page"));
    std::vector<CollectionPageEntry> valid;
    valid.reserve(entries.size());
    for (auto &item : entries)
        valid.push_back(readEntry(item, since, nextCursor));
    std::stable_sort(
        valid.begin(), valid.end(),
        [](const CollectionPageEntry &a, const CollectionPageEntry &b) { return a.revision < b.revision; });
    return valid;
}

template <typename Answer> CollectionPage readPage(Answer &answer, const QString &since)
{
    if (!answer.is_object())
        throw CollectionTypeError(QStringLiteral("Collection page is not an object"));
    CollectionPage page;
    page.nextCursor = requireText(answer, "next_cursor");
    const auto hasMore = asBool(requireMember(answer, "has_more"));
    if (!hasMore)
        throw CollectionTypeError(QStringLiteral("Collection page \"has_more\" is not a boolean"));
    page.hasMore = *hasMore;
    page.pruneHorizon = requireText(answer, "prune_horizon");
    if (requireDecimal(page.pruneHorizon, "prune horizon").isNegative())
        throw CollectionFormatError(QStringLiteral("Invalid prune horizon"));
    const BigInteger next = requireDecimal(page.nextCursor, "cursor");
    const BigInteger start = requireDecimal(since, "cursor");
    if (next < start || (page.hasMore && page.nextCursor == since))
        throw CollectionStateError(QStringLiteral("Collection cursor did not advance"));
    page.entries = validateEntries(const_cast<Answer &>(requireMember(answer, "entries")), start, next);
    return page;
}

// A cached row is parsed for its own decode only, so a large kind is never held parsed all at once;
// a borrowed row is read where it is.
std::shared_ptr<const Json> parsedRow(const CachedRow &row)
{
    return row->json();
}
const Json *parsedRow(const Json *row)
{
    return row;
}

// Runs on a worker: failures travel back as values, not through QFuture.
template <typename Row>
std::exception_ptr decodeEach(const std::vector<Row> &rows, const CollectionRowDecoder &fromJson)
{
    try {
        for (const Row &row : rows)
            fromJson(*parsedRow(row));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Not a coroutine: g++ 12 mishandles lambdas built inside one.
template <typename Row>
QFuture<std::exception_ptr> decodeOnWorker(std::vector<Row> rows, CollectionRowDecoder fromJson)
{
    return QtConcurrent::run(
        [rows = std::move(rows), fromJson = std::move(fromJson)] { return decodeEach(rows, fromJson); });
}

// The rows (cached or borrowed) stay alive and unchanged until the decode ends.
template <typename Row> QCoro::Task<> decodeRows(std::vector<Row> rows, CollectionRowDecoder fromJson)
{
    std::exception_ptr failure;
    if (rows.size() < kLargeRowCount) {
        failure = decodeEach(rows, fromJson);
    } else {
        QFuture<std::exception_ptr> decoding = decodeOnWorker(std::move(rows), std::move(fromJson));
        failure = co_await decoding;
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

bool isResyncAnswer(const Json &answer)
{
    const Json *resync = findMember(answer, "resync");
    return resync && resync->is_boolean() && resync->get<bool>();
}

std::vector<CollectionPageEntry> validateCollectionEntries(const Json &entries, const BigInteger &since,
                                                       const BigInteger &nextCursor)
{
    return validateEntries(entries, since, nextCursor);
}

CollectionPage readCollectionPage(const Json &answer, const QString &since)
{
    return readPage(answer, since);
}

CollectionPage readCollectionPage(Json &&answer, const QString &since)
{
    return readPage(answer, since);
}

QCoro::Task<> decodeCollectionRows(std::vector<CachedRow> rows, CollectionRowDecoder fromJson)
{
    co_await decodeRows(std::move(rows), std::move(fromJson));
}

QCoro::Task<> decodeCollectionRows(const std::vector<Json> &rows, CollectionRowDecoder fromJson)
{
    std::vector<const Json *> borrowed;
    borrowed.reserve(rows.size());
    for (const Json &row : rows)
        borrowed.push_back(&row);
    co_await decodeRows(std::move(borrowed), std::move(fromJson));
}

QCoro::Task<CollectionPage> parseCollectionPage(Json answer, QString since, CollectionRowDecoder fromJson)
{
    CollectionPage page = readCollectionPage(std::move(answer), since);
    // The decoder reads the entries' data where they are; the page stays in this frame until it is done.
    std::vector<const Json *> rows;
    for (const CollectionPageEntry &item : page.entries) {
        if (item.entry.data)
            rows.push_back(&*item.entry.data);
    }
    co_await decodeRows(std::move(rows), std::move(fromJson));
    co_return page;
}

} // namespace quellory
