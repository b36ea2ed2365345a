/*
 * Keeps one boolean in memory, backed by a JSON file. The constructor loads it once; the setter
 * changes the memory copy first and then writes the file, so a failed write, which ends as a log
 * line, leaves the new value in force.
 */
#include "shell/channels/desktop_backends.h"

#include "platform/files/private_files.h"
#include "platform/log/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <exception>

namespace quellory {

namespace {

constexpr auto automaticallyDownloadsKey = "automaticallyDownloadsUpdates";

bool readAutomaticallyDownloads(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Text that does not parse gives a null document whose object() is empty, so damaged JSON ends
    // at the same false as a missing key or a non-boolean value.
    const QJsonObject settings = QJsonDocument::fromJson(file.readAll()).object();
    return settings.value(QLatin1String(automaticallyDownloadsKey)).toBool(false);
}

std::optional<QString> writeSettings(const QString &path, const QJsonObject &settings)
{
    try {
        writePrivateFile(path, QJsonDocument(settings).toJson(QJsonDocument::Compact));
    } catch (const std::exception &error) {
        return QString::fromStdString(error.what());
    }
    return std::nullopt;
}

} // namespace

// The read uses m_path because path has been moved from by then; this needs m_path declared before
// m_automaticallyDownloads.
FileUpdateSettings::FileUpdateSettings(QString path)
    : m_path(std::move(path)), m_automaticallyDownloads(readAutomaticallyDownloads(m_path))
{
}

QString FileUpdateSettings::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/update-settings.json");
}

void FileUpdateSettings::setAutomaticallyDownloadsUpdates(bool enabled)
{
    m_automaticallyDownloads = enabled;
    QJsonObject settings;
    settings.insert(QLatin1String(automaticallyDownloadsKey), enabled);
    if (const auto failure = writeSettings(m_path, settings))
        logLine(QStringLiteral("[UpdateSettings] Saving ") + m_path + QStringLiteral(" failed: ") + *failure);
}

} // namespace quellory
