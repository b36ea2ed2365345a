/*
 * Decides whether a downloaded file is opened, shown in its folder or refused, and carries the
 * decision out through the launcher. The decision rests on canonical paths, so links are judged by
 * what they point to. Opening and revealing both end in ExternalLink::open, which shows the same
 * failure message as a refusal does.
 */
#include "ui/links/downloaded_file.h"

#include "ui/links/external_link.h"
#include "ui/toast/toast_controller.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace quellory {

namespace {

// Suffixes of files that a desktop runs rather than shows, whatever their permission bits.
bool runsWhenOpened(const QFileInfo &file)
{
    static const QSet<QString> suffixes{
        QStringLiteral("desktop"), QStringLiteral("sh"),   QStringLiteral("bash"),     QStringLiteral("zsh"),
        QStringLiteral("fish"),    QStringLiteral("csh"),  QStringLiteral("ksh"),      QStringLiteral("py"),
        QStringLiteral("pyw"),     QStringLiteral("pl"),   QStringLiteral("rb"),       QStringLiteral("php"),
        QStringLiteral("js"),      QStringLiteral("jar"),  QStringLiteral("appimage"), QStringLiteral("run"),
        QStringLiteral("bin"),     QStringLiteral("exe"),  QStringLiteral("msi"),      QStringLiteral("bat"),
        QStringLiteral("cmd"),     QStringLiteral("com"),  QStringLiteral("ps1"),      QStringLiteral("vbs"),
        QStringLiteral("deb"),     QStringLiteral("rpm"),  QStringLiteral("flatpakref"), QStringLiteral("snap"),
        QStringLiteral("command"), QStringLiteral("app"),
    };
    // Entries in the set must be lower case and without a dot. Only the part after the last dot
    // counts, so "Setup.EXE" and "notes.txt.exe" both match "exe".
    return file.isExecutable() || suffixes.contains(file.suffix().toLower());
}

} // namespace

DownloadedFileHandling downloadedFileHandling(const QString &path, const QString &downloadFolder)
{
    const QFileInfo file(path);
    // Empty when the file does not exist, which the check below turns into a refusal.
    const QString canonical = file.canonicalFilePath();
    const QString folder = QFileInfo(downloadFolder).canonicalFilePath();
    if (canonical.isEmpty() || folder.isEmpty() || !QFileInfo(canonical).isFile())
        return DownloadedFileHandling::refuse;
    // The added slash keeps sibling folders out: with the folder "/data/dl", "/data/dl-old/a.pdf"
    // begins with the folder's name but not with "/data/dl/".
    if (!canonical.startsWith(folder + QLatin1Char('/')))
        return DownloadedFileHandling::refuse;
    // The link's target is tested, so a link "notes.txt" to "run.sh" in the same folder is
    // revealed.
    return runsWhenOpened(QFileInfo(canonical)) ? DownloadedFileHandling::reveal : DownloadedFileHandling::open;
}

bool openDownloadedFile(UrlLauncher &launcher, ToastController &toasts, const QString &path,
                        const QString &downloadFolder, const QString &displayName)
{
    const QString failure = QStringLiteral("Could not open ") + displayName + u'.';
    const QString canonical = QFileInfo(path).canonicalFilePath();
    switch (downloadedFileHandling(path, downloadFolder)) {
    case DownloadedFileHandling::open:
        return ExternalLink::open(launcher, toasts, QUrl::fromLocalFile(canonical), failure);
    case DownloadedFileHandling::reveal:
        // The launcher gets the directory that directly holds the file, which may be a subfolder
        // of the download folder.
        return ExternalLink::open(launcher, toasts, QUrl::fromLocalFile(QFileInfo(canonical).absolutePath()), failure);
    case DownloadedFileHandling::refuse:
        break;
    }
    // Reached on refusal only; the other cases have returned, with any toast already shown by
    // ExternalLink::open.
    showErrorToast(toasts, failure);
    return false;
}

} // namespace quellory
