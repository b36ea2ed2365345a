#include "features/notes/public/note_export.h"

#include "features/attachments/public/private_images.h"

#include "core/api/api_config.h"
#include "core/api/api_providers.h"
#include "core/model/failures.h"
#include "features/editor/public/links.h"
#include "features/editor/public/stored_document.h"
#include "features/editor/public/markdown_export.h"
#include "features/notes/public/note_repository.h"
#include "features/tasks/public/task_detail_providers.h"
#include "platform/http/http_client.h"
#include "platform/http/url_safety.h"
#include "platform/log/log.h"
#include "platform/providers/seams.h"
#include "ui/toast/toast_controller.h"

#include <QSaveFile>

namespace quellory {

namespace {

QCoro::Task<std::optional<QString>> noSaveDialog(QString, QString, QString)
{
    co_return std::nullopt;
}

QCoro::Task<ShareOutcome> noShareSheet(QString, QRectF, QString)
{
    co_return ShareOutcome::unknown;
}

void writeExportFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw NoteExportFailure(QStringLiteral("couldn't write %1: %2").arg(path, file.errorString()));
}

QString exportBaseName(const NoteExportRequest &request)
{
    const QString title = request.title.trimmed();
    return title.isEmpty() ? fallbackExportBaseName(request) : title;
}

} // namespace

const Provider<ShowExportSaveDialog> fileSaveDialogProvider(QStringLiteral("fileSaveDialogProvider"),
                                                            [](Ref &) { return ShowExportSaveDialog(noSaveDialog); });
const SeamRegistration fileSaveDialogSeam(fileSaveDialogProvider, "s16");
const Provider<ShareExportText> fileShareSheetProvider(QStringLiteral("fileShareSheetProvider"),
                                                       [](Ref &) { return ShareExportText(noShareSheet); });
const SeamRegistration fileShareSheetSeam(fileShareSheetProvider, "s16");

const Provider<PdfFontFaceReader> pdfFontFacesProvider(QStringLiteral("pdfFontFacesProvider"),
                                                       [](Ref &) { return PdfFontFaceReader(readInstalledPdfFontFace); });
const Provider<ExportImageLoader> exportImageBytesProvider(QStringLiteral("exportImageBytesProvider"), [](Ref &ref) {
    ProviderContainer *container = &ref.container();
    return ExportImageLoader([container](QString address) { return imageBytesForExport(*container, std::move(address)); });
});

const Provider<std::shared_ptr<NoteExporter>> noteExporterProvider(
    QStringLiteral("noteExporterProvider"), [](Ref &ref) { return std::make_shared<NoteExporter>(ref.container()); });

QString fallbackExportBaseName(const NoteExportRequest &request)
{
    Note untitled = request.note;
    untitled.title.clear();
    untitled.contentDelta = editorDocumentJsonText(*request.document);
    return noteDisplayTitle(untitled);
}

QString noteExportMarkdown(const NoteExportRequest &request)
{
    const QString title = request.title.trimmed();
    const QString body = exportMarkdownBody(*request.document).trimmed();
    QStringList parts;
    if (!title.isEmpty())
        parts << QStringLiteral("# ") + title;
    if (!body.isEmpty())
        parts << body;
    return parts.join(QStringLiteral("\n\n"));
}

QCoro::Task<NoteExportOutcome> saveExportFile(ProviderContainer &container, ExportFile file)
{
    const ShowExportSaveDialog show = container.read(fileSaveDialogProvider);
    const std::optional<QString> path = co_await show(file.extension, file.fileName, QStringLiteral("Export note"));
    if (!path)
        co_return NoteExportOutcome::cancelled;
    writeExportFile(*path, file.bytes);
    co_return NoteExportOutcome::saved;
}

QCoro::Task<NoteExportOutcome> NoteExporter::exportNote(NoteExportRequest request)
{
    const QString markdown = noteExportMarkdown(request);
    if (markdown.isEmpty())
        co_return NoteExportOutcome::empty;
    const QString baseName = exportBaseName(request);
    switch (request.format) {
    case NoteExportFormat::markdown:
        co_return co_await saveExportFile(m_container, markdownExportFile(baseName, markdown));
    case NoteExportFormat::pdf: {
        const QByteArray bytes = co_await buildPdf(std::move(request));
        co_return co_await saveExportFile(
            m_container, makeExportFile(baseName, QStringLiteral("pdf"), QStringLiteral("application/pdf"), bytes));
    }
    case NoteExportFormat::share:
        break;
    }
    const ShareExportText share = m_container.read(fileShareSheetProvider);
    const ShareOutcome outcome = co_await share(markdown, request.anchor, baseName);
    if (outcome == ShareOutcome::copied)
        co_return NoteExportOutcome::copied;
    co_return outcome == ShareOutcome::dismissed ? NoteExportOutcome::dismissed : NoteExportOutcome::shared;
}

QCoro::Task<std::optional<ExportTaskState>> fetchExportTask(ProviderContainer &container, QString taskId)
{
    try {
        const std::optional<Task> task = co_await container.readFuture(embeddedTaskProvider(taskId));
        if (!task)
            co_return std::nullopt;
        co_return ExportTaskState{task->completedAt.has_value(), task->title};
    } catch (const std::exception &error) {
        logLine(QStringLiteral("[NoteExport] task ") + taskId + QStringLiteral(" unavailable: ") +
                QString::fromUtf8(error.what()));
        co_return std::nullopt;
    }
}

QUrl resolveExportImageUrl(const QString &address, const QString &baseUrl)
{
    QString text = address;
    for (const QLatin1String marker : {QLatin1String("?token="), QLatin1String("&token=")}) {
        if (const qsizetype at = text.indexOf(marker); at >= 0)
            text.truncate(at);
    }
    if (text.startsWith(u'/')) {
        QString base = baseUrl;
        while (base.endsWith(u'/'))
            base.chop(1);
        text.prepend(base);
    }
    return QUrl(text);
}

QCoro::Task<std::optional<QByteArray>> imageBytesForExport(ProviderContainer &container, QString address)
{
    if (!isAllowedImageUrl(address))
        co_return std::nullopt;
    try {
        const QString baseUrl = container.read(apiConfigProvider)->baseUrl();
        const QUrl url = resolveExportImageUrl(address, baseUrl);
        RequestOptions options;
        options.path = url.toString(QUrl::FullyEncoded);
        options.responseType = ResponseType::bytes;
        options.responseKind = ResponseKind::attachment;
        Response response;
        // The session's credentials go only with the service's own attachment downloads.
        if (isOwnApiUrl(url.toString(), baseUrl)) {
            const std::shared_ptr<HttpClient> service = container.read(apiClientProvider);
            response = co_await service->request(std::move(options));
        } else {
            // No handler of the service client, so no credentials, go to another host.
            HttpClient outside(container.read(httpTransportProvider));
            response = co_await outside.request(std::move(options));
        }
        if (response.isSuccess())
            co_return response.bytes();
    } catch (const std::exception &) {
    }
    co_return std::nullopt;
}

const PdfFontSet &NoteExporter::fonts()
{
    if (!m_fonts)
        m_fonts = loadPdfFonts(m_container.read(pdfFontFacesProvider));
    return *m_fonts;
}

QCoro::Task<QByteArray> NoteExporter::buildPdf(NoteExportRequest request)
{
    try {
        PdfExportContent content;
        content.title = request.title.trimmed();
        content.document = request.document.get();
        content.fonts = fonts();
        // The system locale unless the application has set another as its default.
        content.format = pdfPageFormatForLocale(QLocale());
        ProviderContainer *container = &m_container;
        auto images = collectExportImages(*request.document, m_container.read(exportImageBytesProvider));
        auto tasks = collectExportTasks(*request.document, [container](QString id) {
            return fetchExportTask(*container, std::move(id));
        });
        content.images = co_await std::move(images);
        content.tasks = co_await std::move(tasks);
        co_return renderNotePdf(content);
    } catch (const std::exception &error) {
        throw NoteExportFailure(QStringLiteral("couldn't build the PDF: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> runNoteExport(ProviderContainer &container, NoteExportRequest request)
{
    const std::shared_ptr<NoteExporter> exporter = container.read(noteExporterProvider);
    ToastController &toasts = container.notifier(toastControllerProvider);
    NoteExportOutcome outcome;
    try {
        outcome = co_await exporter->exportNote(std::move(request));
    } catch (const NoteExportFailure &error) {
        logLine(QStringLiteral("[NoteExport] ") + QString::fromUtf8(error.what()));
        showErrorToast(toasts, QStringLiteral("Couldn't export this note. Try again."));
        co_return;
    }
    if (outcome == NoteExportOutcome::saved)
        showToast(toasts, QStringLiteral("Note exported"));
    else if (outcome == NoteExportOutcome::copied)
        showToast(toasts, QStringLiteral("Note copied"));
    else if (outcome == NoteExportOutcome::empty)
        showToast(toasts, QStringLiteral("This note is empty, so there's nothing to export."), ToastTone::info);
}

} // namespace quellory
