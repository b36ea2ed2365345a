#pragma once

// The private image caches of one window: the sessions that keep a user's private images, and
// the files they leave in the user's private folder.

#include "platform/async/shared_future.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace quellory {

// One private image session (the attachments subsystem provides the real one).
class PrivateImageSession {
public:
    virtual ~PrivateImageSession() = default;
    // Waits for the session's store, its loads and its pending write, then closes its index
    // store; with deleteFiles also deletes the session's own files. A failure of a wait passes on.
    virtual QCoro::Task<> close(bool deleteFiles) = 0;
};

// Server URL and user id of the files a clear also deletes.
struct PrivateImageScope {
    QString serverUrl;
    QString userId;
};

class PrivateImageCaches {
public:
    static constexpr auto filePrefix = "private_images_";
    static constexpr auto endedMessage = "Image session ended";

    // Creates the session stored under `key` (also its entry's name in the directory).
    using SessionFactory = std::function<std::shared_ptr<PrivateImageSession>(const QString &key)>;
    // Empties the UI toolkit's in-memory image cache, images on screen included.
    using ToolkitCacheClear = std::function<void()>;

    // `directory` holds the private images' files (defaultDirectory() in a real window).
    PrivateImageCaches(QString ownerLabel, QString directory, SessionFactory factory,
                       ToolkitCacheClear clearToolkitCache = {});

    // "images" in the user's private folder (PrivateFileArea), never the shared temporary folder:
    // there another user could create the entries a sign-out deletes, or read the images.
    static QString defaultDirectory();
    ~PrivateImageCaches();
    PrivateImageCaches(const PrivateImageCaches &) = delete;
    PrivateImageCaches &operator=(const PrivateImageCaches &) = delete;

    // Owner labels: the main window, and a secondary window by its identifier.
    static QString primaryOwner();
    static QString windowOwner(const QString &windowId);

    // "private_images_" + hex SHA-256 of the JSON text [normalised origin, user id] + "_".
    static QString userPrefix(const QString &serverUrl, const QString &userId);
    // The user's prefix + hex SHA-256 of the owner label.
    QString sessionKey(const QString &serverUrl, const QString &userId) const;

    // The session for the user, created when missing. Throws StateError("Image session ended")
    // once the set is closed.
    std::shared_ptr<PrivateImageSession> session(const QString &serverUrl, const QString &userId);

    // Closes the set and every session in it (each session is asked once; a later clear waits for
    // the same close, and asks again only to add the file deletion). With deleteFiles and a scope,
    // also deletes the user's files of every window. A failed close fails the clear, after all
    // sessions have closed.
    QCoro::Task<> clear(bool deleteFiles = false, std::optional<PrivateImageScope> scope = std::nullopt);

    // Deletes every entry of the directory named by the user's prefix and exactly 64 lower-case
    // hex digits, recursively; links and every other entry stay. Throws FileSystemError.
    QCoro::Task<> deleteUserFiles(QString serverUrl, QString userId);

    bool isClosed() const { return m_closed; }
    const QString &ownerLabel() const { return m_ownerLabel; }
    const QString &directory() const { return m_directory; }

private:
    struct Entry {
        std::shared_ptr<PrivateImageSession> session;
        SharedFuture<> closing;
        bool closingWithFiles = false;
    };
    SharedFuture<> closeEntry(Entry &entry, bool deleteFiles);

    QString m_ownerLabel;
    QString m_directory;
    SessionFactory m_factory;
    ToolkitCacheClear m_clearToolkitCache;
    bool m_closed = false;
    std::map<QString, Entry> m_sessions;
};

// A window's private image caches across its sessions: the set a sign-out closed is replaced by a
// fresh one the next time it is asked for, so the next user of the window gets sessions again.
class WindowImageCaches {
public:
    WindowImageCaches(QString ownerLabel, QString directory, PrivateImageCaches::SessionFactory factory,
                      PrivateImageCaches::ToolkitCacheClear clearToolkitCache = {});

    std::shared_ptr<PrivateImageCaches> current();

private:
    QString m_ownerLabel;
    QString m_directory;
    PrivateImageCaches::SessionFactory m_factory;
    PrivateImageCaches::ToolkitCacheClear m_clearToolkitCache;
    std::shared_ptr<PrivateImageCaches> m_current;
};

// The window's caches; none until the attachments feature binds it (images are then kept in memory
// only, and sign-out has no image files to delete).
extern const Provider<std::shared_ptr<WindowImageCaches>> windowImageCachesProvider;

// Synchronous core of PrivateImageCaches::deleteUserFiles, for callers off the event loop.
void deleteUserImageFiles(const QString &directory, const QString &serverUrl, const QString &userId);

// Deletes the folder "libCachedImageData" in `temporaryDirectory` recursively when it is this
// user's own: a real folder (not a link) that the user owns and no one else may write to. In a
// shared folder anyone can make that name; such a folder is left alone. Throws FileSystemError.
QCoro::Task<> deleteLegacyImageCache(QString temporaryDirectory);

} // namespace quellory
