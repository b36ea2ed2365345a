#include "platform/files/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace quellory {

namespace {

constexpr auto kOwnerOnlyDirectory = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto kOwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

QString asideName(const QString &name, const QDateTime &now, int attempt)
{
    QString stamp = now.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    if (attempt > 1)
        stamp += QLatin1Char('-') + QString::number(attempt);
    return QStringLiteral("unreadable-") + stamp + QLatin1Char('-') + name;
}

bool anyTaken(const QString &target, const QStringList &companionSuffixes)
{
    if (QFileInfo::exists(target))
        return true;
    for (const QString &suffix : companionSuffixes) {
        if (QFileInfo::exists(target + suffix))
            return true;
    }
    return false;
}

} // namespace

bool makePrivateDirectory(const QString &path)
{
    QStringList missing;
    QString current = QDir::cleanPath(QDir(path).absolutePath());
    while (!QFileInfo::exists(current)) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            break;
        current = parent;
    }
    for (const auto &created : std::as_const(missing)) {
        if (!QDir().mkdir(created, kOwnerOnlyDirectory) && !QFileInfo(created).isDir())
            return false;
    }
    return QFileInfo(path).isDir();
}

void writePrivateFile(const QString &path, const QByteArray &bytes)
{
    makePrivateDirectory(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // The mode is set on the new copy before it replaces the old file, so the content is never
    // readable by others, not even for a moment.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnlyFile) ||
        file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

QString setFileAside(const QString &path, const QStringList &companionSuffixes, const QDateTime &now)
{
    const QFileInfo info(path);
    const QDir folder = info.dir();
    QString target;
    for (int attempt = 1;; ++attempt) {
        target = folder.filePath(asideName(info.fileName(), now, attempt));
        if (!anyTaken(target, companionSuffixes))
            break;
    }
    QFile file(path);
    if (!file.rename(target))
        throw std::runtime_error(
            QStringLiteral("cannot move %1 aside: %2").arg(path, file.errorString()).toStdString());
    for (const QString &suffix : companionSuffixes) {
        QFile companion(path + suffix);
        // Renames within one folder do not fail in practice; should one, the companion cannot stay:
        // SQLite would take it for the fresh file's own journal and write it into that file.
        if (companion.exists() && !companion.rename(target + suffix))
            companion.remove();
    }
    return target;
}

} // namespace quellory
