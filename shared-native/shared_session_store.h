#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace quellory {

// Names the session that the stored tokens belong to. `id` tells two sessions of the same user and
// server apart, so work begun under an earlier session drops its result.
struct SharedSessionIdentity {
    QString id; // upper-case hyphenated UUID
    QString userId;
    QString serverUrl;

    // {"id", "userId", "serverUrl"}, compact.
    QByteArray toJson() const;
    // Throws std::runtime_error unless the text is an object holding all three as strings.
    static SharedSessionIdentity fromJson(const QByteArray &json);

    friend bool operator==(const SharedSessionIdentity &, const SharedSessionIdentity &) = default;
};

// The widget's snapshot files in the container: today's tasks, and today's note (kept for the shell's
// clearing only).
enum class WidgetSnapshotSlot { today, todayNote };

// Holds an exclusive flock on a file for its lifetime. Each thread locks through a descriptor of its
// own (flock conflicts between descriptors of one process too), so other threads and processes are
// serialised alike. Re-entrant on one thread: a keychain read spins a local event loop on the main
// thread while the lock is held, and what that loop delivers (a reload request, a timer) may take
// the lock again; it then shares the thread's hold instead of waiting forever on itself.
class SharedFileLock {
public:
    // Throws std::system_error (errno) when the file cannot be opened (created 0600) or locked.
    explicit SharedFileLock(const QString &path);
    ~SharedFileLock();
    SharedFileLock(const SharedFileLock &) = delete;
    SharedFileLock &operator=(const SharedFileLock &) = delete;

private:
    QByteArray m_path;
};

// The files that the app and the widget program share in the private container directory: the
// session identity, the lock that serialises every read-modify-write of the shared session, and the
// widget's cached snapshots. Operations other than withLock must run inside withLock. A body that
// calls withLock again on its thread (directly, or from a local event loop) shares the outer hold.
class SharedSessionStore {
public:
    enum class RefreshCommit {
        committed,       // identity and stored refresh token unchanged: the new tokens were saved
        superseded,      // same identity, but another holder refreshed or replaced the tokens first
        identityChanged, // no identity, or another session's
    };

    static constexpr auto identityFileName = "widget-session.json";
    static constexpr auto lockFileName = "widget-session.lock";
    static constexpr auto todaySnapshotFileName = "widget-today.json";
    static constexpr auto noteSnapshotFileName = "widget-today-note.json";

    using CurrentRefresh = std::function<std::optional<QString>()>;
    using Save = std::function<void()>;

    // Creates the directory (mode 0700) when missing. Throws std::system_error on failure.
    explicit SharedSessionStore(QString directory);

    // The container: $QUELLORY_SHARED_DIR when set, else "<generic data location>/quellory-shared".
    static QString defaultDirectory();
    // The process's store, made on first use; null when the container cannot be created (final for
    // the process).
    static SharedSessionStore *shared();
    // Tests: replaces the process's store (none: absent).
    static void useDirectoryForTesting(std::optional<QString> directory);

    const QString &directory() const { return m_directory; }
    QString filePath(const char *name) const;

    template <typename Body> auto withLock(Body &&body) const -> decltype(body())
    {
        SharedFileLock lock(filePath(lockFileName));
        return body();
    }

    // Keeps the stored identity for the same user and server; otherwise clears and writes a new one.
    SharedSessionIdentity begin(const QString &userId, const QString &serverUrl);
    // The compare-and-swap of a refresh: `save` runs only for `committed`.
    RefreshCommit commitRefresh(const SharedSessionIdentity &from, const QString &replacing,
                                const CurrentRefresh &currentRefresh, const Save &save);
    // Removes the identity, then both snapshots; a missing file is no error.
    void clear();
    // The stored identity; none when there is no file. Throws when it cannot be read or decoded.
    std::optional<SharedSessionIdentity> readIdentity() const;

    static const char *fileNameOf(WidgetSnapshotSlot slot);
    // The slot's kept bytes when both the stored identity and the slot's own are `identity`. Throws
    // when a file cannot be read or decoded.
    std::optional<QByteArray> snapshot(WidgetSnapshotSlot slot, const SharedSessionIdentity &identity) const;
    // Keeps `data` in the slot ({"session", "data": Base64}, private) while `identity` is the stored
    // one; false, writing nothing, otherwise. Throws when writing fails.
    bool saveSnapshot(const QByteArray &data, WidgetSnapshotSlot slot, const SharedSessionIdentity &identity);
    // Removes the slot's file while `identity` is the stored one.
    void clearSnapshot(WidgetSnapshotSlot slot, const SharedSessionIdentity &identity);

    // Writes atomically: a temporary file in the same directory, private (0600) from its creation,
    // renamed over the target. Throws std::system_error.
    static void write(const QString &path, const QByteArray &data);
    // Deletes the file when it exists. Throws std::system_error.
    static void remove(const QString &path);
    // Tests: called with the temporary file's path just before it is renamed into place.
    static void setBeforeRenameHookForTesting(std::function<void(const QString &tempPath)> hook);

private:
    QString m_directory;
};

} // namespace quellory
