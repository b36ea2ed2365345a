#include "shell/channels/desktop_backends.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace quellory {

namespace {

// Whether the entry's [Desktop Entry] group says Hidden=true (the desktop's way to switch an
// autostart entry off without deleting it).
bool isHiddenEntry(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    bool inMainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inMainGroup || equals < 0)
            continue;
        if (line.left(equals).trimmed() == QLatin1String("Hidden"))
            return line.mid(equals + 1).trimmed() == QLatin1String("true");
    }
    return false;
}

QByteArray entryContent(const QString &executable)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=Quellory\n");
    text += QStringLiteral("Comment=Start Quellory at login so reminders arrive on time.\n");
    text += QStringLiteral("Exec=") + XdgAutostartLoginItem::execLine(executable) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    return text.toUtf8();
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(QString desktopFilePath, QString executable)
    : m_path(std::move(desktopFilePath)), m_executable(std::move(executable))
{
}

QString XdgAutostartLoginItem::defaultDesktopFilePath()
{
    // GenericConfigLocation follows $XDG_CONFIG_HOME.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/quellory.desktop");
}

QString XdgAutostartLoginItem::defaultExecutable()
{
    const QString appImage = qEnvironmentVariable("APPIMAGE");
    if (!appImage.isEmpty())
        return appImage;
    return QCoreApplication::applicationFilePath();
}

QString XdgAutostartLoginItem::execLine(const QString &executable)
{
    // Quoting rule of Exec: inside double quotes, escape " ` $ and \ with a backslash. Then the
    // string rule of every value doubles each backslash again; % starts a field code.
    QString quoted;
    for (const QChar c : executable) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QStringLiteral("\" --autostart");
}

LoginItemStatus XdgAutostartLoginItem::status() const
{
    if (!QFileInfo::exists(m_path) || isHiddenEntry(m_path))
        return LoginItemStatus::NotRegistered;
    return LoginItemStatus::Enabled;
}

std::optional<QString> XdgAutostartLoginItem::registerItem()
{
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return QStringLiteral("Could not create the folder of ") + m_path;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) // replaces a hidden entry as well
        return file.errorString();
    file.write(entryContent(m_executable));
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> XdgAutostartLoginItem::unregisterItem()
{
    // A hidden entry is already off, and may be what switches off a system-wide entry of the
    // same name: leave it.
    if (status() != LoginItemStatus::Enabled)
        return std::nullopt;
    QFile file(m_path);
    if (!file.remove())
        return file.errorString();
    return std::nullopt;
}

} // namespace quellory
