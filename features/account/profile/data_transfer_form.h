#pragma once

// The export and import dialogs: one transfer at a time with its progress, Cancel that stops it
// and closes, and the failure shown under the text.
#include "platform/async/cancel_token.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

class ProviderContainer;

class DataTransferForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool importing READ importing CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // "42%" while the share is known and below 1, else empty (a spinner shows).
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString fileLabel READ fileLabel NOTIFY changed)
    Q_PROPERTY(bool canStart READ canStart NOTIFY changed)

public:
    enum class Kind { exportData, importData };
    struct Seams {
        // The save panel: (extension, suggested name, title) → the path, none when cancelled.
        std::function<QCoro::Task<std::optional<QString>>(QString, QString, QString)> askSavePath;
        // The file chooser → the path, none when cancelled.
        std::function<QCoro::Task<std::optional<QString>>()> pickFile;
        std::function<void(QString)> showToast;
    };

    DataTransferForm(ProviderContainer &providers, Kind kind, Seams seams, QObject *parent = nullptr);
    ~DataTransferForm() override;

    bool importing() const { return m_kind == Kind::importData; }
    bool busy() const { return m_busy; }
    QString progressText() const;
    const QString &error() const { return m_error; }
    QString fileLabel() const;
    bool canStart() const { return !m_busy && (!importing() || !m_path.isEmpty()); }

    // "Export" (asks where first) or "Import".
    Q_INVOKABLE void start();
    Q_INVOKABLE void chooseFile();
    // Stops a running transfer and closes.
    Q_INVOKABLE void cancel();

signals:
    void changed();
    void finished();

private:
    QCoro::Task<> runExport();
    QCoro::Task<> runImport();
    QCoro::Task<> runChoose();
    void begin();
    std::function<void(qint64, qint64)> progressUpdater();
    void end(std::exception_ptr failure, const QString &toast);

    ProviderContainer &m_providers;
    Kind m_kind;
    Seams m_seams;
    bool m_busy = false;
    std::optional<double> m_progress;
    QString m_error;
    QString m_path;
    std::optional<CancelSource> m_cancel;
};

} // namespace quellory
