#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <memory>
#include <stdexcept>

namespace quellory {

class PrivateFileError : public std::runtime_error {
public:
    explicit PrivateFileError(const QString &message);
};

// Where the session keeps private files (user images, temporary files): one directory of the user
// with mode 0700 and files with mode 0600. Never the shared temporary directory, where other users
// could read the files or plant links under their names.
class PrivateFileArea {
public:
    explicit PrivateFileArea(QString directory);
    // <app local data>/private, falling back to $XDG_RUNTIME_DIR/quellory; never the temp dir.
    static PrivateFileArea forCurrentUser();

    const QString &directory() const { return m_directory; }

    // Creates the directory if needed and narrows it to 0700. Throws PrivateFileError when it
    // cannot, or when the path is a link or not a directory.
    void ensureDirectory() const;
    // Writes `name` (a plain file name) atomically with mode 0600; gives its path.
    QString writeFile(const QString &name, const QByteArray &bytes) const;
    // An open temporary file in the area, mode 0600, removed when destroyed.
    std::unique_ptr<QTemporaryFile> createTemporaryFile(const QString &prefix) const;

private:
    QString m_directory;
};

} // namespace quellory
