#pragma once

// Handing a file the application has just downloaded (an attachment) to the desktop. The file is
// opened in the program the desktop binds to it, unless opening it would run it (an executable, a
// script, a desktop entry): such a file is only shown in its folder. Nothing outside the download
// folder is handed over at all.

#include <QString>

namespace quellory {

class ToastController;
class UrlLauncher;

enum class DownloadedFileHandling { open, reveal, refuse };

// `path` must name an existing file inside `downloadFolder` (after following links); then it is
// revealed when it is executable or its suffix names something that runs, else opened.
DownloadedFileHandling downloadedFileHandling(const QString &path, const QString &downloadFolder);

// Opens or reveals the file through the launcher (a file URL of the file or of its folder). A refused
// path or a failed launch shows "Could not open " + `displayName` + "." and answers false.
bool openDownloadedFile(UrlLauncher &launcher, ToastController &toasts, const QString &path,
                        const QString &downloadFolder, const QString &displayName);

} // namespace quellory
