#include "core/session/private_file_area.h"

#include "platform/files/private_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <exception>

namespace quellory {

namespace {

constexpr auto ownerOnlyDirectory = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace

PrivateFileError::PrivateFileError(const QString &message) : std::runtime_error(message.toStdString()) {}

PrivateFileArea::PrivateFileArea(QString directory) : m_directory(std::move(directory)) {}

PrivateFileArea PrivateFileArea::forCurrentUser()
{
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (!appData.isEmpty())
        return PrivateFileArea(appData + QStringLiteral("/private"));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return PrivateFileArea(runtime + QStringLiteral("/quellory"));
    throw PrivateFileError(QStringLiteral("no per-user directory for private files"));
}

void PrivateFileArea::ensureDirectory() const
{
    const QFileInfo info(m_directory);
    if (info.isSymLink())
        throw PrivateFileError(QStringLiteral("private directory is a link: ") + m_directory);
    if (info.exists() && !info.isDir())
        throw PrivateFileError(QStringLiteral("private directory is not a directory: ") + m_directory);
    if (!info.exists() && !makePrivateDirectory(m_directory))
        throw PrivateFileError(QStringLiteral("cannot create private directory: ") + m_directory);
    if (!QFile::setPermissions(m_directory, ownerOnlyDirectory))
        throw PrivateFileError(QStringLiteral("cannot restrict private directory: ") + m_directory);
}

QString PrivateFileArea::writeFile(const QString &name, const QByteArray &bytes) const
{
    if (!isPlainFileName(name))
        throw PrivateFileError(QStringLiteral("not a plain file name: ") + name);
    ensureDirectory();
    const QString path = m_directory + QLatin1Char('/') + name;
    try {
        writePrivateFile(path, bytes);
    } catch (const std::exception &error) {
        throw PrivateFileError(QStringLiteral("cannot write private file: ") + QString::fromStdString(error.what()));
    }
    return path;
}

std::unique_ptr<QTemporaryFile> PrivateFileArea::createTemporaryFile(const QString &prefix) const
{
    if (!isPlainFileName(prefix))
        throw PrivateFileError(QStringLiteral("not a plain file name: ") + prefix);
    ensureDirectory();
    auto file = std::make_unique<QTemporaryFile>(m_directory + QLatin1Char('/') + prefix + QStringLiteral(".XXXXXX"));
    if (!file->open() || !file->setPermissions(ownerOnlyFile))
        throw PrivateFileError(QStringLiteral("cannot create a private temporary file in ") + m_directory);
    return file;
}

} // namespace quellory
