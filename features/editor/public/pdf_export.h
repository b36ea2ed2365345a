#pragma once

// A note's stored document as a PDF file: Letter or A4 by the system locale's region, the
// application's fonts, the editor's larger type scale in points, every block type drawn, the tasks
// and images of the note fetched before drawing, and "n of N" in the footer of a longer note.

#include "platform/editor/node.h"

#include <QByteArray>
#include <QImage>
#include <QLocale>
#include <QMarginsF>
#include <QPageSize>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

namespace quellory {

// The five text faces, by the family each was registered under.
struct PdfFontSet {
    QString regular;
    QString italic;
    QString bold;
    QString boldItalic;
    QString black;
};

class PdfFontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of one face ("Regular", "Italic", "Bold", "BoldItalic", "Black"); throws when it cannot.
using PdfFontFaceReader = std::function<QByteArray(const QString &face)>;
// The faces as the fonts package installs them (Inter, OpenType outlines).
QByteArray readInstalledPdfFontFace(const QString &face);
// Reads and registers the five faces; a face that cannot be read or registered throws PdfFontError.
PdfFontSet loadPdfFonts(const PdfFontFaceReader &readFace);

struct PdfPageFormat {
    QPageSize size;
    qreal margin = 0; // points, on every side
};
// Letter with one-inch margins in the Americas' Letter regions, A4 with 2 cm margins elsewhere and
// without a region.
PdfPageFormat pdfPageFormatForLocale(const QLocale &locale);

struct ExportTaskState {
    bool completed = false;
    QString title;
};
using ExportTaskLoader = std::function<QCoro::Task<std::optional<ExportTaskState>>(QString taskId)>;
using ExportImageLoader = std::function<QCoro::Task<std::optional<QByteArray>>(QString url)>;

// The distinct non-empty "task_id" of every "task" block at any depth, all loaded at once; tasks
// the loader does not know are left out.
QCoro::Task<std::map<QString, ExportTaskState>> collectExportTasks(const editor::Document &document,
                                                                   ExportTaskLoader load);
// The distinct "url" of every "image" block at any depth, all loaded at once and decoded; an image
// that does not load or decode is left out.
QCoro::Task<std::map<QString, QImage>> collectExportImages(const editor::Document &document, ExportImageLoader load);

struct PdfExportContent {
    QString title; // trimmed; empty for none
    const editor::Document *document = nullptr;
    PdfFontSet fonts;
    PdfPageFormat format;
    std::map<QString, QImage> images;
    std::map<QString, ExportTaskState> tasks;
};

// The PDF file's bytes.
QByteArray renderNotePdf(const PdfExportContent &content);

} // namespace quellory
