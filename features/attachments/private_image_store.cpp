/*
 * Caches images on disk in a private folder per key, with an SQLite index beside the files for
 * their ETag, expiry, size and last use. store writes a file, then its row, and then evicts by
 * age, count and total size; find looks a URL up, while revalidated and shown update the times
 * that expiry and eviction depend on. close drops the index, so these methods test m_closed before
 * they use it.
 */
#include "features/attachments/private_image_store.h"

#include "core/session/teardown/teardown_failure.h"
#include "platform/sqlite/connection.h"
#include "platform/sqlite/statement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <filesystem>
#include <sys/stat.h>

namespace quellory {

namespace {

// The URL is the key, so an image has one row. A null fresh_until means that no expiry is known,
// and it comes back from find as an invalid QDateTime.
constexpr auto schema = R"(
CREATE TABLE IF NOT EXISTS images (
    url TEXT PRIMARY KEY NOT NULL,
    file TEXT NOT NULL,
    etag BLOB,
    fresh_until INTEGER,
    bytes INTEGER NOT NULL,
    last_used INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS images_by_last_use ON images (last_used);
)";

// Private to the user, whatever the umask made of it.
void makePrivateFolder(const QString &path)
{
    // mkpath also succeeds for a folder that exists, so the chmod below covers one made earlier
    // with wider permissions.
    if (!QDir().mkpath(path))
        throw FileSystemError(QStringLiteral("could not create ") + path);
    if (::chmod(QFile::encodeName(path).constData(), 0700) != 0)
        throw FileSystemError(QStringLiteral("could not make ") + path + QStringLiteral(" private"), errno);
}

// The hash gives 64 hex digits whatever the URL's length or characters. The same URL gives the
// same name, so store replaces the old file and remove needs no lookup.
QString fileNameFor(const QString &url)
{
    return QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex());
}

std::optional<qint64> millis(const QDateTime &time)
{
    return time.isValid() ? std::optional(time.toMSecsSinceEpoch()) : std::nullopt;
}

} // namespace

PrivateImageStore::PrivateImageStore(const QString &directory, const QString &key)
    : m_folder(directory + QLatin1Char('/') + key)
{
    // Both folders must exist before the connection opens the index file inside the second one.
    makePrivateFolder(directory);
    makePrivateFolder(m_folder);
    m_index = std::make_unique<Connection>(m_folder + QLatin1Char('/') + QLatin1String(indexFileName));
    m_index->exec(schema);
}

PrivateImageStore::~PrivateImageStore() = default;

std::optional<PrivateImageStore::Record> PrivateImageStore::find(const QString &url)
{
    if (m_closed)
        return std::nullopt;
    Statement row = m_index->prepare("SELECT file, etag, fresh_until, bytes FROM images WHERE url = ?");
    row.bindAll(url);
    if (!row.step())
        return std::nullopt;
    Record record{
        url, m_folder + QLatin1Char('/') + row.columnText(0), row.columnBytes(1), {}, row.columnInt64(3)};
    if (!row.isNull(2))
        record.freshUntil = QDateTime::fromMSecsSinceEpoch(row.columnInt64(2), Qt::UTC);
    // Ends the read before remove deletes the same row.
    row.reset();
    // A row whose file has disappeared is dropped, so the caller sees an ordinary miss.
    if (!QFile::exists(record.filePath)) {
        remove(url);
        return std::nullopt;
    }
    return record;
}

void PrivateImageStore::store(const QString &url, const QByteArray &bytes, const QByteArray &etag,
                              const QDateTime &freshUntil, const QDateTime &now)
{
    if (m_closed)
        return;
    const auto name = fileNameFor(url);
    // QSaveFile puts the new file in place only on commit, so a failed write leaves an earlier
    // image and its row as they were.
    QSaveFile file(m_folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileSystemError(QStringLiteral("could not keep an image in ") + m_folder);
    m_index->execute(
        "INSERT INTO images (url, file, etag, fresh_until, bytes, last_used) VALUES (?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (url) DO UPDATE SET file = excluded.file, etag = excluded.etag, "
        "fresh_until = excluded.fresh_until, bytes = excluded.bytes, last_used = excluded.last_used",
        url, name, etag.isEmpty() ? std::optional<QByteArray>() : std::optional(etag), millis(freshUntil),
        qint64(bytes.size()), now.toMSecsSinceEpoch());
    // The image just stored has the newest last use, so it is among the last to go.
    evict(now);
}

void PrivateImageStore::revalidated(const QString &url, const QDateTime &freshUntil, const QDateTime &now)
{
    if (!m_closed)
        m_index->execute("UPDATE images SET fresh_until = ?, last_used = ? WHERE url = ?", millis(freshUntil),
                         now.toMSecsSinceEpoch(), url);
}

void PrivateImageStore::shown(const QString &url, const QDateTime &now)
{
    if (!m_closed)
        m_index->execute("UPDATE images SET last_used = ? WHERE url = ?", now.toMSecsSinceEpoch(), url);
}

void PrivateImageStore::remove(const QString &url)
{
    if (m_closed)
        return;
    QFile::remove(m_folder + QLatin1Char('/') + fileNameFor(url));
    m_index->execute("DELETE FROM images WHERE url = ?", url);
}

// Two passes: first the images unused for kStaleDays or beyond the kCapacity most recently used,
// then the least recently used until the total fits kKeptBytes.
void PrivateImageStore::evict(const QDateTime &now)
{
    QStringList doomed;
    Statement old = m_index->prepare("SELECT url FROM images WHERE last_used < ? OR url NOT IN "
                                     "(SELECT url FROM images ORDER BY last_used DESC LIMIT ?)");
    old.bindAll(now.addDays(-kStaleDays).toMSecsSinceEpoch(), kCapacity);
    while (old.step())
        doomed.append(old.columnText(0));
    // The URLs are collected and the query is ended first, so that no row is deleted while the
    // select is still stepping over the table.
    old.reset();
    for (const QString &url : std::as_const(doomed))
        remove(url);
    qint64 total = m_index->queryValue<qint64>("SELECT COALESCE(SUM(bytes), 0) FROM images").value_or(0);
    // With a limit of 100, a total of 120 and oldest images of 15 and 10, the total goes to 105
    // and then 95, where the loop stops.
    while (total > kKeptBytes) {
        Statement oldest = m_index->prepare("SELECT url, bytes FROM images ORDER BY last_used LIMIT 1");
        if (!oldest.step())
            return;
        const QString url = oldest.columnText(0);
        total -= oldest.columnInt64(1);
        oldest.reset();
        remove(url);
    }
}

// May be called again: a second call skips the index but still deletes the folder if asked to.
QCoro::Task<> PrivateImageStore::close(bool deleteFiles)
{
    if (!m_closed) {
        m_closed = true;
        // The connection is closed before its database file is deleted with the folder.
        m_index.reset();
    }
    if (deleteFiles) {
        std::error_code error;
        std::filesystem::remove_all(QFile::encodeName(m_folder).toStdString(), error);
        if (error)
            throw FileSystemError(QStringLiteral("could not delete ") + m_folder + QStringLiteral(": ") +
                                      QString::fromStdString(error.message()),
                                  error.value());
    }
    co_return;
}

// An invalid QDateTime means that no expiry is known; no-store and no-cache give that even beside
// a max-age.
QDateTime PrivateImageStore::freshUntilOf(const QByteArray &cacheControl, const QDateTime &now)
{
    const auto text = QString::fromLatin1(cacheControl).toLower();
    if (text.contains(QLatin1String("no-store")) || text.contains(QLatin1String("no-cache")))
        return {};
    // The name must start the text or follow a comma or space, so "x-max-age=5" does not match,
    // while "public, max-age=60" gives now plus 60 seconds. Nine digits at most keep the number
    // well inside a qint64.
    static const QRegularExpression maxAge(QStringLiteral("(?:^|[,\\s])max-age\\s*=\\s*(\\d{1,9})"));
    const auto match = maxAge.match(text);
    if (!match.hasMatch())
        return {};
    return now.addSecs(match.captured(1).toLongLong());
}

} // namespace quellory
