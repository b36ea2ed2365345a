#pragma once

// What a note export hands the user: its formats and their menu identifiers, the exported file as
// a value and the safe names it is saved under.

#include "core/types/enums.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quellory {

enum class NoteExportFormat { markdown, pdf, share };

// "export_markdown", "export_pdf", "export_share": the note menu's item identifiers.
QString exportActionId(NoteExportFormat format);
std::optional<NoteExportFormat> exportFormatFromActionId(const QString &actionId);

struct ExportFile {
    QByteArray bytes;
    QString extension; // without dot: "md" or "pdf"
    QString mimeType;
    QString fileName; // already safe
};

ExportFile makeExportFile(const QString &baseName, const QString &extension, const QString &mimeType,
                          const QByteArray &bytes);
// The text in UTF-8 and one final line feed, as "text/markdown".
ExportFile markdownExportFile(const QString &baseName, const QString &markdown);

// The base name (a note title) as a file name with the extension: no "…", "/" and "\" as "-",
// white space collapsed, "Note" when nothing is left; then made safe.
QString sanitizeExportFileName(const QString &baseName, const QString &extension);
// A name every common file system accepts: the last path segment without drive prefix, reserved
// characters as "_", no trailing dots or spaces, at most 200 UTF-8 bytes (the extension kept),
// "attachment" when empty, and "_" after a device name such as "con".
QString safeFileName(const QString &name);

} // namespace quellory
