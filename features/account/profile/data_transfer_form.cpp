/*
 * Runs one export or import at a time for a dialog and turns its outcome into the properties the
 * dialog shows. start() detaches runExport() or runImport(); each calls begin(), awaits a
 * DataPortabilityRepository and hands any exception to end(). While the request runs, the callback
 * from progressUpdater() fills m_progress. The coroutines can outlast the form, so each holds a
 * QPointer to it and tests that after a wait before touching members.
 */
#include "features/account/profile/data_transfer_form.h"

#include "core/api/api_providers.h"
#include "features/account/profile/account_texts.h"
#include "features/account/profile/data_portability.h"
#include "platform/async/detach.h"
#include "platform/providers/providers.h"

#include <QDate>
#include <QFileInfo>
#include <QPointer>

namespace quellory {

namespace {

const QString kUnexpected = QStringLiteral("An unexpected error occurred");

} // namespace

DataTransferForm::DataTransferForm(ProviderContainer &providers, Kind kind, Seams seams, QObject *parent)
    : QObject(parent), m_providers(providers), m_kind(kind), m_seams(std::move(seams))
{
}

DataTransferForm::~DataTransferForm() = default;

QString DataTransferForm::progressText() const
{
    // The share is cut, not rounded: 1 of 8 bytes gives 0.125 and "12%". At 1 the text is empty,
    // so "100%" never appears.
    if (!m_progress || *m_progress >= 1)
        return {};
    return QString::number(int(*m_progress * 100)) + u'%';
}

QString DataTransferForm::fileLabel() const
{
    return m_path.isEmpty() ? QStringLiteral("Choose file…") : QFileInfo(m_path).fileName();
}

void DataTransferForm::begin()
{
    // Each transfer gets a new CancelSource, so an earlier cancellation can't stop this one.
    m_cancel.emplace();
    m_busy = true;
    m_progress.reset();
    m_error.clear();
    emit changed();
}

// A cancelled transfer ends without a word: Cancel has closed the dialog already. A finished one
// closes the dialog with its toast; a failed one shows why.
void DataTransferForm::end(std::exception_ptr failure, const QString &toast)
{
    if (m_cancel && m_cancel->isCancelled())
        return;
    if (!failure) {
        m_busy = false;
        emit finished();
        if (m_seams.showToast)
            m_seams.showToast(toast);
        return;
    }
    // Rethrown only to sort it by type: a DataFileError gets its own sentence, anything else goes
    // through apiFailureText().
    try {
        std::rethrow_exception(failure);
    } catch (const DataFileError &) {
        m_error = QStringLiteral("Could not read that file. Choose it again.");
    } catch (...) {
        m_error = apiFailureText(failure, kUnexpected);
    }
    m_busy = false;
    m_cancel.reset();
    emit changed();
}

// Bytes done of the announced total; an unknown total (0 or less) leaves the share unknown.
DataPortabilityRepository::Progress DataTransferForm::progressUpdater()
{
    // The callback may be called after the form is gone or the transfer has ended; the QPointer
    // and m_busy make such a late report do nothing.
    return [self = QPointer<DataTransferForm>(this)](qint64 done, qint64 total) {
        if (self && self->m_busy && total > 0) {
            self->m_progress = double(done) / double(total);
            emit self->changed();
        }
    };
}

void DataTransferForm::start()
{
    if (!canStart())
        return;
    detach(importing() ? runImport() : runExport(), QStringLiteral("DataTransferDialog"));
}

QCoro::Task<> DataTransferForm::runExport()
{
    const QPointer<DataTransferForm> self(this);
    if (!m_seams.askSavePath)
        co_return;
    const std::optional<QString> path = co_await m_seams.askSavePath(
        QStringLiteral("zip"), exportFileName(QDate::currentDate()), QStringLiteral("Save export file"));
    // m_busy is set only in begin(), after the save panel, so start() can open a second panel
    // meanwhile. Whichever returns once a transfer is running stops here.
    if (!self || !path || m_busy)
        co_return;
    begin();
    DataPortabilityRepository repository(m_providers.read(apiClientProvider));
    std::exception_ptr failure;
    try {
        co_await repository.exportUserData(*path, m_cancel->token(), progressUpdater());
    } catch (...) {
        // The exception is kept so that success and failure both reach end() through the one check
        // that the form still exists.
        failure = std::current_exception();
    }
    if (self)
        end(failure, QStringLiteral("Data exported"));
}

void DataTransferForm::chooseFile()
{
    if (!m_busy && m_seams.pickFile)
        detach(runChoose(), QStringLiteral("ImportDataDialog.choose"));
}

QCoro::Task<> DataTransferForm::runChoose()
{
    const QPointer<DataTransferForm> self(this);
    const std::optional<QString> path = co_await m_seams.pickFile();
    // A dismissed chooser keeps the earlier choice and its error; only a new path replaces them.
    if (!self || !path || path->isEmpty())
        co_return;
    m_path = *path;
    m_error.clear();
    emit changed();
}

QCoro::Task<> DataTransferForm::runImport()
{
    const QPointer<DataTransferForm> self(this);
    begin();
    DataPortabilityRepository repository(m_providers.read(apiClientProvider));
    std::optional<Json> answer;
    std::exception_ptr failure;
    try {
        answer = co_await repository.importUserData(m_path, m_cancel->token(), progressUpdater());
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        end(failure, importSummaryText(answer));
}

void DataTransferForm::cancel()
{
    // Cancelled before finished() is emitted, so that end() finds the token cancelled and shows
    // neither toast nor error. With no transfer started, this only closes the dialog.
    if (m_cancel)
        m_cancel->cancel();
    emit finished();
}

} // namespace quellory
