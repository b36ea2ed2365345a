#pragma once

// The platform file picker of a window: the toolkit's file dialog, one file of any type, no filter,
// no start folder.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QQmlEngine;
class QQuickWindow;

namespace quellory {

inline constexpr auto kAttachmentFileDialogName = "attachmentFileDialog";

// The picked file's local path; none when the dialog is cancelled or cannot be shown.
QCoro::Task<std::optional<QString>> pickFileWithDialog(QPointer<QQmlEngine> engine, QPointer<QQuickWindow> window);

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
