#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class DeepLinkHub;
class MethodChannelRegistry;
class QuickCaptureService;
class QuitCoordinator;
class TrayService;
class UrlLauncher;

// What the shell lends the main window; each may be absent (a window without a shell, as in tests).
// All of them outlive the window's context.
struct WindowShellServices {
    MethodChannelRegistry *channels = nullptr; // the badge and the session's shell copy
    // Where the library answers the shell's calls (the push channel); none without a shell.
    MethodChannelRegistry *libraryChannels = nullptr;
    QuitCoordinator *quit = nullptr;
    QuickCaptureService *quickCapture = nullptr;
    TrayService *tray = nullptr;
    std::function<void(bool)> setCloseHidesWindow;
    std::function<void()> showMainWindow;
    // The system's opener of links; none: the desktop's.
    std::shared_ptr<UrlLauncher> urlLauncher;
    // The process's application links (the launch link and those handed over while running);
    // none: the window keeps its own, without a launch link.
    std::shared_ptr<DeepLinkHub> deepLinks;
    // The system's file picker (one file, its local path; none when cancelled); none: the toolkit's
    // file dialog in this window.
    std::function<QCoro::Task<std::optional<QString>>()> pickFile;
    // The system's save dialog (extension, suggested file name, title → the path; none when
    // cancelled); none: the toolkit's file dialog in this window.
    std::function<QCoro::Task<std::optional<QString>>(QString, QString, QString)> saveFile;
    // The system's folder picker (a folder's local path; none when cancelled); none: the toolkit's
    // folder dialog in this window.
    std::function<QCoro::Task<std::optional<QString>>()> pickFolder;
    // Calls its argument each time the system reports a new time zone, while the answer is held;
    // none: only the return to the foreground notices a new zone.
    std::function<std::shared_ptr<void>(std::function<void()>)> watchSystemTimezone;
};

} // namespace quellory
