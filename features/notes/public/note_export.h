#pragma once

// Exporting a note: its Markdown saved to a file or handed to the share sheet, behind the save
// dialog and the share sheet the window lends (fileSaveDialogProvider, fileShareSheetProvider).

#include "core/model/tasks_notes.h"
#include "features/editor/public/export_files.h"
#include "features/editor/public/pdf_export.h"
#include "platform/editor/node.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace quellory {

// The platform's save dialog: (extension without dot, suggested file name, dialog title) → the
// chosen path, none when cancelled. The extension is the only one offered.
using ShowExportSaveDialog =
    std::function<QCoro::Task<std::optional<QString>>(QString extension, QString fileName, QString title)>;
extern const Provider<ShowExportSaveDialog> fileSaveDialogProvider;
// The share sheet: (text, rectangle of the control that opened it, subject) → its answer.
using ShareExportText = std::function<QCoro::Task<ShareOutcome>(QString text, QRectF anchor, QString subject)>;
extern const Provider<ShareExportText> fileShareSheetProvider;

struct NoteExportRequest {
    NoteExportFormat format = NoteExportFormat::markdown;
    Note note;
    QString title; // the title field's current text
    std::shared_ptr<const editor::Document> document;
    QRectF anchor;
};

// The base name of a note without title: the display title of the note with the current document
// as its body, so the first line of its text, or "Untitled note".
QString fallbackExportBaseName(const NoteExportRequest &request);
// The "# title" line and the body, the non-empty ones joined by a blank line; empty when both are.
QString noteExportMarkdown(const NoteExportRequest &request);

// Shows the save dialog titled "Export note" and writes the bytes to the chosen path (replacing the
// file and flushing it to disk): saved, or cancelled. A failed write throws NoteExportFailure.
QCoro::Task<NoteExportOutcome> saveExportFile(ProviderContainer &container, ExportFile file);

// Where the PDF's text faces come from (the installed fonts package unless a test says otherwise).
extern const Provider<PdfFontFaceReader> pdfFontFacesProvider;
// The bytes of an image a note shows (imageBytesForExport over the window's clients).
extern const Provider<ExportImageLoader> exportImageBytesProvider;

// An image address as it is fetched: without its "?token=" or "&token=" tail, and a path of the
// service with the service's base URL in front.
QUrl resolveExportImageUrl(const QString &address, const QString &baseUrl);
// None for an address images may not come from, and for any failure on the way. The service's own
// images go through the service client, which signs them in; others are fetched without credentials.
QCoro::Task<std::optional<QByteArray>> imageBytesForExport(ProviderContainer &container, QString address);

// The state of an embedded task for the PDF: none when it no longer exists; a failed read is logged
// as "[NoteExport] task <id> unavailable: …" and is none too.
QCoro::Task<std::optional<ExportTaskState>> fetchExportTask(ProviderContainer &container, QString taskId);

class NoteExporter {
public:
    explicit NoteExporter(ProviderContainer &container) : m_container(container) {}
    // Markdown or a PDF to a file, or Markdown shared as text.
    QCoro::Task<NoteExportOutcome> exportNote(NoteExportRequest request);
    // The PDF of the note: the fonts (loaded by the first PDF of this exporter), the page format of
    // the system locale, its tasks and images fetched together. Any failure is a NoteExportFailure.
    QCoro::Task<QByteArray> buildPdf(NoteExportRequest request);

private:
    // Loaded once and then kept; a failed load is not kept, so the next export tries again.
    const PdfFontSet &fonts();

    ProviderContainer &m_container;
    std::optional<PdfFontSet> m_fonts;
};

extern const Provider<std::shared_ptr<NoteExporter>> noteExporterProvider;

// The export run of the note menu: "Note exported" once saved, an information toast for an empty
// note, "Couldn't export this note. Try again." (logged as "[NoteExport] …") for a NoteExportFailure.
QCoro::Task<> runNoteExport(ProviderContainer &container, NoteExportRequest request);

} // namespace quellory
