#pragma once

// The platform file dialogs of a window, the toolkit's: the picker of one file of any type (no
// filter), and the save dialog of an export; each opens where the last pick was made.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QQmlEngine;
class QQuickWindow;

namespace quellory {

inline constexpr auto kAttachmentFileDialogName = "attachmentFileDialog";
inline constexpr auto kExportSaveDialogName = "exportSaveDialog";
inline constexpr auto kTypedFileDialogName = "typedFileDialog";
inline constexpr auto kFolderDialogName = "folderDialog";

// Where a file dialog opens: the folder of the last file or folder picked in this run while it
// exists, else the user's Documents folder, else their home folder; never the working folder.
QString fileDialogStartFolder(const QString &lastUsed);
// The folder a picked path leaves to remember: the path itself for a folder, else its folder.
QString folderOfPicked(const QString &path);

// The picked file's local path; none when the dialog is cancelled or cannot be shown.
QCoro::Task<std::optional<QString>> pickFileWithDialog(QPointer<QQmlEngine> engine, QPointer<QQuickWindow> window);
// One file whose extension (without dot) is `extension`; none when cancelled or not shown.
QCoro::Task<std::optional<QString>> pickFileOfTypeWithDialog(QPointer<QQmlEngine> engine, QPointer<QQuickWindow> window,
                                                             QString extension);
// One folder; none when cancelled or not shown.
QCoro::Task<std::optional<QString>> pickFolderWithDialog(QPointer<QQmlEngine> engine, QPointer<QQuickWindow> window);
// The chosen local path to save at, the suggested file name filled in and `extension` (without dot)
// the only file type offered; none when cancelled or when the dialog cannot be shown.
QCoro::Task<std::optional<QString>> saveFileWithDialog(QPointer<QQmlEngine> engine, QPointer<QQuickWindow> window,
                                                       QString extension, QString fileName, QString title);

// Hears the dialog's answer (its QML handlers call finish).
class FilePickRelay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // A file URL, or empty when cancelled.
    Q_INVOKABLE void finish(const QString &fileUrl);

signals:
    void finished(const QString &localPath);
};

} // namespace quellory
