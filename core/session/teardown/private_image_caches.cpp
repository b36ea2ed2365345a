/*
 * Hands out private image sessions per user and window owner, and at sign-out closes them and
 * deletes their files. An entry's name starts with a hash of the user and ends with a hash of the
 * owner, so one prefix finds a user's files from every window. Closing a PrivateImageCaches is
 * final; WindowImageCaches supplies a new set at the next request. File deletion runs
 * synchronously and reports failures as FileSystemError.
 */
#include "core/session/teardown/private_image_caches.h"

#include "core/api/api_config.h"
#include "core/session/private_file_area.h"
#include "core/session/teardown/teardown_failure.h"
#include "platform/async/when_all.h"
#include "platform/json/json.h"
#include "platform/log/log.h"
#include "platform/providers/seams.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace quellory {

namespace {

namespace fs = std::filesystem;

QString sha256Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

[[noreturn]] void throwFileError(const QString &what, const fs::path &path, const std::error_code &error)
{
    throw FileSystemError(what + QString::fromStdString(path.string()) + QStringLiteral(": ") +
                              QString::fromStdString(error.message()),
                          error.value());
}

// A path that no longer exists is not an error for remove_all, so an entry that vanished meanwhile
// counts as deleted.
void removeRecursively(const fs::path &path)
{
    std::error_code error;
    fs::remove_all(path, error);
    if (error)
        throwFileError(QStringLiteral("could not delete "), path, error);
}

QCoro::Task<> awaitAll(std::vector<SharedFuture<>> closing)
{
    co_await whenAll(std::move(closing));
}

} // namespace

PrivateImageCaches::PrivateImageCaches(QString ownerLabel, QString directory, SessionFactory factory,
                                       ToolkitCacheClear clearToolkitCache)
    : m_ownerLabel(std::move(ownerLabel)), m_directory(std::move(directory)), m_factory(std::move(factory)),
      m_clearToolkitCache(std::move(clearToolkitCache))
{
}

PrivateImageCaches::~PrivateImageCaches() = default;

QString PrivateImageCaches::defaultDirectory()
{
    return PrivateFileArea::forCurrentUser().directory() + QStringLiteral("/images");
}

QString PrivateImageCaches::primaryOwner()
{
    return QStringLiteral("primary");
}

QString PrivateImageCaches::windowOwner(const QString &windowId)
{
    return QStringLiteral("window:") + windowId;
}

QString PrivateImageCaches::userPrefix(const QString &serverUrl, const QString &userId)
{
    // The array keeps the border between the two values: a with bc and ab with c would hash alike
    // if simply joined.
    const Json identity =
        Json::array({ApiConfig::normalizeServerOrigin(serverUrl).toStdString(), userId.toStdString()});
    return QLatin1String(filePrefix) + sha256Hex(dumpJsonString(identity)) + QLatin1Char('_');
}

QString PrivateImageCaches::sessionKey(const QString &serverUrl, const QString &userId) const
{
    // The name is always 144 characters long: 15 for the file prefix, 64 for the user hash, 1
    // underscore and 64 for the owner hash.
    return userPrefix(serverUrl, userId) + sha256Hex(m_ownerLabel);
}

std::shared_ptr<PrivateImageSession> PrivateImageCaches::session(const QString &serverUrl,
                                                                 const QString &userId)
{
    if (m_closed)
        throw StateError(QLatin1String(endedMessage));
    const auto key = sessionKey(serverUrl, userId);
    auto found = m_sessions.find(key);
    // The factory runs only for a missing key. If it throws, nothing is stored and the next call
    // tries again.
    if (found == m_sessions.end())
        found = m_sessions.emplace(key, Entry{m_factory(key), {}, false}).first;
    return found->second.session;
}

SharedFuture<> PrivateImageCaches::closeEntry(Entry &entry, bool deleteFiles)
{
    // A second close without files shares the first one's future. A close with files after one
    // without asks the session again, once; later calls of either kind then share that newer
    // future.
    const bool askAgain = !entry.closing.isValid() || (deleteFiles && !entry.closingWithFiles);
    if (askAgain) {
        entry.closing = SharedFuture<>(entry.session->close(deleteFiles));
        entry.closingWithFiles = entry.closingWithFiles || deleteFiles;
    }
    return entry.closing;
}

QCoro::Task<> PrivateImageCaches::clear(bool deleteFiles, std::optional<PrivateImageScope> scope)
{
    // Set before any wait, so session() cannot add an entry that this clear would miss.
    m_closed = true;
    if (m_clearToolkitCache)
        m_clearToolkitCache();
    std::vector<SharedFuture<>> closing;
    for (auto &[key, entry] : m_sessions)
        closing.push_back(closeEntry(entry, deleteFiles));
    // Copied because the object may be gone after the wait; nothing below touches a member.
    const auto directory = m_directory;

    co_await awaitAll(std::move(closing));
    // A failed close throws out of the wait above, so this deletion runs only after every session
    // closed without error. Without a scope, only the sessions' own files are deleted.
    if (deleteFiles && scope)
        deleteUserImageFiles(directory, scope->serverUrl, scope->userId);
}

QCoro::Task<> PrivateImageCaches::deleteUserFiles(QString serverUrl, QString userId)
{
    deleteUserImageFiles(m_directory, serverUrl, userId);
    co_return;
}

void deleteUserImageFiles(const QString &directory, const QString &serverUrl, const QString &userId)
{
    // Anchored at both ends, so a name with anything after the 64 digits does not match, not even
    // a trailing newline. Escaping keeps the prefix literal.
    const QRegularExpression pattern(
        QStringLiteral("\\A") +
        QRegularExpression::escape(PrivateImageCaches::userPrefix(serverUrl, userId)) +
        QStringLiteral("[0-9a-f]{64}\\z"));
    const fs::path root(directory.toStdString());
    std::error_code error;
    fs::directory_iterator it(root, error);
    if (error)
        throwFileError(QStringLiteral("could not list "), root, error);
    for (; it != fs::directory_iterator();) {
        const auto name = QString::fromStdString(it->path().filename().string());
        std::error_code statusError;
        if (pattern.match(name).hasMatch() && !it->is_symlink(statusError))
            removeRecursively(it->path());
        // A failed step turns the iterator into the end iterator, which would pass for a complete
        // listing if the error were not checked before the loop condition.
        it.increment(error);
        if (error)
            throwFileError(QStringLiteral("could not list "), root, error);
    }
}

QCoro::Task<> deleteLegacyImageCache(QString temporaryDirectory)
{
    const fs::path folder = fs::path(temporaryDirectory.toStdString()) / "libCachedImageData";
    struct stat info {};
    // lstat judges a link as a link, so it fails the directory test below instead of standing for
    // its target. A missing folder ends the call quietly.
    if (::lstat(folder.c_str(), &info) != 0)
        co_return;
    // For a directory this user owns, mode 0755 passes, while 0775 fails on the group write bit
    // and 0757 on the write bit for others.
    const bool ours = S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    if (!ours) {
        logLine(QStringLiteral("[SessionTeardown] legacy image folder left alone: not this user's own"));
        co_return;
    }
    removeRecursively(folder);
}

WindowImageCaches::WindowImageCaches(QString ownerLabel, QString directory,
                                     PrivateImageCaches::SessionFactory factory,
                                     PrivateImageCaches::ToolkitCacheClear clearToolkitCache)
    : m_ownerLabel(std::move(ownerLabel)), m_directory(std::move(directory)), m_factory(std::move(factory)),
      m_clearToolkitCache(std::move(clearToolkitCache))
{
}

std::shared_ptr<PrivateImageCaches> WindowImageCaches::current()
{
    // Checked at each request, so callers should ask again after a sign-out: a pointer kept from
    // before still leads to the closed set, whose session() throws.
    if (!m_current || m_current->isClosed())
        m_current =
            std::make_shared<PrivateImageCaches>(m_ownerLabel, m_directory, m_factory, m_clearToolkitCache);
    return m_current;
}

// The default value is a null pointer, so a reader must test it before calling current().
const Provider<std::shared_ptr<WindowImageCaches>> windowImageCachesProvider(
    QStringLiteral("windowImageCachesProvider"), [](Ref &) { return std::shared_ptr<WindowImageCaches>(); },
    KeepAlive::yes);

const SeamRegistration windowImageCachesSeam(windowImageCachesProvider, "s35");

} // namespace quellory
