#include "features/tasks/quick_add/file_pick_dialog.h"

#include "platform/log/log.h"

#include <QCoro/QCoroSignal>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QUrl>

namespace quellory {

void FilePickRelay::finish(const QString &fileUrl)
{
    const QUrl url(fileUrl);
    emit finished(url.isLocalFile() ? url.toLocalFile() : QString());
}

QCoro::Task<std::optional<QString>> pickFileWithDialog(QPointer<QQmlEngine> engine, QPointer<QQuickWindow> window)
{
    if (!engine || !window)
        co_return std::nullopt;
    QQmlComponent component(engine);
    component.setData(R"(
        import QtQuick
        import QtQuick.Dialogs
        FileDialog {
            property QtObject relay
            fileMode: FileDialog.OpenFile
            onAccepted: relay.finish(selectedFile.toString())
            onRejected: relay.finish("")
        })",
                      QUrl());
    auto *relay = new FilePickRelay(window);
    QObject *dialog = component.beginCreate(engine->rootContext());
    if (!dialog) {
        logLine(QStringLiteral("[QuickAdd] no file dialog: ") + component.errorString());
        relay->deleteLater();
        co_return std::nullopt;
    }
    dialog->setParent(window);
    dialog->setObjectName(QString::fromLatin1(kAttachmentFileDialogName));
    dialog->setProperty("relay", QVariant::fromValue<QObject *>(relay));
    dialog->setProperty("parentWindow", QVariant::fromValue<QObject *>(window.data()));
    component.completeCreate();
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
    co_return path;
}

} // namespace quellory
