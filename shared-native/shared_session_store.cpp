/*
 * Keeps the session identity and the widget snapshots as files in one private directory shared
 * between processes. An identity names one sign-in, and snapshots carry a copy of it, so data left
 * from an earlier sign-in is not handed out. Files are replaced by writing a temporary one and
 * renaming it. The methods that read the identity and then act on it do not lock by themselves:
 * callers hold the session lock around them, as SharedAuthManager::withStore does. Absent data is
 * reported as none, while unreadable or malformed data throws.
 */
#include "shared-native/shared_session_store.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quellory {

namespace {

// Takes the error code as a parameter for callers that must clean up first, since a close or
// unlink in between may overwrite errno.
[[noreturn]] void throwErrno(const QString &what, int error = errno)
{
    throw std::system_error(error, std::generic_category(), what.toStdString());
}

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// Asked before reading, so that an absent file can give none while one that exists but cannot be
// opened throws in readWhole.
bool fileExists(const QString &path)
{
    struct stat info {};
    return ::stat(nativePath(path).constData(), &info) == 0;
}

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    return file.readAll();
}

// write may accept fewer bytes than offered: if 4 of 10 are taken, the next round offers the
// remaining 6 from offset 4. A call interrupted by a signal is repeated.
void writeAll(int fd, const QByteArray &data, const QString &path)
{
    qsizetype written = 0;
    while (written < data.size()) {
        const auto result = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (result < 0) {
            if (errno == EINTR)
                continue;
            throwErrno(QStringLiteral("write ") + path);
        }
        written += result;
    }
}

// Empty unless a test sets it; a function-local static is built on first use, whatever the order
// in which other statics are initialised.
std::function<void(const QString &)> &beforeRenameHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

struct SharedStoreHolder {
    std::mutex mutex;
    // Tells "not tried yet" from "tried and failed", since the store pointer is null in both
    // cases.
    bool made = false;
    std::unique_ptr<SharedSessionStore> store;
};

SharedStoreHolder &holder()
{
    static SharedStoreHolder instance;
    return instance;
}

// Turns a directory that cannot be used into null, which callers of shared() see as no container.
std::unique_ptr<SharedSessionStore> makeStore(const QString &directory)
{
    if (directory.isEmpty())
        return nullptr;
    try {
        return std::make_unique<SharedSessionStore>(directory);
    } catch (const std::exception &) {
        return nullptr;
    }
}

// Empty text is accepted; only a missing key or another JSON type throws.
QString requiredString(const QJsonObject &object, const char *key)
{
    const auto value = object.value(QLatin1String(key));
    if (!value.isString())
        throw std::runtime_error(std::string("session identity: \"") + key + "\" is missing or not text");
    return value.toString();
}

} // namespace

// ---- SharedSessionIdentity

QByteArray SharedSessionIdentity::toJson() const
{
    const QJsonObject object{{QStringLiteral("id"), id},
                             {QStringLiteral("userId"), userId},
                             {QStringLiteral("serverUrl"), serverUrl}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

SharedSessionIdentity SharedSessionIdentity::fromJson(const QByteArray &json)
{
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw std::runtime_error("session identity: not a JSON object");
    const auto object = document.object();
    return {requiredString(object, "id"), requiredString(object, "userId"),
            requiredString(object, "serverUrl")};
}

// ---- SharedFileLock

namespace {

// The locks this thread holds: the descriptor and how many holders share it, by native path.
struct HeldLock {
    int fd = -1;
    int depth = 0;
};

std::map<QByteArray, HeldLock> &locksOfThisThread()
{
    // One map per thread: another thread finds no entry, opens its own descriptor and waits in
    // flock, so threads exclude each other just as processes do.
    thread_local std::map<QByteArray, HeldLock> held;
    return held;
}

} // namespace

// Blocks until the lock is free, or only raises the count when this thread already holds it. Paths
// are matched as spelled, so one lock file must be named the same way everywhere.
SharedFileLock::SharedFileLock(const QString &path) : m_path(nativePath(path))
{
    auto &held = locksOfThisThread();
    if (const auto found = held.find(m_path); found != held.end()) {
        ++found->second.depth;
        return;
    }
    // O_CLOEXEC keeps the descriptor, and with it the lock, out of programs that this process
    // starts.
    const int fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throwErrno(QStringLiteral("open ") + path);
    int result;
    do {
        result = ::flock(fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved before close, which may change errno.
        const int error = errno;
        ::close(fd);
        throwErrno(QStringLiteral("flock ") + path, error);
    }
    // Recorded only once the lock is held, so a constructor that throws leaves no entry behind.
    held.emplace(m_path, HeldLock{fd, 1});
}

// Must run on the thread that constructed the lock, because the entry is looked up in that
// thread's map. The lock file itself stays on disk: if it were deleted, a later process could lock
// a new file while another still holds the old one.
SharedFileLock::~SharedFileLock()
{
    auto &held = locksOfThisThread();
    const auto found = held.find(m_path);
    // With two nested holders the first destructor takes the depth from 2 to 1 and returns; the
    // second reaches 0 and releases the lock.
    if (found == held.end() || --found->second.depth > 0)
        return;
    ::flock(found->second.fd, LOCK_UN);
    ::close(found->second.fd);
    held.erase(found);
}

// ---- SharedSessionStore

SharedSessionStore::SharedSessionStore(QString directory) : m_directory(std::move(directory))
{
    // mkpath reports only success or failure, so a fixed error code is given instead of errno.
    if (!QDir().mkpath(m_directory))
        throwErrno(QStringLiteral("create ") + m_directory, EACCES);
    // Applied to an existing directory as well, whose mode mkpath leaves as it is; 0700 admits the
    // owner only.
    if (::chmod(nativePath(m_directory).constData(), 0700) != 0)
        throwErrno(QStringLiteral("chmod ") + m_directory);
}

// A non-empty environment variable wins over the standard data location. Empty when neither gives
// a path, which makeStore turns into no store.
QString SharedSessionStore::defaultDirectory()
{
    const auto overridden = qEnvironmentVariable("QUELLORY_SHARED_DIR");
    if (!overridden.isEmpty())
        return overridden;
    const auto base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/quellory-shared");
}

// The store is made at most once, and a failure is remembered as null rather than tried again. The
// holder keeps ownership; callers must not delete the pointer.
SharedSessionStore *SharedSessionStore::shared()
{
    auto &state = holder();
    std::lock_guard lock(state.mutex);
    if (!state.made) {
        state.store = makeStore(defaultDirectory());
        state.made = true;
    }
    return state.store.get();
}

// Destroys the previous store, so pointers obtained from shared() earlier must no longer be used.
// None stands for a process without a container.
void SharedSessionStore::useDirectoryForTesting(std::optional<QString> directory)
{
    auto &state = holder();
    std::lock_guard lock(state.mutex);
    state.store = directory ? makeStore(*directory) : nullptr;
    state.made = true;
}

QString SharedSessionStore::filePath(const char *name) const
{
    return m_directory + QLatin1Char('/') + QLatin1String(name);
}

std::optional<SharedSessionIdentity> SharedSessionStore::readIdentity() const
{
    const auto path = filePath(identityFileName);
    if (!fileExists(path))
        return std::nullopt;
    return SharedSessionIdentity::fromJson(readWhole(path));
}

// Keeps the stored identity, and so its id and snapshots, when user and server are unchanged,
// which lets the application mirror its tokens repeatedly. Otherwise a new id is made, so the same
// user signing in again after a clear is still a different session.
SharedSessionIdentity SharedSessionStore::begin(const QString &userId, const QString &serverUrl)
{
    if (const auto stored = readIdentity();
        stored && stored->userId == userId && stored->serverUrl == serverUrl)
        return *stored;
    // The old files go before the new identity is written: if that write fails, no identity
    // remains, rather than the old one.
    clear();
    SharedSessionIdentity identity{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), userId,
                                   serverUrl};
    write(filePath(identityFileName), identity.toJson());
    return identity;
}

// Compare-and-swap on the refresh token; the caller must hold the session lock across the whole
// call. If two holders both exchanged "r1" and the first stored "r2", the second finds "r2" where
// it expects "r1" and saves nothing.
SharedSessionStore::RefreshCommit SharedSessionStore::commitRefresh(const SharedSessionIdentity &from,
                                                                    const QString &replacing,
                                                                    const CurrentRefresh &currentRefresh,
                                                                    const Save &save)
{
    const auto stored = readIdentity();
    if (!stored || *stored != from)
        return RefreshCommit::identityChanged;
    const auto current = currentRefresh();
    // A refresh token that is no longer stored counts as superseded too, so a removed token is not
    // brought back.
    if (!current || *current != replacing)
        return RefreshCommit::superseded;
    save();
    return RefreshCommit::committed;
}

void SharedSessionStore::clear()
{
    // The identity goes first: if a later removal throws, the snapshots left behind have no stored
    // identity to match and are not handed out.
    remove(filePath(identityFileName));
    remove(filePath(todaySnapshotFileName));
    remove(filePath(noteSnapshotFileName));
}

const char *SharedSessionStore::fileNameOf(WidgetSnapshotSlot slot)
{
    return slot == WidgetSnapshotSlot::today ? todaySnapshotFileName : noteSnapshotFileName;
}

// Checks ownership twice: the asked identity must be the stored one, and the copy inside the file
// must equal it as well. A missing file or another owner gives none; a damaged file throws.
std::optional<QByteArray> SharedSessionStore::snapshot(WidgetSnapshotSlot slot,
                                                       const SharedSessionIdentity &identity) const
{
    const auto stored = readIdentity();
    if (!stored || *stored != identity)
        return std::nullopt;
    const auto path = filePath(fileNameOf(slot));
    if (!fileExists(path))
        return std::nullopt;
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(readWhole(path), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw std::runtime_error("snapshot: not a JSON object");
    const auto object = document.object();
    const auto session = object.value(QLatin1String("session"));
    const auto data = object.value(QLatin1String("data"));
    if (!session.isObject() || !data.isString())
        throw std::runtime_error("snapshot: \"session\" or \"data\" is missing");
    const auto owner = SharedSessionIdentity::fromJson(QJsonDocument(session.toObject()).toJson());
    if (owner != identity)
        return std::nullopt;
    const auto bytes =
        QByteArray::fromBase64Encoding(data.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        throw std::runtime_error("snapshot: \"data\" is not Base64");
    return *bytes;
}

bool SharedSessionStore::saveSnapshot(const QByteArray &data, WidgetSnapshotSlot slot,
                                      const SharedSessionIdentity &identity)
{
    const auto stored = readIdentity();
    if (!stored || *stored != identity)
        return false;
    // The bytes are wrapped as Base64 because a JSON string cannot carry arbitrary binary data.
    // The identity is embedded as an object, which snapshot compares on reading.
    const QJsonObject object{{QStringLiteral("session"), QJsonDocument::fromJson(identity.toJson()).object()},
                             {QStringLiteral("data"), QString::fromLatin1(data.toBase64())}};
    write(filePath(fileNameOf(slot)), QJsonDocument(object).toJson(QJsonDocument::Compact));
    return true;
}

void SharedSessionStore::clearSnapshot(WidgetSnapshotSlot slot, const SharedSessionIdentity &identity)
{
    // A caller holding an outdated identity must not delete the snapshot of the session that
    // followed it.
    const auto stored = readIdentity();
    if (!stored || *stored != identity)
        return;
    remove(filePath(fileNameOf(slot)));
}

// Replaces the file so that readers see either the old content or the new, never a part. On the
// failures handled here the temporary file is removed and the old file stays as it was.
void SharedSessionStore::write(const QString &path, const QByteArray &data)
{
    // The temporary file sits beside the target because rename cannot cross file systems. mkostemp
    // overwrites the six X in this buffer, which then holds the real name.
    auto temp = nativePath(path + QStringLiteral(".XXXXXX"));
    // mkstemp creates the file 0600, so the content is never readable by others.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        throwErrno(QStringLiteral("create temporary for ") + path);
    const auto tempPath = QFile::decodeName(temp);
    try {
        if (::fchmod(fd, 0600) != 0)
            throwErrno(QStringLiteral("chmod ") + tempPath);
        writeAll(fd, data, tempPath);
        // Flushed before the rename, so that after a crash the final name does not point to
        // content that never reached the disk.
        if (::fsync(fd) != 0)
            throwErrno(QStringLiteral("fsync ") + tempPath);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.constData());
        throw;
    }
    // Kept outside the try block, whose handler closes the descriptor itself; it must not be
    // closed twice. close can still report a delayed write error, so its result counts.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        throwErrno(QStringLiteral("close ") + tempPath, error);
    }
    // Runs when the new content is complete but the target is still the old file.
    if (const auto &hook = beforeRenameHook())
        hook(tempPath);
    if (::rename(temp.constData(), nativePath(path).constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        throwErrno(QStringLiteral("rename to ") + path, error);
    }
}

void SharedSessionStore::remove(const QString &path)
{
    // A file that is already gone counts as removed, so clear can run on an empty or half-cleared
    // directory.
    if (::unlink(nativePath(path).constData()) != 0 && errno != ENOENT)
        throwErrno(QStringLiteral("remove ") + path);
}

void SharedSessionStore::setBeforeRenameHookForTesting(std::function<void(const QString &tempPath)> hook)
{
    beforeRenameHook() = std::move(hook);
}

} // namespace quellory
