#pragma once

// The disk half of a private image session: one folder per session key, private to the user, holding
// each image's bytes in a file and an SQLite index of what the service said about it (its ETag and
// how long it stays fresh) and when it was last shown.

#include "core/session/teardown/private_image_caches.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace quellory {

class Connection;

class PrivateImageStore final : public PrivateImageSession {
public:
    // What the folder keeps after every download: images shown in the last 30 days, at most the 200
    // most recently shown, and of those no more than 256 MB (the least recently shown go first).
    static constexpr int kStaleDays = 30;
    static constexpr int kCapacity = 200;
    static constexpr qint64 kKeptBytes = 256LL * 1024 * 1024;
    static constexpr auto indexFileName = "index.sqlite";

    struct Record {
        QString url;
        QString filePath;
        QByteArray etag;      // empty: the service sent none
        QDateTime freshUntil; // invalid: revalidate before every use
        qint64 bytes = 0;

        bool isFresh(const QDateTime &now) const { return freshUntil.isValid() && now < freshUntil; }
    };

    // Makes `directory`/`key` (0700, the parents too when missing) and opens its index. Throws
    // FileSystemError or SqliteError.
    PrivateImageStore(const QString &directory, const QString &key);
    ~PrivateImageStore() override;

    // The folder of this session.
    const QString &folder() const { return m_folder; }
    bool isClosed() const { return m_closed; }

    // None when the image is not kept or its file went missing (its record then goes too).
    std::optional<Record> find(const QString &url);
    // Keeps new bytes (replacing what was kept), then drops the least recently shown beyond the budget.
    void store(const QString &url, const QByteArray &bytes, const QByteArray &etag,
               const QDateTime &freshUntil, const QDateTime &now);
    // The service confirmed the kept bytes (304): fresh until `freshUntil`, shown now.
    void revalidated(const QString &url, const QDateTime &freshUntil, const QDateTime &now);
    void shown(const QString &url, const QDateTime &now);
    void remove(const QString &url);

    // Closes the index; with deleteFiles also deletes the folder. Later calls do nothing.
    QCoro::Task<> close(bool deleteFiles) override;

    // The freshness an answer grants from its "Cache-Control": "no-store"/"no-cache" none, "max-age=N"
    // N seconds from `now`; none without either.
    static QDateTime freshUntilOf(const QByteArray &cacheControl, const QDateTime &now);

private:
    void evict(const QDateTime &now);

    QString m_folder;
    std::unique_ptr<Connection> m_index;
    bool m_closed = false;
};

} // namespace quellory
