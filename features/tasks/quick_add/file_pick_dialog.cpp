/*
 * Shows file and folder dialogs written as inline QML and hands the chosen local path to an
 * awaiting coroutine. The four public functions differ only in the QML text, object name and
 * properties they pass to one shared coroutine. A relay object, set as a property of the dialog,
 * carries the answer from the QML handlers back to C++ as a signal. Cancelling, a missing engine
 * or window, and a dialog that cannot be created all give the caller no value. The folder of the
 * last successful pick is shared by all the dialogs for the life of the process.
 */
#include "features/tasks/quick_add/file_pick_dialog.h"

#include "platform/log/log.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantMap>

namespace quellory {

void FilePickRelay::finish(const QString &fileUrl)
{
    const QUrl url(fileUrl);
    emit finished(url.isLocalFile() ? url.toLocalFile() : QString());
}

// Tries the last used folder, then Documents, then falls back to home. A remembered folder that
// has since been deleted fails the directory test and is passed over.
QString fileDialogStartFolder(const QString &lastUsed)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    for (const QString &folder : {lastUsed, documents}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

// A picked folder is remembered itself, a file by its parent. A save target that does not exist
// yet is not a directory, so it also gives its parent: "/tmp/out.csv" gives "/tmp".
QString folderOfPicked(const QString &path)
{
    const QFileInfo picked(path);
    return picked.isDir() ? picked.absoluteFilePath() : picked.absolutePath();
}

namespace {

// The folder of the last pick in this run, where the next dialog opens.
QString &lastPickedFolder()
{
    static QString folder;
    return folder;
}

// Shows the FileDialog of `qml` with `properties` set and awaits the relay's answer.
QCoro::Task<std::optional<QString>> runFileDialog(QPointer<QQmlEngine> engine, QPointer<QQuickWindow> window,
                                                  const char *qml, const char *objectName, QVariantMap properties)
{
    // The guarded pointers turn null when their objects are destroyed, so a request for a closed
    // window ends here as if cancelled.
    if (!engine || !window)
        co_return std::nullopt;
    QQmlComponent component(engine);
    component.setData(qml, QUrl());
    auto *relay = new FilePickRelay(window);
    // Creation is split in two so that the relay, the start folder and the caller's properties are
    // set before completeCreate finishes the object and its bindings.
    QObject *dialog = component.beginCreate(engine->rootContext());
    if (!dialog) {
        logLine(QStringLiteral("[QuickAdd] no file dialog: ") + component.errorString());
        // No dialog will ever answer through this relay, so it is released here instead of living
        // on until its parent goes.
        relay->deleteLater();
        co_return std::nullopt;
    }
    // As a child of the window, the dialog is destroyed along with it.
    dialog->setParent(window);
    dialog->setObjectName(QString::fromLatin1(objectName));
    dialog->setProperty("relay", QVariant::fromValue<QObject *>(relay));
    dialog->setProperty("parentWindow", QVariant::fromValue<QObject *>(window.data()));
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(fileDialogStartFolder(lastPickedFolder())));
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        dialog->setProperty(it.key().toUtf8().constData(), it.value());
    component.completeCreate();
    // The dialog can be destroyed during the await, so it is closed and deleted afterwards only if
    // it still exists.
    QPointer<QObject> shown(dialog);
    QMetaObject::invokeMethod(dialog, "open");
    const QString path = co_await qCoro(relay, &FilePickRelay::finished);
    relay->deleteLater();
    if (shown) {
        QMetaObject::invokeMethod(shown, "close");
        shown->deleteLater();
    }
    if (path.isEmpty())
        co_return std::nullopt;
    // Reached only after a real pick; a cancelled dialog leaves the remembered folder unchanged.
    lastPickedFolder() = folderOfPicked(path);
    co_return path;
}

} // namespace

// The dialog that opens one file; its name filters are set by the caller.
constexpr const char *kOpenFileDialog = R"(
        import QtQuick
        import QtQuick.Dialogs
        FileDialog {
            property QtObject relay
            fileMode: FileDialog.OpenFile
            onAccepted: relay.finish(selectedFile.toString())
            onRejected: relay.finish("")
        })";

QCoro::Task<std::optional<QString>> pickFileWithDialog(QPointer<QQmlEngine> engine, QPointer<QQuickWindow> window)
{
    return runFileDialog(std::move(engine), std::move(window), kOpenFileDialog, kAttachmentFileDialogName, {});
}

QCoro::Task<std::optional<QString>> pickFileOfTypeWithDialog(QPointer<QQmlEngine> engine, QPointer<QQuickWindow> window,
                                                             QString extension)
{
    // The extension comes without its dot: "pdf" gives the filter "PDF file (*.pdf)".
    const QString filter = extension.toUpper() + QStringLiteral(" file (*.") + extension + u')';
    return runFileDialog(std::move(engine), std::move(window), kOpenFileDialog, kTypedFileDialogName,
                         {{QStringLiteral("nameFilters"), QStringList{filter}}});
}

// The result is the folder's own path, which is also where the next dialog of any kind will start.
QCoro::Task<std::optional<QString>> pickFolderWithDialog(QPointer<QQmlEngine> engine, QPointer<QQuickWindow> window)
{
    return runFileDialog(std::move(engine), std::move(window), R"(
        import QtQuick
        import QtQuick.Dialogs
        FolderDialog {
            property QtObject relay
            onAccepted: relay.finish(selectedFolder.toString())
            onRejected: relay.finish("")
        })",
                         kFolderDialogName, {});
}

// Only asks for a target path; writing the file is left to the caller. The suggested name goes
// through a property of its own, to which the dialog's selectedFile is bound.
QCoro::Task<std::optional<QString>> saveFileWithDialog(QPointer<QQmlEngine> engine, QPointer<QQuickWindow> window,
                                                       QString extension, QString fileName, QString title)
{
    const QString filter = extension.toUpper() + QStringLiteral(" file (*.") + extension + u')';
    return runFileDialog(std::move(engine), std::move(window), R"(
        import QtQuick
        import QtQuick.Dialogs
        FileDialog {
            property QtObject relay
            property string suggestedName
            fileMode: FileDialog.SaveFile
            selectedFile: suggestedName
            onAccepted: relay.finish(selectedFile.toString())
            onRejected: relay.finish("")
        })",
                         kExportSaveDialogName,
                         {{QStringLiteral("title"), title},
                          {QStringLiteral("suggestedName"), fileName},
                          {QStringLiteral("defaultSuffix"), extension},
                          {QStringLiteral("nameFilters"), QStringList{filter}}});
}

} // namespace quellory
